// The forwarded connect against the simulated board (a made-up adapter set
// and the recording command runner): the connect button's handler, then
// the settings page refilled; refused while the button is disabled.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "app/message_box.h"
#include "engine/link/link_timing.h"
#include "engine/link/network_repair.h"
#include "engine/link/second_channel.h"
#include "engine/pipeline/print_data_server.h"
#include "engine/settings/log.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/print_cfg_file.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/status_tick.h"
#include "engine/settings/white_func.h"
#include "platform/command_runner.h"
#include "platform/net_probe.h"
#include "platform/net_query.h"
#include "tests/support/gui/named_child.h"
#include "tests/ui/mainwindow/connect_env.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "ui/mainwindow/connect_threads.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/setup/setupdlg.h"

namespace {

class ForwardConnect : public ::testing::Test {
 protected:
  void SetUp() override {
    env.Install();
    SetMessageBoxHookForTests([](const QString&, const QString&) { return 1; });
    std::filesystem::create_directories(testenv::TempDir() + "/Prnlog");
    InitLog();
    board = env.StartBoard("127.49.9", 25, 1500);
    window = std::make_unique<MainDlg>();
  }
  void TearDown() override {
    StopConnectThreads();
    window.reset();
    board->Stop();
    SetMessageBoxHookForTests(nullptr);
    env.Restore();
  }

  connectenv::ConnectEnv env;
  std::unique_ptr<simboard::SimBoard> board;
  std::unique_ptr<MainDlg> window;
};

TEST_F(ForwardConnect, RunsTheConnectButtonThenRefillsTheSettingsPage) {
  auto* button = testgui::NamedChild<QPushButton>(window.get(), "conncetbtn");
  auto* stack = testgui::NamedChild<QStackedWidget>(window.get(), "stackedWidget");
  auto* page = qobject_cast<SetupDlg*>(stack->widget(2));
  ASSERT_NE(page, nullptr);
  QSignalSpy refills(page, &SetupDlg::refreshAllSignal);

  // Disabled, the button's stand-in does nothing and says so.
  button->setEnabled(false);
  window->connectDevice();
  EXPECT_EQ(board->ConnectionsAccepted(), 0);
  EXPECT_FALSE(window->m_isConnected);
  EXPECT_EQ(refills.count(), 0);
  EXPECT_NE(testenv::ReadFile(testenv::TempDir() + "/Prnlog/lumora.log")
                .find("forwarded connectDevice refused: its control is disabled"),
            std::string::npos);

  // The button's own click, for the count of its refills.
  button->setEnabled(true);
  button->click();
  ASSERT_TRUE(window->m_isConnected);
  const int byClick = refills.count();
  const size_t probes = board->CountFrames(3);
  EXPECT_GT(probes, 0u);

  // The forwarded connect reads the board again and refills the page once
  // more than the click, without changing the page shown.
  const int shown = stack->currentIndex();
  refills.clear();
  window->connectDevice();
  EXPECT_GT(board->CountFrames(3), probes);
  EXPECT_EQ(refills.count(), byClick + 1);
  EXPECT_EQ(stack->currentIndex(), shown);
}

}  // namespace
