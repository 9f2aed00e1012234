// Knights and bishops by square, rooks by how far they reach along their
// own file. Queens and kings score nothing here; there is no phase.
#pragma once

#include <bit>
#include <cstdint>

#include "board/geometry.h"
#include "board/types.h"

// The squares a rook on s attacks along its file (0 to 7): up and down to
// the first piece, an enemy piece's square counted, an own piece's not.
// `own` is the occupancy of the rook's colour.
uint8_t RookFileMobility(uint8_t s, Bitboard occupied, Bitboard own);

namespace pieces_detail {

// Two bitboards worked on side by side in one vector register: White's in
// lane 0, Black's in lane 1.
using BoardPair = Bitboard __attribute__((vector_size(16)));

// Every square reached from a square of `reach` going up (or down) its file
// over empty squares, the first occupied square included: a fill doubling
// its reach at each step. The pairs go by reference: a vector passed by
// value changes the calling convention of builds without SSE (the 32-bit
// Windows build), which the compiler warns about.
inline void ReachUp(BoardPair& reach, const BoardPair& empty_squares) {
    BoardPair empty = empty_squares;
    reach |= empty & (reach << 8);
    empty &= empty << 8;
    reach |= empty & (reach << 16);
    empty &= empty << 16;
    reach |= empty & (reach << 32);
    reach = reach << 8;
}

inline void ReachDown(BoardPair& reach, const BoardPair& empty_squares) {
    BoardPair empty = empty_squares;
    reach |= empty & (reach >> 8);
    empty &= empty >> 8;
    reach |= empty & (reach >> 16);
    empty &= empty >> 16;
    reach |= empty & (reach >> 32);
    reach = reach >> 8;
}

}  // namespace pieces_detail

// The sum of RookFileMobility over White's rooks less the sum over Black's,
// computed for all rooks at once.
[[gnu::always_inline]] inline int32_t RookMobilityBalance(const Position& p) {
    using namespace pieces_detail;
    // A rook blocks the rooks behind it, so no square is reached going up
    // by two rooks, nor going down: the squares each direction reaches from
    // all of a side's rooks at once number the sum of every rook's own.
    // The two directions do overlap (between two rooks on one file) and are
    // counted apart.
    const BoardPair rooks = {p.white_piece[ROOK], p.black_piece[ROOK]};
    const BoardPair empty = {~p.all_piece, ~p.all_piece};
    const BoardPair others = {~p.all_white_piece, ~p.all_black_piece};
    BoardPair up = rooks, down = rooks;
    ReachUp(up, empty);
    ReachDown(down, empty);
    up &= others;
    down &= others;
    return std::popcount(up[0]) + std::popcount(down[0]) - std::popcount(up[1]) - std::popcount(down[1]);
}

// Whether RookMobilityBalance is the same after a move as before it, told
// from the position before the move: a rook's count depends on its own
// file alone, so a move that neither starts nor ends on a file holding a
// rook leaves every count as it was, unless it moves a rook elsewhere (a
// castling) or puts a new one on the board (a promotion to a rook). An
// en-passant victim stands on the file the capture ends on. The quiescence
// search carries the balance over such a move instead of counting again.
inline bool KeepsRookMobility(const Position& before, Move move) {
    constexpr uint64_t rook_moving_types = uint64_t{1} << MOVE_CASTLE_QUEEN | uint64_t{1} << MOVE_CASTLE_KING |
                                           uint64_t{1} << MOVE_PROMOTE_ROOK | uint64_t{1} << MOVE_CAPTURE_PROMOTE_ROOK;
    const Bitboard files = (file_a << (MoveFrom(move) & 7)) | (file_a << (MoveTo(move) & 7));
    return !(files & (before.white_piece[ROOK] | before.black_piece[ROOK])) && !((rook_moving_types >> MoveType(move)) & 1);
}

// Adds White's knight, bishop and rook scores to `score` and subtracts
// Black's, given the rooks' balance (RookMobilityBalance); the knights and
// bishops come from the running sum. Inline, as the whole evaluation is: it
// runs inside the quiescence search's frame.
[[gnu::always_inline]] inline void EvaluatePieces(const Position& p, int32_t& score, int32_t rook_balance) {
    score += p.sums.minor_score + rook_balance;
}
[[gnu::always_inline]] inline void EvaluatePieces(const Position& p, int32_t& score) {
    EvaluatePieces(p, score, RookMobilityBalance(p));
}
