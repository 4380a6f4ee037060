#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/pipeline/format_kernel.h"
#include "engine/pipeline/swath_fill.h"

namespace {

constexpr uint32_t kColumns = 64;

struct Band {
  uint32_t bpl;
  std::vector<uint8_t> rows;
  explicit Band(uint32_t bytesPerLine, uint32_t nrows = 360) : bpl(bytesPerLine), rows(bytesPerLine * nrows) {}
  uint8_t& at(uint32_t row, uint32_t p) { return rows[row * bpl + p]; }
};

uint16_t KernelWord(const std::vector<uint8_t>& image, uint32_t column, bool high, uint32_t nozzle) {
  uint16_t w;
  std::memcpy(&w, image.data() + column * kDotColumnBytes + (high ? 0 : 360) + 2 * nozzle, 2);
  return w;
}

// Every set bit of the image as (column, high, nozzle, bit).
std::vector<std::array<uint32_t, 4>> SetBits(const std::vector<uint8_t>& image) {
  std::vector<std::array<uint32_t, 4>> out;
  for (uint32_t c = 0; c < image.size() / kDotColumnBytes; ++c)
    for (int h = 1; h >= 0; --h)
      for (uint32_t n = 0; n < 180; ++n) {
        const uint16_t w = KernelWord(image, c, h, n);
        for (uint32_t b = 0; b < 16; ++b)
          if (w & (1u << b)) out.push_back({c, static_cast<uint32_t>(h), n, b});
      }
  return out;
}

FormatChannelPlan Plan(const Band& band, uint32_t firstRow, uint8_t bit, int32_t off, uint8_t dir) {
  FormatChannelPlan p;
  p.src = band.rows.data() + firstRow * band.bpl;
  p.srcEnd = band.rows.data() + band.rows.size();
  p.rowStride = band.bpl;
  p.bytesPerLine = band.bpl;
  p.bit = bit;
  p.off = off;
  p.dir = dir;
  return p;
}

TEST(FormatChannel, OneLargeDotSetsBothPlanesOfItsColumn) {
  Band band(4);
  band.at(0, 0) = 0xC0;  // dot 0 of byte 0, value 3
  std::vector<uint8_t> image(kColumns * kDotColumnBytes);
  uint32_t lo = 99, hi = 99;
  ASSERT_EQ(FormatChannel(image.data(), image.size(), Plan(band, 0, 2, 10, 0), &lo, &hi), 1);
  EXPECT_EQ(lo, 0u);
  EXPECT_EQ(hi, 0u);
  const auto bits = SetBits(image);
  ASSERT_EQ(bits.size(), 2u);
  EXPECT_EQ(bits[0], (std::array<uint32_t, 4>{10, 1, 0, 2}));
  EXPECT_EQ(bits[1], (std::array<uint32_t, 4>{10, 0, 0, 2}));
}

TEST(FormatChannel, FourthDotInReverseLandsThreeColumnsBack) {
  Band band(4);
  band.at(0, 0) = 0x02;  // dot 3, value 2: high plane only
  std::vector<uint8_t> image(kColumns * kDotColumnBytes);
  uint32_t lo, hi;
  ASSERT_EQ(FormatChannel(image.data(), image.size(), Plan(band, 0, 9, 40, 1), &lo, &hi), 1);
  const auto bits = SetBits(image);
  ASSERT_EQ(bits.size(), 1u);
  EXPECT_EQ(bits[0], (std::array<uint32_t, 4>{37, 1, 0, 9}));
  image.assign(image.size(), 0);
  band.at(0, 0) = 0x10;  // dot 1, value 1: low plane only, forward
  ASSERT_EQ(FormatChannel(image.data(), image.size(), Plan(band, 0, 0, 40, 0), &lo, &hi), 1);
  const auto low = SetBits(image);
  ASSERT_EQ(low.size(), 1u);
  EXPECT_EQ(low[0], (std::array<uint32_t, 4>{41, 0, 0, 0}));
}

TEST(FormatChannel, EmptyBandReportsNoInkAndWritesNothing) {
  Band band(8);
  std::vector<uint8_t> image(kColumns * kDotColumnBytes);
  uint32_t lo = 7, hi = 7;
  EXPECT_EQ(FormatChannel(image.data(), image.size(), Plan(band, 0, 3, 0, 0), &lo, &hi), 0);
  EXPECT_EQ(lo, 7u);
  EXPECT_TRUE(SetBits(image).empty());
}

TEST(FormatChannel, RowsStartWhereThePlanSaysAndNozzleRangeOffsetsWords) {
  Band band(4);
  band.at(180, 1) = 0x40;  // row 180: the head-2 channel's nozzle 0; byte 1 dot 0 low
  band.at(181, 3) = 0x80;  // nozzle 1; byte 3 dot 0 high
  std::vector<uint8_t> image(kColumns * kDotColumnBytes);
  uint32_t lo, hi;
  FormatChannelPlan plan = Plan(band, 180, 8, 0, 0);
  ASSERT_EQ(FormatChannel(image.data(), image.size(), plan, &lo, &hi), 1);
  EXPECT_EQ(lo, 1u);
  EXPECT_EQ(hi, 3u);
  auto bits = SetBits(image);
  ASSERT_EQ(bits.size(), 2u);
  EXPECT_EQ(bits[0], (std::array<uint32_t, 4>{4, 0, 0, 8}));
  EXPECT_EQ(bits[1], (std::array<uint32_t, 4>{12, 1, 1, 8}));
  // nozzles [90, 180): the first row goes to word 90
  image.assign(image.size(), 0);
  plan.nozzleFirst = 90;
  ASSERT_EQ(FormatChannel(image.data(), image.size(), plan, &lo, &hi), 1);
  bits = SetBits(image);
  ASSERT_EQ(bits.size(), 2u);
  EXPECT_EQ(bits[0], (std::array<uint32_t, 4>{4, 0, 90, 8}));
  EXPECT_EQ(bits[1], (std::array<uint32_t, 4>{12, 1, 91, 8}));
}

// Random dense bands against a bit-by-bit model of the layout, over strides,
// nozzle ranges, directions and widths that are not multiples of the tile.
// Both image layouts against a bit-by-bit model: bands from one byte to
// several formatting tiles wide, full and partial nozzle ranges (so whole
// and partial blocks of 16 rows, and fewer rows than a block), both
// directions, row strides of one and two rows, a background the kernel must
// keep.
TEST(FormatChannel, MatchesTheBitByBitModel) {
  struct Layout {
    bool bytes;  // one-head byte layout, else two-head words
    uint32_t columnBytes, lowPlane, wordBytes, bits;
  };
  const Layout layouts[] = {{false, kDotColumnBytes, 360, 2, 16}, {true, kDotColumnBytes1H, 180, 1, 8}};
  std::mt19937 rng(7);
  // every vector width this machine can run
  const int widths[] = {16, 32, 64};  // 64: AVX-512 with GFNI
  for (const int width : widths) {
    const int before = SetFormatKernelVectorBytes(width);
    if (SetFormatKernelVectorBytes(width) != width) continue;  // not on this processor
    for (const Layout& L : layouts) {
      for (int trial = 0; trial < 24; ++trial) {
        const uint32_t bpl = trial < 8 ? 1 + rng() % 37 : 1 + rng() % 300;
        Band band(bpl, 720);
        for (auto& b : band.rows) b = (rng() % 3 == 0) ? 0 : static_cast<uint8_t>(rng());
        // a few blank byte positions across all rows
        for (uint32_t p = 0; p < bpl; p += 1 + rng() % 40)
          for (uint32_t r = 0; r < 720; ++r) band.at(r, p) = 0;
        const uint8_t dir = trial & 1;
        const uint32_t columns = 4 * bpl + 20;
        const int32_t off = dir == 0 ? 5 : static_cast<int32_t>(4 * bpl + 6);
        const uint32_t stride = bpl * (1 + trial % 2);
        const uint16_t firsts[] = {90, 0, 7, 170};  // 90, 180, 173 and 10 rows
        const uint16_t first = firsts[(trial / 2) % 4];
        const uint8_t bit = static_cast<uint8_t>(rng() % L.bits);
        std::vector<uint8_t> image(columns * L.columnBytes);
        std::vector<uint8_t> model(image.size());
        for (size_t i = 0; i < image.size(); i += 2) image[i] = model[i] = static_cast<uint8_t>(i * 7);
        FormatChannelPlan plan = Plan(band, trial % 2, bit, off, dir);
        plan.rowStride = stride;
        plan.nozzleFirst = first;
        uint32_t lo = 0, hi = 0;
        const int inked = L.bytes ? FormatChannelBytes(image.data(), image.size(), plan, &lo, &hi)
                                  : FormatChannel(image.data(), image.size(), plan, &lo, &hi);
        uint32_t mlo = ~0u, mhi = 0;
        for (uint32_t n = first; n < 180; ++n)
          for (uint32_t p = 0; p < bpl; ++p) {
            const uint8_t v = band.rows[(trial % 2) * bpl + (n - first) * stride + p];
            if (!v) continue;
            mlo = std::min(mlo, p);
            mhi = std::max(mhi, p);
            for (int t = 7; t >= 0; --t) {
              if (!(v & (1 << t))) continue;
              const int d = (7 - t) / 2;
              const int col = dir == 0 ? off + 4 * static_cast<int>(p) + d : off - 4 * static_cast<int>(p) - d;
              uint8_t* at = model.data() + col * L.columnBytes + ((t & 1) ? 0 : L.lowPlane) + L.wordBytes * n;
              at[bit / 8] = static_cast<uint8_t>(at[bit / 8] | (1u << (bit % 8)));
            }
          }
        ASSERT_EQ(inked, mlo != ~0u ? 1 : 0) << trial;
        if (inked) {
          EXPECT_EQ(lo, mlo) << trial;
          EXPECT_EQ(hi, mhi) << trial;
        }
        ASSERT_EQ(image, model) << "width " << width << " bytes " << L.bytes << " trial " << trial << " bpl " << bpl;
      }
    }
    SetFormatKernelVectorBytes(before);
  }
}

TEST(FormatChannel, NeverWritesOutsideTheImageNorReadsOutsideTheBand) {
  Band band(16, 100);  // fewer rows than a head has nozzles
  for (auto& b : band.rows) b = 0xFF;
  // the image holds 10 columns; forward from column 2 only bytes 0 and 1 fit
  std::vector<uint8_t> image(10 * kDotColumnBytes + 64, 0);
  uint32_t lo, hi, clipped = 0;
  FormatChannelPlan plan = Plan(band, 0, 1, 2, 0);
  ASSERT_EQ(FormatChannel(image.data(), 10 * kDotColumnBytes, plan, &lo, &hi, &clipped), 1);
  EXPECT_GT(clipped, 0u);
  EXPECT_EQ(lo, 0u);
  EXPECT_EQ(hi, 1u);
  for (size_t i = 10 * kDotColumnBytes; i < image.size(); ++i) ASSERT_EQ(image[i], 0) << i;
  // rows past the band: only the 100 that exist are read
  EXPECT_EQ(KernelWord(image, 2, true, 99), 2);
  EXPECT_EQ(KernelWord(image, 2, true, 100), 0);
  // reverse with an offset beyond the image start
  std::vector<uint8_t> image2(10 * kDotColumnBytes, 0);
  plan.dir = 1;
  plan.off = 5;
  clipped = 0;
  ASSERT_EQ(FormatChannel(image2.data(), image2.size(), plan, &lo, &hi, &clipped), 1);
  EXPECT_EQ(hi, 0u);  // byte 0 covers columns 5..2; byte 1 would reach column -2
  EXPECT_GT(clipped, 0u);
}

}  // namespace

