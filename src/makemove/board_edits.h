// The board edits make and unmake are built from. Each one changes the
// bitboards by XOR with bit_mask entries and keeps the square arrays in
// step; none touches all_piece, which the caller brings up to date. Squares
// are passed as plain unsigned values: they come straight out of the move
// word and index the tables without being narrowed again.
#pragma once

#include <cstddef>
#include <cstring>

#include "board/geometry.h"
#include "board/side.h"

// Flips square s of colour C's piece `piece` in its occupancy and piece
// bitboard; the same call puts a piece on the square or lifts it off.
template <Colour C>
inline void Toggle(Position& p, uint8_t piece, unsigned s) {
    Occupancy<C>(p) ^= bit_mask[s];
    Pieces<C>(p)[piece] ^= bit_mask[s];
}

// Moves C's piece from one square to an empty one and returns the two
// squares, which is what all_piece changes by when nothing is taken.
template <Colour C>
inline Bitboard Relocate(Position& p, uint8_t piece, unsigned from, unsigned to) {
    const Bitboard both = bit_mask[from] | bit_mask[to];
    Occupancy<C>(p) ^= both;
    Pieces<C>(p)[piece] ^= both;
    Names<C>(p)[to] = piece;
    Names<C>(p)[from] = NO_PIECE;
    return both;
}

// Removes colour C's piece from s and returns its code.
template <Colour C>
inline uint8_t Lift(Position& p, unsigned s) {
    const uint8_t piece = Names<C>(p)[s];
    Toggle<C>(p, piece, s);
    Names<C>(p)[s] = NO_PIECE;
    return piece;
}

// Puts colour C's piece on the empty square s.
template <Colour C>
inline void Drop(Position& p, uint8_t piece, unsigned s) {
    Toggle<C>(p, piece, s);
    Names<C>(p)[s] = piece;
}

// Castling moves two pieces; run with the squares swapped it takes the
// castling back.
template <Colour C>
inline void MoveKingAndRook(Position& p, uint8_t king_from, uint8_t king_to, uint8_t rook_from, uint8_t rook_to) {
    Relocate<C>(p, Names<C>(p)[king_from], king_from, king_to);
    Relocate<C>(p, Names<C>(p)[rook_from], rook_from, rook_to);
}

// The state bytes, saved before a make and restored by the unmake as one
// 8-byte word. Copied by memcpy: GCC copies an assignment of the
// byte-aligned record in pieces (callgrind: 3.6 million more instructions
// over bench 6).
static_assert(sizeof(StateBytes) == 8);

inline void CopyRights(UndoRecord& to, const Position& from) {
    std::memcpy(&to.state, &from.state, sizeof(StateBytes));
}
inline void CopyRights(Position& to, const UndoRecord& from) {
    std::memcpy(&to.state, &from.state, sizeof(StateBytes));
}
