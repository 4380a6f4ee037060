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
