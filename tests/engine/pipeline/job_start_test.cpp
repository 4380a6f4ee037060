// What the job start takes from the job record and the settings before it
// sizes anything: the HighPass carry lines follow the stored plane of the
// job at hand, and settings that would drive the buffers or the job end
// wild are refused with a message before the board is asked for a job.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

extern "C" int32_t PrintALine(const unsigned char* plane, int32_t len);

namespace {

void Quick() {
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  Zorn_ScaleBoardJobTimingForTests(100);
}

// Prints `lines` raster lines of `planeBytes` bytes per plane (one plane
// per colour), every call taken whole.
void PrintLines(const JobProp& job, uint32_t lines, uint32_t planeBytes) {
  std::vector<unsigned char> plane(planeBytes, 0x5A);
  const int32_t len = static_cast<int32_t>(planeBytes);
  for (uint32_t l = 0; l < lines; ++l)
    for (uint32_t p = 0; p < job.Colors; ++p) ASSERT_EQ(PrintALine(plane.data(), len), len);
}

void RunJob(JobProp job, uint32_t lines, uint32_t planeBytes) {
  API_InitPrinter();
  ASSERT_EQ(API_StartPrint(&job), 1);
  PrintLines(job, lines, planeBytes);
  EXPECT_EQ(API_EndPrint(), 1);
  EXPECT_EQ(API_ClosePrint(), 1);
}

// HighPass up-converts 360 x 720 to 1080 lines and carries the dots a
// line gives up into an inserted one. A wide job, then a narrow one; then a
// single-dot job whose RIP hands planes of the stored (doubled) length.
// Under AddressSanitizer an overrun of a carry line stops the test.
TEST(JobStart, HighPassCarryLinesFitEveryJobsPlanes) {
  Quick();
  testjob::Machine(10, 0, 1);  // one head (four colours: configuration 10): 1,080 lines print on it
  g_WhiteFunc.HighPass = 1;
  simboard::SimBoard board("127.171.2.25");
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());

  RunJob(testjob::Job(360, 720, 8000, 2000, 20, 4, 2), 7, 2000);
  RunJob(testjob::Job(360, 720, 800, 200, 20, 4, 2), 7, 200);
  JobProp singleDot = testjob::Job(360, 720, 1600, 200, 20, 4, 2);
  singleDot.Bits = 1;
  RunJob(singleDot, 7, 400);
  EXPECT_EQ(board.CountCommandsIgnoringResends(NET_CMD_PRINT_END), 3u);
  EXPECT_EQ(g_sock.ErrorCode.load(), 0);
}

// A negative head distance or head offset is a wrong setting, not a job:
// nothing is allocated, the board is not asked for a job, the operator is
// told, and the next job with sound settings prints.
TEST(JobStart, NegativeHeadDistanceOrOffsetIsRefusedBeforeTheBoardIsAsked) {
  Quick();
  simboard::SimBoard board("127.171.3.25");
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());
  struct Case {
    const char* name;
    int32_t twoheadv;
    int16_t offset0, offset1;
  };
  const Case cases[] = {
      {"head distance -1", -1, 0, 0},
      {"head distance -4000", -4000, 0, 0},
      {"300/360-dpi head offset -1", 0, -1, 0},
      {"head offset -200", 0, 0, -200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testenv::ClearMessages();
    testjob::Machine(2, 0);
    g_WhiteFunc.twoheadv = c.twoheadv;
    {
      SetupRecordGuard guard;
      UI_CurSetting.twoheadoffset[0] = c.offset0;
      UI_CurSetting.twoheadoffset[1] = c.offset1;
    }
    JobProp job = testjob::Job(720, 720, 800, 200, 20, 6, 8);
    API_InitPrinter();
    const int32_t started = API_StartPrint(&job);
    EXPECT_EQ(started, 0);
    if (started == 1) API_ClosePrint();
    EXPECT_EQ(gJobOpen.load(), 0);
    const auto messages = testenv::Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Error Tip");
  }
  EXPECT_EQ(board.CountFrames(NET_CMD_JOB_CREATE), 0u);

  testjob::Machine(2, 0);
  RunJob(testjob::Job(720, 720, 800, 200, 20, 6, 8), 20, 200);
  EXPECT_EQ(board.CountFrames(NET_CMD_JOB_CREATE), 1u);
}

TEST(JobStart, PassCountsAboveEightBitsAreRefused) {
  const struct {
    uint32_t pass;
    bool fits;
  } cases[] = {{1, true}, {64, true}, {255, true}, {256, false}, {1024, false}, {0xFFFFFFFFu, false}};
  for (const auto& c : cases) EXPECT_EQ(Zorn_JobPassCountFits(c.pass), c.fits) << c.pass;
}

}  // namespace
