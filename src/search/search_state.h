// The state one search works on, in one record the search is handed: the
// position, the per-ply stack, the line of the iteration, the counters and flags, the
// polling state and the settings the options give (MultiPV). The limits of
// a "go" (depth, clocks, the root moves "searchmoves" allows) are that
// command's own, handed to the search with it. The search keeps nothing of its
// own between calls; the transposition table, shared by every search of a
// game, is a module of its own (hash_table.h).
#pragma once

#include <cstdint>

#include "board/types.h"
#include "platform/line_input.h"
#include "platform/platform.h"

// A node at this ply stops deepening and hands over to the quiescence
// gate, and a quiescence node there generates nothing, so no line ever
// grows longer than MAX_PLY moves.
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

// The most lines the MultiPV option asks for.
inline constexpr uint8_t MAX_LINES = 64;

// What stays as set from one search to the next. The record has no
// defaults, so that a static searcher is all zeros and takes no room in the
// program file; its owner sets DEFAULT_SEARCH_SETTINGS before the first
// search.
struct SearchSettings {
    // The MultiPV option: how many of the root's best moves each iteration
    // reports, each with its line, 1 to MAX_LINES.
    uint8_t multipv;
    // Quiescence nodes between two polls when no other poll comes between,
    // at least 1. Under one gate call the captures of a position full of
    // pieces en prise can run to hundreds of millions of nodes. The bench
    // positions searched to depth 10 make at most about 400,000 between two
    // polls of the quiescence gate, so at the native default of 1,000,000 the
    // polls of ordinary searches stay where the gate alone puts them. Where
    // the search runs slower (WebAssembly) the platform asks for polls more
    // often. The fuzz target lowers it to cut its searches sooner.
    uint32_t quiescence_poll_interval;
};
inline constexpr SearchSettings DEFAULT_SEARCH_SETTINGS{.multipv = 1,
                                                        .quiescence_poll_interval = QUIESCENCE_NODES_PER_POLL};

struct Searcher {
    // The position searched, a copy of the caller's: the make and unmake of
    // every node change it, and every step of the search reads it. First in
    // the record, so that the search reaches it as directly as through a
    // reference of its own.
    Position position;
    // The counters and flags of the running search.
    uint8_t stop_search;  // 1 once "stop" or the time limit asks the search to end
    // 1 once "quit" came during the search: the search unwinds without
    // writing another line, and the engine then ends.
    uint8_t quit_requested;
    uint16_t poll_counter;          // quiescence-gate calls since the last poll
    uint32_t quiescence_countdown;  // quiescence nodes left until the quiescence search polls
    double time_limit;              // hard limit of one iteration, seconds; not positive = none
    int64_t iteration_start;        // clock at the start of the running iteration, ms
    uint64_t node_count;            // legal moves searched in the running iteration
    uint64_t search_node_total;     // the same over all iterations of the last search
    uint8_t best_from;              // the best root move so far
    uint8_t best_to;
    PvLine pv;  // the line of best play of the running iteration, from the root
    PlyState stack[STACK_SIZE];
    SearchSettings settings;
    char poll_line[LINE_BUFFER_SIZE];  // the line the last poll read
};

// A search starts with the hard limit of its iterations and without a stop
// or a node counted.
void StartSearch(Searcher& searcher, double time_limit);
// Every iteration starts its clock and its node count, without killers,
// and with the polling counts and the stop as a new search has them.
void StartIteration(Searcher& searcher);

// Seconds since iteration_start, never less than 0.01: a very short
// iteration is measured as 0.01 s, for the reports and for the time tests.
double IterationSeconds(const Searcher& searcher);
