// The demo's set-up tool writes a system root and working folder that the
// main window opens with the sample jobs listed and with its connect button
// pointed at the simulated board on the tool's loopback address.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QByteArray>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/board_action.h"
#include "app/message_box.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/link/network_repair.h"
#include "engine/link/second_channel.h"
#include "engine/pipeline/print_data_server.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/status_tick.h"
#include "platform/command_runner.h"
#include "platform/gui/window_messages_qt.h"
#include "tests/support/gui/named_child.h"
#include "tests/support/log_lines.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "tests/ui/mainwindow/connect_env.h"
#include "ui/mainwindow/connect_threads.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/printlist/print_task.h"
#include "ui/printlist/print_task_item.h"

namespace {

constexpr int kBoundMs = static_cast<int>(std::chrono::milliseconds(testenv::kLiveness).count());

class DemoSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    env.Install();
    ResetPrintSetupOnceForTests();
    SetMessageBoxHookForTests([](const QString&, const QString&) { return 1; });
    windowMessages = std::make_unique<platform::QtWindowMessageService>();
  }
  void TearDown() override {
    StopConnectThreads();
    if (window) window->close();
    window.reset();
    windowMessages.reset();
    if (board) board->Stop();
    SetMessageBoxHookForTests(nullptr);
    env.Restore();
  }
  // The demo's board program on `address` (with `options` before it), once
  // it says it listens.
  static void StartStandaloneBoard(const std::string& address, QProcess& boardProcess,
                                   const QStringList& options = {}) {
    boardProcess.setProcessChannelMode(QProcess::MergedChannels);
    boardProcess.start(LUMORA_SIM_BOARD, options + QStringList{QString::fromStdString(address), "4000"});
    ASSERT_TRUE(boardProcess.waitForStarted(kBoundMs));
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          said += boardProcess.readAll();
          return said.contains("simulated mainboard on");
        },
        kBoundMs))
        << "the board listens: " << said.constData();
  }
  // Runs the tool into the test's folder (its system root and working
  // folder alike); returns its exit status.
  int RunTool(const std::string& address, std::string* output) {
    platform::ProcessRunner runner;
    const std::string dir = testenv::TempDir();
    return runner.Run({LUMORA_DEMO_SETUP, dir, dir, address}, output);
  }

  connectenv::ConnectEnv env;
  std::unique_ptr<platform::QtWindowMessageService> windowMessages;
  std::unique_ptr<simboard::SimBoard> board;
  std::unique_ptr<MainDlg> window;
  QStringList shown;  // message boxes, when a test records them
};

TEST_F(DemoSetup, TheWindowListsTheSamplesAndConnectsToTheBoardAtTheToolsAddress) {
  const std::string address = "127.57.1.25";
  board = std::make_unique<simboard::SimBoard>(address);
  InitUISetupPara();  // the standalone board's record
  board->SetSetting(UI_CurSetting);
  ASSERT_TRUE(board->Start());
  std::string out;
  ASSERT_EQ(RunTool(address, &out), 0) << out;

  // The job files: the 48-byte header (magic 0x5555, XDPI, YDPI,
  // BytesPerLine, Height, Width as 32-bit words, six colours and two bits a
  // dot as 16-bit words at 28 and 30, pass count 1 at 32), then six planes
  // a line. The first line's bars begin every 160 dots, one plane each for
  // the first six (yellow, magenta, cyan, black, light cyan, light magenta).
  const std::string barsHeader("\x55\x55\0\0\x68\x01\0\0\x68\x01\0\0\x68\x01\0\0\x38\x04\0\0\xa0\x05\0\0"
                               "\0\0\0\0\x06\0\x02\0\x01\0\0\0",
                               36);
  const std::string ringsHeader("\x55\x55\0\0\x68\x01\0\0\x68\x01\0\0\x0e\x01\0\0\x38\x04\0\0\x38\x04\0\0"
                                "\0\0\0\0\x06\0\x02\0\x01\0\0\0",
                                36);
  const struct {
    const char* name;
    std::string header;
    size_t bytes;
  } samples[] = {{"colour_bars.prn", barsHeader + std::string(12, '\0'), 48 + 360 * 6 * 1080},
                 {"colour_rings.prn", ringsHeader + std::string(12, '\0'), 48 + 270 * 6 * 1080}};
  for (const auto& s : samples) {
    const std::string bytes = testenv::ReadFile(testenv::TempDir() + "/samples/" + s.name);
    ASSERT_EQ(bytes.size(), s.bytes) << s.name;
    EXPECT_EQ(bytes.substr(0, 48), s.header) << s.name;
  }
  const std::string bars = testenv::ReadFile(testenv::TempDir() + "/samples/colour_bars.prn");
  for (size_t plane = 0; plane < 6; ++plane)
    for (size_t bar = 0; bar < 6; ++bar)
      EXPECT_EQ(static_cast<uint8_t>(bars[48 + plane * 360 + bar * 40]), plane == bar ? 0xFF : 0x00) << plane << bar;

  window = std::make_unique<MainDlg>();
  window->show();
  auto* list = testgui::NamedChild<QListWidget>(window.get(), "printTaskListWidget");
  ASSERT_EQ(list->count(), 2);
  for (int row = 0; row < 2; ++row)
    EXPECT_EQ(static_cast<PrintListItem*>(list->item(row))->item()->getFilePath(),
              testenv::TempDir() + "/samples/" + samples[row].name);

  testgui::NamedChild<QPushButton>(window.get(), "conncetbtn")->click();
  EXPECT_TRUE(window->m_isConnected);
  EXPECT_EQ(std::string(Kq_GetPrinterAddrText()), address);
  EXPECT_GE(board->CountFrames(3), 2u) << "the probe and the settings read reached the board";
  EXPECT_EQ(testgui::NamedChild<QLabel>(window.get(), "listenlabel")->text(), "listen");
  EXPECT_TRUE(testgui::NamedChild<QLabel>(window.get(), "statebarlabel")->text().startsWith("V162G"));
  EXPECT_TRUE(QTest::qWaitFor([] { return Zorn_PrnDataServerListening(); }, kBoundMs));
}

