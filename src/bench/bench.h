// The bench: a fixed-depth search of the bench positions from a fresh engine
// state. Its total node count is the search's signature; both the engine
// ("morvane bench") and the developer tools run it and print the total in
// their own form.
#pragma once

#include <cstdint>

struct BenchTotals {
    uint64_t nodes;
    int64_t ms;
    uint64_t nps;  // 0 when the whole run took less than a millisecond
};

// The depth from the optional argument (argv[0] when argc > 0, otherwise the
// default depth). False, after a message on standard error, when it is not
// 1 to 50.
bool BenchDepth(int argc, char** argv, int& depth);

// Searches every bench position to `depth` and prints one line per position
// (nodes, time, best move, position) on standard output; the engine's own
// reports are silenced meanwhile.
BenchTotals RunBench(int depth);
