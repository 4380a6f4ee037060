// The job start hands the job to the RIP as soon as the board has taken
// PRINT_START: the print buffers of even a 1.6 m wide job are not written
// when they are made (a second job of the same shape gets the first one's,
// cleared), nothing on the way waits for a poll, and the static neighbour
// entry of the board is set once while the board's address stays.
// Figures of the job start are in bench/ (job_start_bench); the tests here
// check what makes it fast (pages not made, buffers taken again, no poll
// waited for, the tables made ahead) and hold wall time only to liveness
// bounds. What the job start still does after the board has PRINT_START is
// held to a bound in CPU time, which a loaded machine does not stretch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include <time.h>
#include <vector>

#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/passes/strip_buffers.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/job_tables_ahead.h"
#include "engine/pipeline/line_input.h"
#include "platform/command_runner.h"
#include "platform/memory.h"
#include "platform/net_query.h"
#include "tests/support/private_network.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

namespace {

// 1.6 m at 720 dpi, six colours, four passes, two heads (configuration 0).
JobProp WideJob() {
  const uint32_t width = 1600u * 720u * 10u / 254u;
  return testjob::Job(720, 720, width, (width + 3) / 4, 2000, 6, 4);
}

// Dense planes for `lines` raster lines.
void SpeedPrintLines(const JobProp& job, uint32_t lines) {
  std::vector<uint8_t> plane(job.BytesPerLine);
  for (size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<uint8_t>(i * 29 + 3);
  for (uint32_t l = 0; l < lines; ++l)
    for (uint32_t p = 0; p < job.Colors; ++p) ASSERT_GE(API_PrintALine(plane.data(), job.BytesPerLine), 0);
}

std::chrono::nanoseconds ProcessCpu() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// The most CPU time the whole process (the job start, the link's threads,
// the simulated board) may spend from the board's receipt of PRINT_START to
// StartPrint's return for the 1.6 m job. The job start takes 5-20 ms of it
// (bench/README.md); a job start that makes the first job's masks and
// tables after PRINT_START takes 350-750 ms, one that clears the job's
// hundreds of megabytes of buffers seconds.
constexpr std::chrono::milliseconds kAfterPrintStartCpu{100};

// Under the sanitizers the allocator itself writes the shadow of the job's
// hundreds of megabytes as the job start takes them: about a second of CPU
// time the program does not spend. The bound holds in the plain build.
constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// A job start of the 1.6 m job as the first job of the process, then a
// second one of the same shape after the first has printed into its
// buffers. The printer initialisation has the first job's tables made
// while a RIP's job start waits through its pauses before the board's
// commands (scaled down here, so the test waits for the tables instead).
TEST(JobStartSpeed, AWideJobIsHandedOverAsSoonAsTheBoardHasPrintStart) {
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  RestoreLinkDeadlinesForTests();
  // The pause before each command as the program has it: what the job
  // start does while it waits for the board stays out of the measure.
  LinkTiming timing = LinkTimes();
  timing.beforeCommandSend = LinkTiming{}.beforeCommandSend;
  SetLinkTimingForTests(timing);
  Zorn_ScaleBoardJobTimingForTests(100);
  testjob::Machine(0, 0, 2);
  simboard::SimBoard board("127.86.1.25");
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());
  platform::DropKeptBlocks();

  const uint8_t* firstStrips[2] = {};
  bool kept = false;  // the allocator keeps freed blocks (not under AddressSanitizer)
  for (int job = 1; job <= 2; ++job) {
    SCOPED_TRACE("job " + std::to_string(job));
    JobProp j = WideJob();
    API_InitPrinter();
    ASSERT_TRUE(testenv::WaitUntil(Zorn_JobTablesMade)) << "the printer initialisation made no tables";
    const size_t startsBefore = board.FramesWithCode(NET_CMD_PRINT_START).size();
    const uint64_t before = testenv::ResidentBytes();
    ASSERT_EQ(API_StartPrint(&j), 1);
    const auto returned = ProcessCpu();
    const uint64_t grown = testenv::ResidentBytes() > before ? testenv::ResidentBytes() - before : 0;
    // The board had PRINT_START before the call returned.
    ASSERT_EQ(board.CountCommandsIgnoringResends(NET_CMD_PRINT_START), static_cast<size_t>(job));
    // From the first PRINT_START of this job the board received (a resend
    // would come later).
    const std::vector<simboard::Frame> starts = board.FramesWithCode(NET_CMD_PRINT_START);
    ASSERT_GT(starts.size(), startsBefore);
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(returned - starts[startsBefore].processCpu);
    std::printf("job %d: %lld ms of CPU time after PRINT_START\n", job, static_cast<long long>(spent.count()));
    if (!kSanitized) {
      EXPECT_LT(spent, kAfterPrintStartCpu)
          << "ms of CPU time from the board's receipt of PRINT_START to StartPrint's return";
    }
    // The job's buffers take hundreds of megabytes; the start makes next to
    // none of their pages (how soon it returns is measured in bench/).
    if (!testenv::ThreadSanitized()) {
      EXPECT_LT(grown, uint64_t{128} << 20) << "the job start made " << (grown >> 20) << " MB of pages";
    }
    if (job == 1) {
      firstStrips[0] = pSrc[0];
      firstStrips[1] = pSrc2[0];
    }
    // Both strip sets have one size: either of the first job's is taken.
    if (job == 2 && kept) {
      EXPECT_TRUE(pSrc[0] == firstStrips[0] || pSrc[0] == firstStrips[1])
          << "the first job's buffers were not taken again";
    }
    SpeedPrintLines(j, 300);
    EXPECT_EQ(API_EndPrint(), 1);
    EXPECT_EQ(API_ClosePrint(), 1);
    kept = platform::KeptBlockBytes() > 0;
  }
  EXPECT_EQ(board.CountCommandsIgnoringResends(NET_CMD_PRINT_END), 2u);
  EXPECT_EQ(g_sock.ErrorCode.load(), 0);
}

// With every poll of the link a minute long, a job start (the set-up record
// read first, then JOB_CREATE and PRINT_START) and the job's end take no
// poll: each hand-over between the caller and the transmit thread wakes
// the other side.
TEST(JobStartSpeed, TheJobStartAndEndWaitForNoPoll) {
  Zorn_ScaleBoardJobTimingForTests(100);
  LinkTiming t;
  t.beforeCommandSend = LinkTiming::us(0);
  t.excusePoll = t.txIdlePoll = t.threadStopPoll = std::chrono::minutes(1);
  SetLinkTimingForTests(t);
  testjob::Machine(0, 0, 2);
  simboard::SimBoard board("127.86.3.25");
  testjob::SettingsOnlyOnTheBoard(board);
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());
  for (int job = 1; job <= 2; ++job) {
    SCOPED_TRACE("job " + std::to_string(job));
    JobProp j = testjob::Job(720, 720, 800, 200, 40, 6, 4);
    API_InitPrinter();
    int32_t started = 0;
    EXPECT_TRUE(testenv::Returns([&] { started = API_StartPrint(&j); }, std::chrono::seconds(30)))
        << "the job start waited for a poll";
    ASSERT_EQ(started, 1);
    int32_t closed = 0;
    EXPECT_TRUE(testenv::Returns([&] { closed = API_ClosePrint(); }, std::chrono::seconds(30)))
        << "the job end waited for a poll";
    EXPECT_EQ(closed, 1);
  }
  EXPECT_EQ(board.CountFrames(NET_CMD_GET_PARA), 1u);
  EXPECT_EQ(board.CountFrames(NET_CMD_PRINT_START), 2u);
  EXPECT_EQ(board.CountFrames(NET_CMD_PRINT_END), 2u);
  ScaleLinkTimingForTests(1.0);
}