// The standalone board program as the demo starts it, answering a connect
// at the program's own waits: no warning box, and the banner carries the
// board's versions and codes.
TEST_F(DemoSetup, TheStandaloneBoardAnswersTheConnectWithoutAWarning) {
  const std::string address = "127.63.1.25";
  QProcess boardProcess;
  ASSERT_NO_FATAL_FAILURE(StartStandaloneBoard(address, boardProcess));
  std::string out;
  ASSERT_EQ(RunTool(address, &out), 0) << out;

  ScaleLinkTimingForTests(1.0);
  ScaleSecondChannelTimingForTests(1.0);
  ScaleNetRepairTimingForTests(1.0);
  ScaleStatusTickTimingForTests(1.0);
  SetMessageBoxHookForTests([&](const QString& text, const QString&) {
    shown << text;
    return 1;
  });
  window = std::make_unique<MainDlg>();
  window->show();
  QElapsedTimer clock;
  clock.start();
  testgui::NamedChild<QPushButton>(window.get(), "conncetbtn")->click();
  const qint64 took = clock.elapsed();
  std::printf("connect to the standalone board took %lld ms\n", static_cast<long long>(took));
  RecordProperty("connect_ms", static_cast<int>(took));

  EXPECT_TRUE(window->m_isConnected);
  EXPECT_TRUE(shown.isEmpty()) << shown.join(" | ").toStdString();
  const QString banner = testgui::NamedChild<QLabel>(window.get(), "statebarlabel")->text();
  EXPECT_TRUE(banner.startsWith("V162GW XP600 1H NETT CV342B FV21C UV7 DEV:O456-P123  CHN PID:1003 EncA VVVW"))
      << banner.toStdString();
  EXPECT_EQ(testgui::NamedChild<QDoubleSpinBox>(window.get(), "ZValue")->value(), 3.0);
  boardProcess.terminate();
  EXPECT_TRUE(boardProcess.waitForFinished(kBoundMs));
  EXPECT_EQ(boardProcess.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(boardProcess.exitCode(), 0);
}

// The demo's board gone wrong (--garbage) answers every frame with random
// bytes, so the connect's first read waits on it; the close button still
// ends the window at once, at the program's own waits.
TEST_F(DemoSetup, TheStandaloneBoardOfGarbageHoldsTheConnectButNotTheCloseButton) {
  const std::string address = "127.63.2.25";
  QProcess boardProcess;
  ASSERT_NO_FATAL_FAILURE(StartStandaloneBoard(address, boardProcess, {"--garbage"}));
  std::string out;
  ASSERT_EQ(RunTool(address, &out), 0) << out;
  ScaleLinkTimingForTests(1.0);
  ScaleSecondChannelTimingForTests(1.0);
  SetMessageBoxHookForTests([&](const QString& text, const QString&) {
    shown << text;
    return 1;
  });
  window = std::make_unique<MainDlg>();
  window->show();
  InitLog();  // the log read below, in this test's folder
  const size_t abandonedBefore = testenv::LoggedAbandonedCommandJobs();
  // The board prints each frame it gets: once the first read is there,
  // the close button.
  QByteArray said;
  QElapsedTimer sinceClose;
  QTimer leave;
  QObject::connect(&leave, &QTimer::timeout, [&] {
    said += boardProcess.readAll();
    if (!said.contains(": code 7 ")) return;
    leave.stop();
    sinceClose.start();
    QTest::mouseClick(testgui::NamedChild<QPushButton>(window.get(), "closeButton"), Qt::LeftButton);
  });
  leave.start(10);
  testgui::NamedChild<QPushButton>(window.get(), "conncetbtn")->click();
  std::printf("the connect returned %lld ms after the close button\n", static_cast<long long>(sinceClose.elapsed()));
  EXPECT_TRUE(sinceClose.isValid()) << said.constData();
  EXPECT_EQ(testenv::LoggedAbandonedCommandJobs(), abandonedBefore + 1) << "the waiting read ended by the abandon";
  EXPECT_EQ(shown, QStringList{QString::fromUtf8("正在与主板通信,确定退出?")});
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->m_isConnected);
  AllowBoardActionsForTests();
  boardProcess.terminate();
  EXPECT_TRUE(boardProcess.waitForFinished(kBoundMs));
}

