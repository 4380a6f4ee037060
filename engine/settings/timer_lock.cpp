#include "engine/settings/timer_lock.h"

#include "platform/tick.h"

MyTimer::MyTimer(int32_t intervalMs) : interval_(intervalMs), start_(platform::GetTickCount()) {}

bool MyTimer::Timeout() {
  const uint32_t now = platform::GetTickCount();
  const int64_t interval = interval_;
  if (now >= start_) return static_cast<int64_t>(now - start_) > interval;
  // The tick count wrapped since the start: 0xFFFFFFFF - start + now is the
  // elapsed time less one.
  const int64_t wrappedLessOne = static_cast<int64_t>(0xFFFFFFFFu - start_) + now;
  if (interval >= wrappedLessOne) return false;
  if (static_cast<int64_t>(now) >= interval) start_ = 0;
  return true;
}

uint32_t MyTimer::Restart() {
  start_ = platform::GetTickCount();
  return start_;
}
