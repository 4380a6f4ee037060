// The whole pipeline: plane calls in, packed swaths out, for a table of jobs
// (one and two heads, channel configurations 0, 2, 9 and 10, 360 and 720
// dpi, 1 to 8 passes, 4 to 8 colours; 1.6 m wide) and a 64-inch roll at 720
// dpi. The job is opened on a simulated board; then the transmit thread is
// stopped and a consumer frees every ready slot at once, so the figure is the
// engine's own work.
//
// Every figure is CPU time, read from the CPU clocks of the job's two threads
// (clock_gettime on pthread_getcpuclockid of the producer, which makes the
// plane calls, the job end and waits for the drain, and of the consumer):
// on a loaded machine wall time mostly measures the wait for a core. The
// benchmark's own time is that CPU time (manual time).
//
// Counters of each job:
//   bytes_per_second  input (plane bytes) per CPU second
//   swath/s           swaths with data made per CPU second
//   cpuMs             CPU time of one job (both threads), milliseconds, for a
//                     job of a shape the process has printed before
//   cpuXMemcpy        that CPU time over the CPU time of one memcpy of the
//                     job's input plus output bytes between two buffers
//                     touched beforehand, in the same process (the best of
//                     three): the least memory traffic the job needs
//   firstCpuMs,       the same for the first job of the shape in the process,
//   firstXMemcpy      run before the timed ones: it also pays for the pages
//                     of its new print buffers as it first writes them
//   xCarriage         how far ahead of the printer one core runs it: the
//                     carriage time of its swaths (job width in inches over
//                     the fastest carriage speed of the resolution) over the
//                     job's CPU time
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "bench/bench_main.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/link/swath_queue.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/pipeline/swath_fill.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_job.h"

extern "C" int32_t PrintALine(const unsigned char* plane, int32_t len);

