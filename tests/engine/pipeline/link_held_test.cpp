// While a print job holds the link, command jobs and board messages from
// another thread (the window's buttons) are refused and touch nothing: the
// job keeps its socket, its queue and its transmit thread and completes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/link/board_message.h"
#include "engine/link/command_jobs.h"
#include "engine/link/frames.h"
#include "engine/link/keypad.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/settings/log.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

extern "C" int32_t PrintALine(const unsigned char* plane, int32_t len);

namespace {

TEST(LinkHeldByJob, CommandJobsAndBoardMessagesAreRefusedAndTheJobCompletes) {
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  Zorn_ScaleBoardJobTimingForTests(100);
  testjob::Machine(0, 0);
  simboard::SimBoard board("127.0.231.25");
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());
  UpdateLocalIPAddr("127.0.0.1");

  JobProp job = testjob::Job(720, 720, 1600, 400, 50, 4, 4);
  API_InitPrinter();
  ASSERT_EQ(API_StartPrint(&job), 1);
  const int jobSocket = g_sock.sock.load();

  // The window's thread, while the job prints.
  int getPara = -1, pause = -1, commStart = -1;
  uint8_t message = 0;
  std::thread window([&] {
    gCommandJobError = 0;
    getPara = UL_GetPara();
    pause = UL_PausePrint();
    commStart = UL_CommStart();
    uint8_t reply[kBoardMsgMaxReply];
    const uint8_t data[32] = {1, 2, 3};
    message = SendBoardMsg(0, 0, reply, sizeof reply, 3, data, 32, 1);
  });
  window.join();
  EXPECT_EQ(getPara, 0);
  EXPECT_EQ(pause, 0);
  EXPECT_EQ(commStart, 0);
  EXPECT_EQ(gCommandJobError.load(), 5);
  EXPECT_EQ(message, kBoardMsgLinkBusy);
  EXPECT_EQ(g_sock.sock.load(), jobSocket) << "the job keeps its link";
  EXPECT_TRUE(g_sock.hTxThread.joinable());
  EXPECT_EQ(g_sock.TxDone.load(), 0) << "its transmit thread still runs";

  std::vector<unsigned char> plane(job.BytesPerLine, 0x55);
  for (uint32_t line = 0; line < 50; ++line)
    for (uint32_t p = 0; p < job.Colors; ++p) ASSERT_EQ(PrintALine(plane.data(), 400), 400) << line;
  API_EndPrint();
  EXPECT_EQ(API_ClosePrint(), 1);

  EXPECT_EQ(board.CountFrames(3), 0u) << "no GET_PARA reached the board";
  EXPECT_EQ(board.CountFrames(7), 0u) << "no board message reached the board";
  EXPECT_GT(board.CountFrames(9), 0u);
  EXPECT_EQ(board.CountFrames(18), 1u) << "the job ended on the board";
  EXPECT_EQ(board.ConnectionsAccepted(), 1);

  // Once the job is closed the link is free again.
  EXPECT_EQ(UL_GetPara(), 1);
  EXPECT_EQ(gCommandJobError.load(), 0);
  EXPECT_EQ(board.CountFrames(3), 1u);
  ScaleLinkTimingForTests(1.0);
}

// The other order: a command job is on the link (the board answers it late)
// when a job starts on another thread. The job waits for the command to end
// rather than take the link record under it; both succeed.
TEST(LinkHeldByJob, AJobStartingDuringACommandJobWaitsForIt) {
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  RestoreLinkDeadlinesForTests();
  Zorn_ScaleBoardJobTimingForTests(100);
  testjob::Machine(0, 0);
  simboard::SimBoard board("127.0.232.25");
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());
  UpdateLocalIPAddr("127.0.0.1");
  board.Script({3}, simboard::Reply::Late(std::chrono::milliseconds(400)));

  int getPara = -1;
  std::thread window([&] { getPara = UL_GetPara(); });
  ASSERT_TRUE(board.WaitFor([](const std::vector<simboard::Frame>& f) { return !f.empty() && f.back().code() == 3; },
                            testenv::kLiveness));

  JobProp job = testjob::Job(720, 720, 1600, 400, 50, 4, 4);
  API_InitPrinter();
  const int started = API_StartPrint(&job);
  window.join();
  EXPECT_EQ(getPara, 1) << "the command job was left alone";
  ASSERT_EQ(started, 1);
  std::vector<unsigned char> plane(job.BytesPerLine, 0x55);
  for (uint32_t line = 0; line < 50; ++line)
    for (uint32_t p = 0; p < job.Colors; ++p) ASSERT_EQ(PrintALine(plane.data(), 400), 400) << line;
  API_EndPrint();
  EXPECT_EQ(API_ClosePrint(), 1);
  EXPECT_GT(board.CountFrames(9), 0u);
  EXPECT_EQ(board.CountFrames(18), 1u) << "the job ended on the board";
  // The command's connection, then the job's.
  EXPECT_EQ(board.ConnectionsAccepted(), 2);
  ScaleLinkTimingForTests(1.0);
}

