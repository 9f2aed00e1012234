// The principal variation, built from the moves of the search stack, and
// repetition detection along the search path and the game history.
#pragma once

#include "board/types.h"
#include "search/search_state.h"

struct PvLine {
    Move pv_moves[MAX_PLY];  // a line at ply p holds p moves
    int32_t pv_score;
    uint8_t pv_length;
};

extern PvLine pv;  // the line of best play of the running iteration

void SavePv(PvLine& copy);
void RestorePv(const PvLine& copy);
// pv becomes search_stack[0 .. ply - 1].current_move with the given score.
void SetPvFromLine(uint8_t ply, int32_t score);
// True when the path key of `ply` repeats an earlier position with the same
// side to move, on the search path or, near the root, in the game history.
bool IsRepetition(uint8_t ply);
