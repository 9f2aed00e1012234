#include "search/search_state.h"

#include "platform/platform.h"

constinit PlyState search_stack[STACK_SIZE]{};
constinit SearchState search_state{};

double IterationSeconds() {
    const double elapsed = static_cast<double>(ClockMs() - search_state.iteration_start) / 1000.0;
    return elapsed < 0.01 ? 0.01 : elapsed;
}
