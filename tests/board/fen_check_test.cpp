/*
 * Tests FenProblem, which gives nullptr for a text it accepts and otherwise a message. Each
 * rejected text must yield a message containing an expected phrase that names the faulty part. The
 * message must also be a single line with no quote or backslash.
 */
#include "board/fen_check.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FenProblem, AcceptsWellFormedTexts) {
    // These accepted texts show that both counters may be dropped and that extra spaces are
    // allowed around and between fields. They also show that castling letters may come in any
    // order, as in "qK", and that a position with only the two kings is accepted.
    const char* const good[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",  // the counters are optional
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0",
        "  rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR   w  KQkq  -  0  1 ",
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w qK - 0 1",
        "K7/8/8/8/8/8/8/7k b - - 12 60",
    };
    // Each accepted text must give exactly nullptr, not an empty message.
    for (const char* fen : good) EXPECT_EQ(FenProblem(fen), nullptr) << fen;
}

TEST(FenProblem, NamesWhatIsWrong) {
    struct Case {
        const char* fen;
        // A nullptr here means the text must be accepted, so rank runs such as "44" and "62",
        // which add up to 8 squares, are checked as valid.
        const char* problem;  // a word of the expected line
    };
    // The field count is judged only by the cases: three fields and seven fields are refused,
    // while four to six pass. A lone "9" counts as a bad character rather than a wrong square
    // count. "e3" is refused when White moves and "e6" when Black moves, even on the start
    // position.
    const Case bad[] = {
        {"", "six fields"},
        {"startpos", "six fields"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", "six fields"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 x", "six fields"},
        {"rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "8 ranks"},
        {"rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "8 ranks"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq - 0 1", "8 ranks"},
        {"rnbqkbnr/pppppppp/7/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "8 squares"},
        {"rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "8 squares"},
        {"rnbqkbnr/pppppppp/44/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr},  // two runs still make 8
        {"rnbqkbnr/pppppppp/62/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr},
        {"rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "character"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1", "character"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN0 w KQkq - 0 1", "character"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQQBNR w KQkq - 0 1", "one king"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBKKBNR w KQkq - 0 1", "one king"},
        {"rnbqqbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "one king"},
        {"rnbqkbnp/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "pawn"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNP w KQkq - 0 1", "pawn"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "side to move"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR white KQkq - 0 1", "side to move"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkqK - 0 1", "castling"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KK - 0 1", "castling"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KX - 0 1", "castling"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w -K - 0 1", "castling"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e3 0 1", "en-passant"},  // wrong rank for White
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq e6 0 1", "en-passant"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq i6 0 1", "en-passant"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e 0 1", "en-passant"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e66 0 1", "en-passant"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1", "numbers"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 -1", "numbers"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1234567890", "numbers"},
    };
    for (const Case& c : bad) {
        const char* problem = FenProblem(c.fen);
        // The accepted cases skip the message checks below, since there is no message to look at.
        if (c.problem == nullptr) {
            EXPECT_EQ(problem, nullptr) << c.fen;
            continue;
        }
        // This is ASSERT rather than EXPECT so that a nullptr never reaches the std::string
        // constructors that follow.
        ASSERT_NE(problem, nullptr) << c.fen;
        // The expected phrase only has to appear somewhere in the message, so the rest of the
        // wording may change freely.
        EXPECT_NE(std::string(problem).find(c.problem), std::string::npos) << c.fen << ": " << problem;
        // One line, and plain enough to sit in a JSON string as it is.
        EXPECT_EQ(std::string(problem).find_first_of("\n\"\\"), std::string::npos) << problem;
    }
}

}  // namespace
