// The bidirectional, registration, step fine-tune and gear-ratio patterns
// printed end to end against the simulated board: the direction each swath
// prints in and the paper feed the board is told to make after it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/patterns/pattern_job.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/log.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/setup_record.h"
#include "tests/support/sim_board.h"
#include "tests/support/sim_swath.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

namespace {

// With this step parameter a feed of n nozzle rows (at 180 rows an inch) is
// 16 n in the board's 2880-per-inch steps.
constexpr uint16_t kStepPara = 35860;
constexpr uint32_t kRow = 16;

struct Swath {
  uint8_t reverse;
  uint32_t step;
  uint64_t dots;
};

class PatternFeeds : public ::testing::Test {
 protected:
  void SetUp() override {
    InitLog();
    ResetPatternRequestForTest();
    g_isPrinting = 0;
    ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
    RestoreLinkDeadlinesForTests();
    Zorn_ScaleBoardJobTimingForTests(100);
  }
  void TearDown() override {
    StopPatternJob();
    Zorn_SetBoardIdentity(0, 0);
    Zorn_SetPatternStepDist(0);
    if (board_) board_->Stop();
  }
  // `heads` printing heads, one-pass feeds on kStepPara, the board at
  // 127.27.k.25.
  void Machine(int k, int heads) {
    testjob::Machine(0, 0, heads);
    {
      SetupRecordGuard guard;
      UI_CurSetting.vertch4 = kStepPara;
    }
    board_ = std::make_unique<simboard::SimBoard>("127.27." + std::to_string(k) + ".25");
    ASSERT_TRUE(board_->Start());
    UpdateIPAddr(board_->Address().c_str());
  }
  std::vector<Swath> Print(uint8_t id, int heads) {
    EXPECT_EQ(StartPatternPrint(id), 1);
    EXPECT_TRUE(testenv::WaitUntil([] { return gPatternRequest.busy.load() == 0; }));
    StopPatternJob();
    std::vector<Swath> out;
    for (const auto& s : simboard::ReceivedSwaths(*board_, heads)) {
      uint64_t dots = 0;
      for (uint64_t d : s.tally.dots) dots += d;
      out.push_back({s.head.reverse, s.head.step, dots});
    }
    return out;
  }
  std::unique_ptr<simboard::SimBoard> board_;
};

TEST_F(PatternFeeds, BidirectionalAlternatesAndFeedsAfterOddSwaths) {
  for (int heads : {1, 2}) {
    SCOPED_TRACE(heads);
    Machine(heads, heads);
    const std::vector<Swath> s = Print(2, heads);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].reverse, 0);
    EXPECT_EQ(s[1].reverse, 1);
    EXPECT_EQ(s[0].step, 0u) << "the second swath prints over the first";
    EXPECT_EQ(s[1].step, heads * 180 * kRow);
    EXPECT_GT(s[0].dots, 0u);
    EXPECT_GT(s[1].dots, 0u);
    board_->Stop();
  }
}

TEST_F(PatternFeeds, RegistrationDirectionsAndHalfSwathFeed) {
  Machine(3, 2);
  gPatternHeadSel = 1;
  const std::vector<Swath> left = Print(18, 2);
  ASSERT_EQ(left.size(), 3u);
  for (const Swath& s : left) {
    EXPECT_EQ(s.reverse, 0);
    EXPECT_EQ(s.step, 180 * kRow) << "half a two-head swath: the next channel pair under the last";
    EXPECT_GT(s.dots, 0u);
  }
  board_->Stop();
  Machine(4, 1);
  gPatternHeadSel = 1;
  const std::vector<Swath> right = Print(19, 1);
  ASSERT_EQ(right.size(), 3u);
  for (const Swath& s : right) {
    EXPECT_EQ(s.reverse, 1) << "pattern 19 prints every swath the other way";
    EXPECT_EQ(s.step, 180 * kRow);
  }
}

TEST_F(PatternFeeds, FinetuneFeedsByForm) {
  struct Case {
    int k, heads;
    bool qx;
    size_t swaths;
    uint32_t rows;  // feed after each swath
  };
  const Case cases[] = {{5, 1, false, 8, 45}, {6, 2, false, 8, 45}, {7, 1, true, 2, 135}, {8, 2, true, 2, 135}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.heads) + (c.qx ? " heads, QX" : " heads"));
    Machine(c.k, c.heads);
    Zorn_SetBoardIdentity(c.qx ? 'Q' : 'G', c.qx ? 'X' : 0);
    const std::vector<Swath> s = Print(28, c.heads);
    ASSERT_EQ(s.size(), c.swaths);
    for (const Swath& w : s) {
      EXPECT_EQ(w.step, c.rows * kRow);
      EXPECT_GT(w.dots, 0u);
    }
    board_->Stop();
  }
}

TEST_F(PatternFeeds, GearPatternStepsByTheStoredDistance) {
  Machine(9, 1);
  Zorn_SetPatternStepDist(4321);
  const std::vector<Swath> s = Print(32, 1);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].step, 4321u);
  EXPECT_EQ(s[1].step, 500u);
  // Six planes, each a 400-dot line on row 90 and an 89-row stem of two dots.
  EXPECT_EQ(s[0].dots, 6u * (400 + 89 * 2));
  EXPECT_EQ(s[1].dots, 6u * (400 + 90 * 2));
}

}  // namespace
