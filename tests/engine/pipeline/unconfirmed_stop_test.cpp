// A job aborted by its RIP against a board that never confirms the stop:
// the stop wait of the link's timing table ends the job on this side, the
// operator is told once, and the next job prints. Against a board that
// confirms, nothing of that happens.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

extern "C" int32_t PrintALine(const unsigned char* plane, int32_t len);

namespace {

constexpr uint32_t kStopBytes = 200, kStopColours = 6, kStopHeight = 300;
constexpr const char* kLogLine = "stop not confirmed by the board";
constexpr const char* kMessage = "主板没有确认停止，作业已在电脑端结束，请检查打印机。";

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class UnconfirmedStop : public ::testing::Test {
 protected:
  void SetUp() override {
    InitLog();
    // The board acts on everything but the stop: only the pauses and the
    // stop wait are short (a hundredth: 300 ms).
    ScaleLinkTimingForTests(0.01 * testenv::SlowFactor());
    RestoreLinkDeadlinesForTests();
    Zorn_ScaleBoardJobTimingForTests(100);
    testjob::Machine(2, 1);
    {
      SetupRecordGuard guard;
      UI_CurSetting.vertch3 = 10000;
    }
  }
  void TearDown() override {
    if (board_) board_->Stop();
    ScaleLinkTimingForTests(1.0);
  }
  void StartBoard(const std::string& address, bool confirms) {
    board_ = std::make_unique<simboard::SimBoard>(address);
    ASSERT_TRUE(board_->Start()) << address;
    board_->SetConfirmsStops(confirms);
    UpdateIPAddr(address.c_str());
  }
  void StartJob() {
    JobProp job = testjob::Job(360, 360, 800, kStopBytes, kStopHeight, kStopColours, 4);
    API_InitPrinter();
    ASSERT_EQ(API_StartPrint(&job), 1);
  }
  // Feeds lines until a plane call fails; the last call's result.
  int32_t Feed(uint32_t lines) {
    std::vector<unsigned char> plane(kStopBytes, 0x5A);
    int32_t last = 0;
    for (uint32_t l = 0; l < lines; ++l)
      for (uint32_t p = 0; p < kStopColours; ++p) {
        last = PrintALine(plane.data(), kStopBytes);
        if (last < 0) return last;
      }
    return last;
  }
  // A job whose RIP aborts it from another thread once its swaths flow,
  // then ends and closes it as a RIP does.
  void AbortedJob() {
    StartJob();
    board_->Script({NET_CMD_SWATH_CREATE}, simboard::Reply::Late(std::chrono::milliseconds(50)), -1);
    std::thread rip([this] {
      testenv::WaitUntil([this] { return board_->CountFrames(NET_CMD_SWATH_CREATE) >= 2; });
      API_AbortPrint();
    });
    int32_t last = 0;
    EXPECT_TRUE(testenv::Returns([&] { last = Feed(50 * kStopHeight); }));
    rip.join();
    EXPECT_EQ(last, -1);
    EXPECT_TRUE(testenv::Returns([] {
      API_EndPrint();
      API_ClosePrint();
    }));
    board_->ClearScripts();
  }
  // Nothing of the job is left: its transmit thread has ended, the link
  // and the job are closed, and the board sees no connection.
  void ExpectNothingLeft() {
    EXPECT_EQ(gJobOpen.load(), 0);
    EXPECT_EQ(gLinkHeldByJob.load(), 0);
    EXPECT_EQ(g_sock.sock.load(), kNoSocket);
    EXPECT_EQ(g_sock.TxDone.load(), 1);
    EXPECT_FALSE(g_sock.hTxThread.joinable());
    EXPECT_TRUE(testenv::WaitUntil([this] { return board_->ConnectionsOpen() == 0; }));
  }
  std::string Log() { return testenv::ReadFile(LogFilePath()); }

  std::unique_ptr<simboard::SimBoard> board_;
};

TEST_F(UnconfirmedStop, TheJobEndsOnThisSideAndTheNextOnePrints) {
  StartBoard("127.82.1.25", false);
  AbortedJob();
  ExpectNothingLeft();
  EXPECT_GE(board_->CountFrames(NET_CMD_DEBUG, NET_DEBUG_STOP), 1u);
  EXPECT_EQ(board_->CountFrames(NET_CMD_PRINT_END), 0u);
  EXPECT_EQ(Count(Log(), kLogLine), 1u) << Log();
  const auto shown = testenv::Messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, kMessage);
  EXPECT_EQ(shown[0].caption, "Tip");

  // The next job starts on a clean link and prints to its end.
  testenv::ClearMessages();
  StartJob();
  EXPECT_EQ(Feed(kStopHeight), static_cast<int32_t>(kStopBytes));
  API_EndPrint();
  EXPECT_EQ(API_ClosePrint(), 1);
  EXPECT_EQ(board_->CountCommandsIgnoringResends(NET_CMD_PRINT_END), 1u);
  EXPECT_TRUE(testenv::Messages().empty());
  EXPECT_EQ(Count(Log(), kLogLine), 1u);
  ExpectNothingLeft();
}

// A board that confirms, as the demo board does with the simulated board's
// defaults: the job ends at the confirmation, nobody is told.
TEST_F(UnconfirmedStop, AConfirmedStopEndsTheJobAtOnceAndSaysNothing) {
  StartBoard("127.82.2.25", true);
  AbortedJob();
  ExpectNothingLeft();
  EXPECT_EQ(board_->CountFrames(NET_CMD_DEBUG, NET_DEBUG_STOP), 1u);
  EXPECT_EQ(board_->CountFrames(NET_CMD_PRINT_END), 0u);
  EXPECT_NE(Log().find("Recevice cancel"), std::string::npos);
  EXPECT_EQ(Count(Log(), kLogLine), 0u);
  EXPECT_TRUE(testenv::Messages().empty());
}

}  // namespace
