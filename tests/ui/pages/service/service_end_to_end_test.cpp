// The page-based dialog's buttons through the command service onto the
// real main window, against the simulated board: the keypad frames the
// board receives, and the main window's lock while a job prints.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSpinBox>
#include <QtTest/QTest>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/board_action.h"
#include "engine/settings/log.h"
#include "engine/settings/printer_status.h"
#include "engine/settings/white_func.h"
#include "tests/support/gui/named_child.h"
#include "tests/support/keypad_frames.h"
#include "tests/ui/calibration/calib_fixture.h"
#include "tests/ui/mainwindow/connected_window.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/pages/local_command_service.h"
#include "ui/setup/setupdlg.h"

namespace {

using keypadframes::KeyCmd;

constexpr int kLivenessMs = static_cast<int>(std::chrono::milliseconds(testenv::kLiveness).count());

class ServiceEndToEnd : public ConnectedWindowFixture {
 protected:
  void SetUp() override {
    ConnectedWindowFixture::SetUp();
    service = std::make_unique<ServericeInterface>(window.get());
    service->SetMainDialog(MainDialog::instance());
    service->ConnectMainDialogEvents();
    Board("127.55.1.25");
    UpdateLocalIPAddr("127.0.0.1");
    testgui::NamedChildOutside<QSpinBox, SetupDlg>(window.get(), "spinBoxmove")->setValue(1);
    testgui::NamedChildOutside<QSpinBox, SetupDlg>(window.get(), "spinBoxpaper")->setValue(0);
  }
  void TearDown() override {
    service.reset();
    ConnectedWindowFixture::TearDown();
  }

  // Clicks a button of the page-based dialog and lets its board action end.
  static void Click(const char* name) {
    auto* button = MainDialog::instance()->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
    EXPECT_TRUE(QTest::qWaitFor([] { return !BoardActionRunning(); }, kLivenessMs));
  }
  std::vector<KeyCmd> KeyCommands() const { return keypadframes::KeyCommands(*board_); }

  std::unique_ptr<ServericeInterface> service;
};

// Frames as the keypad table lays them out: carriage left is command 12,
// group 0, code 1 mm x 6000 / 254 = 23, value 21000; paper back is command
// 14, group 1, the paper step's high word as code and low word as value.
TEST_F(ServiceEndToEnd, CarriageAndPaperButtonsSendOneKeypadFrameEach) {
  const uint32_t steps = Zorn_GetStepForMM(0);
  const KeyCmd left{12, 0, 23, 21000};
  const KeyCmd paperBack{14, 1, static_cast<int>(steps >> 16), static_cast<int>(steps & 0xFFFF)};

  Click("leftMoveButton");
  ASSERT_TRUE(keypadframes::WaitForFrames(*board_, keypadframes::IsKeyPadCode, 1));
  EXPECT_EQ(KeyCommands(), (std::vector<KeyCmd>{left}));
  {
    // The same frame byte by byte: command at 0, value at 18-19, group at
    // 22-23, code at 38-39, little-endian.
    const std::vector<simboard::Frame> frames = board_->Frames();
    const simboard::Frame* frame = nullptr;
    for (const auto& f : frames)
      if (keypadframes::IsKeyPadCode(f.code())) frame = &f;
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->head.size(), 64u);
    const uint8_t* h = frame->head.data();
    EXPECT_EQ(h[0], 12);
    EXPECT_EQ(h[18], 0x08);
    EXPECT_EQ(h[19], 0x52);
    EXPECT_EQ(h[22], 0x00);
    EXPECT_EQ(h[23], 0x00);
    EXPECT_EQ(h[38], 23);
    EXPECT_EQ(h[39], 0x00);
  }

  // Its release raises type 7, which moves nothing; the click moves back.
  Click("backMoveButton");
  ASSERT_TRUE(keypadframes::WaitForFrames(*board_, keypadframes::IsKeyPadCode, 2));
  EXPECT_EQ(KeyCommands(), (std::vector<KeyCmd>{left, paperBack}));
  EXPECT_TRUE(boxes.empty());
}

// While a job prints the main window refuses the carriage: nothing goes
// out; once the job is over the next move does.
TEST_F(ServiceEndToEnd, NoMotionWhileAJobPrints) {
  g_isPrinting.store(1);
  Click("leftMoveButton");
  Click("rightMoveButton");
  g_isPrinting.store(0);
  Click("backMoveButton");
  ASSERT_TRUE(keypadframes::WaitForFrames(*board_, keypadframes::IsKeyPadCode, 1));
  ASSERT_EQ(KeyCommands().size(), 1u);
  EXPECT_EQ(KeyCommands()[0].command, 14);
  EXPECT_NE(testenv::ReadFile(testenv::TempDir() + "/Prnlog/lumora.log").find("refused: a job is printing"),
            std::string::npos);
}

}  // namespace
