// The search of the tree: the root's passes over its moves, every node
// below them down to the quiescence gate, and the step from a node into
// each child and back. In minimax form: White's twin maximises, Black's
// minimises, both over White-view scores.
//
// Read from the top: the step into a child and back, then a node's steps
// in the order it takes them (repetition, table, null move, moves,
// stores), then the root, which scores its children as any principal-
// variation node does.
#include "search/node_search.h"

#include <cstring>

#include "board/self_check.h"
#include "board/zobrist.h"
#include "makemove/make_move.h"
#include "makemove/null_move.h"
#include "movegen/check.h"
#include "platform/output.h"
#include "search/hash_table.h"
#include "search/move_picker.h"
#include "search/ordering.h"
#include "search/pv.h"
#include "search/quiescence_gate.h"
#include "search/reports.h"
#include "search/search_side.h"

namespace {

// ---- The step into a child and back

// One step from a node into a child and back, for the node search and the
// root alike: StepIn makes the move and readies the child for its search,
// StepBack takes the move back and puts the node's key back. The null
// move has a step of its own each way, NullStepIn and NullStepBack.
//
// Most children stand at the horizon and go straight to the quiescence
// search, which reads neither the castling rights, the key nor the path.
// So StepIn gives a child the rest (castling rights, key, its table entry
// fetched, its path key) only when the child's depth says it will search
// its moves; the unmake copies the rights back in any case.

// What the steps of one node share, set once by BeginChildSteps; the
// position must not change between the steps but by them. The undo record
// of the move stands apart, in the caller: a record whose address is taken
// (the make copies bytes into it) stays in memory, where every byte written
// to the board might change it, and the fields here would then be read
// again after each make instead of staying in registers (callgrind: 3.3
// million more instructions over bench 6 with the record inside).
struct ChildStep {
    uint64_t key;             // the node's key, put back by every StepBack
    uint64_t child_key_base;  // the part of each child's key that does not depend on the move
    Bitboard needs_test;      // the from-squares whose moves may leave the own king attacked
    CheckScreen check_screen;
    int child_depth;  // the depth of a child that is not extended
    uint8_t child_ply;
};

// What a step in found out about its child.
struct Child {
    bool gives_check;
    int depth;  // the plies from the child to its horizon
};

// Readies the steps of a node at this depth and ply: `in_check` says the
// node's king is attacked, so that every move is tested. The table entry of
// the first move's child is fetched at once when every child searches its
// moves (0 fetches nothing).
template <Colour C>
[[gnu::always_inline]] inline void BeginChildSteps(ChildStep& step, const Position& position, int depth, uint8_t ply,
                                                   bool in_check, Move first_move) {
    step.key = position.hash_key;
    step.child_key_base = ChildKeyBase(position);
    step.needs_test = SquaresNeedingCheckTest<C>(position, in_check);
    step.check_screen = CheckScreenFor<C>(position);
    step.child_depth = depth - 1;
    step.child_ply = ply + 1;
    if (step.child_depth > 0 && first_move != 0) HashPrefetch(LikelyChildKey<C>(step.child_key_base, first_move));
}

// Tests every move in full, for legality and for check, where the position
// need not be one the search reaches by legal moves: at the root, whose
// position comes from outside, the opponent's king may stand attacked
// already, which the quick tests take to be impossible.
inline void TestEveryMove(ChildStep& step) {
    step.needs_test = ~Bitboard{0};
    step.check_screen.uncovering = ~Bitboard{0};
}

// A check is extended by a ply; where the node asks for it (ExtendCaptures,
// on the principal variation) so is a capture of an equal or bigger piece,
// not on top of a check extension.
template <bool ExtendCaptures>
[[gnu::always_inline]] inline int Extension(Move move, bool gives_check) {
    if (gives_check) [[unlikely]]
        return 1;
    return ExtendCaptures && IsPlainCapture(MoveType(move)) && MoveCaptured(move) >= MovePiece(move) ? 1 : 0;
}

template <Colour C>
[[gnu::always_inline]] inline void StepBack(Position& position, const ChildStep& step, const UndoRecord& undo,
                                            Move move) {
    UnmakeMove<C>(position, move, undo);
    position.hash_key = step.key;
}

// Makes the move: false, with the move taken back, when it leaves the own
// king attacked. A legal move counts a node. A child that searches its moves also gets its rights, its
// exact key (this covers the children fetched under a wrong guess and those
// whose guess was never fetched) and its path key; and when all the node's
// children search theirs, the entry of the child of the move that most
// likely comes next (`upcoming()`, asked only then; 0 for none) starts
// loading while this child is searched.
template <Colour C, bool ExtendCaptures, typename Upcoming>
[[gnu::always_inline]] inline bool StepIn(Searcher& searcher, const ChildStep& step, UndoRecord& undo, Move move,
                                          Upcoming upcoming, Child& child) {
    Position& position = searcher.position;
    const bool test = NeedsCheckTest(step.needs_test, move);
    MakeMove<C, false>(position, move, undo);
    if (test && KingAttacked<C>(position)) {
        StepBack<C>(position, step, undo, move);
        return false;
    }
    ++searcher.node_count;
    child.gives_check = GivesCheck<C>(position, step.check_screen, move);
    child.depth = step.child_depth + Extension<ExtendCaptures>(move, child.gives_check);
    // A child at MAX_PLY never searches its moves.
    if (child.depth > 0 && step.child_ply < MAX_PLY) {
        DropRights<C>(position, move);
        SetChildKey<C>(position, step.child_key_base, move, undo);
        HashPrefetch(position.hash_key);
        searcher.stack[step.child_ply].path_key = position.hash_key;
        const Move next_move = upcoming();
        if (step.child_depth > 0 && next_move != 0) HashPrefetch(LikelyChildKey<C>(step.child_key_base, next_move));
    }
    return true;
}

// What the null move's step in keeps for its step back.
struct NullStep {
    NullMoveUndo undo;
    uint64_t node_count;  // the count before the step: nodes below a null move are not counted
};

// Passes the move to the other side and readies the child at child_ply, as
// StepIn does a move's child that searches its moves: its path key is the
// position after the null move, so that its repetition test compares
// against that and not a key left over from another path.
template <Colour C>
[[gnu::always_inline]] inline void NullStepIn(Searcher& searcher, NullStep& step, uint8_t child_ply) {
    Position& position = searcher.position;
    MakeNullMove<C>(position, step.undo);
    searcher.stack[child_ply].path_key = position.hash_key;
    step.node_count = searcher.node_count;
}

// Takes the null move back and forgets the nodes searched below it.
template <Colour C>
[[gnu::always_inline]] inline void NullStepBack(Searcher& searcher, const NullStep& step) {
    UnmakeNullMove<C>(searcher.position, step.undo);
    searcher.node_count = step.node_count;
}

// ---- A node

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
int32_t FullNode(Searcher& searcher, int32_t alpha, int32_t beta, int depth, uint8_t ply, int32_t last_move_type,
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
[[gnu::always_inline]] inline int32_t EnterNode(Searcher& searcher, int32_t alpha, int32_t beta, int depth, uint8_t ply,
                                                int32_t last_move_type, NodeFlags flags) {
    if (searcher.stop_search == 1) return 0;
    if (depth <= 0 || ply >= MAX_PLY) return QuiescenceGate<C>(searcher, alpha, beta, ply, flags.pv_node);
    if (flags.pv_node) return FullNode<C, true>(searcher, alpha, beta, depth, ply, last_move_type, flags);
    if (depth == 1 && ply + 1 < MAX_PLY) {
        return FullNode<C, false, true>(searcher, alpha, beta, depth, ply, last_move_type, flags);
    }
    return FullNode<C, false>(searcher, alpha, beta, depth, ply, last_move_type, flags);
}

// Null move with verification. Passes the move to the other side (no en
// passant) and searches the child four plies less deep than a move's child;
// a result that still reaches the far bound ends the node, checked by a
// search of the node itself five plies less deep when six or more plies are
// left. True when the node is cut off.
template <Colour C>
bool NullMoveCutoff(Searcher& searcher, const Window& window, int depth, uint8_t ply, int32_t last_move_type) {
    using S = SearchSide<C>;
    NullStep step;
    NullStepIn<C>(searcher, step, ply + 1);
    const Window null_window = S::ScoutWindow(window);
    const int32_t r =
        EnterNode<Opponent<C>>(searcher, null_window.alpha, null_window.beta, depth - 1 - NULL_MOVE_REDUCTION, ply + 1,
                               last_move_type, {.pv_node = false, .in_check = false, .null_forbidden = true});
    NullStepBack<C>(searcher, step);

    if (!S::ReachesFarBound(r, window)) return false;
    if (depth < 6) return true;
    const Window verify = S::FarScoutWindow(window);
    const int32_t v = EnterNode<C>(searcher, verify.alpha, verify.beta, depth - VERIFICATION_REDUCTION, ply,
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
[[gnu::always_inline]] inline int32_t ChildScore(Searcher& searcher, const Window& window, const Child& child,
                                                 uint8_t child_ply, Move move, bool first, bool reduce,
                                                 bool null_forbidden) {
    using S = SearchSide<C>;
    constexpr Colour O = Opponent<C>;
    const uint8_t type = MoveType(move);
    const NodeFlags pv_child{.pv_node = true, .in_check = child.gives_check, .null_forbidden = null_forbidden};
    const NodeFlags scout_child{.pv_node = false, .in_check = child.gives_check, .null_forbidden = null_forbidden};
    const Window one_point = S::ScoutWindow(window);
    if (PvNode) {
        if (first) return EnterNode<O>(searcher, window.alpha, window.beta, child.depth, child_ply, type, pv_child);
        const int32_t s =
            EnterNode<O>(searcher, one_point.alpha, one_point.beta, child.depth, child_ply, type, scout_child);
        if (!S::PassesOwnBound(s, window)) return s;
        return EnterNode<O>(searcher, window.alpha, window.beta, child.depth, child_ply, type, pv_child);
    }
    if (reduce) {
        const int32_t s =
            EnterNode<O>(searcher, one_point.alpha, one_point.beta, child.depth - 1, child_ply, type, scout_child);
        if (!S::PassesOwnBound(s, window)) return s;
    }
    return EnterNode<O>(searcher, one_point.alpha, one_point.beta, child.depth, child_ply, type, scout_child);
}

// A move that reaches the far bound ends the node: the killers (for a move
// that is no plain capture) and the table learn of it, unless the search
// was stopped, after which scores mean nothing.
[[gnu::always_inline]] inline void StoreCutoff(Searcher& searcher, uint64_t key, Move move, int32_t score, int depth,
                                               uint8_t ply) {
    if (searcher.stop_search) return;
    if (!IsPlainCapture(MoveType(move))) StoreKiller(searcher.stack[ply], move);
    HashStore(key, move, score, SCORE_CUTOFF, depth);
}

// The node's moves in the picker's order, each searched unless illegal;
// true when one reached the far bound and ended the node, its score in
// result.best. Otherwise the window's own bound is the best score that
// passed it, and on the principal variation the ply's line is that move's.
template <Colour C, bool PvNode, bool LastPly>
[[gnu::always_inline]] inline bool SearchMoves(Searcher& searcher, Window& window, int depth, uint8_t ply,
                                               NodeFlags flags, MovesResult& result) {
    using S = SearchSide<C>;
    Position& position = searcher.position;
    MovePicker picker;
    const Bitboard evasion_squares = flags.in_check ? EvasionSquares<C>(position) : ~Bitboard{0};
    // In check, the quiet moves that cannot answer it are not even written.
    // Not in a principal-variation node, whose first move is searched with
    // the full window whether or not it is legal.
    // The killer slots of this ply are written only by this node's own
    // cutoff, so they hold what the node's moves are picked with.
    const KnownMoves known{HashMove(position.hash_key),
                           {searcher.stack[ply].killer_first, searcher.stack[ply].killer_second}};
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
                searcher, step, undo, move, [&] { return UpcomingMove(picker); }, child))
            continue;
        found_legal = true;
        const bool reduce = may_reduce && i > late_move_threshold && !child.gives_check;
        const int32_t s =
            ChildScore<C, PvNode>(searcher, window, child, ply + 1, move, i == 0, reduce, flags.null_forbidden);
        StepBack<C>(position, step, undo, move);

        if (!S::Better(s, best)) continue;
        if (S::PassesOwnBound(s, window)) {
            if (S::ReachesFarBound(s, window)) {
                StoreCutoff(searcher, step.key, move, s, depth, ply);
                result.best = s;
                return true;
            }
            S::OwnBound(window) = s;
            bound_move = move;
            if (PvNode) ExtendLine(searcher, ply, move);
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
[[gnu::always_inline]] inline int32_t StoreResult(Searcher& searcher, Window window, int depth, uint8_t ply,
                                                  const MovesResult& result) {
    using S = SearchSide<C>;
    const Position& position = searcher.position;
    if (!result.found_legal) {
        const int32_t s = InCheck<C>(position) ? S::Mated(ply) : 0;
        if (PvNode) EndLine(searcher, ply, s);
        return s;
    }
    if (searcher.stop_search) return result.best;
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
[[gnu::noinline]] int32_t FullNode(Searcher& searcher, int32_t alpha, int32_t beta, int depth, uint8_t ply,
                                   int32_t last_move_type, NodeFlags flags) {
    using S = SearchSide<C>;
    // Told to the compiler too, for the arithmetic the tests do not name.
    if (LastPly && depth != 1) __builtin_unreachable();
    if (LastPly && ply + 1 >= MAX_PLY) __builtin_unreachable();
    const Position& position = searcher.position;
    Window window{alpha, beta};

    // 1. A position met before on the path, or in the game, is a draw.
    if (IsRepetition(searcher, ply)) {
        if (PvNode) EndLine(searcher, ply, 0);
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
        NullMoveCutoff<C>(searcher, window, depth, ply, last_move_type)) {
        return S::FarBound(window);
    }
    // 4. The moves.
    MovesResult result;
    if (SearchMoves<C, PvNode, LastPly>(searcher, window, depth, ply, flags, result)) return result.best;
    // 5. The stores.
    return StoreResult<C, PvNode>(searcher, window, depth, ply, result);
}

// ---- The root

// What the root's moves found so far in the iteration.
struct RootResult {
    Window window{-INFINITE_SCORE, INFINITE_SCORE};
    int32_t best;
    uint8_t best_index = 0;
    bool found_legal = false;
    bool bound_moved = false;
    bool completed_any = false;
};

// Takes a root move's score into the result. A move whose search a stop
// cut short has no meaningful score; only completed searches may change
// the best move, the bound or the line. In the first iteration the first
// legal move of the first pass stands in case nothing completes, so that
// there is always a move to play. Only the first pass names the move to
// play: a later one finds a line beside it.
template <Colour C>
void TakeScore(Searcher& searcher, RootResult& result, Move move, uint8_t index, int32_t s, uint8_t depth,
               const RootPass& pass) {
    using S = SearchSide<C>;
    const bool first_pass = pass.first == 0;
    const bool completed = searcher.stop_search == 0 || (depth == 1 && first_pass && !result.completed_any);
    if (!completed) return;
    result.completed_any = true;
    if (!S::Better(s, result.best)) return;
    result.best_index = index;
    if (first_pass) {
        searcher.best_from = MoveFrom(move);
        searcher.best_to = MoveTo(move);
    }
    result.best = s;
    if (S::PassesOwnBound(s, result.window)) {
        S::OwnBound(result.window) = s;
        result.bound_moved = true;
        ExtendLine(searcher, 0, move);
        if (s != searcher.stack[1].line.pv_score) WriteFormat("%s\n", S::value_error);
    }
}

// The pass's score once its moves are searched. Without a legal move it is
// mate or stalemate; interrupted before any move completed, the line and
// score the previous iteration left stand (best_from/best_to were not
// touched). Otherwise `line` takes the line of the move that last moved the
// bound, and the table the best move and score, unless the search was
// stopped or searched only some of the root's moves (a later pass, or a
// searchmoves list): their best is then no bound on the root's score.
template <Colour C>
int32_t EndPass(const Searcher& searcher, const Position& position, const MoveList& list, uint64_t key,
                const RootResult& result, uint8_t depth, const RootPass& pass, PvLine& line) {
    using S = SearchSide<C>;
    if (!result.found_legal) {
        const int32_t s = InCheck<C>(position) ? S::Mated(0) : 0;
        line.pv_score = s;
        line.pv_length = 0;
        return s;
    }
    if (!result.completed_any) return line.pv_score;
    if (result.bound_moved) line = searcher.stack[0].line;
    const bool whole_root = pass.first == 0 && pass.whole_list;
    if (!searcher.stop_search && whole_root)
        HashStore(key, list.moves[result.best_index], result.best, SCORE_FAILED, depth);
    return result.best;
}

}  // namespace

template <Colour C>
int32_t RootSearch(Searcher& searcher, MoveList& list, uint8_t depth, const RootPass& pass, PvLine& line) {
    Position& position = searcher.position;
    using S = SearchSide<C>;
    RootResult result{.best = S::worst};
    uint8_t move_number = 1;

    // The list is kept from the last iteration with its scores as keys:
    // the iteration's first pass sorts it by them, with the table's move in
    // front. A later pass keeps that order.
    if (pass.first == 0) {
        SortMoves(list);
        MoveToFront(list, HashMove(position.hash_key));
    }

    Position copy;
    CopyPosition(copy, position);
    ChildStep step;
    UndoRecord undo;
    BeginChildSteps<C>(step, position, depth, 0, false, 0);
    TestEveryMove(step);

    for (int i = pass.first; i < list.move_count; ++i) {
        const uint8_t index = static_cast<uint8_t>(i);
        const Move move = list.moves[i];
        Child child;
        if (!StepIn<C, false>(
                searcher, step, undo, move, [] { return Move{0}; }, child)) {
            list.keys[i] = S::illegal_root_key;
            continue;
        }
        result.found_legal = true;
        CurrMoveLine(list, move_number, index, depth);
        const int32_t s = ChildScore<C, true>(searcher, result.window, child, 1, move, i == pass.first, false, false);
        StepBack<C>(position, step, undo, move);
        // After "quit" no further line is written, not even a currmove.
        if (searcher.quit_requested) break;
        list.keys[i] = s;
        TakeScore<C>(searcher, result, move, index, s, depth, pass);
        if (searcher.stop_search != 1) ++move_number;
    }

    TestPosition(copy, position);
    return EndPass<C>(searcher, position, list, step.key, result, depth, pass, line);
}

template int32_t RootSearch<White>(Searcher&, MoveList&, uint8_t, const RootPass&, PvLine&);
template int32_t RootSearch<Black>(Searcher&, MoveList&, uint8_t, const RootPass&, PvLine&);
