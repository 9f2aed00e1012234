// perft and divide: count the legal leaf nodes of a position with the
// engine's own generators, make, check test and unmake, so that any fault in
// them shows up as a wrong count against the known figures.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "board/notation.h"
#include "makemove/make_move.h"
#include "movegen/all_moves.h"
#include "movegen/check.h"
#include "search/reports.h"
#include "tools/perft_walk.h"
#include "tools/tool_position.h"
#include "tools/tools.h"

namespace {

// Depth arguments outside 0 to 20 are rejected by ReadArguments.
constexpr long MAX_DEPTH = 20;

uint64_t PerftOfSide(Position& position, int depth) {
    // ForSideToMove calls the lambda with the colour as a template argument, so Perft runs with
    // the mover fixed at compile time.
    return ForSideToMove(position, [&]<Colour C>() { return Perft<C>(position, depth); });
}

// Counts below one root move, or nothing when the move is illegal.
template <Colour C>
bool DivideMove(Position& position, const MoveList& list, uint8_t index, int depth, uint64_t& nodes) {
    UndoRecord undo;
    MakeMove<C>(position, list, index, undo);
    // Unlike Perft, every root move gets the check test here, with no evasion filtering.
    const bool legal = !InCheck<C>(position);
    // DivideCommand only calls this for depth above 0, so Perft gets at least 0; at depth 1 each
    // legal move counts 1.
    if (legal) nodes = Perft<Opponent<C>>(position, depth - 1);
    // Unmake runs for legal and illegal moves alike, so the next index starts from the same
    // position.
    UnmakeMove<C>(position, list, index, undo);
    return legal;
}

struct Arguments {
    Position position;
    int depth;
};

bool ReadArguments(const char* name, int argc, char** argv, Arguments& args) {
    char* end = nullptr;
    // With the wrong argument count strtol is skipped and end stays null; the test below checks
    // argc first, so end is then never read.
    const long depth = argc == 2 ? std::strtol(argv[1], &end, 10) : -1;
    // A depth with trailing text such as "5x" leaves end on the 'x' and is rejected.
    if (argc != 2 || *end != '\0' || depth < 0 || depth > MAX_DEPTH) {
        std::fprintf(stderr, "usage: morvane-tools %s \"<FEN or startpos>\" <depth 0 to %ld>\n", name, MAX_DEPTH);
        return false;
    }
    SetUpPosition(args.position, argv[0]);
    args.depth = static_cast<int>(depth);
    return true;
}

using Clock = std::chrono::steady_clock;

void SummaryLine(uint64_t nodes, Clock::time_point start) {
    const auto elapsed = Clock::now() - start;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    // 2,000,000 nodes in 500,000 microseconds gives 4,000,000; an elapsed time under one
    // microsecond reports 0 instead of dividing by zero.
    const uint64_t nps = us > 0 ? static_cast<uint64_t>(static_cast<double>(nodes) * 1e6 / static_cast<double>(us)) : 0;
    std::printf("nodes %" PRIu64 " time %lld nps %" PRIu64 "\n", nodes, static_cast<long long>(ms), nps);
}

}  // namespace

int PerftCommand(int argc, char** argv) {
    Arguments args;
    if (!ReadArguments("perft", argc, argv, args)) return 2;
    // The clock starts after parsing, so setting up the position is not timed.
    const auto start = Clock::now();
    const uint64_t nodes = PerftOfSide(args.position, args.depth);
    SummaryLine(nodes, start);
    return 0;
}

int DivideCommand(int argc, char** argv) {
    Arguments args;
    if (!ReadArguments("divide", argc, argv, args)) return 2;
    Position& position = args.position;
    const auto start = Clock::now();
    // At depth 0 no moves are listed and the total is 1, matching Perft's count for depth 0.
    uint64_t total = 1;
    if (args.depth > 0) {
        total = 0;
        ForSideToMove(position, [&]<Colour C>() {
            MoveList list;
            GenerateAll<C>(list, position);
            for (int i = 0; i < list.move_count; ++i) {
                uint64_t nodes = 0;
                // Illegal root moves print no line and add nothing to the total.
                if (!DivideMove<C>(position, list, static_cast<uint8_t>(i), args.depth, nodes)) continue;
                char text[8];
                MoveText(list.moves[i], true, text);
                std::printf("%s: %" PRIu64 "\n", text, nodes);
                total += nodes;
            }
        });
    }
    // The total is the sum of the printed counts, so it must equal perft's count at the same
    // depth.
    SummaryLine(total, start);
    return 0;
}
