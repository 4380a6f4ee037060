#include "engine/pipeline/format_kernel.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "engine/pipeline/pack6.h"
#include "platform/cpu_features.h"

namespace {

constexpr int kTileBytes = 64;  // byte positions formatted at once (a cache line of each row)
constexpr int kGroupBytes = 16;  // byte positions of one transpose in registers
// A tile row: every nozzle of one byte position, 16-byte aligned.
constexpr int kTileRow = 192;
static_assert(kTileRow >= kHeadNozzles + 8 && kTileRow % 16 == 0, "tile row");

// One channel's share of a call: the plan and the rows and byte positions
// that will be formatted.
struct ChannelRun {
  const FormatChannelPlan* plan = nullptr;
  FormatChannelResult* result = nullptr;
  int nozzles = 0;
  int64_t pBegin = 0, pEnd = 0;  // byte positions formatted: [pBegin, pEnd)
};

// Checks a plan and works out its rows and byte positions; false when it
// formats nothing.
// (An ordinary function, not a template: both vector widths call the same
// baseline copy.)
bool PrepareRun(uint32_t wordBits, uint32_t columnBytes, uint32_t imageBytes, const FormatChannelPlan& plan,
                ChannelRun* run) {
  FormatChannelResult& r = *run->result;
  if (!plan.src || plan.nozzleEnd <= plan.nozzleFirst || plan.nozzleEnd > kHeadNozzles ||
      plan.bytesPerLine == 0 || plan.bit >= wordBits) {
    return false;
  }

  // Rows: nozzle nozzleFirst + i reads src + i * rowStride; keep the rows that
  // lie wholly inside the buffer.
  int nozzles = plan.nozzleEnd - plan.nozzleFirst;
  if (plan.srcEnd) {
    const uintptr_t begin = reinterpret_cast<uintptr_t>(plan.src);
    const uintptr_t end = reinterpret_cast<uintptr_t>(plan.srcEnd);
    if (end < begin + plan.bytesPerLine) return false;
    const uint64_t room = static_cast<uint64_t>(end - begin - plan.bytesPerLine);
    const uint64_t rows = plan.rowStride ? room / plan.rowStride + 1 : nozzles;
    if (rows < static_cast<uint64_t>(nozzles)) {
      r.clipped += static_cast<uint32_t>(nozzles - rows);
      nozzles = static_cast<int>(rows);
    }
  }

  // Byte positions whose four dot columns all lie inside the image.
  const int64_t columns = imageBytes / columnBytes;
  int64_t pBegin = 0, pEnd = plan.bytesPerLine;
  if (plan.dir == 0) {
    // columns off + 4p .. off + 4p + 3
    if (plan.off < 0) pBegin = (-static_cast<int64_t>(plan.off) + 3) / 4;
    const int64_t room = columns - plan.off - 4;
    pEnd = std::min<int64_t>(pEnd, room >= 0 ? room / 4 + 1 : 0);
  } else {
    // columns off - 4p - 3 .. off - 4p
    if (plan.off >= columns) pBegin = (static_cast<int64_t>(plan.off) - columns + 1 + 3) / 4;
    pEnd = std::min<int64_t>(pEnd, plan.off >= 3 ? (plan.off - 3) / 4 + 1 : 0);
  }
  if (pBegin > 0 || pEnd < static_cast<int64_t>(plan.bytesPerLine)) r.clipped += 1;
  if (pBegin >= pEnd) return false;
  run->plan = &plan;
  run->nozzles = nozzles;
  run->pBegin = pBegin;
  run->pEnd = pEnd;
  return true;
}

}  // namespace

// The loops at two vector widths: 16 bytes (every x86-64 and other
// machines) and 32 bytes compiled for AVX2, taken when the processor has it.
namespace {
namespace format16 {
constexpr int kVectorBytes = 16;
#include "engine/pipeline/format_kernel_body.inc"
}  // namespace format16
}  // namespace

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LUMORA_FORMAT_AVX2 1
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace {
namespace format32 {
constexpr int kVectorBytes = 32;
#define LUMORA_FORMAT_WIDE 1  // the row transpose takes 32 byte positions at once
#include "engine/pipeline/format_kernel_body.inc"
#undef LUMORA_FORMAT_WIDE
}  // namespace format32
}  // namespace
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// The same with AVX-512 (byte permutes, masked loads) and GFNI: whole quads
// go through affine bit transposes (GatherQuadsGf), the rest as above.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,avx512f,avx512bw,avx512vl,avx512vbmi,gfni"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,avx512f,avx512bw,avx512vl,avx512vbmi,gfni")
// GCC 12's AVX-512 intrinsics fill their unused merge operand from a
// self-initialised "undefined" value, which it then warns about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
namespace {
namespace format64 {
constexpr int kVectorBytes = 32;
#define LUMORA_FORMAT_WIDE 1
#define LUMORA_FORMAT_GFNI 1
#include "engine/pipeline/format_kernel_body.inc"
#undef LUMORA_FORMAT_GFNI
#undef LUMORA_FORMAT_WIDE
}  // namespace format64
}  // namespace
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC diagnostic pop
#pragma GCC pop_options
#endif
#endif

