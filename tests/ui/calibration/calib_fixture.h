// Shared set-up of the calibration page tests: fresh records and pattern
// request, the program's message boxes and the accepted pattern requests
// recorded, the mirror pushes cleared, the link's waits scaled down, and a
// simulated board on a loopback address of the test's own.
#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/message_box.h"
#include "app/startup.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/patterns/pattern_job.h"
#include "engine/settings/board_reply.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/setup_record.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "ui/pages/main_dialog.h"

struct ShownBox {
  QString message;
  QString title;
  bool operator==(const ShownBox& o) const { return message == o.message && title == o.title; }
};
inline std::ostream& operator<<(std::ostream& os, const ShownBox& b) {
  return os << '"' << b.message.toStdString() << "\" / \"" << b.title.toStdString() << '"';
}

class CalibPageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    MainDialog::recordPushesForTests(true);  // the mirrored values are checked
    InitLumoraResources();  // the translations
    ScaleLinkTimingForTests(0.01 * testenv::SlowFactor());
    RestoreLinkDeadlinesForTests();
    ScaleSettingsSaveTimingForTests(0.01);
    ResetSettingsForTest();
    ResetBoardReplyForTest();
    ResetSettingsChangesForTest();
    ResetPatternRequestForTest();
    g_isPrinting.store(0);
    gLinkHeldByJob.store(0);
    // No board listens here unless a test starts one.
    UpdateIPAddr("127.29.250.25");
    UpdateLocalIPAddr("127.0.0.1");
    SetMessageBoxHookForTests([this](const QString& message, const QString& title) {
      boxes.push_back({message, title});
      return 1;
    });
    SetPatternAcceptHookForTest([this](const AcceptedPatternRequest& a) {
      accepted.push_back(a);
      gPatternRequest.busy = 0;  // as if the job had ended
    });
    MainDialog::instance()->clearPushesForTests();
  }
  void TearDown() override {
    SetPatternAcceptHookForTest(nullptr);
    SetMessageBoxHookForTests(nullptr);
    if (board_) board_->Stop();
    board_.reset();
    g_isPrinting.store(0);
    gLinkHeldByJob.store(0);
    ResetPatternRequestForTest();
    ScaleSettingsSaveTimingForTests(1.0);
    ScaleLinkTimingForTests(1.0);
  }
  // Starts a board on `address` (127.N.k.25) and points the link at it.
  simboard::SimBoard& Board(const std::string& address) {
    board_ = std::make_unique<simboard::SimBoard>(address);
    EXPECT_TRUE(board_->Start()) << address;
    UpdateIPAddr(address.c_str());
    return *board_;
  }
  // The records in step, as after a parameter read: the page values take
  // the head group, the step words and the paper type of the current
  // record, and the backup equals the current record.
  static void InSync() {
    SetupRecordGuard guard;
    UI_BakSetting = UI_CurSetting;
    const uint8_t* u = reinterpret_cast<const uint8_t*>(&UI_CurSetting);
    uint8_t* p = reinterpret_cast<uint8_t*>(&PcAlignPara);
    const size_t head[][2] = {{164, 0}, {165, 1}, {163, 2}, {161, 3}, {206, 4},  {207, 5},  {176, 6},
                              {177, 7}, {175, 8}, {173, 9}, {208, 10}, {209, 11}, {231, 36}, {290, 112},
                              {291, 113}, {230, 35}};
    for (const auto& h : head) p[h[1]] = u[h[0]];
    const size_t vert[8] = {46, 40, 42, 44, 36, 38, 100, 102};  // vertch0..7
    for (int i = 0; i < 8; ++i) std::memcpy(p + 122 + 2 * i, u + vert[i], 2);
  }
  static const std::vector<MainDialog::Push>& Pushes() { return MainDialog::instance()->pushesForTests(); }

  std::vector<ShownBox> boxes;
  std::vector<AcceptedPatternRequest> accepted;
  std::unique_ptr<simboard::SimBoard> board_;
};
