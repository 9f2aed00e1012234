// Make and unmake: play the move at list.moves[index] on the position in
// place, and take it back exactly. Neither touches hash_key.
#pragma once

#include "board/side.h"

template <Colour C>
void MakeMove(Position& position, const MoveList& list, uint8_t index, UndoRecord& undo);

template <Colour C>
void UnmakeMove(Position& position, const MoveList& list, uint8_t index, const UndoRecord& undo);

