// Slider attacks, the one place that knows how they are found: every walk
// along a ray in the engine goes through here. A rook's, bishop's or
// queen's attacked squares come from a table indexed by the occupancy of
// the squares that can block it; any other set of rays is walked ray by ray
// to the nearest blocker. The index is PEXT where the processor has a fast
// one (BMI2, and not a build for processors whose PEXT is microcoded and
// slow, MORVANE_NO_PEXT); everywhere else a multiply-and-shift of the
// blocking squares' occupancy by a constant chosen per square ("magic"),
// on 32-bit x86 as two 32-bit multiplies. One test, looked_up<Rays>, makes
// the choice between table and walk for every function below, TableIndex
// the choice of index, and none of their callers knows which runs:
// SliderAttacks (every attacked square), SliderReach (the empty ones),
// ForEachSliderTarget (the attacked pieces of a given set, in the rays'
// order), SlidersAttack (whether a slider attacks a square), FirstSliderOn
// (the first slider along the rays) and SquaresBetween. `slider_tables`
// says whether the index is PEXT, which the build's level names.
//
// Also here: the squares from which an enemy pawn attacks a square, shared
// by the check test and the castling test.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "board/side.h"

#if defined(__BMI2__) && !defined(MORVANE_NO_PEXT)
#define MORVANE_PEXT_INDEX 1
#include <immintrin.h>
inline constexpr bool slider_tables = true;
#else
inline constexpr bool slider_tables = false;
#endif

// Fills the attack tables. Every program calls it once as it starts, before
// any move is generated: it is no static initialiser, so that a program can
// check what its processor offers before the first instruction that needs
// more runs. Calling it again does nothing.
void FillSliderTables();
// True once the tables are filled, each exactly to its size, and (with the
// multiply-and-shift index) no two occupancies that attack differently
// share an entry.
extern bool slider_tables_filled;

// Whether the attacks along these rays are looked up in a table rather
// than walked: a rook's, bishop's or queen's whole set.
template <typename Rays>
inline constexpr bool looked_up = std::is_same_v<Rays, RookDirections> || std::is_same_v<Rays, BishopDirections> ||
                                  std::is_same_v<Rays, QueenDirections>;

// The squares a slider on s attacks along ray D: the empty ones and the
// nearest blocker.
template <Direction D>
constexpr Bitboard AttacksAlong(uint8_t s, Bitboard occupied) {
    const int b = NearestBlocker<D>(s, occupied);
    return b < 0 ? RayTable<D>()[s] : EmptyAlongRay<D>(s, occupied) | bit_mask[b];
}

// The multiply-and-shift index, on every target so that the tests can
// check each kind's constants: the occupancy of a square's blocking squares
// times the square's constant, its top bits. A 64-bit multiply where the
// target has one; on 32-bit x86, where a 64-bit product takes three
// multiplies, the two halves of the occupancy are each multiplied by one
// half of the constant and the products' top bits taken after an XOR.
enum class MagicKind : uint8_t { WHOLE, HALVES };

template <MagicKind K>
constexpr uint32_t MagicIndex(Bitboard blocking, uint64_t magic, uint32_t shift) {
    if constexpr (K == MagicKind::WHOLE) {
        return static_cast<uint32_t>((blocking * magic) >> shift);
    } else {
        return (static_cast<uint32_t>(blocking) * static_cast<uint32_t>(magic) ^
                static_cast<uint32_t>(blocking >> 32) * static_cast<uint32_t>(magic >> 32)) >>
               shift;
    }
}

// The shift of a square with `bits` blocking squares: the index keeps that
// many top bits of the product.
template <MagicKind K>
constexpr uint32_t MagicShift(int bits) {
    return (K == MagicKind::WHOLE ? 64u : 32u) - static_cast<uint32_t>(bits);
}

// Each square's constant, per kind: found by a search with a fixed seed
// over sparse random numbers, the first that sends no two occupancies that
// attack differently to one entry; the fill checks that again, and the
// tests check every kind's on every square for every occupancy.
template <MagicKind K>
struct MagicConstants {
    static const uint64_t rook[64];
    static const uint64_t bishop[64];
};

// 2^(blocking squares) entries per square, summed over the board.
inline constexpr size_t rook_entry_count = 102400;
inline constexpr size_t bishop_entry_count = 5248;

#if defined(MORVANE_PEXT_INDEX)

