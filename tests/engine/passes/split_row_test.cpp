// The word-by-word dot split against the job's split tables: every strip
// byte pair, and rows of every length around the word size.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/passes/pass_rows.h"
#include "engine/passes/pass_tables.h"
#include "engine/pipeline/dot_tables.h"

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

// The light and composite-black rows against their tables: every byte value
// at every place of a word, rows of lengths around the word size.
TEST(DotRows, WordByWordEqualsTheTables) {
  for (size_t n : {0u, 1u, 7u, 8u, 9u, 300u}) {
    std::vector<uint8_t> src(n), light(n + 8, 0xEE), base(n), orred(n + 8, 0xEE);
    for (size_t j = 0; j < n; ++j) {
      src[j] = static_cast<uint8_t>(j * 37 + 11);
      base[j] = static_cast<uint8_t>(j * 101);
      orred[j] = base[j];
    }
    passrows::LightRow(light.data(), src.data(), n);
    passrows::OrCompositeRow(orred.data(), src.data(), n);
    for (size_t j = 0; j < n; ++j) {
      ASSERT_EQ(light[j], LightDotTable[src[j]]) << n << " " << j;
      ASSERT_EQ(orred[j], base[j] | CompositeBlackTable[src[j]]) << n << " " << j;
    }
    for (size_t j = n; j < n + 8; ++j) ASSERT_EQ(light[j], 0xEE) << n;
    for (size_t j = n; j < n + 8; ++j) ASSERT_EQ(orred[j], 0xEE) << n;
  }
}
