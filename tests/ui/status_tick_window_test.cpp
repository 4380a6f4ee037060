/*
 * Checks that the status tick thread posts its window message only to the top-level window whose
 * title matches exactly, and that it holds while the state is 2 or the fifth status flag is set.
 * It also checks that state 0 stops the thread within one tick. The Qt window message service is
 * checked too: it finds windows by their current title, forgets destroyed ones, and finds nothing
 * while no service object exists. MessageWindow records every message event it gets, so each test
 * counts deliveries directly. The fixture speeds up the tick timing and clears the flag; TearDown
 * always stops the thread, so a failed test cannot leave it posting into the next one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/settings/status_tick.h"
#include "platform/gui/window_messages_qt.h"
#include "platform/window_message.h"

namespace {

// A top-level window that keeps the window messages it receives.
class MessageWindow final : public QWidget {
 public:
  explicit MessageWindow(const QString& title) { setWindowTitle(title); }
  std::vector<uint32_t> messages;

 protected:
  // Takes the custom message event and records its value, returning true so it counts as handled;
  // every other event goes on to QWidget so showing and painting still work.
  bool event(QEvent* e) override {
    if (e->type() == platform::WindowMessageEvent::EventType()) {
      messages.push_back(static_cast<platform::WindowMessageEvent*>(e)->message());
      return true;
    }
    return QWidget::event(e);
  }
};

class StatusTickWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ScaleStatusTickTimingForTests(0.05);  // 40 ms ticks
    UiStatusFlags[4] = 0;
  }
  void TearDown() override {
    // Stopping comes before the timing is reset, so the next test starts with no thread and
    // full-scale timing.
    StopStatusTickThread();
    ScaleStatusTickTimingForTests(1.0);
    UiStatusFlags[4] = 0;
  }
};

TEST_F(StatusTickWindow, TicksReachOnlyTheWindowTitledExactlyLumora) {
  MessageWindow main("Lumora");
  MessageWindow other("Lumora - settings");
  main.show();
  other.show();
  // The service must exist before ticks are posted; the last test shows that without one no window
  // is found.
  platform::QtWindowMessageService service;
  ASSERT_EQ(StartStatusTickThread(), 1);
  // At the scaled interval 250 ms is about six ticks, so asking for at least three leaves room for
  // a slow start.
  QTest::qWait(250);
  EXPECT_GE(main.messages.size(), 3u);
  for (uint32_t m : main.messages) EXPECT_EQ(m, 1225u);
  EXPECT_TRUE(other.messages.empty());

  // Held while the state is 2, and while the error box is shown.
  StatusTickState = 2;
  // The short wait lets a tick already under way arrive before the count is taken; the next 150
  // ms, several ticks, must then add nothing.
  QTest::qWait(60);
  size_t held = main.messages.size();
  QTest::qWait(150);
  EXPECT_EQ(main.messages.size(), held);
  StatusTickState = 1;
  UiStatusFlags[4] = 1;
  QTest::qWait(60);
  held = main.messages.size();
  QTest::qWait(150);
  EXPECT_EQ(main.messages.size(), held);
  UiStatusFlags[4] = 0;
  QTest::qWait(150);
  EXPECT_GT(main.messages.size(), held);

  // State 0 ends the thread within one tick.
  ScaleStatusTickTimingForTests(1.0);
  const auto t0 = std::chrono::steady_clock::now();
  StatusTickState = 0;
  // The 2 s cap turns a thread that never stops into a failure instead of a hang.
  while (StatusTickThreadRunning() && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(2))
    QTest::qWait(10);
  EXPECT_FALSE(StatusTickThreadRunning());
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(900));
  held = main.messages.size();
  QTest::qWait(30);
  EXPECT_EQ(main.messages.size(), held) << "no message after the end";
}

TEST_F(StatusTickWindow, FindsRenamedWindowsAndForgetsDestroyedOnes) {
  platform::QtWindowMessageService service;
  auto window = std::make_unique<MessageWindow>("Start");
  window->show();
  // The lookup uses the title the window has now: "Start" does not match, and the rename below
  // does.
  EXPECT_EQ(platform::FindWindowByTitle("Lumora"), 0u);
  window->setWindowTitle("Lumora");
  const platform::WindowHandle h = platform::FindWindowByTitle("Lumora");
  ASSERT_NE(h, 0u);
  EXPECT_TRUE(platform::PostWindowMessage(h, 1224));
  // Until it arrives (the first window of a process may take long to show
  // on a loaded machine); the bound only keeps a lost message from hanging.
  for (int i = 0; i < 1000 && window->messages.empty(); ++i) QTest::qWait(10);
  ASSERT_EQ(window->messages.size(), 1u);
  EXPECT_EQ(window->messages[0], 1224u);
  // Destroying the window must drop it from the service: the title then finds nothing and posting
  // to the old handle fails.
  window.reset();
  EXPECT_EQ(platform::FindWindowByTitle("Lumora"), 0u);
  EXPECT_FALSE(platform::PostWindowMessage(h, 1225));
}

TEST_F(StatusTickWindow, WithoutTheServiceNothingIsFound) {
  MessageWindow main("Lumora");
  main.show();
  EXPECT_EQ(platform::FindWindowByTitle("Lumora"), 0u);
}

}  // namespace
