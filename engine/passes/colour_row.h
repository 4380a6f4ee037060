// One nozzle row of the four-colour layouts written in one sweep: the
// lines of Y, M, C and K (and W, V) are read once and every output row is
// written once, the light channels derived from C and M, the composite
// black of K ORed into C, M and Y, and a mask row that repeats across the
// line ANDed on last: the same bytes as those steps applied one after
// another in that order (LightDotTable, CompositeBlackTable, the cyclic
// mask).
//
// The versions give the same bytes: 64-bit words (any machine), 16-byte
// SSE2 vectors, 32-byte AVX2 vectors and 64-byte AVX-512 vectors, the last
// two taken when the processor has them (dotsplit::Kernel names them).
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/passes/dot_split.h"

namespace colourrow {

// Planes in strip order and outputs in pass-buffer order.
enum Source { kSrcY, kSrcM, kSrcC, kSrcK, kSrcW, kSrcV };
enum Output { kOutK, kOutC, kOutM, kOutY, kOutLC, kOutLM, kOutW, kOutV };

struct Row {
  // The line of each plane (its n bytes), nullptr for a blank line. A
  // source may be the output row of its own plane (the row rewritten in
  // place).
  const uint8_t* src[6] = {};
  // K, C, M, Y, LC and LM always; W and V when written (else nullptr).
  uint8_t* out[8] = {};
  // K's composite dot (3 -> 2) ORed into C, M and Y; K keeps every dot.
  bool composite = false;
};

// Writes the n bytes of every output row: K = k, C = c | comp(k),
// M = m | comp(k), Y = y | comp(k) (without `composite` no comp), LC =
// light(c), LM = light(m) (the light dot: 3 -> 3, 2 -> 1, else 0), W = w,
// V = v, each then ANDed with mask[(start + j) mod width] at byte j when
// mask is given.
void Write(dotsplit::Kernel kernel, const Row& row, size_t n, const uint8_t* mask, size_t width, size_t start);

inline void Write(const Row& row, size_t n, const uint8_t* mask, size_t width, size_t start) {
  Write(dotsplit::Best(), row, n, mask, width, start);
}

}  // namespace colourrow
