// The MultiPV option: each iteration reports the N best root moves, each
// with its own line, best first, and "bestmove" names the first.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/engine_output.h"
#include "support/engine_process.h"
#include "support/protocol_case.h"

namespace {

const std::regex kLineShape(
    R"(info  nps \d+ depth (\d+) seldepth \d+ multipv (\d+) score (cp|mate) (-?\d+) nodes \d+ pv ([a-h][1-8][a-h][1-8][nbrq]? )*)");

struct Report {
    int depth;
    int number;
    bool mate;
    int score;
    std::string first_move;
    std::string text;
};

// The iteration reports, each checked against the shape of a numbered line.
std::vector<Report> Reports(const std::string& output) {
    std::vector<Report> reports;
    for (const std::string& line : InfoLines(output)) {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(line, m, kLineShape)) << line;
        if (m.empty()) continue;
        reports.push_back({std::stoi(m[1]), std::stoi(m[2]), m[3] == "mate", std::stoi(m[4]), FirstPvMove(line), line});
    }
    return reports;
}

// Orders a mate above every centipawn score, a nearer mate above a farther
// one, for the side to move.
long long Rank(const Report& r) {
    if (!r.mate) return r.score;
    return r.score > 0 ? 100000000LL - r.score : -100000000LL - r.score;
}

// Every iteration, from depth 1 on, reports lines 1, 2, ... in turn, as
// many as `lines`, with distinct first moves, best first.
void ExpectIterations(const std::vector<Report>& reports, int depths, size_t lines) {
    ASSERT_EQ(reports.size(), depths * lines);
    for (size_t i = 0; i < reports.size(); ++i) {
        const Report& r = reports[i];
        EXPECT_EQ(r.depth, static_cast<int>(i / lines) + 1) << r.text;
        EXPECT_EQ(r.number, static_cast<int>(i % lines) + 1) << r.text;
        if (r.number == 1) continue;
        const Report& before = reports[i - 1];
        EXPECT_LE(Rank(r), Rank(before)) << before.text << "\n" << r.text;
        for (size_t j = i - (r.number - 1); j < i; ++j) EXPECT_NE(reports[j].first_move, r.first_move) << r.text;
    }
}

const std::string kThreeLines = "uci\nsetoption name MultiPV value 3\n";

struct KnownCase {
    const char* name;
    std::string position;
    const char* best;        // the first line's move, and the bestmove
    const char* best_score;  // in every first line
    const char* later;       // in every later line's score
};

const KnownCase kKnownCases[] = {
    {"a mate in one among quiet moves", "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1\n", "d1d8",
     " score mate 1 ", " score cp "},
    {"one winning capture", "position fen 4k3/4r3/8/3q4/8/8/3QB3/4K3 w - - 0 1\n", "d2d5", " score cp 1",
     " score cp -"},
    {"one winning capture for Black", "position fen 4k3/3qb3/8/8/3Q4/8/4R3/4K3 b - - 0 1\n", "d7d4", " score cp 1",
     " score cp -"},
};

TEST(MultiPv, ReportsTheThreeBestMovesBestFirst) {
    for (const KnownCase& c : kKnownCases) {
        SCOPED_TRACE(c.name);
        const EngineRun run = RunEngine(kThreeLines + c.position + "go depth 4\n");
        EXPECT_EQ(run.exit_code, 0);
        const std::vector<Report> reports = Reports(run.output);
        // A mate in the first line alone does not end the search: the
        // other lines go on deepening.
        ExpectIterations(reports, 4, 3);
        for (const Report& r : reports) {
            if (r.number == 1) {
                EXPECT_EQ(r.first_move, c.best) << r.text;
                EXPECT_NE(r.text.find(c.best_score), std::string::npos) << r.text;
            } else {
                EXPECT_NE(r.text.find(c.later), std::string::npos) << r.text;
            }
        }
        EXPECT_EQ(LastLine(run.output), std::string("bestmove ") + c.best);
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    }
}

