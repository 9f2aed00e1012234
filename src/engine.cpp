/*
 * Holds this compilation's level record and its entry point. `RunEngine` fills the slider tables
 * and then picks a path from the arguments: the UCI loop with none, the bench, or the version
 * text. Any other command line gets the usage text and exit code 2.
 */
#include "engine.h"

#include <cinttypes>
#include <cstring>

#include "bench/bench.h"
#include "movegen/slider_attacks.h"
#include "platform/output.h"
#include "platform/platform.h"
#include "protocol/dispatcher.h"

// The record is `extern "C"`, so a program holding several compilations can find each one by an
// unmangled name.
extern "C" const BuildLevel engine_level = {CompiledFeatures(), slider_tables,
                                            LevelName(CompiledFeatures(), slider_tables)};

namespace {

int Bench(int argc, char** argv) {
    int depth = 0;
    // `argc` here counts only what follows "bench", so 0 or 1 arguments. A depth that `BenchDepth`
    // rejects exits with code 2.
    if (!BenchDepth(argc, argv, depth)) return 2;
    // The searches poll standard input as in a game, so it gets the same
    // set-up as the command loop's.
    InitStreams();
    const BenchTotals totals = RunBench(depth);
    // A single line: the total node count, then the nodes per second.
    WriteFormat("%" PRIu64 " nodes %" PRIu64 " nps\n", totals.nodes, totals.nps);
    return 0;
}

#if defined(_WIN32)
constexpr const char* system_name = "windows";
#elif defined(__linux__)
constexpr const char* system_name = "linux";
#elif defined(__EMSCRIPTEN__)
constexpr const char* system_name = "web";
#else
constexpr const char* system_name = "unknown";
#endif

#if defined(__x86_64__)
constexpr const char* processor_name = "x86-64";
#elif defined(__aarch64__)
constexpr const char* processor_name = "aarch64";
#elif defined(__i386__)
constexpr const char* processor_name = "i686";
#elif defined(__wasm32__)
constexpr const char* processor_name = "wasm32";
#else
constexpr const char* processor_name = "unknown";
#endif

#if defined(__clang__)
// Clang also defines `__GNUC__`, so it has to be tested first or it would be reported as GCC.
constexpr const char* compiler_name = "clang " __clang_version__;
#elif defined(__GNUC__)
constexpr const char* compiler_name = "GCC " __VERSION__;
#else
constexpr const char* compiler_name = "unknown";
#endif

// What runs: the version, the system, the level and the compiler, a line
// each.
int Version(bool level_picked) {
    WriteFormat("morvane %s\n", MORVANE_VERSION);
    WriteFormat("system: %s %s\n", system_name, processor_name);
    WriteFormat("level: %s (%s)\n", engine_level.name,
                level_picked ? "picked at start-up for this processor" : "the one this file is built for");
    WriteFormat("compiler: %s\n", compiler_name);
    return 0;
}

}  // namespace

extern "C" int RunEngine(int argc, char** argv, bool level_picked) {
    // This runs before any of the three paths, so the loop and the bench find the tables filled.
    FillSliderTables();
    if (argc < 2) return RunMainLoop();
    // "bench" takes at most one more argument, and "version" takes none. Anything else falls
    // through to the usage text.
    if (std::strcmp(argv[1], "bench") == 0 && argc <= 3) return Bench(argc - 2, argv + 2);
    if (std::strcmp(argv[1], "version") == 0 && argc == 2) return Version(level_picked);
    WriteErrorText("usage: morvane [bench [depth] | version]\n");
    return 2;
}
