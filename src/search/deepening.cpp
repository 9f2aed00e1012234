#include "search/deepening.h"

#include "board/game_history.h"
#include "board/side.h"
#include "board/zobrist.h"
#include "eval/evaluate.h"
#include "makemove/make_move.h"
#include "movegen/all_moves.h"
#include "movegen/check.h"
#include "platform/output.h"
#include "search/node_search.h"
#include "search/ordering.h"
#include "search/pv.h"
#include "search/reports.h"
#include "search/scores.h"
#include "search/search_side.h"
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
void SeedPathKeys(Searcher& searcher, uint64_t root_key) {
    for (int i = 1; i < STACK_SIZE; ++i) searcher.stack[i].path_key = static_cast<uint64_t>(i);
    searcher.stack[0].path_key = root_key;
}

// The lines each iteration searches: as many as the MultiPV option asks
// for, but no more than the root list has legal moves to begin them, and
// at least one, which reports the mate or stalemate of a root without a
// move.
template <Colour C>
uint8_t LinesToSearch(Position& position, const MoveList& list, uint8_t asked) {
    uint8_t lines = 0;
    for (int i = 0; i < list.move_count && lines < asked; ++i) lines += IsLegal<C>(position, list, i) ? 1 : 0;
    return lines > 0 ? lines : 1;
}

// The lines one iteration found, the first in pv and the later ones here,
// and the same ranked best first.
struct FoundLine {
    const PvLine* line;
    int32_t score;  // the pass's score, White's view
};
struct IterationLines {
    PvLine later[MAX_LINES - 1];
    FoundLine ranked[MAX_LINES];
    uint8_t count;
};

// Ranks the lines best first for colour C. The later passes search fewer
// moves than the first, and the table and the pruning may let one of them
// score a move above a line found before it; the ranking puts it first. A
// stable sort: of two equal scores the line found first stays first.
template <Colour C>
void RankLines(IterationLines& found) {
    for (int i = 1; i < found.count; ++i) {
        const FoundLine line = found.ranked[i];
        int j = i;
        for (; j > 0 && SearchSide<C>::Better(line.score, found.ranked[j - 1].score); --j) {
            found.ranked[j] = found.ranked[j - 1];
        }
        found.ranked[j] = line;
    }
}

// Reports a line of the iteration (`multipv` numbers it, 0 for none); true
// when its score is a mate.
bool Report(int32_t score, uint8_t colour_move, uint8_t depth, uint64_t nodes, double elapsed, const PvLine& line,
            uint8_t multipv) {
    const int32_t s = colour_move == 1 ? score : -score;  // for the side to move
    ScoreKind kind = ScoreKind::Centipawns;
    if (s > MATE_REPORT_THRESHOLD) kind = ScoreKind::MateFor;
    if (s < -MATE_REPORT_THRESHOLD) kind = ScoreKind::MateAgainst;
    InfoLine(nodes / elapsed, depth, line.pv_length, kind, s, nodes, line, multipv);
    return kind != ScoreKind::Centipawns;
}

// Reports the iteration's lines best first, numbered when the MultiPV
// option asks for more than one; true when every one of them is a mate.
bool ReportLines(const Searcher& searcher, const IterationLines& found, uint8_t colour_move, uint8_t depth,
                 uint64_t nodes, double elapsed) {
    bool mate = true;
    for (uint8_t k = 0; k < found.count; ++k) {
        const FoundLine& line = found.ranked[k];
        const uint8_t number = searcher.settings.multipv > 1 ? k + 1 : 0;
        mate = Report(line.score, colour_move, depth, nodes, elapsed, *line.line, number) && mate;
    }
    return mate;
}

// The best line becomes the search's own, when a later pass found it: pv,
// and its move the one to play.
void TakeBestLine(Searcher& searcher, const PvLine& line) {
    if (&line == &searcher.pv) return;
    searcher.pv = line;
    searcher.best_from = MoveFrom(line.pv_moves[0]);
    searcher.best_to = MoveTo(line.pv_moves[0]);
}

void CheckKey(const Position& position, uint64_t saved_key) {
    if (position.hash_key != saved_key) WriteText("\nERROR HESH Test_Deepening \n");
}

// The iterations of one search by colour C, the side to move.
template <Colour C>
void Deepen(Searcher& searcher, const SearchLimits& limits, const SearchBudget& budget) {
    Position& position = searcher.position;
    RecountEval(position);
    const int32_t test_eval = position.eval;
    ComputeHashKey(position);
    const uint64_t saved_key = position.hash_key;
    SeedPathKeys(searcher, saved_key);

    MoveList list;
    GenerateAll<C>(list, position);
    const bool has_legal_move = HasLegalMove<C>(position, list);
    const bool whole_root = !RestrictRootMoves<C>(position, list, limits.search_moves);
    const uint8_t lines = LinesToSearch<C>(position, list, searcher.settings.multipv);
    IterationLines found;

    // Each iteration makes a pass over the root for each line. The clock,
    // the stop and the budget treat the passes as one iteration. A mate
    // ends the search once every line of an iteration is one.
    bool mate = false;
    for (uint8_t depth = 1; !mate && depth <= 50 && !searcher.stop_search; ++depth) {
        StartIteration(searcher);
        found.count = 0;
        for (uint8_t k = 0; k < lines; ++k) {
            // The first line is the search's own: pv, and the move to play.
            PvLine& line = k == 0 ? searcher.pv : found.later[k - 1];
            const int32_t score = RootSearch<C>(searcher, list, depth, {k, whole_root}, line);
            if (searcher.quit_requested) return;  // no report and no bestmove
            // A later pass that a stop cut short found no line: only the
            // first line stands in for its iteration when stopped.
            if (k > 0 && searcher.stop_search) break;
            found.ranked[found.count++] = {&line, score};
            if (searcher.stop_search) break;
            // The line's move stands before those the next pass searches.
            if (lines > 1) BringForward(list, line.pv_moves[0], k);
        }
        const double elapsed = IterationSeconds(searcher);

        if (position.eval != test_eval) WriteText("ERROR test_eval != bitboard->eval\n");
        CheckKey(position, saved_key);
        RankLines<C>(found);
        mate = ReportLines(searcher, found, position.state.colour_move, depth, searcher.node_count, elapsed);
        TakeBestLine(searcher, *found.ranked[0].line);
        searcher.search_node_total += searcher.node_count;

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
    BestMoveLine(searcher);
    if (searcher.best_from != MoveFrom(searcher.pv.pv_moves[0])) WriteText("ERROR from(Deepening)\n");
    if (searcher.best_to != MoveTo(searcher.pv.pv_moves[0])) WriteText("ERROR to(Deepening)\n");
}

}  // namespace

void Deepening(Searcher& searcher, Position& position, const SearchLimits& limits) {
    const SearchBudget budget = ComputeBudget(limits, game_length, position.state.colour_move);
    StartSearch(searcher, budget.time_limit);
    // The search runs on the searcher's copy; the caller's position gets
    // back what the search sets up in it (its key and its evaluation).
    searcher.position = position;
    ForSideToMove(position, [&]<Colour C>() { Deepen<C>(searcher, limits, budget); });
    position = searcher.position;
}
