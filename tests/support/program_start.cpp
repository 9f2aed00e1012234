// What every program does as it starts, done once for the whole test
// program before any test runs.
#include "movegen/slider_attacks.h"

namespace {

const bool started = (FillSliderTables(), true);

}  // namespace
