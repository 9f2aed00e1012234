#include "search/quiescence_gate.h"

#include "search/polling.h"
#include "search/quiescence.h"

namespace {

// A poll comes once the count passes this, at every 50,001st gate call: the
// system calls and the clock cost far more than a quiescence node.
constexpr uint16_t POLL_INTERVAL = 50000;

}  // namespace

// A stop noticed here reaches the quiescence search below through
// quiescence_countdown; the node searches above test stop_search themselves
// and unwind.
template <Colour C>
int32_t QuiescenceGate(Searcher& searcher, int32_t alpha, int32_t beta, uint8_t ply, bool pv_node) {
    if (searcher.poll_counter > POLL_INTERVAL) {
        Poll(searcher);
        searcher.poll_counter = 1;
    } else {
        ++searcher.poll_counter;
    }
    return Quiescence<C>(searcher, alpha, beta, ply, pv_node);
}

template int32_t QuiescenceGate<White>(Searcher&, int32_t, int32_t, uint8_t, bool);
template int32_t QuiescenceGate<Black>(Searcher&, int32_t, int32_t, uint8_t, bool);
