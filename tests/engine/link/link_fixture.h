// Shared set-up of the end-to-end link tests: scaled pauses (the waits for
// the board keep their standard values unless a test makes the board
// silent), a recording command runner and a fake adapter set (nothing
// touches this machine's network), fresh records, and a check that no
// descriptor is left behind.
#pragma once
#include <gtest/gtest.h>

#include <dirent.h>
#include <memory>
#include <string>

#include "engine/link/command_jobs.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/settings/board_reply.h"
#include "engine/settings/setup_record.h"
#include "platform/command_runner.h"
#include "platform/net_query.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"

inline int OpenDescriptors() {
  int n = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (::readdir(d)) ++n;
    ::closedir(d);
  }
  return n;
}

class LinkFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ScaleLinkTimingForTests(kScale);
    RestoreLinkDeadlinesForTests();
    platform::SetRunnerForTests(&runner_);
    platform::SetNetQueryForTests(&net_);
    ResetSettingsForTest();
    ResetBoardReplyForTest();
    fdsBefore_ = OpenDescriptors();
  }
  void TearDown() override {
    if (board_) board_->Stop();
    board_.reset();
    EXPECT_FALSE(g_sock.hTxThread.joinable()) << "transmit thread left running";
    EXPECT_FALSE(Kq_IsLinkOpen(&g_sock)) << "link socket left open";
    EXPECT_EQ(OpenDescriptors(), fdsBefore_) << "descriptor leak";
    g_sock.pPauseWord = nullptr;
    g_sock.pCancelWord = nullptr;
    platform::SetRunnerForTests(nullptr);
    platform::SetNetQueryForTests(nullptr);
    ScaleLinkTimingForTests(1.0);
  }
  // For a test whose board stays silent on purpose: the waits for the
  // board scaled down too, so the silence costs milliseconds.
  static void SilentBoardTiming() { ScaleLinkTimingForTests(kScale); }
  // Starts a board on 127.0.k.25 and points the link at it.
  simboard::SimBoard& Board(int k) {
    std::string addr = "127.0." + std::to_string(k) + ".25";
    board_ = std::make_unique<simboard::SimBoard>(addr);
    EXPECT_TRUE(board_->Start()) << addr;
    UpdateIPAddr(addr.c_str());
    UpdateLocalIPAddr("127.0.0.1");
    return *board_;
  }
  static constexpr double kScale = 0.01 * testenv::SlowFactor();
  platform::RecordingRunner runner_;
  platform::FakeNetQuery net_;
  std::unique_ptr<simboard::SimBoard> board_;
  int fdsBefore_ = 0;
};
