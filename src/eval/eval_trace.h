// The evaluation split into its terms, each side's part apart, for people
// who study why the engine scores a position as it does. The trace runs the
// search's own static score with a recording sink, so its rows always add
// up to the score the search stands pat on.
#pragma once

#include <cstdint>

#include "board/side.h"
#include "board/types.h"
#include "eval/term_sink.h"

struct EvalTrace {
    TermTable terms;                // each side's part of each term, [term][colour], its own view
    uint16_t non_pawn_material[2];  // by colour: the phase material, queens, rooks and minor pieces
    bool endgame_form[2];           // by colour: its king and pawn terms in their endgame form
    int32_t positional;             // the score less material, White's view
    int32_t total_white;            // the static score, White's view
    int32_t total_side_to_move;     // the same from the side to move's view
    Colour side_to_move;
};

// The trace of a position whose eval and sums hold their running values
// (RecountEval sets them from the board), as the search's do.
EvalTrace TraceEvaluation(const Position& position);

// Each term's balance (White's part less Black's): the rows of a trace add
// up to total_white.
inline int32_t TermBalance(const EvalTrace& trace, EvalTerm term) {
    return trace.terms[term][White] - trace.terms[term][Black];
}

// Checks a FEN text strictly (FenProblem), reads it and traces it. Returns
// nullptr when the trace is set, else the line that says what is wrong
// with the text.
const char* TraceFen(const char* fen, EvalTrace& trace);
