// One job at a time: a second thread's job is refused while the first one
// prints, and the first job completes on the board unchanged.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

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

JobProp Job(uint32_t xdpi, uint32_t ydpi, uint32_t colors) {
  return testjob::Job(xdpi, ydpi, 1600, 400, 50, colors, 4);
}

TEST(OneJob, SecondThreadIsRefusedAndTheFirstJobCompletes) {
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  RestoreLinkDeadlinesForTests();  // late answers on a loaded machine bring no resends
  Zorn_ScaleBoardJobTimingForTests(100);
  ResetWhiteFuncForTest();
  ResetSettingsForTest();
  uint8_t* raw = reinterpret_cast<uint8_t*>(&UI_CurSetting);
  raw[64] = 32;   // two heads
  raw[232] = 200;
  raw[105] = 0;   // both print
  simboard::SimBoard board("127.1.154.25");
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());

  std::mutex mu;
  std::condition_variable cv;
  int phase = 0;
  auto waitFor = [&](int p) {
    std::unique_lock<std::mutex> lock(mu);
    cv.wait(lock, [&] { return phase >= p; });
  };
  auto advance = [&](int p) {
    std::lock_guard<std::mutex> lock(mu);
    phase = p;
    cv.notify_all();
  };

  JobProp first = Job(720, 720, 4);
  int32_t firstStart = -1, firstClose = -1;
  JobProp seenAfterStart{}, seenAtEnd{};
  std::thread a([&] {
    API_InitPrinter();
    firstStart = API_StartPrint(&first);
    seenAfterStart = gJobProp;
    advance(1);
    waitFor(2);
    std::vector<unsigned char> plane(first.BytesPerLine, 0x55);
    for (uint32_t p = 0; p < first.Colors; ++p) EXPECT_EQ(PrintALine(plane.data(), 400), 400);
    API_EndPrint();
    seenAtEnd = gJobProp;
    firstClose = API_ClosePrint();
  });
  int32_t secondStart = -1, secondLine = 0, secondClose = -1;
  std::thread b([&] {
    waitFor(1);
    JobProp second = Job(360, 1440, 6);
    const JobProp before = second;
    API_InitPrinter();
    secondStart = API_StartPrint(&second);
    const unsigned char plane[400] = {};
    secondLine = PrintALine(plane, 400);
    API_EndPrint();
    secondClose = API_ClosePrint();
    EXPECT_EQ(std::memcmp(&second, &before, sizeof second), 0);  // the record is left as it was
    advance(2);
  });
  a.join();
  b.join();

  EXPECT_EQ(firstStart, 1);
  EXPECT_EQ(secondStart, 0);
  EXPECT_EQ(secondLine, -1);
  EXPECT_EQ(secondClose, 0);
  EXPECT_EQ(firstClose, 1);
  EXPECT_EQ(std::memcmp(&seenAfterStart, &seenAtEnd, sizeof(JobProp)), 0);
  EXPECT_EQ(seenAtEnd.YDPI, 720u);
  EXPECT_EQ(board.CountFrames(2), 1u);
  EXPECT_EQ(board.CountFrames(8), 1u);
  EXPECT_EQ(board.CountFrames(18), 1u);
  EXPECT_EQ(board.ConnectionsAccepted(), 1);
  EXPECT_EQ(gJobOpen.load(), 0);

  // Once the first job is closed the next one starts.
  JobProp next = Job(720, 720, 4);
  API_InitPrinter();
  EXPECT_EQ(API_StartPrint(&next), 1);
  EXPECT_EQ(API_StartPrint(&next), 1);  // the same thread again: nothing new on the board
  API_EndPrint();
  EXPECT_EQ(API_ClosePrint(), 1);
  EXPECT_EQ(board.CountFrames(2), 2u);
  EXPECT_EQ(board.CountFrames(18), 2u);
}

TEST(OneJob, NoBoardGivesTheConnectMessageAndLeavesNoJob) {
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  RestoreLinkDeadlinesForTests();  // late answers on a loaded machine bring no resends
  Zorn_ScaleBoardJobTimingForTests(100);
  ResetWhiteFuncForTest();
  ResetSettingsForTest();
  UpdateIPAddr("127.1.155.25");  // nothing listens there (an address no other test uses)
  JobProp job = Job(720, 720, 4);
  API_InitPrinter();
  EXPECT_EQ(API_StartPrint(&job), 0);
  const auto messages = testenv::Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text == "Connect fail !" || messages[0].text == "connect fail !");
  EXPECT_EQ(messages[0].caption, "Error Tip");
  EXPECT_EQ(gJobOpen.load(), 0);
  // The engine is free for the next job.
  API_InitPrinter();
  EXPECT_EQ(API_StartPrint(&job), 0);
}

}  // namespace
