#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/pipeline/swath_fill.h"

namespace {

TEST(ConvertData8To6bit, PacksEightSixBitValuesLowFirst) {
  const uint8_t in[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  uint8_t out[6] = {};
  EXPECT_EQ(ConvertData8To6bit(out, in, 8), 6u);
  const uint8_t want[6] = {0x81, 0x30, 0x10, 0x85, 0x71, 0x20};
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), std::vector<uint8_t>(want, want + 6));
}

TEST(ConvertData8To6bit, IgnoresTheTopTwoBitsAndHandlesManyGroups) {
  // 0xFF counts as 0x3F; 0xC0 as 0.
  std::vector<uint8_t> in = {0xFF, 0xC0, 0xFF, 0xC0, 0xFF, 0xC0, 0xFF, 0xC0,
                             0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F};
  std::vector<uint8_t> out(12, 0xAA);
  EXPECT_EQ(PackData8To6bit(out.data(), in.data(), 16), 12u);
  // 0x3F, 0, 0x3F, 0, ... = bits 0-5, 12-17, 24-29, 36-41 set
  const std::vector<uint8_t> want = {0x3F, 0xF0, 0x03, 0x3F, 0xF0, 0x03,
                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(out, want);
}

// Long inputs of every length around the 16-byte steps: each value's six
// bits at bit 6k of the output (built bit by bit), nothing written past the
// returned length.
TEST(ConvertData8To6bit, LongRunsMatchTheBitLayoutAndStopAtTheirEnd) {
  std::mt19937 rng(3);
  for (uint32_t size : {16u, 24u, 32u, 40u, 48u, 56u, 64u, 200u, 720u, 1440u, 4104u}) {
    std::vector<uint8_t> in(size);
    for (auto& b : in) b = static_cast<uint8_t>(rng());
    std::vector<uint8_t> want(size / 8 * 6, 0);
    for (uint32_t k = 0; k < size; ++k)
      for (int b = 0; b < 6; ++b)
        if (in[k] & (1u << b)) want[(6 * k + b) / 8] |= static_cast<uint8_t>(1u << ((6 * k + b) % 8));
    std::vector<uint8_t> out(want.size() + 32, 0xEE);
    ASSERT_EQ(PackData8To6bit(out.data(), in.data(), size), want.size()) << size;
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + want.size()), want) << size;
    for (size_t i = want.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE) << size << " " << i;
  }
}

// Every version of the packing this processor runs, at every length up to
// past two 64-byte steps and some long ones, from unaligned input and
// output: each value's six bits at bit 6k (built bit by bit), the partial
// group's bytes as the conversion keeps them, nothing written past the end.
TEST(ConvertData8To6bit, EveryVersionGivesTheBitLayoutAtEveryLengthAndOffset) {
  std::mt19937 rng(11);
  std::vector<uint32_t> sizes;
  for (uint32_t s = 0; s <= 200; ++s) sizes.push_back(s);
  for (uint32_t s : {256u, 720u, 1437u, 1440u, 4104u, 23040u}) sizes.push_back(s);
  int ran = 0;
  for (PackKernel kernel : {PackKernel::Scalar, PackKernel::Ssse3, PackKernel::Avx2, PackKernel::Avx512Vbmi}) {
    if (!PackKernelRuns(kernel)) continue;
    ++ran;
    for (uint32_t size : sizes) {
      const uint32_t inAt = size % 5, outAt = size % 3;
      std::vector<uint8_t> in(inAt + size);
      for (auto& b : in) b = static_cast<uint8_t>(rng());
      if (size % 7 == 0) std::fill(in.begin() + inAt, in.end(), 0xFF);  // every bit, the top two ignored
      const uint32_t packedBytes = PackedSize8To6bit(size);
      std::vector<uint8_t> want(packedBytes + 8, 0);
      for (uint32_t k = 0; k < size; ++k)
        for (int b = 0; b < 6; ++b)
          if (in[inAt + k] & (1u << b)) want[(6 * k + b) / 8] |= static_cast<uint8_t>(1u << ((6 * k + b) % 8));
      want.resize(packedBytes);
      std::vector<uint8_t> out(outAt + packedBytes + 80, 0xEE);
      ASSERT_EQ(PackData8To6bit(kernel, out.data() + outAt, in.data() + inAt, size), packedBytes)
          << static_cast<int>(kernel) << " " << size;
      ASSERT_EQ(std::vector<uint8_t>(out.begin() + outAt, out.begin() + outAt + packedBytes), want)
          << static_cast<int>(kernel) << " " << size;
      for (size_t i = 0; i < out.size(); ++i) {
        if (i < outAt || i >= outAt + packedBytes) {
          ASSERT_EQ(out[i], 0xEE) << static_cast<int>(kernel) << " " << size << " at " << i;
        }
      }
    }
  }
  EXPECT_GE(ran, 1);
}

