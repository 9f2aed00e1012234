// Quiet move generation: moves to empty squares that do not promote, and
// castling, appended behind the captures.
#pragma once

#include "board/side.h"

template <Colour C>
void GenerateQuiet(MoveList& list, const Position& position);

// The same, less the moves other than a king's that do not land on one of
// the `landing` squares; the others keep their order among themselves. A
// king in check is answered only by such landings (see EvasionSquares).
template <Colour C>
void GenerateQuiet(MoveList& list, const Position& position, Bitboard landing);

// True when GenerateQuiet<C> would write this move word for the position:
// the cheap way to learn whether a move from elsewhere (a killer, the
// table's move) is among the quiet moves without generating them all.
template <Colour C>
bool GeneratesQuiet(const Position& position, Move move);

// Non-zero when square s of C's home rank is attacked by the other colour.
template <Colour C>
uint8_t CastleSquareAttacked(const Position& position, uint8_t s);
