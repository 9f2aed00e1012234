/*
 * Checks Evaluate and MaterialScore against the fixture table, then checks two symmetries over
 * symmetry_placements. Changing only the side to move, the castling rights and the en-passant
 * field must leave both scores unchanged. The colour-mirrored placement, with the other side to
 * move, must negate both.
 */
#include "eval/evaluate.h"

#include <gtest/gtest.h>

#include <string>

#include "support/board_text.h"
#include "support/eval_fixtures.h"

namespace {

class EvaluateCase : public testing::TestWithParam<EvalCase> {};

TEST_P(EvaluateCase, PositionalScoreAndMaterial) {
    const EvalCase& c = GetParam();
    const Position p = EvalPosition(c.fen);
    EXPECT_EQ(Evaluate(p), c.evaluate) << c.fen;
    EXPECT_EQ(MaterialScore(p), c.material) << c.fen;
}

// The name generator gives each instance its case's name, so a failure shows which fixture broke.
INSTANTIATE_TEST_SUITE_P(Cases, EvaluateCase, testing::ValuesIn(eval_cases),
                         [](const testing::TestParamInfo<EvalCase>& info) { return info.param.name; });

TEST(Evaluate, DoesNotDependOnSideToMoveCastlingOrEnPassant) {
    for (const char* placement : symmetry_placements) {
        const std::string text = placement;
        const Position white = EvalPosition((text + " w KQkq - 0 1").c_str());
        // White to move with all four rights, against Black to move with none: only the fields
        // outside the board differ.
        const Position black = EvalPosition((text + " b - - 0 1").c_str());
        EXPECT_EQ(Evaluate(white), Evaluate(black)) << placement;
        EXPECT_EQ(MaterialScore(white), MaterialScore(black)) << placement;
    }
}

TEST(Evaluate, MirroredPositionScoresTheOpposite) {
    for (const char* placement : symmetry_placements) {
        const std::string mirrored = MirroredPlacement(placement);
        const Position p = EvalPosition((std::string(placement) + " w - - 0 1").c_str());
        // The mirror gets Black to move, so the side to move swaps together with the colours.
        const Position m = EvalPosition((mirrored + " b - - 0 1").c_str());
        EXPECT_EQ(Evaluate(m), -Evaluate(p)) << placement << " / " << mirrored;
        EXPECT_EQ(MaterialScore(m), -MaterialScore(p)) << placement << " / " << mirrored;
    }
}

}  // namespace
