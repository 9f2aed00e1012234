// A node's moves, handed out one at a time in the order the search tries
// them, stage by stage. What each stage hands out:
//
//   TableMove     the table's move, when the node has it.
//   BestCapture   the best capture, when its key says it loses no material.
//   FirstKiller   the first killer when the node has it, else the move that
//                 comes next in the plain order (so that the second killer
//                 still follows one move later).
//   SecondKiller  the second killer, when the node has it.
//   PlainOrder    the other captures, best key first, then the other quiet
//                 moves in the generator's order.
//
// Each move comes once: the plain order passes over the table's move and
// the killers it handed out ahead of their places by comparing each entry
// with them. Most nodes end with one of their first moves, so the work
// waits for the stage that needs it: the first moves need only the best
// capture in front, the other captures are sorted when the plain order is
// first reached, and the quiet moves are written only when it reaches them
// (a killer or the table's move is asked of GeneratesQuiet instead).
//
// In check the quiet moves written are only those that may answer it
// (quiet_landing); a killer or the table's move that cannot is still
// handed out, and the search skips it as it skips every such move.
//
// The quiescence search takes the picker's captures-only form: the
// captures of the victims it names, best key first, and nothing else
// (StartCapturePicker, CapturesLeft, NextCapture).
#pragma once

#include "board/side.h"
#include "movegen/capture_gen.h"
#include "search/ordering.h"

enum class PickStage : uint8_t { TableMove, BestCapture, FirstKiller, SecondKiller, PlainOrder };

// The moves a node knows of before it generates any, tried first when it
// has them: the table's move and the ply's two killers (0 for none).
struct KnownMoves {
    Move table_move;
    Move killers[2];
};

struct MovePicker {
    MoveList list;  // the plain order: the captures, then the quiet moves once written
    PickStage stage;
    bool captures_sorted;
    bool quiets_written;
    uint8_t next;       // the first entry of the plain order not taken yet
    uint8_t plain_end;  // NextMove hands out the entries up to here itself; 0 before PlainOrder
    // The known moves as passed in, each set to 0 once its stage finds the
    // node without it, so that the plain order compares against a move
    // only while it may have been handed out.
    KnownMoves known;
    Bitboard quiet_landing;  // where a quiet move other than the king's must land to be written
};

// Writes the captures and puts the best in front.
template <Colour C>
void StartPicker(MovePicker& picker, const Position& position, Bitboard quiet_landing, const KnownMoves& known);

// The stages before the plain order, and the plain order's steps that
// write the quiet moves or find the list used up; 0 when the node has no
// move left.
template <Colour C>
Move NextMoveSlow(MovePicker& picker, const Position& position);

// Whether the plain order passes over the move: the table's move or a
// killer, handed out ahead of its place.
inline bool HandedOutAhead(const MovePicker& picker, Move move) {
    return move == picker.known.table_move || move == picker.known.killers[0] || move == picker.known.killers[1];
}

// The next move, 0 when there is none. The position must be the node's
// own (every move taken back). Inside the plain order this is a few
// instructions; everything else is out of line.
template <Colour C>
[[gnu::always_inline]] inline Move NextMove(MovePicker& picker, const Position& position) {
    while (picker.next < picker.plain_end) {
        const Move move = picker.list.moves[picker.next++];
        if (!HandedOutAhead(picker, move)) return move;
    }
    return NextMoveSlow<C>(picker, position);
}

// The move most likely to come next, for a prefetch of its child's table
// entry; 0 when it is not known without running a stage.
inline Move UpcomingMove(const MovePicker& picker) {
    if (picker.next >= picker.plain_end) return 0;
    const Move move = picker.list.moves[picker.next];
    return HandedOutAhead(picker, move) ? 0 : move;
}

// The captures-only form: writes the captures of `victims` (en passant and
// plain promotions come whatever the victims). Inlined, as the quiescence
// search starts one at nearly every node.
template <Colour C>
[[gnu::always_inline]] inline void StartCapturePicker(MovePicker& picker, const Position& position, Bitboard victims) {
    GenerateCapturesOf<C>(picker.list, position, victims);
    picker.next = 0;
}

// A captures-only picker with nothing to hand out.
inline void StartEmptyPicker(MovePicker& picker) {
    picker.list.capture_count = 0;
    picker.next = 0;
}

// Whether a captures-only picker has a capture left to hand out.
inline bool CapturesLeft(const MovePicker& picker) { return picker.next < picker.list.capture_count; }

// The next capture of a captures-only picker that has one left. The sort
// runs one pass per capture taken, just before it (the last entry has
// nothing left to sort against): most quiescence nodes end with one of
// their first captures, and the passes not run are never paid for. The
// caller's CapturesLeft is the only test of the end, as the quiescence
// loop runs at nearly every node.
[[gnu::always_inline]] inline Move NextCapture(MovePicker& picker) {
    const uint8_t i = picker.next++;
    if (i + 1 < picker.list.capture_count) SortPass(picker.list, i);
    return picker.list.moves[i];
}
