#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/board_action.h"
#include "platform/gui/message_presenter_qt.h"
#include "platform/message.h"
#include "tests/support/gui/modal_driver.h"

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

}  // namespace
