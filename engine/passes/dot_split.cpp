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
  _mm256_zeroupper();  // not put in by the compiler before this tail call
  SplitSse2<kOdd>(dst + j, src + 2 * j, n - j, mask ? mask + j : nullptr);
}

// dst[j] = src[j] & mask[j], 32 bytes a step; the rest through the row
// helpers' 16-byte loop, compiled here with the same encoding (no SSE code
// after AVX code, no upper halves to clear).
__attribute__((target("avx2"))) void CopyMaskAvx2(uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* mask) {
  size_t j = 0;
  for (; j + 32 <= n; j += 32)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + j),
                        _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + j)),
                                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask + j))));
  passrows::CopyAndBytes(dst + j, src + j, mask + j, n - j);
}

// The masked copies in 64-byte vectors. Each run of the line that meets one
// stretch of both mask rows goes a cache line a step, its last part through
// a masked load and store (nothing read or written past the run). The
// source line usually comes from memory: the loop asks for the line
// kAhead bytes on, inside the row, so more of it is on its way than the
// loads in flight alone would ask for.
constexpr size_t kAhead = 1024;

// GCC 12's AVX-512 intrinsics fill their unused merge operand from a
// self-initialised "undefined" value, which it then warns about.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
template <bool kTwo>
__attribute__((target("avx512f,avx512bw,avx512vl"))) void CopyMaskCyclicAvx512(
    uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* a, size_t wa, size_t sa, const uint8_t* b, size_t wb,
    size_t sb) {
  sa %= wa;
  if (kTwo) sb %= wb;
  while (n > 0) {
    size_t run = n < wa - sa ? n : wa - sa;
    if (kTwo && run > wb - sb) run = wb - sb;
    const uint8_t* ma = a + sa;
    const uint8_t* mb = kTwo ? b + sb : nullptr;
    size_t j = 0;
    for (; j + 64 <= run; j += 64) {
      if (j + kAhead < n) _mm_prefetch(reinterpret_cast<const char*>(src + j + kAhead), _MM_HINT_T0);
      const __m512i x = _mm512_loadu_si512(src + j);
      const __m512i m = _mm512_loadu_si512(ma + j);
      // x & m & mb: one ternary-logic op (truth table 0x80) for both masks.
      _mm512_storeu_si512(dst + j, kTwo ? _mm512_ternarylogic_epi32(x, m, _mm512_loadu_si512(mb + j), 0x80)
                                        : _mm512_and_si512(x, m));
    }
    if (j < run) {
      const __mmask64 k = (1ull << (run - j)) - 1;  // run - j is below 64
      const __m512i x = _mm512_maskz_loadu_epi8(k, src + j);
      const __m512i m = _mm512_maskz_loadu_epi8(k, ma + j);
      _mm512_mask_storeu_epi8(dst + j, k,
                              kTwo ? _mm512_ternarylogic_epi32(x, m, _mm512_maskz_loadu_epi8(k, mb + j), 0x80)
                                   : _mm512_and_si512(x, m));
    }
    sa += run;
    if (sa == wa) sa = 0;
    if (kTwo) {
      sb += run;
      if (sb == wb) sb = 0;
    }
    dst += run;
    src += run;
    n -= run;
  }
}

__attribute__((target("avx512f,avx512bw,avx512vl"))) void CopyMaskAvx512(uint8_t* dst, const uint8_t* src, size_t n,
                                                                         const uint8_t* mask) {
  CopyMaskCyclicAvx512<false>(dst, src, n, mask, n ? n : 1, 0, nullptr, 1, 0);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif

template <bool kOdd>
void SplitScalar(uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* mask) {
  SplitTail<kOdd>(dst, src, 0, n, mask);
}

template <bool kOdd>
void SplitWith(Kernel kernel, uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* mask) {
#if defined(LUMORA_SPLIT_X86)
  if ((kernel == Kernel::Avx2 || kernel == Kernel::Avx512) && platform::CpuHasAvx2())
    return SplitAvx2<kOdd>(dst, src, n, mask);
  if (kernel != Kernel::Scalar) return SplitSse2<kOdd>(dst, src, n, mask);
#else
  (void)kernel;
#endif
  SplitScalar<kOdd>(dst, src, n, mask);
}

}  // namespace

bool Runs(Kernel kernel) {
#if defined(LUMORA_SPLIT_X86)
  if (kernel == Kernel::Avx512) return platform::CpuHasAvx512Bw();
  return kernel != Kernel::Avx2 || platform::CpuHasAvx2();
#else
  return kernel == Kernel::Scalar;
#endif
}

