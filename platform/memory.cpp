#include "platform/memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {
std::atomic<int> g_allowed{-1};

bool AllocationAllowed() {
  int left = g_allowed.load(std::memory_order_relaxed);
  while (left >= 0) {
    if (left == 0) return false;
    if (g_allowed.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) return true;
  }
  return true;
}
}  // namespace

void* AllocZeroed(size_t bytes) {
  if (!AllocationAllowed()) return nullptr;
  constexpr size_t kAlign = 64;
  if (bytes == 0) bytes = 1;
  if (bytes > SIZE_MAX - kAlign) return nullptr;
  const size_t rounded = (bytes + kAlign - 1) / kAlign * kAlign;
  void* block = std::aligned_alloc(kAlign, rounded);
  if (block) std::memset(block, 0, rounded);
  return block;
}

void FreeZeroed(void* block) { std::free(block); }

void SetAllocFailAfterForTests(int allowed) {
  g_allowed.store(allowed < 0 ? -1 : allowed, std::memory_order_relaxed);
}

}  // namespace platform
