#include "platform/cpu/cpu_features.h"

#include <cstdio>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

constexpr const char* feature_names[] = {"SSE3",  "SSSE3", "SSE4.1", "SSE4.2",   "POPCNT", "CMPXCHG16B",
                                         "AVX",   "AVX2",  "BMI1",   "BMI2",     "FMA",    "F16C",
                                         "MOVBE", "XSAVE", "LZCNT",  "fast PEXT"};

#if defined(__x86_64__) || defined(__i386__)

struct Registers {
    unsigned eax, ebx, ecx, edx;
};

// Leaf `leaf`, sub-leaf 0, or all zero where the processor has no such leaf.
Registers Cpuid(unsigned leaf) {
    Registers r{};
    if (!__get_cpuid_count(leaf, 0, &r.eax, &r.ebx, &r.ecx, &r.edx)) r = Registers{};
    return r;
}

bool Bit(unsigned reg, int bit) { return (reg >> bit) & 1; }

// The vector registers' upper halves are only usable once the system saves
// them on a task switch: XCR0 says so (bits 1 and 2). The instruction itself
// exists only where OSXSAVE is set.
bool SystemSavesAvxState(const Registers& leaf1) {
    if (!Bit(leaf1.ecx, 27)) return false;
    unsigned lo, hi;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (lo & 6u) == 6u;
}

// AMD's families 15h to 17h (Excavator, Zen, Zen 2) and Hygon's 18h (a
// Zen) run PEXT and PDEP in microcode, at a cost that grows with the mask.
bool PextIsSlow(const Registers& leaf0, const Registers& leaf1) {
    char vendor[13] = {};
    std::memcpy(vendor, &leaf0.ebx, 4);
    std::memcpy(vendor + 4, &leaf0.edx, 4);
    std::memcpy(vendor + 8, &leaf0.ecx, 4);
    const unsigned base_family = (leaf1.eax >> 8) & 0xF;
    const unsigned family = base_family == 0xF ? base_family + ((leaf1.eax >> 20) & 0xFF) : base_family;
    if (std::strcmp(vendor, "AuthenticAMD") == 0) return family >= 0x15 && family <= 0x17;
    if (std::strcmp(vendor, "HygonGenuine") == 0) return family == 0x18;
    return false;
}

#endif

}  // namespace

uint32_t ProcessorFeatures() {
#if defined(__x86_64__) || defined(__i386__)
    const Registers leaf0 = Cpuid(0), leaf1 = Cpuid(1);
    const Registers leaf7 = leaf0.eax >= 7 ? Cpuid(7) : Registers{};
    const Registers extended = Cpuid(0x80000001);
    const bool avx_usable = Bit(leaf1.ecx, 28) && SystemSavesAvxState(leaf1);
    uint32_t f = 0;
    if (Bit(leaf1.ecx, 0)) f |= CPU_SSE3;
    if (Bit(leaf1.ecx, 9)) f |= CPU_SSSE3;
    if (Bit(leaf1.ecx, 19)) f |= CPU_SSE4_1;
    if (Bit(leaf1.ecx, 20)) f |= CPU_SSE4_2;
    if (Bit(leaf1.ecx, 23)) f |= CPU_POPCNT;
    if (Bit(leaf1.ecx, 13)) f |= CPU_CX16;
    if (avx_usable) f |= CPU_AVX;
    if (avx_usable && Bit(leaf7.ebx, 5)) f |= CPU_AVX2;
    if (Bit(leaf7.ebx, 3)) f |= CPU_BMI1;
    if (Bit(leaf7.ebx, 8)) f |= CPU_BMI2;
    if (avx_usable && Bit(leaf1.ecx, 12)) f |= CPU_FMA;
    if (avx_usable && Bit(leaf1.ecx, 29)) f |= CPU_F16C;
    if (Bit(leaf1.ecx, 22)) f |= CPU_MOVBE;
    if (Bit(leaf1.ecx, 26)) f |= CPU_XSAVE;
    if (Bit(extended.ecx, 5)) f |= CPU_LZCNT;
    if ((f & CPU_BMI2) && !PextIsSlow(leaf0, leaf1)) f |= CPU_FAST_PEXT;
    return f;
#else
    return 0;
#endif
}

void FeatureNames(uint32_t mask, char* out, size_t size) {
    if (size == 0) return;
    out[0] = '\0';
    size_t used = 0;
    for (size_t i = 0; i < sizeof feature_names / sizeof feature_names[0]; ++i) {
        if (!(mask & (1u << i))) continue;
        const int n = std::snprintf(out + used, size - used, "%s%s", used ? " " : "", feature_names[i]);
        if (n < 0 || static_cast<size_t>(n) >= size - used) {
            out[used] = '\0';  // whole names only
            return;
        }
        used += static_cast<size_t>(n);
    }
}

uint32_t MissingFeatures(const BuildLevel& level) { return level.needs & ~ProcessorFeatures(); }

void ReportMissingFeatures(const BuildLevel& level, uint32_t missing) {
    char names[160];
    FeatureNames(missing, names, sizeof names);
    std::fprintf(stderr,
                 "morvane: this build for %s needs %s, which this processor lacks; use the x86-64 release that picks "
                 "its level at start-up, or build the engine on this machine (make build)\n",
                 level.name, names);
}