// Slider attacks by table: the occupancy of the squares that can block
// (each ray without its last square) is packed into an index, and the entry
// holds the attacked squares (up to and including the nearest blocker on
// each ray) packed the same way over the piece's whole lines. A test of the
// lines before the lookup would be a branch that follows no pattern, and a
// missed guess costs more than the lookup.
struct SliderTable {
    Bitboard blockers[64];  // the squares whose occupancy matters
    Bitboard lines[64];     // every square the piece could reach on an empty board
    uint32_t offset[64];    // where the square's entries begin
};

extern SliderTable rook_attack_table, bishop_attack_table;
extern std::array<uint16_t, rook_entry_count> rook_attack_entries;
extern std::array<uint16_t, bishop_entry_count> bishop_attack_entries;

// The index of a square's entry for this occupancy: the occupancy of its
// blocking squares, packed.
inline uint32_t TableIndex(const SliderTable& table, uint8_t s, Bitboard occupied) {
    return table.offset[s] + static_cast<uint32_t>(_pext_u64(occupied, table.blockers[s]));
}

template <size_t N>
inline Bitboard TableAttacks(const SliderTable& table, const std::array<uint16_t, N>& entries, uint8_t s,
                             Bitboard occupied) {
    return _pdep_u64(entries[TableIndex(table, s, occupied)], table.lines[s]);
}

// The lookup of a rook's, bishop's or queen's whole set of rays (a
// queen's is the other two together).
template <typename Rays>
inline Bitboard LookedUpAttacks(Rays, uint8_t s, Bitboard occupied) {
    const auto rook = [&] { return TableAttacks(rook_attack_table, rook_attack_entries, s, occupied); };
    const auto bishop = [&] { return TableAttacks(bishop_attack_table, bishop_attack_entries, s, occupied); };
    if constexpr (std::is_same_v<Rays, RookDirections>) return rook();
    else if constexpr (std::is_same_v<Rays, BishopDirections>) return bishop();
    else return rook() | bishop();
}

#else

#if defined(__i386__)
inline constexpr MagicKind magic_kind = MagicKind::HALVES;
#else
inline constexpr MagicKind magic_kind = MagicKind::WHOLE;
#endif

// What a lookup reads of one square, together in one cache line: its
// blocking squares, its constant and shift, and where its entries begin.
// The entries hold the attacked squares whole.
struct alignas(32) MagicSquare {
    Bitboard blocking;
    uint64_t magic;
    const Bitboard* entries;
    uint32_t shift;
};

extern MagicSquare rook_magic[64], bishop_magic[64];
extern std::array<Bitboard, rook_entry_count> rook_magic_entries;
extern std::array<Bitboard, bishop_entry_count> bishop_magic_entries;

// The index of a square's entry for this occupancy, among the square's own.
inline uint32_t TableIndex(const MagicSquare& m, Bitboard occupied) {
    return MagicIndex<magic_kind>(occupied & m.blocking, m.magic, m.shift);
}

template <typename Rays>
inline Bitboard LookedUpAttacks(Rays, uint8_t s, Bitboard occupied) {
    const auto rook = [&] { return rook_magic[s].entries[TableIndex(rook_magic[s], occupied)]; };
    const auto bishop = [&] { return bishop_magic[s].entries[TableIndex(bishop_magic[s], occupied)]; };
    if constexpr (std::is_same_v<Rays, RookDirections>) return rook();
    else if constexpr (std::is_same_v<Rays, BishopDirections>) return bishop();
    else return rook() | bishop();
}

#endif

// Every square a slider on s attacks along the rays: the empty ones and
// the nearest blocker of each.
template <Direction... Ds>
inline Bitboard SliderAttacks(Directions<Ds...> rays, uint8_t s, Bitboard occupied) {
    if constexpr (looked_up<Directions<Ds...>>) {
        return LookedUpAttacks(rays, s, occupied);
    } else {
        return (AttacksAlong<Ds>(s, occupied) | ...);
    }
}

// The empty squares a slider on s reaches along the rays.
template <Direction... Ds>
inline Bitboard SliderReach(Directions<Ds...> rays, uint8_t s, Bitboard occupied) {
    if constexpr (looked_up<Directions<Ds...>>) {
        return SliderAttacks(rays, s, occupied) & ~occupied;
    } else {
        return (EmptyAlongRay<Ds>(s, occupied) | ...);
    }
}

// The walk's step for one ray of ForEachSliderTarget: a ray without a
// target is passed over before the bit scan.
template <Direction D, typename F>
inline void NearestTargetOnRay(uint8_t s, Bitboard occupied, Bitboard targets, F& f) {
    if (!(RayTable<D>()[s] & targets)) return;
    const int b = NearestBlocker<D>(s, occupied);
    if (b >= 0 && (bit_mask[b] & targets)) f(static_cast<uint8_t>(b));
}

