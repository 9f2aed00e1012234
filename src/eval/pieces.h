// Knights and bishops by square, rooks by how far they reach along their
// own file. Queens and kings score nothing here; there is no phase.
#pragma once

#include <cstdint>

#include "board/geometry.h"
#include "board/types.h"
#include "eval/sums.h"
#include "eval/term_sink.h"

// The squares a rook on s attacks along its file (0 to 7): up and down to
// the first piece, an enemy piece's square counted, an own piece's not.
// `own` is the occupancy of the rook's colour.
uint8_t RookFileMobility(uint8_t s, Bitboard occupied, Bitboard own);

namespace pieces_detail {

// A bitboard and the same board turned upside down, side by side in one
// vector register. A board's eight bytes are its eight ranks, so the
// second is the first with its bytes reversed: one byte shuffle where the
// processor has it (SSSE3), else a byte swap. Filled in place: a vector
// passed or returned by value changes the calling convention of builds
// without such registers (the 32-bit Windows build), which the compiler
// warns about.
using BoardPair = Bitboard __attribute__((vector_size(16)));

inline void SetWithUpsideDown(BoardPair& pair, Bitboard board) {
#if defined(__SSSE3__)
    using BytePair = uint8_t __attribute__((vector_size(16)));
    const BytePair bytes = reinterpret_cast<BytePair>(BoardPair{board, 0});
    pair = reinterpret_cast<BoardPair>(
        __builtin_shufflevector(bytes, bytes, 0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0));
#else
    pair = BoardPair{board, __builtin_bswap64(board)};
#endif
}

}  // namespace pieces_detail

// The sum of RookFileMobility over White's rooks less the sum over Black's,
// computed for all rooks at once.
template <typename Sink = NoTrace>
[[gnu::always_inline]] inline int32_t RookMobilityBalance(const Position& p, Sink sink = {}) {
    using namespace pieces_detail;
    // A rook blocks the rooks behind it, so no square is reached going up
    // by two rooks, nor going down: the squares each direction reaches from
    // all of a side's rooks at once number the sum of every rook's own.
    // The two directions do overlap (between two rooks on one file) and are
    // counted apart: going down the board is going up the board turned
    // upside down, so each side's rooks fill upwards in both lanes of a
    // pair, doubling their reach over empty squares at each step, the first
    // occupied square included.
    BoardPair white, black, empty, white_own, black_own;
    SetWithUpsideDown(white, p.white_piece[ROOK]);
    SetWithUpsideDown(black, p.black_piece[ROOK]);
    SetWithUpsideDown(empty, ~p.all_piece);
    SetWithUpsideDown(white_own, p.all_white_piece);
    SetWithUpsideDown(black_own, p.all_black_piece);
    white |= empty & (white << 8);
    black |= empty & (black << 8);
    empty &= empty << 8;
    white |= empty & (white << 16);
    black |= empty & (black << 16);
    empty &= empty << 16;
    white |= empty & (white << 32);
    black |= empty & (black << 32);
    // An own piece's square is not counted, an enemy piece's is.
    white = ~white_own & (white << 8);
    black = ~black_own & (black << 8);
    if constexpr (Sink::active) {
        sink.template Add<White>(TERM_ROOK_FILES, BitCount(white[0]) + BitCount(white[1]));
        sink.template Add<Black>(TERM_ROOK_FILES, BitCount(black[0]) + BitCount(black[1]));
    }
    return BitCount(white[0]) + BitCount(white[1]) - BitCount(black[0]) - BitCount(black[1]);
}

// The knights' and bishops' parts of the running sum, counted from the
// board for a trace by the bookkeeping that keeps the sum.
template <Colour C>
void TraceMinorPieces(const Position& p, TermRecorder sink) {
    sink.Add<C>(TERM_KNIGHTS, MinorTableSum<C>(p, KNIGHT));
    sink.Add<C>(TERM_BISHOPS, MinorTableSum<C>(p, BISHOP));
}

// Adds White's knight, bishop and rook scores to `score` and subtracts
// Black's, given the rooks' balance (RookMobilityBalance); the knights and
// bishops come from the running sum. Inline, as the whole evaluation is: it
// runs inside the quiescence search's frame.
template <typename Sink = NoTrace>
[[gnu::always_inline]] inline void EvaluatePieces(const Position& p, int32_t& score, int32_t rook_balance,
                                                  Sink sink = {}) {
    if constexpr (Sink::active) {
        TraceMinorPieces<White>(p, sink);
        TraceMinorPieces<Black>(p, sink);
    }
    score += p.sums.minor_score + rook_balance;
}
[[gnu::always_inline]] inline void EvaluatePieces(const Position& p, int32_t& score) {
    EvaluatePieces(p, score, RookMobilityBalance(p));
}
