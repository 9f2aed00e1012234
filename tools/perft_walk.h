// The perft walk shared by the perft and divide tools and the tests: every
// pseudo-legal move is made, even at the last ply, and counts only when the
// mover's king is safe after the make. The check test runs after the moves
// that can expose the king (SquaresNeedingCheckTest), and in check the moves
// sure not to answer it are dropped unmade, as the search passes them over;
// the counts, which are known, thus check that no legal move is dropped.
// The hooks let a test look at the record after each make and each unmake;
// the tools pass NoPerftHooks, which compiles to nothing.
#pragma once

#include <cstdint>

#include "makemove/make_move.h"
#include "movegen/all_moves.h"
#include "movegen/check.h"

// BeforeMake returns what AfterUnmake gets back (a copy of the record, for
// instance); `depth` is the depth still to walk at the node.
struct NoPerftHooks {
    int BeforeMake(const Position&, int) { return 0; }
    template <Colour C>
    void AfterMake(Position&, const MoveList&, uint8_t, const UndoRecord&, int) {}
    void AfterUnmake(Position&, int, Move, int) {}
};

// Drops from the list the moves sure not to answer the check, keeping the
// others in their order (the counts do not depend on the order).
inline void KeepCheckAnswers(MoveList& list, Bitboard evasion_squares) {
    uint8_t kept = 0;
    for (int i = 0; i < list.move_count; ++i) {
        if (!CannotAnswerCheck(evasion_squares, list.moves[i])) list.moves[kept++] = list.moves[i];
    }
    list.move_count = kept;
}

// The number of legal move paths `depth` plies long from the position, C to
// move. It starts on a cache line: where the walker's loop lands among the
// lines moved perft's time by 4% between two builds that run the same
// instructions, and perft is what speed changes of the generators are
// timed with.
template <Colour C, typename Hooks = NoPerftHooks>
[[gnu::aligned(64)]] uint64_t Perft(Position& position, int depth, Hooks&& hooks = Hooks{}) {
    if (depth == 0) return 1;
    MoveList list;
    GenerateAll<C>(list, position);
    const bool in_check = InCheck<C>(position) != 0;
    if (in_check) KeepCheckAnswers(list, EvasionSquares<C>(position));
    const Bitboard needs_test = SquaresNeedingCheckTest<C>(position, in_check);
    uint64_t nodes = 0;
    for (int i = 0; i < list.move_count; ++i) {
        const uint8_t index = static_cast<uint8_t>(i);
        auto saved = hooks.BeforeMake(position, depth);
        UndoRecord undo;
        MakeMove<C>(position, list, index, undo);
        hooks.template AfterMake<C>(position, list, index, undo, depth);
        const bool legal = !NeedsCheckTest(needs_test, list.moves[i]) || !InCheck<C>(position);
        if (legal) nodes += depth == 1 ? 1 : Perft<Opponent<C>>(position, depth - 1, hooks);
        UnmakeMove<C>(position, list, index, undo);
        hooks.AfterUnmake(position, saved, list.moves[i], depth);
    }
    return nodes;
}