// All channels in one sweep give the image, extents and cut counts of the
// channels formatted one by one: offsets apart by more than a tile, both
// directions, nozzle ranges, channels partly outside the image.
TEST(FormatChannels, OneSweepMatchesChannelByChannel) {
  std::mt19937 rng(11);
  for (int trial = 0; trial < 12; ++trial) {
    const uint32_t bpl = 20 + rng() % 60;
    Band band(bpl, 720);
    for (auto& b : band.rows) b = (rng() % 4 == 0) ? static_cast<uint8_t>(rng()) : 0;
    const uint8_t dir = trial & 1;
    const uint32_t columns = 4 * bpl + 90;
    std::vector<FormatChannelPlan> plans;
    for (int c = 0; c < 12; ++c) {
      const int32_t shift = static_cast<int32_t>(rng() % 100) - 10;  // some fall outside
      const int32_t off = dir == 0 ? shift : static_cast<int32_t>(4 * bpl) + shift;
      FormatChannelPlan p = Plan(band, rng() % 360, static_cast<uint8_t>(c < 6 ? c : c + 2), off, dir);
      p.rowStride = bpl * (1 + c % 2);
      p.nozzleFirst = (c % 3 == 0) ? 90 : 0;
      if (c == 5) p.bytesPerLine = bpl / 2;
      plans.push_back(p);
    }
    std::vector<uint8_t> one(columns * kDotColumnBytes), all(one.size());
    std::vector<FormatChannelResult> got(plans.size());
    FormatChannels(all.data(), static_cast<uint32_t>(all.size()), plans.data(), static_cast<int>(plans.size()),
                   got.data());
    for (size_t k = 0; k < plans.size(); ++k) {
      uint32_t lo = 0, hi = 0, clipped = 0;
      const int inked = FormatChannel(one.data(), static_cast<uint32_t>(one.size()), plans[k], &lo, &hi, &clipped);
      EXPECT_EQ(got[k].inked, inked) << trial << " " << k;
      EXPECT_EQ(got[k].clipped, clipped) << trial << " " << k;
      if (inked) {
        EXPECT_EQ(got[k].pmin, lo) << trial << " " << k;
        EXPECT_EQ(got[k].pmax, hi) << trial << " " << k;
      }
    }
    ASSERT_EQ(all, one) << "trial " << trial;
    // Clearing as the sweep goes leaves the same image over any old content.
    std::vector<uint8_t> old(one.size());
    for (auto& b : old) b = static_cast<uint8_t>(rng());
    FormatChannels(old.data(), static_cast<uint32_t>(old.size()), plans.data(), static_cast<int>(plans.size()),
                   got.data(), true);
    ASSERT_EQ(old, one) << "cleared, trial " << trial;
  }
}

