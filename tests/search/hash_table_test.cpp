// The transposition table: sizes, the two slots' replacement rules and the
// bound senses of the two probes.
#include "search/hash_table.h"

#include <gtest/gtest.h>

namespace {

// Keys built from a lock (high half) and an index (low half), so that two
// positions can be made to share an entry.
constexpr uint64_t Key(uint32_t lock, uint32_t index) { return uint64_t{lock} << 32 | index; }
constexpr uint64_t KEY_A = Key(0x1234567u, 77);
constexpr uint64_t KEY_B = Key(0x7654321u, 77);  // same entry as KEY_A, another position

class HashTableTest : public ::testing::Test {
protected:
    void SetUp() override { HashAllocate(); }
    void TearDown() override {
        HashRelease();
        HashNewGame();
    }
    void StoreMove(uint64_t key, Move m, uint8_t depth) { HashStoreMove(key, m, depth); }
    const HashEntry& EntryAt(uint64_t key) { return HashSlot(key); }
    // Brings the generation to `age` (1 to 251) the way the searches do,
    // one new search at a time.
    static void GenerationTo(uint8_t age) {
        while (HashGeneration() != age) HashNewSearch();
    }
};

TEST(HashTableSize, EntriesPerMegabyteArePowersOfTwoWithinTheRequest) {
    struct Case {
        uint16_t megabytes;
        uint32_t entries;
    };
    const Case cases[] = {
        {1, 32768},       {2, 65536},        {3, 131072},      {4, 131072},
        {16, 524288},     {64, 2097152},     {1024, 33554432}, {0, 32768} /* 0 counts as 1 */,
        {5000, 33554432}, {65535, 33554432},
    };
    HashAllocate();
    EXPECT_EQ(HashEntryCount(), 32768u) << "default table";
    for (const Case& c : cases) {
        HashResize(c.megabytes);
        ASSERT_NE(HashEntryCount(), 0u);
        EXPECT_EQ(HashEntryCount(), c.entries) << c.megabytes << " MB";
    }
    HashResize(1024);
    HashAllocate();  // a repeated "uci" comes back to the default size
    EXPECT_EQ(HashEntryCount(), 32768u);
    HashRelease();
    EXPECT_EQ(HashEntryCount(), 0u);
}

TEST(HashTableSize, NewSearchCreatesTheDefaultTableOnlyWhenNoneExists) {
    HashRelease();
    HashNewSearch();
    ASSERT_NE(HashEntryCount(), 0u);
    EXPECT_EQ(HashEntryCount(), 32768u);
    HashResize(16);
    HashStore(KEY_A, 0xCAFE, 40, SCORE_CUTOFF, 5);
    HashNewSearch();
    EXPECT_EQ(HashMove(KEY_A), 0xCAFEu) << "the table and what it holds are kept";
    EXPECT_EQ(HashEntryCount(), 524288u);
    HashRelease();
    HashNewGame();
}

// The Hash option's resize is all the command does: the new table must come
// empty, whatever size it has, with the generation kept.
TEST(HashTableSize, ResizeGivesAnEmptyTableAndKeepsTheGeneration) {
    HashAllocate();
    HashNewSearch();
    for (const uint16_t megabytes : {1, 2, 1}) {
        HashStore(KEY_A, 0xCAFE, 40, SCORE_CUTOFF, 5);
        ASSERT_EQ(HashProbe<White>(KEY_A, 5, Window{-100, 30}), 40);
        HashResize(megabytes);
        EXPECT_EQ(HashMove(KEY_A), 0u) << megabytes << " MB";
        EXPECT_EQ(HashProbe<White>(KEY_A, 0, Window{-100, 30}), HASH_NONE) << megabytes << " MB";
        EXPECT_EQ(HashGeneration(), 1);
    }
    HashRelease();
    HashNewGame();
}

TEST(HashTableDeathTest, ResizeWithoutTableWritesTheMessageAndExits1) {
    HashRelease();
    EXPECT_EXIT(HashResize(16), ::testing::ExitedWithCode(1), "");
}

TEST_F(HashTableTest, MoveSlotMatchesOnlyItsOwnLock) {
    EXPECT_EQ(HashMove(KEY_A), 0u);
    StoreMove(KEY_A, 0x1234, 2);
    EXPECT_EQ(HashMove(KEY_A), 0x1234u);
    EXPECT_EQ(EntryAt(KEY_A).move_depth, 2);
    EXPECT_EQ(HashMove(KEY_B), 0u) << "another position in the same entry";
}

TEST_F(HashTableTest, ClearEmptiesBothSlotsOfEveryEntry) {
    StoreMove(KEY_A, 0x1234, 9);
    HashStoreScore(KEY_A, 150, SCORE_CUTOFF, 9);
    const uint64_t last = Key(0x99u, HashEntryCount() - 1);
    StoreMove(last, 0x4321, 9);
    HashClear();
    EXPECT_EQ(HashMove(KEY_A), 0u);
    EXPECT_EQ(HashMove(last), 0u);
    EXPECT_EQ(HashProbe<White>(KEY_A, 1, {0, 100}), HASH_NONE);
    // A cleared slot takes any store, however deep its old content was.
    StoreMove(KEY_A, 0x5555, 0);
    HashStoreScore(KEY_A, 10, SCORE_EXACT, 0);
    EXPECT_EQ(EntryAt(KEY_A).move, 0x5555u);
    EXPECT_EQ(StoredScore(EntryAt(KEY_A)), 10);
}

TEST_F(HashTableTest, MoveSlotKeepsDeeperMovesOfTheRunningSearchOnly) {
    struct Case {
        const char* name;
        uint64_t key;           // the second store's position
        uint8_t age_at_second;  // the generation of the second store; the first is at 5
        uint8_t depth;          // the second store's depth; the first is at 5
        bool replaced;
    };
    const Case cases[] = {
        {"shallower other position, same search", KEY_B, 5, 3, false},
        {"shallower same position, same search", KEY_A, 5, 3, false},
        {"equal depth, same search", KEY_B, 5, 5, true},
        {"deeper, same search", KEY_A, 5, 6, true},
        {"next search, depth 0", KEY_B, 6, 0, true},
        {"earlier generation number after a wrap", KEY_B, 1, 0, true},
    };
    for (const Case& c : cases) {
        HashNewGame();
        GenerationTo(5);
        StoreMove(KEY_A, 0xAAAA, 5);
        GenerationTo(c.age_at_second);
        StoreMove(c.key, 0xBBBB, c.depth);
        const HashEntry& e = EntryAt(KEY_A);
        EXPECT_EQ(e.move, c.replaced ? 0xBBBBu : 0xAAAAu) << c.name;
        EXPECT_EQ(e.move_lock, static_cast<uint32_t>((c.replaced ? c.key : KEY_A) >> 32)) << c.name;
        EXPECT_EQ(e.move_depth, c.replaced ? c.depth : 5) << c.name;
        EXPECT_EQ(e.move_age, c.replaced ? c.age_at_second : 5) << c.name;
    }
}

TEST_F(HashTableTest, ScoreSlotReplacementByPositionAgeAndDepth) {
    struct Case {
        const char* name;
        uint8_t stored_age;
        uint64_t key;  // the second store's position; the first is KEY_A at depth 6
        uint8_t age_now;
        uint8_t depth;
        bool replaced;
    };
    const Case cases[] = {
        {"other position one search old, shallower", 4, KEY_B, 5, 4, false},
        {"other position two searches old, shallower", 3, KEY_B, 5, 4, true},
        {"other position same search, equal depth", 5, KEY_B, 5, 6, true},
        {"other position same search, shallower", 5, KEY_B, 5, 5, false},
        {"same position very old, shallower", 1, KEY_A, 200, 5, false},
        {"same position very old, equal depth", 1, KEY_A, 200, 6, true},
        {"same position same search, deeper", 5, KEY_A, 5, 7, true},
        {"stored at 251, generation wrapped to 1", 251, KEY_B, 1, 4, false},
        {"stored at 250, generation wrapped to 2", 250, KEY_B, 2, 4, false},
        {"stored at 250, wrapped, deep enough", 250, KEY_B, 2, 6, true},
        {"stored after uci at 0, generation 2", 0, KEY_B, 2, 0, true},
    };
    for (const Case& c : cases) {
        HashNewGame();
        GenerationTo(c.stored_age);
        HashStoreScore(KEY_A, 111, SCORE_EXACT, 6);
        GenerationTo(c.age_now);
        HashStoreScore(c.key, 222, SCORE_FAILED, c.depth);
        const HashEntry& e = EntryAt(KEY_A);
        EXPECT_EQ(StoredScore(e), c.replaced ? 222 : 111) << c.name;
        EXPECT_EQ(StoredScoreType(e), c.replaced ? SCORE_FAILED : SCORE_EXACT) << c.name;
        EXPECT_EQ(e.score_lock, static_cast<uint32_t>((c.replaced ? c.key : KEY_A) >> 32)) << c.name;
        EXPECT_EQ(e.score_depth, c.replaced ? c.depth : 6) << c.name;
        EXPECT_EQ(e.score_age, c.replaced ? c.age_now : c.stored_age) << c.name;
    }
}

TEST_F(HashTableTest, StoreWritesBothSlotsAtTheDepthLeft) {
    GenerationTo(7);
    HashStore(KEY_A, 0xCAFE, -40, SCORE_CUTOFF, 5);
    const HashEntry& e = EntryAt(KEY_A);
    EXPECT_EQ(e.move, 0xCAFEu);
    EXPECT_EQ(e.move_depth, 5);
    EXPECT_EQ(e.move_age, 7);
    EXPECT_EQ(StoredScore(e), -40);
    EXPECT_EQ(StoredScoreType(e), SCORE_CUTOFF);
    EXPECT_EQ(e.score_depth, 5);
    EXPECT_EQ(e.score_age, 7);
    EXPECT_EQ(HashMove(KEY_A), 0xCAFEu);
}

TEST_F(HashTableTest, ProbesReadEachBoundTypeForTheirOwnSide) {
    enum Side { W, B };
    struct Case {
        Side side;
        ScoreType type;
        int32_t score;
        int32_t alpha, beta;
        int32_t want;
    };
    // Stored with 3 plies left; probed with 3 plies left.
    const Case cases[] = {
        // White: a cut-off score is a lower bound, usable at or above beta.
        {W, SCORE_CUTOFF, 150, 100, 150, 150},
        {W, SCORE_CUTOFF, 150, 100, 151, HASH_NONE},
        {W, SCORE_CUTOFF, 150, 200, 300, HASH_NONE},  // below alpha does not count for a lower bound
        // White: other types are upper bounds, usable strictly below alpha.
        {W, SCORE_FAILED, -40, -39, 100, -40},
        {W, SCORE_FAILED, -40, -40, 100, HASH_NONE},
        {W, SCORE_EXACT, -40, -39, 100, -40},
        {W, SCORE_EXACT, -40, -100, 100, HASH_NONE},  // an exact score inside the window is never returned
        // Black: a cut-off score is an upper bound, usable at or below alpha.
        {B, SCORE_CUTOFF, 150, 150, 300, 150},
        {B, SCORE_CUTOFF, 150, 149, 300, HASH_NONE},
        {B, SCORE_CUTOFF, 150, 0, 100, HASH_NONE},
        // Black: other types are lower bounds, usable strictly above beta.
        {B, SCORE_FAILED, -40, -100, -41, -40},
        {B, SCORE_FAILED, -40, -100, -40, HASH_NONE},
        {B, SCORE_EXACT, -40, -100, -41, -40},
        {B, SCORE_EXACT, -40, -100, 100, HASH_NONE},
        // Scores at the ends of the range, and odd negative ones, keep their
        // value and type.
        {W, SCORE_CUTOFF, 9999999, 0, 9999999, 9999999},
        {W, SCORE_FAILED, -9999998, -9999997, 0, -9999998},
        {B, SCORE_CUTOFF, -9999999, -9999999, 0, -9999999},
        {B, SCORE_EXACT, -3, -100, -4, -3},
        {B, SCORE_FAILED, 999000, 0, 998999, 999000},
    };
    for (const Case& c : cases) {
        HashClear();
        HashStoreScore(KEY_A, c.score, c.type, 3);
        const int32_t got =
            c.side == W ? HashProbe<White>(KEY_A, 3, {c.alpha, c.beta}) : HashProbe<Black>(KEY_A, 3, {c.alpha, c.beta});
        EXPECT_EQ(got, c.want) << (c.side == W ? "White" : "Black") << " type " << +c.type << " score " << c.score
                               << " window " << c.alpha << "," << c.beta;
    }
}

TEST_F(HashTableTest, ProbeNeedsTheLockAndEnoughDepth) {
    HashStoreScore(KEY_A, 500, SCORE_CUTOFF, 3);
    EXPECT_EQ(HashProbe<White>(KEY_A, 3, {0, 100}), 500) << "3 plies left";
    EXPECT_EQ(HashProbe<White>(KEY_A, 4, {0, 100}), HASH_NONE) << "4 plies left";
    EXPECT_EQ(HashProbe<Black>(KEY_A, 4, {600, 700}), HASH_NONE) << "4 plies left";
    EXPECT_EQ(HashProbe<White>(KEY_B, 3, {0, 100}), HASH_NONE) << "another position in the entry";
    // A score stored with no depth left settles a probe with none left.
    HashClear();
    HashStoreScore(KEY_A, 500, SCORE_CUTOFF, 0);
    EXPECT_EQ(HashProbe<White>(KEY_A, 0, {0, 100}), 500);
}

}  // namespace
