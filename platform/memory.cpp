#include "platform/memory.h"

#include <sys/mman.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

// AddressSanitizer sees overruns only in blocks of its own allocator.
#if defined(__SANITIZE_ADDRESS__)
#define LUMORA_HEAP_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_HEAP_ONLY 1
#endif
#endif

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

constexpr size_t kAlign = 64;
// Every block starts behind a header of one alignment unit that says how it
// was obtained, so the free needs no table.
constexpr size_t kHeader = kAlign;
// From this size on a block is a mapping of its own.
constexpr size_t kMapFrom = size_t{1} << 20;
// From this size on the mapping asks for huge pages: a fault then brings
// 2 MiB at once instead of 4 KiB, which matters where faults are dear
// (virtual machines).
constexpr size_t kHugeFrom = size_t{4} << 20;
// Freed mappings kept for the next blocks of the same size, at most.
constexpr size_t kKeepBytes = size_t{1} << 30;

constexpr uint64_t kHeapMagic = 0x4C4D5248454150ull;  // "LMRHEAP"
constexpr uint64_t kMapMagic = 0x4C4D524D415000ull;   // "LMRMAP"

struct BlockHeader {
  uint64_t magic;
  uint64_t mappedBytes;  // the whole mapping, header included
  void* heapBase;        // what the heap handed out
};
static_assert(sizeof(BlockHeader) <= kHeader, "header fits its unit");

// From the heap's zeroing allocation, which does not write memory it takes
// fresh from the system; aligned here, the header just before the block.
void* FromHeap(size_t rounded) {
  void* raw = std::calloc(1, kHeader + rounded + kAlign);
  if (!raw) return nullptr;
  const uintptr_t block = (reinterpret_cast<uintptr_t>(raw) + kHeader + kAlign - 1) / kAlign * kAlign;
  BlockHeader h{kHeapMagic, 0, raw};
  std::memcpy(reinterpret_cast<uint8_t*>(block) - kHeader, &h, sizeof h);
  return reinterpret_cast<void*>(block);
}

size_t PageSize() {
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return page;
}

// Freed mappings, newest last. A block of the same mapped size is taken
// from here before a new mapping is made: its pages exist already, so the
// job that gets it takes no page faults where the last one wrote.
struct KeptMapping {
  void* base;
  size_t mapped;
  bool cleared;  // zeroed since it was freed (ClearKeptBlocks)
};
std::mutex g_keptLock;
std::vector<KeptMapping> g_kept;
size_t g_keptBytes = 0;

// Zeroes what a kept mapping may hold: the pages that exist. A page never
// made reads as zero and stays unmade. Where the system swaps, a page out
// on swap would not show as resident, so every page is cleared.
void ClearKeptMapping(void* base, size_t mapped) {
  struct sysinfo info {};
  const size_t page = PageSize();
  const size_t pages = mapped / page;
  std::vector<unsigned char> resident(pages);
  if (::sysinfo(&info) != 0 || info.totalswap != 0 || ::mincore(base, mapped, resident.data()) != 0) {
    std::memset(base, 0, mapped);
    return;
  }
  uint8_t* at = static_cast<uint8_t*>(base);
  for (size_t i = 0; i < pages;) {
    if (!(resident[i] & 1)) {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < pages && (resident[j] & 1)) ++j;
    std::memset(at + i * page, 0, (j - i) * page);
    i = j;
  }
}

void Keep(void* base, size_t mapped) {
  std::vector<KeptMapping> dropped;
  {
    std::lock_guard<std::mutex> guard(g_keptLock);
    g_kept.push_back({base, mapped, false});
    g_keptBytes += mapped;
    while (g_keptBytes > kKeepBytes) {
      dropped.push_back(g_kept.front());
      g_keptBytes -= g_kept.front().mapped;
      g_kept.erase(g_kept.begin());
    }
  }
  for (const KeptMapping& k : dropped) ::munmap(k.base, k.mapped);
}

#ifndef LUMORA_HEAP_ONLY
// Only the mapped blocks carry the mapping's size in their header and are
// kept for reuse.
void* Labelled(void* base, size_t mapped) {
  BlockHeader h{kMapMagic, mapped, nullptr};
  std::memcpy(base, &h, sizeof h);
  return static_cast<uint8_t*>(base) + kHeader;
}

void* TakeKept(size_t mapped) {
  void* base = nullptr;
  bool cleared = false;
  {
    std::lock_guard<std::mutex> guard(g_keptLock);
    for (size_t i = g_kept.size(); i-- > 0;) {
      if (g_kept[i].mapped != mapped) continue;
      base = g_kept[i].base;
      cleared = g_kept[i].cleared;
      g_keptBytes -= mapped;
      g_kept.erase(g_kept.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  if (base && !cleared) ClearKeptMapping(base, mapped);
  return base;
}

void* FromMapping(size_t rounded) {
  const size_t page = PageSize();
  const size_t mapped = (kHeader + rounded + page - 1) / page * page;
  if (void* kept = TakeKept(mapped)) return Labelled(kept, mapped);
  void* base = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  // A fresh anonymous mapping reads as zero: its pages are only made (and
  // zeroed by the kernel) where the job touches them, so no memset here.
  if (mapped >= kHugeFrom) (void)::madvise(base, mapped, MADV_HUGEPAGE);
  return Labelled(base, mapped);
}
#endif

}  // namespace

void* AllocZeroed(size_t bytes) {
  if (!AllocationAllowed()) return nullptr;
  if (bytes == 0) bytes = 1;
  if (bytes > SIZE_MAX / 2) return nullptr;
  const size_t rounded = (bytes + kAlign - 1) / kAlign * kAlign;
#ifndef LUMORA_HEAP_ONLY
  if (rounded >= kMapFrom) return FromMapping(rounded);
#endif
  return FromHeap(rounded);
}

void FreeZeroed(void* block) {
  if (!block) return;
  uint8_t* base = static_cast<uint8_t*>(block) - kHeader;
  BlockHeader h;
  std::memcpy(&h, base, sizeof h);
  if (h.magic == kMapMagic) {
    Keep(base, h.mappedBytes);
    return;
  }
  std::free(h.heapBase);
}

void DropKeptBlocks() {
  std::vector<KeptMapping> dropped;
  {
    std::lock_guard<std::mutex> guard(g_keptLock);
    dropped.swap(g_kept);
    g_keptBytes = 0;
  }
  for (const KeptMapping& k : dropped) ::munmap(k.base, k.mapped);
}

void ClearKeptBlocks() {
  std::lock_guard<std::mutex> guard(g_keptLock);
  for (KeptMapping& k : g_kept) {
    if (k.cleared) continue;
    ClearKeptMapping(k.base, k.mapped);
    k.cleared = true;
  }
}

size_t KeptBlockBytes() {
  std::lock_guard<std::mutex> guard(g_keptLock);
  return g_keptBytes;
}

void SetAllocFailAfterForTests(int allowed) {
  g_allowed.store(allowed < 0 ? -1 : allowed, std::memory_order_relaxed);
}

}  // namespace platform
