// What every test gets: a fresh temporary system root and working folder,
// and a hook that records the engine's message boxes.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testenv {

struct Message {
  std::string text;
  std::string caption;
};

// The current test's temporary folder (also the working folder and
// LUMORA_SYSTEM_ROOT).
const std::string& TempDir();

// Message boxes shown since the test started, in order.
std::vector<Message> Messages();
void ClearMessages();

// Reads a whole file (empty when missing).
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// Resident memory of this process, in bytes.
uint64_t ResidentBytes();

// Whether this build runs under ThreadSanitizer. Its shadow memory grows
// with every page and allocator block the program touches and is counted in
// the process's resident memory, so a bound on resident memory holds only
// without it (as CPU-time bounds hold only without a sanitizer).
constexpr bool ThreadSanitized() {
#if defined(__SANITIZE_THREAD__)
  return true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

// How much slower this build runs than a plain one: 10 under
// ThreadSanitizer, else 1. Tests that scale the design's waits down (reply
// waits, whole-job bounds) multiply by it so the instrumented build keeps
// the behaviour they check (no resend, job done in time).
constexpr int SlowFactor() { return ThreadSanitized() ? 10 : 1; }

// How long a test waits for something that must happen before it calls it
// a hang. Only a liveness bound: no test passes or fails on how fast a
// thing happens, so this leaves room for a sanitized build on a machine
// that runs many tests at once.
constexpr std::chrono::seconds kLiveness{60};

// Polls `pred` until it holds (true) or `bound` has passed (false).
inline bool WaitUntil(const std::function<bool()>& pred,
                      std::chrono::milliseconds bound = kLiveness) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= end) return pred();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Runs `call` and tells whether it returned within the liveness bound.
// It runs on the calling thread: the job calls act only for the thread that
// opened the job. A call that never returns is ended by CTest's timeout.
template <typename Call>
bool Returns(Call&& call, std::chrono::milliseconds bound = kLiveness) {
  const auto start = std::chrono::steady_clock::now();
  call();
  return std::chrono::steady_clock::now() - start <= bound;
}

}  // namespace testenv
