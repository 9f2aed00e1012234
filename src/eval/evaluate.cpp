#include "eval/evaluate.h"

#include <bit>

#include "board/side.h"

namespace {

// The colour's own material; a king counts once, present or not.
template <Colour C>
int32_t Material(const Position& p) {
    const Bitboard* own = Pieces<C>(p);
    int32_t sum = own[KING] ? piece_value[KING] : 0;
    for (int code = PAWN; code <= QUEEN; ++code) sum += piece_value[code] * std::popcount(own[code]);
    return sum;
}

}  // namespace

int32_t MaterialScore(const Position& p) { return Material<White>(p) - Material<Black>(p); }
