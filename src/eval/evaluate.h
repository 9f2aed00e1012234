// Static evaluation, White's point of view. The full static score of a
// position is Evaluate(position) + position.eval.
#pragma once

#include <bit>
#include <cstdint>

#include "board/side.h"
#include "board/types.h"
#include "eval/kings.h"
#include "eval/pawns.h"
#include "eval/pieces.h"

namespace evaluate_detail {

// What each piece counts towards its side's phase material; only the low
// 16 bits of a sum are kept.
inline constexpr int32_t minor_phase = 400, rook_phase = 600, queen_phase = 1200;

// The phase material of a colour. Knights and bishops count the same, and
// never share a square, so one popcount counts both.
template <Colour C>
uint16_t NonPawnMaterial(const Position& p) {
    const Bitboard* own = Pieces<C>(p);
    return static_cast<uint16_t>(minor_phase * std::popcount(own[KNIGHT] | own[BISHOP]) +
                                 rook_phase * std::popcount(own[ROOK]) + queen_phase * std::popcount(own[QUEEN]));
}

}  // namespace evaluate_detail

// The positional part: king placement and shelter, pawn structure, knights,
// bishops and rook file mobility. Always inlined: the quiescence search
// calls it at every node, and inside that frame it needs no call nor
// registers saved of its own.
[[gnu::always_inline, gnu::flatten]] inline int32_t Evaluate(const Position& p) {
    int32_t score = 0;
    const uint16_t non_pawn_white = evaluate_detail::NonPawnMaterial<White>(p);
    const uint16_t non_pawn_black = evaluate_detail::NonPawnMaterial<Black>(p);
    EvaluateKings(p, score, non_pawn_white, non_pawn_black);
    EvaluatePawns(p, score, non_pawn_white, non_pawn_black);
    EvaluatePieces(p, score);
    return score;
}

// The material balance from scratch (the value make/unmake keep in eval).
int32_t MaterialScore(const Position& position);