// Clearing covers the whole image whatever gets formatted: nothing, a
// channel far from the start, channels whose first columns come late in the
// sweep (negative offsets), the odd bytes past the last whole column.
TEST(FormatChannels, ClearingLeavesNothingOld) {
  Band band(300, 360);
  for (auto& b : band.rows) b = 0x5A;
  const uint32_t imageBytes = 2000 * kDotColumnBytes + 10;
  // (a channel at -600 starts at byte 150, in the third tile, below the
  // columns cleared until then)
  const std::vector<std::vector<FormatChannelPlan>> cases = {
      {},
      {Plan(band, 0, 3, 1000, 0)},
      {Plan(band, 0, 3, 1000, 0), Plan(band, 0, 4, -600, 0)},
      {Plan(band, 0, 3, 1999, 1), Plan(band, 0, 9, 700, 1), Plan(band, 0, 10, 2600, 1)},
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    std::vector<uint8_t> want(imageBytes, 0), got(imageBytes, 0xC3);
    std::vector<FormatChannelResult> r(cases[c].size() + 1);
    FormatChannels(want.data(), imageBytes, cases[c].data(), static_cast<int>(cases[c].size()), r.data());
    FormatChannels(got.data(), imageBytes, cases[c].data(), static_cast<int>(cases[c].size()), r.data(), true);
    ASSERT_EQ(got, want) << "case " << c;
  }
}

