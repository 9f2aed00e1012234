// Capture generation: captures, en-passant captures and promotions of the
// side to move, each with its ordering key, written from entry 0.
#pragma once

#include "board/side.h"

template <Colour C>
void GenerateCaptures(MoveList& list, const Position& position);
