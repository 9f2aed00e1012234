#include "search/polling.h"

#include <cstring>

#include "platform/platform.h"

void Poll(Searcher& searcher) {
    if (InputAvailable()) {
        // A failed read leaves an empty line, which is dropped like any other.
        ReadLine(searcher.poll_line);
        const bool quit = std::strcmp(searcher.poll_line, "quit") == 0;
        if (quit) searcher.quit_requested = 1;
        if (quit || std::strcmp(searcher.poll_line, "stop") == 0) searcher.stop_search = 1;
    }
    if (searcher.time_limit > 0 && searcher.time_limit < IterationSeconds(searcher)) searcher.stop_search = 1;
    // The quiescence search counts its nodes from this poll on. Once the
    // search is stopped, the count runs out at every quiescence node, so
    // that each of them sees the stop.
    searcher.quiescence_countdown = searcher.stop_search ? 1 : searcher.settings.quiescence_poll_interval;
}

bool QuiescencePoll(Searcher& searcher) {
    // A stopped search reads no further line, and the next node sees the
    // stop as well.
    if (searcher.stop_search) {
        searcher.quiescence_countdown = 1;
        return true;
    }
    Poll(searcher);
    return searcher.stop_search != 0;
}
