// Row helpers shared by the pass processes: whole-row copies and ANDs with
// mask rows that repeat across the line, written as plain byte loops the
// compiler vectorises (no call, no modulo per byte).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/pipeline/strip_buffers.h"

namespace passrows {

// Pass buffer (channel order K, C, M, Y, LC, LM, W, V) that plane j of the
// strips (order Y, M, C, K, LC, LM, W, V) goes to.
constexpr int BufferOfPlane(int plane) { return plane < 4 ? 3 - plane : plane; }

inline void AndBytes(uint8_t* __restrict dst, const uint8_t* __restrict m, size_t n) {
  for (size_t i = 0; i < n; ++i) dst[i] &= m[i];
}

inline void CopyAndBytes(uint8_t* __restrict dst, const uint8_t* __restrict src,
                         const uint8_t* __restrict m, size_t n) {
  for (size_t i = 0; i < n; ++i) dst[i] = src[i] & m[i];
}

// dst[c] = src[c] & row[(start + c) mod width] for c below n.
inline void CopyAndCyclic(uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* row,
                          size_t width, size_t start) {
  start %= width;
  while (n > 0) {
    const size_t run = n < width - start ? n : width - start;
    CopyAndBytes(dst, src, row + start, run);
    dst += run;
    src += run;
    n -= run;
    start = 0;
  }
}

// dst[c] &= row[(start + c) mod width] for c below n.
inline void AndCyclic(uint8_t* dst, size_t n, const uint8_t* row, size_t width, size_t start) {
  start %= width;
  while (n > 0) {
    const size_t run = n < width - start ? n : width - start;
    AndBytes(dst, row + start, run);
    dst += run;
    n -= run;
    start = 0;
  }
}

inline void ClearRows(uint8_t* buf, size_t firstRow, size_t rows, size_t bytesPerRow) {
  if (buf != nullptr && rows > 0) std::memset(buf + firstRow * bytesPerRow, 0, rows * bytesPerRow);
}

// A strip line of the pass, or nullptr (counted in `missing`) when the line
// is not in the strips; the caller then writes a blank row.
inline const uint8_t* SourceLine(int secondSet, int plane, uint32_t position, uint32_t bytes,
                                 uint32_t& missing) {
  const uint8_t* p = Zorn_GetStripLine(secondSet, plane, position, bytes);
  if (p == nullptr) ++missing;
  return p;
}

}  // namespace passrows
