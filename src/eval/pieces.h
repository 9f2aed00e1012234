// Knights and bishops by square, rooks by how far they reach along their
// own file. Queens and kings score nothing here; there is no phase.
#pragma once

#include <bit>
#include <cstdint>

#include "board/geometry.h"
#include "board/types.h"

// The squares a rook on s attacks along its file (0 to 7): up and down to
// the first piece, an enemy piece's square counted, an own piece's not.
// `own` is the occupancy of the rook's colour.
uint8_t RookFileMobility(uint8_t s, Bitboard occupied, Bitboard own);

// The sum of RookFileMobility over White's rooks less the sum over Black's,
// computed for all rooks at once. Out of line: it works on 32-byte vectors,
// which would make every caller realign its stack frame.
int32_t RookMobilityBalance(const Position& p);

// Whether RookMobilityBalance is the same after a move as before it, told
// from the position before the move: a rook's count depends on its own
// file alone, so a move that neither starts nor ends on a file holding a
// rook leaves every count as it was, unless it moves a rook elsewhere (a
// castling) or puts a new one on the board (a promotion to a rook). An
// en-passant victim stands on the file the capture ends on. The quiescence
// search carries the balance over such a move instead of counting again.
inline bool KeepsRookMobility(const Position& before, Move move) {
    constexpr uint64_t rook_moving_types = uint64_t{1} << MOVE_CASTLE_QUEEN | uint64_t{1} << MOVE_CASTLE_KING |
                                           uint64_t{1} << MOVE_PROMOTE_ROOK | uint64_t{1} << MOVE_CAPTURE_PROMOTE_ROOK;
    // Each square's whole file, read from a table rather than shifted out.
    static constexpr SquareTable file_of = [] {
        SquareTable t{};
        for (int s = 0; s < 64; ++s) t[s] = file_a << (s & 7);
        return t;
    }();
    const Bitboard files = file_of[MoveFrom(move)] | file_of[MoveTo(move)];
    return !(files & (before.white_piece[ROOK] | before.black_piece[ROOK])) && !((rook_moving_types >> MoveType(move)) & 1);
}

// Adds White's knight, bishop and rook scores to `score` and subtracts
// Black's, given the rooks' balance (RookMobilityBalance); the knights and
// bishops come from the running sum. Inline, as the whole evaluation is: it
// runs inside the quiescence search's frame.
[[gnu::always_inline]] inline void EvaluatePieces(const Position& p, int32_t& score, int32_t rook_balance) {
    score += p.sums.minor_score + rook_balance;
}
[[gnu::always_inline]] inline void EvaluatePieces(const Position& p, int32_t& score) {
    EvaluatePieces(p, score, RookMobilityBalance(p));
}
