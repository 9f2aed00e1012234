// Alpha-beta node search in minimax form: White's twin maximises, Black's
// minimises, both over White-view scores. The root enters it through its
// children's scores.
#pragma once

#include "board/side.h"
#include "search/child_step.h"
#include "search/search_side.h"

// The score of a root move's child, from the one function that scores
// every node's children (ChildScore in node_search.cpp), in its
// principal-variation form: the first move with the full window, a later
// one with a scout search first. The child stands at ply 1.
template <Colour C>
int32_t RootChildScore(Position& position, const Window& window, const Child& child, Move move, bool first);
