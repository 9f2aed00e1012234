// One iteration of the search over the root moves.
#pragma once

#include "board/side.h"

// Searches every legal move of the root list with the iteration's depth
// left (the root is ply 0), writes each move's score into its
// key, keeps the best move in best_from/best_to and its line in pv, and
// returns the best score (White's view). The position comes back
// unchanged, which a self-check verifies. `whole_root` says the list holds
// every move of the root ("searchmoves" may have left only some), so that
// the table may learn the best score as the root's.
template <Colour C>
int32_t RootSearch(Position& position, MoveList& list, uint8_t depth, bool whole_root);
