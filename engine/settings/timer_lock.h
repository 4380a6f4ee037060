// The print list's lock and the interval timer of the board-message transfer.
#pragma once
#include <cstdint>
#include <mutex>

// A re-entrant lock: the owning thread may take it again, as with the
// critical section it stands for.
class CThreadLock {
 public:
  CThreadLock() = default;
  virtual ~CThreadLock() = default;
  CThreadLock(const CThreadLock&) = delete;
  CThreadLock& operator=(const CThreadLock&) = delete;

  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }

 private:
  std::recursive_mutex mutex_;
};

// Interval timer over the 32-bit tick count, which wraps.
class MyTimer {
 public:
  explicit MyTimer(int32_t intervalMs);
  virtual ~MyTimer() = default;

  // True when more than the interval has passed since the start tick. After
  // the tick count has wrapped it is false while the interval is at least the
  // wrapped elapsed time less one; otherwise it sets the start tick to 0 when
  // the current tick is at least the interval, and is true.
  bool Timeout();
  // Makes the current tick the start tick and returns it.
  uint32_t Restart();

  int32_t interval() const { return interval_; }
  uint32_t startTick() const { return start_; }

 private:
  int32_t interval_;
  uint32_t start_;
};
