// The engine plays: searches driven over pipes, as a GUI drives them.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_positions.h"
#include "support/engine_process.h"

namespace {

// Splits text into its lines without their newline characters; a final newline adds no empty line,
// and empty text gives no lines at all.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Keeps only the search reports, which start with "info" and two spaces before "nps"; currmove
// lines have one space and are left out. rfind with position 0 is a starts-with test.
std::vector<std::string> InfoLines(const std::string& text) {
    std::vector<std::string> info;
    for (const std::string& line : Lines(text)) {
        if (line.rfind("info  nps ", 0) == 0) info.push_back(line);
    }
    return info;
}

// An empty string when the output has no lines, so a test that expects a bestmove here fails
// instead of reading past the end.
std::string LastLine(const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    return lines.empty() ? "" : lines.back();
}

// regex_match has to cover the whole line. Each move of the line is followed by one space, and the
// promotion letter is optional. Zero moves also match, so an empty line ending in "pv " passes.
// There is no multipv field, so this shape fits single-line reports only.
const std::regex kInfoShape(
    R"(info  nps \d+ depth \d+ seldepth \d+ score (cp|mate) -?\d+ nodes \d+ pv ([a-h][1-8][a-h][1-8][nbrq]? )*)");
// The currmove shape has no promotion letter: a promotion is shown here as its two squares alone.
const std::regex kCurrMoveShape(R"(info currmove [a-h][1-8][a-h][1-8] currmovenumber \d+ depth \d+)");
// "bestmove 0000" does not match this shape, so the tests that expect the null move compare the
// whole line instead.
const std::regex kBestMoveShape("bestmove [a-h][1-8][a-h][1-8][nbrq]?");

TEST(Search, DepthThreeWritesThreeReportsAndABestMove) {
    const EngineRun run = RunEngine("uci\nposition startpos\ngo depth 3\n");
    EXPECT_EQ(run.exit_code, 0);
    const std::vector<std::string> info = InfoLines(run.output);
    ASSERT_EQ(info.size(), 3u) << run.output;
    for (size_t i = 0; i < info.size(); ++i) {
        EXPECT_TRUE(std::regex_match(info[i], kInfoShape)) << info[i];
        EXPECT_NE(info[i].find(" depth " + std::to_string(i + 1) + " "), std::string::npos) << info[i];
    }
    int currmoves = 0;
    for (const std::string& line : Lines(run.output)) {
        if (line.rfind("info currmove", 0) == 0) {
            EXPECT_TRUE(std::regex_match(line, kCurrMoveShape)) << line;
            ++currmoves;
        }
    }
    // The start position has 20 legal moves. A currmove line for every root move at each of three
    // depths gives 20 × 3 = 60.
    EXPECT_EQ(currmoves, 60);  // 20 legal moves at each of three depths
    EXPECT_TRUE(std::regex_match(LastLine(run.output), kBestMoveShape)) << run.output;
    // The text "ERROR" must not appear anywhere in the output, whatever line it would be on.
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos);
}

// score is looked for as a substring of the last report. Its trailing space keeps "mate 1 " from
// matching "mate 10". bestmove must equal the whole last line of output.
struct MateCase {
    const char* name;
    const char* script;
    const char* score;
    const char* bestmove;
};

// The last case is a position where White is already checkmated: a mate distance of 0 and the null
// move.
const MateCase kMateCases[] = {
    {"mate in one ends a deep search", "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1\ngo depth 10\n",
     "score mate 1 ", "bestmove d1d8"},
    {"mate in one ends an infinite search", "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1\ngo infinite\n",
     "score mate 1 ", "bestmove d1d8"},
    {"the mated side counts negative plies", "position fen k7/8/1K6/8/8/8/8/7R b - - 0 1\ngo depth 10\n",
     "score mate -2 ", "bestmove a8b8"},
    {"checkmated root", "position fen rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3\ngo depth 5\n",
     "score mate 0 ", "bestmove 0000"},
};

TEST(Search, MatesEndTheSearchAndAreReportedForTheSideToMove) {
    for (const MateCase& c : kMateCases) {
        // SCOPED_TRACE adds the case's name to every failure inside the loop.
        SCOPED_TRACE(c.name);
        const EngineRun run = RunEngine(std::string("uci\n") + c.script);
        const std::vector<std::string> info = InfoLines(run.output);
        ASSERT_FALSE(info.empty()) << run.output;
        EXPECT_NE(info.back().find(c.score), std::string::npos) << info.back();
        EXPECT_EQ(LastLine(run.output), c.bestmove);
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    }
}

