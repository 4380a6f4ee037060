#pragma once

// The swath's 8-to-6-bit packing, written once for the swath fill's packers
// and the format kernel's packed stores: each byte keeps its low six bits,
// and every group of eight bytes becomes six, the first byte in the lowest
// bits.

#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define LUMORA_PACK6_X86 1
#endif

namespace pack6 {

// One group of eight bytes, read as a little-endian word: its 48 bits.
inline uint64_t Group(uint64_t x) {
  x &= 0x3F3F3F3F3F3F3F3FULL;
  // byte pairs -> 12 bits in each 16-bit lane
  x = (x & 0x00FF00FF00FF00FFULL) | ((x & 0xFF00FF00FF00FF00ULL) >> 2);
  // lane pairs -> 24 bits in each 32-bit half
  x = (x & 0x0000FFFF0000FFFFULL) | ((x & 0xFFFF0000FFFF0000ULL) >> 4);
  // halves -> 48 bits
  return (x & 0x00000000FFFFFFFFULL) | ((x >> 8) & 0x0000FFFFFF000000ULL);
}

#if defined(LUMORA_PACK6_X86)
// The same in vectors. Lanes: byte pairs join into 12-bit lanes (b0 + 64 b1)
// and lane pairs into 24-bit lanes (w0 + 4096 w1), so each 32-bit lane
// holds its four bytes' 24 bits in its three low bytes. PackN: those bytes
// gathered, the N bytes' 3N/4 packed bytes in the low part of the result
// and the rest zero.
__attribute__((target("ssse3"))) inline __m128i Lanes16(__m128i x) {
  x = _mm_and_si128(x, _mm_set1_epi8(0x3F));
  return _mm_madd_epi16(_mm_maddubs_epi16(x, _mm_set1_epi16(0x4001)), _mm_set1_epi32(0x10000001));
}

__attribute__((target("avx2"))) inline __m256i Lanes32(__m256i x) {
  x = _mm256_and_si256(x, _mm256_set1_epi8(0x3F));
  return _mm256_madd_epi16(_mm256_maddubs_epi16(x, _mm256_set1_epi16(0x4001)), _mm256_set1_epi32(0x10000001));
}

__attribute__((target("avx512f,avx512bw"))) inline __m512i Lanes64(__m512i x) {
  x = _mm512_and_si512(x, _mm512_set1_epi8(0x3F));
  return _mm512_madd_epi16(_mm512_maddubs_epi16(x, _mm512_set1_epi16(0x4001)), _mm512_set1_epi32(0x10000001));
}

__attribute__((target("ssse3"))) inline __m128i Pack16(__m128i x) {
  return _mm_shuffle_epi8(Lanes16(x), _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1));
}

// Twelve bytes gathered in each 128-bit half, then the halves' twelve
// joined by a dword permute.
__attribute__((target("avx2"))) inline __m256i Pack32(__m256i x) {
  const __m256i gather = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                          0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  return _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(Lanes32(x), gather), _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
}

// One byte permute across the register (the zero-masking one: the plain
// one makes GCC warn of its undefined source operand).
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) inline __m512i Pack64(__m512i x) {
  alignas(64) static constexpr uint8_t kGather[64] = {
      0,  1,  2,  4,  5,  6,  8,  9,  10, 12, 13, 14, 16, 17, 18, 20, 21, 22, 24, 25, 26, 28, 29, 30,
      32, 33, 34, 36, 37, 38, 40, 41, 42, 44, 45, 46, 48, 49, 50, 52, 53, 54, 56, 57, 58, 60, 61, 62};
  return _mm512_maskz_permutexvar_epi8(0xFFFFFFFFFFFFull, _mm512_load_si512(kGather), Lanes64(x));
}
#endif

}  // namespace pack6
