// morvane-tools: perft, divide, eval and bench over the engine's own code.
#include <cstdio>
#include <cstring>

#include "movegen/slider_attacks.h"
#include "tools/tools.h"

namespace {

// One entry per subcommand: the name matched against the first argument, the line Usage prints,
// and the handler that gets the arguments after the name.
struct ToolCommand {
    const char* name;
    const char* usage;
    int (*run)(int, char**);
};

constexpr ToolCommand commands[] = {
    {"perft", "perft \"<FEN or startpos>\" <depth>   count legal leaf nodes", PerftCommand},
    {"divide", "divide \"<FEN or startpos>\" <depth>  leaf counts per root move", DivideCommand},
    {"eval", "eval [--json] \"<FEN or startpos>\"   the static evaluation term by term", EvalCommand},
    {"bench", "bench [depth]                        fixed-depth search of the bench positions", BenchCommand},
};

int Usage() {
    std::fputs("usage: morvane-tools <command> [arguments]\n", stderr);
    for (const ToolCommand& c : commands) std::fprintf(stderr, "  %s\n", c.usage);
    // Exit status 2 marks a usage error, the same code perft and divide return for bad arguments.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    // The slider tables are filled once, before dispatch, so every handler can rely on them.
    FillSliderTables();
    for (const ToolCommand& c : commands) {
        // For "morvane-tools perft startpos 5" the handler sees argc 2, argv[0] "startpos" and
        // argv[1] "5".
        if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 2, argv + 2);
    }
    return Usage();
}
