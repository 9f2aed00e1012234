#include "search/deepening.h"

#include "board/game_history.h"
#include "board/side.h"
#include "board/zobrist.h"
#include "eval/evaluate.h"
#include "makemove/make_move.h"
#include "movegen/all_moves.h"
#include "movegen/check.h"
#include "platform/output.h"
#include "platform/platform.h"
#include "search/pv.h"
#include "search/reports.h"
#include "search/root_search.h"
#include "search/scores.h"
#include "search/search_state.h"

namespace {

template <Colour C>
bool HasLegalMove(Position& position, const MoveList& list) {
    UndoRecord undo;
    for (int i = 0; i < list.move_count; ++i) {
        MakeMove<C>(position, list, static_cast<uint8_t>(i), undo);
        const bool legal = !InCheck<C>(position);
        UnmakeMove<C>(position, list, static_cast<uint8_t>(i), undo);
        if (legal) return true;
    }
    return false;
}

// Stand-ins for the positions of a path not searched yet: small distinct
// numbers that no real key is likely to equal.
void SeedPathKeys(uint64_t root_key) {
    for (int i = 1; i < STACK_SIZE; ++i) search_stack[i].path_key = static_cast<uint64_t>(i);
    search_stack[0].path_key = root_key;
}

// Reports the iteration; true when its score was a mate (which ends the
// search).
bool Report(int32_t score, uint8_t colour_move, uint8_t depth, uint64_t nodes, double elapsed) {
    const int32_t s = colour_move == 1 ? score : -score;  // for the side to move
    ScoreKind kind = ScoreKind::Centipawns;
    if (s > MATE_REPORT_THRESHOLD) kind = ScoreKind::MateFor;
    if (s < -MATE_REPORT_THRESHOLD) kind = ScoreKind::MateAgainst;
    InfoLine(nodes / elapsed, depth, pv.pv_length, kind, s, nodes, pv);
    return kind != ScoreKind::Centipawns;
}

void CheckKey(const Position& position, uint64_t saved_key) {
    if (position.hash_key != saved_key) WriteText("\nERROR HESH Test_Deepening \n");
}

// The iterations of one search by colour C, the side to move.
template <Colour C>
void Deepen(Position& position, const SearchBudget& budget) {
    RecountEval(position);
    const int32_t test_eval = position.eval;
    ComputeHashKey(position);
    const uint64_t saved_key = position.hash_key;
    SeedPathKeys(saved_key);

    MoveList list;
    GenerateAll<C>(list, position);
    const bool has_legal_move = HasLegalMove<C>(position, list);

    bool mate = false;
    for (uint8_t depth = 1; !mate && depth <= 50 && !search_state.stop_search; ++depth) {
        search_state.node_count = 0;
        search_state.iteration_start = ClockMs();
        const int32_t score = RootSearch<C>(position, list, depth);
        if (search_state.quit_requested) return;  // no report and no bestmove
        const double elapsed = IterationSeconds();
        const uint64_t nodes = search_state.node_count;
        search_state.search_node_total += nodes;

        if (position.eval != test_eval) WriteText("ERROR test_eval != bitboard->eval\n");
        CheckKey(position, saved_key);
        mate = Report(score, position.state.colour_move, depth, nodes, elapsed);

        // An iteration over the soft budget ends the search, but never the
        // first one.
        if (budget.soft_budget != NO_TIME && budget.soft_budget < elapsed && depth >= 2) break;
        if (depth >= budget.max_depth) break;
    }

    CheckKey(position, saved_key);
    if (!has_legal_move) {
        WriteText("bestmove 0000\n");
        return;
    }
    BestMoveLine();
    if (search_state.best_from != MoveFrom(pv.pv_moves[0])) WriteText("ERROR from(Deepening)\n");
    if (search_state.best_to != MoveTo(pv.pv_moves[0])) WriteText("ERROR to(Deepening)\n");
}

}  // namespace

void Deepening(Position& position, const SearchLimits& limits) {
    const SearchBudget budget = ComputeBudget(limits, game_length, position.state.colour_move);
    search_state.time_limit = budget.time_limit;
    search_state.poll_counter = 0;
    search_state.quiescence_countdown = search_state.quiescence_poll_interval;
    search_state.stop_search = 0;
    search_state.quit_requested = 0;
    search_state.search_node_total = 0;
    ForSideToMove(position, [&]<Colour C>() { Deepen<C>(position, budget); });
}
