// The state one search shares along its path: the per-ply stack and the
// search-wide counters and flags.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "platform/platform.h"

// A node at this ply stops deepening and hands over to the quiescence gate,
// and a quiescence node there generates nothing, so no line ever grows
// longer than MAX_PLY moves.
inline constexpr uint8_t MAX_PLY = 100;

// A line of play and the score at its end. A node at ply p hands up at
// most MAX_PLY - p moves: no node searches beyond MAX_PLY.
struct PvLine {
    Move pv_moves[MAX_PLY];
    int32_t pv_score;
    uint8_t pv_length;
};

// What each ply of the search keeps.
struct PlyState {
    Move killer_first;   // newest killer move of the ply
    Move killer_second;  // the one killer_first held before
    uint64_t path_key;   // hash_key of the position at this ply of the current path
    PvLine line;         // the line the principal-variation node at this ply hands up, from its move on
};

// Plies 0 to MAX_PLY: the deepest node that still searches moves stands at
// MAX_PLY - 1 and writes the key of its child at MAX_PLY.
inline constexpr int STACK_SIZE = MAX_PLY + 1;
extern PlyState search_stack[STACK_SIZE];

// The most lines the MultiPV option asks for.
inline constexpr uint8_t MAX_LINES = 64;

// The counters and flags of the running search.
struct SearchState {
    uint8_t stop_search;  // 1 once "stop" or the time limit asks the search to end
    // 1 once "quit" came during the search: the search unwinds without
    // writing another line, and the engine then ends.
    uint8_t quit_requested;
    uint16_t poll_counter;          // quiescence-gate calls since the last poll
    uint32_t quiescence_countdown;  // quiescence nodes left until the quiescence search polls
    // Quiescence nodes between two polls when no other poll comes between,
    // at least 1. Under one gate call the captures of a position full of
    // pieces en prise can run to hundreds of millions of nodes. The bench
    // positions searched to depth 10 make at most about 400,000 between two
    // polls of the quiescence gate, so at the native default of 1,000,000 the
    // polls of ordinary searches stay where the gate alone puts them. Where
    // the search runs slower (WebAssembly) the platform asks for polls more
    // often. The fuzz target lowers it to cut its searches sooner.
    uint32_t quiescence_poll_interval = QUIESCENCE_NODES_PER_POLL;
    // The MultiPV option: how many of the root's best moves each iteration
    // reports, each with its line, 1 to MAX_LINES. It stays as set from one
    // search to the next.
    uint8_t multipv = 1;
    double time_limit;           // hard limit of one iteration, seconds; not positive = none
    int64_t iteration_start;     // clock at the start of the running iteration, ms
    uint64_t node_count;         // legal moves searched in the running iteration
    uint64_t search_node_total;  // the same over all iterations of the last search
    uint8_t best_from;           // the best root move so far
    uint8_t best_to;
};
extern SearchState search_state;

// Seconds since iteration_start, never less than 0.01: a very short
// iteration is measured as 0.01 s, for the reports and for the time tests.
double IterationSeconds();
