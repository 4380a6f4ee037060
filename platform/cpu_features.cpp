#include "platform/cpu_features.h"

namespace platform {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// __builtin_cpu_supports takes the feature's name as a literal: one line a
// feature, each asked once.
bool CpuHasSsse3() {
  static const bool have = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3") != 0);
  return have;
}
bool CpuHasPopcnt() {
  static const bool have = (__builtin_cpu_init(), __builtin_cpu_supports("popcnt") != 0);
  return have;
}
bool CpuHasAvx2() {
  static const bool have = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
  return have;
}
bool CpuHasAvx512Bw() {
  static const bool have = (__builtin_cpu_init(), __builtin_cpu_supports("avx512f") != 0 &&
                                                      __builtin_cpu_supports("avx512bw") != 0 &&
                                                      __builtin_cpu_supports("avx512vl") != 0);
  return have;
}
bool CpuHasAvx512VbmiGfni() {
  static const bool have = CpuHasAvx512Bw() && (__builtin_cpu_init(), __builtin_cpu_supports("avx512vbmi") != 0 &&
                                                                         __builtin_cpu_supports("gfni") != 0);
  return have;
}
bool CpuHasAvx512Popcnt() {
  static const bool have = CpuHasAvx512Bw() && (__builtin_cpu_init(), __builtin_cpu_supports("avx512vpopcntdq") != 0);
  return have;
}
#else
bool CpuHasSsse3() { return false; }
bool CpuHasPopcnt() { return false; }
bool CpuHasAvx2() { return false; }
bool CpuHasAvx512Bw() { return false; }
bool CpuHasAvx512VbmiGfni() { return false; }
bool CpuHasAvx512Popcnt() { return false; }
#endif

}  // namespace platform
