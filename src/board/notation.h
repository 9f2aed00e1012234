// Squares and moves as text in coordinate notation ("e2", "e7e8q"): written
// by the search's reports and the tools, read by the position command.
#pragma once

#include "board/types.h"

// Writes the name of square s ("a1" .. "h8") into out; returns its length.
int SquareText(uint8_t s, char* out);

// Writes from-square, to-square and, when asked and the move promotes, the
// promotion letter into out (zero-terminated); returns the length.
int MoveText(Move move, bool with_promotion, char* out);

// The square named by the first two characters of text, or -1. A bad
// letter names no square at all: folding it into a number could alias a
// real square ("i2" would otherwise read as h1).
int SquareOfText(const char* text);

// The promotion a move text's fifth character names: 0 for a queen or no
// letter at all, 1 a rook, 2 a bishop, 3 a knight (the order in which the
// capture generator writes a pair's promotions); -1 for a letter that names
// no promotion.
constexpr int PromotionOfLetter(char letter) {
    switch (letter) {
        case '\0':
        case 'q': return 0;
        case 'r': return 1;
        case 'b': return 2;
        case 'n': return 3;
        default: return -1;
    }
}
