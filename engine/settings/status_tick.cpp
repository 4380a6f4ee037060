#include "engine/settings/status_tick.h"

#include <QDebug>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/settings/board_calls.h"
#include "engine/settings/log.h"
#include "platform/window_message.h"

std::atomic<uint8_t> StatusTickState{0};

uint8_t GetStatusTickState() { return StatusTickState.load(); }

std::atomic<int32_t> gKeepMoveCarRequest{0};
std::atomic<int32_t> gKeepMoveAuxRequest{0};
std::atomic<int32_t> gKeepMoveStopRequest{0};

namespace {
StatusTickTiming g_tickTiming;
std::mutex g_tickMutex;              // the thread object and the wake-up
std::condition_variable g_wake;  // a stop need not wait out the 800 ms
std::thread g_thread;
std::atomic<bool> g_bodyRunning{false};

// Waits one tick period, or less when StopStatusTickThread wakes it.
void WaitTick() {
  std::unique_lock<std::mutex> lock(g_tickMutex);
  g_wake.wait_for(lock, g_tickTiming.tickPeriod, [] { return StatusTickState.load() == 0; });
}
}  // namespace

const StatusTickTiming& StatusTickTimes() { return g_tickTiming; }

void ScaleStatusTickTimingForTests(double factor) {
  StatusTickTiming d;
  g_tickTiming.tickPeriod = std::chrono::milliseconds(static_cast<int64_t>(d.tickPeriod.count() * factor));
  g_tickTiming.keepMovePeriod = std::chrono::milliseconds(static_cast<int64_t>(d.keepMovePeriod.count() * factor));
}

unsigned StatusTickThread(void*) {
  // Found once: a window that appears later is not looked for again.
  const platform::WindowHandle window = platform::FindWindowByTitle(kMainWindowTitle);
  // Its address travels as the first parameter; the receiver does not read it.
  uint8_t block[128];
  std::memset(block, 0, sizeof block);
  for (;;) {
    WaitTick();
    const uint8_t state = StatusTickState.load();
    if (state == 0) {
      g_bodyRunning = false;
      return 0;
    }
    if (state == 2) continue;
    if (UiStatusFlags[4].load() == 1) continue;
    platform::PostWindowMessage(window, WM_PRINTER_STATUS, reinterpret_cast<uintptr_t>(block), 0);
  }
}

int StartStatusTickThread() {
  if (StatusTickState.load() != 0) return 0;
  std::thread old;
  {
    std::lock_guard<std::mutex> guard(g_tickMutex);
    old = std::move(g_thread);
  }
  g_wake.notify_all();
  if (old.joinable()) old.join();  // told to stop: ends at once
  std::lock_guard<std::mutex> guard(g_tickMutex);
  // Running from the start on: a caller that asks at once is not told it
  // stopped because the new thread has not been scheduled yet.
  g_bodyRunning = true;
  g_thread = std::thread([] { StatusTickThread(nullptr); });
  StatusTickState = 1;
  return 1;
}

void StopStatusTickThread() {
  std::thread t;
  {
    std::lock_guard<std::mutex> guard(g_tickMutex);
    StatusTickState = 0;
    t = std::move(g_thread);
  }
  g_wake.notify_all();
  if (t.joinable()) t.join();
}

bool StatusTickThreadRunning() { return g_bodyRunning.load(); }

int KeepMoveTask_HWND(void*, void*, void*, void*) {
  LogPrintf("KeepMoveTask_HWND\n");
  for (;;) {
    const int32_t car = gKeepMoveCarRequest.load();
    if (car == 1) {
      qDebug("send left task");
      LogPrintf("------------------send left task\r\n");
      SettingsBoard().carLeftMove();
    } else if (car == 2) {
      SettingsBoard().carRightMove();
    }
    const int32_t aux = gKeepMoveAuxRequest.load();
    if (aux == 1) {
      LogPrintf("------------------send left task\r\n");
      SettingsBoard().auxMoveA();
      LogPrintf("------------------send left task end\r\n");
    } else if (aux == 2) {
      SettingsBoard().auxMoveB();
    }
    if (gKeepMoveStopRequest.load() != 0) break;
    std::this_thread::sleep_for(g_tickTiming.keepMovePeriod);
    if (gKeepMoveStopRequest.load() != 0) break;
  }
  LogPrintf("KeepMoveTask_HWND end\n");
  return 1;
}
