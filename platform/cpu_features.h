// What the processor offers beyond the x86-64 baseline (SSE2), asked once
// per feature: the vector kernels pick their version at run time by these,
// and by nothing else. False on any other processor.
//
// The environment variable LUMORA_CPU_LEVEL caps what these report to a
// named level, so that one machine can run the kernels an older processor
// would (tests and benchmarks of every level). It is read once, at the
// first question. A level above what the processor has gives what it has;
// a value this program does not know gives the baseline, never more, and
// CpuLevelSettingError() says why (the program and the test and benchmark
// programs refuse to start with it).
#pragma once

#include <string>

namespace platform {

bool CpuHasSsse3();
bool CpuHasPopcnt();
bool CpuHasAvx2();
// AVX-512 foundation with byte/word ops and the 128/256-bit forms (F, BW, VL).
bool CpuHasAvx512Bw();
// The above plus the byte permutes (VBMI) and the Galois-field affine ops (GFNI).
bool CpuHasAvx512VbmiGfni();
// AVX-512 F, BW and VL plus the bit count of each 64-bit lane (VPOPCNTDQ).
bool CpuHasAvx512Popcnt();

// The levels the cap names, each holding the ones before it.
enum class CpuLevel : int {
  Sse2 = 0,      // the baseline alone
  Ssse3 = 1,     // + SSSE3 and POPCNT
  Avx2 = 2,      // + AVX2
  Avx512Bw = 3,  // + AVX-512 F, BW and VL (no VBMI, GFNI or VPOPCNTDQ)
  Native = 4,    // everything the processor has
};

constexpr const char* kCpuLevelVariable = "LUMORA_CPU_LEVEL";

// The level's name as the variable takes it ("sse2", ..., "native").
const char* CpuLevelName(CpuLevel level);

// Reads a value of the variable; an empty one is Native. False for a value
// that names no level.
bool ParseCpuLevel(const std::string& text, CpuLevel* level);

// The features a level leaves of those a processor has.
struct CpuFeatureSet {
  bool ssse3 = false, popcnt = false, avx2 = false, avx512bw = false, avx512vbmiGfni = false, avx512popcnt = false;
  bool operator==(const CpuFeatureSet& o) const {
    return ssse3 == o.ssse3 && popcnt == o.popcnt && avx2 == o.avx2 && avx512bw == o.avx512bw &&
           avx512vbmiGfni == o.avx512vbmiGfni && avx512popcnt == o.avx512popcnt;
  }
  bool operator!=(const CpuFeatureSet& o) const { return !(*this == o); }
};
CpuFeatureSet CapCpuFeatures(const CpuFeatureSet& processor, CpuLevel level);

// What the processor itself has, whatever the cap.
const CpuFeatureSet& ProcessorCpuFeatures();
// What the functions above report (the processor's features under the cap).
const CpuFeatureSet& ActiveCpuFeatures();
// The cap in force (Sse2 when the variable's value is unknown).
CpuLevel ActiveCpuLevel();
// Empty, or the message for a value of the variable that names no level.
std::string CpuLevelSettingError();
// For a program that refuses to start with such a value: true, and the
// message on standard error, when the variable names no level.
bool RefuseUnknownCpuLevel();
// True when capping at `level` takes away a feature this processor has:
// the level's kernels differ from the machine's own.
bool CpuLevelBelowProcessor(CpuLevel level);

}  // namespace platform
