// What every test gets: a fresh temporary system root and working folder,
// and a hook that records the engine's message boxes.
#pragma once
#include <string>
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

// How much slower this build runs than a plain one: 10 under
// ThreadSanitizer, else 1. Tests that scale the design's waits down (reply
// waits, whole-job bounds) multiply by it so the instrumented build keeps
// the behaviour they check (no resend, job done in time).
constexpr int SlowFactor() {
#if defined(__SANITIZE_THREAD__)
  return 10;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
  return 10;
#else
  return 1;
#endif
#else
  return 1;
#endif
}

}  // namespace testenv
