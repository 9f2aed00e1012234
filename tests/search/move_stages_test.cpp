// The staged move list: whatever the table's move and the killers hold,
// each entry read as the search reads it (the early first move, the entries
// in front, then the quiet moves behind them) is exactly the entry of the
// list ordered at once from every move.
#include "search/move_stages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board/zobrist.h"
#include "movegen/all_moves.h"
#include "movegen/check.h"
#include "search/hash_table.h"
#include "search/ordering.h"
#include "support/sample_positions.h"

namespace {

// The order built in one go: all moves, the captures sorted, the killers
// behind a winning capture (or in front), the table's move first.
MoveList OrderedAtOnce(const Position& p, uint8_t ply, Move hash_move) {
    MoveList list;
    ForSideToMove(p, [&]<Colour C>() { GenerateAll<C>(list, p); });
    SortMoves(list);
    KillersToFront(list, list.capture_count > 0 && list.keys[0] >= 0 ? 1 : 0, ply);
    MoveToFront(list, hash_move);
    return list;
}

// The staged list of the side to move as the search reads it: entry i
// taken as soon as MoveReady says it is there, before the later stages run.
struct Staged {
    bool has_first;
    Move first;
    MoveList list;
    std::vector<Move> read;  // each entry as it was when read
};

template <Colour C>
Staged StagedOrder(const Position& p, uint8_t ply, Bitboard quiet_landing = ~Bitboard{0}) {
    Staged s{};
    MoveStages stages;
    stages.quiet_landing = quiet_landing;
    StartMoves<C>(s.list, stages, p, ply);
    for (int i = 0; MoveReady<C>(s.list, stages, p, ply, i); ++i) s.read.push_back(s.list.moves[i]);
    s.has_first = !s.read.empty();
    s.first = s.has_first ? s.read[0] : 0;
    return s;
}

class MoveStagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (Z[1][PAWN][8] == 0) InitZobrist();
        HashAllocate();
        for (PlyState& ply : search_stack) ply.killer_first = ply.killer_second = 0;
    }
    void TearDown() override { HashRelease(); }

    // Puts the move in the table for the key (0 leaves a move of another
    // position in the key's entry instead, so that nothing matches).
    static void SetHashMove(uint64_t key, Move m) {
        MoveList one{};
        one.moves[0] = m != 0 ? m : 12345;
        HashStoreMove(one, 0, m != 0 ? key : key ^ (uint64_t{1} << 40), 255);
    }
};

TEST_F(MoveStagesTest, GiveTheOrderOfTheWholeListWhateverTheTableAndKillersHold) {
    const std::vector<Position> positions = SamplePositions();
    const uint8_t ply = 5;
    const Move foreign = BuildMove(NO_PIECE, MOVE_QUIET, 0, 63, QUEEN);  // in no sample position's list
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
                    search_stack[ply].killer_first = first_killer;
                    search_stack[ply].killer_second = second_killer;
                    const MoveList want = OrderedAtOnce(p, ply, hash_move);
                    const Staged got = ForSideToMove(p, [&]<Colour C>() { return StagedOrder<C>(p, ply); });
                    SCOPED_TRACE("position " + std::to_string(k));
                    ASSERT_EQ(got.has_first, want.move_count > 0);
                    if (got.has_first) {
                        ASSERT_EQ(got.first, want.moves[0]);
                    }
                    ASSERT_EQ(got.list.capture_count, want.capture_count);
                    ASSERT_EQ(got.list.move_count, want.move_count);
                    ASSERT_EQ(got.read.size(), want.move_count);
                    for (uint8_t i = 0; i < want.move_count; ++i) {
                        ASSERT_EQ(got.read[i], want.moves[i]) << +i;
                        ASSERT_EQ(got.list.moves[i], want.moves[i]) << +i;
                    }
                }
            }
        }
    }
}

// In check, with the quiet moves written only where they may answer it,
// the search meets the same moves in the same order as in the whole list,
// once the moves it skips unmade are left out of both: the early first
// move, then the completed list from entry 1 on. The table's move and the
// killers are drawn from the quiet moves that cannot answer the check too.
TEST_F(MoveStagesTest, InCheckTheWrittenQuietMovesKeepTheOrderOfTheAnswers) {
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
                search_stack[ply].killer_first = first_killer;
                search_stack[ply].killer_second = candidates[candidates.size() / 2];
                const MoveList want = OrderedAtOnce(p, ply, hash_move);
                const Staged got = ForSideToMove(p, [&]<Colour C>() { return StagedOrder<C>(p, ply, landing); });
                SCOPED_TRACE("position " + std::to_string(k));
                ASSERT_EQ(got.has_first, want.move_count > 0);
                if (!got.has_first) continue;
                const std::vector<Move>& got_moves = got.read;
                EXPECT_EQ(answers(got_moves.data(), got_moves.data() + got_moves.size()),
                          answers(want.moves, want.moves + want.move_count));
                left_out += want.move_count - got.list.move_count;
            }
        }
    }
    EXPECT_GT(left_out, 1000);
}

}  // namespace
