#include "eval/evaluate.h"

#include "board/geometry.h"
#include "board/side.h"

namespace {

// Books every piece of colour C in the sums, as if each had just been put on
// the board.
template <Colour C>
void CountPieces(EvalSums& sums, const Position& p) {
    for (uint8_t code = PAWN; code <= KING; ++code) SumsAddAll<C>(sums, p, code);
}

}  // namespace

int32_t MaterialScore(const Position& p) { return Material<White>(p) - Material<Black>(p); }

EvalSums CountEvalSums(const Position& p) {
    EvalSums sums{};
    CountPieces<White>(sums, p);
    CountPieces<Black>(sums, p);
    return sums;
}

void RecountEval(Position& p) {
    p.eval = MaterialScore(p);
    p.sums = CountEvalSums(p);
}