namespace {

std::atomic<int> gVectorBytes{0};  // set by tests; 0: what the processor has
std::atomic<bool> gWholeBytes{true};  // quads of columns by whole dot bytes where the channels allow

int DetectVectorBytes() {
#if defined(LUMORA_FORMAT_AVX2)
  if (platform::CpuHasAvx512VbmiGfni()) return 64;
  return platform::CpuHasAvx2() ? 32 : 16;
#else
  return 16;
#endif
}

int VectorBytes() {
  const int chosen = gVectorBytes.load(std::memory_order_relaxed);
  if (chosen) return chosen;
  static const int detected = DetectVectorBytes();
  return detected;
}

template <typename Word, uint32_t columnBytes, bool kPacked = false>
void FormatChannelsIn(uint8_t* image, uint32_t imageBytes, const FormatChannelPlan* plans, int count,
                      FormatChannelResult* results, bool clear = false) {
  const bool wholeBytes = gWholeBytes.load(std::memory_order_relaxed);
#if defined(LUMORA_FORMAT_AVX2)
  if (VectorBytes() == 64)
    return format64::FormatChannelsIn<Word, columnBytes, kPacked>(image, imageBytes, plans, count, results, clear,
                                                                  wholeBytes);
  if (VectorBytes() == 32)
    return format32::FormatChannelsIn<Word, columnBytes, kPacked>(image, imageBytes, plans, count, results, clear,
                                                                  wholeBytes);
#endif
  format16::FormatChannelsIn<Word, columnBytes, kPacked>(image, imageBytes, plans, count, results, clear,
                                                         wholeBytes);
}

template <typename Word, uint32_t columnBytes>
int FormatOne(uint8_t* image, uint32_t imageBytes, const FormatChannelPlan& plan, uint32_t* pmin,
              uint32_t* pmax, uint32_t* clipped) {
  FormatChannelResult r;
  FormatChannelsIn<Word, columnBytes>(image, imageBytes, &plan, 1, &r);
  if (clipped) *clipped += r.clipped;
  if (!r.inked) return 0;
  *pmin = r.pmin;
  *pmax = r.pmax;
  return 1;
}

}  // namespace

int SetFormatKernelVectorBytes(int bytes) {
  const int before = VectorBytes();
#if defined(LUMORA_FORMAT_AVX2)
  if (bytes == 16 || (bytes == 32 && DetectVectorBytes() >= 32) || (bytes == 64 && DetectVectorBytes() == 64))
    gVectorBytes.store(bytes);
#else
  (void)bytes;
#endif
  return before;
}

bool SetFormatKernelWholeBytes(bool on) { return gWholeBytes.exchange(on); }

bool FormatReadsDescribedLines() { return VectorBytes() == 64 && gWholeBytes.load(std::memory_order_relaxed); }

int FormatChannel(uint8_t* image, uint32_t imageBytes, const FormatChannelPlan& plan,
                  uint32_t* pmin, uint32_t* pmax, uint32_t* clipped) {
  return FormatOne<uint16_t, kDotColumnBytes>(image, imageBytes, plan, pmin, pmax, clipped);
}

void FormatChannels(uint8_t* image, uint32_t imageBytes, const FormatChannelPlan* plans, int count,
                    FormatChannelResult* results, bool clear) {
  FormatChannelsIn<uint16_t, kDotColumnBytes>(image, imageBytes, plans, count, results, clear);
}

void FormatChannelsPacked(uint8_t* packed, uint32_t imageBytes, const FormatChannelPlan* plans, int count,
                          FormatChannelResult* results, bool clear) {
  FormatChannelsIn<uint16_t, kDotColumnBytes, true>(packed, imageBytes, plans, count, results, clear);
}

void FormatChannelsBytes(uint8_t* image, uint32_t imageBytes, const FormatChannelPlan* plans, int count,
                         FormatChannelResult* results, bool clear) {
  FormatChannelsIn<uint8_t, kDotColumnBytes1H>(image, imageBytes, plans, count, results, clear);
}

void FormatChannelsBytesPacked(uint8_t* packed, uint32_t imageBytes, const FormatChannelPlan* plans, int count,
                               FormatChannelResult* results, bool clear) {
  FormatChannelsIn<uint8_t, kDotColumnBytes1H, true>(packed, imageBytes, plans, count, results, clear);
}

int FormatChannelBytes(uint8_t* image, uint32_t imageBytes, const FormatChannelPlan& plan,
                       uint32_t* pmin, uint32_t* pmax, uint32_t* clipped) {
  return FormatOne<uint8_t, kDotColumnBytes1H>(image, imageBytes, plan, pmin, pmax, clipped);
}
