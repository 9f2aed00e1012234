// A node's moves, handed out one at a time in the order the search tries
// them, stage by stage:
//
//   TableMove     the table's move, when the node has it
//   BestCapture   the best capture, when its key says it loses no material
//   FirstKiller   the first killer when the node has it, else the move that
//                 comes next in the plain order (so that the second killer
//                 still follows one move later)
//   SecondKiller  the second killer, when the node has it
//   PlainOrder    the other captures, best key first, then the other quiet
//                 moves in the generator's order
//
// Each move comes once. Most nodes end with one of their first moves, so
// the work waits for the stage that needs it: the first moves need only the
// best capture in front, the other captures are sorted when the plain order
// is first reached, and the quiet moves are written only when it reaches
// them (a killer or the table's move is asked of GeneratesQuiet instead).
//
// In check the quiet moves written are only those that may answer it
// (quiet_landing); a killer or the table's move that cannot is still
// handed out, and the search skips it as it skips every such move.
#pragma once

#include "board/side.h"

enum class PickStage : uint8_t { TableMove, BestCapture, FirstKiller, SecondKiller, PlainOrder };

struct MovePicker {
    // The plain order: the captures, then the quiet moves once written. An
    // entry handed out ahead of its place reads 0 there, so that the plain
    // stages pass over it and the entries behind keep their places.
    MoveList list;
    PickStage stage;
    bool captures_sorted;
    bool quiets_written;
    uint8_t next;       // the first entry of the plain order not taken yet
    uint8_t plain_end;  // NextMove hands out the entries up to here itself; 0 before PlainOrder
    uint8_t early_quiet_count;
    Move early_quiets[3];  // quiet moves handed out before the quiet moves were written
    Move table_move;       // the table's move as the node began (the table changes below it), 0 once ruled out
    Move best_capture;     // the capture at BestCapture's place (maybe the table's move), or 0
    Move first_place;      // what took the first killer's place, or 0
    Bitboard quiet_landing;  // where a quiet move other than the king's must land to be written
};

// Writes the captures, puts the best in front and reads the table's move.
template <Colour C>
void StartPicker(MovePicker& picker, const Position& position, Bitboard quiet_landing);

// The stages before the plain order, and the plain order's steps that
// write the quiet moves or find the list used up; 0 when the node has no
// move left.
template <Colour C>
Move NextMoveSlow(MovePicker& picker, const Position& position, uint8_t ply);

// The next move, 0 when there is none. The position must be the node's
// own (every move taken back). Inside the plain order this is a few
// instructions; everything else is out of line.
template <Colour C>
[[gnu::always_inline]] inline Move NextMove(MovePicker& picker, const Position& position, uint8_t ply) {
    while (picker.next < picker.plain_end) {
        const Move move = picker.list.moves[picker.next++];
        if (move != 0) return move;
    }
    return NextMoveSlow<C>(picker, position, ply);
}

// The move most likely to come next, for a prefetch of its child's table
// entry; 0 when it is not known without running a stage.
inline Move UpcomingMove(const MovePicker& picker) {
    return picker.next < picker.plain_end ? picker.list.moves[picker.next] : 0;
}
