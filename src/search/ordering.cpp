#include "search/ordering.h"

#include <bit>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void MoveEntryTo(MoveList& list, int from, int to) {
    const Move move = list.moves[from];
    const int32_t key = list.keys[from];
    for (int c = from; c > to; --c) {
        list.moves[c] = list.moves[c - 1];
        list.keys[c] = list.keys[c - 1];
    }
    list.moves[to] = move;
    list.keys[to] = key;
}

bool BringForward(MoveList& list, Move move, int target) {
    if (move == 0) return false;  // an empty killer slot; no move word is 0
    const int n = list.move_count;
    int c = target;
#if defined(__SSE2__)
    // The quiet list is long and the move mostly absent: four words are
    // compared at once, and the lowest match is the first occurrence.
    const __m128i wanted = _mm_set1_epi32(static_cast<int>(move));
    for (; c + 4 <= n; c += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(list.moves + c));
        const int hits = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, wanted)));
        if (hits != 0) {
            MoveEntryTo(list, c + std::countr_zero(static_cast<unsigned>(hits)), target);
            return true;
        }
    }
#endif
    for (; c < n; ++c) {
        if (list.moves[c] == move) {
            MoveEntryTo(list, c, target);
            return true;
        }
    }
    return false;
}

void InsertMove(MoveList& list, Move move, int target) {
    list.moves[list.move_count] = move;
    list.keys[list.move_count] = 0;
    ++list.move_count;
    MoveEntryTo(list, list.move_count - 1, target);
}

// One pass of the exchange sort: entry i is held in registers while j runs;
// each exchange puts it at j and takes up the entry that stood there, as a
// swap would. Afterwards entry i holds its final value, and the entries
// before i were not touched.
void SortPass(MoveList& list, int i) {
    const int n = list.capture_count;
    Move move = list.moves[i];
    int32_t key = list.keys[i];
    for (int j = i + 1; j < n; ++j) {
        if (key < list.keys[j]) {
            std::swap(move, list.moves[j]);
            std::swap(key, list.keys[j]);
        }
    }
    list.moves[i] = move;
    list.keys[i] = key;
}

// An exchange sort with a strict comparison: which of two equal keys ends up
// first depends on the exchanges made on the way, and the search's node
// counts depend on that order, so no other sort may stand in for it.
void SortMoves(MoveList& list) {
    for (int i = 0; i + 1 < list.capture_count; ++i) SortPass(list, i);
}

void KillersToFront(MoveList& list, uint8_t p, uint8_t ply) {
    BringForward(list, search_stack[ply].killer_first, p);
    BringForward(list, search_stack[ply].killer_second, p + 1);
}

void MoveToFront(MoveList& list, Move move) { BringForward(list, move, 0); }

void HashMoveToFront(MoveList& list, const HashEntry& entry) { MoveToFront(list, entry.move); }

void StoreKiller(uint8_t ply, const MoveList& list, uint8_t index) {
    const Move move = list.moves[index];
    if (search_stack[ply].killer_first == move) return;
    search_stack[ply].killer_second = search_stack[ply].killer_first;
    search_stack[ply].killer_first = move;
}