// Fewer moves than lines: as many lines as there are moves to begin them.
TEST(MultiPv, ReportsNoMoreLinesThanThereAreMoves) {
    struct Case {
        const char* name;
        std::string input;
        int depths;
        size_t lines;
        const char* bestmove;
    };
    const Case cases[] = {
        {"two moves left by searchmoves",
         "uci\nsetoption name MultiPV value 5\nposition fen 4k3/4r3/8/3q4/8/8/3QB3/4K3 w - - 0 1\n"
         "go depth 3 searchmoves e1f1 e2d3 e1f2\n",
         3, 2, nullptr},
        {"a single legal move",
         "uci\nsetoption name MultiPV value 4\nposition fen 7k/8/8/8/8/8/1r6/K7 w - - 0 1\ngo depth 3\n", 3, 1,
         "bestmove a1b2"},
        {"no legal move",
         "uci\nsetoption name MultiPV value 3\nposition fen 7k/8/8/8/8/8/1q6/K1q5 w - - 0 1\ngo depth 2\n", 1, 1,
         "bestmove 0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EngineRun run = RunEngine(c.input);
        ExpectIterations(Reports(run.output), c.depths, c.lines);
        if (c.bestmove != nullptr) {
            EXPECT_EQ(LastLine(run.output), c.bestmove);
        }
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    }
}

// The option holds from the search after it is sent to the next time it
// is sent; a value below 1 or without digits changes nothing, one above 64
// counts as 64. A position with 218 legal moves tells 64 from more.
TEST(MultiPv, TheOptionsValue) {
    const std::string wide = "position fen R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1\ngo depth 1\n";
    struct Case {
        const char* values;
        int lines;
    };
    const Case cases[] = {
        {"3", 3},   {"64", 64},     {"65", 64}, {"99999999999999999999", 64}, {"3\n0", 3}, {"3\n-2", 3}, {"3\nabc", 3},
        {"3\n", 3}, {"  +2xyz", 2}, {"1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        std::string script = "uci\n";
        std::string values = c.values;
        for (size_t at = 0; at <= values.size();) {
            const size_t end = values.find('\n', at);
            script += "setoption name MultiPV value " + values.substr(at, end - at) + "\n";
            if (end == std::string::npos) break;
            at = end + 1;
        }
        const EngineRun run = RunEngine(script + wide, 60000);
        const std::vector<std::string> info = InfoLines(run.output);
        if (c.lines == 0) {  // one line, without a number
            ASSERT_EQ(info.size(), 1u) << run.output;
            EXPECT_EQ(info[0].find(" multipv "), std::string::npos) << info[0];
        } else {
            ExpectIterations(Reports(run.output), 1, c.lines);
        }
    }
}

// Sent between searches, the option changes the next search; the reply to
// "uci" stays as it was, and a value of 1 leaves every reply as without it.
TEST(MultiPv, SentMidGameItChangesTheNextSearch) {
    const EngineRun run = RunEngine(
        "uci\nposition startpos moves e2e4\ngo depth 2\nsetoption name MultiPV value 2\n"
        "position startpos moves e2e4 e7e5\ngo depth 2\nsetoption name MultiPV value 1\n"
        "position startpos moves e2e4 e7e5 g1f3\ngo depth 2\nuci\n");
    EXPECT_EQ(run.output.find(kUciReply), 0u);
    EXPECT_EQ(run.output.substr(run.output.size() - kUciReply.size()), kUciReply);
    const std::vector<std::string> info = InfoLines(run.output);
    ASSERT_EQ(info.size(), 2u + 4u + 2u) << run.output;
    for (size_t i : {0u, 1u, 6u, 7u}) EXPECT_EQ(info[i].find(" multipv "), std::string::npos) << info[i];
    std::vector<std::string> numbered(info.begin() + 2, info.begin() + 6);
    std::string joined;
    for (const std::string& line : numbered) joined += line + "\n";
    ExpectIterations(Reports(joined), 2, 2);

    const std::string search = "position startpos moves d2d4\ngo depth 5\n";
    EXPECT_EQ(WithoutNps(RunEngine("uci\nsetoption name MultiPV value 1\n" + search).output),
              WithoutNps(RunEngine("uci\n" + search).output));
}

// A stop in the middle of an iteration: the lines of that iteration that
// were done are reported, numbered from 1, and "bestmove" is the first
// line's move, searched to the end.
TEST(MultiPv, StopDuringAnIterationKeepsItsFinishedLines) {
    for (int wait_depth : {5, 7}) {
        SCOPED_TRACE(wait_depth);
        EngineProcess engine;
        engine.Send("uci\nsetoption name MultiPV value 4\nposition startpos moves e2e4 c7c5\ngo infinite\n");
        ASSERT_TRUE(engine.ReadUntil(" depth " + std::to_string(wait_depth) + " seldepth", 60000)) << engine.Output();
        engine.Send("stop\n");
        ASSERT_TRUE(engine.ReadUntil("bestmove ", 20000)) << engine.Output();
        engine.CloseInput();
        EXPECT_EQ(engine.Wait(20000), 0);
        const std::string& out = engine.Output();
        const std::vector<Report> reports = Reports(out);
        ASSERT_FALSE(reports.empty());
        // Full iterations up to the last, which has lines 1 to k.
        const int last_depth = reports.back().depth;
        for (size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i].number, static_cast<int>(i % 4) + 1) << reports[i].text;
            EXPECT_EQ(reports[i].depth, static_cast<int>(i / 4) + 1) << reports[i].text;
        }
        EXPECT_GE(last_depth, wait_depth);
        std::string first_line_move;
        for (const Report& r : reports) {
            if (r.number == 1) first_line_move = r.first_move;
        }
        EXPECT_EQ(LastLine(out), "bestmove " + first_line_move);
        EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    }
}

}  // namespace
