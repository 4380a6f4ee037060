// The format kernel over described rows (the strip line, its even or odd
// dots or all of it, one or two cyclic mask rows and their starts) gives the image it
// gives over the same rows written out into a buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/passes/pass_row_source.h"
#include "engine/pipeline/format_kernel.h"

namespace {

// The even (odd) dots of a strip byte as a nibble: dots 0 and 2 (1 and 3),
// the first dot in the nibble's high bits.
uint8_t Nibble(uint8_t x, bool odd) {
  return odd ? static_cast<uint8_t>(((x >> 2) & 0x0C) | (x & 0x03))
             : static_cast<uint8_t>(((x >> 4) & 0x0C) | ((x >> 2) & 0x03));
}

// Row byte p of a described row, dot by dot.
uint8_t ModelByte(const passrows::RowRef& r, uint32_t p) {
  if (r.line == nullptr) return 0;
  uint8_t v = r.line[p];
  if (r.form != passrows::RowForm::Whole) {
    const bool odd = r.form == passrows::RowForm::Odd;
    v = static_cast<uint8_t>(Nibble(r.line[2 * p], odd) << 4 | Nibble(r.line[2 * p + 1], odd));
  }
  if (r.mask) v &= r.mask[(r.maskStart + p) % r.maskWidth];
  if (r.mask2) v &= r.mask2[(r.mask2Start + p) % r.mask2Width];
  return v;
}

struct Case {
  const char* name;
  uint32_t bpl;        // bytes of a row
  passrows::RowForm form;
  uint32_t maskWidth;  // 0: no mask
  uint32_t rowStep;
  uint32_t firstRow;
  uint16_t nozzleFirst, nozzleEnd;
  uint8_t dir;
  int32_t off;
  uint32_t described;  // rows described; the rest are read from the buffer
  uint32_t mask2Width;  // a second mask row (0: none)
};

const Case kCases[] = {
    {"EvenMaskedWrap", 301, passrows::RowForm::Even, 37, 1, 0, 0, 180, 0, 5, 400, 0},
    {"OddMaskedReverse", 259, passrows::RowForm::Odd, 100, 1, 180, 0, 180, 1, 1100, 400, 0},
    {"WholeMaskedOddWidth", 133, passrows::RowForm::Whole, 7, 1, 0, 0, 180, 0, 3, 400, 0},
    {"EvenUnmaskedStepTwo", 200, passrows::RowForm::Even, 0, 2, 1, 0, 180, 0, 0, 400, 0},
    {"OddNozzleRangeShortTile", 45, passrows::RowForm::Odd, 13, 1, 3, 20, 150, 1, 190, 400, 0},
    {"WidePastTheDescribedRows", 257, passrows::RowForm::Even, 64, 1, 0, 0, 180, 0, 2, 97, 0},
    {"WholeReverseMaskWiderThanRow", 70, passrows::RowForm::Whole, 256, 1, 0, 0, 180, 1, 300, 400, 0},
    // Two mask rows (a two-pass row's pair mask and feather row): widths
    // that wrap inside a 64-byte load (100, 65) and at it (128, 64), one
    // wider than the row, one narrower than a load, the split forms.
    {"TwoMasksWrapInsideLoads", 301, passrows::RowForm::Whole, 128, 1, 0, 0, 180, 0, 5, 400, 100},
    {"TwoMasksReverse", 259, passrows::RowForm::Whole, 65, 1, 180, 0, 180, 1, 1100, 400, 128},
    {"TwoMasksSecondWiderThanRow", 200, passrows::RowForm::Whole, 64, 2, 1, 20, 150, 0, 9, 400, 880},
    {"TwoMasksSecondNarrow", 133, passrows::RowForm::Whole, 128, 1, 0, 0, 180, 1, 600, 400, 45},
    {"TwoMasksOddRows", 150, passrows::RowForm::Odd, 37, 1, 0, 0, 180, 0, 3, 400, 70},
};

class FormatRowSource : public testing::TestWithParam<Case> {};

TEST_P(FormatRowSource, DescribedRowsGiveTheImageOfTheWrittenRows) {
  const Case c = GetParam();
  const uint32_t B = c.bpl, rows = 400;
  const uint32_t lineBytes = c.form == passrows::RowForm::Whole ? B : 2 * B;
  std::mt19937 rng(B * 31 + c.maskWidth + 7 * c.mask2Width);
  std::vector<uint8_t> lines(static_cast<size_t>(rows) * lineBytes);
  for (auto& v : lines) v = (rng() % 3 == 0) ? 0 : static_cast<uint8_t>(rng());
  std::vector<uint8_t> masks(static_cast<size_t>(rows) * (c.maskWidth ? c.maskWidth : 1));
  for (auto& v : masks) v = static_cast<uint8_t>(rng() | rng());
  std::vector<uint8_t> masks2(static_cast<size_t>(rows) * (c.mask2Width ? c.mask2Width : 1));
  for (auto& v : masks2) v = static_cast<uint8_t>(rng() | rng());

  auto source = std::make_unique<passrows::RowSource>();
  std::vector<uint8_t> written(static_cast<size_t>(rows) * B), held(written.size());
  for (auto& v : held) v = static_cast<uint8_t>(rng());  // what a described buffer holds: stale bytes
  source->buffer = held.data();
  source->count = c.described;
  for (uint32_t r = 0; r < rows; ++r) {
    passrows::RowRef ref;
    // Every seventh row blank (not in the strips), every fifth unmasked.
    ref.line = r % 7 == 3 ? nullptr : lines.data() + static_cast<size_t>(r) * lineBytes;
    ref.form = c.form;
    if (c.maskWidth && r % 5 != 1) {
      ref.mask = masks.data() + static_cast<size_t>(r) * c.maskWidth;
      ref.maskWidth = c.maskWidth;
      ref.maskStart = static_cast<uint32_t>(rng() % c.maskWidth);  // starts near the end wrap early
    }
    // The second mask on every row but every third (the first alone).
    if (c.mask2Width && r % 3 != 2) {
      ref.mask2 = masks2.data() + static_cast<size_t>(r) * c.mask2Width;
      ref.mask2Width = c.mask2Width;
      ref.mask2Start = static_cast<uint32_t>(rng() % c.mask2Width);
    }
    if (r < c.described) {
      source->row[r] = ref;
      for (uint32_t p = 0; p < B; ++p) written[static_cast<size_t>(r) * B + p] = ModelByte(ref, p);
    } else {
      // Past the described rows the buffer's own bytes are read.
      std::memcpy(&written[static_cast<size_t>(r) * B], &held[static_cast<size_t>(r) * B], B);
    }
  }

  auto plan = [&](const std::vector<uint8_t>& buf, const passrows::RowSource* described) {
    FormatChannelPlan p;
    p.src = buf.data() + static_cast<size_t>(c.firstRow) * B;
    p.srcEnd = buf.data() + buf.size();
    p.rowStride = c.rowStep * B;
    p.bytesPerLine = B;
    p.nozzleFirst = c.nozzleFirst;
    p.nozzleEnd = c.nozzleEnd;
    p.bit = 5;
    p.dir = c.dir;
    p.off = c.off;
    p.rows = described;
    p.rowFirst = c.firstRow;
    p.rowStep = c.rowStep;
    return p;
  };
  // A second channel on another bit, so the sweep takes tiles of both.
  FormatChannelPlan plans[2][2] = {{plan(written, nullptr), plan(written, nullptr)},
                                   {plan(held, source.get()), plan(held, source.get())}};
  for (auto& pair : plans) {
    pair[1].bit = 12;
    pair[1].off += c.dir ? -4 : 8;
  }
  const uint32_t imageBytes = (4 * B + 1200) * kDotColumnBytes;
  for (int width : {16, 32, 64}) {
    const int before = SetFormatKernelVectorBytes(width);
    for (bool whole : {true, false}) {
      const bool wholeBefore = SetFormatKernelWholeBytes(whole);
      std::vector<uint8_t> image[2];
      FormatChannelResult results[2][2];
      for (int k = 0; k < 2; ++k) {
        image[k].assign(imageBytes, 0x5A);
        FormatChannels(image[k].data(), imageBytes, plans[k], 2, results[k], true);
      }
      SetFormatKernelWholeBytes(wholeBefore);
      ASSERT_TRUE(image[0] == image[1]) << "vector bytes " << width << " whole bytes " << whole;
      for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(results[0][j].inked, results[1][j].inked);
        EXPECT_EQ(results[0][j].pmin, results[1][j].pmin);
        EXPECT_EQ(results[0][j].pmax, results[1][j].pmax);
        EXPECT_EQ(results[0][j].clipped, results[1][j].clipped);
      }
      EXPECT_EQ(results[0][0].inked, 1);
    }
    SetFormatKernelVectorBytes(before);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatRowSource, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Sweeps one after another on the same thread, the rows of some nozzles
// blank in one sweep and inked in the next: each image is that of the
// written rows (a run of blank nozzles may leave zeros behind for the
// next sweep's, never a sweep's ink).
TEST(FormatRowSourceSweeps, BlankNozzlesOfOneSweepNeverShowAnothersInk) {
  constexpr uint32_t B = 300, rows = 180, kMaskWidth = 128;
  std::mt19937 rng(11);
  std::vector<uint8_t> lines(static_cast<size_t>(rows) * B), masks(static_cast<size_t>(rows) * kMaskWidth);
  for (auto& v : lines) v = static_cast<uint8_t>(rng() | 1);
  for (auto& v : masks) v = static_cast<uint8_t>(rng() | rng());
  // Nozzles [first, end) blank in each sweep (odd bounds: a nozzle pair
  // half blank), the same range twice, none, all.
  const struct {
    uint32_t first, end;
  } kSweeps[] = {{41, 99}, {0, 0}, {41, 99}, {41, 99}, {40, 180}, {0, 0}, {0, 180}, {7, 8}, {0, 0}};
  const uint32_t imageBytes = (4 * B + 1200) * kDotColumnBytes;
  for (int width : {16, 32, 64}) {
    const int before = SetFormatKernelVectorBytes(width);
    const bool wholeBefore = SetFormatKernelWholeBytes(true);
    for (const auto& sweep : kSweeps) {
      auto source = std::make_unique<passrows::RowSource>();
      std::vector<uint8_t> written(static_cast<size_t>(rows) * B), held(written.size(), 0xA5);
      source->buffer = held.data();
      source->count = rows;
      for (uint32_t r = 0; r < rows; ++r) {
        passrows::RowRef ref;
        ref.line = r >= sweep.first && r < sweep.end ? nullptr : lines.data() + static_cast<size_t>(r) * B;
        ref.form = passrows::RowForm::Whole;
        ref.mask = masks.data() + static_cast<size_t>(r) * kMaskWidth;
        ref.maskWidth = kMaskWidth;
        ref.maskStart = r % kMaskWidth;
        source->row[r] = ref;
        for (uint32_t p = 0; p < B; ++p) written[static_cast<size_t>(r) * B + p] = ModelByte(ref, p);
      }
      auto plan = [&](const std::vector<uint8_t>& buf, const passrows::RowSource* described, uint8_t bit) {
        FormatChannelPlan p;
        p.src = buf.data();
        p.srcEnd = buf.data() + buf.size();
        p.rowStride = B;
        p.bytesPerLine = B;
        p.bit = bit;
        p.off = bit == 5 ? 4 : 12;
        p.rows = described;
        return p;
      };
      FormatChannelPlan plans[2][2] = {{plan(written, nullptr, 5), plan(written, nullptr, 12)},
                                       {plan(held, source.get(), 5), plan(held, source.get(), 12)}};
      std::vector<uint8_t> image[2];
      FormatChannelResult results[2][2];
      // the described rows first: the sweep before ended with written rows
      for (int k : {1, 0}) {
        image[k].assign(imageBytes, 0);
        FormatChannels(image[k].data(), imageBytes, plans[k], 2, results[k], true);
      }
      ASSERT_TRUE(image[0] == image[1]) << "vector bytes " << width << " blank nozzles " << sweep.first << "-"
                                        << sweep.end;
      EXPECT_EQ(results[0][0].inked, results[1][0].inked);
    }
    SetFormatKernelWholeBytes(wholeBefore);
    SetFormatKernelVectorBytes(before);
  }
}

}  // namespace
