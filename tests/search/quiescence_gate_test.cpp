// The input test and the quiescence gate, with a real pipe standing in for
// standard input of the test process.
#include "search/quiescence_gate.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "eval/evaluate.h"
#include "platform/platform.h"
#include "search/polling.h"
#include "search/pv.h"
#include "search/quiescence.h"
#include "search/scores.h"
#include "search/search_state.h"
#include "support/position_helpers.h"
#include "support/searcher.h"

namespace {

// The search state the functions under test work on.
Searcher searcher = DefaultSearcher();

// The searcher, set to search a copy of the position.
Searcher& On(const Position& position) {
    searcher.position = position;
    return searcher;
}

// Puts the read end of a fresh pipe on descriptor 0 for the life of the
// fixture and puts the real standard input back afterwards.
class StdinPipe : public ::testing::Test {
protected:
    void SetUp() override {
        std::setvbuf(stdin, nullptr, _IONBF, 0);  // as the engine runs: no byte read ahead
        // A runner may start the tests with descriptor 0 closed; the pipe
        // would then take that number itself and vanish with its duplicate.
        if (fcntl(0, F_GETFD) == -1) {
            ASSERT_EQ(open("/dev/null", O_RDONLY), 0);
        }
        saved_stdin_ = dup(0);
        ASSERT_GT(saved_stdin_, 0);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        ASSERT_EQ(dup2(fds[0], 0), 0);
        close(fds[0]);
        writer_ = fds[1];
        std::clearerr(stdin);
    }
    void TearDown() override {
        CloseWriter();
        dup2(saved_stdin_, 0);
        close(saved_stdin_);
        std::clearerr(stdin);
    }
    void Write(const std::string& text) {
        ASSERT_EQ(write(writer_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void CloseWriter() {
        if (writer_ >= 0) close(writer_);
        writer_ = -1;
    }
    // Everything still waiting in the pipe (the writer must be closed).
    std::string Drain() {
        CloseWriter();
        std::string rest;
        char buffer[256];
        ssize_t n;
        while ((n = read(0, buffer, sizeof buffer)) > 0) rest.append(buffer, static_cast<size_t>(n));
        return rest;
    }

    int saved_stdin_ = -1;
    int writer_ = -1;
};

using InputAvailableTest = StdinPipe;

TEST_F(InputAvailableTest, ReportsWaitingInputWithoutConsumingIt) {
    EXPECT_EQ(InputAvailable(), 0u) << "empty pipe";
    Write("st");
    EXPECT_NE(InputAvailable(), 0u) << "part of a line";
    Write("op\n");
    EXPECT_NE(InputAvailable(), 0u);
    EXPECT_NE(InputAvailable(), 0u) << "asking again still finds it";
    char buffer[8] = {};
    ASSERT_EQ(read(0, buffer, 5), 5);
    EXPECT_STREQ(buffer, "stop\n") << "no byte was taken by the test";
    EXPECT_EQ(InputAvailable(), 0u) << "drained again";
}

TEST_F(InputAvailableTest, EndOfInputCountsAsWaiting) {
    CloseWriter();
    EXPECT_NE(InputAvailable(), 0u);
    EXPECT_NE(InputAvailable(), 0u);
}

// The gate on a quiet middle-game position, whose quiescence score is
// compared with a direct call.
class QuiescenceGateTest : public StdinPipe {
protected:
    void SetUp() override {
        StdinPipe::SetUp();
        position_ = FenPosition("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
        RecountEval(position_);
        searcher.stop_search = 0;
        searcher.quiescence_countdown = searcher.settings.quiescence_poll_interval;
        searcher.time_limit = 0;
        searcher.iteration_start = ClockMs();
        searcher.poll_line[0] = '\0';
    }
    void TearDown() override {
        searcher.stop_search = 0;
        searcher.poll_counter = 0;
        searcher.quiescence_countdown = searcher.settings.quiescence_poll_interval;
        searcher.time_limit = 0;
        StdinPipe::TearDown();
    }
    // Standard input afresh, holding only the input, and no stop asked for.
    void Feed(const char* input) {
        StdinPipe::TearDown();
        StdinPipe::SetUp();
        Write(input);
        searcher.stop_search = 0;
    }
    Position position_{};
};

TEST_F(QuiescenceGateTest, ReturnsTheQuiescenceScoreOfTheSideToMove) {
    const int32_t white = Quiescence<White>(On(position_), -300, 300, 6, 0);
    const int32_t black = Quiescence<Black>(On(position_), -300, 300, 6, 0);
    ASSERT_NE(white, black) << "the position must tell the twins apart";
    searcher.poll_counter = 0;
    EXPECT_EQ(QuiescenceGate<White>(On(position_), -300, 300, 6, 0), white);
    EXPECT_EQ(QuiescenceGate<Black>(On(position_), -300, 300, 6, 0), black);
    EXPECT_EQ(searcher.poll_counter, 2);
}

TEST_F(QuiescenceGateTest, PollsOnlyAfter50000Calls) {
    Write("stop\n");
    searcher.poll_counter = 50000;
    QuiescenceGate<White>(On(position_), -300, 300, 6, 0);
    EXPECT_EQ(searcher.poll_counter, 50001) << "the 50,001st call still only counts";
    EXPECT_EQ(searcher.stop_search, 0);
    EXPECT_NE(InputAvailable(), 0u) << "nothing was read";

    QuiescenceGate<Black>(On(position_), -300, 300, 6, 0);
    EXPECT_EQ(searcher.poll_counter, 1) << "the poll restarts the count";
    EXPECT_EQ(searcher.stop_search, 1);
    EXPECT_STREQ(searcher.poll_line, "stop");
}

TEST_F(QuiescenceGateTest, OnePollReadsOneLineAndDropsAllButStop) {
    struct Case {
        const char* input;
        const char* line_read;
        uint8_t stops;
        const char* left;
    };
    const Case cases[] = {
        {"isready\nstop\n", "isready", 0, "stop\n"},
        {"stop \n", "stop ", 0, ""},
        {"Stop\n", "Stop", 0, ""},
        {"stop\r\n", "stop", 1, ""},
        {"stop\nquit\n", "stop", 1, "quit\n"},
        {"position startpos\n", "position startpos", 0, ""},
    };
    for (const Case& c : cases) {
        Feed(c.input);
        searcher.poll_counter = 50001;
        QuiescenceGate<White>(On(position_), -300, 300, 6, 0);
        EXPECT_STREQ(searcher.poll_line, c.line_read) << c.input;
        EXPECT_EQ(searcher.stop_search, c.stops) << c.input;
        EXPECT_EQ(Drain(), c.left) << c.input;
    }
}

TEST_F(QuiescenceGateTest, EndOfInputReadsAnEmptyLineAndGoesOn) {
    CloseWriter();
    std::strcpy(searcher.poll_line, "stale");
    searcher.poll_counter = 50001;
    QuiescenceGate<White>(On(position_), -300, 300, 6, 0);
    EXPECT_STREQ(searcher.poll_line, "");
    EXPECT_EQ(searcher.stop_search, 0);
}

TEST_F(QuiescenceGateTest, ClockStopsOnlyAPositiveLimitThatHasPassed) {
    struct Case {
        double limit;
        int64_t elapsed_ms;
        uint8_t stops;
    };
    const Case cases[] = {
        {0.5, 2000, 1},    {5.0, 0, 0},   {0.0, 100000, 0},
        {-1.0, 100000, 0}, {0.005, 0, 1},  // elapsed counts as at least 0.01 s
        {0.02, 0, 0},
    };
    for (const Case& c : cases) {
        searcher.stop_search = 0;
        searcher.time_limit = c.limit;
        searcher.iteration_start = ClockMs() - c.elapsed_ms;
        searcher.poll_counter = 50001;
        QuiescenceGate<White>(On(position_), -300, 300, 6, 0);
        EXPECT_EQ(searcher.stop_search, c.stops) << "limit " << c.limit << " s after " << c.elapsed_ms << " ms";
    }
}

// "quit" ends nothing from inside the search: the poll that reads it, at
// the gate or in the quiescence search, stops the search and marks the quit
// for the command loop, and the call returns for the search to unwind.
TEST_F(QuiescenceGateTest, QuitStopsTheSearchAndMarksTheQuit) {
    for (const bool at_gate : {true, false}) {
        Feed("quit\n");
        searcher.quit_requested = 0;
        if (at_gate) {
            searcher.poll_counter = 50001;
            QuiescenceGate<White>(On(position_), -300, 300, 6, 0);
        } else {
            searcher.quiescence_countdown = 1;
            Quiescence<White>(On(position_), -300, 300, 6, 0);
        }
        EXPECT_EQ(searcher.stop_search, 1) << (at_gate ? "gate" : "quiescence");
        EXPECT_EQ(searcher.quit_requested, 1) << (at_gate ? "gate" : "quiescence");
        EXPECT_EQ(Drain(), "");
    }
    searcher.quit_requested = 0;
}

// The quiescence search polls on its own count: under one gate call it
// can run for millions of nodes.
TEST_F(QuiescenceGateTest, QuiescencePollsWhenItsCountRunsOut) {
    struct Case {
        const char* input;
        uint32_t countdown;  // before the call; the first node counts it down
        int64_t elapsed_ms;  // of the iteration, against a limit of 0.5 s
        uint8_t stops;
        const char* left;
    };
    const Case cases[] = {
        {"stop\n", 1, 0, 1, ""},
        {"stop\n", 1000000, 0, 0, "stop\n"},     // not before the count runs out
        {"isready\nstop\n", 1, 0, 0, "stop\n"},  // one line per poll
        {"", 1, 2000, 1, ""},                    // the clock
        {"", 1, 0, 0, ""},
    };
    for (const Case& c : cases) {
        Feed(c.input);
        searcher.time_limit = 0.5;
        searcher.iteration_start = ClockMs() - c.elapsed_ms;
        searcher.quiescence_countdown = c.countdown;
        Quiescence<White>(On(position_), -300, 300, 6, 0);
        EXPECT_EQ(searcher.stop_search, c.stops) << c.input << " at " << c.countdown;
        EXPECT_EQ(Drain(), c.left) << c.input << " at " << c.countdown;
        if (c.stops) {
            EXPECT_EQ(searcher.quiescence_countdown, 1u) << "the next node sees the stop too";
        } else if (c.countdown == 1) {
            EXPECT_GT(searcher.quiescence_countdown, searcher.settings.quiescence_poll_interval - 1000)
                << "the poll restarts the count";
        }
    }
}

// Once stopped, by the gate's poll or by an earlier one, the quiescence
// search scores its node as if it had no capture and reads no further line.
// White's knight wins the queen here, so a search of the captures scores
// differently from the stand-pat score.
TEST_F(QuiescenceGateTest, AStoppedQuiescenceStandsPatAndReadsNothing) {
    Position p = FenPosition("k7/8/4p3/3q4/1N6/8/8/6K1 w - - 0 1");
    RecountEval(p);
    const int32_t stand = Evaluate(p) + p.eval;
    ASSERT_GT(Quiescence<White>(On(p), -INFINITE_SCORE, INFINITE_SCORE, 1, 1), stand + 500);
    ASSERT_EQ(searcher.stop_search, 0);

    Write("quit\n");
    searcher.stop_search = 1;
    searcher.quiescence_countdown = 1;
    EXPECT_EQ(Quiescence<White>(On(p), -INFINITE_SCORE, INFINITE_SCORE, 1, 1), stand);
    EXPECT_EQ(searcher.stack[1].line.pv_score, stand) << "the line stays consistent with the score";
    EXPECT_EQ(Drain(), "quit\n");

    Feed("stop\nquit\n");
    searcher.poll_counter = 50001;
    EXPECT_EQ(QuiescenceGate<White>(On(p), -INFINITE_SCORE, INFINITE_SCORE, 1, 1), stand) << "a stop the gate reads";
    EXPECT_EQ(searcher.stop_search, 1);
    EXPECT_EQ(Drain(), "quit\n");
}

}  // namespace
