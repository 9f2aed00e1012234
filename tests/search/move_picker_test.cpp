// The move picker: whatever the table's move and the killers hold, the
// moves it hands out, one by one as the search takes them, are exactly the
// entries of the list ordered at once from every move, and the move it
// names for a prefetch is the one that comes next.
#include "search/move_picker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board/zobrist.h"
#include "movegen/all_moves.h"
#include "movegen/check.h"
#include "search/hash_table.h"
#include "support/ordered_at_once.h"
#include "support/sample_positions.h"
#include "support/searcher.h"

namespace {

// The search state the functions under test work on.
Searcher searcher = DefaultSearcher();

// Every move the picker hands out for the side to move, in its order, and
// how often UpcomingMove named the next one (for a prefetch) and named
// another.
struct Picked {
    std::vector<Move> moves;
    int upcoming_named = 0;
    int upcoming_wrong = 0;
};

template <Colour C>
Picked PickedOrder(const Position& p, uint8_t ply, Bitboard quiet_landing = ~Bitboard{0}) {
    MovePicker picker;
    const KnownMoves known{HashMove(p.hash_key), {searcher.stack[ply].killer_first, searcher.stack[ply].killer_second}};
    StartPicker<C>(picker, p, quiet_landing, known);
    Picked picked;
    while (true) {
        const Move upcoming = UpcomingMove(picker);
        const Move m = NextMove<C>(picker, p);
        if (upcoming != 0) {
            ++picked.upcoming_named;
            if (upcoming != m) ++picked.upcoming_wrong;
        }
        if (m == 0) break;
        picked.moves.push_back(m);
    }
    return picked;
}

class MovePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (Z[1][PAWN][8] == 0) InitZobrist();
        HashAllocate();
        for (PlyState& ply : searcher.stack) ply.killer_first = ply.killer_second = 0;
    }
    void TearDown() override { HashRelease(); }

    // Puts the move in the table for the key (0 leaves a move of another
    // position in the key's entry instead, so that nothing matches).
    static void SetHashMove(uint64_t key, Move m) {
        HashStoreMove(m != 0 ? key : key ^ (uint64_t{1} << 40), m != 0 ? m : 12345, 255);
    }
};

TEST_F(MovePickerTest, GivesTheOrderOfTheWholeListWhateverTheTableAndKillersHold) {
    const std::vector<Position> positions = SamplePositions();
    const uint8_t ply = 5;
    const Move foreign = BuildMove(NO_PIECE, MOVE_QUIET, 0, 63, QUEEN);  // in no sample position's list
    int upcoming_named = 0;
    for (size_t k = 0; k < positions.size(); ++k) {
        Position p = positions[k];
        ComputeHashKey(p);
        MoveList all;
        ForSideToMove(p, [&]<Colour C>() { GenerateAll<C>(all, p); });
        // Candidates: nothing, the last capture, a quiet move from the middle,
        // the last quiet move, and a move the position does not have.
        std::vector<Move> candidates = {0, foreign};
        if (all.capture_count > 0) candidates.push_back(all.moves[all.capture_count - 1]);
        if (all.move_count > all.capture_count) {
            candidates.push_back(all.moves[(all.capture_count + all.move_count) / 2]);
            candidates.push_back(all.moves[all.move_count - 1]);
        }
        for (Move hash_move : candidates) {
            for (Move first_killer : candidates) {
                for (Move second_killer : candidates) {
                    SetHashMove(p.hash_key, hash_move);
                    searcher.stack[ply].killer_first = first_killer;
                    searcher.stack[ply].killer_second = second_killer;
                    const MoveList want = OrderedAtOnce(p, searcher.stack[ply], hash_move);
                    const Picked picked = ForSideToMove(p, [&]<Colour C>() { return PickedOrder<C>(p, ply); });
                    const std::vector<Move>& got = picked.moves;
                    SCOPED_TRACE("position " + std::to_string(k));
                    ASSERT_EQ(got.size(), want.move_count);
                    for (uint8_t i = 0; i < want.move_count; ++i) ASSERT_EQ(got[i], want.moves[i]) << +i;
                    ASSERT_EQ(picked.upcoming_wrong, 0) << "a prefetch for a move that does not come next";
                    upcoming_named += picked.upcoming_named;
                }
            }
        }
    }
    EXPECT_GT(upcoming_named, 1000) << "the prefetch of the next sibling hardly ever knows it";
}

