#include "eval/evaluate.h"


#include "board/geometry.h"
#include "board/side.h"

namespace {

// The colour's own material; a king counts once, present or not.
template <Colour C>
int32_t Material(const Position& p) {
    const Bitboard* own = Pieces<C>(p);
    int32_t sum = own[KING] ? piece_value[KING] : 0;
    for (int code = PAWN; code <= QUEEN; ++code) sum += piece_value[code] * BitCount(own[code]);
    return sum;
}

// Books every piece of colour C in the sums, as if each had just been put on
// the board.
template <Colour C>
void CountPieces(EvalSums& sums, const Position& p) {
    for (uint8_t code = PAWN; code <= KING; ++code) {
        ForEachSquare(Pieces<C>(p)[code], [&](uint8_t s) { SumsAdd<C>(sums, code, s); });
    }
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
