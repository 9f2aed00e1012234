// "go ... searchmoves": the root searches only the listed legal moves, as
// an ordinary search otherwise; texts that name no legal move are dropped,
// and a list left empty by that restricts nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/notation.h"
#include "board/zobrist.h"
#include "protocol/dispatcher.h"
#include "protocol/go_command.h"
#include "protocol/position_command.h"
#include "search/hash_table.h"
#include "support/engine_output.h"
#include "support/engine_process.h"
#include "support/searcher.h"

namespace {

// The search state the functions under test work on.
Searcher searcher = DefaultSearcher();

// White wins the queen with d2d5 (about +10 pawns); the bishop on e2 is
// pinned, so e2d3 is generated but illegal; e1e2 is not even generated.
const std::string kQueenHangs = "uci\nposition fen 4k3/4r3/8/3q4/8/8/3QB3/4K3 w - - 0 1\n";
const std::string kQueenHangsBlack = "uci\nposition fen 4k3/3qb3/8/8/3Q4/8/4R3/4K3 b - - 0 1\n";
const std::string kBackRank = "uci\nposition fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1\n";

struct RestrictCase {
    const char* name;
    std::string input;
    std::vector<std::string> listed;  // the legal moves listed: every currmove and line's first move among them
    const char* best;                 // the bestmove, nullptr: any of the listed
    const char* score;                // in the last report
};

const RestrictCase kRestrictCases[] = {
    {"a quiet move though a queen hangs",
     kQueenHangs + "go depth 5 searchmoves e1f1\n",
     {"e1f1"},
     "e1f1",
     " score cp -"},
    {"the same for Black", kQueenHangsBlack + "go depth 5 searchmoves e7d6 e8f8\n", {"e8f8"}, "e8f8", " score cp -"},
    {"two moves listed", kQueenHangs + "go depth 4 searchmoves e1f1 e1f2\n", {"e1f1", "e1f2"}, nullptr, " score cp -"},
    {"texts that name no legal move are dropped",
     kQueenHangs + "go depth 4 searchmoves zz99 e2d3 e1e2 e1f1x e7e8q e1f1 a1a2 e1f1\n",
     {"e1f1"},
     "e1f1",
     " score cp -"},
    {"the list ends at the next keyword",
     kQueenHangs + "go searchmoves e1f1 depth 4\n",
     {"e1f1"},
     "e1f1",
     " score cp -"},
    {"the mate is found through the listed move",
     kBackRank + "go depth 10 searchmoves g1f1 d1d8 h2h3\n",
     {"g1f1", "d1d8", "h2h3"},
     "d1d8",
     " score mate 1 "},
    {"without the mating move there is no mate",
     kBackRank + "go depth 4 searchmoves h2h3 g1f1\n",
     {"h2h3", "g1f1"},
     nullptr,
     " score cp "},
};

TEST(SearchMoves, TheRootSearchesOnlyTheListedLegalMoves) {
    for (const RestrictCase& c : kRestrictCases) {
        SCOPED_TRACE(c.name);
        const EngineRun run = RunEngine(c.input);
        EXPECT_EQ(run.exit_code, 0);
        const auto listed = [&](const std::string& move) {
            for (const std::string& a : c.listed) {
                if (a == move) return true;
            }
            return false;
        };
        const std::vector<std::string> info = InfoLines(run.output);
        ASSERT_FALSE(info.empty()) << run.output;
        for (const std::string& line : info) EXPECT_TRUE(listed(FirstPvMove(line))) << line;
        EXPECT_NE(info.back().find(c.score), std::string::npos) << info.back();
        for (const std::string& line : Lines(run.output)) {
            if (line.rfind("info currmove ", 0) == 0) {
                EXPECT_TRUE(listed(line.substr(14, 4))) << line;
            }
        }
        const std::string last = LastLine(run.output);
        ASSERT_EQ(last.rfind("bestmove ", 0), 0u) << run.output;
        EXPECT_TRUE(listed(last.substr(9))) << last;
        if (c.best != nullptr) {
            EXPECT_EQ(last, std::string("bestmove ") + c.best);
        }
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    }
}

// The depth is kept as without the token: one report per depth, the
// restricted moves' line at each.
TEST(SearchMoves, CombinesWithTheDepth) {
    const EngineRun run = RunEngine(kQueenHangs + "go depth 4 searchmoves e1f1\n");
    const std::vector<std::string> info = InfoLines(run.output);
    ASSERT_EQ(info.size(), 4u) << run.output;
    for (size_t i = 0; i < info.size(); ++i) {
        EXPECT_NE(info[i].find(" depth " + std::to_string(i + 1) + " "), std::string::npos) << info[i];
        EXPECT_EQ(FirstPvMove(info[i]), "e1f1") << info[i];
    }
    EXPECT_EQ(LastLine(run.output), "bestmove e1f1");
}

// A list that names no legal move, or no move at all, asks for nothing that
// could be searched: the search is the one without the token, byte for byte.
TEST(SearchMoves, AListWithoutALegalMoveRestrictsNothing) {
    for (const std::string& position : {kQueenHangs, std::string("uci\nposition startpos moves e2e4\n")}) {
        const std::string plain = WithoutNps(RunEngine(position + "go depth 5\n").output);
        for (const char* go : {"go depth 5 searchmoves e2d3 zz99 a1a2 e7e8q\n", "go depth 5 searchmoves\n",
                               "go searchmoves depth 5\n", "go searchmoves e2d3 searchmoves depth 5\n"}) {
            SCOPED_TRACE(position + go);
            EXPECT_EQ(WithoutNps(RunEngine(position + go).output), plain);
        }
    }
}

Move MoveOf(const char* text, uint8_t type = MOVE_QUIET) {
    return BuildMove(NO_PIECE, type, static_cast<uint32_t>(SquareOfText(text)),
                     static_cast<uint32_t>(SquareOfText(text + 2)), PAWN);
}

TEST(SearchMoves, TheLineNamesMovesUpToTheNextKeyword) {
    char line[] = "go searchmoves e2e4 xyz e7e8 a7a8n b7b8r e2e4q g1f3x depth 3 searchmoves h2h4 movetime 20 d2d4";
    const SearchLimits limits = ParseGoLimits(line);
    EXPECT_EQ(limits.depth, 3);
    EXPECT_DOUBLE_EQ(limits.move_time, 0.02);
    const RootMoveSet& set = limits.search_moves;
    EXPECT_TRUE(NamesMove(set, MoveOf("e2e4")));
    EXPECT_TRUE(NamesMove(set, MoveOf("h2h4")));
    EXPECT_TRUE(NamesMove(set, MoveOf("e7e8", MOVE_PROMOTE_QUEEN)));  // no letter: the queen, as in "position"
    EXPECT_TRUE(NamesMove(set, MoveOf("a7a8", MOVE_PROMOTE_KNIGHT)));
    EXPECT_TRUE(NamesMove(set, MoveOf("b7b8", MOVE_PROMOTE_ROOK)));
    EXPECT_FALSE(NamesMove(set, MoveOf("a7a8", MOVE_PROMOTE_QUEEN)));
    EXPECT_FALSE(NamesMove(set, MoveOf("e7e8", MOVE_PROMOTE_KNIGHT)));
    EXPECT_FALSE(NamesMove(set, MoveOf("g1f3")));  // "g1f3x" names nothing
    EXPECT_FALSE(NamesMove(set, MoveOf("d2d4")));  // movetime's value ends the list, d2d4 is a stray word
}

// The best of some of the root's moves is no bound on the root's score: a
// restricted search leaves the root's table entry as it found it, where an
// ordinary search stores its result.
TEST(SearchMoves, ARestrictedSearchStoresNoScoreForTheRoot) {
    ::testing::internal::CaptureStdout();
    UciCommand();
    static Position position;
    PositionCommand(position, "position fen 4k3/4r3/8/3q4/8/8/3QB3/4K3 w - - 0 1");
    const uint32_t lock = static_cast<uint32_t>(position.hash_key >> 32);
    GoCommand(searcher, position, "go depth 4 searchmoves e1f1");
    const bool stored_restricted = HashSlot(position.hash_key).score_lock == lock;
    GoCommand(searcher, position, "go depth 4");
    const bool stored_plain = HashSlot(position.hash_key).score_lock == lock;
    ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(stored_restricted);
    EXPECT_TRUE(stored_plain);
}

}  // namespace