// In check, with the quiet moves written only where they may answer it,
// the search meets the same moves in the same order as in the whole list,
// once the moves it skips unmade are left out of both. The table's move and
// the killers are drawn from the quiet moves that cannot answer the check
// too.
TEST_F(MovePickerTest, InCheckTheWrittenQuietMovesKeepTheOrderOfTheAnswers) {
    std::vector<Position> positions;
    for (const Position& p : SamplePositions()) {
        if (ForSideToMove(p, [&]<Colour C>() { return InCheck<C>(p) != 0; })) positions.push_back(p);
    }
    for (const char* fen : {
             "rnbqk1nr/pppp1ppp/8/4p3/1b1PP3/8/PPP2PPP/RNBQKBNR w KQkq - 1 3",  // a bishop's check, many blocks
             "rnb1kbnr/pppp1ppp/8/4p3/5PPq/8/PPPPP2P/RNBQKBNR w KQkq - 1 3",    // a queen's check
             "r3k2r/8/8/1B6/8/8/8/R3K2R b KQkq - 0 1",                          // castling rights, in check
             "4r2k/8/8/8/1b6/8/3N4/4K3 w - - 0 1",                              // a pinned defender
             "4r2k/8/8/8/8/3n4/2B1N3/R3K3 w - - 0 1",                           // double check
         }) {
        positions.push_back(FenPosition(fen));
    }
    const uint8_t ply = 5;
    int left_out = 0;
    for (size_t k = 0; k < positions.size(); ++k) {
        Position p = positions[k];
        ComputeHashKey(p);
        const Bitboard landing = ForSideToMove(p, [&]<Colour C>() { return EvasionSquares<C>(p); });
        MoveList all;
        ForSideToMove(p, [&]<Colour C>() { GenerateAll<C>(all, p); });
        std::vector<Move> candidates = {0};
        for (uint8_t i = all.capture_count; i < all.move_count; i += 3) candidates.push_back(all.moves[i]);
        if (all.capture_count > 0) candidates.push_back(all.moves[0]);
        const auto answers = [&](const Move* begin, const Move* end) {
            std::vector<Move> kept;
            for (const Move* m = begin; m != end; ++m) {
                if (!CannotAnswerCheck(landing, *m)) kept.push_back(*m);
            }
            return kept;
        };
        for (Move hash_move : candidates) {
            for (Move first_killer : candidates) {
                SetHashMove(p.hash_key, hash_move);
                searcher.stack[ply].killer_first = first_killer;
                searcher.stack[ply].killer_second = candidates[candidates.size() / 2];
                const MoveList want = OrderedAtOnce(p, searcher.stack[ply], hash_move);
                const std::vector<Move> got =
                    ForSideToMove(p, [&]<Colour C>() { return PickedOrder<C>(p, ply, landing); }).moves;
                SCOPED_TRACE("position " + std::to_string(k));
                ASSERT_EQ(got.empty(), want.move_count == 0);
                EXPECT_EQ(answers(got.data(), got.data() + got.size()),
                          answers(want.moves, want.moves + want.move_count));
                left_out += want.move_count - static_cast<int>(got.size());
            }
        }
    }
    EXPECT_GT(left_out, 1000);
}

}  // namespace

// The captures-only form hands out the captures of the named victims in the
// order of the whole sort, and nothing else; the empty form hands out
// nothing.
TEST(CapturePicker, GivesTheCapturesOfTheVictimsSortedAtOnceAndNothingElse) {
    int handed_out = 0;
    for (const Position& p : SamplePositions()) {
        ForSideToMove(p, [&]<Colour C>() {
            const Bitboard* theirs = Pieces<Opponent<C>>(p);
            for (const Bitboard victims : {Occupancy<Opponent<C>>(p), theirs[QUEEN] | theirs[ROOK], Bitboard{0}}) {
                MoveList want;
                GenerateCapturesOf<C>(want, p, victims);
                SortMoves(want);
                MovePicker picker;
                StartCapturePicker<C>(picker, p, victims);
                for (uint8_t i = 0; i < want.capture_count; ++i) {
                    ASSERT_TRUE(CapturesLeft(picker)) << +i;
                    ASSERT_EQ(NextCapture(picker), want.moves[i]) << +i;
                }
                EXPECT_FALSE(CapturesLeft(picker));
                handed_out += want.capture_count;
            }
            MovePicker empty;
            StartEmptyPicker(empty);
            EXPECT_FALSE(CapturesLeft(empty));
        });
    }
    EXPECT_GT(handed_out, 100) << "the sample positions hardly capture";
}
