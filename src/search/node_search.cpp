#include "search/node_search.h"

#include "makemove/null_move.h"
#include "movegen/check.h"
#include "search/child_step.h"
#include "search/hash_table.h"
#include "search/horizon.h"
#include "search/move_picker.h"
#include "search/ordering.h"
#include "search/pv.h"
#include "search/search_side.h"
#include "search/search_state.h"

namespace {

template <Colour C, bool PvNode, bool LastPly = false>
int32_t FullNode(Position& position, int32_t alpha, int32_t beta, int depth, uint8_t ply, int32_t last_move_type,
                 NodeFlags flags);

// The null move's child looks this many plies less far than a move's, and
// its verification, a search of the node itself, one ply less again.
constexpr int NULL_MOVE_REDUCTION = 4;
constexpr int VERIFICATION_REDUCTION = NULL_MOVE_REDUCTION + 1;

// The tests every node makes first. Most children of a node stand at the
// horizon, so these are inlined into the callers and only a node that
// searches its moves pays for the full node's frame.
template <Colour C>
[[gnu::always_inline]] inline int32_t EnterNode(Position& position, int32_t alpha, int32_t beta, int depth, uint8_t ply,
                                                int32_t last_move_type, NodeFlags flags) {
    if (search_state.stop_search == 1) return 0;
    if (depth <= 0 || ply >= MAX_PLY) return Horizon<C>(position, alpha, beta, ply, flags.pv_node);
    if (flags.pv_node) return FullNode<C, true>(position, alpha, beta, depth, ply, last_move_type, flags);
    if (depth == 1 && ply + 1 < MAX_PLY) {
        return FullNode<C, false, true>(position, alpha, beta, depth, ply, last_move_type, flags);
    }
    return FullNode<C, false>(position, alpha, beta, depth, ply, last_move_type, flags);
}

// Null move with verification. Passes the move to the other side (no en
// passant) and searches the child four plies less deep than a move's child;
// a result that still reaches the far bound ends the node, checked by a
// search of the node itself five plies less deep when six or more plies are
// left. True when the node is cut off.
template <Colour C>
bool NullMoveCutoff(Position& position, const Window& window, int depth, uint8_t ply, int32_t last_move_type) {
    using S = SearchSide<C>;
    NullMoveUndo undo;
    MakeNullMove<C>(position, undo);
    // The child's repetition test compares against the position after the
    // null move, not a key left over from another path.
    search_stack[ply + 1].path_key = position.hash_key;

    const uint64_t nodes = search_state.node_count;
    const Window null_window = S::ScoutWindow(window);
    const int32_t r =
        EnterNode<Opponent<C>>(position, null_window.alpha, null_window.beta, depth - 1 - NULL_MOVE_REDUCTION, ply + 1,
                               last_move_type,
                               {.pv_node = false, .in_check = false, .null_forbidden = true});
    UnmakeNullMove<C>(position, undo);
    search_state.node_count = nodes;  // nodes below a null move are not counted

    if (!S::ReachesFarBound(r, window)) return false;
    if (depth < 6) return true;
    const Window verify = S::FarScoutWindow(window);
    const int32_t v = EnterNode<C>(position, verify.alpha, verify.beta, depth - VERIFICATION_REDUCTION, ply, last_move_type,
                                   {.pv_node = false, .in_check = false, .null_forbidden = true});
    return S::ReachesFarBound(v, window);
}

// A node inside the horizon: repetition, table, null move, then its moves.
// The few nodes on the principal variation have a twin of their own, so
// that the many others test none of its cases move by move. So have the
// other nodes one ply above the horizon (LastPly: the depth is 1, and the
// next ply is inside the per-ply tables), the most common kind by
// far: they never try the null move nor reduce a move, and a child searches
// its moves only when extended. Every test that says so folds away in their
// twin.
template <Colour C, bool PvNode, bool LastPly>
[[gnu::noinline]] int32_t FullNode(Position& position, int32_t alpha, int32_t beta, int depth, uint8_t ply,
                                   int32_t last_move_type, NodeFlags flags) {
    using S = SearchSide<C>;
    constexpr bool pv_node = PvNode;
    const bool in_check = flags.in_check, null_forbidden = flags.null_forbidden;
    constexpr Colour O = Opponent<C>;
    Window window{alpha, beta};
    // Told to the compiler too, for the arithmetic the tests below do not
    // name.
    if (LastPly && depth != 1) __builtin_unreachable();

    if (IsRepetition(ply)) {
        if (pv_node) SetPvFromLine(ply, 0);
        return 0;
    }
    if (!pv_node) {
        const int32_t v = HashProbe<C>(position.hash_key, depth, window);
        if (v != HASH_NONE) return v;
    }
    // (ply + depth is the node's horizon, the ply where its line hands over
    // to the quiescence search.)
    if (!LastPly && !null_forbidden && ply + depth > 4 && depth >= 2 && !pv_node && !IsPlainCapture(last_move_type) &&
        !in_check && NullMoveCutoff<C>(position, window, depth, ply, last_move_type)) {
        return S::FarBound(window);
    }

    MovePicker picker;
    const Bitboard evasion_squares = in_check ? EvasionSquares<C>(position) : ~Bitboard{0};
    // In check, the quiet moves that cannot answer it are not even written.
    // Not in a principal-variation node, whose first move is searched with
    // the full window whether or not it is legal.
    StartPicker<C>(picker, position, pv_node ? ~Bitboard{0} : evasion_squares);
    const int late_move_threshold = picker.list.capture_count + 2;
    Move move = NextMove<C>(picker, position, ply);
    // What decides a child's reduction and its place at the horizon without
    // regard to the move, worked out once for the node.
    const bool may_reduce = !LastPly && !in_check && depth >= 3;
    // A child searches its moves when its depth is beyond this; a child at
    // MAX_PLY never does, and no depth reaches 256.
    const int inside_limit = LastPly || ply + 1 < MAX_PLY ? 0 : 256;

    ChildStep step;
    BeginChildSteps(step, position);
    // The children search their moves and probe the table first: the first
    // child's entry is fetched now, each later one while its elder sibling
    // is searched (below).
    if (!LastPly) PrefetchChild<C>(step, move);
    PvLine saved_pv;
    const Bitboard needs_test = SquaresNeedingCheckTest<C>(position, in_check);
    const CheckScreen check_screen = CheckScreenFor<C>(position);
    int32_t best = S::worst;
    Move best_move = move, bound_move = 0;  // the table gets the first move if none scores better than worst
    bool found_legal = false, bound_moved = false;

    for (int i = 0; move != 0; move = NextMove<C>(picker, position, ply), ++i) {
        // In check, most moves are illegal, and most of those can be told
        // without being made: skipped here just as the test after the make
        // would skip them.
        if (in_check && CannotAnswerCheck(evasion_squares, move)) continue;
        const bool test = NeedsCheckTest(needs_test, move);
        StepIn<C>(position, step, move);
        if (test && KingAttacked<C>(position)) {
            StepBack<C>(position, step, move);
            continue;
        }
        ++search_state.node_count;
        found_legal = true;
        if (pv_node) search_stack[ply].current_move = move;

        int child_depth = depth - 1;
        const bool gives_check = GivesCheck<C>(position, check_screen, move);
        if (gives_check) [[unlikely]] child_depth = depth;
        const uint8_t type = MoveType(move);
        // On the principal variation a capture of an equal or bigger piece
        // is extended too (not on top of a check extension).
        if (pv_node && IsPlainCapture(type) && MoveCaptured(move) >= MovePiece(move)) child_depth = depth;
        // Only a child that searches its moves needs more than the board
        // (no search of the child, the reduced one included, looks further
        // than child_depth).
        if (child_depth > inside_limit) {
            OpenChild<C>(position, step, move, ply + 1);
            // The next sibling's entry, fetched while this child is searched.
            if (!LastPly) PrefetchChild<C>(step, UpcomingMove(picker));
        }
        const NodeFlags pv_child{.pv_node = true, .in_check = gives_check, .null_forbidden = null_forbidden};
        const NodeFlags scout_child{.pv_node = false, .in_check = gives_check, .null_forbidden = null_forbidden};
        const Window one_point = S::ScoutWindow(window);
        int32_t s;
        if (pv_node) {
            if (i == 0) {
                s = EnterNode<O>(position, window.alpha, window.beta, child_depth, ply + 1, type, pv_child);
            } else {
                s = EnterNode<O>(position, one_point.alpha, one_point.beta, child_depth, ply + 1, type, scout_child);
                if (S::PassesOwnBound(s, window)) {
                    s = EnterNode<O>(position, window.alpha, window.beta, child_depth, ply + 1, type, pv_child);
                }
            }
        } else {
            // Late quiet moves are tried a ply less deep first (never a
            // check, so the scout child's flags fit).
            if (may_reduce && i > late_move_threshold && !gives_check) {
                s = EnterNode<O>(position, one_point.alpha, one_point.beta, depth - 2, ply + 1, type, scout_child);
            } else {
                s = S::JustPastOwnBound(window);
            }
            if (S::PassesOwnBound(s, window)) {
                s = EnterNode<O>(position, one_point.alpha, one_point.beta, child_depth, ply + 1, type, scout_child);
            }
        }
        StepBack<C>(position, step, move);

        if (S::Better(s, best)) {
            if (S::PassesOwnBound(s, window)) {
                if (S::ReachesFarBound(s, window)) {
                    // Scores that came back after a stop mean nothing: keep
                    // them out of the killers and the table.
                    if (!search_state.stop_search) {
                        if (!IsPlainCapture(type)) StoreKiller(ply, move);
                        HashStore(step.key, move, s, SCORE_CUTOFF, depth);
                    }
                    return s;
                }
                S::OwnBound(window) = s;
                bound_moved = true;
                bound_move = move;
                if (pv_node) SavePv(saved_pv);
            }
            best = s;
            best_move = move;
        }
    }

    if (!found_legal) {
        const int32_t s = InCheck<C>(position) ? S::Mated(ply) : 0;
        if (pv_node) SetPvFromLine(ply, s);
        return s;
    }
    if (bound_moved) {
        if (pv_node) RestorePv(saved_pv);
        if (!search_state.stop_search) {
            HashStoreMove(step.key, bound_move, depth);
            HashStoreScore(step.key, S::OwnBound(window), SCORE_EXACT, depth);
        }
        return best;
    }
    if (!search_state.stop_search) {
        HashStoreMove(step.key, best_move, depth);
        HashStoreScore(step.key, best, SCORE_FAILED, depth);
    }
    return best;
}

}  // namespace

template <Colour C>
int32_t Search(Position& position, int32_t alpha, int32_t beta, int depth, uint8_t ply, int32_t last_move_type,
               NodeFlags flags) {
    return EnterNode<C>(position, alpha, beta, depth, ply, last_move_type, flags);
}

template int32_t Search<White>(Position&, int32_t, int32_t, int, uint8_t, int32_t, NodeFlags);
template int32_t Search<Black>(Position&, int32_t, int32_t, int, uint8_t, int32_t, NodeFlags);
