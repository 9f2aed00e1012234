// Move ordering: the capture sort, the killers' upkeep and the table's move
// at the root (a node's order is the move picker's, which sorts with the
// same passes).
#pragma once

#include "search/search_state.h"

void SortMoves(MoveList& list);
// The i-th pass of SortMoves alone. Running the passes one by one, each
// just before its entry is needed, gives the same order as SortMoves and
// skips the passes a cutoff makes unnecessary.
void SortPass(MoveList& list, int i);
// Moves the first occurrence of `move` at or after `target` to `target`,
// keeping the order of the entries in between; false, with the list as it
// was, when there is none (or the move is 0).
bool BringForward(MoveList& list, Move move, int target);
// Brings the move to index 0 when the list holds it; 0 changes nothing.
void MoveToFront(MoveList& list, Move move);
// Makes the move the ply's first killer and the first killer its second,
// unless the move is the first killer already.
void StoreKiller(PlyState& ply, Move move);