Kernel Best() {
#if defined(LUMORA_SPLIT_X86)
  if (platform::CpuHasAvx512Bw()) return Kernel::Avx512;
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

SplitRoutine BestRoutine(bool odd) {
#if defined(LUMORA_SPLIT_X86)
  if (platform::CpuHasAvx2()) return odd ? SplitAvx2<true> : SplitAvx2<false>;
  return odd ? SplitSse2<true> : SplitSse2<false>;
#else
  return odd ? SplitScalar<true> : SplitScalar<false>;
#endif
}

void CopyMask(Kernel kernel, uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* mask) {
#if defined(LUMORA_SPLIT_X86)
  if (kernel == Kernel::Avx512 && platform::CpuHasAvx512Bw()) return CopyMaskAvx512(dst, src, n, mask);
  if (kernel == Kernel::Avx2 && platform::CpuHasAvx2()) return CopyMaskAvx2(dst, src, n, mask);
#else
  (void)kernel;
#endif
  // The row helpers' loop goes 16 bytes a step already (SSE2 on x86-64).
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
  CopyMaskCyclic2(Best(), dst, src, n, row, width, start);
}

void CopyMaskCyclic2(Kernel kernel, uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* a, size_t widthA,
                     size_t startA, const uint8_t* b, size_t widthB, size_t startB) {
#if defined(LUMORA_SPLIT_X86)
  if (kernel == Kernel::Avx512 && platform::CpuHasAvx512Bw()) {
    if (b != nullptr) return CopyMaskCyclicAvx512<true>(dst, src, n, a, widthA, startA, b, widthB, startB);
    return CopyMaskCyclicAvx512<false>(dst, src, n, a, widthA, startA, nullptr, 1, 0);
  }
#endif
  if (b != nullptr || kernel == Kernel::Scalar || kernel == Kernel::Sse2)
    return passrows::CopyAndCyclic2(dst, src, n, a, widthA, startA, b, widthB, startB);
  OverMaskRuns(dst, src, 1, n, a, widthA, startA,
               [kernel](uint8_t* d, const uint8_t* s, size_t run, const uint8_t* m) { CopyMask(kernel, d, s, run, m); });
}

void SplitMaskCyclic(SplitRoutine split, uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* row,
                     size_t width, size_t start) {
  OverMaskRuns(dst, src, 2, n, row, width, start, split);
}

void SplitMaskCyclic(bool odd, uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* row, size_t width,
                     size_t start) {
  SplitMaskCyclic(BestRoutine(odd), dst, src, n, row, width, start);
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

// The vector counts keep dots of sizes 1, 2 and 3 apart in byte counters
// (lanes), folded into 64-bit sums before a byte can overflow; the empty
// dots are the rest of the 4 per byte.
void AddSizes(const uint64_t sizes[3], size_t bytes, uint64_t c[4]) {
  c[1] += sizes[0];
  c[2] += sizes[1];
  c[3] += sizes[2];
  c[0] += 4 * static_cast<uint64_t>(bytes) - sizes[0] - sizes[1] - sizes[2];
}

#if defined(LUMORA_SPLIT_X86)
__attribute__((target("popcnt"))) void CountWithInstruction(const uint8_t* p, size_t n, uint64_t c[4]) {
  CountWords(p, n, c);
}

// SSE2, 16 bytes a step: each size as a byte of bits in the dots' low bit
// places (low & ~high, high & ~low, high & low), its bits added in pairs
// into the two nibbles of the byte (at most 2 a step, so 7 steps fit),
// then the nibbles summed and the bytes folded. (Written out per size: the
// compiler keeps the counters in registers only without arrays.)
constexpr size_t kSse2Steps = 7;

inline __m128i PairsToNibbles(__m128i bits) {
  const __m128i k33 = _mm_set1_epi8(0x33);
  return _mm_add_epi8(_mm_and_si128(bits, k33), _mm_and_si128(_mm_srli_epi16(bits, 2), k33));
}

inline __m128i FoldNibbles(__m128i total, __m128i acc) {
  const __m128i k0F = _mm_set1_epi8(0x0F);
  const __m128i bytes = _mm_add_epi8(_mm_and_si128(acc, k0F), _mm_and_si128(_mm_srli_epi16(acc, 4), k0F));
  return _mm_add_epi64(total, _mm_sad_epu8(bytes, _mm_setzero_si128()));
}

inline uint64_t SumLanes(__m128i s) {
  return static_cast<uint64_t>(_mm_cvtsi128_si64(s)) +
         static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(s, s)));
}

