// The text of the search's reports, byte for byte: the two spaces after
// "info", the space after every move of the line, the mate distances'
// signs, and the promotion letter only where the report shows it.
#include "search/reports.h"

#include <gtest/gtest.h>

#include <string>

#include "board/notation.h"
#include "search/search_state.h"
#include "support/searcher.h"

namespace {

// The search state the functions under test work on.
Searcher searcher = DefaultSearcher();

Move MoveOf(const char* from, const char* to, uint8_t type = MOVE_QUIET) {
    return BuildMove(NO_PIECE, type, static_cast<uint32_t>(SquareOfText(from)), static_cast<uint32_t>(SquareOfText(to)),
                     PAWN);
}

std::string InfoText(ScoreKind kind, int32_t centipawns, const PvLine& line, uint8_t multipv = 0) {
    ::testing::internal::CaptureStdout();
    InfoLine(1234.9, 5, line.pv_length, kind, centipawns, 18446744073709551615u, line, multipv);
    return ::testing::internal::GetCapturedStdout();
}

TEST(Reports, InfoLineShowsTheScoreAndTheLine) {
    PvLine line{};
    line.pv_moves[0] = MoveOf("e2", "e4");
    line.pv_moves[1] = MoveOf("a7", "a8", MOVE_PROMOTE_KNIGHT);
    line.pv_length = 2;
    EXPECT_EQ(InfoText(ScoreKind::Centipawns, -35, line),
              "info  nps 1234 depth 5 seldepth 2 score cp -35 nodes 18446744073709551615 pv e2e4 a7a8n \n");
    EXPECT_EQ(InfoText(ScoreKind::MateFor, 0, line),
              "info  nps 1234 depth 5 seldepth 2 score mate 2 nodes 18446744073709551615 pv e2e4 a7a8n \n");
    EXPECT_EQ(InfoText(ScoreKind::MateAgainst, 0, line),
              "info  nps 1234 depth 5 seldepth 2 score mate -2 nodes 18446744073709551615 pv e2e4 a7a8n \n");
    // One of several lines: its number just before the score.
    EXPECT_EQ(InfoText(ScoreKind::Centipawns, -35, line, 1),
              "info  nps 1234 depth 5 seldepth 2 multipv 1 score cp -35 nodes 18446744073709551615 pv e2e4 a7a8n \n");
    EXPECT_EQ(InfoText(ScoreKind::MateAgainst, 0, line, 64),
              "info  nps 1234 depth 5 seldepth 2 multipv 64 score mate -2 nodes 18446744073709551615 pv e2e4 a7a8n \n");
    line.pv_length = 0;
    EXPECT_EQ(InfoText(ScoreKind::Centipawns, 0, line),
              "info  nps 1234 depth 5 seldepth 0 score cp 0 nodes 18446744073709551615 pv \n");
}

TEST(Reports, CurrMoveAndBestMoveLines) {
    MoveList list{};
    list.moves[3] = MoveOf("g7", "g8", MOVE_PROMOTE_QUEEN);
    ::testing::internal::CaptureStdout();
    CurrMoveLine(list, 4, 3, 12);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "info currmove g7g8 currmovenumber 4 depth 12\n");

    searcher.best_from = static_cast<uint8_t>(SquareOfText("g7"));
    searcher.best_to = static_cast<uint8_t>(SquareOfText("g8"));
    searcher.pv.pv_moves[0] = list.moves[3];
    ::testing::internal::CaptureStdout();
    BestMoveLine(searcher);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "bestmove g7g8q\n");
    searcher.pv.pv_moves[0] = MoveOf("g7", "g8");
    ::testing::internal::CaptureStdout();
    BestMoveLine(searcher);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "bestmove g7g8\n");
}

}  // namespace
