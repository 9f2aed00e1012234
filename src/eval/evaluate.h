// Static evaluation, White's point of view. The full static score of a
// position is Evaluate(position) + position.eval. Both read running values
// of the record: eval set to MaterialScore and sums to CountEvalSums, as a
// search sets them when it starts and make and unmake keep them.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "eval/kings.h"
#include "eval/pawns.h"
#include "eval/pieces.h"
#include "eval/sums.h"

// The positional part: king placement and shelter, pawn structure, knights,
// bishops and rook file mobility. Always inlined: the quiescence search
// calls it at every node, and inside that frame it needs no call nor
// registers saved of its own. The terms are written in the order that
// compiles shortest and runs fastest of those measured: the rook fill, the
// pawn term with its cache, then the kings.
[[gnu::always_inline, gnu::flatten]] inline int32_t Evaluate(const Position& p) {
    const int32_t rook_balance = RookMobilityBalance(p);
    int32_t score = 0;
    const uint16_t non_pawn_white = p.sums.white_phase;
    const uint16_t non_pawn_black = p.sums.black_phase;
    EvaluatePawns(p, score, non_pawn_white, non_pawn_black);
    EvaluateKings(p, score, non_pawn_white, non_pawn_black);
    EvaluatePieces(p, score, rook_balance);
    return score;
}

// The material balance from scratch (the value make/unmake keep in eval).
int32_t MaterialScore(const Position& position);

// Sets eval and sums from the board, as a search does when it starts.
void RecountEval(Position& position);
