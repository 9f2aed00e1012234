// The evaluation's running sums (EvalSums in the position record): each
// side's phase material and the knight and bishop square tables. They change
// only with the pieces a move lifts, puts down or moves, so make updates them
// by those pieces alone instead of the evaluation counting the whole board.
#pragma once

#include <array>
#include <cstdint>

#include "board/side.h"
#include "board/types.h"
#include "eval/tables.h"

namespace sums_detail {

// What each piece counts towards its side's phase material, by piece code.
inline constexpr uint16_t phase_weight[7] = {0, 0, 400, 400, 600, 1200, 0};

// The knight and bishop tables by piece code; the other pieces' rows are
// zero, so a move of any piece can be booked without a test of its kind.
// The tables are the same for both colours at a piece's own square.
using SquareScores = std::array<std::array<int8_t, 64>, 7>;
constexpr SquareScores MinorScoreTables() {
    SquareScores tables{};
    tables[KNIGHT] = knight_table;
    tables[BISHOP] = bishop_table;
    return tables;
}
inline constexpr SquareScores minor_score = MinorScoreTables();

template <Colour C>
constexpr uint16_t& PhaseOf(EvalSums& sums) {
    if constexpr (C == White) return sums.white_phase;
    else return sums.black_phase;
}

}  // namespace sums_detail

// Colour C's piece went from one square to another.
template <Colour C>
inline void SumsMove(EvalSums& sums, uint8_t piece, unsigned from, unsigned to) {
    using sums_detail::minor_score;
    sums.minor_score += Side<C>::material_sign * (minor_score[piece][to] - minor_score[piece][from]);
}

// Colour C's piece was put on square s (a promotion's new piece).
template <Colour C>
inline void SumsAdd(EvalSums& sums, uint8_t piece, unsigned s) {
    using namespace sums_detail;
    PhaseOf<C>(sums) += phase_weight[piece];
    sums.minor_score += Side<C>::material_sign * minor_score[piece][s];
}

// Colour C's piece was taken off square s.
template <Colour C>
inline void SumsRemove(EvalSums& sums, uint8_t piece, unsigned s) {
    using namespace sums_detail;
    PhaseOf<C>(sums) -= phase_weight[piece];
    sums.minor_score -= Side<C>::material_sign * minor_score[piece][s];
}

// Books colour C's pieces of one kind in the sums, as if each had just been
// put on the board.
template <Colour C>
inline void SumsAddAll(EvalSums& sums, const Position& p, uint8_t piece) {
    ForEachSquare(Pieces<C>(p)[piece], [&](uint8_t s) { SumsAdd<C>(sums, piece, s); });
}

// Colour C's share of the knight and bishop sum from its pieces of one
// kind, from C's own view.
template <Colour C>
inline int32_t MinorTableSum(const Position& p, uint8_t piece) {
    EvalSums sums{};
    SumsAddAll<C>(sums, p, piece);
    return Side<C>::material_sign * sums.minor_score;
}

// The sums counted from the board; a search sets them so before it starts,
// as it sets eval.
EvalSums CountEvalSums(const Position& position);
