// One step from a node into a child and back, for the node search and the
// root alike: StepIn makes the move and readies the child for its search,
// StepBack takes the move back and puts the node's key back. The null
// move has a step of its own each way, NullStepIn and NullStepBack.
//
// Most children stand at the horizon and go straight to the quiescence
// search, which reads neither the castling rights, the key nor the path.
// So StepIn gives a child the rest (castling rights, key, its table entry
// fetched, its path key) only when the child's depth says it will search
// its moves; the unmake copies the rights back in any case.
#pragma once

#include "board/zobrist.h"
#include "makemove/make_move.h"
#include "makemove/null_move.h"
#include "movegen/check.h"
#include "search/hash_table.h"
#include "search/search_state.h"

// What the steps of one node share, set once by BeginChildSteps; the
// position must not change between the steps but by them. The undo record
// of the move stands apart, in the caller: a record whose address is taken
// (the make copies bytes into it) stays in memory, where every byte written
// to the board might change it, and the fields here would then be read
// again after each make instead of staying in registers (callgrind: 3.3
// million more instructions over bench 6 with the record inside).
struct ChildStep {
    uint64_t key;             // the node's key, put back by every StepBack
    uint64_t child_key_base;  // the part of each child's key that does not depend on the move
    Bitboard needs_test;      // the from-squares whose moves may leave the own king attacked
    CheckScreen check_screen;
    int child_depth;  // the depth of a child that is not extended
    uint8_t child_ply;
};

// What a step in found out about its child.
struct Child {
    bool gives_check;
    int depth;  // the plies from the child to its horizon
};

// Readies the steps of a node at this depth and ply: `in_check` says the
// node's king is attacked, so that every move is tested. The table entry of
// the first move's child is fetched at once when every child searches its
// moves (0 fetches nothing).
template <Colour C>
[[gnu::always_inline]] inline void BeginChildSteps(ChildStep& step, const Position& position, int depth, uint8_t ply,
                                                   bool in_check, Move first_move) {
    step.key = position.hash_key;
    step.child_key_base = ChildKeyBase(position);
    step.needs_test = SquaresNeedingCheckTest<C>(position, in_check);
    step.check_screen = CheckScreenFor<C>(position);
    step.child_depth = depth - 1;
    step.child_ply = ply + 1;
    if (step.child_depth > 0 && first_move != 0) HashPrefetch(LikelyChildKey<C>(step.child_key_base, first_move));
}

// Tests every move in full, for legality and for check, where the position
// need not be one the search reaches by legal moves: at the root, whose
// position comes from outside, the opponent's king may stand attacked
// already, which the quick tests take to be impossible.
inline void TestEveryMove(ChildStep& step) {
    step.needs_test = ~Bitboard{0};
    step.check_screen.uncovering = ~Bitboard{0};
}

// A check is extended by a ply; where the node asks for it (ExtendCaptures,
// on the principal variation) so is a capture of an equal or bigger piece,
// not on top of a check extension.
template <bool ExtendCaptures>
[[gnu::always_inline]] inline int Extension(Move move, bool gives_check) {
    if (gives_check) [[unlikely]]
        return 1;
    return ExtendCaptures && IsPlainCapture(MoveType(move)) && MoveCaptured(move) >= MovePiece(move) ? 1 : 0;
}

template <Colour C>
[[gnu::always_inline]] inline void StepBack(Position& position, const ChildStep& step, const UndoRecord& undo,
                                            Move move) {
    UnmakeMove<C>(position, move, undo);
    position.hash_key = step.key;
}

// Makes the move: false, with the move taken back, when it leaves the own
// king attacked. A legal move counts a node. A child that searches its moves also gets its rights, its
// exact key (this covers the children fetched under a wrong guess and those
// whose guess was never fetched) and its path key; and when all the node's
// children search theirs, the entry of the child of the move that most
// likely comes next (`upcoming()`, asked only then; 0 for none) starts
// loading while this child is searched.
template <Colour C, bool ExtendCaptures, typename Upcoming>
[[gnu::always_inline]] inline bool StepIn(Position& position, const ChildStep& step, UndoRecord& undo, Move move,
                                          Upcoming upcoming, Child& child) {
    const bool test = NeedsCheckTest(step.needs_test, move);
    MakeMove<C, false>(position, move, undo);
    if (test && KingAttacked<C>(position)) {
        StepBack<C>(position, step, undo, move);
        return false;
    }
    ++search_state.node_count;
    child.gives_check = GivesCheck<C>(position, step.check_screen, move);
    child.depth = step.child_depth + Extension<ExtendCaptures>(move, child.gives_check);
    // A child at MAX_PLY never searches its moves.
    if (child.depth > 0 && step.child_ply < MAX_PLY) {
        DropRights<C>(position, move);
        SetChildKey<C>(position, step.child_key_base, move, undo);
        HashPrefetch(position.hash_key);
        search_stack[step.child_ply].path_key = position.hash_key;
        const Move next_move = upcoming();
        if (step.child_depth > 0 && next_move != 0) HashPrefetch(LikelyChildKey<C>(step.child_key_base, next_move));
    }
    return true;
}

// What the null move's step in keeps for its step back.
struct NullStep {
    NullMoveUndo undo;
    uint64_t node_count;  // the count before the step: nodes below a null move are not counted
};

// Passes the move to the other side and readies the child at child_ply, as
// StepIn does a move's child that searches its moves: its path key is the
// position after the null move, so that its repetition test compares
// against that and not a key left over from another path.
template <Colour C>
[[gnu::always_inline]] inline void NullStepIn(Position& position, NullStep& step, uint8_t child_ply) {
    MakeNullMove<C>(position, step.undo);
    search_stack[child_ply].path_key = position.hash_key;
    step.node_count = search_state.node_count;
}

// Takes the null move back and forgets the nodes searched below it.
template <Colour C>
[[gnu::always_inline]] inline void NullStepBack(Position& position, const NullStep& step) {
    UnmakeNullMove<C>(position, step.undo);
    search_state.node_count = step.node_count;
}
