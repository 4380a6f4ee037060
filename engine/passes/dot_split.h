// The dot split of the 720-dpi pass processes: a pair of strip bytes (eight
// 2-bit dots) halved into one pass-buffer byte of its even dots (0, 2, 4, 6
// of the pair) or its odd dots, the first byte of the pair giving the high
// nibble; optionally ANDed with a mask row on the way (one sweep instead of
// a split and a masking pass over the row).
//
// The versions give the same bytes: plain 64-bit words (any machine),
// 16-byte SSE2 vectors (every x86-64), 32-byte AVX2 vectors, taken when the
// processor has AVX2, and for the masked copies 64-byte AVX-512 vectors
// (BW, VL), taken when it has those (the split goes as with AVX2 there).
#pragma once
#include <cstddef>
#include <cstdint>

namespace dotsplit {

enum class Kernel : uint8_t { Scalar, Sse2, Avx2, Avx512 };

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

// dst[j] = src[j] & row[(start + j) mod width] for j below n; src may be
// dst.
void CopyMaskCyclic(uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* row, size_t width, size_t start);

// dst[j] = src[j] & a[(startA + j) mod widthA] & b[(startB + j) mod widthB]
// for j below n (without b, a only); src may be dst. The strip lines these
// read come from memory rather than the caches: the AVX-512 version reads
// a cache line a load and asks for the lines ahead of it.
void CopyMaskCyclic2(Kernel kernel, uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* a, size_t widthA,
                     size_t startA, const uint8_t* b = nullptr, size_t widthB = 1, size_t startB = 0);
inline void CopyMaskCyclic2(uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* a, size_t widthA,
                            size_t startA, const uint8_t* b = nullptr, size_t widthB = 1, size_t startB = 0) {
  CopyMaskCyclic2(Best(), dst, src, n, a, widthA, startA, b, widthB, startB);
}

}  // namespace dotsplit
