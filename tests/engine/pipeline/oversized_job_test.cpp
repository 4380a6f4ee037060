// A job whose buffers would take more than a job may is refused at its
// start before the board hears of it: no connection, no JOB_CREATE (so no
// PRINT_START wait that builds tables for its shape, no PRINT_END), and the
// refusal the job start has always given: its log line and the memory
// message. The size checked before the board job exists is the size the
// buffers are then laid out with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/link/frames.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/job_plan.h"
#include "engine/pipeline/line_input.h"
#include "engine/pipeline/print_data_server.h"
#include "engine/settings/log.h"
#include "engine/settings/white_func.h"
#include "platform/message.h"
#include "tests/support/prn_header_bytes.h"
#include "tests/support/rip_socket.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

namespace {

class OversizedJob : public ::testing::Test {
 protected:
  void SetUp() override {
    ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
    RestoreLinkDeadlinesForTests();
    Zorn_ScaleBoardJobTimingForTests(100);
    Zorn_ScalePrnDataTimingForTests(50);
    testjob::Machine(0, 0);
    InitLog();
  }
  void TearDown() override {
    ::unsetenv("LUMORA_MAX_JOB_MB");
    Zorn_ScalePrnDataTimingForTests(1);
    ScaleLinkTimingForTests(1.0);
  }
  simboard::SimBoard& Board(const char* address) {
    board_ = std::make_unique<simboard::SimBoard>(address);
    EXPECT_TRUE(board_->Start());
    UpdateIPAddr(board_->Address().c_str());
    UpdateLocalIPAddr("127.0.0.1");
    return *board_;
  }
  static std::string Log() { return testenv::ReadFile(LogFilePath()); }
  std::unique_ptr<simboard::SimBoard> board_;
};

struct SizeCase {
  const char* name;
  JobProp record;
  const char* maxJobMb;  // LUMORA_MAX_JOB_MB, or null
};

TEST_F(OversizedJob, IsRefusedBeforeTheBoardHearsOfIt) {
  simboard::SimBoard& board = Board("127.171.10.25");
  const SizeCase cases[] = {
      // 130,000 dots and six planes at 720 x 2880 dpi: about 3.9 GB of
      // buffers, beyond what any machine's job needs.
      {"crafted record", testjob::Job(720, 2880, 130000, 32500, 10, 6, 4), nullptr},
      // The widest record the job start takes: 290,000 dots, three planes.
      {"widest record", testjob::Job(720, 2880, 290000, 72500, 10, 3, 4), nullptr},
      // An everyday job under a limit set below it.
      {"limit from the environment", testjob::Job(720, 720, 1600, 400, 10, 4, 4), "1"},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.maxJobMb) ::setenv("LUMORA_MAX_JOB_MB", c.maxJobMb, 1);
    testenv::ClearMessages();
    const size_t logged = Log().size();
    JobProp job = c.record;
    API_InitPrinter();
    EXPECT_EQ(API_StartPrint(&job), 0);
    ::unsetenv("LUMORA_MAX_JOB_MB");
    EXPECT_EQ(gJobOpen.load(), 0);
    EXPECT_TRUE(board.Frames().empty()) << "the board heard of the job";
    EXPECT_EQ(board.ConnectionsAccepted(), 0);
    const std::string log = Log().substr(logged);
    EXPECT_NE(log.find("API_StartPrint refused: the job's buffers need "), std::string::npos);
    EXPECT_NE(log.find(" MB a job may take\n"), std::string::npos);
    ASSERT_EQ(testenv::Messages().size(), 1u);
    EXPECT_EQ(testenv::Messages()[0].text, "Memory Fail");
    EXPECT_EQ(testenv::Messages()[0].caption, "Error");
  }

