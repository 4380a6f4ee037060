/*
 * Gives the millisecond tick from the steady clock, unless a test has stored a replacement
 * function in the atomic pointer that each GetTickCount call checks first.
 */
#include "platform/tick.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {
std::atomic<TickSource> g_tickSource{nullptr};
}

uint32_t GetTickCount() {
  if (TickSource source = g_tickSource.load(std::memory_order_acquire)) return source();
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // The cast keeps only the low 32 bits, so after 2^32 ms the count starts again at 0.
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void Sleep(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetTickSourceForTests(TickSource source) {
  g_tickSource.store(source, std::memory_order_release);
}

}  // namespace platform
