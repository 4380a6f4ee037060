// The connect button against the simulated board (with a made-up adapter set
// and the recording command runner), the workers it starts once, the board
// warnings, the status ticks, message 1224 and the teardown of the workers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/board_action.h"
#include "app/message_box.h"
#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/link/network_repair.h"
#include "engine/link/second_channel.h"
#include "engine/pipeline/print_data_server.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/print_cfg_file.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/status_tick.h"
#include "engine/settings/white_func.h"
#include "platform/command_runner.h"
#include "platform/gui/window_messages_qt.h"
#include "platform/net_probe.h"
#include "platform/net_query.h"
#include "tests/support/gui/named_child.h"
#include "tests/support/log_lines.h"
#include "tests/support/sim_board.h"
#include "tests/support/sim_second_channel.h"
#include "tests/support/test_env.h"
#include "tests/ui/mainwindow/connect_env.h"
#include "ui/calibration/align_dlg.h"
#include "ui/mainwindow/connect_threads.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/setup/setupdlg.h"

namespace {

constexpr int kConnectBoundMs = static_cast<int>(std::chrono::milliseconds(testenv::kLiveness).count());

class Connect : public ::testing::Test {
 protected:
  void SetUp() override {
    env.Install();
    ResetPrintSetupOnceForTests();
    serversBefore_ = PrintDataServerThreadsStarted();  // earlier tests' windows in this process
    UiStatusFlags[2].store(0);
    SetMessageBoxHookForTests([this](const QString& message, const QString& title) {
      boxes << message;
      EXPECT_TRUE(title.isEmpty());
      return 1;
    });
    windowMessages_ = std::make_unique<platform::QtWindowMessageService>();
  }
  void TearDown() override {
    StopConnectThreads();
    if (window) {
      g_isPrinting.store(0);
      window->close();
      window.reset();
    }
    windowMessages_.reset();
    if (board) board->Stop();
    AllowBoardActionsForTests();
    SetMessageBoxHookForTests(nullptr);
    env.Restore();
    g_isPrinting.store(0);
    gPatternRequest.busy.store(0);
    UiStatusFlags[2].store(0);
  }

  // A board at 127.24.k.25, the PC at 127.24.k.188 on a made-up adapter,
  // both addresses in printcfg.cfg. `printerLast` other than 25 makes the
  // address check fail.
  void Setup(int k, int printerLast = 25) {
    board = env.StartBoard("127.24." + std::to_string(k), printerLast);
    second = std::make_unique<simboard::SecondChannelSim>(*board);
  }
  void SetBoard(uint8_t status, uint8_t funcFlg) {
    UISetupPara s{};
    s.CarVersion = 400;  // firmware that reports the white support
    s.BoardFlags = status;
    s.funcFlg = funcFlg;
    board->SetSetting(s);
  }
  // Print-data server threads this test's connects started.
  int ServersStarted() const { return PrintDataServerThreadsStarted() - serversBefore_; }
  MainDlg& Build() {
    window = std::make_unique<MainDlg>();
    window->show();
    return *window;
  }
  template <typename T>
  T* Child(const char* name) {
    return testgui::NamedChild<T>(window.get(), name);
  }
  // The frames of the board reads: (code, first key byte, second key byte,
  // item), a frame sent again after a missed reply counted once.
  std::vector<std::tuple<int, int, int, int>> Reads(size_t from = 0) {
    std::vector<std::tuple<int, int, int, int>> out;
    const auto frames = board->Frames();
    for (size_t i = from; i < frames.size(); ++i) {
      const simboard::Frame& f = frames[i];
      const int code = f.code();
      if (code != 3 && code != 7 && code != 100 && code != 205) continue;
      std::tuple<int, int, int, int> t{code, code == 3 || code == 205 ? 0 : f.head[4],
                                       code == 3 || code == 205 ? 0 : f.head[5], code == 7 && f.head[4] == 221 ? f.head[7] : 0};
      if (!out.empty() && out.back() == t) continue;
      out.push_back(t);
    }
    return out;
  }