void CountSse2(const uint8_t* p, size_t n, uint64_t c[4]) {
  const __m128i k55 = _mm_set1_epi8(0x55);
  __m128i small = _mm_setzero_si128(), medium = small, large = small;
  size_t i = 0;
  while (n - i >= 16) {
    const size_t steps = (n - i) / 16 < kSse2Steps ? (n - i) / 16 : kSse2Steps;
    const size_t end = i + 16 * steps;
    __m128i s = _mm_setzero_si128(), m = s, l = s;
    for (; i < end; i += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i lo = _mm_and_si128(x, k55), hi = _mm_and_si128(_mm_srli_epi16(x, 1), k55);
      s = _mm_add_epi8(s, PairsToNibbles(_mm_andnot_si128(hi, lo)));
      m = _mm_add_epi8(m, PairsToNibbles(_mm_andnot_si128(lo, hi)));
      l = _mm_add_epi8(l, PairsToNibbles(_mm_and_si128(hi, lo)));
    }
    small = FoldNibbles(small, s);
    medium = FoldNibbles(medium, m);
    large = FoldNibbles(large, l);
  }
  const uint64_t sizes[3] = {SumLanes(small), SumLanes(medium), SumLanes(large)};
  AddSizes(sizes, i, c);
  CountBytes(p + i, n - i, c);
}

// Dots of size s among the two dots of nibble v, for each nibble (twice,
// one table per 16-byte lane).
struct NibbleTable {
  uint8_t t[32];
  constexpr explicit NibbleTable(unsigned s) : t{} {
    for (unsigned v = 0; v < 32; ++v) t[v] = static_cast<uint8_t>((((v & 15) >> 2) == s) + ((v & 3) == s));
  }
};
constexpr NibbleTable kSmallIn(1), kMediumIn(2), kLargeIn(3);

// AVX2, 32 bytes a step: per size a table lookup (vpshufb) of each nibble
// gives the byte's dots of that size (at most 4 a step, so 63 steps fit in
// a byte counter). The tail goes through the SSE2 count.
constexpr size_t kAvx2Steps = 63;

struct Avx2Tally {
  __m256i smallIn, mediumIn, largeIn;  // the tables
  __m256i small, medium, large;        // byte counters
  __m256i smallSum, mediumSum, largeSum;
};

__attribute__((target("avx2"), always_inline)) inline __m256i LoadTable(const NibbleTable& t) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.t));
}

__attribute__((target("avx2"), always_inline)) inline void Avx2TallyInit(Avx2Tally& t) {
  t.smallIn = LoadTable(kSmallIn);
  t.mediumIn = LoadTable(kMediumIn);
  t.largeIn = LoadTable(kLargeIn);
  t.small = t.medium = t.large = t.smallSum = t.mediumSum = t.largeSum = _mm256_setzero_si256();
}

__attribute__((target("avx2"), always_inline)) inline __m256i Lookup2(__m256i table, __m256i lo, __m256i hi) {
  return _mm256_add_epi8(_mm256_shuffle_epi8(table, lo), _mm256_shuffle_epi8(table, hi));
}

__attribute__((target("avx2"), always_inline)) inline void Avx2TallyAdd(Avx2Tally& t, __m256i x) {
  const __m256i k0F = _mm256_set1_epi8(0x0F);
  const __m256i lo = _mm256_and_si256(x, k0F), hi = _mm256_and_si256(_mm256_srli_epi16(x, 4), k0F);
  t.small = _mm256_add_epi8(t.small, Lookup2(t.smallIn, lo, hi));
  t.medium = _mm256_add_epi8(t.medium, Lookup2(t.mediumIn, lo, hi));
  t.large = _mm256_add_epi8(t.large, Lookup2(t.largeIn, lo, hi));
}

// Folds the byte counters into the 64-bit sums and clears them.
__attribute__((target("avx2"), always_inline)) inline void Avx2TallyFold(Avx2Tally& t) {
  const __m256i zero = _mm256_setzero_si256();
  t.smallSum = _mm256_add_epi64(t.smallSum, _mm256_sad_epu8(t.small, zero));
  t.mediumSum = _mm256_add_epi64(t.mediumSum, _mm256_sad_epu8(t.medium, zero));
  t.largeSum = _mm256_add_epi64(t.largeSum, _mm256_sad_epu8(t.large, zero));
  t.small = t.medium = t.large = zero;
}

