// Tables of the job start: single-dot widening, even/odd dot split, layer
// density masks and the job origin.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/passes/dot_tables.h"
#include "engine/pipeline/job_origin.h"
#include "engine/pipeline/layer_density_mask.h"

namespace {

TEST(DotTables, ExpandWidensEachBitToALargeDropInOrder) {
  Zorn_DotExpandInit();
  struct Case {
    uint8_t in;
    uint8_t out0, out1;
  };
  // Bit 7 is the first dot: it becomes the top two bits of the first byte.
  const Case cases[] = {{0x80, 0xC0, 0x00}, {0x01, 0x00, 0x03}, {0xA5, 0xCC, 0x33},
                        {0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00}, {0x10, 0x03, 0x00}};
  for (const Case& c : cases) {
    uint16_t word;
    Zorn_DotExpandLine(&word, &c.in, 1);
    uint8_t bytes[2];
    std::memcpy(bytes, &word, 2);
    EXPECT_EQ(bytes[0], c.out0) << int(c.in);
    EXPECT_EQ(bytes[1], c.out1) << int(c.in);
  }
}

TEST(DotTables, SplitSeparatesEvenAndOddDots) {
  Zorn_BuildDotSplitTables();
  // Line bytes 0x1B (dots 0,1,2,3) and 0xE4 (dots 3,2,1,0); the index reads
  // them as a little-endian word, the first byte low.
  // d0..d7 = 0,1,2,3, 3,2,1,0
  const unsigned index = 0x1B | 0xE4 << 8;
  EXPECT_EQ(gEvenDotTable[index], 0x2D);  // d0 d2 d4 d6 = 0 2 3 1
  EXPECT_EQ(gOddDotTable[index], 0x78);   // d1 d3 d5 d7 = 1 3 2 0
  EXPECT_EQ(gEvenDotTable[0xFFFF], 0xFF);
  EXPECT_EQ(gOddDotTable[0x0000], 0x00);
  EXPECT_EQ(gEvenDotTable[0x00C0], 0xC0);  // only d0 set
  EXPECT_EQ(gOddDotTable[0x00C0], 0x00);
  EXPECT_EQ(gOddDotTable[0x0300], 0x03);   // only d7 set
}

uint32_t CellsOf(const uint8_t* mask, uint32_t value) {
  uint32_t n = 0;
  for (uint32_t b = 0; b < kLayerMaskBytes; ++b)
    for (uint32_t k = 0; k < 4; ++k) n += ((mask[b] >> (6 - 2 * k)) & 3) == value;
  return n;
}

TEST(LayerDensityMask, LevelsHaveTheTableSharesAndGrowCellByCell) {
  // Shares in tenths of a percent: cells 0, 1, 2, 3.
  const uint32_t shares[10][4] = {
      {872, 128, 0, 0},    {703, 297, 0, 0},    {494, 504, 2, 0},    {312, 612, 76, 0},
      {271, 445, 283, 1},  {224, 302, 379, 95}, {216, 213, 209, 363}, {139, 173, 78, 610},
      {26, 119, 17, 839},  {0, 0, 0, 1000}};
  for (uint32_t level = 1; level <= 10; ++level) {
    const uint8_t* m = Zorn_GetLayerDensityMask(level);
    for (uint32_t v = 0; v < 4; ++v) {
      const double pct = 100.0 * CellsOf(m, v) / kLayerMaskCells;
      // The table rounds each share; two rows add up to 100.1 %.
      EXPECT_NEAR(pct, shares[level - 1][v] / 10.0, 0.11) << "level " << level << " value " << v;
    }
  }
  for (uint32_t b = 0; b < kLayerMaskBytes; ++b) ASSERT_EQ(Zorn_GetLayerDensityMask(10)[b], 0xFF);
  for (uint32_t level = 2; level <= 10; ++level) {
    const uint8_t* lo = Zorn_GetLayerDensityMask(level - 1);
    const uint8_t* hi = Zorn_GetLayerDensityMask(level);
    for (uint32_t b = 0; b < kLayerMaskBytes; ++b)
      for (uint32_t k = 0; k < 4; ++k)
        ASSERT_LE((lo[b] >> (6 - 2 * k)) & 3, (hi[b] >> (6 - 2 * k)) & 3) << level << " " << b;
  }
}

TEST(LayerDensityMask, PatternsAreFixedData) {
  // The generator and its seed are part of the program: the masks must not
  // change between builds.
  uint64_t h = 1469598103934665603ull;
  for (uint32_t level = 1; level <= 10; ++level) {
    const uint8_t* m = Zorn_GetLayerDensityMask(level);
    for (uint32_t b = 0; b < kLayerMaskBytes; ++b) h = (h ^ m[b]) * 1099511628211ull;
  }
  EXPECT_EQ(h, 0xf22307ee9d0096cdull) << std::hex << h;
}

TEST(LayerDensityMask, PercentIndexSelectsTheLevel) {
  EXPECT_EQ(Zorn_SelectLayerDensityMask(5), Zorn_GetLayerDensityMask(5));
  EXPECT_EQ(Zorn_SelectLayerDensityMask(1), Zorn_GetLayerDensityMask(1));
  EXPECT_EQ(Zorn_SelectLayerDensityMask(9), Zorn_GetLayerDensityMask(9));
  EXPECT_EQ(Zorn_SelectLayerDensityMask(0), Zorn_GetLayerDensityMask(10));
  EXPECT_EQ(Zorn_SelectLayerDensityMask(10), Zorn_GetLayerDensityMask(10));
  EXPECT_EQ(Zorn_SelectLayerDensityMask(12), Zorn_GetLayerDensityMask(10));
}

TEST(JobOrigin, OffsetsConvertPerResolution) {
  struct Case {
    int32_t offset;
    uint32_t xdpi;
    uint32_t x180, xdots;
  };
  const Case cases[] = {
      {1000, 720, 70, 283}, {1000, 300, 59, 118}, {1000, 270, 70, 106},
      {1000, 360, 71, 142}, {1000, 1440, 70, 567}, {0, 720, 0, 0},
      {-500, 720, 0, 0},    {1000, 123, 24, 48},  // any other resolution divides by 360
  };
  for (const Case& c : cases) {
    JobOrigin o{};
    Zorn_SetOriginX180(&o, c.offset, c.xdpi);
    Zorn_SetOriginXDots(&o, c.offset, c.xdpi);
    EXPECT_EQ(Zorn_GetOriginX180(&o), c.x180) << c.offset << "@" << c.xdpi;
    EXPECT_EQ(o.xdots, c.xdots) << c.offset << "@" << c.xdpi;
  }
  JobOrigin o{};
  Zorn_SetOriginY(&o, 0, 720);
  EXPECT_EQ(Zorn_GetOriginY(&o), 0u);
  Zorn_SetOriginY(&o, 2540, 720);
  EXPECT_EQ(Zorn_GetOriginY(&o), 720u);
  o.spare = 9;
  o.xdots = 5;
  Zorn_ClearJobOrigin(&o);
  EXPECT_EQ(o.x180, 0u);
  EXPECT_EQ(o.ylines, 0u);
  EXPECT_EQ(o.spare, 0u);
  EXPECT_EQ(o.xdots, 5u);  // the dots are not cleared
}

}  // namespace