// Calls f with the square of each nearest blocker along the rays that is
// one of `targets` (pieces, so the ray that holds one has a blocker), in
// the rays' order. Rays without any target at all are passed over before
// the first. Looked up, a lone target needs no sorting out; two or more are
// handed out ray by ray, each ray holding one at most.
template <Direction... Ds, typename F>
inline void ForEachSliderTarget(Directions<Ds...> rays, uint8_t s, Bitboard occupied, Bitboard targets, F&& f) {
    if constexpr (looked_up<Directions<Ds...>>) {
        const Bitboard found = SliderAttacks(rays, s, occupied) & targets;
        if (!found) return;
        if (!(found & (found - 1))) {
            f(LowestSquare(found));
            return;
        }
        ((found & RayTable<Ds>()[s] ? f(LowestSquare(found & RayTable<Ds>()[s])) : void()), ...);
    } else {
        if (!(lines_of<Directions<Ds...>>[s] & targets)) return;
        (NearestTargetOnRay<Ds>(s, occupied, targets, f), ...);
    }
}

// The walk's step for one ray of FirstSliderOn: the code of the nearest
// piece on ray D from s when it is one of the Attacker's `sliders`, else 0.
// Most rays hold no such slider at all, so that cheap test comes before
// the bit scan.
template <Colour Attacker, Direction D>
inline uint8_t SliderOnRay(const Position& p, uint8_t s, Bitboard sliders) {
    if (!(RayTable<D>()[s] & sliders)) return 0;
    const int blocker = NearestBlocker<D>(s, p.all_piece);  // the ray holds a slider, so a blocker exists
    return (bit_mask[blocker] & sliders) ? Names<Attacker>(p)[blocker] : 0;
}

// The first of the Attacker's pieces of kind a or b found along the rays,
// in their order: its code, or 0. The walk stops at the first; looked up,
// the rays are read at once, and only two or more sliders found need the
// rays' order (each ray holds one at most).
template <Colour Attacker, Direction... Ds>
inline uint8_t FirstSliderOn(Directions<Ds...> rays, const Position& p, uint8_t s, uint8_t a, uint8_t b) {
    const Bitboard sliders = Pieces<Attacker>(p)[a] | Pieces<Attacker>(p)[b];
    if (!(lines_of<Directions<Ds...>>[s] & sliders)) return 0;
    if constexpr (looked_up<Directions<Ds...>>) {
        const Bitboard found = SliderAttacks(rays, s, p.all_piece) & sliders;
        if (!(found & (found - 1))) return found ? Names<Attacker>(p)[LowestSquare(found)] : 0;
        Bitboard first = 0;
        (void)((first = found & RayTable<Ds>()[s]) || ...);
        return Names<Attacker>(p)[LowestSquare(first)];
    } else {
        uint8_t code = 0;
        (void)((code = SliderOnRay<Attacker, Ds>(p, s, sliders)) || ...);
        return code;
    }
}

// Whether one of the Attacker's sliders attacks s. Looked up, both kinds
// at once: a test per kind would be a branch that follows no pattern. The
// walk stops at the first slider found, rooks' lines first.
template <Colour Attacker>
inline bool SlidersAttack(const Position& p, uint8_t s) {
    if constexpr (looked_up<RookDirections>) {
        const Bitboard* theirs = Pieces<Attacker>(p);
        return ((SliderAttacks(RookDirections{}, s, p.all_piece) & (theirs[ROOK] | theirs[QUEEN])) |
                (SliderAttacks(BishopDirections{}, s, p.all_piece) & (theirs[BISHOP] | theirs[QUEEN]))) != 0;
    } else {
        return FirstSliderOn<Attacker>(RookDirections{}, p, s, ROOK, QUEEN) != 0 ||
               FirstSliderOn<Attacker>(BishopDirections{}, p, s, BISHOP, QUEEN) != 0;
    }
}

// The squares strictly between a and b, which share one of a rook's or a
// bishop's rays: what a slider of that kind on either attacks with only
// the other in its way, on both sides (its other lines through a and b
// meet nowhere else; a queen's would, so the rays are one kind's).
template <Direction... Ds>
requires(std::is_same_v<Directions<Ds...>, RookDirections> ||
         std::is_same_v<Directions<Ds...>, BishopDirections>) inline Bitboard
    SquaresBetween(Directions<Ds...> rays, uint8_t a, uint8_t b) {
    return SliderAttacks(rays, a, bit_mask[b]) & SliderAttacks(rays, b, bit_mask[a]);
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
