// A searcher as its owner readies it: all zero, with the engine's default
// settings.
#pragma once

#include "search/search_state.h"

inline Searcher DefaultSearcher() {
    Searcher searcher{};
    searcher.settings = DEFAULT_SEARCH_SETTINGS;
    return searcher;
}