__attribute__((target("avx2"), always_inline)) inline uint64_t SumLanes(__m256i s) {
  return SumLanes(_mm_add_epi64(_mm256_castsi256_si128(s), _mm256_extracti128_si256(s, 1)));
}

// Adds the folded sums of `bytes` bytes to c.
__attribute__((target("avx2"), always_inline)) inline void Avx2TallyEnd(const Avx2Tally& t, size_t bytes,
                                                                        uint64_t c[4]) {
  const uint64_t sizes[3] = {SumLanes(t.smallSum), SumLanes(t.mediumSum), SumLanes(t.largeSum)};
  AddSizes(sizes, bytes, c);
}

__attribute__((target("avx2"))) void CountAvx2(const uint8_t* p, size_t n, uint64_t c[4]) {
  Avx2Tally t;
  Avx2TallyInit(t);
  size_t i = 0;
  while (n - i >= 32) {
    const size_t steps = (n - i) / 32 < kAvx2Steps ? (n - i) / 32 : kAvx2Steps;
    const size_t end = i + 32 * steps;
    for (; i < end; i += 32) Avx2TallyAdd(t, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)));
    Avx2TallyFold(t);
  }
  Avx2TallyEnd(t, i, c);
  // The compiler leaves out the clearing of the upper vector halves before
  // a tail call; legacy SSE code after dirty upper halves runs slowly.
  _mm256_zeroupper();
  CountSse2(p + i, n - i, c);
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// AVX-512, 64 bytes a step: the large, medium and small dots as bits in
// the dots' low bit places (each one ternary-logic op of the byte, the byte
// shifted down one bit and the low-place mask), each counted by the 64-bit
// lane bit count into its own sums; the last part of the row through a
// masked load (its zero bytes add no dots of size 1 to 3).
struct Avx512Sizes {
  __m512i small, medium, large;
};

__attribute__((target("avx512f,avx512bw,avx512vl,avx512vpopcntdq"), always_inline)) inline void Avx512Add(
    Avx512Sizes& t, __m512i x) {
  const __m512i k55 = _mm512_set1_epi8(0x55);
  const __m512i h = _mm512_srli_epi16(x, 1);  // a dot's high bit in its low place
  // Truth tables over (x, h, k55): x & ~h & k55, ~x & h & k55, x & h & k55.
  t.small = _mm512_add_epi64(t.small, _mm512_popcnt_epi64(_mm512_ternarylogic_epi64(x, h, k55, 0x20)));
  t.medium = _mm512_add_epi64(t.medium, _mm512_popcnt_epi64(_mm512_ternarylogic_epi64(x, h, k55, 0x08)));
  t.large = _mm512_add_epi64(t.large, _mm512_popcnt_epi64(_mm512_ternarylogic_epi64(x, h, k55, 0x80)));
}

__attribute__((target("avx512f,avx512bw,avx512vl,avx512vpopcntdq"))) void CountAvx512(const uint8_t* p, size_t n,
                                                                                   uint64_t c[4]) {
  Avx512Sizes t{_mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512()};
  size_t i = 0;
  for (; i + 64 <= n; i += 64) Avx512Add(t, _mm512_loadu_si512(p + i));
  if (i < n) Avx512Add(t, _mm512_maskz_loadu_epi8((1ull << (n - i)) - 1, p + i));
  const uint64_t sizes[3] = {static_cast<uint64_t>(_mm512_reduce_add_epi64(t.small)),
                             static_cast<uint64_t>(_mm512_reduce_add_epi64(t.medium)),
                             static_cast<uint64_t>(_mm512_reduce_add_epi64(t.large))};
  AddSizes(sizes, n, c);
}

