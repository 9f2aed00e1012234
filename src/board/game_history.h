// The keys of the positions of the game that led to the root: the position
// command records them, the repetition test and the time budget read them.
#pragma once

#include <cstdint>

inline constexpr int GAME_HISTORY_SIZE = 1000;

// Entry 0: key of the position set up by the FEN; entry k: key after the
// k-th move text.
extern uint64_t game_history[GAME_HISTORY_SIZE];
// Number of move texts applied since the FEN (index of the current entry).
extern uint16_t game_length;

// A new game from the position with this key. Entries the game has not
// reached hold their own index, a value no real key is expected to take.
void StartGameHistory(uint64_t key);

// Records the key after one more move text. The history holds the 999
// positions after the FEN's; later calls leave it and the count alone.
void RecordGamePosition(uint64_t key);
