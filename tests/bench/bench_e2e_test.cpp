// The engine's command-line uses: "morvane bench [depth]", the bench of the
// developer tools with the total in the form testing frameworks read;
// "morvane version"; and a usage line for anything else.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>

#include "support/engine_process.h"

#ifndef MORVANE_TOOLS_BINARY
#define MORVANE_TOOLS_BINARY "build/morvane-tools"
#endif

namespace {

struct CommandRun {
    std::string output;  // standard output, or standard error when asked for
    int exit_code;
};

// Runs a shell command with no input and returns one of its streams.
CommandRun RunCommand(const std::string& command, bool standard_error = false) {
    const std::string redirected =
        command + (standard_error ? " </dev/null 2>&1 >/dev/null" : " </dev/null 2>/dev/null");
    CommandRun run{"", -1};
    std::FILE* pipe = popen(redirected.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// Splits the output into its per-position lines, without their timings, and
// the last line.
struct BenchOutput {
    std::string positions;
    std::string last_line;
};

BenchOutput SplitBench(const std::string& output) {
    BenchOutput split;
    const size_t last = output.rfind('\n', output.size() >= 2 ? output.size() - 2 : 0);
    const std::string body = last == std::string::npos ? "" : output.substr(0, last + 1);
    split.last_line = output.substr(last == std::string::npos ? 0 : last + 1);
    split.positions = std::regex_replace(body, std::regex(" time +[0-9]+ ms"), "");
    return split;
}

TEST(BenchArgument, SameSearchesAsTheToolsAndTheSignatureLast) {
    const CommandRun engine = RunCommand(MORVANE_BINARY " bench");
    const CommandRun tools = RunCommand(MORVANE_TOOLS_BINARY " bench");
    ASSERT_EQ(engine.exit_code, 0);
    ASSERT_EQ(tools.exit_code, 0);
    const BenchOutput got = SplitBench(engine.output);
    const BenchOutput want = SplitBench(tools.output);
    EXPECT_TRUE(std::regex_match(got.last_line, std::regex("2866242 nodes [0-9]+ nps\n"))) << got.last_line;
    EXPECT_TRUE(std::regex_match(want.last_line, std::regex("bench nodes 2866242 time [0-9]+ nps [0-9]+\n")));
    EXPECT_EQ(got.positions, want.positions);
    EXPECT_EQ(std::count(got.positions.begin(), got.positions.end(), '\n'), 30);
}

TEST(BenchArgument, DepthArgumentIsTheToolsDepth) {
    const CommandRun engine = RunCommand(MORVANE_BINARY " bench 3");
    const CommandRun tools = RunCommand(MORVANE_TOOLS_BINARY " bench 3");
    EXPECT_EQ(engine.exit_code, 0);
    EXPECT_EQ(SplitBench(engine.output).positions, SplitBench(tools.output).positions);
    // A shallower search: fewer nodes than the signature.
    EXPECT_TRUE(std::regex_match(SplitBench(engine.output).last_line, std::regex("[0-9]+ nodes [0-9]+ nps\n")));
    EXPECT_NE(SplitBench(engine.output).last_line.rfind("2866242 ", 0), 0u);
}

// Any other command line is refused with one line on standard error and
// code 2, before a single reply or search.
TEST(BenchArgument, OtherArgumentsGetAUsageLineAndCode2) {
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"uci", "usage: morvane [bench [depth] | version]\n"},
        {"--help", "usage: morvane [bench [depth] | version]\n"},
        {"Bench", "usage: morvane [bench [depth] | version]\n"},
        {"bench 3 extra", "usage: morvane [bench [depth] | version]\n"},
        {"version 2", "usage: morvane [bench [depth] | version]\n"},
        {"bench 0", "bench: depth must be 1 to 50\n"},
        {"bench 51", "bench: depth must be 1 to 50\n"},
        {"bench deep", "bench: depth must be 1 to 50\n"},
    };
    for (const auto& c : cases) {
        const std::string command = std::string(MORVANE_BINARY) + " " + c.arguments;
        const CommandRun out = RunCommand(command);
        const CommandRun err = RunCommand(command, true);
        EXPECT_EQ(out.output, "") << c.arguments;
        EXPECT_EQ(out.exit_code, 2) << c.arguments;
        EXPECT_EQ(err.output, c.message) << c.arguments;
    }
}

// "morvane version" names the version, the system, the level this file is
// built for and the compiler, a line each, and exits with code 0.
TEST(VersionArgument, SaysWhatRuns) {
    const CommandRun run = RunCommand(std::string(MORVANE_BINARY) + " version");
    EXPECT_EQ(run.exit_code, 0);
    const std::regex lines("morvane " MORVANE_VERSION
                           "\n"
                           "system: (linux|windows) (x86-64|aarch64|i686)\n"
                           "level: (x86-64(-v[23])?(-pext)?|aarch64|i686) \\(the one this file is built for\\)\n"
                           "compiler: (GCC|clang) [0-9][^\n]*\n");
    EXPECT_TRUE(std::regex_match(run.output, lines)) << run.output;
}

}  // namespace
