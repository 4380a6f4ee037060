// The start of every benchmark program: a processor level it does not know
// (LUMORA_CPU_LEVEL) refuses the run, and the level it runs at is named in
// the context block of its output, beside the machine's.
#pragma once

#include <benchmark/benchmark.h>

#include "platform/cpu_features.h"

inline bool BenchCpuLevelAccepted() {
  if (platform::RefuseUnknownCpuLevel()) return false;
  benchmark::AddCustomContext("cpu_level", platform::CpuLevelName(platform::ActiveCpuLevel()));
  return true;
}

#define LUMORA_BENCHMARK_MAIN()                               \
  int main(int argc, char** argv) {                           \
    if (!BenchCpuLevelAccepted()) return 2;                   \
    benchmark::Initialize(&argc, argv);                       \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) { \
      return 1;                                               \
    }                                                         \
    benchmark::RunSpecifiedBenchmarks();                      \
    benchmark::Shutdown();                                    \
    return 0;                                                 \
  }                                                           \
  int main(int, char**)
