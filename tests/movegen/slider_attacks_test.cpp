#include "movegen/slider_attacks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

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
            mismatches +=
                SliderAttacks(BishopDirections{}, s, occupied) != WalkedAttacks(BishopDirections{}, s, occupied);
            mismatches +=
                SliderAttacks(QueenDirections{}, s, occupied) != WalkedAttacks(QueenDirections{}, s, occupied);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The squares strictly between two squares on one line, either way round,
// whatever else stands on the board; none between neighbours.
TEST(SquaresBetween, HoldsTheSquaresStrictlyBetweenTwoOnALine) {
    const auto at = [](const char* name) { return static_cast<uint8_t>((name[1] - '1') * 8 + (name[0] - 'a')); };
    const auto squares = [&](std::initializer_list<const char*> names) {
        Bitboard b = 0;
        for (const char* n : names) b |= bit_mask[at(n)];
        return b;
    };
    struct Case {
        const char* a;
        const char* b;
        bool rook_line;
        Bitboard want;
    };
    const Case cases[] = {
        {"a1", "a8", true, squares({"a2", "a3", "a4", "a5", "a6", "a7"})},
        {"h4", "c4", true, squares({"d4", "e4", "f4", "g4"})},
        {"e4", "e5", true, 0},
        {"c1", "h6", false, squares({"d2", "e3", "f4", "g5"})},
        {"g2", "b7", false, squares({"f3", "e4", "d5", "c6"})},
        {"d4", "e5", false, 0},
    };
    for (const Case& c : cases) {
        for (const bool swapped : {false, true}) {
            const uint8_t from = at(swapped ? c.b : c.a), to = at(swapped ? c.a : c.b);
            const Bitboard got =
                c.rook_line ? SquaresBetween(RookDirections{}, from, to) : SquaresBetween(BishopDirections{}, from, to);
            EXPECT_EQ(got, c.want) << c.a << "-" << c.b << (swapped ? " swapped" : "");
        }
    }
}

}  // namespace
