// Alpha-beta node search in minimax form: White's twin maximises, Black's
// minimises, both over White-view scores.
#pragma once

#include "board/side.h"
#include "search/child_step.h"
#include "search/search_side.h"

// What a node is told about itself besides its window, horizon and ply.
struct NodeFlags {
    bool pv_node;         // on the principal variation: full window, the line is kept
    bool in_check;        // the move that led here gave check
    bool null_forbidden;  // a null move or its verification lies above: no null move here
};

// `depth` is the plies left from the node to its horizon, where the search
// hands over to the quiescence search (none left at 0 or below); `ply` is
// the node's distance from the root.
template <Colour C>
int32_t Search(Position& position, int32_t alpha, int32_t beta, int depth, uint8_t ply, int32_t last_move_type,
               NodeFlags flags);


// The score of a root move's child, from the one function that scores
// every node's children (ChildScore in node_search.cpp), in its
// principal-variation form: the first move with the full window, a later
// one with a scout search first. The child stands at ply 1.
template <Colour C>
int32_t RootChildScore(Position& position, const Window& window, const Child& child, Move move, bool first);
