// The word-by-word dot split against the job's split tables: every strip
// byte pair, and rows of every length around the word size.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/passes/dot_split.h"
#include "engine/passes/dot_tables.h"
#include "engine/passes/pass_rows.h"
#include "engine/passes/pass_tables.h"
#include "platform/cpu_features.h"

TEST(SplitRow, WordByWordEqualsTheSplitTables) {
  std::vector<uint8_t> src(2 * 65536), even(65536), odd(65536);
  for (uint32_t i = 0; i < 65536; ++i) {
    src[2 * i] = static_cast<uint8_t>(i);
    src[2 * i + 1] = static_cast<uint8_t>(i >> 8);
  }
  passrows::SplitRow(even.data(), src.data(), 65536, gEvenDotTable);
  passrows::SplitRow(odd.data(), src.data(), 65536, gOddDotTable);
  for (uint32_t i = 0; i < 65536; ++i) {
    ASSERT_EQ(even[i], gEvenDotTable[i]) << i;
    ASSERT_EQ(odd[i], gOddDotTable[i]) << i;
  }
}

TEST(SplitRow, RowsOfAnyLengthStopAtTheirEnd) {
  std::mt19937 rng(3);
  for (size_t n = 0; n < 20; ++n) {
    std::vector<uint8_t> src(2 * n);
    for (auto& b : src) b = static_cast<uint8_t>(rng());
    for (const uint8_t* table : {gEvenDotTable, gOddDotTable}) {
      std::vector<uint8_t> dst(n + 8, 0xEE);
      passrows::SplitRow(dst.data(), src.data(), n, table);
      for (size_t j = 0; j < n; ++j) ASSERT_EQ(dst[j], table[src[2 * j] | src[2 * j + 1] << 8]) << n << " " << j;
      for (size_t j = n; j < n + 8; ++j) ASSERT_EQ(dst[j], 0xEE) << n;
    }
  }
}

// The three versions of the split, with and without a mask, against the
// split tables: every length up to several vectors (so every tail of the
// 32-, 16-, 4- and 1-byte steps), every alignment of source, mask and
// destination within a vector, random bytes; nothing written past the end.
TEST(DotSplit, EveryVersionEqualsTheTablesAtEveryLengthAndAlignment) {
  std::mt19937 rng(5);
  const dotsplit::Kernel kernels[] = {dotsplit::Kernel::Scalar, dotsplit::Kernel::Sse2, dotsplit::Kernel::Avx2};
  std::vector<uint8_t> src(2 * 200 + 64), mask(200 + 64), want(200);
  std::vector<uint8_t> dst(200 + 64 + 8);
  int ran = 0;
  for (const dotsplit::Kernel kernel : kernels) {
    if (!dotsplit::Runs(kernel)) continue;  // not on this processor
    ++ran;
    for (size_t n = 0; n <= 200; ++n) {
      for (size_t align = 0; align < 32; align += (n < 70 ? 1 : 7)) {
        for (auto& b : src) b = static_cast<uint8_t>(rng());
        for (auto& b : mask) b = static_cast<uint8_t>(rng());
        const uint8_t* s = src.data() + align;
        const uint8_t* m = mask.data() + (align * 3) % 32;
        for (const bool odd : {false, true}) {
          for (const bool masked : {false, true}) {
            const uint8_t* table = odd ? gOddDotTable : gEvenDotTable;
            for (size_t j = 0; j < n; ++j)
              want[j] = static_cast<uint8_t>(table[s[2 * j] | s[2 * j + 1] << 8] & (masked ? m[j] : 0xFF));
            std::fill(dst.begin(), dst.end(), 0xEE);
            uint8_t* d = dst.data() + (align * 5) % 32;
            dotsplit::Split(kernel, odd, d, s, n, masked ? m : nullptr);
            for (size_t j = 0; j < n; ++j)
              ASSERT_EQ(d[j], want[j]) << "kernel " << static_cast<int>(kernel) << " n " << n << " align "
                                       << align << " odd " << odd << " masked " << masked << " j " << j;
            for (uint8_t* p = dst.data(); p < d; ++p) ASSERT_EQ(*p, 0xEE);
            for (size_t j = n; d + j < dst.data() + dst.size(); ++j) ASSERT_EQ(d[j], 0xEE) << n;
          }
        }
      }
    }
  }
  EXPECT_GE(ran, 1);
}