TEST(Search, StalemateAnswersNullMoveAfterDrawReports) {
    const EngineRun run = RunEngine("uci\nposition fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\ngo depth 3\n");
    const std::vector<std::string> info = InfoLines(run.output);
    ASSERT_EQ(info.size(), 3u) << run.output;
    // With no legal move the line stays empty, so each of the three reports must show seldepth 0
    // and a draw score.
    for (const std::string& line : info) EXPECT_NE(line.find(" seldepth 0 score cp 0 "), std::string::npos) << line;
    EXPECT_EQ(LastLine(run.output), "bestmove 0000");
}

TEST(Search, PromotionsAreReportedWithTheirLetter) {
    const EngineRun run = RunEngine("uci\nposition fen 8/4P1k1/8/8/8/8/8/4K3 w - - 0 1\ngo depth 3\n");
    EXPECT_EQ(LastLine(run.output), "bestmove e7e8q") << run.output;
    // The leading " pv " means the promotion has to be the first move of the last report's line,
    // with its letter.
    EXPECT_NE(InfoLines(run.output).back().find(" pv e7e8q "), std::string::npos) << run.output;
}

TEST(Search, BlackScoresAreGivenForTheSideToMove) {
    // Black is a queen up: the report must be positive for Black.
    const EngineRun run = RunEngine("uci\nposition fen 4k3/8/8/8/8/8/3q4/4K3 b - - 0 1\ngo depth 2\n");
    const std::vector<std::string> info = InfoLines(run.output);
    ASSERT_FALSE(info.empty());
    std::smatch m;
    ASSERT_TRUE(std::regex_search(info.back(), m, std::regex(" score cp (-?\\d+) ")));
    // The capture group is the signed centipawn value. Anything above 900 is positive from Black's
    // side and worth more than a queen's margin.
    EXPECT_GT(std::stoi(m[1]), 900);
}

TEST(Search, SameScriptGivesTheSameOutputApartFromSpeed) {
    const std::string script = "uci\nposition startpos moves e2e4 c7c5 g1f3\ngo depth 5\n";
    const std::regex nps(" nps \\d+ ");
    // Only the nps numbers are replaced, because they depend on speed. Everything else has to
    // match byte for byte, so the search must be deterministic.
    const std::string first = std::regex_replace(RunEngine(script).output, nps, " nps N ");
    const std::string second = std::regex_replace(RunEngine(script).output, nps, " nps N ");
    EXPECT_EQ(first, second);
}

TEST(Search, InfiniteSearchEndsOnStopWithAReportAndABestMove) {
    EngineProcess engine;
    engine.Send("uci\nposition startpos\ngo infinite\n");
    // Waiting for a depth-4 report makes sure the search is running when isready and stop arrive.
    ASSERT_TRUE(engine.ReadUntil(" depth 4 ", 20000)) << engine.Output();
    engine.Send("isready\nstop\n");
    ASSERT_TRUE(engine.ReadUntil("bestmove ", 20000)) << engine.Output();
    engine.Send("isready\n");
    engine.CloseInput();
    EXPECT_EQ(engine.Wait(20000), 0);
    const std::string& out = engine.Output();
    // The isready sent during the search is dropped; the one after is answered.
    size_t ready = 0;
    // Counts each occurrence of "readyok ", moving one character past every hit.
    for (size_t at = out.find("readyok "); at != std::string::npos; at = out.find("readyok ", at + 1)) ++ready;
    EXPECT_EQ(ready, 1u);
    EXPECT_LT(out.find("bestmove "), out.find("readyok "));
    // The interrupted iteration is reported right before the best move.
    const std::vector<std::string> lines = Lines(out);
    size_t best = 0;
    while (best < lines.size() && lines[best].rfind("bestmove ", 0) != 0) ++best;
    // These two assertions guard the index: a bestmove line was found, and a line comes before it.
    // Without them lines[best - 1] could be out of range.
    ASSERT_GT(best, 0u);
    ASSERT_LT(best, lines.size());
    EXPECT_TRUE(std::regex_match(lines[best - 1], kInfoShape)) << lines[best - 1];
    EXPECT_TRUE(std::regex_match(lines[best], kBestMoveShape));
    EXPECT_EQ(out.find("ERROR"), std::string::npos);
}

