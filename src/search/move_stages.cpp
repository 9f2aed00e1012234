#include "search/move_stages.h"

#include <algorithm>

#include "movegen/captures.h"
#include "movegen/check.h"
#include "movegen/quiet.h"
#include "search/hash_table.h"
#include "search/ordering.h"

namespace {

// Where the first killer goes: behind the best capture when it wins
// material by its key, else in front. Read once the best capture stands at
// index 0; its key stays there through both stages.
uint8_t KillerSlot(const MoveList& list) { return list.capture_count > 0 && list.keys[0] >= 0 ? 1 : 0; }

bool AmongCaptures(const MoveList& list, Move move) {
    return std::find(list.moves, list.moves + list.capture_count, move) != list.moves + list.capture_count;
}

// Whether the whole list would hold the move: a capture already in the
// list or a quiet move the generator would write. No move word is 0.
template <Colour C>
bool InFullList(const MoveList& list, const Position& position, Move move) {
    return move != 0 && (AmongCaptures(list, move) || GeneratesQuiet<C>(position, move));
}

// The first move of the full order, read from the captures once the best
// one stands in front: the table's move when the list holds it; else the
// best capture when it wins material by its key (the killers go behind
// it); else the first killer when the list holds it; else the best capture. 0 when only the quiet
// moves can tell (no capture, no usable table move or killer).
template <Colour C>
Move EarlyFirstMove(const MoveList& list, const MoveStages& stages, const Position& position, uint8_t ply) {
    if (InFullList<C>(list, position, stages.hash_move)) return stages.hash_move;
    if (KillerSlot(list) == 1) return list.moves[0];
    if (InFullList<C>(list, position, search_stack[ply].killer_first)) return search_stack[ply].killer_first;
    return list.capture_count > 0 ? list.moves[0] : 0;
}

// Whether the generator leaves the move out: exactly the quiet moves that
// cannot answer the check, the landing squares standing for the evasion
// squares.
bool LeftOut(const MoveStages& stages, Move move) {
    return MoveType(move) == MOVE_QUIET && CannotAnswerCheck(stages.quiet_landing, move);
}

// Brings a killer or the table's move to `target` as the whole list would
// have it. A quiet move left out for its landing square is put in at its
// place all the same when the whole list would hold it, so that every entry
// behind it stands where it would have stood: the search may already have
// passed that place (an early first move), and it skips the move there as
// it skips every move that cannot answer the check.
template <Colour C>
void PutInPlace(MoveList& list, const MoveStages& stages, const Position& position, Move move, int target) {
    if (BringForward(list, move, target) || move == 0) return;
    if (LeftOut(stages, move) && GeneratesQuiet<C>(position, move)) InsertMove(list, move, target);
}

// While the list holds only the entries in front: whether PutInPlace, not
// finding the move among them from `target` on, would bring it from the
// quiet moves or put it in. A quiet move of the whole list is not in front
// at all; one in front ahead of `target` is put in again only when the
// generator leaves it out.
template <Colour C>
bool PutInFromQuiets(const MoveList& list, const MoveStages& stages, const Position& position, Move move, int target) {
    const Move* const ahead_end = list.moves + std::min<int>(target, list.move_count);
    if (std::find(list.moves, ahead_end, move) != ahead_end && !LeftOut(stages, move)) return false;
    return GeneratesQuiet<C>(position, move);
}

// PutInPlace while the list holds only the entries in front, for a target
// no further back than their end. A move taken from the quiet moves is
// remembered, so that they leave it out once they are written behind.
template <Colour C>
[[gnu::always_inline]] inline void PlaceInFront(MoveList& list, MoveStages& stages, const Position& position, Move move,
                                               int target) {
    if (move == 0) return;
    // The entries in front are few: a plain look, not BringForward's.
    for (int c = target; c < list.move_count; ++c) {
        if (list.moves[c] == move) {
            MoveEntryTo(list, c, target);
            return;
        }
    }
    if (!PutInFromQuiets<C>(list, stages, position, move, target)) return;
    InsertMove(list, move, target);
    stages.placed[stages.placed_count++] = move;
}

}  // namespace

template <Colour C>
void StartMoves(MoveList& list, MoveStages& stages, const Position& position, uint8_t ply) {
    GenerateCaptures<C>(list, position);
    // The first pass of the capture sort puts the best capture in front,
    // which is all the first move needs; the other passes wait for the rest.
    if (list.capture_count > 1) SortPass(list, 0);
    const HashEntry* entry = HashMoveEntry(position.hash_key);
    stages.hash_move = entry != nullptr ? entry->move : 0;
    stages.quiet_pending = false;
    stages.tail_pending = false;

    const Move first = EarlyFirstMove<C>(list, stages, position, ply);
    if (first == 0) {
        CompleteMoves<C>(list, stages, position, ply);
        return;
    }
    stages.quiet_pending = true;
    if (list.capture_count > 0) stages.displaced_move = list.moves[0];
    list.moves[0] = first;
}

template <Colour C>
void CompleteMoves(MoveList& list, MoveStages& stages, const Position& position, uint8_t ply) {
    // The later passes touch only the entries behind index 0.
    for (int i = 1; i + 1 < list.capture_count; ++i) SortPass(list, i);
    if (stages.quiet_pending && list.capture_count > 0) list.moves[0] = stages.displaced_move;
    stages.quiet_pending = false;
    list.move_count = list.capture_count;
    // The killer slots of this ply are written only by this node's own
    // cutoff, so they still hold what they held when the node began.
    const uint8_t slot = KillerSlot(list);
    const Move first = search_stack[ply].killer_first, second = search_stack[ply].killer_second;
    // Every place below is no further back than the end of the entries in
    // front, so those entries are final before any quiet move is written,
    // and the other quiet moves come behind them in their own order.
    stages.placed_count = 0;
    PlaceInFront<C>(list, stages, position, first, slot);
    // The one exception: the second killer from the quiet moves when no
    // entry stands in front of its place. The first quiet move would stand
    // there, so this node writes the quiet moves now.
    if (list.move_count == slot && second != 0 && PutInFromQuiets<C>(list, stages, position, second, slot + 1)) {
        GenerateQuiet<C>(list, position, stages.quiet_landing);
        PutInPlace<C>(list, stages, position, second, slot + 1);
        PutInPlace<C>(list, stages, position, stages.hash_move, 0);
        return;
    }
    PlaceInFront<C>(list, stages, position, second, slot + 1);
    PlaceInFront<C>(list, stages, position, stages.hash_move, 0);
    stages.tail_pending = true;
}

template <Colour C>
void WriteQuietTail(MoveList& list, MoveStages& stages, const Position& position) {
    stages.tail_pending = false;
    const uint8_t front = list.move_count;
    GenerateQuiet<C>(list, position, stages.quiet_landing);
    for (uint8_t k = 0; k < stages.placed_count; ++k) {
        Move* const end = list.moves + list.move_count;
        Move* const at = std::find(list.moves + front, end, stages.placed[k]);
        if (at == end) continue;  // left out for its landing square
        std::copy(at + 1, end, at);
        --list.move_count;
    }
}

template void StartMoves<White>(MoveList&, MoveStages&, const Position&, uint8_t);
template void StartMoves<Black>(MoveList&, MoveStages&, const Position&, uint8_t);
template void CompleteMoves<White>(MoveList&, MoveStages&, const Position&, uint8_t);
template void CompleteMoves<Black>(MoveList&, MoveStages&, const Position&, uint8_t);
template void WriteQuietTail<White>(MoveList&, MoveStages&, const Position&);
template void WriteQuietTail<Black>(MoveList&, MoveStages&, const Position&);
