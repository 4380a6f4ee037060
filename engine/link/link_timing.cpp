/*
 * Holds the one timing table the link reads and the sleep that all its pauses go through. Tests
 * can replace or scale the table, and can hook an observer that hears of each sleep first.
 */
#include "engine/link/link_timing.h"

#include <atomic>
#include <thread>

namespace {
LinkTiming g_timing;
std::atomic<void (*)(std::chrono::microseconds)> g_sleepObserver{nullptr};
}

const LinkTiming& LinkTimes() { return g_timing; }

void ScaleLinkTimingForTests(double factor) {
  // Scaled from the defaults rather than the current table, so repeated calls never compound and
  // the counts keep their standard values.
  const LinkTiming base;
  auto s = [factor](LinkTiming::us d) {
    // Truncates: a factor of 0.001 turns 50'000 µs into 50 µs, and a small enough factor gives
    // zero, which LinkSleep turns into a yield.
    return LinkTiming::us(static_cast<int64_t>(static_cast<double>(d.count()) * factor));
  };
  LinkTiming t = base;
  t.connectRetryPause = s(base.connectRetryPause);
  t.connectTimeout = s(base.connectTimeout);
  t.sendTimeout = s(base.sendTimeout);
  t.drainWait = s(base.drainWait);
  t.beforeCommandSend = s(base.beforeCommandSend);
  t.replyWait = s(base.replyWait);
  t.replyPoll = s(base.replyPoll);
  t.refusedResendPause = s(base.refusedResendPause);
  t.reconnectAfterClose = s(base.reconnectAfterClose);
  t.reconnectRetryPause = s(base.reconnectRetryPause);
  t.reconnectSettle = s(base.reconnectSettle);
  t.reconnectBusyPoll = s(base.reconnectBusyPoll);
  t.txPausedPoll = s(base.txPausedPoll);
  t.txIdlePoll = s(base.txIdlePoll);
  t.threadStopPoll = s(base.threadStopPoll);
  t.stopConfirmWait = s(base.stopConfirmWait);
  t.excuseIdleWait = s(base.excuseIdleWait);
  t.excusePoll = s(base.excusePoll);
  g_timing = t;
}

// Only these three are restored; every pause keeps its scaled value.
void RestoreLinkDeadlinesForTests() {
  const LinkTiming base;
  g_timing.connectTimeout = base.connectTimeout;
  g_timing.sendTimeout = base.sendTimeout;
  g_timing.replyWait = base.replyWait;
}

void SetLinkTimingForTests(const LinkTiming& timing) { g_timing = timing; }

void SetLinkSleepObserverForTests(void (*observer)(std::chrono::microseconds)) { g_sleepObserver = observer; }

void LinkSleep(std::chrono::microseconds d) {
  // The observer hears of zero and negative durations too.
  if (auto* observer = g_sleepObserver.load()) observer(d);
  if (d.count() <= 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(d);
}
