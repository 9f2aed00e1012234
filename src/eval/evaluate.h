// Static evaluation, White's point of view. The full static score of a
// position, StaticScore, is Evaluate(position) + position.eval. Both read
// running values of the record: eval set to MaterialScore and sums to
// CountEvalSums, as a search sets them when it starts and make and unmake
// keep them.
#pragma once

#include <cstdint>

#include "board/side.h"
#include "board/types.h"
#include "eval/kings.h"
#include "eval/pawns.h"
#include "eval/pieces.h"
#include "eval/sums.h"
#include "eval/term_sink.h"

// The positional part: king placement and shelter, pawn structure, knights,
// bishops and rook file mobility, each term handed to the sink as it is
// added (see term_sink.h). Always inlined: the quiescence search calls it at
// every node, and inside that frame it needs no call nor registers saved of
// its own. The terms are written in the order that compiles shortest and
// runs fastest of those measured: the rook fill, the pawn term with its
// cache, then the kings.
template <typename Sink>
[[gnu::always_inline, gnu::flatten]] inline int32_t EvaluateTerms(const Position& p, Sink sink) {
    const int32_t rook_balance = RookMobilityBalance(p, sink);
    int32_t score = 0;
    const uint16_t non_pawn_white = p.sums.white_phase;
    const uint16_t non_pawn_black = p.sums.black_phase;
    EvaluatePawns(p, score, non_pawn_white, non_pawn_black, sink);
    EvaluateKings(p, score, non_pawn_white, non_pawn_black, sink);
    EvaluatePieces(p, score, rook_balance, sink);
    return score;
}

// The positional part as the search scores it, with nothing traced.
[[gnu::always_inline, gnu::flatten]] inline int32_t Evaluate(const Position& p) { return EvaluateTerms(p, NoTrace{}); }

// The full static score, White's view, on which the quiescence search
// stands pat: the positional part and the running material balance.
template <typename Sink = NoTrace>
[[gnu::always_inline, gnu::flatten]] inline int32_t StaticScore(const Position& p, Sink sink = {}) {
    return EvaluateTerms(p, sink) + p.eval;
}

// The colour's own material; a king counts once, present or not.
template <Colour C>
int32_t Material(const Position& p) {
    const Bitboard* own = Pieces<C>(p);
    int32_t sum = own[KING] ? piece_value[KING] : 0;
    for (int code = PAWN; code <= QUEEN; ++code) sum += piece_value[code] * BitCount(own[code]);
    return sum;
}

// The material balance from scratch (the value make/unmake keep in eval).
int32_t MaterialScore(const Position& position);

// Sets eval and sums from the board, as a search does when it starts.
void RecountEval(Position& position);
