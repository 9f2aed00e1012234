// Attack lookups shared by the check test and the castling test: the
// nearest slider on a ray, the first slider along a list of rays, and the
// squares from which an enemy pawn attacks a square.
#pragma once

#include "board/side.h"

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
// in their order: its code, or 0.
template <Colour Attacker, Direction... Ds>
inline uint8_t FirstSliderOn(Directions<Ds...>, const Position& p, uint8_t s, uint8_t a, uint8_t b) {
    const Bitboard sliders = Pieces<Attacker>(p)[a] | Pieces<Attacker>(p)[b];
    if (!(lines_of<Directions<Ds...>>[s] & sliders)) return 0;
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
