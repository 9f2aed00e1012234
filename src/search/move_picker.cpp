#include "search/move_picker.h"

#include <algorithm>

#include "movegen/captures.h"
#include "movegen/quiet.h"
#include "search/hash_table.h"
#include "search/ordering.h"
#include "search/search_state.h"

namespace {

// Clears the move from the entries not taken yet; false when none holds it.
[[gnu::always_inline]] inline bool ClearAhead(MovePicker& picker, Move move) {
    Move* const end = picker.list.moves + picker.list.move_count;
    Move* const at = std::find(picker.list.moves + picker.next, end, move);
    if (at == end) return false;
    *at = 0;
    return true;
}

// Whether the node has the move (0 is no move): a capture or, once
// written, a quiet move not taken yet, or a quiet move the generator would
// write. The move is then handed out ahead of its place, so its entry is
// cleared, now or as the quiet moves are written.
template <Colour C>
[[gnu::always_inline]] inline bool TakeAhead(MovePicker& picker, const Position& position, Move move) {
    if (move == 0) return false;
    if (ClearAhead(picker, move)) return true;
    if (picker.quiets_written || !GeneratesQuiet<C>(position, move)) return false;
    picker.early_quiets[picker.early_quiet_count++] = move;
    return true;
}

// Writes the quiet moves behind the captures. Those handed out already are
// cleared where they stand, not removed: the first killer's place may fall
// on one of them.
template <Colour C>
[[gnu::noinline]] void WriteQuietMoves(MovePicker& picker, const Position& position) {
    picker.quiets_written = true;
    GenerateQuiet<C>(picker.list, position, picker.quiet_landing);
    for (uint8_t k = 0; k < picker.early_quiet_count; ++k) ClearAhead(picker, picker.early_quiets[k]);
}

// The passes of the capture sort after the first, once the order needs an
// entry behind the best capture; they touch only the entries behind index
// 0, the only one taken before.
[[gnu::always_inline]] inline void SortCaptures(MovePicker& picker) {
    if (picker.captures_sorted) return;
    picker.captures_sorted = true;
    for (int i = 1; i + 1 < picker.list.capture_count; ++i) SortPass(picker.list, i);
}

// Takes the entry at `next`, writing the quiet moves when the captures are
// used up; false when the plain order has no entry left.
template <Colour C>
[[gnu::always_inline]] inline bool TakeNextEntry(MovePicker& picker, const Position& position, Move& move) {
    SortCaptures(picker);
    if (picker.next == picker.list.move_count) {
        if (picker.quiets_written) return false;
        WriteQuietMoves<C>(picker, position);
        if (picker.next == picker.list.move_count) return false;
    }
    move = picker.list.moves[picker.next++];
    return true;
}

// The table's move, when the node has it.
template <Colour C>
Move TableMoveStage(MovePicker& picker, const Position& position) {
    if (!TakeAhead<C>(picker, position, picker.table_move)) picker.table_move = 0;
    return picker.table_move;
}

// The best capture, when its key says it loses no material; else the
// killers go in front of it. Its entry reads 0 when the table's move took
// it, and then nothing is handed out here.
Move BestCaptureStage(MovePicker& picker) {
    if (picker.list.capture_count == 0 || picker.list.keys[0] < 0) return 0;
    const Move move = picker.list.moves[picker.next++];
    picker.best_capture = move != 0 ? move : picker.table_move;
    return move;
}

// The first killer, when the node has it other than as the best capture
// (which keeps its place in front); the table's move there counts as handed
// out. Otherwise the place goes to the entry that comes next in the plain
// order, even when that entry is the table's move (a 0) and nothing comes
// of it here. The killer slots of this ply are written only by this node's
// own cutoff, so they still hold what they held when the node began.
template <Colour C>
Move FirstKillerStage(MovePicker& picker, const Position& position, uint8_t ply) {
    const Move killer = search_stack[ply].killer_first;
    if (killer != 0 && killer != picker.best_capture) {
        if (killer == picker.table_move) {
            picker.first_place = killer;
            return 0;
        }
        if (TakeAhead<C>(picker, position, killer)) {
            picker.first_place = killer;
            return killer;
        }
    }
    Move move = 0;
    TakeNextEntry<C>(picker, position, move);
    picker.first_place = move;
    return move;
}

// The second killer, when the node has it and has not handed it out yet.
template <Colour C>
Move SecondKillerStage(MovePicker& picker, const Position& position, uint8_t ply) {
    const Move killer = search_stack[ply].killer_second;
    if (killer == picker.table_move || killer == picker.best_capture || killer == picker.first_place) return 0;
    return TakeAhead<C>(picker, position, killer) ? killer : 0;
}

// The plain order from `next` on, passing over the entries handed out
// ahead of their places; NextMove hands out the rest of the entries written
// so far.
template <Colour C>
Move PlainOrderStage(MovePicker& picker, const Position& position) {
    Move move = 0;
    while (TakeNextEntry<C>(picker, position, move)) {
        if (move != 0) break;
    }
    picker.plain_end = picker.list.move_count;
    return move;
}

}  // namespace

template <Colour C>
void StartPicker(MovePicker& picker, const Position& position, Bitboard quiet_landing) {
    GenerateCaptures<C>(picker.list, position);
    // The first pass of the capture sort puts the best capture in front,
    // which is all the first stages need.
    if (picker.list.capture_count > 1) SortPass(picker.list, 0);
    const HashEntry* entry = HashMoveEntry(position.hash_key);
    picker.table_move = entry != nullptr ? entry->move : 0;
    picker.stage = PickStage::TableMove;
    picker.captures_sorted = false;
    picker.quiets_written = false;
    picker.next = 0;
    picker.plain_end = 0;
    picker.early_quiet_count = 0;
    picker.best_capture = 0;
    picker.first_place = 0;
    picker.quiet_landing = quiet_landing;
}

// Each stage that hands out nothing goes on to the next. The stages are
// tested in turn rather than switched on: a switch becomes an indirect
// jump, which the processor mispredicted five times as often here
// (callgrind's branch model over bench 6: 184,000 indirect mispredictions
// against 39,000 without the picker, about as many as the picker saved in
// instructions).
template <Colour C>
Move NextMoveSlow(MovePicker& picker, const Position& position, uint8_t ply) {
    Move move = 0;
    if (picker.stage == PickStage::TableMove) {
        picker.stage = PickStage::BestCapture;
        if ((move = TableMoveStage<C>(picker, position)) != 0) return move;
    }
    if (picker.stage == PickStage::BestCapture) {
        picker.stage = PickStage::FirstKiller;
        if ((move = BestCaptureStage(picker)) != 0) return move;
    }
    if (picker.stage == PickStage::FirstKiller) {
        picker.stage = PickStage::SecondKiller;
        if ((move = FirstKillerStage<C>(picker, position, ply)) != 0) return move;
    }
    if (picker.stage == PickStage::SecondKiller) {
        picker.stage = PickStage::PlainOrder;
        if ((move = SecondKillerStage<C>(picker, position, ply)) != 0) return move;
    }
    return PlainOrderStage<C>(picker, position);
}

template void StartPicker<White>(MovePicker&, const Position&, Bitboard);
template void StartPicker<Black>(MovePicker&, const Position&, Bitboard);
template Move NextMoveSlow<White>(MovePicker&, const Position&, uint8_t);
template Move NextMoveSlow<Black>(MovePicker&, const Position&, uint8_t);
