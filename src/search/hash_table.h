// The transposition table: one array of entries, each with a move slot and
// a score slot that are locked, aged and replaced independently, and the
// generation the slots are aged by. The storage is this module's own: the
// functions below are the only ones that read or change it. A new game
// empties it and starts the generations again, a new search moves to the
// next.
#pragma once

#include "board/side.h"
#include "search/search_side.h"

// What a stored score says about the node's true score.
enum ScoreType : uint8_t {
    SCORE_EXACT = 1,   // inside the window: the bound the node's best move moved
    SCORE_CUTOFF = 2,  // a move reached the far bound and ended the node
    SCORE_FAILED = 3,  // every move failed to move the node's own bound
};

// 20 bytes: the score and its type share one word, so that more of the
// table stays in the processor's caches. The fields a probe reads come
// first: for seven entries in eight, the line that a prefetch of the entry
// loads holds them all.
struct HashEntry {
    uint32_t score_lock;  // high half of the key whose score is stored; 0 = empty
    int32_t score_word;   // the score (White's point of view) times four, plus its ScoreType
    uint8_t score_depth;  // the depth left at the node that stored the score
    uint8_t score_age;
    uint8_t move_depth;  // the same for the move
    uint8_t move_age;
    uint32_t move_lock;  // high half of the key whose move is stored; 0 = empty
    Move move;
};

// Every score lies within INFINITE_SCORE of 0, so four times it fits the
// word; the shift back is an arithmetic one.
inline int32_t StoredScore(const HashEntry& entry) { return entry.score_word >> 2; }
inline ScoreType StoredScoreType(const HashEntry& entry) { return static_cast<ScoreType>(entry.score_word & 3); }

inline constexpr int32_t HASH_NONE = -1000000000;

// Where the entries lie, in the header only so that HashPrefetch can be
// inlined; nothing outside hash_table.cpp but HashPrefetch reads it.
namespace hash_storage {
extern HashEntry* entries;  // null before the first "uci"
extern uint32_t mask;       // entry count - 1; the count is a power of two
}  // namespace hash_storage

// The table's life, one function for each command that changes it:
void HashAllocate();                  // "uci": a fresh, empty 1 MB table in place of any other, generation 0
void HashResize(uint16_t megabytes);  // the Hash option: a fresh, empty table of that size; keeps the generation;
                                      // exits with a message when no table exists
void HashNewGame();                   // "ucinewgame": empties the table, if there is one; generation 0
void HashNewSearch();                 // "go": the next generation, and the default table if none exists yet
void HashRelease();                   // "quit": no table
void HashClear();                     // empties every slot; keeps the generation

uint32_t HashEntryCount();  // 0 when there is no table
uint8_t HashGeneration();   // 0 for a new game, then 1..251 one per search, then 1 again
// The entry a key maps to, whatever it holds, for a look at its slots
// (there must be a table).
const HashEntry& HashSlot(uint64_t key);

// Starts loading the entry of a key that the search will probe soon (the
// child's, right after a move), so that the probe does not wait on memory.
// Always inlined: GCC counts a function that only prefetches as one without
// effect, and drops every call of it that it has not inlined by then, so a
// prefetch left to the inliner's judgement can vanish without a trace.
[[gnu::always_inline]] inline void HashPrefetch(uint64_t key) {
    if (hash_storage::entries != nullptr) {
        __builtin_prefetch(&hash_storage::entries[static_cast<uint32_t>(key) & hash_storage::mask]);
    }
}

// The move stored for this key, 0 when there is none.
Move HashMove(uint64_t key);

// Each store and probe takes the depth left at the node: the plies from it
// to the horizon. The search stores a node's move and score together with
// HashStore; each slot's own store keeps to the slot's replacement rule.
void HashStore(uint64_t key, Move move, int32_t score, ScoreType type, uint8_t depth_left);
void HashStoreMove(uint64_t key, Move move, uint8_t depth_left);
void HashStoreScore(uint64_t key, int32_t score, ScoreType type, uint8_t depth_left);

// A stored score, from a search at least depth_left deep, that settles a
// node of colour C to move with this window; HASH_NONE when there is none.
// The probe takes the window because a stored score is mostly a bound, not
// the node's value: a cut-off's score bounds the value from the far side, a
// failed node's from the own side, and either settles the node only for a
// window that the bound puts the value outside of; handed to a node with
// another window, it would be taken for the value.
template <Colour C>
int32_t HashProbe(uint64_t key, uint8_t depth_left, const Window& window);
