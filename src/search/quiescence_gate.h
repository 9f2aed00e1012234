// The gate between the node search and the quiescence search, which a node
// passes with no depth left. Every 50,001st call it polls standard input
// for "stop" and "quit" and checks the iteration's time against
// time_limit; the quiescence search behind it polls on a count of its own
// nodes as well.
#pragma once

#include "board/side.h"
#include "search/search_state.h"

template <Colour C>
int32_t QuiescenceGate(Searcher& searcher, int32_t alpha, int32_t beta, uint8_t ply, bool pv_node);
