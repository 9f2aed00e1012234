#include "eval/pieces.h"

#include <bit>

#include "board/geometry.h"
#include "board/side.h"
#include "eval/tables.h"

namespace {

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
    const BoardQuad twice = {white, black, white, black};
    const ByteQuad bytes = reinterpret_cast<ByteQuad>(twice);
    quad = reinterpret_cast<BoardQuad>(__builtin_shufflevector(bytes, bytes, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                                               14, 15, 23, 22, 21, 20, 19, 18, 17, 16, 31, 30, 29, 28,
                                                               27, 26, 25, 24));
#else
    quad = BoardQuad{white, black, __builtin_bswap64(white), __builtin_bswap64(black)};
#endif
}

}  // namespace

uint8_t RookFileMobility(uint8_t s, Bitboard occupied, Bitboard own) {
    // Cutting a ray at its first blocker b leaves the squares up to and
    // including b; the own-colour mask then takes b out again if it is ours.
    // A ray without a blocker is cut at a sentinel square whose own ray is
    // empty (h8 going up, a1 going down), which leaves it whole; when the
    // sentinel is a real blocker, its ray is empty all the same.
    const Bitboard up = ray_north[s] ^ ray_north[LowestSquare((ray_north[s] & occupied) | bit_mask[63])];
    const Bitboard down = ray_south[s] ^ ray_south[HighestSquare((ray_south[s] & occupied) | bit_mask[0])];
    return static_cast<uint8_t>(std::popcount((up | down) & ~own));
}

[[gnu::noinline]] int32_t RookMobilityBalance(const Position& p) {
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
