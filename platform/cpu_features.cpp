/*
 * Answers which vector instruction sets the kernels may use. The processor's features are probed
 * once and the level named by the environment variable is parsed once, and the answer is the probe
 * with everything above that level cleared. Probe, level and answer all live in function-local
 * statics, so the first question from any thread fixes them for the process, and later changes to
 * the environment are never seen. The level names, their table order and the enum values must line
 * up, since the code converts between them by index.
 */
#include "platform/cpu_features.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// Indexed by the CpuLevel value, so this order must match the enum's.
constexpr const char* kLevelNames[] = {"sse2", "ssse3", "avx2", "avx512bw", "native"};

struct Cap {
  CpuLevel level = CpuLevel::Native;
  std::string error;
};

// The variable, read once. An unknown value takes the baseline: a typing
// mistake must never run more than was asked for.
const Cap& TheCap() {
  static const Cap cap = [] {
    Cap c;
    const char* value = std::getenv(kCpuLevelVariable);
    // An unset variable keeps Native, and a value that parses sets the level through the pointer;
    // only a set value that names no level falls to Sse2 with a message.
    if (value && !ParseCpuLevel(value, &c.level)) {
      c.level = CpuLevel::Sse2;
      c.error = std::string(kCpuLevelVariable) + "=\"" + value +
                "\" names no processor level; use one of sse2, ssse3 (with POPCNT), avx2, avx512bw, native";
    }
    return c;
  }();
  return cap;
}

}  // namespace

const char* CpuLevelName(CpuLevel level) {
  const int i = static_cast<int>(level);
  return i >= 0 && i <= static_cast<int>(CpuLevel::Native) ? kLevelNames[i] : "?";
}

bool ParseCpuLevel(const std::string& text, CpuLevel* level) {
  if (text.empty()) {
    *level = CpuLevel::Native;
    return true;
  }
  for (int i = 0; i <= static_cast<int>(CpuLevel::Native); ++i)
    if (text == kLevelNames[i]) {
      *level = static_cast<CpuLevel>(i);
      return true;
    }
  return false;
}

CpuFeatureSet CapCpuFeatures(const CpuFeatureSet& processor, CpuLevel level) {
  CpuFeatureSet f = processor;
  // Each test clears what the level does not hold. For example, a processor with AVX2 and AVX-512
  // capped at Avx2 loses avx512bw here, and the two kinds below go with it.
  if (level < CpuLevel::Ssse3) f.ssse3 = f.popcnt = false;
  if (level < CpuLevel::Avx2) f.avx2 = false;
  if (level < CpuLevel::Avx512Bw) f.avx512bw = false;
  if (level < CpuLevel::Native) f.avx512vbmiGfni = f.avx512popcnt = false;
  // The AVX-512 kinds stand on the foundation.
  if (!f.avx512bw) f.avx512vbmiGfni = f.avx512popcnt = false;
  return f;
}

const CpuFeatureSet& ProcessorCpuFeatures() {
  static const CpuFeatureSet have = [] {
    CpuFeatureSet f;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // __builtin_cpu_supports takes the feature's name as a literal.
    __builtin_cpu_init();
    f.ssse3 = __builtin_cpu_supports("ssse3") != 0;
    f.popcnt = __builtin_cpu_supports("popcnt") != 0;
    f.avx2 = __builtin_cpu_supports("avx2") != 0;
    // Reported only when F, BW and VL are all present, the three that the Avx512Bw level stands
    // for.
    f.avx512bw = __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0 &&
                 __builtin_cpu_supports("avx512vl") != 0;
    f.avx512vbmiGfni = f.avx512bw && __builtin_cpu_supports("avx512vbmi") != 0 && __builtin_cpu_supports("gfni") != 0;
    f.avx512popcnt = f.avx512bw && __builtin_cpu_supports("avx512vpopcntdq") != 0;
#endif
    return f;
  }();
  return have;
}

const CpuFeatureSet& ActiveCpuFeatures() {
  static const CpuFeatureSet active = [] {
    const Cap& cap = TheCap();
    // A process that runs on with an unknown value (the engine in a RIP's
    // process; the programs refuse it first) says so once.
    if (!cap.error.empty()) std::fprintf(stderr, "%s (the baseline sse2 is used)\n", cap.error.c_str());
    return CapCpuFeatures(ProcessorCpuFeatures(), cap.level);
  }();
  return active;
}

CpuLevel ActiveCpuLevel() { return TheCap().level; }

std::string CpuLevelSettingError() { return TheCap().error; }

bool RefuseUnknownCpuLevel() {
  const std::string& error = TheCap().error;
  if (error.empty()) return false;
  std::fprintf(stderr, "%s\n", error.c_str());
  return true;
}

bool CpuLevelBelowProcessor(CpuLevel level) {
  // A level at or above what the machine has leaves the set unchanged, so on a processor without
  // AVX-512 the Avx512Bw level answers false.
  return CapCpuFeatures(ProcessorCpuFeatures(), level) != ProcessorCpuFeatures();
}

bool CpuHasSsse3() { return ActiveCpuFeatures().ssse3; }
bool CpuHasPopcnt() { return ActiveCpuFeatures().popcnt; }
bool CpuHasAvx2() { return ActiveCpuFeatures().avx2; }
bool CpuHasAvx512Bw() { return ActiveCpuFeatures().avx512bw; }
bool CpuHasAvx512VbmiGfni() { return ActiveCpuFeatures().avx512vbmiGfni; }
bool CpuHasAvx512Popcnt() { return ActiveCpuFeatures().avx512popcnt; }

}  // namespace platform
