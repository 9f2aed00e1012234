#include "makemove/make_move.h"

#include "makemove/board_edits.h"

namespace {

// A king move loses both rights; a rook leaving its corner loses that
// side's right, whichever rook it is, since the rights are never checked
// against the board again.
template <Colour C>
void DropOwnRights(Position& p, uint8_t piece, unsigned from) {
    using S = Side<C>;
    if (piece == KING) {
        CastleQueenSide<C>(p) = 0;
        CastleKingSide<C>(p) = 0;
    } else if (piece == ROOK) {
        if (from == S::queen_rook_from) CastleQueenSide<C>(p) = 0;
        if (from == S::king_rook_from) CastleKingSide<C>(p) = 0;
    }
}

// A rook taken on the opponent's corner takes the opponent's right with it.
template <Colour C>
void DropTheirRookRights(Position& p, uint8_t captured, unsigned to) {
    using S = Side<C>;
    if (captured != ROOK) return;
    if (to == S::their_queen_corner) CastleQueenSide<Opponent<C>>(p) = 0;
    if (to == S::their_king_corner) CastleKingSide<Opponent<C>>(p) = 0;
}

// Removes the opponent's piece on `to` and books its value for the mover.
template <Colour C>
void TakeVictim(Position& p, unsigned to) {
    const uint8_t victim = Lift<Opponent<C>>(p, to);
    p.eval += Side<C>::material_sign * piece_value[victim];
}

template <Colour C>
void Promote(Position& p, unsigned from, unsigned to, uint8_t new_piece) {
    Lift<C>(p, from);
    Drop<C>(p, new_piece, to);
    p.eval += Side<C>::material_sign * (piece_value[new_piece] - piece_value[PAWN]);
}

}  // namespace

template <Colour C>
void MakeMove(Position& p, const MoveList& list, uint8_t index, UndoRecord& undo) {
    using S = Side<C>;
    const Move m = list.moves[index];
    const unsigned type = MoveType(m), from = MoveFrom(m), to = MoveTo(m);

    CopyRights(undo, p);
    p.colour_move = Opponent<C>;
    // Only a double step sets a new square; x and y keep their old values
    // otherwise, which the unmake of a double step relies on.
    p.taking_passage_yes = 0;

    // The two common types first, each changing all_piece in place: a quiet
    // move by its two squares, a capture by its from-square alone.
    if (type == MOVE_QUIET) {
        const uint8_t piece = Names<C>(p)[from];
        p.all_piece ^= Relocate<C>(p, piece, from, to);
        if (piece == PAWN) {
            if (static_cast<int>(to) - static_cast<int>(from) == S::double_push) {
                // Set after every double step, capturable or not.
                const unsigned passed = from + S::forward;
                p.taking_passage_yes = 1;
                p.taking_passage_x = FileOf(static_cast<uint8_t>(passed));
                p.taking_passage_y = RankOf(static_cast<uint8_t>(passed));
            }
        } else {
            DropOwnRights<C>(p, piece, from);
        }
        return;
    }
    if (type == MOVE_CAPTURE) {
        TakeVictim<C>(p, to);
        const uint8_t piece = Names<C>(p)[from];
        Relocate<C>(p, piece, from, to);
        p.all_piece ^= bit_mask[from];
        DropOwnRights<C>(p, piece, from);
        DropTheirRookRights<C>(p, MoveCaptured(m), to);
        return;
    }

    switch (type) {
        case MOVE_CASTLE_QUEEN:
            MoveKingAndRook<C>(p, from, to, S::queen_rook_from, S::queen_rook_to);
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
            Lift<Opponent<C>>(p, to + S::en_passant_victim);
            p.eval += S::material_sign * piece_value[PAWN];
            break;
        case MOVE_PROMOTE_KNIGHT:
        case MOVE_PROMOTE_BISHOP:
        case MOVE_PROMOTE_ROOK:
        case MOVE_PROMOTE_QUEEN:
            Promote<C>(p, from, to, PromotedPiece(type));
            break;
        case MOVE_CAPTURE_PROMOTE_KNIGHT:
        case MOVE_CAPTURE_PROMOTE_BISHOP:
        case MOVE_CAPTURE_PROMOTE_ROOK:
        case MOVE_CAPTURE_PROMOTE_QUEEN:
            TakeVictim<C>(p, to);
            Promote<C>(p, from, to, PromotedPiece(type));
            DropTheirRookRights<C>(p, MoveCaptured(m), to);
            break;
        default:
            break;
    }
    p.all_piece = p.all_white_piece | p.all_black_piece;
}

template void MakeMove<White>(Position&, const MoveList&, uint8_t, UndoRecord&);
template void MakeMove<Black>(Position&, const MoveList&, uint8_t, UndoRecord&);
