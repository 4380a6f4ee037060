#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/settings/status_tick.h"
#include "platform/gui/window_messages_qt.h"
#include "platform/window_message.h"
#include "tests/support/test_env.h"

namespace {

// A top-level window that keeps the window messages it receives.
class MessageWindow final : public QWidget {
 public:
  explicit MessageWindow(const QString& title) { setWindowTitle(title); }
  std::vector<uint32_t> messages;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == platform::WindowMessageEvent::EventType()) {
      messages.push_back(static_cast<platform::WindowMessageEvent*>(e)->message());
      return true;
    }
    return QWidget::event(e);
  }
};

// Passes finds and posts on to the Qt service, counts the posts and runs
// `onPost` (set before the tick thread starts) on the tick thread after
// each, so a test changes the state at a known point of the thread's loop.
class CountingService final : public platform::WindowMessageService {
 public:
  explicit CountingService(platform::WindowMessageService& inner) : inner_(inner) {}
  platform::WindowHandle Find(const std::string& title) override { return inner_.Find(title); }
  bool Post(platform::WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) override {
    const bool ok = inner_.Post(w, m, wp, lp);
    const size_t n = ++posts;
    if (onPost) onPost(n);
    return ok;
  }
  std::atomic<size_t> posts{0};
  std::function<void(size_t)> onPost;

 private:
  platform::WindowMessageService& inner_;
};

constexpr int kLivenessMs = static_cast<int>(std::chrono::milliseconds(testenv::kLiveness).count());

class StatusTickWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ScaleStatusTickTimingForTests(0.05);  // 40 ms ticks
    UiStatusFlags[4] = 0;
  }
  void TearDown() override {
    StopStatusTickThread();
    platform::SetWindowMessageService(nullptr);
    ScaleStatusTickTimingForTests(1.0);
    UiStatusFlags[4] = 0;
  }
};

TEST_F(StatusTickWindow, TicksReachOnlyTheWindowTitledExactlyLumora) {
  MessageWindow main("Lumora");
  MessageWindow other("Lumora - settings");
  main.show();
  other.show();
  platform::QtWindowMessageService service;
  CountingService counting(service);
  // The third post holds the ticks; the fifth (after the holds are lifted)
  // ends the thread as the main window does, without a wake-up.
  counting.onPost = [](size_t n) {
    if (n == 3) StatusTickState = 2;
    if (n == 5) StatusTickState = 0;
  };
  platform::SetWindowMessageService(&counting);
  struct StopFirst {  // the thread ends before the services go, however the test ends
    ~StopFirst() {
      StopStatusTickThread();
      platform::SetWindowMessageService(nullptr);
    }
  } stopFirst;
  ASSERT_EQ(StartStatusTickThread(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return main.messages.size() >= 3; }, kLivenessMs));
  for (uint32_t m : main.messages) EXPECT_EQ(m, 1225u);
  EXPECT_TRUE(other.messages.empty());

  // Held while the state is 2, and while the error box is shown (set before
  // the state, so no tick finds state 1 without it).
  QTest::qWait(150);
  EXPECT_EQ(counting.posts.load(), 3u);
  EXPECT_EQ(main.messages.size(), 3u);
  UiStatusFlags[4] = 1;
  StatusTickState = 1;
  QTest::qWait(150);
  EXPECT_EQ(counting.posts.load(), 3u);
  EXPECT_EQ(main.messages.size(), 3u);
  UiStatusFlags[4] = 0;
  ASSERT_TRUE(QTest::qWaitFor([&] { return main.messages.size() > 3; }, kLivenessMs));

  // State 0 ends the thread, and nothing reaches the window after what was
  // posted before.
  EXPECT_TRUE(QTest::qWaitFor([] { return !StatusTickThreadRunning(); }, kLivenessMs));
  EXPECT_EQ(counting.posts.load(), 5u);
  EXPECT_TRUE(QTest::qWaitFor([&] { return main.messages.size() == 5u; }, kLivenessMs));
  QTest::qWait(30);
  EXPECT_EQ(main.messages.size(), 5u) << "no message after the end";
  EXPECT_TRUE(other.messages.empty());
}

TEST_F(StatusTickWindow, FindsRenamedWindowsAndForgetsDestroyedOnes) {
  platform::QtWindowMessageService service;
  auto window = std::make_unique<MessageWindow>("Start");
  window->show();
  EXPECT_EQ(platform::FindWindowByTitle("Lumora"), 0u);
  window->setWindowTitle("Lumora");
  const platform::WindowHandle h = platform::FindWindowByTitle("Lumora");
  ASSERT_NE(h, 0u);
  EXPECT_TRUE(platform::PostWindowMessage(h, 1224));
  // The message reaches the window through two posted events.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->messages.empty(); }, kLivenessMs));
  QTest::qWait(20);
  ASSERT_EQ(window->messages.size(), 1u);
  EXPECT_EQ(window->messages[0], 1224u);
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