// The split with a mask row repeating across the line, against a split
// followed by the cyclic AND, for widths shorter and longer than the row.
TEST(DotSplit, CyclicMaskEqualsSplitThenAnd) {
  std::mt19937 rng(9);
  for (size_t width : {1u, 5u, 33u, 128u, 900u}) {
    for (size_t n : {0u, 3u, 31u, 64u, 1000u}) {
      std::vector<uint8_t> src(2 * n), row(width), got(n), want(n);
      for (auto& b : src) b = static_cast<uint8_t>(rng());
      for (auto& b : row) b = static_cast<uint8_t>(rng());
      const size_t start = rng() % (2 * width);
      for (const bool odd : {false, true}) {
        passrows::SplitRow(want.data(), src.data(), n, odd ? gOddDotTable : gEvenDotTable);
        passrows::AndCyclic(want.data(), n, row.data(), width, start);
        dotsplit::SplitMaskCyclic(odd, got.data(), src.data(), n, row.data(), width, start);
        ASSERT_EQ(got, want) << width << " " << n << " " << odd;
      }
    }
  }
}

// The masked copy of a half line, every version against the byte loop at
// every length up to several vectors and every alignment; the cyclic form
// against the cyclic AND for widths shorter and longer than the row.
TEST(DotSplit, MaskedCopyEqualsTheByteLoop) {
  std::mt19937 rng(15);
  std::vector<uint8_t> src(200 + 64), mask(200 + 64), dst(200 + 72);
  int ran = 0;
  for (const dotsplit::Kernel kernel : {dotsplit::Kernel::Scalar, dotsplit::Kernel::Sse2, dotsplit::Kernel::Avx2,
                                        dotsplit::Kernel::Avx512}) {
    if (!dotsplit::Runs(kernel)) continue;
    ++ran;
    for (size_t n = 0; n <= 200; ++n)
      for (size_t align = 0; align < 32; align += (n < 70 ? 1 : 7)) {
        for (auto& b : src) b = static_cast<uint8_t>(rng());
        for (auto& b : mask) b = static_cast<uint8_t>(rng());
        const uint8_t* s = src.data() + align;
        const uint8_t* m = mask.data() + (align * 3) % 32;
        std::fill(dst.begin(), dst.end(), 0xEE);
        uint8_t* d = dst.data() + (align * 5) % 32;
        dotsplit::CopyMask(kernel, d, s, n, m);
        for (size_t j = 0; j < n; ++j)
          ASSERT_EQ(d[j], s[j] & m[j]) << static_cast<int>(kernel) << " n " << n << " align " << align;
        for (uint8_t* p = dst.data(); p < d; ++p) ASSERT_EQ(*p, 0xEE);
        for (size_t j = n; d + j < dst.data() + dst.size(); ++j) ASSERT_EQ(d[j], 0xEE) << n;
      }
  }
  EXPECT_GE(ran, 1);
  for (size_t width : {1u, 5u, 33u, 128u, 900u})
    for (size_t n : {0u, 3u, 31u, 64u, 1000u}) {
      std::vector<uint8_t> line(n), row(width), got(n), want(n);
      for (auto& b : line) b = static_cast<uint8_t>(rng());
      for (auto& b : row) b = static_cast<uint8_t>(rng());
      const size_t start = rng() % (2 * width);
      passrows::CopyAndCyclic(want.data(), line.data(), n, row.data(), width, start);
      dotsplit::CopyMaskCyclic(got.data(), line.data(), n, row.data(), width, start);
      ASSERT_EQ(got, want) << width << " " << n;
    }
}

// Dot sizes counted sixteen and eight bytes at a time against the four fields of each
// byte, at lengths around the word size and onto counts already there.
TEST(DotRows, DotSizesCountEveryFieldOfEveryByte) {
  std::mt19937 rng(13);
  for (size_t n : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 24u, 31u, 64u, 1001u}) {
    std::vector<uint8_t> row(n + 3);
    for (auto& b : row) b = static_cast<uint8_t>(rng());
    const uint8_t* p = row.data() + n % 3;  // unaligned too
    uint32_t got[4] = {5, 6, 7, 0xFFFFFFF0u}, want[4] = {5, 6, 7, 0xFFFFFFF0u};
    for (size_t i = 0; i < n; ++i)
      for (int q = 0; q < 4; ++q) ++want[(p[i] >> (2 * q)) & 3];
    passrows::CountDotSizes(p, n, got);
    for (int q = 0; q < 4; ++q) ASSERT_EQ(got[q], want[q]) << n << " " << q;
  }
}

