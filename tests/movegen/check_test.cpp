#include "movegen/check.h"

#include <gtest/gtest.h>

#include <vector>

#include "makemove/make_move.h"
#include "support/move_listing.h"
#include "support/sample_positions.h"

namespace {

struct Case {
    const char* name;
    const char* fen;
    uint8_t white;  // InCheckWhite: White's king attacked by Black
    uint8_t black;  // InCheckBlack
};

const Case kCases[] = {
    {"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 0},
    {"rook down an open file", "4r2k/8/8/8/8/8/8/4K3 w - - 0 1", ROOK, 0},
    {"own pawn shields the file", "4r2k/8/8/8/4P3/8/8/4K3 w - - 0 1", 0, 0},
    {"enemy pawn nearest on the file is no rook", "4r2k/8/8/8/4p3/8/8/4K3 w - - 0 1", 0, 0},
    {"own piece nearest on the file", "4k3/8/8/4q3/8/8/4N3/4K3 w - - 0 1", 0, 0},
    {"queen on the north-east diagonal", "7k/8/8/8/7q/8/8/4K3 w - - 0 1", QUEEN, 0},
    {"rook lines are looked at before diagonals", "4k3/8/8/4r3/1b6/8/8/4K3 w - - 0 1", ROOK, 0},
    {"diagonals before knights", "4k3/8/8/8/1b6/3n4/8/4K3 w - - 0 1", BISHOP, 0},
    {"knights before pawns", "4k3/8/8/8/8/3n4/3p4/4K3 w - - 0 1", KNIGHT, 0},
    {"pawn on d5 attacks e4", "7k/8/8/3p4/4K3/8/8/8 w - - 0 1", PAWN, 0},
    {"pawn on f5 attacks e4", "7k/8/8/5p2/4K3/8/8/8 w - - 0 1", PAWN, 0},
    {"king on the first rank, pawn on the second", "4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", PAWN, 0},
    {"a-file king, h-file pawn one rank up is no attack", "7k/8/8/8/K6p/8/8/8 w - - 0 1", 0, 0},
    {"h-file king, a-file pawn two ranks up is no attack", "7k/8/p7/8/7K/8/8/8 w - - 0 1", 0, 0},
    {"kings side by side attack each other", "8/8/8/8/8/8/7k/6K1 w - - 0 1", KING, KING},
    {"knight on f6 attacks e8", "4k3/8/5N2/8/8/8/8/4K3 b - - 0 1", 0, KNIGHT},
    {"rook up an open file", "4k3/8/8/8/8/8/8/K3R3 b - - 0 1", 0, ROOK},
    {"bishop on the south-west diagonal", "4k3/8/8/8/B7/8/8/K7 b - - 0 1", 0, BISHOP},
    {"queen on the south-east diagonal", "4k3/8/8/7Q/8/8/8/K7 b - - 0 1", 0, QUEEN},
    {"pawn on d4 attacks e5", "8/8/8/4k3/3P4/8/8/4K3 b - - 0 1", 0, PAWN},
    {"pawn on f4 attacks e5", "8/8/8/4k3/5P2/8/8/4K3 b - - 0 1", 0, PAWN},
    {"h-file king, a-file pawn one rank down is no attack", "8/8/8/P6k/8/8/8/4K3 b - - 0 1", 0, 0},
    {"a-file king, h-file pawn two ranks down is no attack", "8/8/8/k7/8/7P/8/4K3 b - - 0 1", 0, 0},
    {"kings on the far corners: no pawn square off the board", "7K/8/8/8/8/8/8/k7 w - - 0 1", 0, 0},
    {"White without a king", "4k3/8/8/8/8/8/8/q2R4 w - - 0 1", 0, 0},
    {"Black without a king", "3r4/8/8/8/8/8/8/Q3K3 w - - 0 1", 0, 0},
};

TEST(InCheck, NamesTheFirstAttackerOfEachKing) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Position p = FenPosition(c.fen);
        EXPECT_EQ(InCheck<White>(p), c.white);
        EXPECT_EQ(InCheck<Black>(p), c.black);
        EXPECT_EQ(KingAttacked<White>(p), c.white != 0);
        EXPECT_EQ(KingAttacked<Black>(p), c.black != 0);
    }
}

// Calls visit.template operator()<C>(p, child, move) for every move of the
// side to move C of every position, `child` being a copy of p with the move
// made on it.
template <typename Visit>
void ForEveryMadeMove(const std::vector<Position>& positions, Visit&& visit) {
    for (const Position& p : positions) {
        ForSideToMove(p, [&]<Colour C>() {
            MoveList list;
            GenerateAll<C>(list, p);
            for (uint8_t i = 0; i < list.move_count; ++i) {
                Position child = p;
                UndoRecord undo;
                MakeMove<C>(child, list, i, undo);
                visit.template operator()<C>(p, child, list.moves[i]);
            }
        });
    }
}

