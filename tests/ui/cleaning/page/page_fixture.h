// Shared set-up of the cleaning page tests: fresh sequence and general
// record, the program's message boxes recorded (and answered as the test
// says), the link's and the second channel's pauses scaled down, and a
// simulated board with its second channel on a loopback address of the
// test's own (127.36.k.25).
#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/message_box.h"
#include "app/startup.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/link/second_channel.h"
#include "tests/support/sim_board.h"
#include "tests/support/sim_second_channel.h"
#include "tests/support/test_env.h"
#include "ui/cleaning/clean_general.h"
#include "ui/cleaning/clean_sequence.h"
#include "ui/cleaning/cleansetupdlg.h"

struct PageBox {
  QString message;
  QString title;
  bool operator==(const PageBox& o) const { return message == o.message && title == o.title; }
};
inline std::ostream& operator<<(std::ostream& os, const PageBox& b) {
  return os << '"' << b.message.toStdString() << "\" / \"" << b.title.toStdString() << '"';
}

class CleanPageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InitLumoraResources();
    ScaleLinkTimingForTests(0.01 * testenv::SlowFactor());
    ScaleSecondChannelTimingForTests(0.01 * testenv::SlowFactor());
    ScaleCleanGeneralTimingForTests(0.01);
    std::memset(&g_CleanSeqData, 0, sizeof g_CleanSeqData);
    ResetCleanGeneralForTests();
    // No board listens here unless a test starts one.
    UpdateIPAddr("127.36.250.25");
    UpdateLocalIPAddr("127.0.0.1");
    SetMessageBoxHookForTests([this](const QString& message, const QString& title) {
      boxes.push_back({message, title});
      if (onBox) onBox(message);
      return answer(message);
    });
  }
  void TearDown() override {
    SetMessageBoxHookForTests(nullptr);
    channel_.reset();
    if (board_) board_->Stop();
    board_.reset();
    std::memset(&g_CleanSeqData, 0, sizeof g_CleanSeqData);
    ResetCleanGeneralForTests();
    ScaleCleanGeneralTimingForTests(1.0);
    ScaleSecondChannelTimingForTests(1.0);
    ScaleLinkTimingForTests(1.0);
  }
  // Starts a board with its second channel on 127.36.k.25 and points the
  // link at it.
  simboard::SecondChannelSim& Board(int k) {
    channel_.reset();
    if (board_) board_->Stop();
    const std::string address = "127.36." + std::to_string(k) + ".25";
    board_ = std::make_unique<simboard::SimBoard>(address);
    EXPECT_TRUE(board_->Start()) << address;
    channel_ = std::make_unique<simboard::SecondChannelSim>(*board_);
    UpdateIPAddr(address.c_str());
    return *channel_;
  }
  simboard::SimBoard& board() { return *board_; }

  std::vector<PageBox> boxes;
  // What a box returns (1, OK, unless the test says otherwise) and what the
  // test does while it is up.
  std::function<int(const QString&)> answer = [](const QString&) { return 1; };
  std::function<void(const QString&)> onBox;

 private:
  std::unique_ptr<simboard::SimBoard> board_;
  std::unique_ptr<simboard::SecondChannelSim> channel_;
};
