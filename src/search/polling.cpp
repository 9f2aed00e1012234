#include "search/polling.h"

#include <cstring>

#include "platform/platform.h"
#include "search/search_state.h"

char poll_line[LINE_BUFFER_SIZE];

void Poll() {
    if (InputAvailable()) {
        // A failed read leaves an empty line, which is dropped like any other.
        ReadLine(poll_line);
        const bool quit = std::strcmp(poll_line, "quit") == 0;
        if (quit) search_state.quit_requested = 1;
        if (quit || std::strcmp(poll_line, "stop") == 0) search_state.stop_search = 1;
    }
    if (search_state.time_limit > 0 && search_state.time_limit < IterationSeconds()) search_state.stop_search = 1;
    // The quiescence search counts its nodes from this poll on. Once the
    // search is stopped, the count runs out at every quiescence node, so
    // that each of them sees the stop.
    search_state.quiescence_countdown = search_state.stop_search ? 1 : search_state.quiescence_poll_interval;
}

bool QuiescencePoll() {
    // A stopped search reads no further line, and the next node sees the
    // stop as well.
    if (search_state.stop_search) {
        search_state.quiescence_countdown = 1;
        return true;
    }
    Poll();
    return search_state.stop_search != 0;
}
