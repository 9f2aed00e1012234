// eval [--json] "<FEN or startpos>": the static evaluation split into its
// terms, as a table or as one JSON object.
#include <cstdio>
#include <cstring>
#include <string>

#include "eval/eval_trace.h"
#include "eval/eval_trace_text.h"
#include "protocol/position_command.h"
#include "tools/tools.h"

namespace {

int EvalUsage() {
    std::fputs("usage: morvane-tools eval [--json] \"<FEN or startpos>\"\n", stderr);
    return 2;
}

}  // namespace

int EvalCommand(int argc, char** argv) {
    // 1. The position and the form, in either order.
    const char* argument = nullptr;
    bool json = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) {
            json = true;
        } else if (argument == nullptr) {
            argument = argv[i];
        } else {
            return EvalUsage();
        }
    }
    if (argument == nullptr) return EvalUsage();

    // 2. The trace, from a strictly checked text: the start position's is
    // the protocol's own, after its "fen".
    const char* fen = std::strcmp(argument, "startpos") == 0 ? START_POSITION_TEXT + std::strlen("fen ") : argument;
    EvalTrace trace;
    if (const char* problem = TraceFen(fen, trace)) {
        std::fprintf(stderr, "morvane-tools eval: malformed FEN: %s\n", problem);
        return 2;
    }

    // 3. Written out.
    const std::string text = json ? EvalTraceJson(trace) + "\n" : EvalTraceTable(trace);
    std::fputs(text.c_str(), stdout);
    return 0;
}
