// Quiescence search: stand pat, then captures only.
#pragma once

#include "board/side.h"
#include "search/search_state.h"

// Searches searcher.position.
template <Colour C>
int32_t Quiescence(Searcher& searcher, int32_t alpha, int32_t beta, uint8_t ply, bool pv_node);
