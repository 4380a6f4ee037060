// The format kernel alone: a pass band of random rows (a third of the bytes
// inked) formatted into the swath image, all channels in one sweep, as the
// two-head (twelve channels on 16-bit words) and the one-head (six channels
// on bytes) format processes call it, the image plain or packed 8-to-6-bit
// as the swath takes it. The channels share their
// offset modulo 4, as in every job of the pipeline benchmark, and each
// case runs by whole dot bytes and column by column (the argument), so the
// two paths compare in one process under the same load.
//
// Counters: cpuMs per image (CPU time of the thread), and cpuXMemcpy, that
// time over a memcpy of the image's bytes between two touched buffers.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "bench/bench_main.h"
#include "engine/pipeline/format_kernel.h"

namespace {

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void Format(benchmark::State& state, bool twoHeads, bool packed = false) {
  const bool wholeBytes = state.range(0) != 0;
  // 0.5 m at 720 dpi: 14,174 dot columns, 3,544 bytes a row.
  constexpr uint32_t kBytesPerLine = 3544;
  const int channels = twoHeads ? 12 : 6;
  const uint32_t columnBytes = twoHeads ? kDotColumnBytes : kDotColumnBytes1H;
  const uint32_t columns = 4 * kBytesPerLine + 4 * 64;
  std::vector<uint8_t> band(uint64_t{kBytesPerLine} * kHeadNozzles * channels);
  std::mt19937 rng(5);
  for (auto& b : band) b = (rng() % 3 == 0) ? static_cast<uint8_t>(rng()) : 0;
  std::vector<FormatChannelPlan> plans(channels);
  for (int c = 0; c < channels; ++c) {
    FormatChannelPlan& p = plans[c];
    p.src = band.data() + uint64_t{kBytesPerLine} * kHeadNozzles * c;
    p.srcEnd = band.data() + band.size();
    p.rowStride = kBytesPerLine;
    p.bytesPerLine = kBytesPerLine;
    p.bit = static_cast<uint8_t>(twoHeads ? (c < 6 ? c : c + 2) : c);
    p.off = 4 * (c % 6) * 8 + 4;  // the heads' channels a few tiles apart
    p.dir = 0;
  }
  const uint32_t imageBytes = columns * columnBytes;
  // the bytes written: a quarter fewer packed (whole columns of 8-byte groups)
  std::vector<uint8_t> image(packed ? imageBytes / 4 * 3 : imageBytes), copy(image.size());
  std::vector<FormatChannelResult> results(channels);
  const bool before = SetFormatKernelWholeBytes(wholeBytes);
  double seconds = 0, memcpySeconds = 0;
  for (auto _ : state) {
    const double t0 = ThreadCpuSeconds();
    if (packed)
      (twoHeads ? FormatChannelsPacked : FormatChannelsBytesPacked)(image.data(), imageBytes, plans.data(), channels,
                                                                     results.data(), true);
    else if (twoHeads)
      FormatChannels(image.data(), imageBytes, plans.data(), channels, results.data(), true);
    else
      FormatChannelsBytes(image.data(), imageBytes, plans.data(), channels, results.data(), true);
    benchmark::ClobberMemory();
    const double t1 = ThreadCpuSeconds();
    std::memcpy(copy.data(), image.data(), image.size());
    benchmark::ClobberMemory();
    const double t2 = ThreadCpuSeconds();
    seconds += t1 - t0;
    memcpySeconds += t2 - t1;
    state.SetIterationTime(t1 - t0);
  }
  SetFormatKernelWholeBytes(before);
  const double n = static_cast<double>(state.iterations());
  state.counters["cpuMs"] = seconds * 1e3 / n;
  state.counters["cpuXMemcpy"] = memcpySeconds > 0 ? seconds / memcpySeconds : 0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}

void BM_FormatTwoHeads(benchmark::State& state) { Format(state, true); }
void BM_FormatTwoHeadsPacked(benchmark::State& state) { Format(state, true, true); }
void BM_FormatOneHead(benchmark::State& state) { Format(state, false); }
void BM_FormatOneHeadPacked(benchmark::State& state) { Format(state, false, true); }

}  // namespace

// Argument 1: by whole dot bytes; 0: column by column.
BENCHMARK(BM_FormatTwoHeads)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(3);
BENCHMARK(BM_FormatTwoHeadsPacked)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(3);
BENCHMARK(BM_FormatOneHead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(3);
BENCHMARK(BM_FormatOneHeadPacked)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(3);
LUMORA_BENCHMARK_MAIN();
