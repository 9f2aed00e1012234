#include "search/reports.h"

#include <cinttypes>

#include "board/notation.h"
#include "platform/output.h"
#include "search/search_state.h"

void InfoLine(double nodes_per_second, uint8_t depth, uint8_t pv_length, ScoreKind kind, int32_t centipawns,
              uint64_t nodes, const PvLine& line) {
    // Two spaces after "info" and a space after every move are part of the
    // line's shape.
    WriteFormat("info  nps %" PRIu64 " depth %u seldepth %u", static_cast<uint64_t>(nodes_per_second), depth,
                pv_length);
    if (kind == ScoreKind::MateFor) WriteFormat(" score mate %d", pv_length);
    else if (kind == ScoreKind::MateAgainst) WriteFormat(" score mate %d", -static_cast<int>(pv_length));
    else WriteFormat(" score cp %d", centipawns);
    WriteFormat(" nodes %" PRIu64 " pv ", nodes);
    char text[8];
    for (int i = 0; i < line.pv_length; ++i) {
        MoveText(line.pv_moves[i], true, text);
        WriteFormat("%s ", text);
    }
    WriteText("\n");
}

void CurrMoveLine(const MoveList& list, uint8_t move_number, uint8_t index, uint8_t depth) {
    char text[8];
    MoveText(list.moves[index], false, text);
    WriteFormat("info currmove %s currmovenumber %u depth %u\n", text, move_number, depth);
    FlushOutput();
}

void BestMoveLine() {
    char from[3], to[3];
    SquareText(search_state.best_from, from);
    SquareText(search_state.best_to, to);
    const char letter = PromotionLetter(MoveType(pv.pv_moves[0]));
    if (letter != '\0') WriteFormat("bestmove %s%s%c\n", from, to, letter);
    else WriteFormat("bestmove %s%s\n", from, to);
}
