#include "engine/passes/dot_split.h"

#include "engine/passes/pass_rows.h"
#include "platform/cpu_features.h"

#include <cstring>
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define LUMORA_SPLIT_X86 1
#endif

namespace dotsplit {

namespace {

inline uint64_t Load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Four output bytes from eight strip bytes (little-endian word x): each
// strip byte gives its even dots (bits 7-6 and 3-2) or its odd dots (5-4
// and 1-0) as a nibble, the first byte of a pair the high nibble.
template <bool kOdd>
inline uint32_t SplitWord(uint64_t x) {
  constexpr uint64_t k03 = 0x0303030303030303ull, k0C = 0x0C0C0C0C0C0C0C0Cull;
  const uint64_t nib = kOdd ? (((x >> 2) & k0C) | (x & k03)) : (((x >> 4) & k0C) | ((x >> 2) & k03));
  uint64_t y = ((nib & 0x00FF00FF00FF00FFull) << 4) | ((nib >> 8) & 0x00FF00FF00FF00FFull);
  y = (y | (y >> 8)) & 0x0000FFFF0000FFFFull;
  return static_cast<uint32_t>(y | (y >> 16));
}

// From byte j on: words of four output bytes, then byte pairs.
template <bool kOdd>
void SplitTail(uint8_t* dst, const uint8_t* src, size_t j, size_t n, const uint8_t* mask) {
  for (; j + 4 <= n; j += 4) {
    uint32_t v = SplitWord<kOdd>(Load8(src + 2 * j));
    if (mask) {
      uint32_t m;
      std::memcpy(&m, mask + j, 4);
      v &= m;
    }
    const uint8_t out[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                            static_cast<uint8_t>(v >> 24)};
    std::memcpy(dst + j, out, 4);
  }
  for (; j < n; ++j) {
    const uint64_t pair = src[2 * j] | static_cast<uint64_t>(src[2 * j + 1]) << 8;
    uint8_t v = static_cast<uint8_t>(SplitWord<kOdd>(pair));
    if (mask) v &= mask[j];
    dst[j] = v;
  }
}

#if defined(LUMORA_SPLIT_X86)
// Sixteen output bytes from 32 strip bytes: the nibbles in 16-bit lanes
// (the masks keep each byte's bits apart), each lane's pair joined into
// its low byte, then the lanes packed down to bytes.
template <bool kOdd>
inline __m128i Split16(const uint8_t* src) {
  const __m128i m0C = _mm_set1_epi8(0x0C), m03 = _mm_set1_epi8(0x03), low = _mm_set1_epi16(0x00FF);
  __m128i w[2];
  for (int h = 0; h < 2; ++h) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16 * h));
    const __m128i nib = kOdd ? _mm_or_si128(_mm_and_si128(_mm_srli_epi16(x, 2), m0C), _mm_and_si128(x, m03))
                             : _mm_or_si128(_mm_and_si128(_mm_srli_epi16(x, 4), m0C),
                                            _mm_and_si128(_mm_srli_epi16(x, 2), m03));
    w[h] = _mm_and_si128(_mm_or_si128(_mm_slli_epi16(nib, 4), _mm_srli_epi16(nib, 8)), low);
  }
  return _mm_packus_epi16(w[0], w[1]);
}

template <bool kOdd>
void SplitSse2(uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* mask) {
  size_t j = 0;
  for (; j + 16 <= n; j += 16) {
    __m128i v = Split16<kOdd>(src + 2 * j);
    if (mask) v = _mm_and_si128(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + j)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + j), v);
  }
  SplitTail<kOdd>(dst, src, j, n, mask);
}

// The same at 32 output bytes from 64 strip bytes; the in-lane pack leaves
// the 8-byte quarters in the order 0 2 1 3, which one permute puts right.
template <bool kOdd>
__attribute__((target("avx2"))) void SplitAvx2(uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* mask) {
  const __m256i m0C = _mm256_set1_epi8(0x0C), m03 = _mm256_set1_epi8(0x03), low = _mm256_set1_epi16(0x00FF);
  size_t j = 0;
  for (; j + 32 <= n; j += 32) {
    __m256i w[2];
    for (int h = 0; h < 2; ++h) {
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 2 * j + 32 * h));
      const __m256i nib = kOdd ? _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(x, 2), m0C),
                                                 _mm256_and_si256(x, m03))
                               : _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(x, 4), m0C),
                                                 _mm256_and_si256(_mm256_srli_epi16(x, 2), m03));
      w[h] = _mm256_and_si256(_mm256_or_si256(_mm256_slli_epi16(nib, 4), _mm256_srli_epi16(nib, 8)), low);
    }
    __m256i v = _mm256_permute4x64_epi64(_mm256_packus_epi16(w[0], w[1]), 0xD8);
    if (mask) v = _mm256_and_si256(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask + j)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + j), v);
  }
  SplitSse2<kOdd>(dst + j, src + 2 * j, n - j, mask ? mask + j : nullptr);
}

// dst[j] = src[j] & mask[j]: 16 bytes a step, then words and bytes.
void CopyMaskSse2(uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* mask) {
  size_t j = 0;
  for (; j + 16 <= n; j += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + j),
                     _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + j)),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + j))));
  passrows::CopyAndBytes(dst + j, src + j, mask + j, n - j);
}

// The same 32 bytes a step.
__attribute__((target("avx2"))) void CopyMaskAvx2(uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* mask) {
  size_t j = 0;
  for (; j + 32 <= n; j += 32)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + j),
                        _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + j)),
                                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask + j))));
  CopyMaskSse2(dst + j, src + j, n - j, mask + j);
}

#endif

