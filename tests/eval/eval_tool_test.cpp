/*
 * Runs the tool's eval command in a separate process and checks what it prints: the full text
 * table, single rows read back as numbers, the one-line JSON form, and the usage and malformed-FEN
 * errors with exit code 2.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/tool_process.h"

namespace {

TEST(EvalTool, PrintsTheTableOfTermsForTheStartPosition) {
    // Each side has 94800 material, 4000 of it non-pawn, above the 1800 limit, so both sides stay
    // in the middle form and every row balances to 0.
    const ToolRun run = RunToolApart("eval startpos");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "term                              White    Black  balance\n"
              "material                          94800    94800        0\n"
              "king square *                         0        0        0\n"
              "king shelter *                        0        0        0\n"
              "pawn squares *                        0        0        0\n"
              "pawns, own file free                  0        0        0\n"
              "pawns, next files free                0        0        0\n"
              "passed pawns *                        0        0        0\n"
              "doubled pawns                         0        0        0\n"
              "knights                               0        0        0\n"
              "bishops                               0        0        0\n"
              "rook file reach                       0        0        0\n"
              "positional (all but material)                           0\n"
              "total, White's view                                     0\n"
              "total, side to move (White)                             0\n"
              "\n"
              "* by phase                        White    Black\n"
              "non-pawn material                  4000     4000\n"
              "form of kings and pawns          middle   middle\n"
              "A side's kings and pawns take their endgame form once the opponent's\n"
              "non-pawn material is 1800 or less.\n");
}

// The number that ends the first line starting with `row`.
int RowValue(const std::string& table, const std::string& row) {
    // The row must begin a line and its name matches as a prefix: "positional" finds "positional
    // (all but material)", while "material" cannot hit "non-pawn material".
    const size_t start = table.find("\n" + row);
    // A missing row gives a value no case expects, so the check fails.
    if (start == std::string::npos) return 999999;
    const size_t end = table.find('\n', start + 1);
    // atoi reads from just after the row's last space, taking the final column; for the material
    // row "94800 94800 0" that is 0, and a minus sign is kept.
    return std::atoi(table.c_str() + table.rfind(' ', end) + 1);
}

// The figures the tool printed before it printed a table ("evaluate N
// material N") are its positional and material rows.
TEST(EvalTool, TableKeepsThePositionalScoreMaterialAndBothTotals) {
    struct Case {
        const char* fen;
        int positional, material, total_white, total_side_to_move;
    };
    // A lone black pawn on d4 is material -100 and positional -120, total -220 for White; with
    // Black to move the side-to-move total flips to 220, as 5 flips to -5 after 1. e4.
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 5, 0, 5, -5},
        {"4k3/8/8/8/3p4/8/8/4K3 w - - 0 1", -120, -100, -220, -220},
        {"4k3/8/8/8/3p4/8/8/4K3 b - - 0 1", -120, -100, -220, 220},
    };
    for (const Case& c : cases) {
        const std::string table = RunTool(std::string("eval '") + c.fen + "'");
        EXPECT_EQ(RowValue(table, "positional"), c.positional) << c.fen;
        EXPECT_EQ(RowValue(table, "material"), c.material) << c.fen;
        EXPECT_EQ(RowValue(table, "total, White's view"), c.total_white) << c.fen;
        EXPECT_EQ(RowValue(table, "total, side to move"), c.total_side_to_move) << c.fen;
    }
}

TEST(EvalTool, JsonIsOneObjectOnOneLineWithTheSameFigures) {
    const char* fen = "'4k3/8/8/8/3p4/8/8/4K3 b - - 0 1'";
    for (const std::string& arguments : {std::string("eval --json ") + fen, std::string("eval ") + fen + " --json"}) {
        const ToolRun run = RunToolApart(arguments);
        EXPECT_EQ(run.exit_code, 0);
        // rfind starting at 0 can only match at the beginning, so this is a starts-with test;
        // material comes first, 90000 against 90100.
        EXPECT_EQ(run.out.rfind("{\"terms\":[{\"term\":\"material\",\"label\":\"material\",\"by_phase\":false,"
                                "\"white\":90000,\"black\":90100,\"balance\":-100},",
                                0),
                  0u)
            << run.out;
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1);
        // With no non-pawn material on either side, each opponent is at or below 1800 and both
        // take the end form.
        EXPECT_NE(run.out.find("\"phase\":{\"endgame_limit\":1800,\"white\":{\"non_pawn_material\":0,\"form\":\"end\"},"
                               "\"black\":{\"non_pawn_material\":0,\"form\":\"end\"}}"),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find(",\"positional\":-120,\"total_white\":-220,\"side_to_move\":\"black\","
                               "\"total_side_to_move\":220}\n"),
                  std::string::npos)
            << run.out;
    }
}

TEST(EvalTool, MalformedFenGetsOneLineOnStandardErrorAndExitCode2) {
    // Each text breaks the FEN differently: empty, fields missing, a last rank of seven squares,
    // no white king, an en-passant square on the fourth rank.
    const char* const malformed[] = {
        "''",
        "'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq'",
        "'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq - 0 1'",
        "'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQQBNR w KQkq - 0 1'",
        "--json 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e4 0 1'",
    };
    for (const char* arguments : malformed) {
        const ToolRun run = RunToolApart(std::string("eval ") + arguments);
        EXPECT_EQ(run.exit_code, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
        EXPECT_EQ(run.err.rfind("morvane-tools eval: malformed FEN: ", 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

TEST(EvalTool, WithoutAPositionPrintsItsUsage) {
    // No position, only the flag, or two positions all get the usage line.
    for (const char* arguments : {"eval", "eval --json", "eval startpos startpos"}) {
        const ToolRun run = RunToolApart(arguments);
        EXPECT_EQ(run.exit_code, 2) << arguments;
        EXPECT_EQ(run.err, "usage: morvane-tools eval [--json] \"<FEN or startpos>\"\n") << arguments;
    }
}

}  // namespace
