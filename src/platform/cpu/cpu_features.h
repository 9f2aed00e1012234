// The instruction-set features an engine build may use, and which of them
// this processor offers. Compiled for the plainest processor of its kind,
// so that a program can ask before it runs an instruction that needs more.
#pragma once

#include <cstddef>
#include <cstdint>

// One bit per feature, in the order their names are listed: those that
// x86-64-v2 adds to plain x86-64, those that x86-64-v3 adds to v2, and two
// more. AVX counts only where the system saves the vector registers; fast
// PEXT means PEXT and PDEP in a few cycles, where some processors with BMI2
// take hundreds in microcode.
enum CpuFeature : uint32_t {
    CPU_SSE3 = 1u << 0,
    CPU_SSSE3 = 1u << 1,
    CPU_SSE4_1 = 1u << 2,
    CPU_SSE4_2 = 1u << 3,
    CPU_POPCNT = 1u << 4,
    CPU_CX16 = 1u << 5,
    CPU_AVX = 1u << 6,
    CPU_AVX2 = 1u << 7,
    CPU_BMI1 = 1u << 8,
    CPU_BMI2 = 1u << 9,
    CPU_FMA = 1u << 10,
    CPU_F16C = 1u << 11,
    CPU_MOVBE = 1u << 12,
    CPU_XSAVE = 1u << 13,
    CPU_LZCNT = 1u << 14,
    CPU_FAST_PEXT = 1u << 15,
};
inline constexpr uint32_t CPU_LEVEL_V2 = CPU_SSE3 | CPU_SSSE3 | CPU_SSE4_1 | CPU_SSE4_2 | CPU_POPCNT | CPU_CX16;
inline constexpr uint32_t CPU_LEVEL_V3 =
    CPU_LEVEL_V2 | CPU_AVX | CPU_AVX2 | CPU_BMI1 | CPU_BMI2 | CPU_FMA | CPU_F16C | CPU_MOVBE | CPU_XSAVE;

// The features the code compiled with the including file's flags uses,
// read from the compiler's own macros (none on other processors, where
// the same macros can mean other things).
constexpr uint32_t CompiledFeatures() {
    uint32_t f = 0;
#if defined(__x86_64__) || defined(__i386__)
#if defined(__SSE3__)
    f |= CPU_SSE3;
#endif
#if defined(__SSSE3__)
    f |= CPU_SSSE3;
#endif
#if defined(__SSE4_1__)
    f |= CPU_SSE4_1;
#endif
#if defined(__SSE4_2__)
    f |= CPU_SSE4_2;
#endif
#if defined(__POPCNT__)
    f |= CPU_POPCNT;
#endif
#if defined(__GCC_HAVE_SYNC_COMPARE_AND_SWAP_16)
    f |= CPU_CX16;
#endif
#if defined(__AVX__)
    f |= CPU_AVX;
#endif
#if defined(__AVX2__)
    f |= CPU_AVX2;
#endif
#if defined(__BMI__)
    f |= CPU_BMI1;
#endif
#if defined(__BMI2__)
    f |= CPU_BMI2;
#endif
#if defined(__FMA__)
    f |= CPU_FMA;
#endif
#if defined(__F16C__)
    f |= CPU_F16C;
#endif
#if defined(__MOVBE__)
    f |= CPU_MOVBE;
#endif
#if defined(__XSAVE__)
    f |= CPU_XSAVE;
#endif
#if defined(__LZCNT__)
    f |= CPU_LZCNT;
#endif
#endif
    return f;
}

// What one compilation of the engine is: the features it needs, whether its
// sliders read PEXT tables (which pay only where PEXT is fast), and the
// name of its level, as a user would ask for it.
struct BuildLevel {
    uint32_t needs;
    bool uses_pext;
    const char* name;
};

// The level's name from what it needs: x86-64, x86-64-v2 or x86-64-v3,
// "-pext" added where its sliders read PEXT tables; the processor's name on
// other kinds.
constexpr const char* LevelName(uint32_t needs, bool uses_pext) {
#if defined(__x86_64__)
    if ((needs & CPU_LEVEL_V3) == CPU_LEVEL_V3) return uses_pext ? "x86-64-v3-pext" : "x86-64-v3";
    if ((needs & CPU_LEVEL_V2) == CPU_LEVEL_V2) return uses_pext ? "x86-64-v2-pext" : "x86-64-v2";
    return uses_pext ? "x86-64-pext" : "x86-64";
#elif defined(__aarch64__)
    return (void)needs, (void)uses_pext, "aarch64";
#elif defined(__i386__)
    return (void)needs, (void)uses_pext, "i686";
#elif defined(__wasm32__)
    return (void)needs, (void)uses_pext, "wasm32";
#else
    return (void)needs, (void)uses_pext, "generic";
#endif
}

// What this processor offers; on processors other than x86-64 (and 32-bit
// x86), where no build needs any of these, 0.
uint32_t ProcessorFeatures();

// The names of the features in `mask`, separated by spaces, into `out`
// (cut short to fit `size`).
void FeatureNames(uint32_t mask, char* out, size_t size);

// The features `level` needs that this processor lacks (0: it can run).
uint32_t MissingFeatures(const BuildLevel& level);

// One line on standard error: what the level needs that the processor
// lacks, and what to use instead.
void ReportMissingFeatures(const BuildLevel& level, uint32_t missing);
