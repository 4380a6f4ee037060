// The job start as a RIP meets it: a process that has not read the board's
// set-up record calls StartPrint for a 720 x 720 six-colour job (two heads,
// four passes) 7 cm, 0.5 m and 1.6 m wide, against the simulated board with
// the link's waits as the program has them (the pause before each of the
// three commands GET_PARA, JOB_CREATE and PRINT_START included).
//
// Between two starts each job prints 400 lines of dense planes and ends, so
// every start but the first meets buffers a job has written.
//
// Counters of each width (medians over the iterations; the benchmark's own
// time is StartPrint's wall time):
//   totalMs       StartPrint, call to return
//   afterStartMs  from the board's receipt of PRINT_START to the return (RIP
//                 data cannot flow before it)
//   ownMs         before PRINT_START, the time beside the three pauses
//                 before the command sends: StartPrint's own work and waits
//   cpuMs         CPU time of the whole process (engine, transmit thread,
//                 simulated board) during StartPrint
//   callerCpuMs   CPU time of the calling thread during StartPrint
//   afterStartCpuMs  CPU time of the whole process from the board's receipt
//                 of PRINT_START to the return
//   firstAfterStartMs, firstAfterStartCpuMs, firstCpuMs  afterStartMs,
//                 afterStartCpuMs and cpuMs of the first job (no buffers
//                 made yet; in the first width, the process's first job)
//
// When it runs as root, the benchmark first moves into a network namespace
// of its own with a veth pair (10.86.0.1 for the PC, 10.86.0.25 for the
// board), so each connect meets a real adapter and the static neighbour
// entry is set the way the program sets it, inside that namespace only.
// Otherwise the board listens on 127.86.0.25 and no entry is involved.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/line_input.h"
#include "engine/settings/setup_record.h"
#include "platform/command_runner.h"
#include "tests/support/private_network.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_job.h"

namespace {

const char* g_boardAddr = "127.86.0.25";
const char* g_pcAddr = "127.0.0.1";
bool g_namespaced = false;

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

constexpr uint32_t kLinesPerJob = 400;

uint32_t WidthDots(uint32_t mm, uint32_t dpi) { return static_cast<uint32_t>(uint64_t{mm} * dpi * 10 / 254); }

void JobStart(benchmark::State& state, uint32_t widthMm) {
  ScaleLinkTimingForTests(1.0);
  Zorn_ScaleBoardJobTimingForTests(100);  // the job end is not measured
  testjob::Machine(0, 0, 2);
  simboard::SimBoard board(g_boardAddr);
  if (!board.Start()) {
    state.SkipWithError("no board address");
    return;
  }
  UpdateIPAddr(board.Address().c_str());
  UpdateLocalIPAddr(g_pcAddr);
  const uint32_t width = WidthDots(widthMm, 720);
  const uint32_t bytes = (width + 3) / 4;
  // Each job prints a few hundred lines of dense planes before it ends, so
  // the next one starts where a job has written every buffer it uses.
  std::vector<unsigned char> plane(bytes);
  for (size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<unsigned char>(i * 37 + 11);
  std::vector<double> total, after, afterCpu, own, cpu, callerCpu;
  for (auto _ : state) {
    state.PauseTiming();
    testjob::Machine(0, 0, 2);
    testjob::SettingsOnlyOnTheBoard(board);
    const size_t framesBefore = board.Frames().size();
    JobProp job = testjob::Job(720, 720, width, bytes, 1200, 6, 4);
    API_InitPrinter();
    state.ResumeTiming();
    const double cpu0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    const double caller0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    const auto t0 = std::chrono::steady_clock::now();
    const int32_t started = API_StartPrint(&job);
    const auto t1 = std::chrono::steady_clock::now();
    const double cpu1 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    const double caller1 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    state.PauseTiming();
    if (started != 1) {
      state.SkipWithError("job refused");
      return;
    }
    const std::vector<simboard::Frame> frames = board.Frames();
    std::chrono::steady_clock::time_point printStart{};
    double printStartCpu = 0;
    int pauses = 0;
    for (size_t i = framesBefore; i < frames.size(); ++i) {
      const uint8_t code = frames[i].code();
      if (code == NET_CMD_GET_PARA || code == NET_CMD_JOB_CREATE || code == NET_CMD_PRINT_START) ++pauses;
      if (code == NET_CMD_PRINT_START) {
        printStart = frames[i].time;
        printStartCpu = std::chrono::duration<double, std::milli>(frames[i].processCpu).count();
      }
    }
    for (uint32_t l = 0; l < kLinesPerJob; ++l)
      for (uint32_t p = 0; p < job.Colors; ++p) API_PrintALine(plane.data(), bytes);
    API_EndPrint();
    API_ClosePrint();
    if (pauses != 3) {
      state.SkipWithError("not the three commands");
      return;
    }
    const double pausesMs = pauses * Ms(LinkTimes().beforeCommandSend);
    total.push_back(Ms(t1 - t0));
    after.push_back(Ms(t1 - printStart));
    afterCpu.push_back(cpu1 - printStartCpu);
    own.push_back(Ms(printStart - t0) - pausesMs);
    cpu.push_back(cpu1 - cpu0);
    callerCpu.push_back(caller1 - caller0);
    state.ResumeTiming();
  }
  // The first job of the benchmark: a process that has made none of the
  // job's buffers yet.
  state.counters["firstAfterStartMs"] = after.empty() ? 0 : after.front();
  state.counters["firstAfterStartCpuMs"] = afterCpu.empty() ? 0 : afterCpu.front();
  state.counters["firstCpuMs"] = cpu.empty() ? 0 : cpu.front();
  state.counters["afterStartCpuMs"] = Median(afterCpu);
  state.counters["totalMs"] = Median(total);
  state.counters["afterStartMs"] = Median(after);
  state.counters["ownMs"] = Median(own);
  state.counters["cpuMs"] = Median(cpu);
  state.counters["callerCpuMs"] = Median(callerCpu);
  state.SetLabel(g_namespaced ? "private network, neighbour entry" : "loopback");
}

}  // namespace

int main(int argc, char** argv) {
  if (!BenchCpuLevelAccepted()) return 2;
  std::string why;
  g_namespaced = testnet::EnterPrivateNetwork("10.86.0.1", {"10.86.0.25"}, &why);
  if (g_namespaced) {
    g_boardAddr = "10.86.0.25";
    g_pcAddr = "10.86.0.1";
  } else if (why != "not root" && why != "no network namespace") {
    std::fprintf(stderr, "private network: %s\n", why.c_str());
    return 1;
  }
  struct Width {
    const char* name;
    uint32_t mm;
  };
  for (const Width& w : {Width{"JobStart_720x720_6C_7cm", 70}, Width{"JobStart_720x720_6C_0.5m", 500},
                         Width{"JobStart_720x720_6C_1.6m", 1600}}) {
    benchmark::RegisterBenchmark(w.name, JobStart, w.mm)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