// Four columns a dot byte at a time (channels sharing their direction and
// offset modulo 4, the bits moved by a transpose) against the column-by-
// column path, byte for byte, at every vector width: one head (byte words)
// and two heads (16-bit words), forward and reverse, widths that are not
// multiples of a tile or a quad, sweeps that start and end between quads,
// the white and varnish channels' bits beside the colours, two channels on
// one bit, nozzle ranges, an image with old content (ORed in) and cleared,
// stretches where no channel has ink, images starting at any byte of a
// cache line.
TEST(FormatChannels, WholeDotBytesMatchColumnByColumn) {
  struct Shape {
    const char* name;
    bool oneHead;
    uint8_t dir;
    uint32_t bpl;
    std::vector<uint8_t> bits;
    int32_t offStep;  // offsets apart by multiples of 4 (plus this step for the first channel)
    bool blank = false;  // a blank stretch in every row, the channels' offsets close together
  };
  const Shape shapes[] = {
      {"two heads six colours forward", false, 0, 133, {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13}, 0},
      {"two heads six colours reverse", false, 1, 133, {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13}, 0},
      {"two heads with white and varnish", false, 0, 65, {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 14, 15}, 0},
      {"two heads odd width reverse white", false, 1, 7, {6, 7, 14, 15, 3}, 0},
      {"two heads one bit twice", false, 0, 90, {2, 2, 9, 9, 4}, 0},
      {"one head four colours forward", true, 0, 201, {0, 1, 2, 3}, 0},
      {"one head six colours reverse", true, 1, 129, {0, 1, 2, 3, 4, 5}, 0},
      {"one head white varnish odd width", true, 0, 3, {0, 1, 6, 7}, 0},
      {"offsets not sharing modulo 4", false, 0, 77, {0, 1, 2, 8}, 1},
      {"two heads blank stretch", false, 0, 150, {0, 1, 2, 8, 9, 10}, 0, true},
      {"two heads four colours a head reverse", false, 1, 99, {0, 1, 2, 3, 8, 9, 10, 11}, 0},
      {"two heads second byte on free bits", false, 0, 70, {0, 2, 4, 9, 11, 13}, 0},
      {"one head blank stretch reverse", true, 1, 150, {0, 3, 5}, 0, true},
  };
  const int widths[] = {16, 32, 64};  // 64: AVX-512 with GFNI
  std::mt19937 rng(23);
  for (const int width : widths) {
    const int before = SetFormatKernelVectorBytes(width);
    if (SetFormatKernelVectorBytes(width) != width) continue;  // not on this processor
    for (const Shape& sh : shapes) {
      for (int trial = 0; trial < 6; ++trial) {
        Band band(sh.bpl, 720);
        for (auto& b : band.rows) b = (rng() % 3 == 0) ? static_cast<uint8_t>(rng()) : 0;
        if (sh.blank)  // byte positions [40, 100): many quads of no ink
          for (uint32_t r = 0; r < 720; ++r) std::memset(&band.at(r, 40), 0, 60);
        const uint32_t columnBytes = sh.oneHead ? kDotColumnBytes1H : kDotColumnBytes;
        const uint32_t columns = 4 * sh.bpl + 160 + trial;  // odd column counts too
        std::vector<FormatChannelPlan> plans;
        const int32_t base = 3 + trial;  // every phase of the quads
        for (size_t c = 0; c < sh.bits.size(); ++c) {
          const int32_t shift = 4 * static_cast<int32_t>(rng() % (sh.blank ? 3 : 30)) + (c == 0 ? sh.offStep : 0);
          const int32_t off = sh.dir == 0 ? base + shift : static_cast<int32_t>(4 * sh.bpl) + base + shift;
          FormatChannelPlan p = Plan(band, rng() % 360, sh.bits[c], off, sh.dir);
          p.rowStride = sh.bpl * (1 + c % 2);
          p.nozzleFirst = (c % 3 == 2) ? 90 : 0;
          if (c == 1 && trial % 2) p.bytesPerLine = sh.bpl / 2 + 1;
          plans.push_back(p);
        }
        const size_t imageBytes = columns * columnBytes + (trial % 3);  // odd bytes past the last column
        const size_t at = (trial * 13) % 64;  // the image's first byte within a cache line
        std::vector<uint8_t> old(imageBytes + at);
        for (auto& b : old) b = (rng() % 4 == 0) ? static_cast<uint8_t>(rng()) : 0;
        for (const bool clear : {false, true}) {
          std::vector<uint8_t> byColumn = old, byQuad = old;
          std::vector<FormatChannelResult> rc(plans.size()), rq(plans.size());
          auto format = [&](std::vector<uint8_t>& image, std::vector<FormatChannelResult>& r) {
            if (sh.oneHead)
              FormatChannelsBytes(image.data() + at, static_cast<uint32_t>(imageBytes), plans.data(),
                                  static_cast<int>(plans.size()), r.data(), clear);
            else
              FormatChannels(image.data() + at, static_cast<uint32_t>(imageBytes), plans.data(),
                             static_cast<int>(plans.size()), r.data(), clear);
          };
          const bool was = SetFormatKernelWholeBytes(false);
          format(byColumn, rc);
          SetFormatKernelWholeBytes(true);
          format(byQuad, rq);
          SetFormatKernelWholeBytes(was);
          for (size_t k = 0; k < plans.size(); ++k) {
            EXPECT_EQ(rq[k].inked, rc[k].inked) << sh.name << " " << k;
            EXPECT_EQ(rq[k].clipped, rc[k].clipped) << sh.name << " " << k;
            EXPECT_EQ(rq[k].pmin, rc[k].pmin) << sh.name << " " << k;
            EXPECT_EQ(rq[k].pmax, rc[k].pmax) << sh.name << " " << k;
          }
          ASSERT_EQ(byQuad, byColumn) << sh.name << ", width " << width << ", trial " << trial << ", clear "
                                      << clear;
          // and the column-by-column image has ink at all: the shape tests something
          if (trial == 0 && !clear) {
            EXPECT_NE(byColumn, old) << sh.name;
          }
        }
      }
    }
    SetFormatKernelVectorBytes(before);
  }
}

