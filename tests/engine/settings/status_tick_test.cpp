#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/settings/log.h"
#include "engine/settings/status_tick.h"
#include "platform/window_message.h"
#include "tests/support/test_env.h"

namespace {
using namespace std::chrono_literals;

// Windows by title; records every post.
class RecordingWindows final : public platform::WindowMessageService {
 public:
  platform::WindowHandle Find(const std::string& title) override {
    std::lock_guard<std::mutex> l(mu);
    ++finds;
    return title == present ? 42 : 0;
  }
  bool Post(platform::WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) override {
    std::lock_guard<std::mutex> l(mu);
    posts.push_back({w, m, wp, lp});
    return w == 42;
  }
  size_t Count() {
    std::lock_guard<std::mutex> l(mu);
    return posts.size();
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
  ASSERT_EQ(StartStatusTickThread(), 1);
  EXPECT_EQ(StatusTickState.load(), 1);
  EXPECT_EQ(StartStatusTickThread(), 0) << "one thread at a time";
  const auto started = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(230ms);
  const size_t n = windows.Count();
  // A loaded machine may oversleep: the bound follows the time that passed.
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  EXPECT_GE(n, 3u);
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
  StartStatusTickThread();
  StatusTickState = 2;
  std::this_thread::sleep_for(60ms);  // a tick in flight may still land
  size_t before = windows.Count();
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(windows.Count(), before) << "state 2 holds";
  EXPECT_TRUE(StatusTickThreadRunning());
  StatusTickState = 1;
  UiStatusFlags[4] = 1;
  std::this_thread::sleep_for(60ms);
  before = windows.Count();
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(windows.Count(), before) << "the error box holds";
  UiStatusFlags[4] = 0;
  std::this_thread::sleep_for(150ms);
  EXPECT_GT(windows.Count(), before);
}

TEST_F(StatusTick, StateZeroEndsTheThreadWithoutAFinalPostAndANewConnectRestartsIt) {
  ScaleStatusTickTimingForTests(1.0);  // the real 800 ms
  StartStatusTickThread();
  std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(StatusTickThreadRunning());
  const auto t0 = std::chrono::steady_clock::now();
  StatusTickState = 0;  // as the main window does it: no wake-up
  while (StatusTickThreadRunning() && std::chrono::steady_clock::now() - t0 < 2s) std::this_thread::sleep_for(5ms);
  const auto waited = std::chrono::steady_clock::now() - t0;
  EXPECT_FALSE(StatusTickThreadRunning());
  EXPECT_LT(waited, 800ms + 100ms);
  StopStatusTickThread();
  EXPECT_EQ(windows.Count(), 0u);
  ScaleStatusTickTimingForTests(0.05);
  EXPECT_EQ(StartStatusTickThread(), 1);
  std::this_thread::sleep_for(100ms);
  EXPECT_GE(windows.Count(), 1u);
}

TEST_F(StatusTick, WindowMissingAtStartIsNotLookedForAgain) {
  windows.present = "Other";
  StartStatusTickThread();
  std::this_thread::sleep_for(30ms);
  windows.present = "Lumora";
  std::this_thread::sleep_for(120ms);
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
