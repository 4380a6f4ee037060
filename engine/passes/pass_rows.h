// Row helpers shared by the pass processes: whole-row copies and ANDs with
// mask rows that repeat across the line, written as plain byte loops the
// compiler vectorises (no call, no modulo per byte).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/passes/dot_split.h"
#include "engine/passes/dot_tables.h"
#include "engine/passes/pass_tables.h"
#include "engine/passes/strip_buffers.h"

namespace passrows {

// Pass buffer (channel order K, C, M, Y, LC, LM, W, V) that plane j of the
// strips (order Y, M, C, K, LC, LM, W, V) goes to.
constexpr int BufferOfPlane(int plane) { return plane < 4 ? 3 - plane : plane; }

// Eight bytes at a time through unaligned word loads (memcpy compiles to
// plain moves), then the tail byte by byte.
inline uint64_t Load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void Store8(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }

// Sixteen bytes at a time through the compiler's vector type (SSE2 on
// x86-64, the same code elsewhere).
typedef uint8_t Bytes16 __attribute__((vector_size(16)));
inline Bytes16 Load16(const uint8_t* p) {
  Bytes16 v;
  std::memcpy(&v, p, 16);
  return v;
}
inline void Store16(uint8_t* p, Bytes16 v) { std::memcpy(p, &v, 16); }

// dst[i] = src[i] & a[i], and & b[i] too with kTwo, for i below n; src may
// be dst (each step loads before it stores).
template <bool kTwo>
inline void AndInto(uint8_t* dst, const uint8_t* src, const uint8_t* a, const uint8_t* b, size_t n) {
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    Bytes16 v = Load16(src + i) & Load16(a + i);
    if (kTwo) v &= Load16(b + i);
    Store16(dst + i, v);
  }
  for (; i + 8 <= n; i += 8) {
    uint64_t v = Load8(src + i) & Load8(a + i);
    if (kTwo) v &= Load8(b + i);
    Store8(dst + i, v);
  }
  for (; i < n; ++i) dst[i] = static_cast<uint8_t>(src[i] & a[i] & (kTwo ? b[i] : 0xFF));
}

inline void AndBytes(uint8_t* dst, const uint8_t* m, size_t n) { AndInto<false>(dst, dst, m, nullptr, n); }

inline void CopyAndBytes(uint8_t* dst, const uint8_t* src, const uint8_t* m, size_t n) {
  AndInto<false>(dst, src, m, nullptr, n);
}

// dst[c] = src[c] & a[(startA + c) mod widthA] & b[(startB + c) mod widthB]
// for c below n, in one sweep (without b, a only); src may be dst. The row
// goes in runs up to the next wrap of either mask row.
inline void CopyAndCyclic2(uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* a, size_t widthA,
                           size_t startA, const uint8_t* b = nullptr, size_t widthB = 1, size_t startB = 0) {
  startA %= widthA;
  startB %= widthB;
  while (n > 0) {
    size_t run = n < widthA - startA ? n : widthA - startA;
    if (b != nullptr) {
      if (run > widthB - startB) run = widthB - startB;
      AndInto<true>(dst, src, a + startA, b + startB, run);
      startB += run;
      if (startB == widthB) startB = 0;
    } else {
      AndInto<false>(dst, src, a + startA, nullptr, run);
    }
    startA += run;
    if (startA == widthA) startA = 0;
    dst += run;
    src += run;
    n -= run;
  }
}

// dst[c] = src[c] & row[(start + c) mod width] for c below n.
inline void CopyAndCyclic(uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* row, size_t width,
                          size_t start) {
  CopyAndCyclic2(dst, src, n, row, width, start);
}

// dst[c] &= row[(start + c) mod width] for c below n.
inline void AndCyclic(uint8_t* dst, size_t n, const uint8_t* row, size_t width, size_t start) {
  CopyAndCyclic2(dst, dst, n, row, width, start);
}

template <bool kOdd>
inline void SplitRowBits(uint8_t* __restrict dst, const uint8_t* __restrict src, size_t n) {
  dotsplit::Split(kOdd, dst, src, n);
}

// dst[j] = table[src[2j] | src[2j + 1] << 8] for j below n: one dot-split
// lookup halves a pair of strip bytes into one pass-buffer byte. The job's
// two split tables are worked out word by word instead.
inline void SplitRow(uint8_t* __restrict dst, const uint8_t* __restrict src, size_t n,
                     const uint8_t* __restrict table) {
  if (table == gEvenDotTable) return SplitRowBits<false>(dst, src, n);
  if (table == gOddDotTable) return SplitRowBits<true>(dst, src, n);
  for (size_t j = 0; j < n; ++j)
    dst[j] = table[static_cast<unsigned>(src[2 * j]) | static_cast<unsigned>(src[2 * j + 1]) << 8];
}

// dst[j] = table[src[j]] for j below n.
inline void MapRow(uint8_t* __restrict dst, const uint8_t* __restrict src, size_t n,
                   const uint8_t* __restrict table) {
  for (size_t j = 0; j < n; ++j) dst[j] = table[src[j]];
}

