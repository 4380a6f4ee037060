// Set-up shared by the settings dialog's tests: fresh records, the link's
// waits scaled down (and the keypad's, the settings save's and the second
// channel's where a folder's tests use them), the message boxes recorded and
// answered as the test says, the link aimed at a silent loopback address of
// the folder's own range, and a simulated board at <range>.k.25 on demand.
#pragma once
#include <gtest/gtest.h>

#include <QPushButton>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/message_box.h"
#include "engine/link/keypad.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/link/second_channel.h"
#include "engine/settings/board_reply.h"
#include "engine/settings/log.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/keypad_frames.h"
#include "tests/support/sim_board.h"
#include "tests/support/sim_second_channel.h"
#include "tests/support/test_env.h"
#include "ui/pages/main_dialog.h"
#include "ui/setup/setupdlg.h"
#include "tests/support/gui/qstring_print.h"

namespace setuptest {

class SetupFixture : public ::testing::Test {
 public:
  // What a folder's tests use beyond the link and the records.
  enum Uses : unsigned {
    kLog = 1,            // a fresh log file
    kKeyPad = 2,         // keypad commands: their pauses scaled down
    kSettingsSave = 4,   // the settings save's pauses scaled down
    kSecondChannel = 8,  // the second channel: scaled down, and simulated with each board
    kForgetBuild = 16,   // Build() forgets the boxes and pushes of the construction
    kAnyTitle = 32,      // boxes may carry a title (else it must be empty)
  };

  SetupFixture(const char* range, unsigned uses) : range_(range), uses_(uses) {}

  void SetUp() override {
    MainDialog::recordPushesForTests(true);  // the mirrored values are checked
    if (uses_ & kLog) InitLog();
    ScaleLinkTimingForTests(0.01 * testenv::SlowFactor());
    RestoreLinkDeadlinesForTests();
    if (uses_ & kSettingsSave) ScaleSettingsSaveTimingForTests(0.01);
    if (uses_ & kKeyPad) ScaleKeyPadTimingForTests(0.01);
    if (uses_ & kSecondChannel) ScaleSecondChannelTimingForTests(0.01 * testenv::SlowFactor());
    ResetSettingsForTest();
    ResetBoardReplyForTest();
    ResetSettingsChangesForTest();
    ResetWhiteFuncForTest();
    ResetParameterFilesForTest();
    g_isPrinting.store(0);
    gUVMode2Active = 0;
    gIsNewParaDataFlag2 = 0;
    // Nothing listens here unless a test starts a board.
    UpdateIPAddr(Address(250).c_str());
    UpdateLocalIPAddr("127.0.0.1");
    SetMessageBoxHookForTests([this](const QString& message, const QString& title) {
      boxes << message;
      titles << title;
      if (!(uses_ & kAnyTitle)) {
        EXPECT_TRUE(title.isEmpty()) << title.toStdString();
      }
      if (answers.empty()) return answer;
      const int a = answers.front();
      answers.pop_front();
      return a;
    });
  }
  void TearDown() override {
    dlg.reset();
    // The board first: its threads answer through the second channel's responders.
    if (board) board->Stop();
    second.reset();
    SetMessageBoxHookForTests(nullptr);
    if (uses_ & kSecondChannel) ScaleSecondChannelTimingForTests(1.0);
    if (uses_ & kKeyPad) ScaleKeyPadTimingForTests(1.0);
    if (uses_ & kSettingsSave) ScaleSettingsSaveTimingForTests(1.0);
    ScaleLinkTimingForTests(1.0);
  }

  // <range>.k.25, where the board of test k listens.
  std::string Address(int k) const { return range_ + "." + std::to_string(k) + ".25"; }

  // A board at <range>.k.25 (with its second channel where used); the link
  // aims at it. A board started before is stopped first.
  simboard::SimBoard& StartBoard(int k) {
    const std::string address = Address(k);
    if (board) board->Stop();
    second.reset();
    board = std::make_unique<simboard::SimBoard>(address);
    EXPECT_TRUE(board->Start()) << address;
    if (uses_ & kSecondChannel) second = std::make_unique<simboard::SecondChannelSim>(*board);
    UpdateIPAddr(address.c_str());
    return *board;
  }

  SetupDlg& Build() {
    dlg = std::make_unique<SetupDlg>();
    if (uses_ & kForgetBuild) {
      ClearBoxes();
      MainDialog::instance()->clearPushesForTests();
    }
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
  void Click(const char* name) { W<QPushButton>(name)->click(); }
  void ClearBoxes() {
    boxes.clear();
    titles.clear();
  }

  // Frames of `code` the board received so far.
  std::vector<simboard::Frame> Frames(uint8_t code) const {
    return board ? board->FramesWithCode(code) : std::vector<simboard::Frame>{};
  }
  // The board has taken every connection the program opened (a keypad
  // command closes its link right after writing).
  void WaitForIdleLink() {
    EXPECT_TRUE(testenv::WaitUntil([this] { return board->ConnectionsOpen() == 0; }));
  }
  // Waits until the board holds `count` frames of `code` and has closed
  // every connection (a keypad command closes its link right after writing).
  void WaitForFrames(uint8_t code, size_t count) {
    EXPECT_TRUE(keypadframes::WaitForFrames(*board, [code](uint8_t c) { return c == code; }, count))
        << "code " << int(code) << " x" << count;
    WaitForIdleLink();
  }

  std::unique_ptr<SetupDlg> dlg;
  std::unique_ptr<simboard::SimBoard> board;
  std::unique_ptr<simboard::SecondChannelSim> second;
  QStringList boxes;   // the messages shown, in order
  QStringList titles;  // and their titles
  std::deque<int> answers;  // what the operator presses in the next boxes
  int answer = 1;           // and in every box after those

 private:
  const std::string range_;
  const unsigned uses_;
};

}  // namespace setuptest
