// One pass of a 1.6 m wide, 720 dpi, 8-colour band through the two-pass
// process (the default of multi-pass printing), beside a memcpy of the same
// bytes in the same run. Reported as bytes per second of pass output.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "bench/bench_main.h"
#include "engine/passes/pass_dispatch.h"
#include "engine/passes/soften_tables.h"
#include "engine/passes/strip_buffers.h"
#include "engine/pipeline/pass_geometry.h"

namespace {

constexpr uint32_t kWidthDots = 45354;                  // 1.6 m at 720 dpi
// Rounds the row up to a multiple of 32 bytes: 45354 / 4 = 11338, plus 31 gives 11369, / 32 gives
// 355, × 32 gives 11360.
constexpr uint32_t kBytes = (kWidthDots / 4 + 31) / 32 * 32;
constexpr uint32_t kNozzles = 360;
constexpr uint32_t kPass = 4;
constexpr uint32_t kInterleave = 2;  // 720 dpi rows over a 360 dpi nozzle pitch
constexpr uint32_t kColors = 8;
constexpr uint32_t kSoftLines = 80;
constexpr uint32_t kSoftWid = 900;

// Eight random source strips of 720 rows each, eight one-pass output buffers of 360 rows, and the
// soften ramp tables, with the engine settings the process call needs.
struct Band {
  Band() {
    std::mt19937 rng(7);
    const uint32_t rows = kNozzles * kInterleave;
    for (uint32_t k = 0; k < kColors; ++k) {
      strips[k].resize(static_cast<size_t>(rows) * kBytes);
      for (auto& b : strips[k]) b = static_cast<uint8_t>(rng());
      pSrc[k] = strips[k].data();
      out[k].assign(static_cast<size_t>(kNozzles) * kBytes, 0);
    }
    // The strip geometry goes into the engine's globals, since the call below takes only the
    // output buffers and info.
    gStripRowBytes = kBytes;
    gStripRows = rows;
    gPassBufBytes = kNozzles * kBytes;
    Zorn_InitLineIndex(rows);
    rampIn.resize(kSoftLines * kSoftWid);
    rampOut.resize(rampIn.size());
    for (size_t i = 0; i < rampIn.size(); ++i) {
      rampIn[i] = static_cast<uint8_t>(rng());
      // Each out-table byte is the complement of its in-table byte, so the two tables differ
      // everywhere.
      rampOut[i] = static_cast<uint8_t>(~rampIn[i]);
    }
    g_SoftWid = kSoftWid;
    g_SoftenRampIn = rampIn.data();
    g_SoftenRampOut = rampOut.data();
    g_softenlines = kSoftLines;
    info.pass = kPass;
    info.rowpasses = 2;
    info.colors = kColors;
    info.bytesperline = kBytes;
    info.nozzles = kNozzles;
    info.ydpi = 720;
    info.nozzledpi = 360;
    // (360 - 80) / 4 = 70.
    info.softendots = (kNozzles - kSoftLines) / kPass;
    info.softenmode = 0;
    info.passmode = 2;
  }
  std::vector<uint8_t> strips[8], out[8], rampIn, rampOut;
  PassInfo info{};
};

// Built on first use and shared by both benchmarks, so setup and the random fill stay outside the
// timed loops and both read the same bytes.
Band& TheBand() {
  static Band band;
  return band;
}

void BM_TwoPassProcess(benchmark::State& state) {
  Band& b = TheBand();
  uint32_t seq = 0;
  for (auto _ : state) {
    // With kPass = 4, successive iterations take passes 0, 1, 2, 3, 0 and so on.
    gPassSeq = seq++ % kPass;
    Zorn_HighResolutionTrue2PassProcess(b.out[0].data(), b.out[1].data(), b.out[2].data(), b.out[3].data(),
                                        b.out[4].data(), b.out[5].data(), b.out[6].data(), b.out[7].data(),
                                        nullptr, &b.info);
    benchmark::DoNotOptimize(b.out[0].data());
    benchmark::ClobberMemory();
  }
  // Counts pass output, 8 × 360 × 11360 = 32,716,800 bytes an iteration, the same figure as the
  // memcpy, so the two rates compare directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kColors * kNozzles * kBytes);
}

void BM_MemcpySameBytes(benchmark::State& state) {
  Band& b = TheBand();
  for (auto _ : state) {
    // Copies only the first 360 of each strip's 720 rows, the size of one pass's output.
    for (uint32_t k = 0; k < kColors; ++k) std::memcpy(b.out[k].data(), b.strips[k].data(), b.out[k].size());
    benchmark::DoNotOptimize(b.out[0].data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kColors * kNozzles * kBytes);
}

}  // namespace

BENCHMARK(BM_TwoPassProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);
LUMORA_BENCHMARK_MAIN();
