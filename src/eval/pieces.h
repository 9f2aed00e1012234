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

// Four bitboards worked on side by side in one vector register: White's
// and Black's as they stand in lanes 0 and 1, and the same two turned
// upside down in lanes 2 and 3.
using BoardQuad = Bitboard __attribute__((vector_size(32)));

// A board's eight bytes are its eight ranks, so reversing them turns the
// board upside down, files unchanged: lanes 2 and 3 are lanes 0 and 1 with
// their bytes reversed. With byte shuffles (SSSE3 on) that is one shuffle
// of the whole vector, else a byte swap of each board. Filled in place: a
// vector passed or returned by value changes the calling convention of
// builds without such registers (the 32-bit Windows build), which the
// compiler warns about.
inline void SetWithUpsideDown(BoardQuad& quad, Bitboard white, Bitboard black) {
#if defined(__SSSE3__)
    using ByteQuad = uint8_t __attribute__((vector_size(32)));
    constexpr ByteQuad upside_down = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                      23, 22, 21, 20, 19, 18, 17, 16, 31, 30, 29, 28, 27, 26, 25, 24};
    const BoardQuad twice = {white, black, white, black};
    quad = reinterpret_cast<BoardQuad>(__builtin_shuffle(reinterpret_cast<ByteQuad>(twice), upside_down));
#else
    quad = BoardQuad{white, black, __builtin_bswap64(white), __builtin_bswap64(black)};
#endif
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
    // counted apart: going down the board is going up the board turned
    // upside down, so all four sets are filled upwards together, each
    // doubling its reach over empty squares at each step, the first occupied
    // square included.
    BoardQuad reach, empty, others;
    SetWithUpsideDown(reach, p.white_piece[ROOK], p.black_piece[ROOK]);
    SetWithUpsideDown(empty, ~p.all_piece, ~p.all_piece);
    SetWithUpsideDown(others, ~p.all_white_piece, ~p.all_black_piece);
    reach |= empty & (reach << 8);
    empty &= empty << 8;
    reach |= empty & (reach << 16);
    empty &= empty << 16;
    reach |= empty & (reach << 32);
    // An own piece's square is not counted, an enemy piece's is.
    reach = (reach << 8) & others;
    return std::popcount(reach[0]) + std::popcount(reach[2]) - std::popcount(reach[1]) - std::popcount(reach[3]);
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
