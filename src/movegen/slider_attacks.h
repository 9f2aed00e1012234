// Slider attacks, the one place that knows how they are found. Where the
// processor has a fast PEXT (and PDEP), a rook's or bishop's attacked
// squares come from a table indexed by the occupancy of its blocking
// squares; elsewhere (no BMI2, or a build for processors whose PEXT is
// microcoded and slow, MORVANE_NO_PEXT) each ray is walked to its nearest
// blocker. The generators and check tests ask `slider_tables` which of
// their shapes pays; neither shape changes what they find.
//
// Also here: the nearest slider on a ray, the first slider along a list of
// rays, and the squares from which an enemy pawn attacks a square, shared
// by the check test and the castling test.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "board/side.h"

#if defined(__BMI2__) && !defined(MORVANE_NO_PEXT)
#define MORVANE_SLIDER_TABLES 1
#include <immintrin.h>
inline constexpr bool slider_tables = true;
#else
inline constexpr bool slider_tables = false;
#endif

// Fills the attack tables where they are used (with the ray walk there is
// nothing to fill). Every program calls it once as it starts, before any
// move is generated: it is no static initialiser, so that a program can
// check what its processor offers before the first instruction that needs
// more runs. Calling it again does nothing.
void FillSliderTables();
// True once the tables are filled, each exactly to its size (always true
// with the ray walk).
extern bool slider_tables_filled;

// The squares a slider on s attacks along ray D: the empty ones and the
// nearest blocker.
template <Direction D>
constexpr Bitboard AttacksAlong(uint8_t s, Bitboard occupied) {
    const int b = NearestBlocker<D>(s, occupied);
    return b < 0 ? RayTable<D>()[s] : EmptyAlongRay<D>(s, occupied) | bit_mask[b];
}

#if defined(MORVANE_SLIDER_TABLES)

// Slider attacks by table: the occupancy of the squares that can block
// (each ray without its last square) is packed into an index, and the entry
// holds the attacked squares (up to and including the nearest blocker on
// each ray) packed the same way over the piece's whole lines.
struct SliderTable {
    Bitboard blockers[64];  // the squares whose occupancy matters
    Bitboard lines[64];     // every square the piece could reach on an empty board
    uint32_t offset[64];    // where the square's entries begin
};

// 2^(blocking squares) entries per square, summed over the board.
extern SliderTable rook_attack_table, bishop_attack_table;
extern std::array<uint16_t, 102400> rook_attack_entries;
extern std::array<uint16_t, 5248> bishop_attack_entries;

template <size_t N>
inline Bitboard TableAttacks(const SliderTable& table, const std::array<uint16_t, N>& entries, uint8_t s, Bitboard occupied) {
    return _pdep_u64(entries[table.offset[s] + _pext_u64(occupied, table.blockers[s])], table.lines[s]);
}

inline Bitboard SliderAttacks(BishopDirections, uint8_t s, Bitboard occupied) {
    return TableAttacks(bishop_attack_table, bishop_attack_entries, s, occupied);
}
inline Bitboard SliderAttacks(RookDirections, uint8_t s, Bitboard occupied) {
    return TableAttacks(rook_attack_table, rook_attack_entries, s, occupied);
}
inline Bitboard SliderAttacks(QueenDirections, uint8_t s, Bitboard occupied) {
    return SliderAttacks(RookDirections{}, s, occupied) | SliderAttacks(BishopDirections{}, s, occupied);
}

#else

// Every ray walked to its nearest blocker.
template <Direction... Ds>
inline Bitboard SliderAttacks(Directions<Ds...>, uint8_t s, Bitboard occupied) {
    return (AttacksAlong<Ds>(s, occupied) | ...);
}

#endif

// The code of the nearest piece on ray D from s when it is one of the
// Attacker's `sliders`, else 0. Most rays hold no such slider at all, so
// that cheap test comes before the bit scan.
template <Colour Attacker, Direction D>
inline uint8_t SliderOnRay(const Position& p, uint8_t s, Bitboard sliders) {
    if (!(RayTable<D>()[s] & sliders)) return 0;
    const int blocker = NearestBlocker<D>(s, p.all_piece);  // the ray holds a slider, so a blocker exists
    return (bit_mask[blocker] & sliders) ? Names<Attacker>(p)[blocker] : 0;
}

// The first of the Attacker's pieces of kind a or b found along the rays,
// in their order: its code, or 0. With the tables, a rook's or bishop's
// four rays are read at once, and only two or more sliders found need the
// rays' order.
template <Colour Attacker, Direction... Ds>
inline uint8_t FirstSliderOn(Directions<Ds...> rays, const Position& p, uint8_t s, uint8_t a, uint8_t b) {
    const Bitboard sliders = Pieces<Attacker>(p)[a] | Pieces<Attacker>(p)[b];
    if (!(lines_of<Directions<Ds...>>[s] & sliders)) return 0;
    if constexpr (slider_tables &&
                  (std::is_same_v<Directions<Ds...>, RookDirections> || std::is_same_v<Directions<Ds...>, BishopDirections>)) {
        const Bitboard found = SliderAttacks(rays, s, p.all_piece) & sliders;
        if (!(found & (found - 1))) return found ? Names<Attacker>(p)[LowestSquare(found)] : 0;
    }
    uint8_t code = 0;
    (void)((code = SliderOnRay<Attacker, Ds>(p, s, sliders)) || ...);
    return code;
}

// The squares from which an enemy pawn attacks C's king on k: one rank
// ahead of the king, diagonally, none beyond the last rank or round the
// board's edge.
template <Colour C>
constexpr SquareTable EnemyPawnSquares() {
    SquareTable t{};
    for (int k = 0; k < 64; ++k) {
        if (RankOf(static_cast<uint8_t>(k)) == Side<C>::last_rank) continue;
        for (const DiagonalStep& step : Side<C>::enemy_pawn_steps) {
            if (FileOf(static_cast<uint8_t>(k)) != step.excluded_file) t[k] |= Bitboard{1} << (k + step.offset);
        }
    }
    return t;
}
template <Colour C>
inline constexpr SquareTable enemy_pawn_squares = EnemyPawnSquares<C>();
