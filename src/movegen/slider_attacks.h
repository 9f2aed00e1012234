// Slider attacks, the one place that knows how they are found. Where the
// processor has a fast PEXT (and PDEP), a rook's or bishop's attacked
// squares come from a table indexed by the occupancy of its blocking
// squares; elsewhere (no BMI2, or a build for processors whose PEXT is
// microcoded and slow, MORVANE_NO_PEXT) each ray is walked to its nearest
// blocker. The functions below take either shape as it pays for them, and
// none of their callers knows which runs: SliderAttacks (every attacked
// square), SliderReach (the empty ones), ForEachSliderTarget (the attacked
// pieces of a given set, in the rays' order), SlidersAttack (whether a
// slider attacks a square) and FirstSliderOn (the first slider along the
// rays). `slider_tables` only names the shape for the build's report.
//
// Also here: the squares from which an enemy pawn attacks a square, shared
// by the check test and the castling test.
#pragma once

#include <array>
#include <cstdint>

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

// The walk of any set of rays: the empty squares along them, and the
// nearest blocker of each ray when it is one of `targets` (pieces, so the
// ray that holds one has a blocker). A ray without a target is passed over
// before the bit scan, and the rays without any at all before the first.
template <Direction... Ds>
inline Bitboard SliderReach(Directions<Ds...>, uint8_t s, Bitboard occupied) {
    return (EmptyAlongRay<Ds>(s, occupied) | ...);
}
template <Direction D, typename F>
inline void NearestTargetOnRay(uint8_t s, Bitboard occupied, Bitboard targets, F& f) {
    if (!(RayTable<D>()[s] & targets)) return;
    const int b = NearestBlocker<D>(s, occupied);
    if (b >= 0 && (bit_mask[b] & targets)) f(static_cast<uint8_t>(b));
}
template <Direction... Ds, typename F>
inline void ForEachSliderTarget(Directions<Ds...>, uint8_t s, Bitboard occupied, Bitboard targets, F&& f) {
    if (!(lines_of<Directions<Ds...>>[s] & targets)) return;
    (NearestTargetOnRay<Ds>(s, occupied, targets, f), ...);
}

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
// in their order: its code, or 0. The walk stops at the first.
template <Colour Attacker, Direction... Ds>
inline uint8_t FirstSliderOn(Directions<Ds...>, const Position& p, uint8_t s, uint8_t a, uint8_t b) {
    const Bitboard sliders = Pieces<Attacker>(p)[a] | Pieces<Attacker>(p)[b];
    if (!(lines_of<Directions<Ds...>>[s] & sliders)) return 0;
    uint8_t code = 0;
    (void)((code = SliderOnRay<Attacker, Ds>(p, s, sliders)) || ...);
    return code;
}

#if defined(MORVANE_SLIDER_TABLES)

// Slider attacks by table: the occupancy of the squares that can block
// (each ray without its last square) is packed into an index, and the entry
// holds the attacked squares (up to and including the nearest blocker on
// each ray) packed the same way over the piece's whole lines. The rook's,
// bishop's and queen's whole sets of rays are looked up so, in place of the
// walks above (which other sets of rays still take); a test of the lines before the lookup would be a branch
// that follows no pattern, and a missed guess costs more than the lookup.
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

inline Bitboard SliderReach(RookDirections rays, uint8_t s, Bitboard occupied) {
    return SliderAttacks(rays, s, occupied) & ~occupied;
}
inline Bitboard SliderReach(BishopDirections rays, uint8_t s, Bitboard occupied) {
    return SliderAttacks(rays, s, occupied) & ~occupied;
}
inline Bitboard SliderReach(QueenDirections rays, uint8_t s, Bitboard occupied) {
    return SliderAttacks(rays, s, occupied) & ~occupied;
}

// A lone target needs no sorting out; two or more are handed out ray by
// ray, each ray holding one at most.
template <Direction... Ds, typename F>
inline void ForEachLookedUpTarget(Directions<Ds...> rays, uint8_t s, Bitboard occupied, Bitboard targets, F& f) {
    const Bitboard found = SliderAttacks(rays, s, occupied) & targets;
    if (!found) return;
    if (!(found & (found - 1))) {
        f(LowestSquare(found));
        return;
    }
    ((found & RayTable<Ds>()[s] ? f(LowestSquare(found & RayTable<Ds>()[s])) : void()), ...);
}
template <typename F>
inline void ForEachSliderTarget(RookDirections rays, uint8_t s, Bitboard occupied, Bitboard targets, F&& f) {
    ForEachLookedUpTarget(rays, s, occupied, targets, f);
}
template <typename F>
inline void ForEachSliderTarget(BishopDirections rays, uint8_t s, Bitboard occupied, Bitboard targets, F&& f) {
    ForEachLookedUpTarget(rays, s, occupied, targets, f);
}
template <typename F>
inline void ForEachSliderTarget(QueenDirections rays, uint8_t s, Bitboard occupied, Bitboard targets, F&& f) {
    ForEachLookedUpTarget(rays, s, occupied, targets, f);
}

// Whether one of the Attacker's sliders attacks s, both kinds looked up at
// once: a test per kind would be a branch that follows no pattern.
template <Colour Attacker>
inline bool SlidersAttack(const Position& p, uint8_t s) {
    const Bitboard* theirs = Pieces<Attacker>(p);
    return ((SliderAttacks(RookDirections{}, s, p.all_piece) & (theirs[ROOK] | theirs[QUEEN])) |
            (SliderAttacks(BishopDirections{}, s, p.all_piece) & (theirs[BISHOP] | theirs[QUEEN]))) != 0;
}

// A rook's or bishop's four rays are read at once, and only two or more
// sliders found need the rays' order (each ray holds one at most).
template <Colour Attacker, Direction... Ds>
inline uint8_t FirstSliderLookedUp(Directions<Ds...> rays, const Position& p, uint8_t s, uint8_t a, uint8_t b) {
    const Bitboard sliders = Pieces<Attacker>(p)[a] | Pieces<Attacker>(p)[b];
    if (!(lines_of<Directions<Ds...>>[s] & sliders)) return 0;
    const Bitboard found = SliderAttacks(rays, s, p.all_piece) & sliders;
    if (!(found & (found - 1))) return found ? Names<Attacker>(p)[LowestSquare(found)] : 0;
    Bitboard first = 0;
    (void)((first = found & RayTable<Ds>()[s]) || ...);
    return Names<Attacker>(p)[LowestSquare(first)];
}
template <Colour Attacker>
inline uint8_t FirstSliderOn(RookDirections rays, const Position& p, uint8_t s, uint8_t a, uint8_t b) {
    return FirstSliderLookedUp<Attacker>(rays, p, s, a, b);
}
template <Colour Attacker>
inline uint8_t FirstSliderOn(BishopDirections rays, const Position& p, uint8_t s, uint8_t a, uint8_t b) {
    return FirstSliderLookedUp<Attacker>(rays, p, s, a, b);
}

#else

// Every ray walked to its nearest blocker.
template <Direction... Ds>
inline Bitboard SliderAttacks(Directions<Ds...>, uint8_t s, Bitboard occupied) {
    return (AttacksAlong<Ds>(s, occupied) | ...);
}

// The walk stops at the first slider found, rooks' lines first.
template <Colour Attacker>
inline bool SlidersAttack(const Position& p, uint8_t s) {
    return FirstSliderOn<Attacker>(RookDirections{}, p, s, ROOK, QUEEN) != 0 ||
           FirstSliderOn<Attacker>(BishopDirections{}, p, s, BISHOP, QUEEN) != 0;
}

#endif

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
