/*
 * Checks the processor-feature code against the machine running the tests and against fixed
 * inputs: every feature the program was compiled with must be reported by the processor, fast PEXT
 * must come with BMI2, feature names must be written in bit order and only whole, and on x86-64
 * each feature set must map to its level name.
 */
#include "platform/cpu/cpu_features.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The test program runs here, so this processor offers everything its own
// compilation uses: the processor test must find all of it.
TEST(CpuFeatures, TheProcessorOffersWhatThisProgramWasCompiledFor) {
    // Compiled bits the processor does not report; their names go into the failure message.
    const uint32_t missing = CompiledFeatures() & ~ProcessorFeatures();
    char names[160];
    FeatureNames(missing, names, sizeof names);
    EXPECT_EQ(missing, 0u) << names;
    const BuildLevel self = {CompiledFeatures(), false, "test"};
    EXPECT_EQ(MissingFeatures(self), 0u);
}

TEST(CpuFeatures, FastPextComesOnlyWithBmi2) {
    const uint32_t offered = ProcessorFeatures();
    if (offered & CPU_FAST_PEXT) EXPECT_TRUE(offered & CPU_BMI2);
}

TEST(CpuFeatures, NamesAreListedInBitOrderAndCutToFit) {
    char names[160];
    FeatureNames(CPU_AVX2 | CPU_SSE4_2 | CPU_FAST_PEXT, names, sizeof names);
    EXPECT_STREQ(names, "SSE4.2 AVX2 fast PEXT");
    FeatureNames(0, names, sizeof names);
    EXPECT_STREQ(names, "");
    // Eight bytes hold "SSE4.2" and its terminator but not " AVX2" as well, so that name is left
    // out whole rather than cut.
    char short_buffer[8];
    FeatureNames(CPU_AVX2 | CPU_SSE4_2, short_buffer, sizeof short_buffer);
    EXPECT_EQ(std::string(short_buffer), "SSE4.2");  // whole names only
}

#if defined(__x86_64__)
TEST(CpuFeatures, LevelNamesFollowTheFeaturesNeeded) {
    constexpr uint32_t v2 = CPU_LEVEL_V2, v3 = CPU_LEVEL_V3;
    const struct {
        uint32_t needs;
        bool uses_pext;
        const char* name;
    } cases[] = {
        {0, false, "x86-64"},
        {v2 & ~CPU_POPCNT, false, "x86-64"},
        {v2, false, "x86-64-v2"},
        {v2 | CPU_BMI1 | CPU_BMI2, true, "x86-64-v2-pext"},
        {v3 & ~CPU_FMA, false, "x86-64-v2"},
        {v3, false, "x86-64-v3"},
        {v3, true, "x86-64-v3-pext"},
        {v3 | CPU_LZCNT, true, "x86-64-v3-pext"},
    };
    for (const auto& c : cases) EXPECT_STREQ(LevelName(c.needs, c.uses_pext), c.name) << c.name;
}
#endif

}  // namespace
