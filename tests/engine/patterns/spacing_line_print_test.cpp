// The spacing and line test patterns end to end against the simulated
// board: the paper feeds and directions their drawings are made for, the
// swath sender's pause on a board tagged 'V', and the dots of every swath as
// the board receives them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "engine/link/link_timing.h"
#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_job.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/pattern_request.h"
#include "tests/support/pattern_job_test.h"
#include "tests/support/pattern_row_drawer.h"
#include "tests/support/sim_board.h"
#include "tests/support/sim_swath.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

namespace {

constexpr uint8_t kLineSwath = 9, kLinePrintEnd = 18;

class SpacingLinePrint : public PatternJobTest {
 protected:
  // A machine with `heads` printing heads and its board at 127.28.k.25.
  void Machine(int k, int heads) {
    testjob::Machine(0, 0, heads);
    StartBoard("127.28." + std::to_string(k) + ".25");
  }
  static bool PrintPattern(uint8_t id) {
    EXPECT_EQ(StartPatternPrint(id), 1);
    return WaitIdle();
  }
};

// Inked dots of one swath of the job as the generator draws it.
uint64_t DrawnDots(uint8_t id, const JobProp& job, const PatternContext& ctx, int32_t swath) {
  uint64_t n = 0;
  for (uint32_t r = 0; r < ctx.nozzles; ++r)
    for (int32_t p = 0; p < 6; ++p)
      n += static_cast<uint64_t>(patternrows::DrawRow(id, job, swath, static_cast<int32_t>(r), p, ctx).dots.Inked());
  return n;
}

uint64_t ReceivedDots(const simboard::ReceivedSwath& s) {
  uint64_t n = 0;
  for (uint64_t d : s.tally.dots) n += d;
  return n;
}

// The pattern's context as the job took it: the colour of each channel it
// built, and the nozzle rows and head choice of a pattern job on `heads`.
PatternContext JobContext(uint8_t count, int heads) {
  PatternParams q;
  q.count = count;
  PatternContext ctx = TakePatternContext(q);
  ctx.nozzles = heads == 1 ? 180 : 360;
  ctx.headSel = heads == 1 ? 1 : 0;
  return ctx;
}

TEST_F(SpacingLinePrint, VertPlaneFeedsSixtyRowsThenPrintsThreeSwathsOnTheSameRows) {
  for (int heads : {1, 2}) {
    SCOPED_TRACE(heads == 1 ? "one head" : "both heads");
    Machine(heads, heads);
    gPatternRequest.count = 1;
    ASSERT_TRUE(PrintPattern(31));
    // Swath 1 prints nothing and is not sent; 0, 2 and 3 alternate their
    // direction by number. After swath 0 the paper moves a third of a
    // one-head swath (60 rows: a sixth of a two-head swath), after 2 not at
    // all, after 3 a whole swath.
    const auto swaths = simboard::ReceivedSwaths(*board_, heads);
    ASSERT_EQ(swaths.size(), 3u);
    const uint32_t whole = swaths[2].head.step;
    EXPECT_GT(whole, 0u);
    EXPECT_EQ(swaths[0].head.step, heads == 1 ? whole / 3 : whole / 6);
    EXPECT_EQ(swaths[1].head.step, 0u);
    EXPECT_EQ(swaths[0].head.reverse, 0);
    EXPECT_EQ(swaths[1].head.reverse, 0);
    EXPECT_EQ(swaths[2].head.reverse, 1);
    // Every dot the generator drew reaches the board in its swath.
    const PatternContext ctx = JobContext(1, heads);
    const JobProp job = patternrows::PatternJob(31, ctx, Zorn_GetEncType());
    const int32_t jobSwath[3] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ReceivedDots(swaths[i]), DrawnDots(31, job, ctx, jobSwath[i])) << i;
    EXPECT_EQ(board_->CountFrames(kLinePrintEnd), 1u);
    board_->Stop();
  }
}

// Pauses of the swath sender as long as its reply wait.
std::atomic<int> gReplyWaitPauses{0};
void CountReplyWaitPause(std::chrono::microseconds d) {
  if (d == LinkTimes().replyWait) ++gReplyWaitPauses;
}

TEST_F(SpacingLinePrint, BoardTaggedVPausesBeforeEvenSwathsOfTheSpacingPatterns) {
  // The pause is the reply wait: a short one, so the test does not sleep the
  // full five seconds; a send it answers late is sent again, after a pause
  // of its own, so pauses are counted against the even swaths received.
  ScaleLinkTimingForTests(0.2 * testenv::SlowFactor());
  struct Case { char tag; uint8_t id; int heads; };
  const Case cases[] = {{'V', 23, 1}, {'V', 25, 2}, {'G', 23, 1}};
  int k = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("board ") + c.tag + " pattern " + std::to_string(c.id));
    Machine(k++, c.heads);
    Zorn_SetBoardIdentity(static_cast<uint8_t>(c.tag), 0);
    gReplyWaitPauses = 0;
    SetLinkSleepObserverForTests(CountReplyWaitPause);
    ASSERT_TRUE(PrintPattern(c.id));
    SetLinkSleepObserverForTests(nullptr);
    int even = 0, sent = 0;
    for (const auto& f : board_->FramesWithCode(kLineSwath)) {
      ++sent;
      even += simboard::ParseSwathHead(f).number % 2 == 0;
    }
    ASSERT_GE(sent, 2);
    EXPECT_EQ(gReplyWaitPauses.load(), c.tag == 'V' ? even : 0);
    if (c.tag == 'V') {
      EXPECT_GE(even, 1);
    }
    board_->Stop();
  }
}

}  // namespace
