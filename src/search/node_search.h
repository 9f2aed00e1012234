// Alpha-beta node search in minimax form: White's twin maximises, Black's
// minimises, both over White-view scores.
#pragma once

#include "board/side.h"

template <Colour C>
int32_t Search(Position& position, int32_t alpha, int32_t beta, uint8_t depth, uint8_t ply, int32_t last_move_type,
               uint8_t pv_node, uint8_t in_check, uint8_t null_forbidden);

