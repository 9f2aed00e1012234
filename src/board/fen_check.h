// A strict check of a FEN text, for input from people and scripts. The FEN
// reader itself trusts its text (it skips what it cannot place); a tool that
// takes a FEN from outside checks it here first, so that a typo is reported
// instead of being read as some other position.
#pragma once

// nullptr when the text is a well-formed FEN, else one line saying what is
// wrong. The text is the FEN alone (no leading "fen"): placement, side to
// move, castling and en passant, then optionally the two move counters.
// Spaces around the text and between fields are allowed. Beyond the syntax,
// each side must have exactly one king and no pawn may stand on the first
// or eighth rank.
const char* FenProblem(const char* fen);
