// The lines handed up from ply to ply, and the repetition test over the
// search path and the game history.
#include "search/pv.h"
#include "board/game_history.h"

#include <gtest/gtest.h>

#include "protocol/position_command.h"
#include "support/searcher.h"

namespace {

// The search state the functions under test work on.
Searcher searcher = DefaultSearcher();

// A line ended at ply 3 and handed up to the root reads the moves in the
// order they were played, with the score where it ended; the stale moves a
// longer line left behind at a ply do not leak into a shorter one.
TEST(PvLine, LinesHandedUpReadFromTheirNodeToTheEnd) {
    EndLine(searcher, 5, 11);
    for (uint8_t ply = 5; ply-- > 0;) ExtendLine(searcher, ply, 600u + ply);  // a long line first, at every ply
    EndLine(searcher, 3, -993000);
    for (uint8_t ply = 3; ply-- > 0;) ExtendLine(searcher, ply, 500u + ply);
    const PvLine& root = searcher.stack[0].line;
    ASSERT_EQ(root.pv_length, 3);
    EXPECT_EQ(root.pv_score, -993000);
    EXPECT_EQ(root.pv_moves[0], 500u);
    EXPECT_EQ(root.pv_moves[1], 501u);
    EXPECT_EQ(root.pv_moves[2], 502u);
    EXPECT_EQ(searcher.stack[2].line.pv_length, 1);
}

// The deepest line the search can make: a quiescence node at MAX_PLY ends
// it, and every ply above adds its move.
TEST(PvLine, TheLongestLineFillsTheRootLine) {
    EndLine(searcher, MAX_PLY, 5);
    for (uint8_t ply = MAX_PLY; ply-- > 0;) ExtendLine(searcher, ply, 1000u + ply);
    const PvLine& root = searcher.stack[0].line;
    ASSERT_EQ(root.pv_length, MAX_PLY);
    EXPECT_EQ(root.pv_moves[0], 1000u);
    EXPECT_EQ(root.pv_moves[MAX_PLY - 1], 1000u + MAX_PLY - 1);
    EXPECT_EQ(root.pv_score, 5);
}

class RepetitionTest : public ::testing::Test {
protected:
    // Every key distinct: path keys 1000 + ply, history keys 5000 + index.
    void SetUp() override {
        for (int k = 0; k < STACK_SIZE; ++k) searcher.stack[k].path_key = 1000u + k;
        for (int k = 0; k < GAME_HISTORY_SIZE; ++k) game_history[k] = 5000u + k;
        game_length = 10;
    }
    void TearDown() override { game_length = 0; }
};

TEST_F(RepetitionTest, DeepNodesLookBackAlongThePathOnly) {
    struct Case {
        uint8_t ply;
        int earlier_ply;  // the path entry the node's key equals
        bool repeats;
    };
    const Case cases[] = {
        {4, 0, true},  {6, 2, true},  {6, 0, true},  {9, 1, true},
        {40, 0, true}, {6, 4, false}, {4, 2, false}, {5, 3, false},  // two plies back is never a candidate
        {5, 2, false}, {6, 1, false},                                // the other side to move
        {5, 1, true},
    };
    for (const Case& c : cases) {
        SetUp();
        searcher.stack[c.ply].path_key = searcher.stack[c.earlier_ply].path_key;
        EXPECT_EQ(IsRepetition(searcher, c.ply), c.repeats) << "ply " << +c.ply << " vs ply " << c.earlier_ply;
    }
}

TEST_F(RepetitionTest, DeepNodesIgnoreTheGameHistory) {
    for (int k = 0; k <= game_length; ++k) {
        SetUp();
        searcher.stack[5].path_key = game_history[k];
        EXPECT_FALSE(IsRepetition(searcher, 5)) << "history entry " << k;
        searcher.stack[4].path_key = game_history[k];
        EXPECT_FALSE(IsRepetition(searcher, 4)) << "history entry " << k;
    }
}

TEST_F(RepetitionTest, NodesNearTheRootLookBackIntoTheGame) {
    // With 10 moves played, the node at ply p is game position 10 + p; the
    // candidates are 4, 6, 8, ... moves back.
    struct Case {
        uint8_t ply;
        const char* examined;  // '1' where game_history[k] is a candidate, k = 0..10
    };
    const Case cases[] = {
        {1, "01010101000"},
        {2, "10101010100"},
        {3, "01010101010"},
    };
    for (const Case& c : cases) {
        for (int k = 0; k <= 10; ++k) {
            SetUp();
            searcher.stack[c.ply].path_key = game_history[k];
            EXPECT_EQ(IsRepetition(searcher, c.ply), c.examined[k] == '1')
                << "ply " << +c.ply << ", history entry " << k;
        }
        SetUp();
        searcher.stack[c.ply].path_key =
            searcher.stack[0].path_key;  // the root is game_history[10], which is never a candidate
        EXPECT_FALSE(IsRepetition(searcher, c.ply)) << "ply " << +c.ply;
    }
}

TEST_F(RepetitionTest, ShortGamesHaveNoCandidatesForTheFirstPlies) {
    struct Case {
        uint16_t game_length;
        uint8_t ply;
        bool candidate_0;  // whether game_history[0] is examined
    };
    const Case cases[] = {
        {0, 1, false}, {0, 2, false}, {0, 3, false}, {1, 3, true}, {1, 2, false}, {2, 2, true}, {3, 1, true},
    };
    for (const Case& c : cases) {
        SetUp();
        game_length = c.game_length;
        searcher.stack[c.ply].path_key = game_history[0];
        EXPECT_EQ(IsRepetition(searcher, c.ply), c.candidate_0)
            << "game length " << c.game_length << ", ply " << +c.ply;
    }
}

TEST_F(RepetitionTest, LongestHistoryIsReadInside) {
    game_length = 999;
    searcher.stack[3].path_key = game_history[998];
    EXPECT_TRUE(IsRepetition(searcher, 3));
    searcher.stack[3].path_key = game_history[999];
    EXPECT_FALSE(IsRepetition(searcher, 3));
}

}  // namespace
