// The engine as one compilation of it runs: the UCI loop, the bench or the
// version. A program holds one compilation (a build for one processor
// level) or several (the build that picks its level as it starts); each
// gives its own `engine_level` and `RunEngine`, and the program enters
// RunEngine only once the processor is known to have what it needs.
#pragma once

#include "platform/cpu/cpu_features.h"

extern "C" {

// What this compilation needs of the processor, and its level's name.
extern const BuildLevel engine_level;

// Runs the engine on the command line's arguments: none for the UCI loop,
// "bench [depth]" or "version". `level_picked` tells the version text
// whether the level was picked at start-up or is the only one built.
// Returns the process's exit code.
int RunEngine(int argc, char** argv, bool level_picked);
}
