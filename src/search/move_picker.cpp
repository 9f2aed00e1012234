#include "search/move_picker.h"

#include <algorithm>

#include "movegen/captures.h"
#include "movegen/quiet.h"
#include "search/ordering.h"

namespace {

// Whether the node still has the move to hand out (0 is no move): a
// capture or, once written, a quiet move not taken yet, or a quiet move the
// generator would write.
template <Colour C>
[[gnu::always_inline]] inline bool StillToCome(const MovePicker& picker, const Position& position, Move move) {
    if (move == 0) return false;
    const Move* const end = picker.list.moves + picker.list.move_count;
    if (std::find(picker.list.moves + picker.next, end, move) != end) return true;
    return !picker.quiets_written && GeneratesQuiet<C>(position, move);
}

// Writes the quiet moves behind the captures; those handed out already are
// passed over by comparison when the plain order reaches them.
template <Colour C>
[[gnu::noinline]] void WriteQuietMoves(MovePicker& picker, const Position& position) {
    picker.quiets_written = true;
    GenerateQuiet<C>(picker.list, position, picker.quiet_landing);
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
    if (!StillToCome<C>(picker, position, picker.known.table_move)) picker.known.table_move = 0;
    return picker.known.table_move;
}

// The best capture, when its key says it loses no material; else the
// killers go in front of it. When it is the table's move, nothing is
// handed out here.
Move BestCaptureStage(MovePicker& picker) {
    if (picker.list.capture_count == 0 || picker.list.keys[0] < 0) return 0;
    const Move move = picker.list.moves[picker.next++];
    return move != picker.known.table_move ? move : 0;
}

// The first killer, when the node has it still to come (the best capture,
// taken already, keeps its place in front); when it is the table's move it
// counts as handed out there. Otherwise the place goes to the entry that
// comes next in the plain order, even when that entry is the table's move
// and nothing comes of it here.
template <Colour C>
Move FirstKillerStage(MovePicker& picker, const Position& position) {
    const Move killer = picker.known.killers[0];
    if (StillToCome<C>(picker, position, killer)) return killer != picker.known.table_move ? killer : 0;
    picker.known.killers[0] = 0;
    Move move = 0;
    TakeNextEntry<C>(picker, position, move);
    return move != picker.known.table_move ? move : 0;
}

// The second killer, when the node has it still to come and it was not
// handed out as the table's move or the first killer.
template <Colour C>
Move SecondKillerStage(MovePicker& picker, const Position& position) {
    const Move killer = picker.known.killers[1];
    if (killer != picker.known.table_move && killer != picker.known.killers[0] &&
        StillToCome<C>(picker, position, killer)) {
        return killer;
    }
    picker.known.killers[1] = 0;
    return 0;
}

// The plain order from `next` on, passing over the moves handed out ahead
// of their places; NextMove hands out the rest of the entries written so
// far.
template <Colour C>
Move PlainOrderStage(MovePicker& picker, const Position& position) {
    Move move = 0;
    while (TakeNextEntry<C>(picker, position, move)) {
        if (!HandedOutAhead(picker, move)) break;
        move = 0;
    }
    picker.plain_end = picker.list.move_count;
    return move;
}

}  // namespace

template <Colour C>
void StartPicker(MovePicker& picker, const Position& position, Bitboard quiet_landing, const KnownMoves& known) {
    GenerateCaptures<C>(picker.list, position);
    // The first pass of the capture sort puts the best capture in front,
    // which is all the first stages need.
    if (picker.list.capture_count > 1) SortPass(picker.list, 0);
    picker.stage = PickStage::TableMove;
    picker.captures_sorted = false;
    picker.quiets_written = false;
    picker.next = 0;
    picker.plain_end = 0;
    picker.known = known;
    picker.quiet_landing = quiet_landing;
}

// Each stage that hands out nothing goes on to the next. The stages are
// tested in turn rather than switched on: a switch becomes an indirect
// jump, which the processor mispredicted five times as often here
// (callgrind's branch model over bench 6: 184,000 indirect mispredictions
// against 39,000 without the picker, about as many as the picker saved in
// instructions).
template <Colour C>
Move NextMoveSlow(MovePicker& picker, const Position& position) {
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
        if ((move = FirstKillerStage<C>(picker, position)) != 0) return move;
    }
    if (picker.stage == PickStage::SecondKiller) {
        picker.stage = PickStage::PlainOrder;
        if ((move = SecondKillerStage<C>(picker, position)) != 0) return move;
    }
    return PlainOrderStage<C>(picker, position);
}

template void StartPicker<White>(MovePicker&, const Position&, Bitboard, const KnownMoves&);
template void StartPicker<Black>(MovePicker&, const Position&, Bitboard, const KnownMoves&);
template Move NextMoveSlow<White>(MovePicker&, const Position&);
template Move NextMoveSlow<Black>(MovePicker&, const Position&);