// A keypad sequence (a lamp, a carriage move or a setting sent from the
// window) is on the link when a job starts on another thread. The job waits
// for the sequence to end instead of opening its link over the sequence's
// socket, which the sequence's end would then close under the job.
TEST(LinkHeldByJob, AJobStartingDuringAKeypadSequenceWaitsForIt) {
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  RestoreLinkDeadlinesForTests();
  Zorn_ScaleBoardJobTimingForTests(100);
  testjob::Machine(0, 0);
  simboard::SimBoard board("127.97.1.25");
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());
  UpdateLocalIPAddr("127.0.0.1");

  std::atomic<int> opened{-1};
  std::atomic<bool> jobStarting{false};
  std::thread window([&] {
    opened = DoPCKeyPadCmdStart();
    if (opened != 1) return;
    // The job start is under way on the other thread before this sequence
    // sends and ends.
    while (!jobStarting.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    DoPCKeyPadCmdSend(12, 0, 236, 21000);
    DoPCKeyPadCmdEnd();
  });
  ASSERT_TRUE(testenv::WaitUntil([&] { return opened.load() != -1; }));
  ASSERT_EQ(opened.load(), 1);

  JobProp job = testjob::Job(720, 720, 1600, 400, 50, 4, 4);
  API_InitPrinter();
  jobStarting = true;
  const int started = API_StartPrint(&job);
  window.join();
  ASSERT_EQ(started, 1);
  const int jobSocket = g_sock.sock.load();
  std::vector<unsigned char> plane(job.BytesPerLine, 0x55);
  for (uint32_t line = 0; line < 50; ++line)
    for (uint32_t p = 0; p < job.Colors; ++p) ASSERT_EQ(PrintALine(plane.data(), 400), 400) << line;
  API_EndPrint();
  EXPECT_EQ(g_sock.sock.load(), jobSocket) << "the job kept one link to its end";
  EXPECT_EQ(API_ClosePrint(), 1);
  EXPECT_EQ(board.CountFrames(18), 1u) << "the job ended on the board";
  // The sequence's connection, then the job's: no reconnect.
  EXPECT_EQ(board.ConnectionsAccepted(), 2);
  ScaleLinkTimingForTests(1.0);
}

size_t TimesLogged(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A job start that finds the link held (the operator holds a carriage
// button: a keypad sequence is open) waits without a bound, and says so:
// one log line when the wait begins and one when the job start goes on, not
// one per look at the link. Then the job prints.
TEST(LinkHeldByJob, AJobStartThatWaitsForTheLinkSaysSoOnceAndThenPrints) {
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  RestoreLinkDeadlinesForTests();
  Zorn_ScaleBoardJobTimingForTests(100);
  testjob::Machine(0, 0);
  InitLog();
  simboard::SimBoard board("127.97.2.25");
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());
  UpdateLocalIPAddr("127.0.0.1");
  const std::string waits = "job start waits for the link: a keypad sequence, a memory dump or a command job holds it\n";
  const std::string goesOn = "job start goes on: the link is free after ";
  auto log = [] { return testenv::ReadFile(LogFilePath()); };

  std::atomic<int> opened{-1};
  std::atomic<bool> sawWait{false};
  std::thread window([&] {
    opened = DoPCKeyPadCmdStart();
    if (opened != 1) return;
    // The button is held until the job start is seen waiting; a lamp
    // command goes out meanwhile, then the button is let go.
    sawWait = testenv::WaitUntil([&] { return log().find(waits) != std::string::npos; });
    DoPCKeyPadCmdSend(12, 0, 236, 21000);
    DoPCKeyPadCmdEnd();
  });
  ASSERT_TRUE(testenv::WaitUntil([&] { return opened.load() != -1; }));
  ASSERT_EQ(opened.load(), 1);

  JobProp job = testjob::Job(720, 720, 1600, 400, 50, 4, 4);
  API_InitPrinter();
  const int started = API_StartPrint(&job);
  window.join();
  EXPECT_TRUE(sawWait.load()) << "the wait was never logged";
  ASSERT_EQ(started, 1);
  const std::string during = log();
  EXPECT_EQ(TimesLogged(during, waits), 1u);
  EXPECT_EQ(TimesLogged(during, goesOn), 1u);
  EXPECT_LT(during.find(waits), during.find(goesOn));

  auto printAndClose = [&job] {
    std::vector<unsigned char> plane(job.BytesPerLine, 0x55);
    for (uint32_t line = 0; line < 50; ++line)
      for (uint32_t p = 0; p < job.Colors; ++p) ASSERT_EQ(PrintALine(plane.data(), 400), 400) << line;
    API_EndPrint();
    EXPECT_EQ(API_ClosePrint(), 1);
  };
  printAndClose();
  EXPECT_GT(board.CountFrames(NET_CMD_SWATH_CREATE), 0u);
  EXPECT_EQ(board.CountFrames(NET_CMD_PRINT_END), 1u) << "the job ended on the board";
  // A job start that finds the link free says nothing of a wait.
  const size_t before = log().size();
  API_InitPrinter();
  ASSERT_EQ(API_StartPrint(&job), 1);
  printAndClose();
  const std::string after = log().substr(before);
  EXPECT_EQ(after.find(waits), std::string::npos);
  EXPECT_EQ(after.find(goesOn), std::string::npos);
  EXPECT_EQ(board.CountFrames(NET_CMD_PRINT_END), 2u);
  ScaleLinkTimingForTests(1.0);
}

}  // namespace
