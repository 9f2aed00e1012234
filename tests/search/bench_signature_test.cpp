// The bench pins what the search decides: the node count and best move of
// every bench position at the default depth. Any change to move order,
// pruning, extensions, reductions, windows or the table shows up here as a
// named position whose figures moved. A change that alters the search on
// purpose updates this table in the same commit and names the new total.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <sstream>
#include <string>

#include "bench/bench_positions.h"
#include "support/tool_process.h"

namespace {

struct Pinned {
    uint64_t nodes;
    const char* best;
};

// In the order of bench_positions, searched to DEFAULT_BENCH_DEPTH.
constexpr Pinned pinned[] = {
    {69443, "d2d4"},  {62908, "d7d5"},  {45234, "b5c6"}, {590740, "e2a6"}, {59875, "c4c5"},  {48445, "d7c8"},
    {139970, "c3d5"}, {175254, "d4d5"}, {63247, "f1e2"}, {158538, "e1c1"}, {861552, "c6a5"}, {206003, "d8d7"},
    {29988, "f1b5"},  {32657, "c2c3"},  {4015, "d8d1"},  {19691, "b4c4"},  {300, "e3d3"},    {471, "d6e6"},
    {1289, "b2b4"},   {20, "d1d8"},     {27723, "a7a8"}, {37713, "b7a8"},  {56200, "b2a1"},  {65079, "a1a8"},
    {56871, "a8a1"},  {7447, "h1h7"},   {45569, "f1d3"}, {0, "0000"},      {0, "0000"},      {0, "0000"},
};
constexpr uint64_t kSignature = 2866242;

static_assert(sizeof pinned / sizeof pinned[0] == bench_position_count, "one pinned row per bench position");

TEST(BenchSignature, EveryPositionKeepsItsNodeCountAndBestMove) {
    uint64_t sum = 0;
    for (const Pinned& row : pinned) sum += row.nodes;
    ASSERT_EQ(sum, kSignature) << "the pinned rows do not add up to the signature";

    const std::string out = RunTool("bench");
    std::istringstream lines(out);
    std::string line;
    for (size_t i = 0; i < bench_position_count; ++i) {
        ASSERT_TRUE(std::getline(lines, line)) << "bench ended early:\n" << out;
        unsigned index = 0;
        uint64_t nodes = 0;
        char best[8] = "";
        ASSERT_EQ(std::sscanf(line.c_str(), "%u nodes %" SCNu64 " time %*d ms best %7s", &index, &nodes, best), 3)
            << "unreadable bench line: " << line;
        ASSERT_EQ(index, i + 1) << line;
        EXPECT_TRUE(nodes == pinned[i].nodes && std::string(best) == pinned[i].best)
            << "bench position " << i + 1 << " (" << bench_positions[i] << ") changed: nodes " << pinned[i].nodes
            << " -> " << nodes << ", best " << pinned[i].best << " -> " << best;
    }
    ASSERT_TRUE(std::getline(lines, line)) << out;
    EXPECT_EQ(line.rfind("bench nodes " + std::to_string(kSignature) + " ", 0), 0u) << line;
}

}  // namespace
