// Shared set-up of the lamp, moisturising and print-clean tests: fresh
// records, the link's pauses scaled down, the message boxes recorded (each
// answered as the test says), and a simulated board on a loopback address
// of the test's own (127.47.k.25: k below 100 for the lamp tests, from
// 100 on for the others) with its second channel and keypad.
#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/message_box.h"
#include "engine/link/frames.h"
#include "engine/link/keypad.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/link/reply_parser.h"
#include "engine/link/second_channel.h"
#include "engine/settings/board_reply.h"
#include "engine/settings/log.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/sim_board.h"
#include "tests/support/sim_second_channel.h"
#include "tests/support/test_env.h"
#include "ui/pages/main_dialog.h"
#include "ui/setup/setupdlg.h"

// Failure messages show texts, not their code units.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace setupboard {

using Bytes = std::vector<uint8_t>;

// Bytes of a record or frame from `at` on.
inline Bytes Slice(const uint8_t* p, size_t at, size_t count) { return Bytes(p + at, p + at + count); }
inline Bytes Slice(const Bytes& b, size_t at, size_t count) {
  return b.size() < at + count ? Bytes() : Slice(b.data(), at, count);
}
inline Bytes CurBytes(size_t at, size_t count) {
  SetupRecordGuard guard;
  return Slice(reinterpret_cast<const uint8_t*>(&UI_CurSetting), at, count);
}
inline Bytes PageBytes(size_t at, size_t count) {
  SetupRecordGuard guard;
  return Slice(reinterpret_cast<const uint8_t*>(&PcAlignPara), at, count);
}
inline Bytes CarDefBytes(size_t at, size_t count) {
  SetupRecordGuard guard;
  return Slice(CarDefConfig, at, count);
}
inline void PutCur(size_t at, const Bytes& b) {
  SetupRecordGuard guard;
  std::memcpy(reinterpret_cast<uint8_t*>(&UI_CurSetting) + at, b.data(), b.size());
}

class BoardFixture : public ::testing::Test {
 public:
  void SetUp() override {
    InitLog();
    ScaleLinkTimingForTests(0.01 * testenv::SlowFactor());
    RestoreLinkDeadlinesForTests();
    ScaleKeyPadTimingForTests(0.01);
    ScaleSecondChannelTimingForTests(0.01);
    ResetSettingsForTest();
    ResetBoardReplyForTest();
    ResetSettingsChangesForTest();
    ResetWhiteFuncForTest();
    ResetParameterFilesForTest();
    g_isPrinting.store(0);
    gUVMode2Active = 0;
    gPrintCleanSupported = 0;
    MoistureAvailable = 0;
    gExternalRelayOn = 0;
    std::filesystem::create_directories(testenv::TempDir() + "/Prnlog");
    // Nothing listens here unless a test starts a board.
    UpdateIPAddr("127.47.250.25");
    UpdateLocalIPAddr("127.0.0.1");
    SetMessageBoxHookForTests([this](const QString& message, const QString& title) {
      boxes << message;
      EXPECT_TRUE(title.isEmpty()) << title.toStdString();
      return answer;
    });
  }
  void TearDown() override {
    dlg.reset();
    // The board first: its threads answer through the channel's responders.
    if (board) board->Stop();
    channel.reset();
    SetMessageBoxHookForTests(nullptr);
    ScaleSecondChannelTimingForTests(1.0);
    ScaleKeyPadTimingForTests(1.0);
    ScaleLinkTimingForTests(1.0);
  }

  // A board at 127.47.k.25 with its second channel; the link aims at it.
  simboard::SimBoard& StartBoard(int k) {
    const std::string address = "127.47." + std::to_string(k) + ".25";
    if (board) board->Stop();
    channel.reset();
    board = std::make_unique<simboard::SimBoard>(address);
    EXPECT_TRUE(board->Start()) << address;
    channel = std::make_unique<simboard::SecondChannelSim>(*board);
    UpdateIPAddr(address.c_str());
    return *board;
  }
  // A silent board waits the full reply time: only the pauses stay short.
  void ShortenReplyWaits() { ScaleLinkTimingForTests(0.01 * testenv::SlowFactor()); }

  SetupDlg& Build() {
    dlg = std::make_unique<SetupDlg>();
    boxes.clear();
    MainDialog::instance()->clearPushesForTests();
    return *dlg;
  }
  // The dialog's own widget of this name: the pages it embeds (cleaning,
  // nozzle masking) have widgets of the same names, inside classes of ours.
  template <typename T>
  T* W(const char* name) {
    for (T* w : dlg->findChildren<T*>(name)) {
      const QObject* up = w->parent();
      while (up && up != dlg.get() && up->metaObject()->className()[0] == 'Q') up = up->parent();
      if (up == dlg.get()) return w;
    }
    ADD_FAILURE() << name;
    return nullptr;
  }

  // Frames of `code` the board received so far.
  std::vector<simboard::Frame> Frames(uint8_t code) const { return board ? board->FramesWithCode(code) : std::vector<simboard::Frame>{}; }
  // Waits until the board holds `count` frames of `code` and has closed
  // every connection (a keypad command closes its link right after writing).
  void WaitForFrames(uint8_t code, size_t count) {
    EXPECT_TRUE(board->WaitFor(
        [=](const std::vector<simboard::Frame>& fs) {
          size_t n = 0;
          for (const auto& f : fs) n += f.code() == code ? 1 : 0;
          return n >= count;
        },
        testenv::kLiveness))
        << "code " << int(code) << " x" << count;
    EXPECT_TRUE(testenv::WaitUntil([this] { return board->ConnectionsOpen() == 0; }));
  }

  // The page-based dialog's pushes since Build, as "key=value".
  static QStringList Pushes() {
    QStringList out;
    for (const auto& p : MainDialog::instance()->pushesForTests())
      out << QString::fromStdString(p.key + "=" + p.page + ":") + p.value.toString();
    return out;
  }

  std::unique_ptr<SetupDlg> dlg;
  std::unique_ptr<simboard::SimBoard> board;
  std::unique_ptr<simboard::SecondChannelSim> channel;
  QStringList boxes;
  int answer = 1;  // what the operator presses in every box
};

}  // namespace setupboard
