// The evaluation trace written out: a table for people, one JSON object for
// scripts and the web page. Both list the same rows in the same order.
#pragma once

#include <string>

#include "eval/eval_trace.h"

// One row per term (White, Black, balance), the positional sum and the two
// totals, then each side's phase.
std::string EvalTraceTable(const EvalTrace& trace);

// The same as one line of JSON, without a line feed:
// {"terms":[{"term":"material","label":"material","by_phase":false,
//   "white":N,"black":N,"balance":N},...],
//  "phase":{"endgame_limit":1800,"white":{"non_pawn_material":N,"form":"middle"},
//           "black":{...}},
//  "positional":N,"total_white":N,"side_to_move":"white","total_side_to_move":N}
std::string EvalTraceJson(const EvalTrace& trace);

// The JSON of a FEN's trace, or {"error":"<what is wrong>"} for a malformed
// text: all a page needs from one call.
std::string EvalJsonOfFen(const char* fen);
