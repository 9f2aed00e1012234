// The entry of the build that holds the engine compiled for several
// processor levels and picks one as it starts. It is compiled for the
// plainest processor of its kind, reads what this processor offers, and
// enters the first level, best first, whose needs it meets; a level whose
// sliders read PEXT tables is passed over where PEXT is microcoded and slow.
//
// Each level's copy of the engine is linked into one object whose own
// symbols carry the level's name in front (x86_64_v3_RunEngine, ...), so the
// copies share nothing but the C and C++ runtimes, and no code compiled for
// one level can stand in for another's. MORVANE_LEVELS lists them, best
// first, as LEVEL(name) LEVEL(name) ...
#include "engine.h"

#define LEVEL(name)                                  \
    extern "C" const BuildLevel name##_engine_level; \
    extern "C" int name##_RunEngine(int, char**, bool);
MORVANE_LEVELS
#undef LEVEL

namespace {

struct Level {
    const BuildLevel& level;
    int (*run)(int, char**, bool);
};

#define LEVEL(name) {name##_engine_level, name##_RunEngine},
const Level levels[] = {MORVANE_LEVELS};
#undef LEVEL

}  // namespace

int main(int argc, char** argv) {
    const uint32_t offered = ProcessorFeatures();
    for (const Level& l : levels) {
        if ((l.level.needs & ~offered) != 0) continue;
        if (l.level.uses_pext && !(offered & CPU_FAST_PEXT)) continue;
        return l.run(argc, argv, true);
    }
    const BuildLevel& plainest = levels[sizeof levels / sizeof levels[0] - 1].level;
    ReportMissingFeatures(plainest, MissingFeatures(plainest));
    return 1;
}
