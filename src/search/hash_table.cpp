#include "search/hash_table.h"

#include <cstdint>
#include <cstdlib>

#include "platform/output.h"

namespace hash_storage {
HashEntry* entries;
uint32_t mask;
}  // namespace hash_storage

using hash_storage::entries;
using hash_storage::mask;

static_assert(sizeof(HashEntry) == 20);
static_assert(INFINITE_SCORE <= (INT32_MAX - 3) / 4, "a score times four, plus its type, must fit the score word");

namespace {

constexpr uint16_t DEFAULT_MEGABYTES = 1;
constexpr uint16_t MAX_MEGABYTES = 1024;

// The two fatal messages, in the Windows-1251 code page the GUI side expects:
// "no memory" and "nothing to release".
constexpr char NO_MEMORY_MESSAGE[] = "\xEF\xE0\xEC\xFF\xF2\xE8\x20\xED\xE5\xF2\x20\n";
constexpr char NOTHING_TO_RELEASE_MESSAGE[] =
    "\xEE\xF1\xE2\xEE\xE1\xEE\xE6\xE4\xE0\xF2\xFC\x20\xED\xE5\xF7\xE5\xE3\xEE\x20\n";

[[noreturn]] void Fatal(const char* message, size_t length) {
    WriteBytes(message, length);
    FlushOutput();
    std::exit(1);
}

// The entry count decides which positions share an index, so it is reckoned
// as it always was, at 24 bytes an entry. An entry takes 20, so a table uses
// five sixths of what the reckoning allows for.
constexpr uint64_t RECKONED_ENTRY_BYTES = 24;

// The table's memory. The entries start at its first cache-line boundary,
// so that the same entries share a line on every run.
constexpr uintptr_t CACHE_LINE = 64;
void* table_memory;
uint8_t generation;  // see HashGeneration

// The largest power of two that fits the requested memory: the index is a
// mask of the key, never a division.
uint32_t EntriesFor(uint16_t megabytes) {
    const uint64_t requested = uint64_t{megabytes} * 1048576 / RECKONED_ENTRY_BYTES;
    uint64_t count = 2;
    while (count <= requested) count *= 2;
    return static_cast<uint32_t>(count / 2);
}

void Create(uint16_t megabytes) {
    const uint32_t count = EntriesFor(megabytes);
    table_memory = std::calloc(size_t{count} * sizeof(HashEntry) + CACHE_LINE, 1);
    if (table_memory == nullptr) Fatal(NO_MEMORY_MESSAGE, sizeof NO_MEMORY_MESSAGE - 1);
    const uintptr_t start = (reinterpret_cast<uintptr_t>(table_memory) + CACHE_LINE - 1) & ~uintptr_t{CACHE_LINE - 1};
    entries = reinterpret_cast<HashEntry*>(start);
    mask = count - 1;
}

HashEntry& EntryOf(uint64_t key) { return entries[static_cast<uint32_t>(key) & mask]; }
uint32_t LockOf(uint64_t key) { return static_cast<uint32_t>(key >> 32); }

}  // namespace

void HashAllocate() {
    HashRelease();  // a repeated "uci" must leave exactly one table
    Create(DEFAULT_MEGABYTES);
    generation = 0;
}

void HashResize(uint16_t megabytes) {
    if (entries == nullptr) Fatal(NOTHING_TO_RELEASE_MESSAGE, sizeof NOTHING_TO_RELEASE_MESSAGE - 1);
    HashRelease();
    if (megabytes == 0) megabytes = 1;
    if (megabytes > MAX_MEGABYTES) megabytes = MAX_MEGABYTES;
    Create(megabytes);
}

// Only the locks are cleared: a zero lock marks a slot empty whatever the
// rest of the entry still holds.
void HashClear() {
    if (entries == nullptr) return;
    for (uint64_t i = 0; i <= mask; ++i) {
        entries[i].move_lock = 0;
        entries[i].score_lock = 0;
    }
}

void HashRelease() {
    std::free(table_memory);
    table_memory = nullptr;
    entries = nullptr;
}

void HashNewGame() {
    HashClear();
    generation = 0;
}

// The generations run 1..251 and start again at 1.
void HashNewSearch() {
    if (generation > 250) generation = 0;
    ++generation;
    // A "go" before "uci" still searches with a table.
    if (entries == nullptr) Create(DEFAULT_MEGABYTES);
}

uint32_t HashEntryCount() { return entries != nullptr ? mask + 1 : 0; }
uint8_t HashGeneration() { return generation; }
const HashEntry& HashSlot(uint64_t key) { return EntryOf(key); }

Move HashMove(uint64_t key) {
    const HashEntry& entry = EntryOf(key);
    return entry.move_lock == LockOf(key) ? entry.move : 0;
}

// A move of this search yields only to one of at least its depth; a move of
// an earlier search always yields.
void HashStoreMove(uint64_t key, Move move, uint8_t depth_left) {
    HashEntry& entry = EntryOf(key);
    if (entry.move_lock != 0 && entry.move_age == generation && depth_left < entry.move_depth) return;
    entry.move = move;
    entry.move_depth = depth_left;
    entry.move_age = generation;
    entry.move_lock = LockOf(key);
}

// The same position is overwritten by depth alone. Another position's score
// also yields when it is two or more searches old; the ages are compared as
// plain integers, so just after the generation wraps nothing looks old.
void HashStoreScore(uint64_t key, int32_t score, ScoreType type, uint8_t depth_left) {
    HashEntry& entry = EntryOf(key);
    const uint32_t lock = LockOf(key);
    if (entry.score_lock != 0) {
        const bool deep_enough = depth_left >= entry.score_depth;
        if (entry.score_lock == lock) {
            if (!deep_enough) return;
        } else if (!(int{generation} > int{entry.score_age} + 1) && !deep_enough) {
            return;
        }
    }
    entry.score_word = score * 4 + type;
    entry.score_age = generation;
    entry.score_lock = lock;
    entry.score_depth = depth_left;
}

void HashStore(uint64_t key, Move move, int32_t score, ScoreType type, uint8_t depth_left) {
    HashStoreMove(key, move, depth_left);
    HashStoreScore(key, score, type, depth_left);
}

template <Colour C>
int32_t HashProbe(uint64_t key, uint8_t depth_left, const Window& window) {
    const HashEntry& entry = EntryOf(key);
    if (entry.score_lock != LockOf(key)) return HASH_NONE;
    if (entry.score_depth < depth_left) return HASH_NONE;
    const int32_t score = StoredScore(entry);
    // The key includes the side to move, so the score was stored by a node
    // of this side. A cut-off there reached the far bound, and the true
    // score lies at least that far on the far side: it settles a node whose
    // far bound it reaches. The other kinds bound the true score from the
    // own side and settle a node only when they miss its own bound.
    const bool settles = StoredScoreType(entry) == SCORE_CUTOFF ? SearchSide<C>::ReachesFarBound(score, window)
                                                                : SearchSide<C>::MissesOwnBound(score, window);
    return settles ? score : HASH_NONE;
}

template int32_t HashProbe<White>(uint64_t, uint8_t, const Window&);
template int32_t HashProbe<Black>(uint64_t, uint8_t, const Window&);
