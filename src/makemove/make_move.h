// Make and unmake: play a move on the position in place, and take it back
// exactly. Neither touches hash_key.
//
// Quiet moves and plain captures, nearly every move made, are handled here
// so that the walks and searches inline them; the other types (castling,
// en passant, promotions) go to the out-of-line MakeRareMove and
// UnmakeRareMove. The searches use two lighter forms where part of the
// record is never read before the unmake restores it: MakeMove<C, false>
// with DropRights, and MakeCaptureMove with UnmakeCaptureMove below the
// horizon.
#pragma once

#include "eval/sums.h"
#include "makemove/board_edits.h"

namespace make_detail {

// A king move loses both rights; a rook leaving its corner loses that
// side's right, whichever rook it is, since the rights are never checked
// against the board again.
template <Colour C>
inline void DropOwnRights(Position& p, uint8_t piece, unsigned from) {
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
inline void DropTheirRookRights(Position& p, uint8_t captured, unsigned to) {
    using S = Side<C>;
    if (captured != ROOK) return;
    if (to == S::their_queen_corner) CastleQueenSide<Opponent<C>>(p) = 0;
    if (to == S::their_king_corner) CastleKingSide<Opponent<C>>(p) = 0;
}

// Removes the opponent's piece on `to` and books its value for the mover.
template <Colour C>
inline void TakeVictim(Position& p, unsigned to) {
    const uint8_t victim = Lift<Opponent<C>>(p, to);
    p.eval += Side<C>::material_sign * piece_value[victim];
    SumsRemove<Opponent<C>>(p.sums, victim, to);
}

// Puts back the opponent's piece named by the move word (the make removed
// exactly that code) and takes its value off the mover's account. The sums
// come back from the undo record.
template <Colour C>
inline void ReturnVictim(Position& p, uint8_t captured, unsigned square) {
    Drop<Opponent<C>>(p, captured, square);
    p.eval -= Side<C>::material_sign * piece_value[captured];
}

// The board part of a plain capture, from the mover's side: the victim
// taken, the mover moved, the sums and all_piece brought up to date.
// Returns the mover's code.
template <Colour C>
inline uint8_t PlayCapture(Position& p, unsigned from, unsigned to) {
    TakeVictim<C>(p, to);
    const uint8_t piece = Names<C>(p)[from];
    Relocate<C>(p, piece, from, to);
    SumsMove<C>(p.sums, piece, from, to);
    p.all_piece ^= bit_mask[from];
    return piece;
}

// Takes PlayCapture back; the sums come back from the undo record.
template <Colour C>
inline void TakeBackCapture(Position& p, Move m, unsigned from, unsigned to) {
    Relocate<C>(p, Names<C>(p)[to], to, from);
    ReturnVictim<C>(p, MoveCaptured(m), to);
    p.all_piece ^= bit_mask[from];
}

}  // namespace make_detail

// The board part of a move of any other type than quiet or plain capture,
// after the make or unmake has saved or restored the state bytes and set the
// side to move; both rebuild all_piece.
template <Colour C>
void MakeRareMove(Position& position, Move move);
template <Colour C>
void UnmakeRareMove(Position& position, Move move);

// With `drop_rights` false, a quiet move or plain capture leaves the
// castling rights as they were; DropRights then drops them when the caller
// needs them (see there).
template <Colour C, bool drop_rights = true>
inline void MakeMove(Position& p, Move m, UndoRecord& undo) {
    using S = Side<C>;
    using namespace make_detail;
    const unsigned type = MoveType(m), from = MoveFrom(m), to = MoveTo(m);

    CopyRights(undo, p);
    undo.sums = p.sums;
    p.state.colour_move = Opponent<C>;
    // Only a double step sets a new square; x and y keep their old values
    // otherwise, which the unmake of a double step relies on.
    p.state.taking_passage_yes = 0;

    // all_piece changes in place: by both squares for a quiet move, by the
    // from-square alone for a capture.
    if (type == MOVE_QUIET) {
        const uint8_t piece = Names<C>(p)[from];
        p.all_piece ^= Relocate<C>(p, piece, from, to);
        if (piece == PAWN) {
            if (static_cast<int>(to) - static_cast<int>(from) == S::double_push) {
                // Set after every double step, capturable or not.
                const unsigned passed = from + S::forward;
                p.state.taking_passage_yes = 1;
                p.state.taking_passage_x = FileOf(static_cast<uint8_t>(passed));
                p.state.taking_passage_y = RankOf(static_cast<uint8_t>(passed));
            }
        } else {
            SumsMove<C>(p.sums, piece, from, to);  // a pawn counts in neither sum
            if constexpr (drop_rights) DropOwnRights<C>(p, piece, from);
        }
    } else if (type == MOVE_CAPTURE) {
        const uint8_t piece = PlayCapture<C>(p, from, to);
        if constexpr (drop_rights) {
            DropOwnRights<C>(p, piece, from);
            DropTheirRookRights<C>(p, MoveCaptured(m), to);
        }
    } else [[unlikely]] {
        MakeRareMove<C>(p, m);
    }
}

// The castling rights a quiet move or plain capture drops, after a
// MakeMove<C, false> of it (the other move types drop theirs in the make).
// A node whose child may stand at the horizon makes its moves so and drops
// the rights only for a child that searches its moves: below the horizon
// nothing reads them (no castling is generated, no position keyed), and
// the unmake copies them back in any case.
template <Colour C>
inline void DropRights(Position& p, Move m) {
    using namespace make_detail;
    const unsigned type = MoveType(m);
    if (type != MOVE_QUIET && type != MOVE_CAPTURE) return;
    DropOwnRights<C>(p, MovePiece(m), MoveFrom(m));
    if (type == MOVE_CAPTURE) DropTheirRookRights<C>(p, MoveCaptured(m), MoveTo(m));
}

template <Colour C>
inline void UnmakeMove(Position& p, Move m, const UndoRecord& undo) {
    using namespace make_detail;
    const unsigned type = MoveType(m), from = MoveFrom(m), to = MoveTo(m);

    // The record holds the state bytes as they were before the make, so
    // copying them back undoes whichever of them the move changed; it gives
    // back the side to move, C, as well.
    CopyRights(p, undo);
    p.sums = undo.sums;

    if (type == MOVE_QUIET) {
        p.all_piece ^= Relocate<C>(p, Names<C>(p)[to], to, from);
    } else if (type == MOVE_CAPTURE) {
        TakeBackCapture<C>(p, m, from, to);
    } else [[unlikely]] {
        UnmakeRareMove<C>(p, m);
    }
}

// The make and unmake of the quiescence search, whose moves are captures,
// en passant and promotions only. The board, eval and sums change as
// MakeMove changes them, and en passant is ruled out for the child; the
// side to move and the castling rights are left as they were. Nothing the
// quiescence search runs reads them (it neither generates castling nor
// keys its positions), and the unmake copies the state bytes back anyway.
template <Colour C>
inline void MakeCaptureMove(Position& p, Move m, UndoRecord& undo) {
    using namespace make_detail;
    const unsigned from = MoveFrom(m), to = MoveTo(m);

    CopyRights(undo, p);
    undo.sums = p.sums;
    p.state.taking_passage_yes = 0;
    if (MoveType(m) == MOVE_CAPTURE) {
        PlayCapture<C>(p, from, to);
    } else [[unlikely]] {
        MakeRareMove<C>(p, m);
    }
}

template <Colour C>
inline void UnmakeCaptureMove(Position& p, Move m, const UndoRecord& undo) {
    using namespace make_detail;
    const unsigned from = MoveFrom(m), to = MoveTo(m);

    CopyRights(p, undo);
    p.sums = undo.sums;
    if (MoveType(m) == MOVE_CAPTURE) {
        TakeBackCapture<C>(p, m, from, to);
    } else [[unlikely]] {
        UnmakeRareMove<C>(p, m);
    }
}

// The move at list.moves[index].
template <Colour C>
inline void MakeMove(Position& p, const MoveList& list, uint8_t index, UndoRecord& undo) {
    MakeMove<C>(p, list.moves[index], undo);
}
template <Colour C>
inline void UnmakeMove(Position& p, const MoveList& list, uint8_t index, const UndoRecord& undo) {
    UnmakeMove<C>(p, list.moves[index], undo);
}
