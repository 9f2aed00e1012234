// Test helpers that read positions and squares from text.
#pragma once

#include <string>

#include "board/fen.h"
#include "board/types.h"

// A position straight from a FEN text (hash_key and eval left at 0).
inline Position FenPosition(const std::string& fen) {
    Position p{};
    ParseFen(p, ("fen " + fen).c_str());
    return p;
}

// The FEN placement field of a record's board, rank 8 first.
inline std::string PlacementOf(const Position& p) {
    std::string text;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const uint8_t white = p.white_name_from_coord[rank * 8 + file];
            const uint8_t black = p.black_name_from_coord[rank * 8 + file];
            if (white == NO_PIECE && black == NO_PIECE) {
                ++empty;
                continue;
            }
            if (empty > 0) text += static_cast<char>('0' + empty);
            empty = 0;
            text += white != NO_PIECE ? " PNBRQK"[white] : " pnbrqk"[black];
        }
        if (empty > 0) text += static_cast<char>('0' + empty);
        if (rank > 0) text += '/';
    }
    return text;
}

// The square named "a1" .. "h8".
inline uint8_t SquareOf(const char* name) { return static_cast<uint8_t>((name[1] - '1') * 8 + (name[0] - 'a')); }
