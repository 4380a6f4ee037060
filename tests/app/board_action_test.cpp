#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

#include "app/board_action.h"
#include "app/message_box.h"
#include "engine/link/command_jobs.h"
#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "platform/command_runner.h"
#include "platform/gui/message_presenter_qt.h"
#include "platform/message.h"
#include "platform/net_query.h"
#include "tests/support/gui/english.h"
#include "tests/support/gui/modal_driver.h"
#include "tests/support/log_lines.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"

namespace {

// A board call that blocks until the test lets it go (bounded, so a broken
// test does not hang the suite).
class Gate {
 public:
  void Open() { open_ = true; }
  int Wait(int result) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!open_ && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return result;
  }

 private:
  std::atomic<bool> open_{false};
};

TEST(BoardAction, TheWindowStaysAliveButTakesNoInputWhileTheCallBlocks) {
  QWidget window;
  window.setWindowTitle("Lumora");
  auto* button = new QPushButton("go", &window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });

  Gate gate;
  int ticks = 0;
  int refused = 0;
  bool runningSeen = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (++ticks == 3) {
      QTest::mouseClick(button, Qt::LeftButton);
      refused = RunBoardAction("second", [] { return 1; });
      runningSeen = BoardActionRunning();
      gate.Open();
    }
  });
  timer.start(5);
  EXPECT_EQ(RunBoardAction("blocking", [&] { return gate.Wait(42); }), 42);
  timer.stop();
  EXPECT_GE(ticks, 3);  // timers fired while the call blocked
  EXPECT_EQ(clicks, 0);  // the click reached nothing
  EXPECT_EQ(refused, kBoardActionRefused);
  EXPECT_TRUE(runningSeen);
  EXPECT_FALSE(BoardActionRunning());

  // Afterwards the window takes input again and actions run.
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(RunBoardAction("again", [] { return -3; }), -3);
}

// What the GUI thread shows while the worker is inside the call: sampled by
// a timer of the action's event loop while the worker waits for that very
// sample (a latch), so the sample is taken while the call runs.
struct CursorSample {
  bool taken = false;
  bool overridden = false;
  Qt::CursorShape shape = Qt::ArrowCursor;
  int refused = 0;
};

int SampleCursorWhileRunning(CursorSample& sample, int result, bool tryASecondAction) {
  Gate latch;
  QTimer::singleShot(0, [&] {
    if (QCursor* c = QApplication::overrideCursor()) {
      sample.overridden = true;
      sample.shape = c->shape();
    }
    if (tryASecondAction) sample.refused = RunBoardAction("second", [] { return 1; });
    sample.taken = true;
    latch.Open();
  });
  return RunBoardAction("sampled", [&] { return latch.Wait(result); });
}

