/*
 * Builds the search's report lines one by one in an OutputLine buffer and hands each finished line
 * to WriteLine. InfoLine writes the iteration report with its score and line, CurrMoveLine writes
 * the root move now being searched, and BestMoveLine writes the move to play. Only CurrMoveLine
 * calls FlushOutput at once.
 */
#include "search/reports.h"

#include "board/notation.h"
#include "platform/output.h"
#include "platform/output_line.h"
#include "search/search_state.h"

void InfoLine(double nodes_per_second, uint8_t depth, uint8_t pv_length, ScoreKind kind, int32_t centipawns,
              uint64_t nodes, const PvLine& line, uint8_t multipv) {
    // Two spaces after "info" and a space after every move are part of the
    // line's shape.
    OutputLine out;
    Append(out, "info  nps ");
    // The cast truncates the rate toward zero, so 1234.9 nodes per second is written as 1234.
    AppendUnsigned(out, static_cast<uint64_t>(nodes_per_second));
    Append(out, " depth ");
    AppendUnsigned(out, depth);
    Append(out, " seldepth ");
    // Seldepth reports the pv_length argument, not line.pv_length, which is what the pv loop below
    // walks.
    AppendUnsigned(out, pv_length);
    if (multipv != 0) {
        Append(out, " multipv ");
        AppendUnsigned(out, multipv);
    }
    if (kind == ScoreKind::Centipawns) {
        Append(out, " score cp ");
        AppendSigned(out, centipawns);
    } else {
        Append(out, " score mate ");
        // The mate distance is pv_length itself, signed by who mates: with pv_length 5, MateFor
        // writes "mate 5" and MateAgainst writes "mate -5".
        AppendSigned(out, kind == ScoreKind::MateFor ? pv_length : -static_cast<int>(pv_length));
    }
    Append(out, " nodes ");
    AppendUnsigned(out, nodes);
    Append(out, " pv ");
    char text[8];
    for (int i = 0; i < line.pv_length; ++i) {
        MoveText(line.pv_moves[i], true, text);
        Append(out, text);
        Append(out, " ");
    }
    Append(out, "\n");
    WriteLine(out);
}

void CurrMoveLine(const MoveList& list, uint8_t move_number, uint8_t index, uint8_t depth) {
    char text[8];
    // The index picks the move from the list; move_number is the caller's own count and may differ
    // from it.
    MoveText(list.moves[index], false, text);
    OutputLine out;
    Append(out, "info currmove ");
    Append(out, text);
    Append(out, " currmovenumber ");
    AppendUnsigned(out, move_number);
    Append(out, " depth ");
    AppendUnsigned(out, depth);
    Append(out, "\n");
    WriteLine(out);
    FlushOutput();
}

void BestMoveLine(const Searcher& searcher) {
    char square[3];
    OutputLine out;
    Append(out, "bestmove ");
    SquareText(searcher.best_from, square);
    Append(out, square);
    SquareText(searcher.best_to, square);
    Append(out, square);
    // The promotion comes from the type of the line's first move, while the squares come from
    // best_from and best_to. A '\0' letter appends nothing.
    const char letter = PromotionLetter(MoveType(searcher.pv.pv_moves[0]));
    if (letter != '\0') Append(out, std::string_view(&letter, 1));
    Append(out, "\n");
    WriteLine(out);
}
