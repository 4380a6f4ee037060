// One job at a time: a second thread's job is refused while the first one
// prints, and the first job completes on the board unchanged.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/rip_calls.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"


namespace {

JobProp SingleJob(uint32_t xdpi, uint32_t ydpi, uint32_t colors) {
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

  JobProp first = SingleJob(720, 720, 4);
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
    JobProp second = SingleJob(360, 1440, 6);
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
  // The refused start tells the operator once, in the engine's own text.
  const auto messages = testenv::Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "正在打印，请稍后再试");
  EXPECT_EQ(messages[0].caption, "Error Tip");
  EXPECT_EQ(board.CountFrames(2), 1u);
  EXPECT_EQ(board.CountFrames(8), 1u);
  EXPECT_EQ(board.CountFrames(18), 1u);
  EXPECT_EQ(board.ConnectionsAccepted(), 1);
  EXPECT_EQ(gJobOpen.load(), 0);

  // Once the first job is closed the next one starts.
  JobProp next = SingleJob(720, 720, 4);
  API_InitPrinter();
  EXPECT_EQ(API_StartPrint(&next), 1);
  EXPECT_EQ(API_StartPrint(&next), 1);  // the same thread again: nothing new on the board
  API_EndPrint();
  EXPECT_EQ(API_ClosePrint(), 1);
  EXPECT_EQ(board.CountFrames(2), 2u);
  EXPECT_EQ(board.CountFrames(18), 2u);
}

size_t CountInLog(const std::string& text) {
  const std::string log = testenv::ReadFile(testenv::TempDir() + "/Prnlog/lumora.log");
  size_t n = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
  return n;
}

// A thread that did not open the job (the window's, say, while a RIP
// prints) may pause and continue it, but its end, close and plane calls
// fail and leave the job as it was: the owner prints it to the end.
TEST(OneJob, AnotherThreadCannotEndWriteOrCloseTheOpenJob) {
  InitLog();
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  Zorn_ScaleBoardJobTimingForTests(100);
  testjob::Machine(0, 0);
  simboard::SimBoard board("127.171.1.25");
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());

  JobProp job = SingleJob(720, 720, 4);
  API_InitPrinter();
  ASSERT_EQ(API_StartPrint(&job), 1);
  std::vector<unsigned char> plane(job.BytesPerLine, 0x55);
  const int32_t len = static_cast<int32_t>(plane.size());
  auto printLines = [&](uint32_t lines) {
    for (uint32_t l = 0; l < lines; ++l)
      for (uint32_t p = 0; p < job.Colors; ++p) ASSERT_EQ(PrintALine(plane.data(), len), len);
  };
  printLines(10);

  struct Seen {
    int32_t endRip = 9, write = 9, line = 9, end = 9, close = 9, exit = 9, paused = 9, open = 9;
  };
  auto seen = std::make_shared<Seen>();
  auto other = std::make_shared<std::vector<unsigned char>>(plane);
  std::packaged_task<void()> calls([seen, other, len] {
    seen->endRip = EndRipData();
    seen->write = WriteRipData(other->data(), len);
    seen->line = PrintALine(other->data(), len);
    seen->end = EndPrint();
    seen->close = ClosePrint();
    seen->exit = ExitPrinter();
    PausePrint();
    seen->paused = gPrintPause.load();
    ContinuePrint();
    seen->open = gJobOpen.load();
  });
  std::future<void> done = calls.get_future();
  std::thread t(std::move(calls));
  // A liveness bound: the calls return at once when they refuse.
  if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    t.detach();
    FAIL() << "another thread's job calls did not return";
  }
  t.join();
  EXPECT_EQ(seen->endRip, 0);
  EXPECT_EQ(seen->write, -1);
  EXPECT_EQ(seen->line, -1);
  EXPECT_EQ(seen->end, 0);
  EXPECT_EQ(seen->close, 0);
  EXPECT_EQ(seen->exit, 0);
  EXPECT_EQ(seen->paused, 1);  // pause and continue are anyone's requests
  EXPECT_EQ(seen->open, 1);
  EXPECT_EQ(gPrintPause.load(), 0);
  EXPECT_EQ(CountInLog("belongs to another thread"), 6u);

  printLines(job.Height - 10);
  EXPECT_EQ(API_EndPrint(), 1);
  EXPECT_EQ(API_ClosePrint(), 1);
  EXPECT_EQ(g_sock.ErrorCode.load(), 0);
  EXPECT_EQ(board.CountFrames(2), 1u);
  EXPECT_EQ(board.CountFrames(18), 1u);
  EXPECT_GT(board.CountFrames(9), 0u);
  EXPECT_EQ(gJobOpen.load(), 0);
}

TEST(OneJob, NoBoardGivesTheConnectMessageAndLeavesNoJob) {
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  RestoreLinkDeadlinesForTests();  // late answers on a loaded machine bring no resends
  Zorn_ScaleBoardJobTimingForTests(100);
  ResetWhiteFuncForTest();
  ResetSettingsForTest();
  UpdateIPAddr("127.1.155.25");  // nothing listens there (an address no other test uses)
  JobProp job = SingleJob(720, 720, 6);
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
