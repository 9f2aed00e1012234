// Compile-time colours and everything that differs between them. Every
// colour twin is one template over `Colour`; a body reads the same for
// White and Black and takes what differs from `Side<C>`, with no run-time
// test. Most of Side<C> is White's board turned upside down and is derived
// from the colour; the few places where Black is not a plain mirror are
// listed at the end of the record, each with its reason. Traits that only
// the search needs live in the search.
#pragma once

#include <type_traits>

#include "board/geometry.h"
#include "board/types.h"

enum Colour : uint8_t { Black = 0, White = 1 };

template <Colour C>
inline constexpr Colour Opponent = C == White ? Black : White;

// The colour's own fields of the position record.
template <Colour C>
constexpr Bitboard& Occupancy(Position& p) {
    if constexpr (C == White) return p.all_white_piece;
    else return p.all_black_piece;
}
template <Colour C>
constexpr const Bitboard& Occupancy(const Position& p) {
    if constexpr (C == White) return p.all_white_piece;
    else return p.all_black_piece;
}
template <Colour C>
constexpr Bitboard* Pieces(Position& p) {
    if constexpr (C == White) return p.white_piece;
    else return p.black_piece;
}
template <Colour C>
constexpr const Bitboard* Pieces(const Position& p) {
    if constexpr (C == White) return p.white_piece;
    else return p.black_piece;
}
template <Colour C>
constexpr uint8_t* Names(Position& p) {
    if constexpr (C == White) return p.white_name_from_coord;
    else return p.black_name_from_coord;
}
template <Colour C>
constexpr const uint8_t* Names(const Position& p) {
    if constexpr (C == White) return p.white_name_from_coord;
    else return p.black_name_from_coord;
}
template <Colour C>
constexpr uint8_t& CastleQueenSide(Position& p) {
    if constexpr (C == White) return p.state.castling_Q;
    else return p.state.castling_q;
}
template <Colour C>
constexpr uint8_t& CastleKingSide(Position& p) {
    if constexpr (C == White) return p.state.castling_K;
    else return p.state.castling_k;
}

// The one crossing from the run-time side to move to the compile-time
// colour: calls f.template operator()<C>() for the side to move.
template <typename F>
decltype(auto) ForSideToMove(const Position& p, F&& f) {
    if (p.state.colour_move == 1) return f.template operator()<White>();
    return f.template operator()<Black>();
}

// A diagonal pawn step of `offset` squares, impossible from `excluded_file`
// (the step would wrap round the board's edge).
struct DiagonalStep {
    int8_t offset;
    uint8_t excluded_file;
};

// One castling move: the right that allows it, the squares that must be
// empty, the squares that must not be attacked (tested in this order) and
// the king's target.
struct CastleMove {
    uint8_t StateBytes::*right;
    Bitboard must_be_empty;
    uint8_t tested[3];
    uint8_t king_to;
};

template <Colour C>
struct Side {
    static constexpr bool white = C == White;

    // --- The mirror of White's board ---
    static constexpr int8_t forward = white ? 8 : -8;      // a pawn's step
    static constexpr int8_t double_push = 2 * forward;     // to - from of a double step
    static constexpr int8_t en_passant_victim = -forward;  // the pawn taken stands behind the target square
    static constexpr uint8_t home_rank = white ? 0 : 7;
    static constexpr uint8_t start_rank = white ? 1 : 6;       // double steps leave from here
    static constexpr uint8_t promotion_rank = white ? 6 : 1;   // the rank a promoting pawn leaves
    static constexpr uint8_t en_passant_rank = white ? 4 : 3;  // where a pawn that can take en passant stands
    static constexpr uint8_t last_rank = white ? 7 : 0;
    static constexpr const SquareTable& pawn_attacks = white ? pawn_attacks_white : pawn_attacks_black;
    static constexpr int32_t material_sign = white ? 1 : -1;  // the mover's material, seen from White

    // The rooks of both castlings, and the corners whose rooks carry the
    // opponent's rights (a rook taken there costs the opponent that right).
    static constexpr uint8_t home = 8 * home_rank;  // the a-file square of the home rank
    static constexpr uint8_t queen_rook_from = home, queen_rook_to = home + 3;
    static constexpr uint8_t king_rook_from = home + 7, king_rook_to = home + 5;
    static constexpr uint8_t their_queen_corner = 56 - home, their_king_corner = 63 - home;
    static constexpr CastleMove queen_side = {white ? &StateBytes::castling_Q : &StateBytes::castling_q,
                                              bit_mask[home + 1] | bit_mask[home + 2] | bit_mask[home + 3],
                                              {home + 2, home + 3, home + 4},
                                              home + 2};
    static constexpr CastleMove king_side = {white ? &StateBytes::castling_K : &StateBytes::castling_k,
                                             bit_mask[home + 5] | bit_mask[home + 6],
                                             {home + 4, home + 5, home + 6},
                                             home + 6};

    // The squares from which an enemy pawn attacks square s: one rank
    // ahead, diagonally. Which of the two is looked at first never matters.
    static constexpr DiagonalStep enemy_pawn_steps[2] = {{forward - 1, 0}, {forward + 1, 7}};

    // Every square behind some piece of the set on its own file, looking
    // from C's side: the squares that have one of them ahead.
    static constexpr Bitboard FillBehind(Bitboard b) {
        if constexpr (white) {
            b = b >> 8;
            b |= b >> 8;
            b |= b >> 16;
            return b | b >> 32;
        } else {
            b = b << 8;
            b |= b << 8;
            b |= b << 16;
            return b | b << 32;
        }
    }

    // Pawn steps are written lowest target square first, which for Black
    // puts the double step (two ranks down) before the single step.
    static constexpr bool double_step_first = !white;

    // --- Where Black is not a plain mirror of White ---

    // The two en-passant captures are tried east first for White but west
    // first for Black. At most one can hold, but the order is the engine's
    // own and is kept.
    static constexpr DiagonalStep en_passant_tests[2] = {white ? DiagonalStep{9, 7} : DiagonalStep{-9, 0},
                                                         white ? DiagonalStep{7, 0} : DiagonalStep{-7, 7}};

    // The castling-square test looks only along the rays pointing away from
    // the home rank, in an order of its own for each colour: the first
    // slider found decides which attacker code the test returns.
    using castle_rook_rays = std::conditional_t<white, Directions<NORTH, WEST, EAST>, Directions<WEST, SOUTH, EAST>>;
    using castle_bishop_rays =
        std::conditional_t<white, Directions<NORTH_EAST, NORTH_WEST>, Directions<SOUTH_WEST, SOUTH_EAST>>;

    // Black reads the pawn tables turned about the centre of the board
    // (63 - s), not mirrored rank by rank as a plain mirror would (s ^ 56):
    // the tables differ from file to file as well as from rank to rank.
    static constexpr uint8_t PawnTableSquare(uint8_t s) { return white ? s : 63 - s; }
};
