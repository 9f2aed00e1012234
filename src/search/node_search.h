// The search of the tree below the root, one pass of an iteration over the
// root moves at a time: one pass for each line asked for.
#pragma once

#include "board/side.h"
#include "search/search_state.h"

// Which of the root list's moves a pass searches. An iteration makes one
// pass for each line asked for (the MultiPV option): the first over the
// whole list, then each over the moves the lines before it left, whose
// moves stand in front of the list.
struct RootPass {
    uint8_t first;    // the index the pass starts at: the number of lines found before it
    bool whole_list;  // the list holds every move of the root ("searchmoves" may have left only some)
};

// Searches the legal moves of the root list from pass.first on, with the
// iteration's depth left (the root is ply 0) and a full window, writes each
// move's score into its key, puts the best line into `line` and returns its
// score (White's view). The first pass of an iteration orders the list,
// and alone sets the move to play
// (best_from/best_to) and, when it searched every root move, the root's
// table entry. searcher.position comes back unchanged, which a self-check
// verifies.
template <Colour C>
int32_t RootSearch(Searcher& searcher, MoveList& list, uint8_t depth, const RootPass& pass, PvLine& line);
