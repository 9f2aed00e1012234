/*
 * Plays the board part of castling, en passant and promotions for colour C, after MakeMove has
 * saved the state bytes and sums and set the side to move. Each case edits squares through the
 * board helpers and keeps eval in the mover's material sign. The function rebuilds all_piece once
 * at the end rather than tracking each square edit.
 */
#include "makemove/make_move.h"

namespace {

using namespace make_detail;

template <Colour C>
void Promote(Position& p, unsigned from, unsigned to, uint8_t new_piece) {
    Lift<C>(p, from);
    Drop<C>(p, new_piece, to);
    // The mover gains the promoted piece's value and loses the pawn's.
    p.eval += Side<C>::material_sign * (piece_value[new_piece] - piece_value[PAWN]);
    SumsAdd<C>(p.sums, new_piece, to);  // a pawn counts in neither sum
}

}  // namespace

template <Colour C>
void MakeRareMove(Position& p, Move m) {
    using S = Side<C>;
    const unsigned type = MoveType(m), from = MoveFrom(m), to = MoveTo(m);
    switch (type) {
        case MOVE_CASTLE_QUEEN:
            MoveKingAndRook<C>(p, from, to, S::queen_rook_from, S::queen_rook_to);
            // Castling spends both rights, whichever side it goes to.
            CastleQueenSide<C>(p) = 0;
            CastleKingSide<C>(p) = 0;
            break;
        case MOVE_CASTLE_KING:
            MoveKingAndRook<C>(p, from, to, S::king_rook_from, S::king_rook_to);
            CastleQueenSide<C>(p) = 0;
            CastleKingSide<C>(p) = 0;
            break;
        case MOVE_EN_PASSANT:
            Relocate<C>(p, Names<C>(p)[from], from, to);
            // The captured pawn stands beside the mover, en_passant_victim away from the target
            // square.
            Lift<Opponent<C>>(p, to + S::en_passant_victim);
            // A pawn counts in neither sum, so only eval needs the victim's value.
            p.eval += S::material_sign * piece_value[PAWN];
            break;
        case MOVE_PROMOTE_KNIGHT:
        case MOVE_PROMOTE_BISHOP:
        case MOVE_PROMOTE_ROOK:
        case MOVE_PROMOTE_QUEEN: Promote<C>(p, from, to, PromotedPiece(type)); break;
        case MOVE_CAPTURE_PROMOTE_KNIGHT:
        case MOVE_CAPTURE_PROMOTE_BISHOP:
        case MOVE_CAPTURE_PROMOTE_ROOK:
        case MOVE_CAPTURE_PROMOTE_QUEEN:
            // The victim comes off first, so the target square is empty when Promote drops the new
            // piece there.
            TakeVictim<C>(p, to);
            Promote<C>(p, from, to, PromotedPiece(type));
            // Taking a rook on its corner also costs the opponent that right.
            DropTheirRookRights<C>(p, MoveCaptured(m), to);
            break;
        default: break;
    }
    p.all_piece = p.all_white_piece | p.all_black_piece;
}

// Defined only here, so both colours are instantiated explicitly.
template void MakeRareMove<White>(Position&, Move);
template void MakeRareMove<Black>(Position&, Move);
