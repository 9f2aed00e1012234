// Polling standard input and the clock during a search. Only "stop" and
// "quit" mean anything then; every other line is read and dropped
// unanswered. The quiescence gate polls on a count of its calls, the
// quiescence search on a count of its own nodes.
#pragma once

#include "search/search_state.h"

// Reads a waiting command, if any, into poll_line, and the clock: "stop"
// or an iteration past time_limit sets stop_search; "quit" sets it and
// quit_requested too, so that the search unwinds and the command loop then
// ends the engine. Starts the quiescence search's count again.
void Poll(Searcher& searcher);

// Called by a quiescence node when quiescence_countdown runs out: polls as
// the gate does, unless the search is already stopped. True when the search
// is stopped.
bool QuiescencePoll(Searcher& searcher);
