// A node's moves in the order the search tries them: the table's move, then
// the captures by key with the killers behind the best capture (or in front
// when no capture wins material by its key), then the quiet moves.
//
// Most nodes end with their first move, and most of the others with a
// capture or a killer, so the list is filled in three stages: first the
// captures, with the first move of the order standing at index 0 whenever
// it can be told without the quiet moves; once that move has failed to end
// the node, the rest of the capture sort with the killers and the table's
// move in their places; the other quiet moves only once the search goes
// past those. Entry i is always the same as if the whole list had been
// ordered at once.
#pragma once

#include "board/side.h"

struct MoveStages {
    Move hash_move;          // the table's move as the node began (the table changes below it)
    bool quiet_pending;      // index 0 holds the early first move; the rest is still to come
    Move displaced_move;     // the capture whose place the early first move holds (its key stays)
    bool tail_pending;       // the entries below move_count are final; the quiet moves behind them are still to come
    uint8_t placed_count;    // quiet moves already in front, which the quiet moves written behind leave out
    Move placed[3];
    Bitboard quiet_landing = ~Bitboard{0};  // where a quiet move other than the king's must land to be written
};

// Generates the captures and puts the first move in place, or goes on to
// CompleteMoves when the first move needs the quiet moves.
template <Colour C>
void StartMoves(MoveList& list, MoveStages& stages, const Position& position, uint8_t ply);

// Finishes the capture sort and puts the killers and the table's move in
// their places. The other quiet moves wait (tail_pending) unless one of
// those places lies among them.
template <Colour C>
void CompleteMoves(MoveList& list, MoveStages& stages, const Position& position, uint8_t ply);

// Writes the quiet moves behind the entries in front, less those already
// placed among them.
template <Colour C>
void WriteQuietTail(MoveList& list, MoveStages& stages, const Position& position);

// True when the node has an entry i, which is then final; completes the
// list as the search goes past the early first move, then past the entries
// in front. The position must be the node's own (every move taken back).
template <Colour C>
inline bool MoveReady(MoveList& list, MoveStages& stages, const Position& position, uint8_t ply, int i) {
    if (stages.quiet_pending) {
        if (i == 0) return true;
        CompleteMoves<C>(list, stages, position, ply);
    }
    if (i < list.move_count) return true;
    if (!stages.tail_pending) return false;
    WriteQuietTail<C>(list, stages, position);
    return i < list.move_count;
}
