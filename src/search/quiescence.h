// Quiescence search: stand pat, then captures only.
#pragma once

#include "board/side.h"

template <Colour C>
int32_t Quiescence(Position& position, int32_t alpha, int32_t beta, uint8_t ply, bool pv_node);