// The packed image (the swath fill's 8-to-6-bit packing done as the kernel
// stores each column) against the plain image packed afterwards, byte for
// byte: both vector widths and both column paths, forward and reverse, the
// white and varnish bits (which the packing drops), a column sweep that
// starts and ends between quads, odd bytes past the last column, and over
// old content both cleared and ORed into. The same for the one-head byte
// layout, whose planes (180 bytes) end in the middle of a group of eight,
// with two nozzles a word (four channels or fewer) and a bit taken twice.
TEST(FormatChannels, PackedImageIsThePlainImagePacked) {
  struct Shape {
    const char* name;
    bool oneHead;
    uint8_t dir;
    uint32_t bpl;
    std::vector<uint8_t> bits;
    int32_t offStep;
  };
  const Shape shapes[] = {
      {"six colours forward", false, 0, 133, {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13}, 0},
      {"six colours reverse", false, 1, 97, {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13}, 0},
      {"white and varnish", false, 0, 65, {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 14, 15}, 0},
      {"offsets not sharing modulo 4", false, 1, 41, {0, 1, 2, 8, 13}, 1},
      {"four colours a head reverse", false, 1, 58, {0, 1, 2, 3, 8, 9, 10, 11}, 0},
      {"one head six colours forward", true, 0, 133, {0, 1, 2, 3, 4, 5}, 0},
      {"one head four colours reverse", true, 1, 97, {0, 1, 2, 3}, 0},
      {"one head white and varnish", true, 0, 65, {2, 0, 6, 7}, 0},
      {"one head offsets not sharing modulo 4", true, 1, 41, {0, 1, 2, 3, 4, 5}, 1},
      {"one head one bit twice", true, 0, 58, {2, 2, 5}, 0},
  };
  std::mt19937 rng(31);
  int formatted = 0;
  for (const int width : {16, 32, 64}) {
    const int before = SetFormatKernelVectorBytes(width);
    if (SetFormatKernelVectorBytes(width) != width) continue;  // not on this processor
    for (const bool wholeBytes : {false, true}) {
      const bool was = SetFormatKernelWholeBytes(wholeBytes);
      for (const Shape& sh : shapes) {
        for (int trial = 0; trial < 4; ++trial) {
          Band band(sh.bpl, 720);
          for (auto& b : band.rows) b = (rng() % 3 == 0) ? static_cast<uint8_t>(rng()) : 0;
          std::vector<FormatChannelPlan> plans;
          for (size_t c = 0; c < sh.bits.size(); ++c) {
            const int32_t shift = 4 * static_cast<int32_t>(rng() % 30) + (c == 0 ? sh.offStep : 0) + 1 + trial;
            const int32_t off = sh.dir == 0 ? shift : static_cast<int32_t>(4 * sh.bpl) + shift;
            FormatChannelPlan p = Plan(band, rng() % 360, sh.bits[c], off, sh.dir);
            p.nozzleFirst = (c % 3 == 2) ? 90 : 0;
            plans.push_back(p);
          }
          const uint32_t columnBytes = sh.oneHead ? kDotColumnBytes1H : kDotColumnBytes;
          const uint32_t imageBytes = (4 * sh.bpl + 150 + trial) * columnBytes + 5 * (trial % 2);
          std::vector<uint8_t> old(imageBytes);
          for (auto& b : old) b = (rng() % 4 == 0) ? static_cast<uint8_t>(rng()) : 0;
          // the packed image starting at any byte of a cache line
          const size_t at = (trial * 21 + 16 * wholeBytes) % 64;
          std::vector<uint8_t> oldPacked(at + PackedSize8To6bit(imageBytes), 0xA5);  // bytes before it kept
          PackData8To6bit(oldPacked.data() + at, old.data(), imageBytes);
          for (const bool clear : {false, true}) {
            std::vector<uint8_t> plain = old, packed = oldPacked;
            std::vector<FormatChannelResult> rp(plans.size()), rk(plans.size());
            const int count = static_cast<int>(plans.size());
            (sh.oneHead ? FormatChannelsBytes : FormatChannels)(plain.data(), imageBytes, plans.data(), count,
                                                                 rp.data(), clear);
            (sh.oneHead ? FormatChannelsBytesPacked : FormatChannelsPacked)(packed.data() + at, imageBytes,
                                                                             plans.data(), count, rk.data(), clear);
            std::vector<uint8_t> want = oldPacked;
            PackData8To6bit(want.data() + at, plain.data(), imageBytes);
            ASSERT_EQ(packed, want) << sh.name << ", width " << width << ", whole bytes " << wholeBytes
                                    << ", trial " << trial << ", clear " << clear;
            for (size_t k = 0; k < plans.size(); ++k) {
              EXPECT_EQ(rk[k].inked, rp[k].inked) << sh.name << " " << k;
              EXPECT_EQ(rk[k].pmin, rp[k].pmin) << sh.name << " " << k;
              EXPECT_EQ(rk[k].pmax, rp[k].pmax) << sh.name << " " << k;
              EXPECT_EQ(rk[k].clipped, rp[k].clipped) << sh.name << " " << k;
            }
            formatted += plain != old;
          }
        }
      }
      SetFormatKernelWholeBytes(was);
    }
    SetFormatKernelVectorBytes(before);
  }
  EXPECT_GT(formatted, 0);
}
