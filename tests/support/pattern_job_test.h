// The common ground of the pattern job tests against the simulated board:
// the pattern request and the printing flag at their start values, the
// link's pauses shortened (its deadlines kept), and on the way out a running
// job stopped and every test hook of the pattern job and the link removed.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/link/reply_parser.h"
#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_job.h"
#include "engine/pipeline/board_job.h"
#include "engine/settings/log.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/printing_flag.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"

class PatternJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitLog();
    ResetPatternRequestForTest();
    g_isPrinting = 0;
    g_language = 1;
    ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
    RestoreLinkDeadlinesForTests();
    Zorn_ScaleBoardJobTimingForTests(100);
  }
  void TearDown() override {
    StopPatternJob();
    SetPatternAcceptHookForTest(nullptr);
    FailPatternThreadStartForTest(false);
    SetPatternClockForTest(0);
    SetLinkSleepObserverForTests(nullptr);
    Zorn_SetBoardIdentity('G', 0);
    g_isPrinting = 0;
    if (board_) board_->Stop();
  }
  // The simulated board at `address` (127.0.k.25 of the test's own), the
  // link pointed at it.
  void StartBoard(const std::string& address) {
    board_ = std::make_unique<simboard::SimBoard>(address);
    ASSERT_TRUE(board_->Start());
    UpdateIPAddr(board_->Address().c_str());
  }
  // Waits until the request is done and its thread joined.
  static bool WaitIdle() {
    const bool idle = testenv::WaitUntil([] { return gPatternRequest.busy.load() == 0; });
    StopPatternJob();
    return idle;
  }
  std::unique_ptr<simboard::SimBoard> board_;
};