namespace {

constexpr uint32_t kLines = 1200;

struct BenchJob {
  int heads;
  int32_t config;
  uint32_t xdpi, ydpi, colours;
  int32_t highPassMode;  // the print-mode setting: 1 selects the high-pass modes
  uint32_t pass;
  uint32_t widthDots;
};

uint32_t Meters16(uint32_t xdpi) { return static_cast<uint32_t>(1600ull * xdpi * 10 / 254); }  // 1.6 m

void Settings(const BenchJob& j) {
  ScaleLinkTimingForTests(0.01);
  Zorn_ScaleBoardJobTimingForTests(100);
  testjob::Machine(j.config, j.highPassMode, j.heads);
  SetupRecordGuard guard;
  UI_CurSetting.vertch0 = UI_CurSetting.vertch1 = UI_CurSetting.vertch2 = UI_CurSetting.vertch3 =
      UI_CurSetting.vertch4 = UI_CurSetting.vertch5 = 4800;
}

// With LUMORA_BENCH_PERF_CTL naming perf's control fifo (perf record -D -1
// --control fifo:PATH), the profile covers the timed part of each job only.
void PerfControl(const char* command) {
  static FILE* fifo = [] {
    const char* path = std::getenv("LUMORA_BENCH_PERF_CTL");
    return path && *path ? std::fopen(path, "w") : nullptr;
  }();
  if (!fifo) return;
  std::fputs(command, fifo);
  std::fflush(fifo);
}

// CPU seconds a thread has run, from its CPU clock.
double CpuSeconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

clockid_t ThreadClock(pthread_t thread) {
  clockid_t c = CLOCK_THREAD_CPUTIME_ID;
  if (pthread_getcpuclockid(thread, &c) != 0) c = CLOCK_THREAD_CPUTIME_ID;
  return c;
}

// CPU time of one memcpy over `bytes` between two buffers touched
// beforehand, so the figure is memory traffic, not page faults; the best of
// three copies.
double MemcpyCpuSeconds(uint64_t bytes) {
  static std::vector<unsigned char> src, dst;
  if (src.size() < bytes) {
    src.assign(bytes, 0x5A);
    dst.assign(bytes, 0);
  }
  double best = 0;
  for (int i = 0; i < 3; ++i) {
    const double t0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    std::memcpy(dst.data(), src.data(), bytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
    const double t = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - t0;
    best = i == 0 ? t : std::min(best, t);
  }
  return best;
}

void Pipeline(benchmark::State& state, BenchJob j) {
  Settings(j);
  const uint32_t width = j.widthDots ? j.widthDots : Meters16(j.xdpi);
  const uint32_t bytes = (width + 3) / 4;
  // An address no test uses, so the benchmark can run beside the suite.
  simboard::SimBoard board("127.97.9.25");
  if (!board.Start()) {  // address of this benchmark
    state.SkipWithError("no board address");
    return;
  }
  UpdateIPAddr(board.Address().c_str());
  std::mt19937 rng(7);
  std::vector<unsigned char> planes(uint64_t{bytes} * j.colours * 16);
  for (auto& b : planes) b = (rng() % 3 == 0) ? static_cast<unsigned char>(rng()) : 0;
  const uint64_t inBytes = uint64_t{kLines} * j.colours * bytes;
  uint64_t swathBytes = 0, swaths = 0;
  double jobSeconds = 0, memcpySeconds = 0, carriageSeconds = 0;
  const clockid_t producerClock = ThreadClock(pthread_self());
  // One job: its CPU time, output bytes and swaths with data; false when it
  // could not run.
  struct JobRun {
    double seconds = 0;
    uint64_t out = 0, swaths = 0;
    double swathCarriage = 0;
  };
  auto runJob = [&](JobRun* r, bool profiled) -> bool {
    JobProp job = testjob::Job(j.xdpi, j.ydpi, width, bytes, kLines, j.colours, j.pass);
    API_InitPrinter();
    if (API_StartPrint(&job) != 1) {
      state.SkipWithError("job refused");
      return false;
    }
    // The fastest carriage of the job's resolution and mode.
    const uint8_t ips = Zorn_CarriageSpeedIps(j.xdpi, 7, gPassInfo.passmode, Zorn_GetVsdMode(),
                                              Zorn_GetChanConfigSetting(), Zorn_GetBoardCode());
    r->swathCarriage = static_cast<double>(width) / j.xdpi / ips;
    Kq_CloseAllThread(&g_sock);  // the consumer below takes the transmit thread's place
    // Closing the threads marks the job ended, which would make the fill give
    // up on every slot: the job goes on with the consumer.
    g_sock.PrintEndFlag = 0;
    std::atomic<bool> stop{false};
    uint64_t jobOut = 0, jobSwaths = 0;
    std::thread consumer([&] {
      while (!stop.load(std::memory_order_acquire)) {
        if (SwathSlot* s = GetReadySwath()) {
          jobOut += s->SwathLen;
          jobSwaths += s->SwathLen != 0;
          FreeSwath(s);
        } else {
          // A millisecond's sleep frees each slot soon enough (the producer
          // waits for a slot without using the processor) and costs the
          // consumer's CPU time little: each wake-up is counted in it.
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }
    });
    const clockid_t consumerClock = ThreadClock(consumer.native_handle());
    if (profiled) PerfControl("enable\n");
    const double p0 = CpuSeconds(producerClock), c0 = CpuSeconds(consumerClock);
    for (uint32_t l = 0; l < kLines; ++l)
      for (uint32_t p = 0; p < j.colours; ++p)
        PrintALine(planes.data() + (uint64_t{l % 16} * j.colours + p) * bytes, static_cast<int32_t>(bytes));
    API_EndPrint();
    if (SwathSlot* held = gPrintSwath.gHeldSwath) {
      MarkSwathReady(held);
      gPrintSwath.gHeldSwath = nullptr;
    }
    while (gSwathQueue.QHead.load() != gSwathQueue.QTail.load())
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    const double t = (CpuSeconds(producerClock) - p0) + (CpuSeconds(consumerClock) - c0);
    if (profiled) PerfControl("disable\n");
    API_ClosePrint();  // its pending empty swaths still go through the consumer
    stop.store(true, std::memory_order_release);
    consumer.join();
    r->seconds = t;
    r->out = jobOut;
    r->swaths = jobSwaths;
    return true;
  };
  // The first job of the shape in this process, untimed in the table: its
  // print buffers are new mappings whose pages the system makes (and
  // zeroes) as the job first writes them. Later jobs of the same shape get
  // them back made; its figures are the counters first*.
  JobRun first;
  if (!runJob(&first, false)) return;
  const double firstMemcpy = MemcpyCpuSeconds(inBytes + first.out);
  for (auto _ : state) {
    JobRun r;
    if (!runJob(&r, true)) return;
    jobSeconds += r.seconds;
    swathBytes += r.out;
    swaths += r.swaths;
    carriageSeconds += r.swaths * r.swathCarriage;
    memcpySeconds += MemcpyCpuSeconds(inBytes + r.out);
    state.SetIterationTime(r.seconds);
  }
  state.counters["firstCpuMs"] = first.seconds * 1e3;
  state.counters["firstXMemcpy"] = firstMemcpy > 0 ? first.seconds / firstMemcpy : 0;
  const double n = static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * inBytes));
  state.counters["inMB"] = static_cast<double>(inBytes) / 1e6;
  state.counters["swathMB"] = static_cast<double>(swathBytes) / 1e6 / n;
  state.counters["swaths"] = static_cast<double>(swaths) / n;
  state.counters["swath/s"] = jobSeconds > 0 ? static_cast<double>(swaths) / jobSeconds : 0;
  state.counters["cpuMs"] = jobSeconds * 1e3 / n;
  state.counters["cpuXMemcpy"] = memcpySeconds > 0 ? jobSeconds / memcpySeconds : 0;
  state.counters["xCarriage"] = jobSeconds > 0 ? carriageSeconds / jobSeconds : 0;
}

struct Named {
  const char* name;
  BenchJob job;
};

// heads, configuration, x dpi, y dpi, colours, high-pass setting, passes, width
const Named kJobs[] = {
    {"Cfg0_720x720_6C_P4", {2, 0, 720, 720, 6, 0, 4, 0}},
    {"Cfg0_360x720_6C_P2", {2, 0, 360, 720, 6, 0, 2, 0}},
    {"Cfg0_360x720_4C_P2", {2, 0, 360, 720, 4, 0, 2, 0}},
    {"Cfg0_360x720_4C_P4_HighPass", {2, 0, 360, 720, 4, 1, 4, 0}},
    {"Cfg2_360x360_6C_P4", {2, 2, 360, 360, 6, 1, 4, 0}},
    {"Cfg2_360x720_8C_P8", {2, 2, 360, 720, 8, 1, 8, 0}},
    {"Cfg2_720x720_6C_P8", {2, 2, 720, 720, 6, 0, 8, 0}},
    {"Cfg9_360x720_6C_P2", {2, 9, 360, 720, 6, 0, 2, 0}},
    {"Cfg10_720x720_4C_P2", {2, 10, 720, 720, 4, 0, 2, 0}},
    {"OneHead_Cfg10_360x360_4C_P2", {1, 10, 360, 360, 4, 0, 2, 0}},
    {"OneHead_Cfg0_360x720_6C_P2", {1, 0, 360, 720, 6, 0, 2, 0}},
    {"OneHead_Cfg0_360x720_6C_P8", {1, 0, 360, 720, 6, 1, 8, 0}},
    {"OneHead_Cfg10_360x720_4C_P4", {1, 10, 360, 720, 4, 0, 4, 0}},
    {"Roll64in_Cfg0_720x720_6C_P4", {2, 0, 720, 720, 6, 0, 4, 64 * 720}},
};

const bool kRegistered = [] {
  for (const Named& n : kJobs)
    benchmark::RegisterBenchmark(n.name, Pipeline, n.job)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(2);
  return true;
}();

}  // namespace

LUMORA_BENCHMARK_MAIN();