TEST(Search, QuitDuringASearchEndsWithCode1AndNoFurtherLine) {
    EngineProcess engine;
    engine.Send("uci\nposition startpos\ngo infinite\n");
    ASSERT_TRUE(engine.ReadUntil(" depth 3 ", 20000));
    engine.Send("quit\n");
    // Quitting mid-search exits with code 1 rather than 0, and the test expects no bestmove to be
    // printed.
    EXPECT_EQ(engine.Wait(20000), 1);
    EXPECT_EQ(engine.Output().find("bestmove"), std::string::npos);
}

// Nine queens a side: under a single horizon call the captures run for
// tens of seconds, and "stop", "quit" and the clock must still be noticed
// there. With movetime 20 the hard limit of an iteration is one second.
TEST(Search, StopQuitAndTheClockEndASearchAmongManyCaptures) {
    using Clock = std::chrono::steady_clock;
    // Both sides have queens all along their second rank, so almost every move is a queen capture.
    const std::string position = "position fen rnbqkbnr/qqqqqqqq/8/8/8/8/QQQQQQQQ/RNBQKBNR w - - 0 1\n";
    struct Case {
        const char* go;
        const char* ending;   // sent a second into the search; nullptr: the clock ends it
        const char* awaited;  // in the output, or nullptr: the process exits
        int limit_ms;         // from the ending (or from "go") to the reply
    };
    const Case cases[] = {
        {"go infinite\n", "stop\n", "bestmove ", 1000},
        {"go infinite\n", "quit\n", nullptr, 1000},
        {"go movetime 20\n", nullptr, "bestmove ", 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.go) + (c.ending ? c.ending : ""));
        EngineProcess engine;
        engine.Send("uci\n" + position + c.go);
        // The first currmove line shows the search has started, so engine start-up is kept out of
        // the timing. In the movetime case the clock runs from here.
        ASSERT_TRUE(engine.ReadUntil("info currmove ", 20000)) << engine.Output();
        auto start = Clock::now();
        if (c.ending) {
            // The search runs for a second and the clock is restarted just before the ending is
            // sent. The limit therefore measures only the reaction to stop or quit.
            std::this_thread::sleep_for(std::chrono::seconds(1));
            start = Clock::now();
            engine.Send(c.ending);
        }
        if (c.awaited) {
            EXPECT_TRUE(engine.ReadUntil(c.awaited, c.limit_ms)) << engine.Output();
        } else {
            // No output is awaited when quitting: the process itself must end, with code 1.
            EXPECT_EQ(engine.Wait(c.limit_ms), 1);
        }
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_LT(ms, c.limit_ms);
        if (c.awaited) {
            // The engine goes on answering, and the interrupted search
            // reports as any stopped search does.
            engine.Send("isready\n");
            EXPECT_TRUE(engine.ReadUntil("readyok ", 5000));
            engine.CloseInput();
            EXPECT_EQ(engine.Wait(5000), 0);
            const std::vector<std::string> info = InfoLines(engine.Output());
            // Exactly one report, the one the interrupted search writes. The next check needs
            // bestmove a2a7, the queen capture, followed at once by readyok.
            ASSERT_EQ(info.size(), 1u) << engine.Output();
            EXPECT_TRUE(std::regex_match(info[0], kInfoShape)) << info[0];
            EXPECT_NE(engine.Output().find("\nbestmove a2a7\nreadyok "), std::string::npos) << engine.Output();
            EXPECT_EQ(engine.Output().find("ERROR"), std::string::npos) << engine.Output();
        } else {
            EXPECT_EQ(engine.Output().find("bestmove"), std::string::npos);
        }
    }
}

TEST(Search, TimeLimitsEndTheSearch) {
    // Three clocks: a fixed move time, equal remaining times, and White's time already at zero.
    // Each must still produce a bestmove.
    for (const char* go : {"go movetime 300\n", "go wtime 1000 btime 1000\n", "go wtime 0\n"}) {
        SCOPED_TRACE(go);
        EngineProcess engine;
        engine.Send(std::string("uci\nposition startpos\n") + go);
        EXPECT_TRUE(engine.ReadUntil("bestmove ", 30000)) << engine.Output();
        // After the input is closed, the engine is expected to exit with code 0.
        engine.CloseInput();
        EXPECT_EQ(engine.Wait(10000), 0);
    }
}

