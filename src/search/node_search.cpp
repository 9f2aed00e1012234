#include "search/node_search.h"

#include "movegen/check.h"
#include "search/child_step.h"
#include "search/hash_table.h"
#include "search/move_picker.h"
#include "search/ordering.h"
#include "search/pv.h"
#include "search/quiescence_gate.h"
#include "search/search_side.h"
#include "search/search_state.h"

namespace {

// What a node is told about itself besides its window, depth and ply.
struct NodeFlags {
    bool pv_node;         // on the principal variation: full window, the line is kept
    bool in_check;        // the move that led here gave check
    bool null_forbidden;  // a null move or its verification lies above: no null move here
};

// `depth` is the plies left from a node until the search hands over to the
// quiescence search (none left at 0 or below); `ply` is the node's distance
// from the root.
template <Colour C, bool PvNode, bool LastPly = false>
int32_t FullNode(Position& position, int32_t alpha, int32_t beta, int depth, uint8_t ply, int32_t last_move_type,
                 NodeFlags flags);

// The null move's child looks this many plies less far than a move's, and
// its verification, a search of the node itself, one ply less again.
constexpr int NULL_MOVE_REDUCTION = 4;
constexpr int VERIFICATION_REDUCTION = NULL_MOVE_REDUCTION + 1;
// No null move in the shallow trees of the first iterations: a node's lines
// must reach the quiescence search (at its ply plus its depth left) at this
// ply or beyond.
constexpr int NULL_MOVE_MIN_LINE_END = 5;

// The tests every node makes first. Most children of a node have no depth
// left and go to the quiescence search, so these are inlined into the
// callers and only a node that searches its moves pays for the full node's
// frame.
template <Colour C>
[[gnu::always_inline]] inline int32_t EnterNode(Position& position, int32_t alpha, int32_t beta, int depth, uint8_t ply,
                                                int32_t last_move_type, NodeFlags flags) {
    if (search_state.stop_search == 1) return 0;
    if (depth <= 0 || ply >= MAX_PLY) return QuiescenceGate<C>(position, alpha, beta, ply, flags.pv_node);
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
    NullStep step;
    NullStepIn<C>(position, step, ply + 1);
    const Window null_window = S::ScoutWindow(window);
    const int32_t r =
        EnterNode<Opponent<C>>(position, null_window.alpha, null_window.beta, depth - 1 - NULL_MOVE_REDUCTION, ply + 1,
                               last_move_type, {.pv_node = false, .in_check = false, .null_forbidden = true});
    NullStepBack<C>(position, step);

    if (!S::ReachesFarBound(r, window)) return false;
    if (depth < 6) return true;
    const Window verify = S::FarScoutWindow(window);
    const int32_t v = EnterNode<C>(position, verify.alpha, verify.beta, depth - VERIFICATION_REDUCTION, ply,
                                   last_move_type, {.pv_node = false, .in_check = false, .null_forbidden = true});
    return S::ReachesFarBound(v, window);
}

// What a node's moves found: the best score and its move, and the move
// that last moved the own bound (0 when none did).
struct MovesResult {
    int32_t best;
    Move best_move;  // the first move when none scored better than worst, 0 when the node has none
    Move bound_move;
    bool found_legal;
};

// The null move is tried away from the principal variation, with two or
// more plies left and the node's lines ending at NULL_MOVE_MIN_LINE_END or
// beyond, when no null move lies above, the node is not in check and the
// move that led here was not a plain capture.
template <bool PvNode, bool LastPly>
[[gnu::always_inline]] inline bool NullMoveAllowed(int depth, uint8_t ply, int32_t last_move_type, NodeFlags flags) {
    const int line_end = ply + depth;  // the ply at which the node's lines reach the quiescence search
    return !PvNode && !LastPly && !flags.null_forbidden && !flags.in_check && line_end >= NULL_MOVE_MIN_LINE_END &&
           depth >= 2 && !IsPlainCapture(last_move_type);
}

// One child's score, for the root's children and every node's. On the
// principal variation the first move gets the full window; a later one a
// scout search first, and the full window when the scout passes the own
// bound. Elsewhere every move gets a scout search, a late quiet move
// (`reduce`, never a check, so the scout child's flags fit) first one ply
// less deep, and at full depth only when that passes the own bound.
template <Colour C, bool PvNode>
[[gnu::always_inline]] inline int32_t ChildScore(Position& position, const Window& window, const Child& child,
                                                 uint8_t child_ply, Move move, bool first, bool reduce,
                                                 bool null_forbidden) {
    using S = SearchSide<C>;
    constexpr Colour O = Opponent<C>;
    const uint8_t type = MoveType(move);
    const NodeFlags pv_child{.pv_node = true, .in_check = child.gives_check, .null_forbidden = null_forbidden};
    const NodeFlags scout_child{.pv_node = false, .in_check = child.gives_check, .null_forbidden = null_forbidden};
    const Window one_point = S::ScoutWindow(window);
    if (PvNode) {
        if (first) return EnterNode<O>(position, window.alpha, window.beta, child.depth, child_ply, type, pv_child);
        const int32_t s =
            EnterNode<O>(position, one_point.alpha, one_point.beta, child.depth, child_ply, type, scout_child);
        if (!S::PassesOwnBound(s, window)) return s;
        return EnterNode<O>(position, window.alpha, window.beta, child.depth, child_ply, type, pv_child);
    }
    if (reduce) {
        const int32_t s =
            EnterNode<O>(position, one_point.alpha, one_point.beta, child.depth - 1, child_ply, type, scout_child);
        if (!S::PassesOwnBound(s, window)) return s;
    }
    return EnterNode<O>(position, one_point.alpha, one_point.beta, child.depth, child_ply, type, scout_child);
}

// A move that reaches the far bound ends the node: the killers (for a move
// that is no plain capture) and the table learn of it, unless the search
// was stopped, after which scores mean nothing.
[[gnu::always_inline]] inline void StoreCutoff(uint64_t key, Move move, int32_t score, int depth, uint8_t ply) {
    if (search_state.stop_search) return;
    if (!IsPlainCapture(MoveType(move))) StoreKiller(ply, move);
    HashStore(key, move, score, SCORE_CUTOFF, depth);
}

// The node's moves in the picker's order, each searched unless illegal;
// true when one reached the far bound and ended the node, its score in
// result.best. Otherwise the window's own bound is the best score that
// passed it, and on the principal variation the ply's line is that move's.
template <Colour C, bool PvNode, bool LastPly>
[[gnu::always_inline]] inline bool SearchMoves(Position& position, Window& window, int depth, uint8_t ply,
                                               NodeFlags flags, MovesResult& result) {
    using S = SearchSide<C>;
    MovePicker picker;
    const Bitboard evasion_squares = flags.in_check ? EvasionSquares<C>(position) : ~Bitboard{0};
    // In check, the quiet moves that cannot answer it are not even written.
    // Not in a principal-variation node, whose first move is searched with
    // the full window whether or not it is legal.
    // The killer slots of this ply are written only by this node's own
    // cutoff, so they hold what the node's moves are picked with.
    const KnownMoves known{HashMove(position.hash_key),
                           {search_stack[ply].killer_first, search_stack[ply].killer_second}};
    StartPicker<C>(picker, position, PvNode ? ~Bitboard{0} : evasion_squares, known);
    const int late_move_threshold = picker.list.capture_count + 2;
    const bool may_reduce = !LastPly && !flags.in_check && depth >= 3;
    Move move = NextMove<C>(picker, position);
    ChildStep step;
    UndoRecord undo;
    BeginChildSteps<C>(step, position, depth, ply, flags.in_check, move);
    int32_t best = S::worst;
    Move best_move = move, bound_move = 0;
    bool found_legal = false;

    for (int i = 0; move != 0; move = NextMove<C>(picker, position), ++i) {
        // In check, most moves are illegal, and most of those can be told
        // without being made: skipped here just as StepIn would skip them.
        if (flags.in_check && CannotAnswerCheck(evasion_squares, move)) continue;
        Child child;
        if (!StepIn<C, PvNode>(
                position, step, undo, move, [&] { return UpcomingMove(picker); }, child))
            continue;
        found_legal = true;
        const bool reduce = may_reduce && i > late_move_threshold && !child.gives_check;
        const int32_t s =
            ChildScore<C, PvNode>(position, window, child, ply + 1, move, i == 0, reduce, flags.null_forbidden);
        StepBack<C>(position, step, undo, move);

        if (!S::Better(s, best)) continue;
        if (S::PassesOwnBound(s, window)) {
            if (S::ReachesFarBound(s, window)) {
                StoreCutoff(step.key, move, s, depth, ply);
                result.best = s;
                return true;
            }
            S::OwnBound(window) = s;
            bound_move = move;
            if (PvNode) ExtendLine(ply, move);
        }
        best = s;
        best_move = move;
    }
    result = {best, best_move, bound_move, found_legal};
    return false;
}

// The node's result once every move is searched. Without a legal move it is
// mate or stalemate. Otherwise the table learns the move and score, unless
// the search was stopped: the exact own bound when a move moved it, else
// the best score, which failed to.
template <Colour C, bool PvNode>
[[gnu::always_inline]] inline int32_t StoreResult(const Position& position, Window window, int depth, uint8_t ply,
                                                  const MovesResult& result) {
    using S = SearchSide<C>;
    if (!result.found_legal) {
        const int32_t s = InCheck<C>(position) ? S::Mated(ply) : 0;
        if (PvNode) EndLine(ply, s);
        return s;
    }
    if (search_state.stop_search) return result.best;
    if (result.bound_move != 0) {
        HashStore(position.hash_key, result.bound_move, S::OwnBound(window), SCORE_EXACT, depth);
    } else {
        HashStore(position.hash_key, result.best_move, result.best, SCORE_FAILED, depth);
    }
    return result.best;
}

// A node with depth left, in five steps: repetition, table, null move,
// moves, stores. The few nodes on the principal variation have a twin of
// their own, so that the many others test none of its cases move by move.
// So have the other nodes with one ply left (LastPly: the depth is
// 1, and the next ply is inside the per-ply tables), the most common kind
// by far: they never try the null move nor reduce a move, and a child
// searches its moves only when extended. Every test that says so folds
// away in their twin.
template <Colour C, bool PvNode, bool LastPly>
[[gnu::noinline]] int32_t FullNode(Position& position, int32_t alpha, int32_t beta, int depth, uint8_t ply,
                                   int32_t last_move_type, NodeFlags flags) {
    using S = SearchSide<C>;
    // Told to the compiler too, for the arithmetic the tests do not name.
    if (LastPly && depth != 1) __builtin_unreachable();
    if (LastPly && ply + 1 >= MAX_PLY) __builtin_unreachable();
    Window window{alpha, beta};

    // 1. A position met before on the path, or in the game, is a draw.
    if (IsRepetition(ply)) {
        if (PvNode) EndLine(ply, 0);
        return 0;
    }
    // 2. A stored score that settles the node ends it, except on the
    //    principal variation, whose line must be searched.
    if (!PvNode) {
        const int32_t v = HashProbe<C>(position.hash_key, depth, window);
        if (v != HASH_NONE) return v;
    }
    // 3. The null move.
    if (NullMoveAllowed<PvNode, LastPly>(depth, ply, last_move_type, flags) &&
        NullMoveCutoff<C>(position, window, depth, ply, last_move_type)) {
        return S::FarBound(window);
    }
    // 4. The moves.
    MovesResult result;
    if (SearchMoves<C, PvNode, LastPly>(position, window, depth, ply, flags, result)) return result.best;
    // 5. The stores.
    return StoreResult<C, PvNode>(position, window, depth, ply, result);
}

}  // namespace

template <Colour C>
int32_t RootChildScore(Position& position, const Window& window, const Child& child, Move move, bool first) {
    return ChildScore<C, true>(position, window, child, 1, move, first, false, false);
}

template int32_t RootChildScore<White>(Position&, const Window&, const Child&, Move, bool);
template int32_t RootChildScore<Black>(Position&, const Window&, const Child&, Move, bool);
