#include "bench/bench.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/bench_positions.h"
#include "board/notation.h"
#include "platform/output.h"
#include "platform/platform.h"
#include "protocol/dispatcher.h"
#include "protocol/go_command.h"
#include "protocol/position_command.h"
#include "search/search_state.h"

namespace {

// The engine writes its reports to standard output; during the bench they
// go to the null device and the bench's own lines to the real output.
class QuietOutput {
public:
    QuietOutput() : saved_(SilenceOutput()) {}
    ~QuietOutput() { RestoreOutput(saved_); }

private:
    int saved_;
};

void RunCommand(Searcher& searcher, Position& position, const char* line) {
    if (std::strncmp(line, "go", 2) == 0) GoCommand(searcher, position, line);
    else PositionCommand(position, line);
}

}  // namespace

bool BenchDepth(int argc, char** argv, int& depth) {
    depth = argc > 0 ? std::atoi(argv[0]) : DEFAULT_BENCH_DEPTH;
    if (depth >= 1 && depth <= 50) return true;
    WriteErrorText("bench: depth must be 1 to 50\n");
    return false;
}

BenchTotals RunBench(int depth) {
    char go[32];
    std::snprintf(go, sizeof go, "go depth %d", depth);

    // The state a GUI's first "uci" gives; the next "uci" or the end of
    // the program releases the table.
    {
        QuietOutput quiet;
        UciCommand();
    }

    static Position position;
    static constinit Searcher searcher{};
    searcher.settings = DEFAULT_SEARCH_SETTINGS;
    uint64_t total_nodes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < bench_position_count; ++i) {
        const auto position_start = std::chrono::steady_clock::now();
        {
            QuietOutput quiet;
            RunCommand(searcher, position, bench_positions[i]);
            RunCommand(searcher, position, go);
        }
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - position_start)
                .count();
        // A root without a legal move searches no node.
        char best[5] = "0000";
        if (searcher.search_node_total > 0) {
            SquareText(searcher.best_from, best);
            SquareText(searcher.best_to, best + 2);
        }
        WriteFormat("%2zu nodes %12" PRIu64 " time %6lld ms  best %s  %s\n", i + 1, searcher.search_node_total,
                    static_cast<long long>(ms), best, bench_positions[i]);
        total_nodes += searcher.search_node_total;
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    const uint64_t nps = ms > 0 ? total_nodes * 1000 / static_cast<uint64_t>(ms) : 0;
    return {total_nodes, static_cast<int64_t>(ms), nps};
}
