// The command loop of the engine and the dispatcher of UCI commands.
#pragma once

#include "board/types.h"
#include "platform/line_input.h"
#include "search/search_state.h"

// The current command, without its line end.
extern char command_line[LINE_BUFFER_SIZE];

// Answers "uci" and readies the engine for a game: the keys drawn and a
// fresh table of the default size.
void UciCommand();

// Acts on command_line, with the engine's searcher and position. Returns
// false for "quit", given as a command or during a search: the engine is to
// end.
bool Dispatch(Searcher& searcher, Position& position);

// Reads and dispatches lines until input ends (exit code 0) or "quit"
// (the table released, exit code 1); returns the exit code.
int RunMainLoop();
