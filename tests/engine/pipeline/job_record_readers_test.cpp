// The window asks the configuration questions (the head choice refreshes
// its nozzle counts) on its own thread while jobs start on the print
// thread; the answers depend on the job record's colours. The record
// changes under the settings lock the questions read it under: under
// ThreadSanitizer this test reports no race.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "engine/link/frames.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/settings/config_accessors.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

namespace {

TEST(JobRecordReaders, TheWindowsQuestionsWhileJobsStartOnAnotherThread) {
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  RestoreLinkDeadlinesForTests();
  Zorn_ScaleBoardJobTimingForTests(100);
  // One head printing (four colours: configuration 10).
  testjob::Machine(10, 0, 1);
  simboard::SimBoard board("127.171.9.25");
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());
  UpdateLocalIPAddr("127.0.0.1");

  std::atomic<bool> stop{false};
  std::atomic<int> asked{0};
  std::set<uint16_t> answers;
  std::thread window([&] {
    while (!stop.load()) {
      answers.insert(Zorn_GetOutputNozzles());
      (void)Zorn_GetNozzleYDPI();
      (void)Zorn_GetHeadSel();
      asked.fetch_add(1);
    }
  });
  const uint32_t colours[] = {4, 6, 4, 6};
  for (uint32_t c : colours) {
    JobProp job = testjob::Job(720, 720, 1600, 400, 50, c, 4);
    API_InitPrinter();
    ASSERT_EQ(API_StartPrint(&job), 1) << c << " colours";
    EXPECT_EQ(API_ClosePrint(), 1);
  }
  // The window asked while the last job started, at the least.
  ASSERT_TRUE(testenv::WaitUntil([&] { return asked.load() > 0; }));
  stop = true;
  window.join();
  EXPECT_EQ(board.CountCommandsIgnoringResends(NET_CMD_PRINT_START), 4u);
  for (uint16_t n : answers) EXPECT_TRUE(n == 360 || n == 180) << n;
  ScaleLinkTimingForTests(1.0);
}

}  // namespace