TEST(BoardAction, TheWaitCursorShowsWhileTheCallRunsAndGoesOnEveryEnd) {
  struct Case {
    const char* what;
    int result;
    bool second;
  };
  const Case cases[] = {
      {"a call that succeeds", 1, false},
      {"a call that fails", 0, false},
      {"a call with a negative result", -7, false},
      {"a second action refused while the first runs", 1, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(QApplication::overrideCursor(), nullptr) << c.what;
    CursorSample sample;
    EXPECT_EQ(SampleCursorWhileRunning(sample, c.result, c.second), c.result) << c.what;
    ASSERT_TRUE(sample.taken) << c.what;
    EXPECT_TRUE(sample.overridden) << c.what;
    EXPECT_EQ(sample.shape, Qt::WaitCursor) << c.what;
    if (c.second) {
      EXPECT_EQ(sample.refused, kBoardActionRefused) << c.what;
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.what << ": the cursor is back";
  }
  // A refused action alone leaves the cursor as it was, and a cursor some
  // other code set around the action is still there afterwards.
  QApplication::setOverrideCursor(Qt::CrossCursor);
  CursorSample sample;
  EXPECT_EQ(SampleCursorWhileRunning(sample, 5, true), 5);
  EXPECT_EQ(sample.shape, Qt::WaitCursor);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
  QApplication::restoreOverrideCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(BoardAction, AnEngineMessageFromTheWorkerIsShownAndAnswered) {
  platform::SetMessageHook(nullptr);  // the real presenter, not the recorder
  platform::QtMessagePresenter presenter;
  testgui::ModalDriver driver;
  QString text, caption;
  driver.Then([&](QWidget* box) {
    auto* message = qobject_cast<QMessageBox*>(box);
    ASSERT_NE(message, nullptr);
    text = message->text();
    caption = message->windowTitle();
    QTest::mouseClick(message->button(QMessageBox::Ok), Qt::LeftButton);
  });
  std::atomic<bool> answered{false};
  const int result = RunBoardAction("message", [&] {
    platform::ShowMessage("错误:打印超宽", "Tip");
    answered = true;
    return 1;
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(answered);
  EXPECT_EQ(driver.Pending(), 0u);
  EXPECT_EQ(text, "错误:打印超宽");
  EXPECT_EQ(caption, "Tip");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(BoardAction, AWorkerWaitingOnABoxIsReleasedWhenThePresenterGoes) {
  platform::SetMessageHook(nullptr);
  auto presenter = std::make_unique<platform::QtMessagePresenter>();
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    platform::ShowMessage("late", "Tip");
    returned = true;
  });
  // Give the worker time to post its box, then drop the presenter unanswered.
  for (int i = 0; i < 50 && !returned; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  presenter.reset();
  worker.join();
  EXPECT_TRUE(returned);
}

// A window that counts the close requests that reach it.
class CloseCounter final : public QWidget {
 public:
  int closes = 0;

 protected:
  void closeEvent(QCloseEvent* event) override {
    ++closes;
    QWidget::closeEvent(event);
  }
};

// The ways out that the window marks (its close button, the tray's menu,
// its close requests) stay usable while a call blocks; every other input
// and another window's close request are still refused.
TEST(BoardAction, TheMarkedWaysOutStayUsableWhileTheCallBlocks) {
  CloseCounter window;
  auto* plain = new QPushButton("plain", &window);
  auto* closeButton = new QPushButton("x", &window);
  closeButton->move(0, 40);
  KeepUsableDuringBoardActions(closeButton);
  KeepClosableDuringBoardActions(&window);
  CloseCounter other;
  QMenu tray;
  QAction* exit = tray.addAction("exit");
  KeepUsableDuringBoardActions(&tray);
  window.show();
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  int plainClicks = 0, closeClicks = 0, exits = 0;
  QObject::connect(plain, &QPushButton::clicked, [&] { ++plainClicks; });
  QObject::connect(closeButton, &QPushButton::clicked, [&] { ++closeClicks; });
  QObject::connect(exit, &QAction::triggered, [&] { ++exits; });

  Gate gate;
  bool otherStayed = false;
  QTimer::singleShot(0, [&] {
    QTest::mouseClick(plain, Qt::LeftButton);
    QTest::mouseClick(closeButton, Qt::LeftButton);
    tray.popup(QPoint(200, 200));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&tray));
    QTest::mouseClick(&tray, Qt::LeftButton, {}, tray.actionGeometry(exit).center());
    other.close();
    otherStayed = other.isVisible();
    window.close();
    gate.Open();
  });
  EXPECT_EQ(RunBoardAction("blocking", [&] { return gate.Wait(7); }), 7);
  EXPECT_EQ(plainClicks, 0);
  EXPECT_EQ(closeClicks, 1);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(window.closes, 1) << "the close request reached the window";
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(other.closes, 0) << "refused, not dropped";
  EXPECT_TRUE(otherStayed);
  EXPECT_TRUE(other.isVisible());
  // Afterwards the other window closes as always.
  other.close();
  EXPECT_EQ(other.closes, 1);
  EXPECT_FALSE(other.isVisible());
}

// The link towards a simulated board on loopback for the actions below,
// with no command runner or adapter of this machine involved.
class BoardActionOnBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetRunnerForTests(&runner_);
    platform::SetNetQueryForTests(&net_);
    SetMessageBoxHookForTests([this](const QString& message, const QString& title) {
      boxes << message;
      EXPECT_TRUE(title.isEmpty());
      return 1;
    });
  }
  void TearDown() override {
    if (board) board->Stop();
    AllowBoardActionsForTests();
    SetMessageBoxHookForTests(nullptr);
    platform::SetRunnerForTests(nullptr);
    platform::SetNetQueryForTests(nullptr);
    ScaleLinkTimingForTests(1.0);
  }
  void StartBoard(int k) {
    const std::string address = "127.0." + std::to_string(k) + ".25";
    board = std::make_unique<simboard::SimBoard>(address);
    ASSERT_TRUE(board->Start()) << address;
    UpdateIPAddr(address.c_str());
    UpdateLocalIPAddr("127.0.0.1");
  }

  platform::RecordingRunner runner_;
  platform::FakeNetQuery net_;
  std::unique_ptr<simboard::SimBoard> board;
  QStringList boxes;
};

// Leaving while a connect's reads wait on a board that answers garbage:
// the command job that waits ends long before its own limit, the reads
// after it never start, and no later action runs.
TEST_F(BoardActionOnBoard, AbandoningEndsTheRunningCommandJobAndStartsNoOther) {
  StartBoard(62);
  board->AnswerWithGarbage(true);
  SetLinkTimingForTests(LinkTiming{});  // on its own the job would wait 88 s
  QTimer abandon;
  QObject::connect(&abandon, &QTimer::timeout, [&] {
    if (board->Frames().empty()) return;
    abandon.stop();
    AbandonBoardActions();
  });
  abandon.start(5);
  int reads = 0;
  InitLog();  // the log read below, in this test's folder
  const size_t abandonedBefore = testenv::LoggedAbandonedCommandJobs();
  const auto start = std::chrono::steady_clock::now();
  const int result = RunBoardAction("reads", [&] {
    ++reads;
    UL_UpdateParaMode(UPDATE_PARA_CARRIAGE_READ);
    UL_GetPara();
    return 1;
  });
  const auto took = std::chrono::steady_clock::now() - start;
  std::printf("[abandon] the action returned %lld ms after it started\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
  EXPECT_EQ(testenv::LoggedAbandonedCommandJobs(), abandonedBefore + 1) << "ended by the abandon, not by its own limit";
  EXPECT_EQ(result, kBoardActionRefused);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(board->CountFrames(NET_CMD_GET_PARA), 0u) << "the read after the abandoned one never started";
  EXPECT_TRUE(boxes.isEmpty()) << "nothing is told of an abandoned action";
  EXPECT_TRUE(BoardActionsAbandoned());

  int later = 0;
  EXPECT_EQ(RunBoardAction("later", [&] { return ++later; }), kBoardActionRefused);
  EXPECT_EQ(later, 0);

  AllowBoardActionsForTests();
  EXPECT_EQ(RunBoardAction("allowed", [&] { return ++later; }), 1);
}

// A command job that fails because none of the board's replies could be
// read is told, once per action however many of its jobs fail so, in the
// language chosen; a silent or refusing board is not.
TEST_F(BoardActionOnBoard, UnreadableRepliesAreToldOncePerActionInTheChosenLanguage) {
  StartBoard(63);
  // A job that waits on the board gives up after 4 of its 22 rounds: the
  // cases wait on many.
  ScaleLinkTimingForTests(0.01 * testenv::SlowFactor());
  LinkTiming shortJobs = LinkTimes();
  shortJobs.excuseRounds = 4;
  SetLinkTimingForTests(shortJobs);
  const QString chinese = QString::fromUtf8("主板的回复无法读取，与主板的通信没有完成。请检查主板和网络连接。");
  const QString english = "The mainboard's replies could not be read, so the exchange with it did not complete. "
                          "Please check the mainboard and the network connection.";
  struct Case {
    const char* what;
    bool garbage;
    simboard::Reply reply;
    bool inEnglish;
    QStringList told;
  };
  const Case cases[] = {
      {"random bytes", true, simboard::Reply::Ok(), false, {chinese}},
      {"random bytes, English chosen", true, simboard::Reply::Ok(), true, {english}},
      {"no reply", false, simboard::Reply::Silent(), false, {}},
      {"refused", false, simboard::Reply::Refuse(2), false, {}},
      {"accepted", false, simboard::Reply::Ok(), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<testgui::English> translation;
    if (c.inEnglish) translation = std::make_unique<testgui::English>();
    board->ClearScripts();
    board->AnswerWithGarbage(c.garbage);
    board->Script({NET_CMD_UPDATE_PARA}, c.reply, -1);
    boxes.clear();
    // Three reads in one action, as a connect makes them.
    RunBoardAction("reads", [] {
      for (int i = 0; i < 3; ++i) UL_UpdateParaMode(UPDATE_PARA_CARRIAGE_READ);
      return 1;
    });
    EXPECT_EQ(boxes, c.told);
    EXPECT_GE(board->CountFrames(NET_CMD_UPDATE_PARA), 3u);
  }

  // Several actions of one handler tell once between them.
  board->ClearScripts();
  board->AnswerWithGarbage(true);
  boxes.clear();
  {
    BoardActionGroup group;
    for (int i = 0; i < 2; ++i) RunBoardAction("read", [] { return UL_UpdateParaMode(UPDATE_PARA_CARRIAGE_READ); });
  }
  EXPECT_EQ(boxes, QStringList{chinese});
}

}  // namespace
