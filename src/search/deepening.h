// Iterative deepening: one whole search for a "go" command, ending with
// the "bestmove" reply.
#pragma once

#include "board/types.h"
#include "search/search_state.h"
#include "search/time_budget.h"

// "quit" read during the search ends it without a report or a bestmove
// and leaves searcher.quit_requested set.
void Deepening(Searcher& searcher, Position& position, const SearchLimits& limits);
