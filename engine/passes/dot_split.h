// The dot split of the 720-dpi pass processes: a pair of strip bytes (eight
// 2-bit dots) halved into one pass-buffer byte of its even dots (0, 2, 4, 6
// of the pair) or its odd dots, the first byte of the pair giving the high
// nibble; optionally ANDed with a mask row on the way (one sweep instead of
// a split and a masking pass over the row).
//
// Three versions give the same bytes: plain 64-bit words (any machine),
// 16-byte SSE2 vectors (every x86-64) and 32-byte AVX2 vectors, taken when
// the processor has AVX2.
#pragma once
#include <cstddef>
#include <cstdint>

namespace dotsplit {

enum class Kernel : uint8_t { Scalar, Sse2, Avx2 };

// dst[j] = the even (odd) dots of src[2j], src[2j + 1], ANDed with
// mask[j] when mask is given, for j below n.
void Split(Kernel kernel, bool odd, uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* mask);

// The fastest kernel this processor runs.
Kernel Best();
// True when this processor runs the kernel.
bool Runs(Kernel kernel);

inline void Split(bool odd, uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* mask = nullptr) {
  Split(Best(), odd, dst, src, n, mask);
}

// The routine Split runs on this processor for the even (odd) dots, for
// callers that split many short pieces.
using SplitRoutine = void (*)(uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* mask);
SplitRoutine BestRoutine(bool odd);

// The row as the strips hold it split: the even dots of src's 2n bytes in
// dst[0 .. n - 1], the odd dots in dst[n .. 2n - 1].
inline void SplitHalves(uint8_t* dst, const uint8_t* src, size_t n) {
  const Kernel kernel = Best();
  Split(kernel, false, dst, src, n, nullptr);
  Split(kernel, true, dst + n, src, n, nullptr);
}

// dst[j] = split(src[2j], src[2j + 1]) & row[(start + j) mod width] for j
// below n: the split with a mask row that repeats across the line.
void SplitMaskCyclic(bool odd, uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* row, size_t width,
                     size_t start);
// The same through a routine BestRoutine gave.
void SplitMaskCyclic(SplitRoutine split, uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* row,
                     size_t width, size_t start);

// dst[j] = src[j] & mask[j] for j below n (a half line of strips held
// split, masked as it is copied).
void CopyMask(Kernel kernel, uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* mask);

// dst[j] = src[j] & row[(start + j) mod width] for j below n.
void CopyMaskCyclic(uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* row, size_t width, size_t start);

}  // namespace dotsplit
