// Alpha-beta node search in minimax form: White's twin maximises, Black's
// minimises, both over White-view scores.
#pragma once

#include "board/side.h"

// What a node is told about itself besides its window, horizon and ply.
struct NodeFlags {
    bool pv_node;         // on the principal variation: full window, the line is kept
    bool in_check;        // the move that led here gave check
    bool null_forbidden;  // a null move or its verification lies above: no null move here
};

// `horizon` is the ply at which the search hands over to the quiescence
// search; the depth left at the node is horizon - ply.
template <Colour C>
int32_t Search(Position& position, int32_t alpha, int32_t beta, uint8_t horizon, uint8_t ply, int32_t last_move_type,
               NodeFlags flags);