// The session's print-data port is one that nothing listened on when the
// tool ran, never the standard 9100 that another program (or another
// session) may hold: the window opens without the port-in-use box.
TEST_F(DemoSetup, TheSessionGetsAPrintDataPortOfItsOwn) {
  std::string out;
  ASSERT_EQ(RunTool("127.81.3.25", &out), 0) << out;
  LoadAppSettings();  // what start-up reads from the working folder
  const uint32_t port = g_SettingsBlock.Port;
  EXPECT_NE(port, 9100u);
  EXPECT_GT(port, 0u);
  EXPECT_STREQ(g_SettingsBlock.IP, "127.0.0.1");
  EXPECT_NE(out.find("print-data port 127.0.0.1:" + std::to_string(port) + "\n"), std::string::npos) << out;
  SetMessageBoxHookForTests([this](const QString& message, const QString&) {
    shown << message;
    return 1;
  });
  window = std::make_unique<MainDlg>();
  EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
}

// The demo's board confirms a stop as a working board does: the stop's
// reply reports the job cancelled (DEBUG reply bytes 4-5 = 1) while a job
// is on the board; without one there is nothing to cancel.
TEST_F(DemoSetup, TheStandaloneBoardConfirmsAStopDuringAJob) {
  const std::string address = "127.82.5.25";
  QProcess boardProcess;
  ASSERT_NO_FATAL_FAILURE(StartStandaloneBoard(address, boardProcess));

  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(4000);
  ASSERT_EQ(::inet_pton(AF_INET, address.c_str(), &to.sin_addr), 1);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  // One 64-byte command frame (code in byte 0, DEBUG sub-command in bytes
  // 4-5), then its reply of `length` bytes (with its two sum bytes).
  auto exchange = [fd](uint8_t code, uint16_t sub, size_t length) {
    uint8_t frame[64] = {};
    frame[0] = code;
    frame[4] = static_cast<uint8_t>(sub);
    frame[5] = static_cast<uint8_t>(sub >> 8);
    std::vector<uint8_t> reply;
    if (::send(fd, frame, sizeof frame, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof frame)) return reply;
    uint8_t buffer[64];
    while (reply.size() < length) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, kBoundMs) != 1) break;
      const ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, length - reply.size()), 0);
      if (n <= 0) break;
      reply.insert(reply.end(), buffer, buffer + n);
    }
    return reply;
  };
  constexpr uint8_t kDebug = 1, kJobCreate = 2;
  constexpr uint16_t kStop = 22;
  std::vector<uint8_t> idle = exchange(kDebug, kStop, 18);
  ASSERT_EQ(idle.size(), 18u);
  EXPECT_EQ(idle[2], 0);  // accepted
  EXPECT_EQ(idle[4] | idle[5] << 8, 0) << "no job to cancel";
  ASSERT_EQ(exchange(kJobCreate, 0, 14).size(), 14u);
  std::vector<uint8_t> stopped = exchange(kDebug, kStop, 18);
  ASSERT_EQ(stopped.size(), 18u);
  EXPECT_EQ(stopped[0], kDebug);
  EXPECT_EQ(stopped[2], 0);
  EXPECT_EQ(stopped[4] | stopped[5] << 8, 1) << "the job cancelled";
  ::close(fd);
  boardProcess.terminate();
  EXPECT_TRUE(boardProcess.waitForFinished(kBoundMs));
}

TEST_F(DemoSetup, OnlyALoopbackBoardAddressIsTaken) {
  for (const char* bad : {"192.168.1.25", "127.57.1.26", "127.57.1", "", "127.57.1.25;x"}) {
    std::string out;
    EXPECT_EQ(RunTool(bad, &out), 2) << bad;
    EXPECT_NE(out.find("not a loopback address"), std::string::npos) << bad;
  }
  EXPECT_EQ(testenv::ReadFile(testenv::TempDir() + "/Prnlog/printcfg.cfg"), "");
}

}  // namespace
