// Check detection: is the king of colour C attacked?
#pragma once

#include "board/side.h"
#include "movegen/slider_attacks.h"

// 0 when C's king is not attacked, else the code of the first attacker
// found, looking at rook lines, bishop lines, knights, king and pawns in
// that order. A side without a king is never in check. Defined in the
// header so that every search and perft loop can inline it: it runs after
// nearly every move.
template <Colour C>
inline uint8_t InCheck(const Position& p) {
    constexpr Colour Them = Opponent<C>;
    const Bitboard king_set = Pieces<C>(p)[KING];
    if (!king_set) return 0;  // no king, nothing to attack
    const uint8_t k = LowestSquare(king_set);
    const Bitboard* theirs = Pieces<Them>(p);
    if (const uint8_t code = FirstSliderOn<Them>(RookDirections{}, p, k, ROOK, QUEEN)) return code;
    if (const uint8_t code = FirstSliderOn<Them>(BishopDirections{}, p, k, BISHOP, QUEEN)) return code;
    if (knight_attacks[k] & theirs[KNIGHT]) return KNIGHT;
    if (king_attacks[k] & theirs[KING]) return KING;
    if (enemy_pawn_squares<C>[k] & theirs[PAWN]) return PAWN;
    return 0;
}

// The rays of the given directions from k that hold one of `sliders`.
template <Direction... Ds>
inline Bitboard RaysHolding(Directions<Ds...>, uint8_t k, Bitboard sliders) {
    if (!(lines_of<Directions<Ds...>>[k] & sliders)) return 0;
    return ((RayTable<Ds>()[k] & sliders ? RayTable<Ds>()[k] : 0) | ...);
}

// The from-squares whose moves need InCheck afterwards to know whether they
// left C's king attacked, given whether it was attacked before them. When it
// was not, a move can expose the king only by moving a king or by vacating a
// square between the king and an enemy slider that moves along that ray (a
// rook or queen on a file or rank, a bishop or queen on a diagonal); pieces
// landing on other squares only block, and a capture only removes
// attackers. So only the rays from the king that hold such a slider count.
// En passant also empties the victim's square: when the position allows it,
// every pawn on the rank it is taken from is tested, whatever it does. A
// side without a king is never in check, so nothing needs testing.
template <Colour C>
Bitboard SquaresNeedingCheckTest(const Position& position, bool in_check) {
    const Bitboard kings = Pieces<C>(position)[KING];
    if (!kings) return 0;
    if (in_check) return ~Bitboard{0};
    const uint8_t k = LowestSquare(kings);
    const Bitboard* theirs = Pieces<Opponent<C>>(position);
    Bitboard squares = kings | RaysHolding(RookDirections{}, k, theirs[ROOK] | theirs[QUEEN]) |
                       RaysHolding(BishopDirections{}, k, theirs[BISHOP] | theirs[QUEEN]);
    if (position.taking_passage_yes) squares |= Pieces<C>(position)[PAWN] & (Bitboard{0xFF} << (8 * Side<C>::en_passant_rank));
    return squares;
}

// Whether a move needs InCheck after it, given the position's
// SquaresNeedingCheckTest: one bit test on its from-square.
inline bool NeedsCheckTest(Bitboard squares, Move move) { return (squares & bit_mask[MoveFrom(move)]) != 0; }
