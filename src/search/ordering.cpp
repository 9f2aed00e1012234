#include "search/ordering.h"

#include <utility>

namespace {

// Brings the entry at `from` to `to` (from >= to), shifting the entries in
// between one place up, so that their order among themselves is kept.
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

}  // namespace

bool BringForward(MoveList& list, Move move, int target) {
    if (move == 0) return false;  // no move word is 0
    for (int c = target; c < list.move_count; ++c) {
        if (list.moves[c] == move) {
            MoveEntryTo(list, c, target);
            return true;
        }
    }
    return false;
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

void MoveToFront(MoveList& list, Move move) { BringForward(list, move, 0); }

void StoreKiller(PlyState& ply, Move move) {
    if (ply.killer_first == move) return;
    ply.killer_second = ply.killer_first;
    ply.killer_first = move;
}