  connectenv::ConnectEnv env;
  std::unique_ptr<platform::QtWindowMessageService> windowMessages_;
  int serversBefore_ = 0;
  std::unique_ptr<simboard::SimBoard> board;
  std::unique_ptr<simboard::SecondChannelSim> second;
  std::unique_ptr<MainDlg> window;
  QStringList boxes;
};

TEST_F(Connect, ReadsTheBoardInOrderStartsTheWorkersOnceAndKeepsTheWindowLive) {
  Setup(1);
  SetBoard(0x20, 0);
  // One slow reply: the click lasts long enough for a timer to be due.
  board->Script({7}, simboard::Reply::Late(std::chrono::milliseconds(200)));
  MainDlg& w = Build();
  // Ticks of a window timer before the board has seen the reads' GET_PARA
  // (the probe is the first).
  int firedWhileReading = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (board->CountFrames(3) < 2) ++firedWhileReading;
  });
  timer.start(5);
  Child<QPushButton>("conncetbtn")->click();
  timer.stop();
  EXPECT_GT(firedWhileReading, 0) << "the window's timers run while the board is read";

  // The probe (GET_PARA), sub-modes 14, 41, 43, item 122, the wave table,
  // multi-head items 0 and 3, GET_PARA, and 14 again.
  const std::vector<std::tuple<int, int, int, int>> expected = {
      {3, 0, 0, 0},     {7, 237, 171, 0}, {7, 236, 128, 0}, {7, 236, 129, 0}, {100, 122, 0, 0}, {205, 0, 0, 0},
      {7, 221, 172, 0}, {7, 221, 172, 3}, {3, 0, 0, 0},     {7, 237, 171, 0}};
  EXPECT_EQ(Reads(), expected);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
  EXPECT_EQ(Child<QLabel>("listenlabel")->text(), "listen");
  EXPECT_EQ(ServersStarted(), 1);
  EXPECT_TRUE(StatusTickThreadRunning());
  EXPECT_TRUE(QTest::qWaitFor([] { return Zorn_PrnDataServerListening(); }, kConnectBoundMs));
  EXPECT_TRUE(w.m_isConnected);
  EXPECT_FALSE(Child<QWidget>("startprintbtn")->isHidden()) << "connected layout";
  EXPECT_EQ(std::string(Kq_GetPrinterAddrText()), "127.24.1.25");
  // The direct answer only sets the MTU of the adapter that faces the board.
  EXPECT_EQ(env.runner.calls, (std::vector<std::vector<std::string>>{{"ip", "link", "set", "dev", "eth0", "mtu", "1500"}}));

  // A second connect reads again and starts neither worker.
  const size_t before = board->Frames().size();
  Child<QPushButton>("conncetbtn")->click();
  EXPECT_EQ(Reads(before).size(), expected.size());
  EXPECT_EQ(ServersStarted(), 1);
  EXPECT_EQ(Child<QLabel>("listenlabel")->text(), "listen");

  // The teardown ends both workers.
  StopConnectThreads();
  EXPECT_FALSE(StatusTickThreadRunning());
  EXPECT_FALSE(Zorn_PrnDataServerListening());
}

TEST_F(Connect, WarnsOfTemporaryCarriageParametersAndMissingWhiteSupport) {
  Setup(2);
  Build();
  struct Case {
    uint8_t status;
    int channel;
    uint8_t funcFlg;
    QStringList boxes;
  };
  const QString temporary = QString::fromUtf8("小车参数是临时的!");
  const QString noWhite = QString::fromUtf8("板卡不支持白墨!");
  const Case cases[] = {
      {0x00, 0, 0, {temporary}}, {0x20, 4, 0, {noWhite}}, {0x00, 4, 0, {temporary, noWhite}},
      {0x20, 4, 1, {}},          {0x20, 0, 0, {}},        {0x20, 9, 0, {}},
      {0x20, 10, 0, {}},         {0x20, 8, 0, {noWhite}}, {0x20, 1, 0, {noWhite}},
  };
  for (const Case& c : cases) {
    SetBoard(c.status, c.funcFlg);
    {
      SetupRecordGuard guard;
      g_WhiteFunc.channel = c.channel;
    }
    boxes.clear();
    Child<QPushButton>("conncetbtn")->click();
    EXPECT_EQ(boxes, c.boxes) << "status " << int(c.status) << " channel " << c.channel << " funcFlg "
                              << int(c.funcFlg);
  }
}

