// The "position" command: a FEN or the start position, then the move texts
// after "moves", each recorded in the game history.
#pragma once

#include "board/types.h"

// The position a "position" line without "fen " sets up, written as a "fen"
// argument so that ParseFen skips its first word as in the other use.
inline constexpr const char* START_POSITION_TEXT = "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 ";

// Rebuilds the position, the game history and the key from a "position"
// line.
void PositionCommand(Position& position, const char* line);

// Plays one move text (four characters and an optional promotion letter)
// by matching it against the generated moves, or writes
// "WARNING ! moves error" and leaves the position alone.
void ApplyMoveText(Position& position, const char* text);

// The loop over the text after "moves ": plays each move text and records
// the key after each in the game history.
void ApplyMoveTexts(Position& position, const char* text);