// 24 s on the clock gives a soft budget of about 0.1 s and a hard limit of
// 5 s: a search that keeps to its budget answers long before the hard
// limit, even on a slow machine, and one that ignores it runs into it.
TEST(Search, ClockedSearchKeepsToItsSoftBudget) {
    EngineProcess engine;
    engine.Send("uci\nposition startpos\n");
    // The timer starts only after uciok, so start-up time is not counted against the budget.
    ASSERT_TRUE(engine.ReadUntil("uciok ", 20000));
    const auto start = std::chrono::steady_clock::now();
    engine.Send("go wtime 24000 btime 24000\n");
    ASSERT_TRUE(engine.ReadUntil("bestmove ", 20000)) << engine.Output();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // 2500 ms sits well above the soft budget and well below the hard limit, so it tells one
    // behaviour from the other.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 2500);
    engine.CloseInput();
    EXPECT_EQ(engine.Wait(10000), 0);
}

TEST(Search, AnyLineStartingWithGoStartsASearch) {
    const EngineRun run = RunEngine("uci\nposition startpos\ngone\n");
    // "gone" has no limit keyword, and a search without a limit stops after one iteration, giving
    // one report.
    EXPECT_EQ(InfoLines(run.output).size(), 1u) << run.output;  // no limit: one iteration
    EXPECT_TRUE(std::regex_match(LastLine(run.output), kBestMoveShape));
}

TEST(Search, GoBeforeUciStillSearches) {
    const EngineRun run = RunEngine("position startpos\ngo depth 2\nisready\n");
    EXPECT_EQ(InfoLines(run.output).size(), 2u) << run.output;
    EXPECT_NE(run.output.find("bestmove "), std::string::npos);
    EXPECT_EQ(run.exit_code, 0);
}

// Every bench position, as given and with the other side to move, searched
// a few plies: make/unmake and the key must always come back intact.
TEST(Search, SelfChecksStaySilentOnTheBenchPositions) {
    std::string script = "uci\n";
    int searches = 0;
    for (const char* line : bench_positions) {
        std::string position = line;
        script += position + "\ngo depth 4\n";
        ++searches;
        // Locates the side-to-move field by searching for " w " first and then " b ". The letter
        // itself sits one character after the returned index.
        const size_t side = position.find(" w ") != std::string::npos ? position.find(" w ") : position.find(" b ");
        // Only FEN lines that have a side field get the mirrored search, at depth 3. Other lines,
        // such as startpos, are searched once.
        if (position.find("fen ") != std::string::npos && side != std::string::npos) {
            position[side + 1] = position[side + 1] == 'w' ? 'b' : 'w';
            script += position + "\ngo depth 3\n";
            ++searches;
        }
    }
    const EngineRun run = RunEngine(script, 120000);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    // The text "white test_" must not appear anywhere in the output.
    EXPECT_EQ(run.output.find("white test_"), std::string::npos) << run.output;
    size_t bestmoves = 0;
    for (const std::string& l : Lines(run.output)) bestmoves += l.rfind("bestmove ", 0) == 0;
    // Each go must be answered by exactly one bestmove line, so no search may be lost or answered
    // twice.
    EXPECT_EQ(bestmoves, static_cast<size_t>(searches));
}

TEST(Search, GarbageGoAndPositionLinesNeverCrash) {
    // Unreadable FEN fields, go keywords without values or with non-numeric values, an empty
    // board, a board full of kings, and bad move texts. The engine must still answer isready
    // afterwards and exit with code 0.
    const EngineRun run = RunEngine(
        "uci\nposition fen garbage w KQkq zz\ngo depth\ngo wtime -99999999 btime x\n"
        "position fen 8/8/8/8/8/8/8/8 w - - 0 1\ngo depth 2\n"
        "position fen KKKKKKKK/QQQQQQQQ/8/8/8/8/qqqqqqqq/kkkkkkkk b - - 0 1\ngo depth 2\n"
        "position startpos moves e2e4 zzzz e7\ngo depth 2 ponder movestogo\nisready\n",
        60000);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.output.find("readyok "), std::string::npos);
}

}  // namespace
