// A job's swaths against a board that misbehaves: a cancel in the middle of
// the job, a board that reports a too-wide swath, a board that refuses a
// swath or stays silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/link/swath_queue.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/sim_board.h"
#include "tests/support/sim_swath.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

extern "C" int32_t PrintALine(const unsigned char* plane, int32_t len);

namespace {

constexpr uint32_t kLinkBytes = 200, kLinkColours = 6, kLinkHeight = 300;

class SwathLink : public ::testing::Test {
 protected:
  // `silentBoard`: the board stays silent or answers late on purpose, so
  // the waits for it are scaled down too (to a twentieth: a hundredth left
  // a sanitized build on a loaded machine resending every swath); otherwise
  // they keep their standard values and a late answer brings no resend.
  void Begin(int k, bool silentBoard = false) {
    ScaleLinkTimingForTests(silentBoard ? 0.05 : 0.01);
    if (!silentBoard) RestoreLinkDeadlinesForTests();
    Zorn_ScaleBoardJobTimingForTests(100);
    testjob::Machine(2, 1);
    {
      SetupRecordGuard guard;
      UI_CurSetting.vertch3 = 10000;
    }
    board_ = std::make_unique<simboard::SimBoard>("127.5." + std::to_string(k) + ".25");
    ASSERT_TRUE(board_->Start());
    UpdateIPAddr(board_->Address().c_str());
    JobProp job = testjob::Job(360, 360, 800, kLinkBytes, kLinkHeight, kLinkColours, 4);
    API_InitPrinter();
    ASSERT_EQ(API_StartPrint(&job), 1);
  }
  // Feeds lines until a plane call fails; returns the lines fed.
  uint32_t Feed(uint32_t lines, int32_t* last) {
    std::vector<unsigned char> plane(kLinkBytes, 0x5A);
    for (uint32_t l = 0; l < lines; ++l)
      for (uint32_t p = 0; p < kLinkColours; ++p) {
        *last = PrintALine(plane.data(), kLinkBytes);
        if (*last < 0) return l;
      }
    return lines;
  }
  std::unique_ptr<simboard::SimBoard> board_;
};

TEST_F(SwathLink, CancelInTheMiddleStopsSoonAndLeavesTheEngineClean) {
  Begin(1);
  // Slow acceptance: the queue fills and the printing thread waits for a slot.
  board_->Script({9}, simboard::Reply::Late(std::chrono::milliseconds(300)), -1);
  std::atomic<bool> go{false};
  std::thread canceller([&] {
    while (!go.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    API_AbortPrint();
  });
  go = true;
  int32_t last = 0;
  // Far more than the cancel lets through: fed whole, at the board's pace,
  // it would outlast the bound.
  EXPECT_TRUE(testenv::Returns([&] { Feed(20 * kLinkHeight, &last); }));
  canceller.join();
  EXPECT_EQ(last, -1);
  EXPECT_TRUE(testenv::Returns([] {
    API_EndPrint();
    API_ClosePrint();
  }));
  EXPECT_EQ(gJobOpen.load(), 0);
  // Nothing stays reserved, and the next job starts on a clean link.
  board_->ClearScripts();
  const size_t before = board_->CountFrames(9);
  Begin(2);
  Feed(kLinkHeight, &last);
  EXPECT_EQ(last, static_cast<int32_t>(kLinkBytes));
  API_EndPrint();
  EXPECT_EQ(API_ClosePrint(), 1);
  EXPECT_GT(board_->CountFrames(9), 0u);
  (void)before;
}

TEST_F(SwathLink, TooWideSwathEndsTheJobWithTheWidthMessage) {
  Begin(3);
  board_->Script({9}, simboard::Reply::TooWide(), -1);
  int32_t last = 0;
  EXPECT_TRUE(testenv::Returns([&] {
    Feed(20 * kLinkHeight, &last);  // the refusal ends the job on the way
    API_EndPrint();
    API_ClosePrint();
  }));
  EXPECT_EQ(last, -1);
  bool shown = false;
  for (const auto& m : testenv::Messages())
    shown |= m.text == "Error: Exceed max printable width!" || m.text == "错误:打印超宽";
  EXPECT_TRUE(shown);
  EXPECT_EQ(board_->CountFrames(9), 1u);  // the job ended at the first refusal
  EXPECT_EQ(gJobOpen.load(), 0);
}

TEST_F(SwathLink, RefusedSwathIsResentAndSilenceReconnects) {
  Begin(4, true);
  board_->Script({9}, simboard::Reply::Refuse(1), 2);  // the first swath twice refused
  int32_t last = 0;
  Feed(kLinkHeight, &last);
  EXPECT_EQ(last, static_cast<int32_t>(kLinkBytes));
  // Then the board stays silent for 7 sends of one swath: the link reconnects.
  board_->Script({9}, simboard::Reply::Silent(), 7);
  API_EndPrint();
  EXPECT_EQ(API_ClosePrint(), 1);

  const std::vector<simboard::ReceivedSwath> swaths = simboard::ReceivedSwaths(*board_);
  ASSERT_GE(swaths.size(), 3u);
  // The refused swath went out three times with one number; numbers then go on.
  EXPECT_EQ(swaths[0].head.number, swaths[1].head.number);
  EXPECT_EQ(swaths[1].head.number, swaths[2].head.number);
  uint32_t distinct = 1;
  for (size_t i = 1; i < swaths.size(); ++i) {
    EXPECT_GE(swaths[i].head.number, swaths[i - 1].head.number);
    EXPECT_LE(swaths[i].head.number, swaths[i - 1].head.number + 1);
    distinct += swaths[i].head.number != swaths[i - 1].head.number;
  }
  EXPECT_LT(distinct, swaths.size());
  EXPECT_GE(board_->ConnectionsAccepted(), 2);  // the silent board got a reconnect
}

TEST_F(SwathLink, LateReplyToAnEarlierSendNeverAcceptsTheNextSwath) {
  Begin(5, true);
  // The first swath's first answer comes long after the reply wait, so the
  // swath goes out again (maybe several times) and those resends' answers
  // are still unread when the next swath goes out; the board refuses the
  // next swath's first send. The answer comes a second late, far beyond the
  // scaled reply wait however busy the machine.
  std::atomic<int> sendsOf1{0}, sendsOf2{0};
  board_->SetSizer([&](const uint8_t* h, size_t* dataLength) -> size_t {
    if (h[0] != NET_CMD_SWATH_CREATE) return 0;
    *dataLength = static_cast<size_t>(h[4] | h[5] << 8 | h[6] << 16) | static_cast<size_t>(h[7]) << 24;
    const uint32_t number = static_cast<uint32_t>(h[52] | h[53] << 8 | h[54] << 16) | uint32_t{h[55]} << 24;
    if (number == 1 && sendsOf1++ == 0)
      board_->Script({NET_CMD_SWATH_CREATE}, simboard::Reply::Late(std::chrono::milliseconds(1000)), 1);
    if (number == 2 && sendsOf2++ == 0) board_->Script({NET_CMD_SWATH_CREATE}, simboard::Reply::Refuse(1), 1);
    return 64;
  });
  int32_t last = 0;
  Feed(kLinkHeight, &last);
  EXPECT_EQ(last, static_cast<int32_t>(kLinkBytes));
  API_EndPrint();
  EXPECT_EQ(API_ClosePrint(), 1);

  const std::vector<simboard::ReceivedSwath> swaths = simboard::ReceivedSwaths(*board_);
  EXPECT_GE(sendsOf1.load(), 2);  // resent after the wait
  // The refused swath went out again before the one after it. (The scaled
  // reply wait is short: a busy machine may add resends of its own, never
  // a swath out of order.)
  std::vector<uint32_t> after1;
  for (const auto& s : swaths)
    if (s.head.number != 1) after1.push_back(s.head.number);
  ASSERT_GE(after1.size(), 3u);
  EXPECT_TRUE(std::is_sorted(after1.begin(), after1.end()));
  EXPECT_EQ(after1[0], 2u);
  EXPECT_GE(std::count(after1.begin(), after1.end(), 2u), 2);
  EXPECT_NE(std::find(after1.begin(), after1.end(), 3u), after1.end());
}

TEST_F(SwathLink, ZeroLengthSwathCarriesNoGeometryOfAnEarlierSwath) {
  Begin(6);
  // What an earlier swath (of this job or another) left in the slots.
  for (SwathSlot& slot : gSwathQueue.Slot) {
    slot.StartPos = 0x1234;
    slot.EndPos = 0x2345;
    slot.Dir = 1;
  }
  int32_t last = 0;
  Feed(kLinkHeight, &last);
  EXPECT_EQ(last, static_cast<int32_t>(kLinkBytes));
  API_EndPrint();
  EXPECT_EQ(API_ClosePrint(), 1);

  const std::vector<simboard::ReceivedSwath> swaths = simboard::ReceivedSwaths(*board_);
  ASSERT_FALSE(swaths.empty());
  ASSERT_EQ(swaths[0].head.len, 0u);  // the job's first passes are empty
  size_t empty = 0;
  for (const auto& s : swaths) {
    if (s.head.len != 0) continue;
    ++empty;
    EXPECT_EQ(s.head.start, s.head.end) << "swath " << s.head.number;
    EXPECT_NE(s.head.start, 0x1234) << "swath " << s.head.number;
    EXPECT_EQ(s.head.reverse, 0) << "swath " << s.head.number;
    EXPECT_EQ(s.head.flags & 1, 1) << "swath " << s.head.number;
  }
  EXPECT_GE(empty, 1u);
}

}  // namespace
