// Check detection: is the king of colour C attacked?
#pragma once

#include <array>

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

// The opponent's knights, king and pawns attacking C's king on k.
template <Colour C>
inline Bitboard LeaperAttackers(const Position& p, uint8_t k) {
    const Bitboard* theirs = Pieces<Opponent<C>>(p);
    return (knight_attacks[k] & theirs[KNIGHT]) | (king_attacks[k] & theirs[KING]) |
           (enemy_pawn_squares<C>[k] & theirs[PAWN]);
}

// Whether C's king is attacked: InCheck<C> != 0, with every kind of
// attacker looked up at once. The searches test after most moves and
// mostly find no attacker; InCheck's early return per kind is a branch
// that follows no pattern, and a missed guess costs more than the lookups.
template <Colour C>
inline bool KingAttacked(const Position& p) {
    const Bitboard king_set = Pieces<C>(p)[KING];
    if (!king_set) return false;  // no king, nothing to attack
    const uint8_t k = LowestSquare(king_set);
    return SlidersAttack<Opponent<C>>(p, k) | (LeaperAttackers<C>(p, k) != 0);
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
    if (position.state.taking_passage_yes)
        squares |= Pieces<C>(position)[PAWN] & (Bitboard{0xFF} << (8 * Side<C>::en_passant_rank));
    return squares;
}

// Checks given along the rays from k by the Attacker's pieces of kind a or
// b: each such slider standing nearest on its ray counts one check, and
// the squares from k up to and including the slider join `squares`.
template <Colour Attacker, Direction... Ds>
inline void SliderChecks(Directions<Ds...> rays, const Position& p, uint8_t k, uint8_t a, uint8_t b, Bitboard& squares,
                         int& checks) {
    const Bitboard sliders = Pieces<Attacker>(p)[a] | Pieces<Attacker>(p)[b];
    ForEachSliderTarget(rays, k, p.all_piece, sliders, [&](uint8_t slider) {
        squares |= SquaresBetween(rays, k, slider) | bit_mask[slider];
        ++checks;
    });
}

// Where a move of C's other than a king move or an en-passant capture must
// land if it is to leave C's checked king unattacked: the square of the one
// piece giving check and, when that piece is a slider, the squares between
// it and the king. A move landing anywhere else leaves that attacker where
// it was and its line as open as before (leaving a square opens lines, it
// never closes one), so InCheck would find the king attacked after it. In
// double check no such move helps: it takes at most one attacker, and the
// square it lands on cannot lie between the king and the other (that one
// would then not have been attacking). Every square when the king is not
// in check after all, or there is no king, so that no move is ruled out
// that InCheck would not rule out.
template <Colour C>
Bitboard EvasionSquares(const Position& p) {
    constexpr Colour Them = Opponent<C>;
    const Bitboard kings = Pieces<C>(p)[KING];
    if (!kings) return ~Bitboard{0};
    const uint8_t k = LowestSquare(kings);
    Bitboard squares = LeaperAttackers<C>(p, k);
    int checks = BitCount(squares);
    SliderChecks<Them>(RookDirections{}, p, k, ROOK, QUEEN, squares, checks);
    SliderChecks<Them>(BishopDirections{}, p, k, BISHOP, QUEEN, squares, checks);
    if (checks == 0) return ~Bitboard{0};
    return checks == 1 ? squares : 0;
}

// Whether C's move, in a node whose king is in check with the given
// EvasionSquares, is sure to leave the king attacked without being made.
// King moves and en-passant captures are always made and tested.
inline bool CannotAnswerCheck(Bitboard evasion_squares, Move move) {
    return !(evasion_squares & bit_mask[MoveTo(move)]) && MovePiece(move) != KING && MoveType(move) != MOVE_EN_PASSANT;
}

// Whether a move needs InCheck after it, given the position's
// SquaresNeedingCheckTest: one bit test on its from-square.
inline bool NeedsCheckTest(Bitboard squares, Move move) { return (squares & bit_mask[MoveFrom(move)]) != 0; }

// For each piece code, the squares from which that piece of colour C could
// attack a king on k on an empty board: a superset of where a move must
// land to give check with the piece it moves.
template <Colour C>
constexpr std::array<SquareTable, 7> CheckingSquares() {
    std::array<SquareTable, 7> t{};
    for (int k = 0; k < 64; ++k) {
        t[PAWN][k] = enemy_pawn_squares<Opponent<C>>[k];
        t[KNIGHT][k] = knight_attacks[k];
        t[BISHOP][k] = lines_of<BishopDirections>[k];
        t[ROOK][k] = lines_of<RookDirections>[k];
        t[QUEEN][k] = lines_of<QueenDirections>[k];
        t[KING][k] = king_attacks[k];
    }
    return t;
}
template <Colour C>
inline constexpr std::array<SquareTable, 7> checking_squares = CheckingSquares<C>();

// What a node of colour C needs to tell, for most of its moves, that they
// cannot give check without a check test afterwards. It relies on the
// opponent's king not being attacked before the move, which holds in every
// node the search reaches by legal moves.
struct CheckScreen {
    Bitboard king;        // the opponent's kings (InCheck looks at the lowest)
    uint8_t square;       // its lowest king's square
    Bitboard uncovering;  // the lines through that square: leaving one may uncover a slider
};

template <Colour C>
CheckScreen CheckScreenFor(const Position& position) {
    CheckScreen screen{Pieces<Opponent<C>>(position)[KING], 0, 0};
    if (!screen.king) return screen;
    screen.square = LowestSquare(screen.king);
    screen.uncovering = lines_of<QueenDirections>[screen.square];
    return screen;
}

// Whether C's move, already made on `position`, attacks the opponent's
// king: the same answer as KingAttacked<Opponent<C>>. A quiet move or a
// plain capture can do so only with the piece it moves, landing on one of
// its checking squares, or by leaving a square between the king and one of
// C's sliders; every other move, and every move that passes that screen,
// gets the full test.
template <Colour C>
inline bool GivesCheck(const Position& position, const CheckScreen& screen, Move move) {
    if (!screen.king) return false;
    const uint8_t type = MoveType(move);
    if ((type == MOVE_QUIET || type == MOVE_CAPTURE) && !((screen.uncovering >> MoveFrom(move)) & 1) &&
        !((checking_squares<C>[MovePiece(move)][screen.square] >> MoveTo(move)) & 1)) {
        return false;
    }
    return KingAttacked<Opponent<C>>(position);
}
