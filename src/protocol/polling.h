// The horizon gate between the node search and the quiescence search. Every
// 50,001st call it polls standard input for "stop" and "quit" and checks the
// iteration's time against time_limit. The quiescence search polls the same
// way on a count of its own nodes (quiescence_poll_interval).
#pragma once

#include "board/colour.h"
#include "protocol/line_input.h"

extern char poll_line[LINE_BUFFER_SIZE];

// Called by a quiescence node when quiescence_countdown runs out: polls as
// the gate does, unless the search is already stopped. True when the search
// is stopped.
bool QuiescencePoll();

template <Colour C>
int32_t Horizon(Position& position, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node);

inline int32_t HorizonWhite(Position& p, int32_t a, int32_t b, uint8_t ply, uint8_t pv) { return Horizon<White>(p, a, b, ply, pv); }
inline int32_t HorizonBlack(Position& p, int32_t a, int32_t b, uint8_t ply, uint8_t pv) { return Horizon<Black>(p, a, b, ply, pv); }