// A move from a square outside SquaresNeedingCheckTest never leaves its own
// king attacked; and the set does reach the moves that do.
TEST(SquaresNeedingCheckTest, EveryMoveThatLeavesTheKingAttackedIsTested) {
    int exposing_moves = 0;
    ForEveryMadeMove(SamplePositions(), [&]<Colour C>(const Position& p, const Position& child, Move move) {
        if (!InCheck<C>(child)) return;
        ++exposing_moves;
        EXPECT_TRUE(NeedsCheckTest(SquaresNeedingCheckTest<C>(p, InCheck<C>(p) != 0), move)) << Describe(move, nullptr);
    });
    EXPECT_GT(exposing_moves, 100);  // the sample holds pins, checks and king moves into attack
}

// KingAttacked answers as InCheck does for both kings after every move of
// the sample, the moves that leave or put a king in check among them.
TEST(KingAttacked, AgreesWithInCheckAfterEveryMove) {
    int attacked = 0;
    ForEveryMadeMove(SamplePositions(), [&]<Colour C>(const Position&, const Position& child, Move move) {
        EXPECT_EQ(KingAttacked<White>(child), InCheck<White>(child) != 0) << Describe(move, nullptr);
        EXPECT_EQ(KingAttacked<Black>(child), InCheck<Black>(child) != 0) << Describe(move, nullptr);
        attacked += KingAttacked<White>(child) + KingAttacked<Black>(child);
    });
    EXPECT_GT(attacked, 200);
}

// In check, a move that CannotAnswerCheck rules out leaves the king
// attacked after it is made, from every sample position whose side to move
// is in check: single checks by every kind, double checks, pinned
// defenders, en passant and the odd boards.
TEST(EvasionSquares, RuledOutMovesNeverAnswerTheCheck) {
    std::vector<Position> positions = SamplePositions();
    for (const char* fen : {
             "4r2k/8/8/8/1b6/8/3N4/4K3 w - - 0 1",      // the knight could block on e4, but it is pinned
             "4r2k/8/8/8/8/3n4/2B1N3/R3K3 w - - 0 1",   // double check: only the king may move
             "R3r2k/8/8/8/8/8/8/4K3 w - - 0 1",         // the rook takes the checking rook
             "8/8/8/3pP3/4K3/8/8/k7 w - d6 0 2",        // en passant takes the checking pawn
             "r3k2r/8/8/1B6/8/8/8/R3K2R b KQkq - 0 1",  // castling out of check is no answer
             "4k3/8/8/8/8/8/5p2/4K2R w K - 0 1",        // the king takes the checking pawn
             "4k3/2P5/8/8/8/8/8/q3K3 w - - 0 1",        // a promotion cannot reach the first rank
         }) {
        positions.push_back(FenPosition(fen));
    }
    int ruled_out = 0, answers = 0;
    ForEveryMadeMove(positions, [&]<Colour C>(const Position& p, const Position& child, Move move) {
        if (!InCheck<C>(p)) return;
        const bool attacked = InCheck<C>(child) != 0;
        answers += !attacked;
        if (!CannotAnswerCheck(EvasionSquares<C>(p), move)) return;
        ++ruled_out;
        EXPECT_TRUE(attacked) << Describe(move, nullptr);
    });
    EXPECT_GT(ruled_out, 150);
    EXPECT_GT(answers, 40);
}

// The squares themselves, for one check of each kind.
TEST(EvasionSquares, CheckerAndTheSquaresBetween) {
    struct Row {
        const char* name;
        const char* fen;
        Bitboard want;
    };
    const Row rows[] = {
        {"rook on the file: e2 to e8", "4r2k/8/8/8/8/8/8/4K3 w - - 0 1", 0x1010101010101000ull},
        {"bishop on the diagonal: f2 to h4", "7k/8/8/8/7b/8/8/4K3 w - - 0 1", 0x0000000080402000ull},
        {"knight: its square alone", "4k3/8/8/8/8/3n4/8/4K3 w - - 0 1", 0x0000000000080000ull},
        {"pawn: its square alone", "7k/8/8/3p4/4K3/8/8/8 w - - 0 1", 0x0000000800000000ull},
        {"Black checked by a queen on the rank", "Q3k3/8/8/8/8/8/8/4K3 b - - 0 1", 0x0F00000000000000ull},
        {"double check: nowhere", "4r2k/8/8/8/8/3n4/8/4K3 w - - 0 1", 0},
        {"not in check: everywhere", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", ~Bitboard{0}},
        {"no king: everywhere", "4k3/8/8/8/8/8/8/q7 w - - 0 1", ~Bitboard{0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Position p = FenPosition(r.fen);
        const Bitboard got = ForSideToMove(p, [&]<Colour C>() { return EvasionSquares<C>(p); });
        EXPECT_EQ(got, r.want);
    }
}

// GivesCheck gives the full check test's answer after every move from every
// sample position where the opponent's king is not attacked to begin with
// (the premise of its screen): direct checks by every kind, discovered
// checks, castling, en passant and promotions.
TEST(GivesCheck, AgreesWithTheCheckTestAfterEveryMove) {
    int checks = 0;
    ForEveryMadeMove(SamplePositions(), [&]<Colour C>(const Position& p, const Position& child, Move move) {
        if (InCheck<Opponent<C>>(p)) return;
        const bool full = InCheck<Opponent<C>>(child) != 0;
        checks += full;
        EXPECT_EQ(GivesCheck<C>(child, CheckScreenFor<C>(p), move), full) << Describe(move, nullptr);
    });
    EXPECT_GT(checks, 100);
}

}  // namespace
