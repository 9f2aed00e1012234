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
bool IsLegal(Position& position, const MoveList& list, int index) {
    UndoRecord undo;
    MakeMove<C>(position, list, static_cast<uint8_t>(index), undo);
    const bool legal = !InCheck<C>(position);
    UnmakeMove<C>(position, list, static_cast<uint8_t>(index), undo);
    return legal;
}

template <Colour C>
bool HasLegalMove(Position& position, const MoveList& list) {
    for (int i = 0; i < list.move_count; ++i) {
        if (IsLegal<C>(position, list, i)) return true;
    }
    return false;
}

// Keeps in the root list only the legal moves the set names, in their
// order, the captures still in front. When it names none, the list stays
// whole and the search is an ordinary one: a "searchmoves" list of moves
// that cannot be played asks for nothing that could be searched. True when
// the list was cut.
template <Colour C>
bool RestrictRootMoves(Position& position, MoveList& list, const RootMoveSet& set) {
    MoveList kept;
    kept.capture_count = kept.move_count = 0;
    for (int i = 0; i < list.move_count; ++i) {
        if (!NamesMove(set, list.moves[i]) || !IsLegal<C>(position, list, i)) continue;
        kept.moves[kept.move_count] = list.moves[i];
        kept.keys[kept.move_count] = list.keys[i];
        ++kept.move_count;
        if (i < list.capture_count) ++kept.capture_count;
    }
    if (kept.move_count == 0) return false;
    list = kept;
    return true;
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
void Deepen(Position& position, const SearchLimits& limits, const SearchBudget& budget) {
    RecountEval(position);
    const int32_t test_eval = position.eval;
    ComputeHashKey(position);
    const uint64_t saved_key = position.hash_key;
    SeedPathKeys(saved_key);

    MoveList list;
    GenerateAll<C>(list, position);
    const bool has_legal_move = HasLegalMove<C>(position, list);
    const bool whole_root = !RestrictRootMoves<C>(position, list, limits.search_moves);

    bool mate = false;
    for (uint8_t depth = 1; !mate && depth <= 50 && !search_state.stop_search; ++depth) {
        search_state.node_count = 0;
        search_state.iteration_start = ClockMs();
        const int32_t score = RootSearch<C>(position, list, depth, whole_root);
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
    ForSideToMove(position, [&]<Colour C>() { Deepen<C>(position, limits, budget); });
}
