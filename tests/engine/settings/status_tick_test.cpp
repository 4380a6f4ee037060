#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/settings/log.h"
#include "engine/settings/status_tick.h"
#include "platform/window_message.h"
#include "tests/support/test_env.h"

namespace {
using namespace std::chrono_literals;

// Windows by title; records every post. `onPost` runs on the tick thread
// after a post is recorded, so a test can change the state at a known point
// of the thread's loop instead of racing a tick in flight.
class RecordingWindows final : public platform::WindowMessageService {
 public:
  platform::WindowHandle Find(const std::string& title) override {
    std::lock_guard<std::mutex> l(mu);
    ++finds;
    return title == present ? 42 : 0;
  }
  bool Post(platform::WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) override {
    std::function<void(size_t)> hook;
    size_t n = 0;
    {
      std::lock_guard<std::mutex> l(mu);
      posts.push_back({w, m, wp, lp});
      n = posts.size();
      hook = onPost;
    }
    if (hook) hook(n);
    return w == 42;
  }
  size_t Count() {
    std::lock_guard<std::mutex> l(mu);
    return posts.size();
  }
  int Finds() {
    std::lock_guard<std::mutex> l(mu);
    return finds;
  }
  void OnPost(std::function<void(size_t)> hook) {
    std::lock_guard<std::mutex> l(mu);
    onPost = std::move(hook);
  }
  struct Post_ {
    platform::WindowHandle w;
    uint32_t m;
    uintptr_t wp;
    intptr_t lp;
  };
  std::mutex mu;
  std::string present = "Lumora";
  int finds = 0;
  std::vector<Post_> posts;
  std::function<void(size_t)> onPost;
};

class StatusTick : public ::testing::Test {
 protected:
  void SetUp() override {
    ScaleStatusTickTimingForTests(0.05);  // 40 ms ticks
    platform::SetWindowMessageService(&windows);
    UiStatusFlags[4] = 0;
  }
  void TearDown() override {
    StopStatusTickThread();
    EXPECT_FALSE(StatusTickThreadRunning());
    platform::SetWindowMessageService(nullptr);
    ScaleStatusTickTimingForTests(1.0);
    UiStatusFlags[4] = 0;
  }
  RecordingWindows windows;
};

TEST_F(StatusTick, PostsMessage1225ToTheWindowEveryTick) {
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(StartStatusTickThread(), 1);
  EXPECT_EQ(StatusTickState.load(), 1);
  EXPECT_EQ(StartStatusTickThread(), 0) << "one thread at a time";
  ASSERT_TRUE(testenv::WaitUntil([&] { return windows.Count() >= 3; }));
  const size_t n = windows.Count();
  // The posts so far never outnumber the ticks that fit in the time that
  // passed (however long a loaded machine took).
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  EXPECT_LE(n, static_cast<size_t>(waited / 40ms) + 1) << "no more than one post per tick";
  std::lock_guard<std::mutex> l(windows.mu);
  EXPECT_EQ(windows.finds, 1) << "the window is looked for once";
  for (const auto& p : windows.posts) {
    EXPECT_EQ(p.w, 42u);
    EXPECT_EQ(p.m, 1225u);
    EXPECT_NE(p.wp, 0u);
    EXPECT_EQ(p.lp, 0);
  }
}

TEST_F(StatusTick, GetStatusTickStateReportsTheStateByte) {
  EXPECT_EQ(GetStatusTickState(), 0);
  StartStatusTickThread();
  EXPECT_EQ(GetStatusTickState(), 1);
  StatusTickState = 2;
  EXPECT_EQ(GetStatusTickState(), 2);
  StopStatusTickThread();
  EXPECT_EQ(GetStatusTickState(), 0);
}

TEST_F(StatusTick, HoldStateAndErrorBoxSuppressTicksAndResumeAfter) {
  // The hold is set from inside the second post: every tick after it finds
  // the state 2.
  windows.OnPost([](size_t n) {
    if (n == 2) StatusTickState = 2;
  });
  StartStatusTickThread();
  ASSERT_TRUE(testenv::WaitUntil([] { return StatusTickState.load() == 2; }));
  std::this_thread::sleep_for(150ms);  // a few ticks on an idle machine
  EXPECT_EQ(windows.Count(), 2u) << "state 2 holds";
  EXPECT_TRUE(StatusTickThreadRunning());
  // The error box first, then the state: no tick sees state 1 without it.
  UiStatusFlags[4] = 1;
  StatusTickState = 1;
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(windows.Count(), 2u) << "the error box holds";
  UiStatusFlags[4] = 0;
  EXPECT_TRUE(testenv::WaitUntil([&] { return windows.Count() > 2; })) << "ticks resume";
}

TEST_F(StatusTick, StateZeroEndsTheThreadWithoutAFinalPostAndANewConnectRestartsIt) {
  ScaleStatusTickTimingForTests(1.0);
  EXPECT_EQ(StatusTickTimes().tickPeriod, 800ms);
  ScaleStatusTickTimingForTests(0.05);
  // As the main window does it, with no wake-up; set from inside the first
  // post, so no tick is under way when the state changes.
  windows.OnPost([](size_t n) {
    if (n == 1) StatusTickState = 0;
  });
  ASSERT_EQ(StartStatusTickThread(), 1);
  EXPECT_TRUE(StatusTickThreadRunning()) << "running as soon as it is started";
  EXPECT_TRUE(testenv::WaitUntil([] { return !StatusTickThreadRunning(); })) << "the thread ends by itself";
  EXPECT_EQ(windows.Count(), 1u) << "no post once the state is 0";
  StopStatusTickThread();
  EXPECT_EQ(windows.Count(), 1u);
  windows.OnPost(nullptr);
  EXPECT_EQ(StartStatusTickThread(), 1);
  EXPECT_TRUE(testenv::WaitUntil([&] { return windows.Count() >= 2; }));
}

TEST_F(StatusTick, WindowMissingAtStartIsNotLookedForAgain) {
  windows.present = "Other";
  StartStatusTickThread();
  ASSERT_TRUE(testenv::WaitUntil([&] { return windows.Finds() == 1; }));
  {
    std::lock_guard<std::mutex> l(windows.mu);
    windows.present = "Lumora";
  }
  std::this_thread::sleep_for(120ms);  // a few ticks on an idle machine
  EXPECT_TRUE(StatusTickThreadRunning());
  std::lock_guard<std::mutex> l(windows.mu);
  EXPECT_EQ(windows.finds, 1);
  for (const auto& p : windows.posts) EXPECT_EQ(p.w, 0u);
}

TEST(KeepMoveTask, SendsRequestedMovesUntilStopped) {
  InitLog();
  ScaleStatusTickTimingForTests(0.01);
  gKeepMoveCarRequest = 1;
  gKeepMoveAuxRequest = 1;
  gKeepMoveStopRequest = 0;
  std::thread t([] { EXPECT_EQ(KeepMoveTask_HWND(nullptr, nullptr, nullptr, nullptr), 1); });
  std::this_thread::sleep_for(30ms);
  gKeepMoveStopRequest = 1;
  t.join();
  gKeepMoveCarRequest = 0;
  gKeepMoveAuxRequest = 0;
  gKeepMoveStopRequest = 0;
  ScaleStatusTickTimingForTests(1.0);
  const std::string log = testenv::ReadFile(LogFilePath());
  EXPECT_NE(log.find("KeepMoveTask_HWND\n"), std::string::npos);
  EXPECT_NE(log.find("------------------send left task end\r\n"), std::string::npos);
  EXPECT_NE(log.find("KeepMoveTask_HWND end\n"), std::string::npos);
}

}  // namespace
