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
// The same in vectors, up to the gather: byte pairs join into 12-bit lanes
// (b0 + 64 b1) and lane pairs into 24-bit lanes (w0 + 4096 w1), so each
// 32-bit lane holds its four bytes' 24 bits in its three low bytes. The
// caller gathers those bytes in the order its stores want.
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
#endif

}  // namespace pack6