TEST_F(Connect, FailedNetworkSetUpShowsTheIpPageInTheConnectedLayout) {
  Setup(3, 26);
  MainDlg& w = Build();
  const QString status = Child<QLabel>("Statuslabel")->text();
  Child<QPushButton>("conncetbtn")->click();
  ASSERT_EQ(testenv::Messages().size(), 1u);
  EXPECT_EQ(Child<QStackedWidget>("stackedWidget")->currentIndex(), 2);
  SetupDlg* setup = w.findChild<SetupDlg*>();
  EXPECT_EQ(testgui::NamedChild<QStackedWidget>(setup, "stackedWidget")->currentIndex(), 6) << "the IP page";
  EXPECT_TRUE(testgui::NamedChild<QPushButton>(setup, "ipsetBtn")->isChecked());
  EXPECT_TRUE(Child<QPushButton>("setbtn")->isChecked());
  EXPECT_FALSE(Child<QPushButton>("printtingBtn")->isChecked());
  EXPECT_FALSE(Child<QWidget>("startprintbtn")->isHidden());
  EXPECT_TRUE(Child<QWidget>("addfilebtn")->isEnabled());
  EXPECT_TRUE(w.m_isConnected);
  EXPECT_EQ(Child<QLabel>("Statuslabel")->text(), status);
  EXPECT_EQ(ServersStarted(), 0);
  EXPECT_FALSE(StatusTickThreadRunning());
  EXPECT_EQ(board->Frames().size(), 0u);
}

TEST_F(Connect, StatusTicksFollowTheFlagsAndMessage1224LetsTheServerStartAgain) {
  Setup(4);
  SetBoard(0x20, 0);
  MainDlg& w = Build();
  Child<QPushButton>("conncetbtn")->click();
  ASSERT_TRUE(StatusTickThreadRunning());
  QWidget* controls[] = {Child<QWidget>("startprintbtn"), Child<QWidget>("conncetbtn"),
                         Child<QWidget>("stackedWidget"), Child<QWidget>("flashbtn"), Child<QWidget>("leftbtn")};
  auto all = [&](bool enabled) {
    for (QWidget* c : controls)
      if (c->isEnabled() != enabled) return false;
    return true;
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return all(true); }, kConnectBoundMs));
  EXPECT_EQ(Child<QLabel>("Statuslabel")->text(), QString::fromUtf8("待机"));

  g_isPrinting.store(1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return all(false); }, kConnectBoundMs));
  g_isPrinting.store(0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return all(true); }, kConnectBoundMs));
  gPatternRequest.busy.store(1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return all(false); }, kConnectBoundMs));
  gPatternRequest.busy.store(0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return all(true); }, kConnectBoundMs));
  EXPECT_EQ(Child<QLabel>("Statuslabel")->text(), QString::fromUtf8("待机"));

  // Message 1224 with state 2: printing cleared, the next connect starts the
  // print-data server again.
  g_isPrinting.store(1);
  UiStatusFlags[2].store(2);
  platform::WindowMessageEvent message(1224, 0, 0);
  QApplication::sendEvent(&w, &message);
  EXPECT_EQ(g_isPrinting.load(), 0);
  EXPECT_EQ(w.m_threadsStarted, 0);
  UiStatusFlags[2].store(0);
  Child<QPushButton>("conncetbtn")->click();
  EXPECT_EQ(ServersStarted(), 2);
  EXPECT_EQ(w.m_threadsStarted, 1);
}

// A board that answers every frame with random bytes: every read of the
// connect fails on it, the operator is told so once for the whole connect,
// and the sequence goes on as for any failed read (the carriage warning,
// since no record came).
TEST_F(Connect, ABoardThatAnswersGarbageIsToldOnceAndTheConnectGoesOn) {
  Setup(7);
  board->AnswerWithGarbage(true);
  // Each read gives up after 2 of its 22 rounds: the connect makes eight.
  LinkTiming shortJobs = LinkTimes();
  shortJobs.excuseRounds = 2;
  SetLinkTimingForTests(shortJobs);
  MainDlg& w = Build();
  Child<QPushButton>("conncetbtn")->click();
  EXPECT_EQ(boxes, (QStringList{QString::fromUtf8("主板的回复无法读取，与主板的通信没有完成。请检查主板和网络连接。"),
                                QString::fromUtf8("小车参数是临时的!")}));
  EXPECT_TRUE(w.m_isConnected);
  EXPECT_GE(board->CountFrames(NET_CMD_GET_PARA), 2u) << "the probe and the parameter read";
}

