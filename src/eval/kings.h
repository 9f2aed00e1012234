// King placement and shelter: before the endgame a king on its first rank
// at the wings, with own pieces in front of it; in the endgame a central king.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "board/side.h"
#include "board/types.h"
#include "eval/phase.h"
#include "eval/tables.h"
#include "eval/term_sink.h"

namespace kings_detail {

inline constexpr int32_t shelter_penalty = 20;      // per shelter square without an own piece
inline constexpr int32_t shelter_square_count = 3;  // squares off the board count as empty

// The tables below have a 65th entry, for the square number 64 that a side
// without a king reads (the bit scan of an empty set gives 64): it scores 0
// in both forms and has no shelter, so no test of the king's presence is
// needed.
inline constexpr int KING_SQUARES = 65;
template <typename T>
using KingTable = std::array<T, KING_SQUARES>;

// The three squares one rank in front of a king at k: k + forward - 1,
// k + forward, k + forward + 1. They come from plain arithmetic on the
// square number, so on the edge files one of them wraps to the far side of
// the board: for White an a-file king's k + 7 is the h-file square of its
// own rank and an h-file king's k + 9 the a-file square two ranks up; for
// Black an h-file king's k - 7 is on its own rank and an a-file king's k - 9
// two ranks down. The two colours' wraps are therefore not mirror images.
// Squares past 63 or below 0 are left out, which makes them count as empty.
constexpr KingTable<Bitboard> ShelterSquares(int forward) {
    KingTable<Bitboard> table{};
    for (int k = 0; k < 64; ++k) {
        for (int s = k + forward - 1; s <= k + forward + 1; ++s) {
            if (s >= 0 && s < 64) table[k] |= Bitboard{1} << s;
        }
    }
    return table;
}

// The shelter squares of each colour's king, in front of it as its pawns see it.
template <Colour C>
inline constexpr KingTable<Bitboard> shelter_squares = ShelterSquares(Side<C>::forward);

// The endgame table, and the middlegame table less the penalty for a
// shelter with no own piece at all, so that each sheltering piece adds the
// penalty back.
constexpr KingTable<int8_t> KingTableEnd() {
    KingTable<int8_t> table{};
    for (int s = 0; s < 64; ++s) table[s] = king_table_end[s];
    return table;
}
constexpr KingTable<int8_t> KingTableUnsheltered() {
    KingTable<int8_t> table{};
    for (int s = 0; s < 64; ++s)
        table[s] = static_cast<int8_t>(king_table_middle[s] - shelter_square_count * shelter_penalty);
    return table;
}
inline constexpr KingTable<int8_t> king_end = KingTableEnd();
inline constexpr KingTable<int8_t> king_unsheltered = KingTableUnsheltered();

// The middlegame form of C's king score, its king on k. Any own piece
// shelters, not only a pawn.
template <Colour C>
int32_t MiddlegameKingScore(const Position& p, unsigned k) {
    return king_unsheltered[k] + shelter_penalty * BitCount(shelter_squares<C>[k] & Occupancy<C>(p));
}

// The middlegame king score in its two parts, for a trace: the shelter's
// part is the penalty for each of the three squares without an own piece
// (what the table of the unsheltered king takes off), the square's part is
// the rest. A side without a king (k = 64) has neither.
template <Colour C, typename Sink>
void TraceMiddlegameKing(const Position& p, unsigned k, Sink sink) {
    const int32_t score = MiddlegameKingScore<C>(p, k);
    const int32_t shelter = k < 64 ? score - king_unsheltered[k] - shelter_square_count * shelter_penalty : 0;
    sink.template Add<C>(TERM_KING_SHELTER, shelter);
    sink.template Add<C>(TERM_KING_SQUARE, score - shelter);
}

// The colour's own king score (positive is good for that colour).
template <Colour C, typename Sink>
int32_t KingScore(const Position& p, bool endgame, Sink sink) {
    const unsigned k = static_cast<unsigned>(std::countr_zero(Pieces<C>(p)[KING]));
    // The middlegame form, the common one, comes first.
    if (!endgame) {
        if constexpr (Sink::active) TraceMiddlegameKing<C>(p, k, sink);
        return MiddlegameKingScore<C>(p, k);
    }
    if constexpr (Sink::active) sink.template Add<C>(TERM_KING_SQUARE, king_end[k]);
    return king_end[k];
}

}  // namespace kings_detail

// Adds White's king score to `score` and subtracts Black's. A side without
// a king adds nothing. Inline, as the whole evaluation is: it runs inside the
// quiescence search's frame.
template <typename Sink = NoTrace>
[[gnu::always_inline]] inline void EvaluateKings(const Position& p, int32_t& score, uint16_t non_pawn_white,
                                                 uint16_t non_pawn_black, Sink sink = {}) {
    using kings_detail::KingScore;
    score += KingScore<White>(p, InEndgame<White>(non_pawn_white, non_pawn_black), sink);
    score -= KingScore<Black>(p, InEndgame<Black>(non_pawn_white, non_pawn_black), sink);
}