// dst[j] |= table[src[j]] for j below n.
inline void OrMapRow(uint8_t* __restrict dst, const uint8_t* __restrict src, size_t n,
                     const uint8_t* __restrict table) {
  for (size_t j = 0; j < n; ++j) dst[j] |= table[src[j]];
}

// Adds the dots of the n bytes by size to counts[0..3] (empty, small,
// medium, large: the 2-bit values 0 to 3), modulo 2^32, by the fastest
// version this processor runs.
void CountDotSizes(const uint8_t* p, size_t n, uint32_t counts[4]);

// The versions of the count, all giving the same figures: 64-bit words
// with a bit-count routine (any machine) or with the popcount instruction,
// 16-byte SSE2 vectors, 32-byte AVX2 vectors and 64-byte AVX-512 vectors
// with the lane bit count (VPOPCNTDQ).
enum class CountKernel : uint8_t { Plain, Popcnt, Sse2, Avx2, Avx512 };
void CountDotSizes(CountKernel kernel, const uint8_t* p, size_t n, uint32_t counts[4]);
// True when this processor runs the version (else a slower one stands in).
bool CountRuns(CountKernel kernel);

// Adds the dots of src[j] & row[(start + j) mod width], j below n, by size
// to counts, as CountDotSizes of the masked copy would, without writing the
// copy. width is at least 1, as for the masked copy.
void CountMaskedDotSizes(CountKernel kernel, const uint8_t* src, size_t n, const uint8_t* row, size_t width,
                         size_t start, uint32_t counts[4]);
void CountMaskedDotSizes(const uint8_t* src, size_t n, const uint8_t* row, size_t width, size_t start,
                         uint32_t counts[4]);

// True when the n bytes are all zero.
inline bool IsBlank(const uint8_t* p, size_t n) {
  size_t i = 0;
  uint64_t any = 0;
  for (; i + 8 <= n; i += 8) any |= Load8(p + i);
  for (; i < n; ++i) any |= p[i];
  return any == 0;
}

// (Nothing to do in a pass of blank lines: the buffers are zero.)
inline void ClearRows(uint8_t* buf, size_t firstRow, size_t rows, size_t bytesPerRow) {
  if (buf != nullptr && rows > 0 && !gPassLinesBlank) std::memset(buf + firstRow * bytesPerRow, 0, rows * bytesPerRow);
}

// A strip line of the pass, or nullptr (counted in `missing`) when the line
// is not in the strips; the caller then writes a blank row. A line marked
// blank is nullptr too, not counted: its row is blank all the same (and in
// a pass of blank lines already there).
inline const uint8_t* SourceLine(int secondSet, int plane, uint32_t position, uint32_t bytes,
                                 uint32_t& missing) {
  const uint8_t* p = Zorn_GetStripLine(secondSet, plane, position, bytes);
  if (p == nullptr) ++missing;
  return gPassLinesBlank || Zorn_StripLineBlank(secondSet, plane, position) ? nullptr : p;
}

// The half of strip line `src` that the even (odd) dot split of B bytes
// gives, as the strips hold it when they are kept split; nullptr when they
// hold raw pairs (the caller splits) or `table` is not the job's even or odd
// split.
inline const uint8_t* HeldHalf(const uint8_t* src, const uint8_t* table, uint32_t B) {
  const bool odd = table == gOddDotTable;
  if (!(odd || table == gEvenDotTable) || gStripSplitBytes == 0 || gStripSplitBytes != B) return nullptr;
  return src + (odd ? B : 0);
}

// Line `position` of the plane halved into B bytes of its even or odd dots
// (`table` the job's gEvenDotTable or gOddDotTable, or another dot-split
// table over raw pairs), ANDed with row[(start + j) mod width] when `row` is
// given. Strips held split give the half as it stands (a copy); raw rows
// are split here. A blank row, and false, when the line is not in the
// strips (counted in `missing`) or is marked blank.
inline bool TakeHalfLine(uint8_t* dst, int secondSet, int plane, uint32_t position, uint32_t B,
                         const uint8_t* table, const uint8_t* row, size_t width, size_t start,
                         uint32_t& missing) {
  const uint8_t* src = SourceLine(secondSet, plane, position, 2 * B, missing);
  if (src == nullptr) {
    ClearRows(dst, 0, 1, B);
    return false;
  }
  const bool odd = table == gOddDotTable;
  const bool evenOdd = odd || table == gEvenDotTable;
  if (const uint8_t* half = HeldHalf(src, table, B)) {
    if (row != nullptr)
      dotsplit::CopyMaskCyclic(dst, half, B, row, width, start);
    else
      std::memcpy(dst, half, B);
  } else if (evenOdd && row != nullptr) {
    dotsplit::SplitMaskCyclic(odd, dst, src, B, row, width, start);
  } else {
    SplitRow(dst, src, B, table);
    if (row != nullptr) AndCyclic(dst, B, row, width, start);
  }
  return true;
}

}  // namespace passrows
