#include "eval/eval_trace.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "eval/evaluate.h"
#include "makemove/make_move.h"
#include "movegen/all_moves.h"
#include "movegen/check.h"
#include "search/quiescence.h"
#include "search/scores.h"
#include "support/board_text.h"
#include "support/eval_fixtures.h"
#include "support/searcher.h"

namespace {

// The search state the functions under test work on.
Searcher searcher = DefaultSearcher();

// The searcher, set to search a copy of the position.
Searcher& On(const Position& position) {
    searcher.position = position;
    return searcher;
}

// The score the quiescence search stands pat on, taken from the search
// itself: a one-point window at the mover's losing end makes any stand-pat
// score reach the far bound at once, so the node returns it untouched.
int32_t SearchStandPat(Position p) {
    return ForSideToMove(p, [&]<Colour C>() {
        if constexpr (C == White) return Quiescence<C>(On(p), -INFINITE_SCORE, -INFINITE_SCORE + 1, 0, false);
        return Quiescence<C>(On(p), INFINITE_SCORE - 1, INFINITE_SCORE, 0, false);
    });
}

int32_t SumOfRows(const EvalTrace& t) {
    int32_t sum = 0;
    for (int term = 0; term < TERM_COUNT; ++term) sum += TermBalance(t, static_cast<EvalTerm>(term));
    return sum;
}

// The rows add up to the total, the total is the search's static score, and
// the side to move's total is its view of it.
::testing::AssertionResult TraceAddsUp(const Position& p) {
    const EvalTrace t = TraceEvaluation(p);
    const int32_t search = SearchStandPat(p);
    if (SumOfRows(t) != t.total_white)
        return ::testing::AssertionFailure() << "rows " << SumOfRows(t) << " total " << t.total_white;
    if (t.total_white != search)
        return ::testing::AssertionFailure() << "total " << t.total_white << " search " << search;
    if (t.total_white - t.positional != TermBalance(t, TERM_MATERIAL))
        return ::testing::AssertionFailure() << "positional";
    const int32_t mover_view = p.state.colour_move == 1 ? t.total_white : -t.total_white;
    if (t.total_side_to_move != mover_view)
        return ::testing::AssertionFailure() << "side to move " << t.total_side_to_move;
    return ::testing::AssertionSuccess();
}

TEST(EvalTrace, FixturesAddUpToTheirKnownScores) {
    for (const EvalCase& c : eval_cases) {
        const Position p = EvalPosition(c.fen);
        EXPECT_TRUE(TraceAddsUp(p)) << c.name;
        const EvalTrace t = TraceEvaluation(p);
        EXPECT_EQ(t.positional, c.evaluate) << c.name;
        EXPECT_EQ(TermBalance(t, TERM_MATERIAL), c.material) << c.name;
    }
}

// Each term booked under its own row and its own side, checked by hand.
TEST(EvalTrace, BooksEachPartUnderItsTermAndSide) {
    struct Case {
        const char* fen;
        EvalTerm term;
        int32_t white, black;
    };
    const char* const kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    // White's pawns and king in the endgame form, Black's in the middlegame form.
    const char* const phases_apart = "r3k3/8/8/8/7P/p7/5PP1/1N1QR1K1 w - - 0 1";
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", TERM_KING_SHELTER, -20, 0},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", TERM_PAWN_SQUARES, 25, 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", TERM_MATERIAL, 94800, 94800},
        {kiwipete, TERM_KNIGHTS, 10 + 15, 5 + 10},
        {kiwipete, TERM_BISHOPS, 10 + 10, 0 + 15},
        {kiwipete, TERM_ROOK_FILES, 0, 4},
        {kiwipete, TERM_KING_SQUARE, 0, 0},
        {phases_apart, TERM_KING_SQUARE, 0, 0},
        {phases_apart, TERM_KING_SHELTER, 0, -60},
        {phases_apart, TERM_PAWN_FREE_FILE, 60, 20},
        {phases_apart, TERM_PAWN_FREE_NEIGHBOURS, 50, 10},
        {phases_apart, TERM_PAWN_SQUARES, 20, 0},
        {phases_apart, TERM_PASSED_PAWNS, 30, 0},
        {phases_apart, TERM_ROOK_FILES, 7, 4},
        {"4k3/8/8/8/8/2P5/2P5/4K3 w - - 0 1", TERM_DOUBLED_PAWNS, -20, 0},
        // The middlegame king's square part is the table's value wherever
        // its shelter squares fall: none of a White king's on the eighth rank
        // is on the board, so all three count as empty. (Black, facing no
        // piece, is in its endgame form.)
        {"rn1qk1K1/8/8/8/8/8/8/8 w - - 0 1", TERM_KING_SQUARE, 30, 0},
        {"rn1qk1K1/8/8/8/8/8/8/8 w - - 0 1", TERM_KING_SHELTER, -60, 0},
        // A side without a king has neither part.
        {"r2qk2r/8/8/8/8/8/8/R7 w - - 0 1", TERM_KING_SQUARE, 0, 0},
        {"r2qk2r/8/8/8/8/8/8/R7 w - - 0 1", TERM_KING_SHELTER, 0, 0},
    };
    for (const Case& c : cases) {
        const EvalTrace t = TraceEvaluation(EvalPosition(c.fen));
        EXPECT_EQ(t.terms[c.term][White], c.white) << c.fen << " term " << +c.term;
        EXPECT_EQ(t.terms[c.term][Black], c.black) << c.fen << " term " << +c.term;
    }
}

