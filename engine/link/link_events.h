// Wake-ups between the link's threads. A thread that waits a bounded time
// for another to act (the transmit thread for a command to send, a command
// job for the transmit thread's outcome, a close for the thread's end) waits
// on one of these instead of sleeping: it returns as soon as what it waits
// for holds, or when the wait's bound has passed, so the bound keeps its
// meaning (a poll interval, a count of polls) while nothing waits longer
// than it has to.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class LinkEvent final {
 public:
  LinkEvent() = default;
  LinkEvent(const LinkEvent&) = delete;
  LinkEvent& operator=(const LinkEvent&) = delete;

  // Called after a change a waiter may be looking for (stores to the
  // atomics it reads included): wakes every waiter to look again.
  void Signal();

  // Waits until `holds()` is true or `bound` has passed; returns holds().
  // A bound of zero or less only looks once. `holds` is evaluated under
  // the event's lock, so a change made before a Signal is never missed.
  template <typename Holds>
  bool WaitFor(std::chrono::microseconds bound, Holds holds) {
    std::unique_lock<std::mutex> lock(mu_);
    if (bound.count() <= 0) return holds();
    return cv_.wait_for(lock, bound, holds);
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
};

// A command frame was put into the command slot (for the transmit thread).
LinkEvent& TxWorkEvent();
// The transmit thread finished a round (a command answered or given up, a
// swath sent) or ended (for command jobs and the link's close).
LinkEvent& TxOutcomeEvent();
