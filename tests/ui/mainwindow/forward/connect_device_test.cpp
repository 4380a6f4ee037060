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
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "ui/mainwindow/connect_threads.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/setup/setupdlg.h"

namespace {

class ForwardConnect : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettingsForTest();
    ResetWhiteFuncForTest();
    ResetNetRepairForTests();
    g_isPrinting.store(0);
    gPatternRequest.busy.store(0);
    gPrnDataPort.store(0);  // the system chooses a free port
    ScaleLinkTimingForTests(0.1 * testenv::SlowFactor());
    ScaleSecondChannelTimingForTests(0.1 * testenv::SlowFactor());
    ScaleNetRepairTimingForTests(0.01);
    ScaleStatusTickTimingForTests(0.02);
    platform::SetNetQueryForTests(&net_);
    platform::SetRunnerForTests(&runner_);
    platform::SetArpProbeForTests([](uint32_t, uint32_t) { return 1; });
    platform::SetNetAdminCheckForTests([] { return 1; });
    SetMessageBoxHookForTests([](const QString&, const QString&) { return 1; });
    std::filesystem::create_directories(testenv::TempDir() + "/Prnlog");
    InitLog();

    // The board at 127.49.9.25, the PC at .188 on a made-up adapter.
    board = std::make_unique<simboard::SimBoard>("127.49.9.25");
    ASSERT_TRUE(board->Start());
    const uint32_t pc = 127u << 24 | 49u << 16 | 9u << 8 | 188u, printer = 127u << 24 | 49u << 16 | 9u << 8 | 25u;
    ASSERT_EQ(writePrintCfgIp(&pc, &printer), 1);
    platform::NetAdapter eth;
    eth.name = "eth0";
    eth.up = true;
    eth.mtu = 1500;
    uint32_t address = 0, mask = 0;
    platform::ParseIpv4("127.49.9.188", &address);
    platform::ParseIpv4("255.255.255.0", &mask);
    eth.addresses.push_back({address, mask});
    net_.adapters = {eth};
    window = std::make_unique<MainDlg>();
  }
  void TearDown() override {
    StopConnectThreads();
    window.reset();
    board->Stop();
    SetMessageBoxHookForTests(nullptr);
    platform::SetNetQueryForTests(nullptr);
    platform::SetRunnerForTests(nullptr);
    platform::SetArpProbeForTests(nullptr);
    platform::SetNetAdminCheckForTests(nullptr);
    ScaleLinkTimingForTests(1.0);
    ScaleSecondChannelTimingForTests(1.0);
    ScaleNetRepairTimingForTests(1.0);
    ScaleStatusTickTimingForTests(1.0);
  }

  platform::FakeNetQuery net_;
  platform::RecordingRunner runner_;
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