TEST(EvalTrace, ReportsEachSidesPhase) {
    const EvalTrace t = TraceEvaluation(EvalPosition("r3k3/8/8/8/7P/p7/5PP1/1N1QR1K1 w - - 0 1"));
    EXPECT_EQ(t.non_pawn_material[White], 2200);
    EXPECT_EQ(t.non_pawn_material[Black], 600);
    EXPECT_TRUE(t.endgame_form[White]);
    EXPECT_FALSE(t.endgame_form[Black]);
}

// Random legal games from a few starts, the running eval and sums kept by
// make as in a search: several hundred positions of every phase.
std::vector<Position> RandomGamePositions() {
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r1bq1rk1/pp3ppp/2pp1n2/2p5/4P3/2P2P2/P1P3PP/R1BQ1RK1 b - - 0 1",
    };
    std::mt19937 random(35);
    std::vector<Position> positions;
    for (const char* start : starts) {
        for (int game = 0; game < 2; ++game) {
            Position p = EvalPosition(start);
            for (int ply = 0; ply < 40; ++ply) {
                MoveList list;
                ForSideToMove(p, [&]<Colour C>() { GenerateAll<C>(list, p); });
                std::vector<Position> children;
                for (uint8_t i = 0; i < list.move_count; ++i) {
                    Position child = p;
                    UndoRecord undo;
                    const bool legal = ForSideToMove(p, [&]<Colour C>() {
                        MakeMove<C>(child, list.moves[i], undo);
                        return InCheck<C>(child) == 0;
                    });
                    if (legal) children.push_back(child);
                }
                if (children.empty()) break;
                p = children[random() % children.size()];
                positions.push_back(p);
            }
        }
    }
    return positions;
}

TEST(EvalTrace, RandomPositionsAddUpToTheSearchesStaticScore) {
    const std::vector<Position> positions = RandomGamePositions();
    ASSERT_GT(positions.size(), 300u);
    for (size_t i = 0; i < positions.size(); ++i) {
        EXPECT_TRUE(TraceAddsUp(positions[i])) << "position " << i << " " << PlacementOf(positions[i]);
    }
}

// The same placement with ranks reversed, colours exchanged and the other
// side to move: every row's two columns change places.
::testing::AssertionResult MirroredTraceSwapsColumns(const std::string& placement, char side) {
    const std::string mirrored_side = side == 'w' ? " b - - 0 1" : " w - - 0 1";
    const EvalTrace t = TraceEvaluation(EvalPosition(placement + " " + side + " - - 0 1"));
    const EvalTrace m = TraceEvaluation(EvalPosition(MirroredPlacement(placement) + mirrored_side));
    for (int term = 0; term < TERM_COUNT; ++term) {
        if (t.terms[term][White] != m.terms[term][Black] || t.terms[term][Black] != m.terms[term][White]) {
            return ::testing::AssertionFailure() << "term " << term;
        }
    }
    for (const Colour c : {White, Black}) {
        const Colour other = c == White ? Black : White;
        if (t.non_pawn_material[c] != m.non_pawn_material[other] || t.endgame_form[c] != m.endgame_form[other]) {
            return ::testing::AssertionFailure() << "phase";
        }
    }
    if (m.total_white != -t.total_white || m.total_side_to_move != t.total_side_to_move) {
        return ::testing::AssertionFailure() << "totals " << t.total_white << " / " << m.total_white;
    }
    return ::testing::AssertionSuccess();
}

// A king on the a- or h-file in its middlegame form has shelter squares
// that wrap differently for the two colours, so its mirror need not score
// the same.
bool KingOnAnEdgeFile(const Position& p) {
    constexpr Bitboard edge_files = 0x8181818181818181ull;
    return (p.white_piece[KING] | p.black_piece[KING]) & edge_files;
}

TEST(EvalTrace, MirroredPositionGivesTheMirroredTable) {
    for (const char* placement : symmetry_placements) {
        EXPECT_TRUE(MirroredTraceSwapsColumns(placement, 'w')) << placement;
    }
    for (const Position& p : RandomGamePositions()) {
        if (KingOnAnEdgeFile(p)) continue;
        EXPECT_TRUE(MirroredTraceSwapsColumns(PlacementOf(p), p.state.colour_move == 1 ? 'w' : 'b')) << PlacementOf(p);
    }
}

TEST(TraceFen, ReadsAWellFormedTextAndRefusesAMalformedOne) {
    EvalTrace t{};
    EXPECT_EQ(TraceFen("4k3/8/8/8/3p4/8/8/4K3 b - - 0 1", t), nullptr);
    EXPECT_EQ(t.total_white, -120 - 100);  // positional and material
    EXPECT_EQ(t.total_side_to_move, 220);
    EXPECT_NE(TraceFen("4k3/8/8/8/3p4/8/8/4K3 x - - 0 1", t), nullptr);
}

}  // namespace
