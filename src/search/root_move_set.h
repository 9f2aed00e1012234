// The root moves a "go ... searchmoves" line names. A move is named by its
// from-square, its to-square and its promotion; the set keeps one bit per
// such name, so that any number of texts fits and a text given twice counts
// once.
#pragma once

#include <cstdint>

#include "board/notation.h"
#include "board/types.h"

struct RootMoveSet {
    uint64_t bits[64 * 64 * 4 / 64];  // bit (from * 64 + to) * 4 + promotion
};

inline int RootMoveBit(int from, int to, int promotion) { return (from * 64 + to) * 4 + promotion; }

// Adds the name of a move: squares 0 to 63, promotion as PromotionOfLetter
// gives it.
inline void AddRootMove(RootMoveSet& set, int from, int to, int promotion) {
    const int bit = RootMoveBit(from, to, promotion);
    set.bits[bit / 64] |= uint64_t{1} << (bit % 64);
}

// True when the set names this generated move.
inline bool NamesMove(const RootMoveSet& set, Move move) {
    const int bit = RootMoveBit(MoveFrom(move), MoveTo(move), PromotionOfLetter(PromotionLetter(MoveType(move))));
    return (set.bits[bit / 64] >> (bit % 64)) & 1;
}
