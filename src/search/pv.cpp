#include "search/pv.h"

#include "board/game_history.h"

namespace {

constexpr uint8_t PV_CAPACITY = sizeof PvLine::pv_moves / sizeof(Move);

}  // namespace

void EndLine(Searcher& searcher, uint8_t ply, int32_t score) {
    PvLine& line = searcher.stack[ply].line;
    line.pv_score = score;
    line.pv_length = 0;
}

// Only the first pv_length moves of a line mean anything, so only they are
// copied. The search keeps every line within the capacity; the clamp only
// keeps a stray call inside the arrays.
void ExtendLine(Searcher& searcher, uint8_t ply, Move move) {
    PvLine& line = searcher.stack[ply].line;
    const PvLine& child = searcher.stack[ply + 1].line;
    const uint8_t length = child.pv_length < PV_CAPACITY ? child.pv_length : PV_CAPACITY - 1;
    line.pv_moves[0] = move;
    for (uint8_t k = 0; k < length; ++k) line.pv_moves[k + 1] = child.pv_moves[k];
    line.pv_score = child.pv_score;
    line.pv_length = length + 1;
}

// Candidates are the positions 4, 6, 8, ... plies back, with the same side
// to move. From ply 4 on only the search path is examined; closer to the
// root the path is too short, so the game that led to the root stands in:
// game_history[game_length + ply - d] is the position d plies back.
bool IsRepetition(const Searcher& searcher, uint8_t ply) {
    const uint64_t key = searcher.stack[ply].path_key;
    if (ply >= 4) {
        for (int k = ply - 4; k >= 0; k -= 2) {
            if (searcher.stack[k].path_key == key) return true;
        }
        return false;
    }
    for (int k = int{game_length} + ply - 4; k >= 0; k -= 2) {
        if (game_history[k] == key) return true;
    }
    return false;
}