// The count of a line through a mask row that repeats every width bytes:
// the masked copy's loop (a cache line a load, the line asked for ahead)
// with the count in place of the store, so nothing is written.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vpopcntdq"))) void CountMaskedAvx512(
    const uint8_t* src, size_t n, const uint8_t* row, size_t width, size_t start, uint64_t c[4]) {
  Avx512Sizes t{_mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512()};
  const size_t total = n;
  start %= width;
  while (n > 0) {
    const size_t run = n < width - start ? n : width - start;
    const uint8_t* m = row + start;
    size_t j = 0;
    for (; j + 64 <= run; j += 64) {
      if (j + dotsplit::kAhead < n) _mm_prefetch(reinterpret_cast<const char*>(src + j + dotsplit::kAhead), _MM_HINT_T0);
      Avx512Add(t, _mm512_and_si512(_mm512_loadu_si512(src + j), _mm512_loadu_si512(m + j)));
    }
    if (j < run) {
      const __mmask64 k = (1ull << (run - j)) - 1;  // run - j is below 64
      Avx512Add(t, _mm512_and_si512(_mm512_maskz_loadu_epi8(k, src + j), _mm512_maskz_loadu_epi8(k, m + j)));
    }
    start = 0;  // the run reached the row's end (or the line's)
    src += run;
    n -= run;
  }
  const uint64_t sizes[3] = {static_cast<uint64_t>(_mm512_reduce_add_epi64(t.small)),
                             static_cast<uint64_t>(_mm512_reduce_add_epi64(t.medium)),
                             static_cast<uint64_t>(_mm512_reduce_add_epi64(t.large))};
  AddSizes(sizes, total, c);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

}  // namespace

bool CountRuns(CountKernel kernel) {
#if defined(LUMORA_SPLIT_X86)
  if (kernel == CountKernel::Popcnt) return platform::CpuHasPopcnt();
  if (kernel == CountKernel::Avx2) return platform::CpuHasAvx2();
  if (kernel == CountKernel::Avx512) return platform::CpuHasAvx512Popcnt();
  return true;
#else
  return kernel == CountKernel::Plain;
#endif
}

CountKernel BestCount() {
#if defined(LUMORA_SPLIT_X86)
  if (platform::CpuHasAvx512Popcnt()) return CountKernel::Avx512;
  if (platform::CpuHasAvx2()) return CountKernel::Avx2;
  return platform::CpuHasPopcnt() ? CountKernel::Popcnt : CountKernel::Sse2;  // as fast as each other
#else
  return CountKernel::Plain;
#endif
}

void CountDotSizes(CountKernel kernel, const uint8_t* p, size_t n, uint32_t counts[4]) {
  uint64_t c[4] = {};
  if (!CountRuns(kernel))
    kernel = kernel == CountKernel::Avx2 || kernel == CountKernel::Avx512 ? CountKernel::Sse2 : CountKernel::Plain;
  switch (kernel) {
#if defined(LUMORA_SPLIT_X86)
    case CountKernel::Avx512:
      CountAvx512(p, n, c);
      break;
    case CountKernel::Avx2:
      CountAvx2(p, n, c);
      break;
    case CountKernel::Sse2:
      CountSse2(p, n, c);
      break;
    case CountKernel::Popcnt:
      CountWithInstruction(p, n, c);
      break;
#endif
    default:
      CountPlain(p, n, c);
  }
  for (int q = 0; q < 4; ++q) counts[q] += static_cast<uint32_t>(c[q]);
}

void CountDotSizes(const uint8_t* p, size_t n, uint32_t counts[4]) {
  static const CountKernel best = BestCount();
  CountDotSizes(best, p, n, counts);
}

void CountMaskedDotSizes(CountKernel kernel, const uint8_t* src, size_t n, const uint8_t* row, size_t width,
                         size_t start, uint32_t counts[4]) {
#if defined(LUMORA_SPLIT_X86)
  if (kernel == CountKernel::Avx512 && CountRuns(kernel)) {
    uint64_t c[4] = {};
    CountMaskedAvx512(src, n, row, width, start, c);
    for (int q = 0; q < 4; ++q) counts[q] += static_cast<uint32_t>(c[q]);
    return;
  }
#endif
  // Elsewhere the line goes through the masked copy into a block on the
  // stack a piece at a time, each piece counted while it is in cache.
  uint8_t piece[2048];
  start %= width;
  for (size_t i = 0; i < n; i += sizeof piece) {
    const size_t k = n - i < sizeof piece ? n - i : sizeof piece;
    dotsplit::CopyMaskCyclic(piece, src + i, k, row, width, (start + i) % width);
    CountDotSizes(kernel, piece, k, counts);
  }
}

void CountMaskedDotSizes(const uint8_t* src, size_t n, const uint8_t* row, size_t width, size_t start,
                         uint32_t counts[4]) {
  static const CountKernel best = BestCount();
  CountMaskedDotSizes(best, src, n, row, width, start, counts);
}

}  // namespace passrows
