// bench: the engine's fixed-depth bench searches, totalled as
// "bench nodes N time T nps R".
#include <cinttypes>
#include <cstdio>

#include "bench/bench.h"
#include "tools/tools.h"

int BenchCommand(int argc, char** argv) {
    int depth = 0;
    if (!BenchDepth(argc, argv, depth)) return 2;
    const BenchTotals totals = RunBench(depth);
    std::printf("bench nodes %" PRIu64 " time %lld nps %" PRIu64 "\n", totals.nodes, static_cast<long long>(totals.ms),
                totals.nps);
    return 0;
}