// A board that answers every frame with random bytes holds each read of the
// connect to its limit. The operator can still leave, by the close button
// or the tray's exit: the question comes, Cancel lets the connect go on,
// OK abandons it at once; nothing more is read, started or warned about.
TEST_F(Connect, LeavingDuringAConnectToABoardOfGarbageAsksAbandonsAndReadsNothingMore) {
  struct Case {
    const char* what;
    int k;
    std::function<void(MainDlg&)> leave;
  };
  const Case cases[] = {
      {"the close button", 5, [](MainDlg& w) { QTest::mouseClick(testgui::NamedChild<QPushButton>(&w, "closeButton"), Qt::LeftButton); }},
      {"the tray's exit", 6,
       [](MainDlg& w) {
         QMenu* menu = w.m_trayMenu;
         QAction* exit = menu->actions().at(1);
         menu->popup(w.geometry().center());
         EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
         QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(exit).center());
       }},
  };
  const QString question = QString::fromUtf8("正在与主板通信,确定退出?");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Setup(c.k);
    SetBoard(0x00, 0);  // a working board would warn of its carriage parameters
    board->AnswerWithGarbage(true);
    MainDlg& w = Build();
    boxes.clear();
    InitLog();  // the log read below, in this test's folder
    const size_t abandonedBefore = testenv::LoggedAbandonedCommandJobs();
    int answers = 0;
    SetMessageBoxHookForTests([&](const QString& message, const QString&) {
      boxes << message;
      return answers++ == 0 ? 0 : 1;  // Cancel first, then OK
    });

    // The first leave once the first read is on the wire, answered Cancel;
    // the second once the board has heard more of it, answered OK.
    size_t framesAtCancel = 0;
    bool stayedAfterCancel = false;
    std::chrono::steady_clock::time_point leftAt;
    QTimer leave;
    QObject::connect(&leave, &QTimer::timeout, [&] {
      if (board->CountFrames(NET_CMD_UPDATE_PARA) == 0) return;
      if (answers == 0) {
        framesAtCancel = board->Frames().size();
        c.leave(w);
        stayedAfterCancel = w.isVisible() && BoardActionRunning();
      } else if (answers == 1 && board->Frames().size() > framesAtCancel) {
        leftAt = std::chrono::steady_clock::now();
        c.leave(w);
        leave.stop();
      }
    });
    leave.start(10);
    Child<QPushButton>("conncetbtn")->click();
    const auto took = std::chrono::steady_clock::now() - leftAt;
    leave.stop();
    std::printf("[leave] %s: the connect returned %lld ms after OK\n", c.what,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));

    EXPECT_TRUE(stayedAfterCancel) << "Cancel keeps the window and the connect";
    EXPECT_EQ(boxes, (QStringList{question, question})) << "no warning, no word of the replies";
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(testenv::LoggedAbandonedCommandJobs(), abandonedBefore + 1) << "the waiting read ended by the abandon";
    // Only the probe and the first read (the carriage configuration) reached
    // the board.
    EXPECT_EQ(board->CountFrames(NET_CMD_GET_PARA), 1u);
    size_t otherReads = board->CountFrames(100) + board->CountFrames(NET_CMD_READ_WAVETABLE);
    for (const simboard::Frame& f : board->FramesWithCode(NET_CMD_UPDATE_PARA))
      if (f.head[4] != 237 || f.head[5] != 171) ++otherReads;
    EXPECT_EQ(otherReads, 0u);
    EXPECT_EQ(ServersStarted(), 0);
    EXPECT_FALSE(StatusTickThreadRunning());
    EXPECT_FALSE(BoardActionRunning());

    window.reset();
    second.reset();
    board->Stop();
    board.reset();
    AllowBoardActionsForTests();
  }
}

}  // namespace
