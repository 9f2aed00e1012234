#include "movegen/slider_attacks.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// What the tables must hold: along each ray the empty squares and the
// nearest blocker, walked square by square.
template <Direction... Ds>
Bitboard WalkedAttacks(Directions<Ds...>, uint8_t s, Bitboard occupied) {
    Bitboard attacks = 0;
    auto walk = [&](int df, int dr) {
        for (int f = FileOf(s) + df, r = RankOf(s) + dr; f >= 0 && f < 8 && r >= 0 && r < 8; f += df, r += dr) {
            attacks |= bit_mask[r * 8 + f];
            if (occupied & bit_mask[r * 8 + f]) break;
        }
    };
    constexpr int steps[8][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    (walk(steps[Ds][0], steps[Ds][1]), ...);
    return attacks;
}

// Every square, on boards from empty to crowded: random occupancies of
// several densities, the square itself occupied or not.
TEST(SliderTables, MatchTheRayWalkOnEveryBoard) {
    ASSERT_TRUE(slider_tables_filled);
    uint64_t state = 0x9E3779B97F4A7C15u;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    int mismatches = 0;
    for (int round = 0; round < 3000; ++round) {
        Bitboard occupied = next();
        for (int thin = round % 4; thin > 0; --thin) occupied &= next();
        if (round % 5 == 0) occupied = 0;
        for (uint8_t s = 0; s < 64; ++s) {
            mismatches += SliderAttacks(RookDirections{}, s, occupied) != WalkedAttacks(RookDirections{}, s, occupied);
            mismatches += SliderAttacks(BishopDirections{}, s, occupied) != WalkedAttacks(BishopDirections{}, s, occupied);
            mismatches += SliderAttacks(QueenDirections{}, s, occupied) != WalkedAttacks(QueenDirections{}, s, occupied);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
