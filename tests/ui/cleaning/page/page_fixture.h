// Shared set-up of the cleaning page tests: fresh sequence and general
// record, the program's message boxes recorded (and answered as the test
// says), the link's and the second channel's pauses scaled down, and a
// simulated board with its second channel on a loopback address of the
// test's own (127.36.k.25: k below 40 for the general tests, from 40 on
// for the sequence tests; every test its own).
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/message_box.h"
#include "engine/link/board_message.h"
#include "engine/link/printer_socket.h"
#include "app/startup.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/link/second_channel.h"
#include "tests/support/fake_printer_socket/psocket_fixture.h"
#include "tests/support/gui/modal_driver.h"
#include "tests/support/sim_board.h"
#include "tests/support/sim_second_channel.h"
#include "tests/support/test_env.h"
#include "ui/cleaning/clean_general.h"
#include "ui/cleaning/clean_sequence.h"
#include "ui/cleaning/clean_transfer.h"
#include "ui/cleaning/cleansetupdlg.h"

struct PageBox {
  QString message;
  QString title;
  bool operator==(const PageBox& o) const { return message == o.message && title == o.title; }
};
inline std::ostream& operator<<(std::ostream& os, const PageBox& b) {
  return os << '"' << b.message.toStdString() << "\" / \"" << b.title.toStdString() << '"';
}

// What a file dialog showed: caption, filter and start folder.
struct SeenFileDialog {
  QString caption, filter, folder;
};
// A step for the next file dialog: notes what it shows, then picks `path`
// (relative to the dialog's folder, the working folder) or, with an empty
// path, cancels.
inline testgui::ModalDriver::Step PickFile(const QString& path, SeenFileDialog* seen) {
  return [path, seen](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
    seen->caption = dialog->windowTitle();
    seen->filter = dialog->nameFilters().join(";;");
    seen->folder = dialog->directory().absolutePath();
    if (path.isEmpty()) {
      dialog->reject();
      return;
    }
    // Typed into the name field, as the operator does.
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(path);
    QMetaObject::invokeMethod(dialog, "accept");
  };
}

class CleanPageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InitLumoraResources();
    // Qt's own file dialog, which the test can drive, whatever platform
    // dialogs the machine offers.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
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

// For the sequence transfer: its waits scaled down and the printer socket
// library stand-in, which carries the board's chunk and message replies.
class CleanPageSeqFixture : public CleanPageFixture {
 protected:
  void SetUp() override {
    CleanPageFixture::SetUp();
    ScaleBoardMsgTimingForTests(0.01);
    ScaleCleanTransferTimingForTests(0.01);
  }
  void TearDown() override {
    g_PrinterSocket.UnloadForTests();
    ScaleCleanTransferTimingForTests(1.0);
    ScaleBoardMsgTimingForTests(1.0);
    CleanPageFixture::TearDown();
  }
  // A board that takes requests and headers without a word: the answers
  // come through the socket library.
  void QuietBoard(int k) {
    Board(k);
    board().Script({kCleanParaCommand}, simboard::Reply::Silent(), -1);
    board().Script({kBoardMsgFrameCommand}, simboard::Reply::Silent(), -1);
  }
  void LoadFake() { fake_.LoadIntoBinding(); }

  FakeSocketLibrary fake_;
};
