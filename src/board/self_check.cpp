/*
 * Checks a position record against a saved copy: CopyPosition takes the copy, and TestPosition
 * later compares the two field by field. It writes one line through WriteFormat for each field or
 * entry that differs and stays silent when they match. The check covers occupancy, side to move,
 * en passant, castling rights, hash key, eval, the per-piece bitboards and the per-square piece
 * names.
 */
#include "board/self_check.h"

#include "platform/output.h"

namespace {

// One line per differing field; "test" is the copy, "bitboard" the live
// record.
template <typename T>
void Compare(const T& test, const T& live, const char* message) {
    // Needs only operator!= on T; equal fields write nothing.
    if (test != live) WriteFormat("%s\n", message);
}

// Per-entry messages carry the index of the differing entry in decimal.
template <typename T>
void CompareEntry(const T& test, const T& live, const char* message, int index) {
    // The index follows the message text directly, so index 3 of the white piece array prints a
    // line ending "white_piece[n]3".
    if (test != live) WriteFormat("%s%d\n", message, index);
}

}  // namespace

// A plain whole-record assignment, so the copy also carries any field that TestPosition does not
// compare.
void CopyPosition(Position& copy, const Position& position) { copy = position; }

void TestPosition(const Position& test, const Position& live) {
    Compare(test.all_piece, live.all_piece, "white test_all_piece != bitboard->all_piece");
    Compare(test.all_white_piece, live.all_white_piece, "white test_all_white_piece != bitboard->all_white_piece");
    Compare(test.all_black_piece, live.all_black_piece, "white test_all_black_piece != bitboard->all_black_piece");
    Compare(test.state.colour_move, live.state.colour_move, "white test_colour_move != bitboard->colour_move");
    Compare(test.state.taking_passage_yes, live.state.taking_passage_yes,
            "white test_taking_passage_yes != bitboard->taking_passage_yes");
    Compare(test.state.taking_passage_x, live.state.taking_passage_x,
            "white test_taking_passage_x != bitboard->taking_passage_x");
    Compare(test.state.taking_passage_y, live.state.taking_passage_y,
            "white test_taking_passage_y != bitboard->taking_passage_y");
    Compare(test.state.castling_Q, live.state.castling_Q, "white test_castling_Q != bitboard->castling_Q");
    Compare(test.state.castling_K, live.state.castling_K, "white test_castling_K != bitboard->castling_K");
    Compare(test.state.castling_q, live.state.castling_q, "white test_castling_q != bitboard->castling_q");
    Compare(test.state.castling_k, live.state.castling_k, "white test_castling_k != bitboard->castling_k");
    Compare(test.hash_key, live.hash_key, "white test_hash_key !=  bitboard->hash_key");
    Compare(test.eval, live.eval, "white test_eval != bitboard->eval");
    // Entries 0 to 6 of each side's per-piece bitboards, indexed by piece code as the FEN reader
    // fills them.
    for (int n = 0; n < 7; ++n) {
        CompareEntry(test.white_piece[n], live.white_piece[n], "white test_white_piece[n] = bitboard->white_piece[n]",
                     n);
        CompareEntry(test.black_piece[n], live.black_piece[n], "white test_black_piece[n] = bitboard->black_piece[n]",
                     n);
    }
    // Every square from 0 to 63 on both sides; a mismatch on square 28 (e4) prints 28 after the
    // message.
    for (int k = 0; k < 64; ++k) {
        CompareEntry(test.white_name_from_coord[k], live.white_name_from_coord[k],
                     "white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]", k);
        CompareEntry(test.black_name_from_coord[k], live.black_name_from_coord[k],
                     "white test_black_name_from_coord[k] = bitboard->black_name_from_coord[k]", k);
    }
}
