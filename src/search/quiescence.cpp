#include "search/quiescence.h"

#include <cstdint>

#include "eval/evaluate.h"
#include "makemove/make_move.h"
#include "search/move_picker.h"
#include "search/polling.h"
#include "search/pv.h"
#include "search/scores.h"
#include "search/search_side.h"

namespace {

// Victim kinds not worth capturing when the stand-pat score misses the
// side's own bound by more than the margin: pawns, then minor pieces, then
// rooks. Queens and the king are always worth a look.
constexpr int32_t PAWN_MARGIN = 160;
constexpr int32_t MINOR_MARGIN = 500;
constexpr int32_t ROOK_MARGIN = 700;

// The opponent's pieces worth capturing: hopeless victims are left out so
// that the generator never produces their captures. They stay in all_piece
// and still block lines; en passant and plain promotions do not depend on
// the victims and are still generated.
template <Colour C>
Bitboard ThinVictims(const Position& position, int32_t shortfall) {
    constexpr Colour Them = Opponent<C>;
    Bitboard victims = Occupancy<Them>(position);
    const Bitboard* pieces = Pieces<Them>(position);
    if (shortfall > PAWN_MARGIN) {
        victims ^= pieces[PAWN];
        if (shortfall > MINOR_MARGIN) {
            victims ^= pieces[KNIGHT];
            victims ^= pieces[BISHOP];
            if (shortfall > ROOK_MARGIN) victims ^= pieces[ROOK];
        }
    }
    return victims;
}

// The search proper, one instance for principal-variation nodes, which keep
// the line, and one for the others, which carry none of its bookkeeping.
template <Colour C, bool pv_node>
int32_t QuiescenceNode(Searcher& searcher, int32_t alpha, int32_t beta, uint8_t ply) {
    Position& position = searcher.position;
    using Side = SearchSide<C>;
    constexpr Colour Them = Opponent<C>;
    Window w{alpha, beta};
    // One count per node; once the search is stopped it runs out at every
    // node, so that each of them sees the stop.
    const bool stopped = --searcher.quiescence_countdown == 0 && QuiescencePoll(searcher);

    const int32_t stand = StaticScore(position);
    bool bound_moved = false;
    if (Side::PassesOwnBound(stand, w)) {
        if (Side::ReachesFarBound(stand, w)) return stand;
        Side::OwnBound(w) = stand;
        bound_moved = true;
    }
    int32_t best = stand;

    MovePicker picker;
    // At the end of the per-ply tables the node is scored as if it had no
    // capture, so the line never outgrows the search stack and pv. So is every
    // node once the search is stopped: the captures left along the path then
    // cost one evaluation each, the result is still a consistent score and
    // line, and the node searches above discard it as after any stop.
    if (ply >= MAX_PLY || stopped) {
        StartEmptyPicker(picker);
    } else {
        StartCapturePicker<C>(picker, position, ThinVictims<C>(position, Side::ShortOfOwnBound(stand, w)));
    }

    UndoRecord undo;
    while (CapturesLeft(picker)) {
        const Move move = NextCapture(picker);
        // No legality test: an illegal capture is refuted here, one ply later,
        // by taking the king. The capture needs no make, as the position is
        // not looked at again.
        if (MoveCaptured(move) == KING) {
            const int32_t s = SearchSide<Them>::Mated(ply);
            if constexpr (pv_node) EndLine(searcher, ply, s);
            return s;
        }
        MakeCaptureMove<C>(position, move, undo);
        const int32_t s = QuiescenceNode<Them, pv_node>(searcher, w.alpha, w.beta, ply + 1);
        UnmakeCaptureMove<C>(position, move, undo);
        if (Side::Better(s, best)) {
            best = s;
            if (Side::PassesOwnBound(s, w)) {
                if (Side::ReachesFarBound(s, w)) return s;
                Side::OwnBound(w) = s;
                bound_moved = true;
                if constexpr (pv_node) ExtendLine(searcher, ply, move);
            }
        }
    }

    // A capture that moved the bound wrote the line already.
    if (pv_node && bound_moved && best == stand) EndLine(searcher, ply, stand);
    return best;
}

}  // namespace

template <Colour C>
int32_t Quiescence(Searcher& searcher, int32_t alpha, int32_t beta, uint8_t ply, bool pv_node) {
    return pv_node ? QuiescenceNode<C, true>(searcher, alpha, beta, ply)
                   : QuiescenceNode<C, false>(searcher, alpha, beta, ply);
}

template int32_t Quiescence<White>(Searcher&, int32_t, int32_t, uint8_t, bool);
template int32_t Quiescence<Black>(Searcher&, int32_t, int32_t, uint8_t, bool);
