// A UCI chess engine: reads commands on standard input, answers on
// standard output. "morvane bench [depth]" runs the bench searches instead
// and ends with the "<nodes> nodes <nps> nps" line that testing frameworks
// read.
#include <cinttypes>
#include <cstring>

#include "bench/bench.h"
#include "platform/output.h"
#include "platform/platform.h"
#include "protocol/dispatcher.h"

namespace {

int Bench(int argc, char** argv) {
    int depth = 0;
    if (!BenchDepth(argc, argv, depth)) return 2;
    // The searches poll standard input as in a game, so it gets the same
    // set-up as the command loop's.
    InitStreams();
    const BenchTotals totals = RunBench(depth);
    WriteFormat("%" PRIu64 " nodes %" PRIu64 " nps\n", totals.nodes, totals.nps);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return RunMainLoop();
    if (std::strcmp(argv[1], "bench") == 0 && argc <= 3) return Bench(argc - 2, argv + 2);
    WriteErrorText("usage: morvane [bench [depth]]\n");
    return 2;
}
