/*
 * Resets a Searcher's counters at the start of a search and of each iteration, and measures the
 * running iteration's time. Both starts go through RestartPolling, so each one clears the stop
 * flag and the polling counts.
 */
#include "search/search_state.h"

#include "platform/platform.h"

namespace {

void RestartPolling(Searcher& searcher) {
    searcher.poll_counter = 0;
    searcher.quiescence_countdown = searcher.settings.quiescence_poll_interval;
    searcher.stop_search = 0;
}

}  // namespace

void StartSearch(Searcher& searcher, double time_limit) {
    searcher.time_limit = time_limit;
    RestartPolling(searcher);
    searcher.quit_requested = 0;
    searcher.search_node_total = 0;
}

void StartIteration(Searcher& searcher) {
    searcher.node_count = 0;
    searcher.iteration_start = ClockMs();
    for (PlyState& ply : searcher.stack) ply.killer_first = ply.killer_second = 0;
    RestartPolling(searcher);
}

double IterationSeconds(const Searcher& searcher) {
    const double elapsed = static_cast<double>(ClockMs() - searcher.iteration_start) / 1000.0;
    // With the floor, a 4 ms iteration is measured as 0.01 s.
    return elapsed < 0.01 ? 0.01 : elapsed;
}
