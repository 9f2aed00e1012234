#include "movegen/slider_attacks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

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

// The squares whose occupancy changes what a slider on s attacks: each ray
// without its last square, walked square by square.
template <Direction... Ds>
Bitboard WalkedBlockingSquares(Directions<Ds...> rays, uint8_t s) {
    const Bitboard edges = 0xFF000000000000FFull | 0x8181818181818181ull;
    Bitboard blocking = 0;
    for (Bitboard line : {WalkedAttacks(rays, s, 0)}) {
        // A square on the board's edge ends its ray, unless the ray runs
        // along that edge: then only the corner ends it.
        for (; line; line &= line - 1) {
            const uint8_t t = LowestSquare(line);
            const bool same_rank = RankOf(t) == RankOf(s), same_file = FileOf(t) == FileOf(s);
            const bool ends = same_rank   ? (FileOf(t) == 0 || FileOf(t) == 7)
                              : same_file ? (RankOf(t) == 0 || RankOf(t) == 7)
                                          : (edges & bit_mask[t]) != 0;
            if (!ends) blocking |= bit_mask[t];
        }
    }
    return blocking;
}

// Every occupancy of b's squares, from none to all (carry-rippler).
template <typename F>
void ForEachSubset(Bitboard b, F&& f) {
    Bitboard sub = 0;
    do {
        f(sub);
        sub = (sub - b) & b;
    } while (sub != 0);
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

// Every square and every occupancy of its blocking squares, with the rest of
// the board (the rays' last squares, the squares off its lines) filled or
// empty: the lookup must match the walk for each.
TEST(SliderTables, MatchTheRayWalkForEveryOccupancyOfTheBlockingSquares) {
    ASSERT_TRUE(slider_tables_filled);
    int mismatches = 0;
    const auto check = [&](auto rays) {
        for (uint8_t s = 0; s < 64; ++s) {
            const Bitboard blocking = WalkedBlockingSquares(rays, s);
            for (const Bitboard rest : {Bitboard{0}, ~blocking & ~bit_mask[s], ~blocking}) {
                ForEachSubset(blocking, [&](Bitboard occupied) {
                    mismatches += SliderAttacks(rays, s, occupied | rest) != WalkedAttacks(rays, s, occupied | rest);
                });
            }
        }
    };
    check(RookDirections{});
    check(BishopDirections{});
    EXPECT_EQ(mismatches, 0);
}

// The constants of both kinds of multiply-and-shift index, whichever this
// build uses: on every square, every occupancy of the blocking squares goes
// to an entry among 2^(blocking squares) that no occupancy attacking
// differently shares, so a table filled by them answers every lookup.
template <MagicKind K>
int MagicCollisions(bool rook, const uint64_t (&magics)[64]) {
    int collisions = 0;
    for (uint8_t s = 0; s < 64; ++s) {
        const auto attacks = [&](Bitboard occupied) {
            return rook ? WalkedAttacks(RookDirections{}, s, occupied) : WalkedAttacks(BishopDirections{}, s, occupied);
        };
        const Bitboard blocking =
            rook ? WalkedBlockingSquares(RookDirections{}, s) : WalkedBlockingSquares(BishopDirections{}, s);
        const int bits = BitCount(blocking);
        std::vector<Bitboard> entries(size_t{1} << bits, 0);
        ForEachSubset(blocking, [&](Bitboard occupied) {
            const uint32_t i = MagicIndex<K>(occupied, magics[s], MagicShift<K>(bits));
            if (i >= entries.size() || (entries[i] != 0 && entries[i] != attacks(occupied))) {
                ++collisions;
                return;
            }
            entries[i] = attacks(occupied);
        });
    }
    return collisions;
}

TEST(SliderTables, MagicConstantsOfEveryKindIndexWithoutCollision) {
    EXPECT_EQ(MagicCollisions<MagicKind::WHOLE>(true, MagicConstants<MagicKind::WHOLE>::rook), 0);
    EXPECT_EQ(MagicCollisions<MagicKind::WHOLE>(false, MagicConstants<MagicKind::WHOLE>::bishop), 0);
    EXPECT_EQ(MagicCollisions<MagicKind::HALVES>(true, MagicConstants<MagicKind::HALVES>::rook), 0);
    EXPECT_EQ(MagicCollisions<MagicKind::HALVES>(false, MagicConstants<MagicKind::HALVES>::bishop), 0);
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
