// The whole pipeline: plane calls in, packed swaths out. The job is opened
// on a simulated board; then the transmit thread is stopped and a consumer
// frees every ready slot at once, so the figure is the engine's own work.
// Input MB/s is shown beside memcpy of the same bytes in the same run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/link/swath_queue.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/swath_fill.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/sim_board.h"

extern "C" int32_t PrintALine(const unsigned char* plane, int32_t len);

namespace {

constexpr uint32_t kColours = 6;
constexpr uint32_t kLines = 1200;

uint32_t WidthDots(uint32_t xdpi) { return static_cast<uint32_t>(1600ull * xdpi * 10 / 254); }  // 1.6 m

void Settings(int32_t highPassMode) {
  ScaleLinkTimingForTests(0.01);
  Zorn_ScaleBoardJobTimingForTests(100);
  ResetWhiteFuncForTest();
  ResetSettingsForTest();
  g_WhiteFunc.channel = 0;  // two heads, six colours
  g_WhiteFunc.printmode = highPassMode;
  SetupRecordGuard guard;
  UI_CurSetting.headnum = 32;
  UI_CurSetting.b1Rev2 = 200;
  UI_CurSetting.d4c = 0;
  UI_CurSetting.funcFlg = 1;
  UI_CurSetting.PrintDir = 10;
  UI_CurSetting.vertch1 = UI_CurSetting.vertch3 = UI_CurSetting.vertch5 = 4800;
}

void Pipeline(benchmark::State& state) {
  const uint32_t xdpi = static_cast<uint32_t>(state.range(0));
  const uint32_t ydpi = static_cast<uint32_t>(state.range(1));
  Settings(0);
  const uint32_t width = WidthDots(xdpi);
  const uint32_t bytes = (width + 3) / 4;
  simboard::SimBoard board("127.0.230.25");
  if (!board.Start()) {  // address of this benchmark
    state.SkipWithError("no board address");
    return;
  }
  UpdateIPAddr(board.Address().c_str());
  std::mt19937 rng(7);
  std::vector<unsigned char> planes(uint64_t{bytes} * kColours * 16);
  for (auto& b : planes) b = (rng() % 3 == 0) ? static_cast<unsigned char>(rng()) : 0;
  uint64_t swathBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    JobProp job{};
    job.Signature = 0x5555;
    job.XDPI = xdpi;
    job.YDPI = ydpi;
    job.Width = width;
    job.BytesPerLine = bytes;
    job.Height = kLines;
    job.Colors = kColours;
    job.Bits = 2;
    job.Pass = static_cast<uint32_t>(state.range(2));
    API_InitPrinter();
    if (API_StartPrint(&job) != 1) {
      state.SkipWithError("job refused");
      return;
    }
    Kq_CloseAllThread(&g_sock);  // the consumer below takes the transmit thread's place
    // Closing the threads marks the job ended, which would make the fill give
    // up on every slot: the job goes on with the consumer.
    g_sock.PrintEndFlag = 0;
    std::atomic<bool> stop{false};
    std::thread consumer([&] {
      while (!stop.load()) {
        if (SwathSlot* s = GetReadySwath()) {
          swathBytes += s->SwathLen;
          FreeSwath(s);
        } else {
          std::this_thread::yield();
        }
      }
    });
    state.ResumeTiming();
    for (uint32_t l = 0; l < kLines; ++l)
      for (uint32_t p = 0; p < kColours; ++p)
        PrintALine(planes.data() + (uint64_t{l % 16} * kColours + p) * bytes, static_cast<int32_t>(bytes));
    API_EndPrint();
    state.PauseTiming();
    gSwathJobEnd.store(1);
    if (SwathSlot* held = gPrintSwath.gHeldSwath) {
      MarkSwathReady(held);
      gPrintSwath.gHeldSwath = nullptr;
    }
    while (gSwathQueue.QHead.load() != gSwathQueue.QTail.load()) std::this_thread::yield();
    stop = true;
    consumer.join();
    API_ClosePrint();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kLines * kColours * bytes);
  state.counters["swathMB"] = benchmark::Counter(static_cast<double>(swathBytes) / 1e6 /
                                                 static_cast<double>(state.iterations()));
}

void Memcpy(benchmark::State& state) {
  const uint32_t bytes = (WidthDots(static_cast<uint32_t>(state.range(0))) + 3) / 4;
  std::vector<unsigned char> src(uint64_t{bytes} * kColours * 16, 0x5A), dst(bytes);
  for (auto _ : state) {
    for (uint32_t l = 0; l < kLines; ++l)
      for (uint32_t p = 0; p < kColours; ++p) {
        std::memcpy(dst.data(), src.data() + (uint64_t{l % 16} * kColours + p) * bytes, bytes);
        benchmark::DoNotOptimize(dst.data());
      }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kLines * kColours * bytes);
}

}  // namespace

// x dpi, y dpi, passes
BENCHMARK(Pipeline)->Args({720, 720, 4})->Args({360, 720, 2})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Memcpy)->Arg(720)->Arg(360)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