template <bool kOdd>
void SplitWith(Kernel kernel, uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* mask) {
#if defined(LUMORA_SPLIT_X86)
  if (kernel == Kernel::Avx2 && platform::CpuHasAvx2()) return SplitAvx2<kOdd>(dst, src, n, mask);
  if (kernel != Kernel::Scalar) return SplitSse2<kOdd>(dst, src, n, mask);
#else
  (void)kernel;
#endif
  SplitTail<kOdd>(dst, src, 0, n, mask);
}

}  // namespace

bool Runs(Kernel kernel) {
#if defined(LUMORA_SPLIT_X86)
  return kernel != Kernel::Avx2 || platform::CpuHasAvx2();
#else
  return kernel == Kernel::Scalar;
#endif
}

Kernel Best() {
#if defined(LUMORA_SPLIT_X86)
  return platform::CpuHasAvx2() ? Kernel::Avx2 : Kernel::Sse2;
#else
  return Kernel::Scalar;
#endif
}

void Split(Kernel kernel, bool odd, uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* mask) {
  if (odd)
    SplitWith<true>(kernel, dst, src, n, mask);
  else
    SplitWith<false>(kernel, dst, src, n, mask);
}

void CopyMask(Kernel kernel, uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* mask) {
#if defined(LUMORA_SPLIT_X86)
  if (kernel == Kernel::Avx2 && platform::CpuHasAvx2()) return CopyMaskAvx2(dst, src, n, mask);
  if (kernel != Kernel::Scalar) return CopyMaskSse2(dst, src, n, mask);
#else
  (void)kernel;
#endif
  passrows::CopyAndBytes(dst, src, mask, n);
}

namespace {

// Runs `step(dst, src, run, mask)` over the line in pieces that each meet
// one stretch of the repeating mask row; the source moves on `srcPerByte`
// bytes per output byte.
template <typename Step>
void OverMaskRuns(uint8_t* dst, const uint8_t* src, size_t srcPerByte, size_t n, const uint8_t* row, size_t width,
                  size_t start, Step step) {
  start %= width;
  while (n > 0) {
    const size_t run = n < width - start ? n : width - start;
    step(dst, src, run, row + start);
    dst += run;
    src += srcPerByte * run;
    n -= run;
    start = 0;
  }
}

}  // namespace

void CopyMaskCyclic(uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* row, size_t width, size_t start) {
  const Kernel kernel = Best();
  OverMaskRuns(dst, src, 1, n, row, width, start,
               [kernel](uint8_t* d, const uint8_t* s, size_t run, const uint8_t* m) { CopyMask(kernel, d, s, run, m); });
}

void SplitMaskCyclic(bool odd, uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* row, size_t width,
                     size_t start) {
  const Kernel kernel = Best();
  OverMaskRuns(dst, src, 2, n, row, width, start, [kernel, odd](uint8_t* d, const uint8_t* s, size_t run,
                                                                const uint8_t* m) { Split(kernel, odd, d, s, run, m); });
}

}  // namespace dotsplit

namespace passrows {

namespace {

void CountBytes(const uint8_t* p, size_t n, uint64_t c[4]) {
  for (size_t i = 0; i < n; ++i)
    for (int q = 0; q < 4; ++q) ++c[(p[i] >> (2 * q)) & 3];
}

// Adds to c the sizes of `dots` dots whose high bits are in h and low bits
// in l (one bit per dot, the same positions in both).
__attribute__((always_inline)) inline void TallyDots(uint64_t h, uint64_t l, uint64_t dots, uint64_t c[4]) {
  const uint64_t large = static_cast<uint64_t>(__builtin_popcountll(h & l));
  const uint64_t medium = static_cast<uint64_t>(__builtin_popcountll(h & ~l));
  const uint64_t small = static_cast<uint64_t>(__builtin_popcountll(l & ~h));
  c[3] += large;
  c[2] += medium;
  c[1] += small;
  c[0] += dots - large - medium - small;
}

// Per 16 bytes: the high bits of the 64 dots in one word and their low bits
// in another (the first 8 bytes' dots in the even bit places, the next 8
// bytes' in the odd ones), each size counted as the places where its two
// bits match; then 8 bytes the same way with 32 dots. Inlined into a caller
// built for the popcount instruction where the processor has it.
__attribute__((always_inline)) inline void CountWords(const uint8_t* p, size_t n, uint64_t c[4]) {
  constexpr uint64_t kLow = 0x5555555555555555ull;
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    uint64_t x, y;
    std::memcpy(&x, p + i, 8);
    std::memcpy(&y, p + i + 8, 8);
    TallyDots(((x >> 1) & kLow) | (y & ~kLow), (x & kLow) | ((y << 1) & ~kLow), 64, c);
  }
  for (; i + 8 <= n; i += 8) {
    uint64_t x;
    std::memcpy(&x, p + i, 8);
    TallyDots((x >> 1) & kLow, x & kLow, 32, c);
  }
  CountBytes(p + i, n - i, c);
}

void CountPlain(const uint8_t* p, size_t n, uint64_t c[4]) { CountWords(p, n, c); }
#if defined(LUMORA_SPLIT_X86)
__attribute__((target("popcnt"))) void CountWithInstruction(const uint8_t* p, size_t n, uint64_t c[4]) {
  CountWords(p, n, c);
}
#endif

}  // namespace

void CountDotSizes(const uint8_t* p, size_t n, uint32_t counts[4]) {
  uint64_t c[4] = {};
#if defined(LUMORA_SPLIT_X86)
  if (platform::CpuHasPopcnt())
    CountWithInstruction(p, n, c);
  else
#endif
    CountPlain(p, n, c);
  for (int q = 0; q < 4; ++q) counts[q] += static_cast<uint32_t>(c[q]);
}

}  // namespace passrows
