// Where the evaluation's terms go as it adds them up. Every term function
// takes a sink: the search passes NoTrace, whose calls compile to nothing,
// and the trace passes a TermRecorder, which books each side's part of each
// term. Both run the same code, so the trace cannot drift from the score.
//
// The terms the search inlines keep their score's expression as it was and
// book the parts beside it, under `if constexpr (Sink::active)`: rewritten
// as a sum of named parts, the same arithmetic made GCC lay out the blocks
// otherwise and cost the bench 0.4% more instructions.
#pragma once

#include <cstdint>

#include "board/side.h"

// The terms, in the order a trace lists them.
enum EvalTerm : uint8_t {
    TERM_MATERIAL,
    TERM_KING_SQUARE,
    TERM_KING_SHELTER,
    TERM_PAWN_SQUARES,
    TERM_PAWN_FREE_FILE,
    TERM_PAWN_FREE_NEIGHBOURS,
    TERM_PASSED_PAWNS,
    TERM_DOUBLED_PAWNS,
    TERM_KNIGHTS,
    TERM_BISHOPS,
    TERM_ROOK_FILES,
    TERM_COUNT,
};

// Each side's part of each term, indexed [term][colour], each from its own
// side's view: positive is good for that side.
using TermTable = int32_t[TERM_COUNT][2];

// The search's sink: nothing is kept, and nothing is computed for it.
struct NoTrace {
    static constexpr bool active = false;
    template <Colour C>
    void Add(EvalTerm, int32_t) const {}
};

// The trace's sink, passed by value like NoTrace: it points at the table.
struct TermRecorder {
    static constexpr bool active = true;
    TermTable* table;
    template <Colour C>
    void Add(EvalTerm term, int32_t value) const {
        (*table)[term][C] += value;
    }
};
