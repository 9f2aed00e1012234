// The null move: the position after it is keyed as the same board with the
// other side to move and no en-passant square (the key its node probes the
// table with and stands under on the repetition path), and its unmake gives
// the record back, stale en-passant coordinates included.
#include "makemove/null_move.h"

#include <gtest/gtest.h>

#include "support/position_helpers.h"

namespace {

using namespace test_board;

struct Case {
    const char* name;
    const char* before;
    const char* after;  // the same board, the other side to move, no en-passant square
};

const Case cases[] = {
    {"white passes", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1"},
    {"black passes", "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1"},
    {"white passes up en passant on d6", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "4k3/8/8/3pP3/8/8/8/4K3 b - - 0 1"},
    {"black passes up en passant on e3", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "4k3/8/8/8/3pP3/8/8/4K3 w - - 0 1"},
};

TEST(NullMove, KeysTheOtherSideToMoveWithoutEnPassantAndUnmakesEveryField) {
    EnsureZobrist();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position p = FenPosition(c.before);
        ComputeHashKey(p);
        if (!p.state.taking_passage_yes)
            p.state.taking_passage_x = 6, p.state.taking_passage_y = 5;  // stale, kept by the unmake
        const Position before = p;
        NullMoveUndo undo{};

        ForSideToMove(before, [&]<Colour C>() { MakeNullMove<C>(p, undo); });
        EXPECT_EQ(p.hash_key, KeyOf(c.after));
        EXPECT_EQ(p.state.colour_move, 1 - before.state.colour_move);
        EXPECT_EQ(p.state.taking_passage_yes, 0);
        EXPECT_TRUE(SameBoard(p, before));

        ForSideToMove(before, [&]<Colour C>() { UnmakeNullMove<C>(p, undo); });
        EXPECT_TRUE(SameRecord(p, before));
    }
}

}  // namespace