// The unpacking gives back each byte's six bits, also in place over its own
// packed form at every overlap the swath fill makes (the packed part of an
// image at 3/4 of the plain part's offset, offset 0 overlapping most).
TEST(UnpackData6To8bit, GivesBackTheLowSixBitsAlsoInPlace) {
  std::mt19937 rng(5);
  for (uint32_t size : {8u, 16u, 720u, 4096u}) {
    for (uint32_t from : {0u, 8u, 720u, 7200u}) {
      std::vector<uint8_t> plain(size);
      for (auto& b : plain) b = static_cast<uint8_t>(rng());
      std::vector<uint8_t> want(plain);
      for (auto& b : want) b &= 0x3F;
      std::vector<uint8_t> image(from + size, 0xEE);
      PackData8To6bit(image.data() + from / 8 * 6, plain.data(), size);
      UnpackData6To8bit(image.data() + from, image.data() + from / 8 * 6, size);
      ASSERT_EQ(std::vector<uint8_t>(image.begin() + from, image.end()), want) << size << " at " << from;
    }
  }
}

TEST(ConvertData8To6bit, PartialGroupIsZeroPaddedAndKeepsItsLength) {
  const uint8_t in[11] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3};
  uint8_t out[16];
  std::fill(out, out + 16, 0xEE);
  EXPECT_EQ(ConvertData8To6bit(out, in, 11), 9u);
  // 1 | 2 << 6 | 3 << 12 = 0x3081
  EXPECT_EQ(out[6], 0x81);
  EXPECT_EQ(out[7], 0x30);
  EXPECT_EQ(out[8], 0x00);
  EXPECT_EQ(out[9], 0xEE);
}

struct PosCase {
  uint32_t xdpi, startCol, endCol, bound;
  uint8_t dir;
  uint32_t startPos, endPos;
};

class SwathPositions : public ::testing::TestWithParam<PosCase> {};

TEST_P(SwathPositions, AsTheResolutionClassGives) {
  const PosCase& c = GetParam();
  EXPECT_EQ(Zorn_GetSwathStartPos(c.xdpi, c.startCol, c.endCol, c.bound, c.dir), c.startPos);
  EXPECT_EQ(Zorn_GetSwathEndPos(c.xdpi, c.startCol, c.endCol, c.bound, c.dir), c.endPos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwathPositions,
    ::testing::Values(
        // start column 0 forward at 360 dpi: no step below 0; end (7+1)/2=4, +1, even: 6
        PosCase{360, 0, 7, 1000, 0, 0, 6},
        // forward at 720 dpi: 100/4=25-1=24; (300+3)/4=75+1=76
        PosCase{720, 100, 300, 1000, 0, 24, 76},
        // forward, end at the bound: no +1 (8/2 = 4, bound 4): 4
        PosCase{360, 4, 8, 4, 0, 0, 4},
        // reverse, start column / m = 20: end position 0 (below 32);
        // start: (41+1)/2 = 21 + 1 = 22
        PosCase{360, 40, 41, 1000, 1, 22, 0},
        // reverse at 720: (403+3)/4=101+1=102 -> 102; 400/4=100-32=68
        PosCase{720, 400, 403, 1000, 1, 102, 68},
        // reverse at the bound: no +1
        PosCase{720, 400, 403, 101, 1, 100, 68},
        // 1800 and 2160 dpi take factor 12 for both positions
        PosCase{1800, 120, 240, 1000, 0, 8, 22},
        PosCase{2160, 120, 240, 1000, 0, 8, 22},
        // 270 dpi: doubled positions; start 30/3=10*2=20-1=19 -> 18;
        // end (60+2)/3=20 -> (40+7)&~15 = 32, +1 = 33 -> 34
        PosCase{270, 30, 60, 1000, 0, 18, 34},
        // an unknown resolution counts as factor 2
        PosCase{500, 10, 21, 1000, 0, 4, 12}));

TEST(SwathColumns, CountPositionsTimesTheFactor) {
  EXPECT_EQ(Zorn_GetSwathColumns(720, 24, 76), 53u * 4);
  EXPECT_EQ(Zorn_GetSwathColumns(720, 76, 24), 53u * 4);
  EXPECT_EQ(Zorn_GetSwathColumns(720, 10, 10), 0u);
  EXPECT_EQ(Zorn_GetSwathColumns(360, 0, 6), 7u * 2);
  EXPECT_EQ(Zorn_GetSwathColumns(225, 0, 7), 8u * 3 / 2);
  EXPECT_EQ(Zorn_GetSwathDataStart(720, 24, 5000, 0), 96u);
  EXPECT_EQ(Zorn_GetSwathDataStart(720, 24, 5000, 1), 5000u - 96);
  EXPECT_EQ(Zorn_GetSwathDataStart(270, 18, 5000, 0), 27u);
}

TEST(EmptySwathSteps, SplitAt32767) {
  gMaxEmptyStep = 32768;
  uint32_t r = 70000;
  std::vector<uint32_t> steps;
  while (r > 0) {
    const uint32_t s = Zorn_NextEmptyStep(r);
    steps.push_back(s);
    r -= s;
  }
  EXPECT_EQ(steps, (std::vector<uint32_t>{32767, 32767, 4466}));
}

}  // namespace
