// The null move: the turn handed to the other side with no piece moved, and
// its unmake. Unlike the real make it keeps hash_key in step, since the
// position after it is searched as a node of its own: it probes the table
// and stands on the repetition path under that key.
#pragma once

#include "board/zobrist.h"

// What the null move changes and its unmake puts back.
struct NullMoveUndo {
    uint64_t key;
    uint8_t passage_yes;
    uint8_t passage_x;
    uint8_t passage_y;
};

// Colour C passes: the other side moves, and no en-passant capture is open.
template <Colour C>
inline void MakeNullMove(Position& p, NullMoveUndo& undo) {
    undo.key = p.hash_key;
    undo.passage_yes = p.state.taking_passage_yes;
    undo.passage_x = p.state.taking_passage_x;
    undo.passage_y = p.state.taking_passage_y;
    p.hash_key ^= SIDE_KEY ^ PassageKey(p);
    p.state.colour_move = Opponent<C>;
    p.state.taking_passage_yes = p.state.taking_passage_x = p.state.taking_passage_y = 0;
}

template <Colour C>
inline void UnmakeNullMove(Position& p, const NullMoveUndo& undo) {
    p.state.taking_passage_yes = undo.passage_yes;
    p.state.taking_passage_x = undo.passage_x;
    p.state.taking_passage_y = undo.passage_y;
    p.state.colour_move = C;
    p.hash_key = undo.key;
}
