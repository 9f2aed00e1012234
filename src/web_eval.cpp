// The web page's second use of the engine: the static evaluation of the
// position on its board, term by term, from the same functions that the
// search and `morvane-tools eval` use. The page calls it on a module of its
// own that never runs main (the engine's main runs the UCI loop in a
// worker), so it readies the tables main would have filled.
#include <emscripten.h>

#include <string>

#include "eval/eval_trace_text.h"
#include "movegen/slider_attacks.h"

// The trace as one JSON object, or {"error":"..."} for a malformed FEN.
// The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* morvane_eval_json(const char* fen) {
    static std::string json;
    FillSliderTables();
    json = EvalJsonOfFen(fen);
    return json.c_str();
}
