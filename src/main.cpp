// A UCI chess engine: reads commands on standard input, answers on
// standard output. "morvane bench [depth]" runs the bench searches instead
// and ends with the "<nodes> nodes <nps> nps" line that testing frameworks
// read; "morvane version" says what runs.
//
// This is the entry of a build for one processor level. It is compiled for
// the plainest processor of its kind, so that on a processor without what
// the build needs it says so and exits with code 1 instead of dying on the
// first instruction it lacks.
#include "engine.h"

int main(int argc, char** argv) {
    const uint32_t missing = MissingFeatures(engine_level);
    if (missing != 0) {
        ReportMissingFeatures(engine_level, missing);
        return 1;
    }
    return RunEngine(argc, argv, false);
}
