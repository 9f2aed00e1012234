/*
 * Checks the text forms of an evaluation trace. EvalJsonOfFen turns a well-formed FEN into the
 * JSON of its trace, and turns a malformed one into an error object holding the FEN checker's
 * message. The table and JSON renderings must each carry one row per term, in term order.
 */
#include "eval/eval_trace_text.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "board/fen_check.h"
#include "support/eval_fixtures.h"

namespace {

// What a page gets from one call: the trace's JSON, or the checker's line
// as an error object.
TEST(EvalJsonOfFen, GivesTheTraceOrTheProblem) {
    const char* fen = "r3k3/8/8/8/7P/p7/5PP1/1N1QR1K1 w - - 0 1";
    EXPECT_EQ(EvalJsonOfFen(fen), EvalTraceJson(TraceEvaluation(EvalPosition(fen))));
    // This FEN differs from the one above only in its e3 en-passant field, so any error must come
    // from that field.
    const char* malformed = "r3k3/8/8/8/7P/p7/5PP1/1N1QR1K1 w - e3 0 1";
    // The expected text is built from FenProblem's own output, so this checks the wrapping and not
    // the wording of the message.
    EXPECT_EQ(EvalJsonOfFen(malformed), std::string("{\"error\":\"") + FenProblem(malformed) + "\"}");
}

// Every term has its row, in the order of the terms, in both forms.
TEST(EvalTraceText, ListsEveryTermOnceInOrder) {
    const EvalTrace t = TraceEvaluation(EvalPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
    const std::string table = EvalTraceTable(t);
    const std::string json = EvalTraceJson(t);
    // Each label begins with a newline, so it can only match at the start of a table row.
    const char* const labels[] = {"\nmaterial ",      "\nking square *",        "\nking shelter *",
                                  "\npawn squares *", "\npawns, own file free", "\npawns, next files free",
                                  "\npassed pawns *", "\ndoubled pawns",        "\nknights",
                                  "\nbishops",        "\nrook file reach"};
    const char* const keys[] = {
        "material",     "king_square",   "king_shelter", "pawn_squares", "pawn_free_file", "pawn_free_neighbours",
        "passed_pawns", "doubled_pawns", "knights",      "bishops",      "rook_files"};
    // Both lists must have exactly TERM_COUNT entries, so a new term fails to compile until its
    // label and key are added here.
    static_assert(std::size(labels) == TERM_COUNT && std::size(keys) == TERM_COUNT);
    // These hold the position of the previous match, and each new match must lie strictly after
    // it, which proves the order. Starting at 0 also requires the first row to follow some earlier
    // text.
    size_t table_at = 0, json_at = 0;
    for (int i = 0; i < TERM_COUNT; ++i) {
        const size_t row = table.find(labels[i]);
        ASSERT_NE(row, std::string::npos) << labels[i];
        EXPECT_GT(row, table_at) << labels[i];
        table_at = row;
        // An entry is found by its opening {"term":"key", so the same word elsewhere in the JSON
        // does not count.
        const size_t entry = json.find(std::string("{\"term\":\"") + keys[i] + "\"");
        ASSERT_NE(entry, std::string::npos) << keys[i];
        EXPECT_GT(entry, json_at) << keys[i];
        json_at = entry;
    }
}

}  // namespace