// Every version of the dot count against the four fields of each byte:
// lengths through every tail of the 64-, 32-, 16- and 8-byte steps and past the
// vector counters' folding points (63 x 32 and 7 x 16 bytes), rows all
// empty, all large, of one size each and random, onto counts near 2^32.
TEST(DotRows, EveryCountVersionEqualsTheByteCount) {
  const passrows::CountKernel kernels[] = {passrows::CountKernel::Plain, passrows::CountKernel::Popcnt,
                                           passrows::CountKernel::Sse2, passrows::CountKernel::Avx2,
                                           passrows::CountKernel::Avx512};
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 100; ++n) lengths.push_back(n);
  for (size_t n : {111u, 112u, 113u, 127u, 2015u, 2016u, 2017u, 2048u, 4033u, 4095u, 11339u}) lengths.push_back(n);
  std::mt19937 rng(17);
  std::vector<uint8_t> row(11339 + 32);
  int ran = 0;
  for (const passrows::CountKernel kernel : kernels) {
    if (!passrows::CountRuns(kernel)) continue;
    ++ran;
    for (const int fill : {-1, 0x00, 0xFF, 0x55, 0xAA, 0x1B}) {  // -1: random
      for (const size_t n : lengths) {
        const size_t shift = n % 32;  // unaligned starts too
        for (auto& b : row) b = fill < 0 ? static_cast<uint8_t>(rng()) : static_cast<uint8_t>(fill);
        const uint8_t* p = row.data() + shift;
        uint32_t got[4] = {3, 0xFFFFFF00u, 7, 0xFFFFFFF0u};
        uint32_t want[4] = {got[0], got[1], got[2], got[3]};
        for (size_t i = 0; i < n; ++i)
          for (int q = 0; q < 4; ++q) ++want[(p[i] >> (2 * q)) & 3];
        passrows::CountDotSizes(kernel, p, n, got);
        for (int q = 0; q < 4; ++q)
          ASSERT_EQ(got[q], want[q]) << "kernel " << static_cast<int>(kernel) << " fill " << fill << " n " << n
                                     << " size " << q;
      }
    }
  }
  // Every version this processor offers ran (the plain and SSE2 ones on any).
  EXPECT_EQ(ran, 2 + platform::CpuHasPopcnt() + platform::CpuHasAvx2() + platform::CpuHasAvx512Popcnt());
}

// The count of a line through a repeating mask row, by every version,
// against the byte count of the masked copy: mask rows narrower than a
// vector and wider than the line, starts past the row's width, lengths
// through the vector tails and past the stack piece of the versions without
// a fused count, onto counts near 2^32.
TEST(DotRows, MaskedCountEqualsTheCountOfTheMaskedCopy) {
  const passrows::CountKernel kernels[] = {passrows::CountKernel::Plain, passrows::CountKernel::Popcnt,
                                           passrows::CountKernel::Sse2, passrows::CountKernel::Avx2,
                                           passrows::CountKernel::Avx512};
  std::mt19937 rng(29);
  int ran = 0;
  for (const passrows::CountKernel kernel : kernels) {
    if (!passrows::CountRuns(kernel)) continue;
    ++ran;
    for (size_t width : {1u, 5u, 63u, 64u, 65u, 900u, 5000u})
      for (size_t n : {0u, 1u, 63u, 64u, 65u, 1000u, 2048u, 2049u, 5824u}) {
        std::vector<uint8_t> line(n + 7), row(width);
        for (auto& b : line) b = static_cast<uint8_t>(rng());
        for (auto& b : row) b = (rng() % 4 == 0) ? 0 : static_cast<uint8_t>(rng());
        const uint8_t* src = line.data() + n % 7;  // unaligned too
        const size_t start = rng() % (2 * width);
        uint32_t want[4] = {3, 0xFFFFFF00u, 7, 0xFFFFFFF0u};
        uint32_t got[4] = {want[0], want[1], want[2], want[3]};
        for (size_t i = 0; i < n; ++i) {
          const uint8_t v = src[i] & row[(start + i) % width];
          for (int q = 0; q < 4; ++q) ++want[(v >> (2 * q)) & 3];
        }
        passrows::CountMaskedDotSizes(kernel, src, n, row.data(), width, start, got);
        for (int q = 0; q < 4; ++q)
          ASSERT_EQ(got[q], want[q]) << "kernel " << static_cast<int>(kernel) << " width " << width << " n " << n
                                     << " size " << q;
      }
  }
  // Every version this processor offers ran (the plain and SSE2 ones on any).
  EXPECT_EQ(ran, 2 + platform::CpuHasPopcnt() + platform::CpuHasAvx2() + platform::CpuHasAvx512Popcnt());
}
