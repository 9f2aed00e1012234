// One step from a node into a child and back, for the node search and the
// root alike:
//
//   StepIn     the move made on the board: all a child at the horizon reads
//   OpenChild  the rest, for a child that searches its moves: castling
//              rights, key, its table entry fetched, its path key
//   StepBack   the move taken back and the node's key put back
//
// Most children stand at the horizon and go straight to the quiescence
// search, which reads neither the castling rights, the key nor the path:
// their steps stop after StepIn, and the unmake copies the rights back in
// any case.
#pragma once

#include "board/zobrist.h"
#include "makemove/make_move.h"
#include "search/hash_table.h"
#include "search/search_state.h"

struct ChildStep {
    uint64_t key;             // the node's key, put back by every StepBack
    uint64_t child_key_base;  // the part of each child's key that does not depend on the move
    UndoRecord undo;
};

// Readies the steps from the position's node; the position must not have
// changed since when a step is taken.
[[gnu::always_inline]] inline void BeginChildSteps(ChildStep& step, const Position& position) {
    step.key = position.hash_key;
    step.child_key_base = ChildKeyBase(position);
}

// Starts fetching the table entry of the move's child, under the key it has
// unless the move changes a castling right or opens an en-passant capture;
// 0 (no move) fetches nothing.
template <Colour C>
[[gnu::always_inline]] inline void PrefetchChild(const ChildStep& step, Move move) {
    if (move != 0) HashPrefetch(LikelyChildKey<C>(step.child_key_base, move));
}

template <Colour C>
[[gnu::always_inline]] inline void StepIn(Position& position, ChildStep& step, Move move) {
    MakeMove<C, false>(position, move, step.undo);
}

// The entry is fetched under the exact key: this covers the children fetched
// under a wrong guess and those whose guess was never fetched; for the
// others the line is already coming.
template <Colour C>
[[gnu::always_inline]] inline void OpenChild(Position& position, const ChildStep& step, Move move, uint8_t child_ply) {
    DropRights<C>(position, move);
    SetChildKey<C>(position, step.child_key_base, move, step.undo);
    HashPrefetch(position.hash_key);
    search_stack[child_ply].path_key = position.hash_key;
}

template <Colour C>
[[gnu::always_inline]] inline void StepBack(Position& position, const ChildStep& step, Move move) {
    UnmakeMove<C>(position, move, step.undo);
    position.hash_key = step.key;
}
