/*
 * Squares are numbered file plus eight times rank, from a1 = 0. SquareText and SquareOfText
 * convert between number and name, and MoveText joins two square names with an optional promotion
 * letter.
 */
#include "board/notation.h"

int SquareText(uint8_t s, char* out) {
    out[0] = static_cast<char>('a' + s % 8);
    out[1] = static_cast<char>('1' + s / 8);
    out[2] = '\0';
    return 2;
}

int MoveText(Move move, bool with_promotion, char* out) {
    int n = SquareText(MoveFrom(move), out);
    n += SquareText(MoveTo(move), out + n);
    const char letter = with_promotion ? PromotionLetter(MoveType(move)) : '\0';
    if (letter != '\0') out[n++] = letter;
    out[n] = '\0';
    return n;
}

int SquareOfText(const char* t) {
    const bool file_ok = t[0] >= 'a' && t[0] <= 'h';
    const bool rank_ok = t[1] >= '1' && t[1] <= '8';
    if (!file_ok || !rank_ok) return -1;
    // For "e4": rank '4' - '1' = 3 and file 'e' - 'a' = 4, giving 3 * 8 + 4 = 28.
    return (t[1] - '1') * 8 + (t[0] - 'a');
}
