/*
 * Fills and extends the fixed array of position keys since the FEN, and never writes past its last
 * entry.
 */
#include "board/game_history.h"

uint64_t game_history[GAME_HISTORY_SIZE];
uint16_t game_length;

void StartGameHistory(uint64_t key) {
    for (int i = 0; i < GAME_HISTORY_SIZE; ++i) game_history[i] = static_cast<uint64_t>(i);
    game_history[0] = key;
    game_length = 0;
}

void RecordGamePosition(uint64_t key) {
    if (game_length >= GAME_HISTORY_SIZE - 1) return;
    ++game_length;
    game_history[game_length] = key;
}