  // The crafted record pushed to the print-data port: refused alike, and
  // the peer is named.
  gPrnDataPort.store(0);  // a free port the system chooses
  std::thread server(GetPrnDataThread);
  ASSERT_TRUE(testenv::WaitUntil([] { return Zorn_PrnDataServerListening(); }));
  testenv::ClearMessages();
  const std::string header = testprn::HeaderBytes(720, 2880, 32500, 10, 130000, 6, 4);
  // The server may close the connection at the refusal, before every row is sent.
  (void)testrip::Push("127.0.0.1", Zorn_PrnDataServerPort(), header + std::string(32500 * 6 * 10, '\x11'));
  EXPECT_TRUE(testenv::WaitUntil([&] {
    return Log().find("print data refused: the job from 127.0.0.1:") != std::string::npos &&
           GetReceiveState() == RECV_IDLE && platform::NoWaitMessagesIdle() && !testenv::Messages().empty();
  }));
  Zorn_StopPrnDataServer();
  server.join();
  EXPECT_TRUE(board.Frames().empty()) << "the board heard of the pushed job";
  EXPECT_EQ(testenv::Messages().back().text, "Memory Fail");

  // A record the job start refuses for its channel count (eight planes on
  // a plain two-head set-up), and too large as well (under a limit set below
  // it): the operator is told of the channel count, as for any such record,
  // and the size check never speaks for it.
  testenv::ClearMessages();
  const size_t before = Log().size();
  JobProp eightPlanes = testjob::Job(720, 720, 1600, 400, 10, 8, 4);
  ::setenv("LUMORA_MAX_JOB_MB", "1", 1);
  API_InitPrinter();
  EXPECT_EQ(API_StartPrint(&eightPlanes), 0);
  ::unsetenv("LUMORA_MAX_JOB_MB");
  EXPECT_EQ(Log().find("API_StartPrint refused: the job's buffers need ", before), std::string::npos);
  ASSERT_EQ(testenv::Messages().size(), 1u);
  EXPECT_NE(testenv::Messages()[0].text, "Memory Fail");

  // (Refused as such records always are, once the board job has begun.)
  EXPECT_EQ(board.CountCommandsIgnoringResends(NET_CMD_JOB_CREATE), 1u);
  EXPECT_EQ(board.CountCommandsIgnoringResends(NET_CMD_PRINT_END), 1u);

  // A job of everyday size prints.
  JobProp job = testjob::Job(720, 720, 1600, 400, 10, 4, 4);
  API_InitPrinter();
  ASSERT_EQ(API_StartPrint(&job), 1);
  EXPECT_EQ(API_EndPrint(), 1);
  EXPECT_EQ(API_ClosePrint(), 1);
  EXPECT_EQ(board.CountCommandsIgnoringResends(NET_CMD_JOB_CREATE), 2u);
  EXPECT_EQ(board.CountCommandsIgnoringResends(NET_CMD_PRINT_END), 2u);
}

// The size the job start checks from the plan, before the board job exists,
// against the size the buffers are laid out with once the board job has
// set the engine's record (X halved, colours widened, the single-dot line
// doubled, the channel offsets).
TEST_F(OversizedJob, TheSizeCheckedFirstIsTheSizeLaidOut) {
  Board("127.171.11.25");
  struct Case {
    const char* name;
    int32_t channel, printmode, heads;
    JobProp record;
  };
  JobProp singleDot = testjob::Job(360, 720, 1600, 200, 10, 4, 4);
  singleDot.Bits = 1;
  const Case cases[] = {
      {"two heads at 720 dpi (X halved)", 0, 0, 2, testjob::Job(720, 720, 1600, 400, 10, 4, 4)},
      {"one head at 720 dpi (X halved)", 10, 0, 1, testjob::Job(720, 720, 1600, 400, 10, 4, 4)},
      {"two heads at 360 dpi, high-pass modes", 0, 1, 2, testjob::Job(360, 1440, 3000, 750, 10, 4, 4)},
      {"single dots", 10, 0, 1, singleDot},
      {"white and four colours, five planes printed as six", 1, 0, 2, testjob::Job(360, 720, 1600, 400, 10, 5, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testjob::Machine(c.channel, c.printmode, c.heads);
    JobProp job = c.record;
    API_InitPrinter();
    ASSERT_EQ(API_StartPrint(&job), 1);
    const JobPlan& plan = Zorn_JobPlan();
    const uint64_t checked = Zorn_PlanJobBufferBytes(plan, job.YDPI, plan.allocWidth);
    EXPECT_EQ(checked, Zorn_PlanPrintBuffers(job.XDPI, job.YDPI, plan.allocWidth));
    EXPECT_GT(checked, 0u);
    EXPECT_EQ(API_EndPrint(), 1);
    EXPECT_EQ(API_ClosePrint(), 1);
  }
}

}  // namespace
