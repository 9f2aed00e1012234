#include "eval/pawns.h"

#include <array>

#include "board/geometry.h"
#include "board/side.h"
#include "eval/phase.h"
#include "eval/tables.h"

namespace {

constexpr int32_t free_file_bonus = 20;       // no enemy pawn ahead on the pawn's own file
constexpr int32_t free_neighbour_bonus = 10;  // ... nor on a neighbouring file
constexpr int32_t doubled_pawn_penalty = 20;  // per file with two or more own pawns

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
    return BitCount(files & 0xFF);
}

// A square table as a few masks: for each value other than 0 that the
// table holds, the squares where colour C's pawns read it. The sum of the
// table over a set of pawns is then one bit count per value, instead of one
// table read per pawn.
struct ValueSquares {
    int32_t value;
    Bitboard squares;
};
struct TableMasks {
    ValueSquares entries[64];
    int count;
};

template <Colour C, typename T>
constexpr TableMasks MasksOf(const std::array<T, 64>& table) {
    TableMasks masks{};
    for (int s = 0; s < 64; ++s) {
        const int32_t value = table[Side<C>::PawnTableSquare(static_cast<uint8_t>(s))];
        if (value == 0) continue;
        int i = 0;
        while (i < masks.count && masks.entries[i].value != value) ++i;
        if (i == masks.count) masks.entries[masks.count++] = {value, 0};
        masks.entries[i].squares |= Bitboard{1} << s;
    }
    return masks;
}

template <Colour C, const auto& table>
inline constexpr TableMasks table_masks = MasksOf<C>(table);

// The table summed over the pawns, as colour C reads it.
template <Colour C, const auto& table>
int32_t TableSum(Bitboard pawns) {
    constexpr const TableMasks& masks = table_masks<C, table>;
    int32_t sum = 0;
    for (int i = 0; i < masks.count; ++i) sum += masks.entries[i].value * BitCount(pawns & masks.entries[i].squares);
    return sum;
}

// The colour's own pawn score (positive is good for that colour). The
// free-file tests run on all pawns at once: `blocked` holds the squares
// that have an enemy pawn ahead on their own file, and a pawn's
// neighbouring file is free when the square beside it is not blocked.
template <Colour C, typename Sink>
int32_t PawnScore(const Position& p, bool endgame, Sink sink) {
    const Bitboard pawns = Pieces<C>(p)[PAWN];
    const Bitboard blocked = Side<C>::FillBehind(Pieces<Opponent<C>>(p)[PAWN]);
    // An enemy pawn ahead on the own file rules out every bonus, whatever
    // the neighbouring files hold.
    const Bitboard free_file = pawns & ~blocked;
    const Bitboard free_east = free_file & ~file_h & ~(blocked >> 1);
    const Bitboard free_west = free_file & ~file_a & ~(blocked << 1);
    const int32_t free_file_score = free_file_bonus * BitCount(free_file);
    const int32_t free_neighbour_score = free_neighbour_bonus * (BitCount(free_east) + BitCount(free_west));
    sink.template Add<C>(TERM_PAWN_FREE_FILE, free_file_score);
    sink.template Add<C>(TERM_PAWN_FREE_NEIGHBOURS, free_neighbour_score);
    int32_t score = free_file_score + free_neighbour_score;

    if (endgame) {
        const int32_t squares = TableSum<C, pawn_table_end>(pawns);
        // Passed: free on both sides, the board's edge counting as one.
        const Bitboard passed = (free_east | (free_file & file_h)) & (free_west | (free_file & file_a));
        const int32_t passed_score = TableSum<C, passed_pawn_bonus>(passed);
        sink.template Add<C>(TERM_PAWN_SQUARES, squares);
        sink.template Add<C>(TERM_PASSED_PAWNS, passed_score);
        score += squares + passed_score;
    } else {
        const int32_t squares = TableSum<C, pawn_table_middle>(pawns);
        sink.template Add<C>(TERM_PAWN_SQUARES, squares);
        score += squares;
    }
    const int32_t doubled_score = -doubled_pawn_penalty * DoubledFiles(pawns);
    sink.template Add<C>(TERM_DOUBLED_PAWNS, doubled_score);
    return score + doubled_score;
}

}  // namespace

namespace pawns_detail {

PawnCacheEntry pawn_cache[PAWN_CACHE_SIZE];

int32_t PawnTerm(const Position& p, bool white_endgame, bool black_endgame) {
    return PawnScore<White>(p, white_endgame, NoTrace{}) - PawnScore<Black>(p, black_endgame, NoTrace{});
}

void TracePawnTerm(const Position& p, bool white_endgame, bool black_endgame, TermRecorder sink) {
    PawnScore<White>(p, white_endgame, sink);
    PawnScore<Black>(p, black_endgame, sink);
}

}  // namespace pawns_detail
