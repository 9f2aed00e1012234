#include "eval/pawns.h"

#include <bit>

#include "board/geometry.h"
#include "board/side.h"
#include "eval/phase.h"
#include "eval/tables.h"

namespace {

constexpr int32_t free_file_bonus = 20;       // no enemy pawn ahead on the pawn's own file
constexpr int32_t free_neighbour_bonus = 10;  // ... nor on a neighbouring file
constexpr int32_t doubled_pawn_penalty = 20;  // per file with two or more own pawns

constexpr Bitboard file_a = 0x0101010101010101ull;
constexpr Bitboard file_h = 0x8080808080808080ull;

// The number of files holding two or more of the given pawns: a file
// counts once however many pawns stand on it. A file holds two exactly
// when some pawn has another one below it.
int DoubledFiles(Bitboard pawns) {
    Bitboard above_a_pawn = pawns << 8;  // filled up the file to the last rank
    above_a_pawn |= above_a_pawn << 8;
    above_a_pawn |= above_a_pawn << 16;
    above_a_pawn |= above_a_pawn << 32;
    Bitboard files = pawns & above_a_pawn;  // folded onto the first rank
    files |= files >> 32;
    files |= files >> 16;
    files |= files >> 8;
    return std::popcount(files & 0xFF);
}

// The colour's own pawn score (positive is good for that colour). The
// free-file tests run on all pawns at once: `blocked` holds the squares
// that have an enemy pawn ahead on their own file, and a pawn's
// neighbouring file is free when the square beside it is not blocked.
template <Colour C>
int32_t PawnScore(const Position& p, bool endgame) {
    const Bitboard pawns = Pieces<C>(p)[PAWN];
    const Bitboard blocked = Side<C>::FillBehind(Pieces<Opponent<C>>(p)[PAWN]);
    // An enemy pawn ahead on the own file rules out every bonus, whatever
    // the neighbouring files hold.
    const Bitboard free_file = pawns & ~blocked;
    const Bitboard free_east = free_file & ~file_h & ~(blocked >> 1);
    const Bitboard free_west = free_file & ~file_a & ~(blocked << 1);
    int32_t score = free_file_bonus * std::popcount(free_file) +
                    free_neighbour_bonus * (std::popcount(free_east) + std::popcount(free_west));

    const int8_t* table = endgame ? pawn_table_end.data() : pawn_table_middle.data();
    ForEachSquare(pawns, [&](uint8_t s) { score += table[Side<C>::PawnTableSquare(s)]; });
    if (endgame) {
        // Passed: free on both sides, the board's edge counting as one.
        const Bitboard passed = (free_east | (free_file & file_h)) & (free_west | (free_file & file_a));
        ForEachSquare(passed, [&](uint8_t s) { score += passed_pawn_bonus[Side<C>::PawnTableSquare(s)]; });
    }
    return score - doubled_pawn_penalty * DoubledFiles(pawns);
}

}  // namespace

namespace pawns_detail {

PawnCacheEntry pawn_cache[PAWN_CACHE_SIZE];

int32_t PawnTerm(const Position& p, bool white_endgame, bool black_endgame) {
    return PawnScore<White>(p, white_endgame) - PawnScore<Black>(p, black_endgame);
}

}  // namespace pawns_detail
