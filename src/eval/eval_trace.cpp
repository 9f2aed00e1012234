/*
 * `TraceEvaluation` records each side's part of every term by running the search's own static
 * score through a recording sink. It also stores the phase material and each side's endgame form.
 * `TraceFen` checks the FEN, parses it and sets the running values before tracing.
 */
#include "eval/eval_trace.h"

#include <string>

#include "board/fen.h"
#include "board/fen_check.h"
#include "eval/evaluate.h"
#include "eval/phase.h"

EvalTrace TraceEvaluation(const Position& p) {
    EvalTrace trace{};
    const TermRecorder sink{&trace.terms};
    // The material the running balance keeps, side by side.
    sink.Add<White>(TERM_MATERIAL, Material<White>(p));
    sink.Add<Black>(TERM_MATERIAL, Material<Black>(p));

    // The phase values come from the running sums, not from a recount, so the trace sees what the
    // search sees.
    const uint16_t non_pawn_white = p.sums.white_phase, non_pawn_black = p.sums.black_phase;
    trace.non_pawn_material[White] = non_pawn_white;
    trace.non_pawn_material[Black] = non_pawn_black;
    trace.endgame_form[White] = InEndgame<White>(non_pawn_white, non_pawn_black);
    trace.endgame_form[Black] = InEndgame<Black>(non_pawn_white, non_pawn_black);

    trace.total_white = StaticScore(p, sink);
    // The positional part is the total less the running material balance.
    trace.positional = trace.total_white - p.eval;
    trace.side_to_move = p.state.colour_move == 1 ? White : Black;
    // Black's view is White's score negated.
    trace.total_side_to_move = trace.side_to_move == White ? trace.total_white : -trace.total_white;
    return trace;
}

const char* TraceFen(const char* fen, EvalTrace& trace) {
    if (const char* problem = FenProblem(fen)) return problem;
    Position position{};
    // The parser expects the command form, so "fen " is put in front of the text.
    ParseFen(position, (std::string("fen ") + fen).c_str());
    // `TraceEvaluation` reads `eval` and `sums` as running values, so they are set from the board
    // first.
    RecountEval(position);
    trace = TraceEvaluation(position);
    return nullptr;
}
