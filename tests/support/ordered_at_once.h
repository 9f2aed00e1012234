// A node's moves ordered all at once, the oracle of the move picker: every
// move generated, the captures sorted, the killers brought to their places
// (behind the best capture when its key says it wins material, else in
// front), then the table's move to the front.
#pragma once

#include "board/side.h"
#include "movegen/all_moves.h"
#include "search/ordering.h"

// Brings the ply's first killer to place p and its second to p + 1, each
// only from a place at or behind its own.
inline void KillersToFront(MoveList& list, uint8_t p, const PlyState& ply) {
    BringForward(list, ply.killer_first, p);
    BringForward(list, ply.killer_second, p + 1);
}

inline MoveList OrderedAtOnce(const Position& p, const PlyState& ply, Move hash_move) {
    MoveList list;
    ForSideToMove(p, [&]<Colour C>() { GenerateAll<C>(list, p); });
    SortMoves(list);
    KillersToFront(list, list.capture_count > 0 && list.keys[0] >= 0 ? 1 : 0, ply);
    MoveToFront(list, hash_move);
    return list;
}