// Runs the commands through the real runner and counts the neighbour
// entries among them.
class CountingRunner final : public platform::CommandRunner {
 public:
  int Run(const std::vector<std::string>& argv, std::string* output) override {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      if (argv.size() > 2 && argv[0] == "ip" && argv[1] == "neigh") entries.push_back(argv[3]);
    }
    return real_.Run(argv, output);
  }
  std::vector<std::string> Entries() {
    std::lock_guard<std::mutex> guard(mutex_);
    return entries;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> entries;
  platform::ProcessRunner real_;
};

// Real connects over a real adapter: a network namespace of the test's own
// (its thread's) with a veth pair, the boards' addresses on one end, the
// PC's on the other, where `ip neigh` sets real entries. The set-up record
// read and the job each connect; only the first connect to a board sets
// its entry.
TEST(JobStartSpeed, TheNeighbourEntryIsSetOncePerBoardAddress) {
  std::string why;
  bool entered = false;
  std::vector<std::string> entries, table;
  std::thread inside([&] {
    entered = testnet::EnterPrivateNetwork("10.86.0.1", {"10.86.0.25", "10.86.0.26"}, &why);
    if (!entered) return;
    ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
    RestoreLinkDeadlinesForTests();
    Zorn_ScaleBoardJobTimingForTests(100);
    CountingRunner runner;
    platform::SetRunnerForTests(&runner);
    UpdateLocalIPAddr("10.86.0.1");
    struct Job {
      const char* board;
      bool neverRead;
    };
    for (const Job& job : {Job{"10.86.0.25", true}, Job{"10.86.0.25", false}, Job{"10.86.0.25", true},
                           Job{"10.86.0.26", false}, Job{"10.86.0.25", false}}) {
      SCOPED_TRACE(job.board);
      testjob::Machine(0, 0, 2);
      simboard::SimBoard board(job.board);
      if (job.neverRead) testjob::SettingsOnlyOnTheBoard(board);
      ASSERT_TRUE(board.Start());
      UpdateIPAddr(job.board);
      JobProp j = testjob::Job(720, 720, 800, 200, 40, 6, 4);
      API_InitPrinter();
      ASSERT_EQ(API_StartPrint(&j), 1);
      EXPECT_EQ(API_ClosePrint(), 1);
      EXPECT_EQ(board.CountFrames(NET_CMD_GET_PARA), job.neverRead ? 1u : 0u);
      board.Stop();
    }
    entries = runner.Entries();
    for (const auto& e : platform::Net().Neighbours())
      if (e.permanent) table.push_back(platform::FormatIpv4(e.address));
    platform::SetRunnerForTests(nullptr);
  });
  inside.join();
  if (!entered) GTEST_SKIP() << "no network of the test's own: " << why;
  EXPECT_EQ(entries, (std::vector<std::string>{"10.86.0.25", "10.86.0.26"}));
  std::sort(table.begin(), table.end());
  EXPECT_EQ(table, (std::vector<std::string>{"10.86.0.25", "10.86.0.26"}));
}

}  // namespace
