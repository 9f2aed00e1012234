// Perft: the number of legal leaf nodes at a given depth, walked with the
// engine's generators, make, check test and unmake. Known figures catch a
// fault in any of them; on the first plies the walk also checks, after
// every make, that the incremental key, eval and evaluation sums agree with
// a recount, and
// after every unmake that the record is exactly what it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/zobrist.h"
#include "makemove/make_move.h"
#include "movegen/captures.h"
#include "movegen/check.h"
#include "movegen/quiet.h"
#include "support/position_helpers.h"
#include "support/tool_process.h"
#include "tools/perft_walk.h"

namespace {

using namespace test_board;

// Checks the record on the first plies of the walk: after every make
// (illegal moves included) the record is consistent and the material and
// the incremental key agree with a recount; after every unmake the record
// is exactly what it was.
struct Checks {
    int unchecked_depth;  // nodes with this much depth or less to walk are not checked
    uint64_t checked_moves = 0;
    int faults = 0;
    std::string first_fault;

    void Expect(::testing::AssertionResult ok, const char* what, Move m) {
        if (ok) return;
        if (faults++ == 0) first_fault = std::string(what) + " after move " + std::to_string(m) + ": " + ok.message();
    }
    Position BeforeMake(const Position& p, int) { return p; }
    template <Colour C>
    void AfterMake(Position& p, const MoveList& list, uint8_t index, const UndoRecord& undo, int depth) {
        if (depth <= unchecked_depth) return;
        const Move m = list.moves[index];
        ++checked_moves;
        Expect(ConsistentRecord(p), "record", m);
        Expect(::testing::AssertionResult(p.eval == MaterialRecount(p)) << p.eval, "eval", m);
        Expect(SameSums(p.sums, CountEvalSums(p)), "evaluation sums", m);
        UpdateHashKey<C>(p, list, index, undo);
        Position fresh = p;
        ComputeHashKey(fresh);
        Expect(::testing::AssertionResult(p.hash_key == fresh.hash_key), "incremental key", m);
    }
    void AfterUnmake(Position& p, const Position& before, Move m, int depth) {
        // The unmake leaves the key alone; the caller restores it.
        p.hash_key = before.hash_key;
        if (depth > unchecked_depth) Expect(SameRecord(p, before), "unmake", m);
    }
};

struct Walk {
    uint64_t leaves;
    Checks checks;
};

Walk RunWalk(const char* fen, int depth, int checked_plies) {
    EnsureZobrist();
    Position p = FenPosition(fen);
    p.eval = MaterialRecount(p);
    p.sums = CountEvalSums(p);
    ComputeHashKey(p);
    Checks checks;
    checks.unchecked_depth = depth - checked_plies;
    const uint64_t leaves = ForSideToMove(p, [&]<Colour C>() { return Perft<C>(p, depth, checks); });
    return {leaves, checks};
}

struct Case {
    const char* name;
    const char* fen;
    int depth;
    uint64_t leaves;
    int checked_plies;
};

// Depths chosen to keep the suite short; the tool reproduces the deep
// figures.
const Case cases[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 197281, 3},
    {"castling_and_pins", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862, 3},
    {"en_passant_endgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624, 4},
    {"promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333, 3},
    // The same position mirrored, Black to move: Black's twins on their own.
    {"promotions_black", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 4, 422333, 3},
    {"discovered_checks", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379, 3},
    {"middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3, 89890, 2},
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Perft : public ::testing::TestWithParam<Case> {};

TEST_P(Perft, LeafCountAndConsistentMakeUnmake) {
    const Case& c = GetParam();
    const Walk walk = RunWalk(c.fen, c.depth, c.checked_plies);
    EXPECT_EQ(walk.leaves, c.leaves);
    EXPECT_GT(walk.checks.checked_moves, 0u);
    EXPECT_EQ(walk.checks.faults, 0) << walk.checks.first_fault;
}

INSTANTIATE_TEST_SUITE_P(Positions, Perft, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The tools binary itself: its counts, the divide lines in list order with
// the promotion letter, and the summary line.
std::string WithoutSummary(const std::string& out) {
    const size_t last = out.rfind("nodes ");
    return last == std::string::npos ? out : out.substr(0, last);
}

TEST(PerftTool, CountsAndDivideLines) {
    const std::string perft = RunTool("perft startpos 3");
    EXPECT_EQ(perft.rfind("nodes 8902 time ", 0), 0u) << perft;
    EXPECT_NE(perft.find(" nps "), std::string::npos);

    EXPECT_EQ(RunTool("perft startpos 0").rfind("nodes 1 time ", 0), 0u);

    const std::string divide = RunTool("divide \"k7/4P3/8/8/8/8/8/4K3 w - - 0 1\" 1");
    EXPECT_EQ(WithoutSummary(divide),
              "e7e8q: 1\ne7e8r: 1\ne7e8b: 1\ne7e8n: 1\n"
              "e1d1: 1\ne1f1: 1\ne1d2: 1\ne1e2: 1\ne1f2: 1\n");
    EXPECT_NE(divide.find("nodes 9 time "), std::string::npos);

    // Black to move; moves that leave the king attacked are not listed.
    const std::string black = RunTool("divide \"4k3/8/8/8/8/8/8/3RK2R b K - 0 1\" 2");
    EXPECT_EQ(WithoutSummary(black), "e8e7: 24\ne8f7: 24\ne8f8: 24\n");
}

TEST(PerftTool, RejectsBadArguments) {
    for (const char* args :
         {"perft startpos", "perft startpos x", "perft startpos -1", "divide", "perft startpos 99"}) {
        const std::string out = RunTool(args);
        EXPECT_NE(out.find("usage"), std::string::npos) << args;
        EXPECT_EQ(out.find("nodes"), std::string::npos) << args;
    }
}

}  // namespace
