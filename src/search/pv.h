// The principal variation, handed up from ply to ply, and repetition
// detection along the search path and the game history.
#pragma once

#include "board/types.h"
#include "search/search_state.h"

// The line of the node at `ply` ends at that node, with this score.
void EndLine(Searcher& searcher, uint8_t ply, int32_t score);
// The line of the node at `ply` becomes `move` followed by the line the
// child at ply + 1 handed up, and takes that line's score.
void ExtendLine(Searcher& searcher, uint8_t ply, Move move);
// True when the path key of `ply` repeats an earlier position with the same
// side to move, on the search path or, near the root, in the game history.
bool IsRepetition(const Searcher& searcher, uint8_t ply);
