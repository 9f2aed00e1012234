/*
 * Takes back the board part of castling, en passant and promotions, mirroring MakeRareMove. State
 * bytes and sums come back from the undo record in UnmakeMove, so only squares and eval change
 * here. all_piece is rebuilt from both colours at the end.
 */
#include "makemove/make_move.h"

namespace {

using namespace make_detail;

// The promoted piece is read from the board, so one path serves all four
// promotion types.
template <Colour C>
void Unpromote(Position& p, unsigned from, unsigned to) {
    // Lift returns the code it removed, which is the promoted piece.
    const uint8_t promoted = Lift<C>(p, to);
    Drop<C>(p, PAWN, from);
    // The exact reverse of the eval change that Promote made.
    p.eval += Side<C>::material_sign * (piece_value[PAWN] - piece_value[promoted]);
}

}  // namespace

template <Colour C>
void UnmakeRareMove(Position& p, Move m) {
    using S = Side<C>;
    const unsigned type = MoveType(m), from = MoveFrom(m), to = MoveTo(m);
    switch (type) {
        // Running the king and rook steps with from and to swapped puts both pieces back.
        case MOVE_CASTLE_QUEEN: MoveKingAndRook<C>(p, to, from, S::queen_rook_to, S::queen_rook_from); break;
        case MOVE_CASTLE_KING: MoveKingAndRook<C>(p, to, from, S::king_rook_to, S::king_rook_from); break;
        case MOVE_EN_PASSANT:
            Relocate<C>(p, Names<C>(p)[to], to, from);
            ReturnVictim<C>(p, MoveCaptured(m), to + S::en_passant_victim);
            break;
        case MOVE_PROMOTE_KNIGHT:
        case MOVE_PROMOTE_BISHOP:
        case MOVE_PROMOTE_ROOK:
        case MOVE_PROMOTE_QUEEN: Unpromote<C>(p, from, to); break;
        case MOVE_CAPTURE_PROMOTE_KNIGHT:
        case MOVE_CAPTURE_PROMOTE_BISHOP:
        case MOVE_CAPTURE_PROMOTE_ROOK:
        case MOVE_CAPTURE_PROMOTE_QUEEN:
            // The promoted piece must leave the target square before the victim is dropped back
            // onto it.
            Unpromote<C>(p, from, to);
            ReturnVictim<C>(p, MoveCaptured(m), to);
            break;
        default: break;
    }
    p.all_piece = p.all_white_piece | p.all_black_piece;
}

// Instantiated here for both colours.
template void UnmakeRareMove<White>(Position&, Move);
template void UnmakeRareMove<Black>(Position&, Move);
