#include "search/root_search.h"

#include <cstring>

#include "board/self_check.h"
#include "movegen/check.h"
#include "platform/output.h"
#include "search/child_step.h"
#include "search/hash_table.h"
#include "search/node_search.h"
#include "search/ordering.h"
#include "search/pv.h"
#include "search/reports.h"
#include "search/search_side.h"
#include "search/search_state.h"

namespace {

// What the root's moves found so far in the iteration.
struct RootResult {
    Window window{-INFINITE_SCORE, INFINITE_SCORE};
    int32_t best;
    uint8_t best_index = 0;
    bool found_legal = false;
    bool bound_moved = false;
    bool completed_any = false;
};

// Every iteration starts without killers and with the polling counts and
// the stop as a new search has them.
void StartIteration() {
    for (PlyState& ply : search_stack) ply.killer_first = ply.killer_second = 0;
    search_state.poll_counter = 0;
    search_state.quiescence_countdown = search_state.quiescence_poll_interval;
    search_state.stop_search = 0;
}

// Takes a root move's score into the result. A move whose search a stop
// cut short has no meaningful score; only completed searches may change
// the best move, the bound or the line. In the first iteration the first
// legal move of the first pass stands in case nothing completes, so that
// there is always a move to play. Only the first pass names the move to
// play: a later one finds a line beside it.
template <Colour C>
void TakeScore(RootResult& result, Move move, uint8_t index, int32_t s, uint8_t depth, const RootPass& pass) {
    using S = SearchSide<C>;
    const bool first_pass = pass.first == 0;
    const bool completed = search_state.stop_search == 0 || (depth == 1 && first_pass && !result.completed_any);
    if (!completed) return;
    result.completed_any = true;
    if (!S::Better(s, result.best)) return;
    result.best_index = index;
    if (first_pass) {
        search_state.best_from = MoveFrom(move);
        search_state.best_to = MoveTo(move);
    }
    result.best = s;
    if (S::PassesOwnBound(s, result.window)) {
        S::OwnBound(result.window) = s;
        result.bound_moved = true;
        ExtendLine(0, move);
        if (s != search_stack[1].line.pv_score) WriteFormat("%s\n", S::value_error);
    }
}

// The pass's score once its moves are searched. Without a legal move it is
// mate or stalemate; interrupted before any move completed, the line and
// score the previous iteration left stand (best_from/best_to were not
// touched). Otherwise `line` takes the line of the move that last moved the
// bound, and the table the best move and score, unless the search was
// stopped or searched only some of the root's moves (a later pass, or a
// searchmoves list): their best is then no bound on the root's score.
template <Colour C>
int32_t EndPass(const Position& position, const MoveList& list, uint64_t key, const RootResult& result, uint8_t depth,
                const RootPass& pass, PvLine& line) {
    using S = SearchSide<C>;
    if (!result.found_legal) {
        const int32_t s = InCheck<C>(position) ? S::Mated(0) : 0;
        line.pv_score = s;
        line.pv_length = 0;
        return s;
    }
    if (!result.completed_any) return line.pv_score;
    if (result.bound_moved) line = search_stack[0].line;
    const bool whole_root = pass.first == 0 && pass.whole_list;
    if (!search_state.stop_search && whole_root)
        HashStore(key, list.moves[result.best_index], result.best, SCORE_FAILED, depth);
    return result.best;
}

}  // namespace

template <Colour C>
int32_t RootSearch(Position& position, MoveList& list, uint8_t depth, const RootPass& pass, PvLine& line) {
    using S = SearchSide<C>;
    RootResult result{.best = S::worst};
    uint8_t move_number = 1;

    // The list is kept from the last iteration with its scores as keys:
    // the iteration's first pass sorts it by them, with the table's move in
    // front. A later pass keeps that order.
    if (pass.first == 0) {
        StartIteration();
        SortMoves(list);
        MoveToFront(list, HashMove(position.hash_key));
    }

    Position copy;
    CopyPosition(copy, position);
    ChildStep step;
    UndoRecord undo;
    BeginChildSteps<C>(step, position, depth, 0, false, 0);
    TestEveryMove(step);

    for (int i = pass.first; i < list.move_count; ++i) {
        const uint8_t index = static_cast<uint8_t>(i);
        const Move move = list.moves[i];
        Child child;
        if (!StepIn<C, false>(
                position, step, undo, move, [] { return Move{0}; }, child)) {
            list.keys[i] = S::illegal_root_key;
            continue;
        }
        result.found_legal = true;
        CurrMoveLine(list, move_number, index, depth);
        const int32_t s = RootChildScore<C>(position, result.window, child, move, i == pass.first);
        StepBack<C>(position, step, undo, move);
        // After "quit" no further line is written, not even a currmove.
        if (search_state.quit_requested) break;
        list.keys[i] = s;
        TakeScore<C>(result, move, index, s, depth, pass);
        if (search_state.stop_search != 1) ++move_number;
    }

    TestPosition(copy, position);
    return EndPass<C>(position, list, step.key, result, depth, pass, line);
}

template int32_t RootSearch<White>(Position&, MoveList&, uint8_t, const RootPass&, PvLine&);
template int32_t RootSearch<Black>(Position&, MoveList&, uint8_t, const RootPass&, PvLine&);
