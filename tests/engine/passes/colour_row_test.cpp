// The four-colour row in one sweep against the steps applied one after
// another as the layouts did them: take (copy, blank lines zero), the light
// rows of C and M, K's composite dot into C, M and Y (both from the dot
// tables), then the cyclic mask on every output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "engine/passes/colour_row.h"
#include "engine/passes/dot_tables.h"
#include "engine/passes/interleave_core.h"
#include "engine/passes/pass_rows.h"
#include "engine/passes/pass_tables.h"
#include "engine/passes/strip_buffers.h"

namespace {

using colourrow::Row;

// The steps one after another into out[b] (rows of n bytes).
void Reference(const uint8_t* const src[6], uint8_t* const out[8], bool composite, size_t n, const uint8_t* mask,
               size_t width, size_t start) {
  const int outOf[6] = {colourrow::kOutY, colourrow::kOutM, colourrow::kOutC, colourrow::kOutK, colourrow::kOutW,
                        colourrow::kOutV};
  for (int j = 0; j < 6; ++j) {
    if (out[outOf[j]] == nullptr) continue;
    if (src[j] != nullptr)
      std::memmove(out[outOf[j]], src[j], n);
    else
      std::memset(out[outOf[j]], 0, n);
  }
  for (size_t x = 0; x < n; ++x) {
    out[colourrow::kOutLC][x] = LightDotTable[out[colourrow::kOutC][x]];
    out[colourrow::kOutLM][x] = LightDotTable[out[colourrow::kOutM][x]];
  }
  if (composite)
    for (int b : {colourrow::kOutC, colourrow::kOutM, colourrow::kOutY})
      for (size_t x = 0; x < n; ++x) out[b][x] |= CompositeBlackTable[out[colourrow::kOutK][x]];
  if (mask != nullptr)
    for (int b = 0; b < 8; ++b)
      if (out[b] != nullptr) passrows::AndCyclic(out[b], n, mask, width, start);
}

struct Case {
  size_t n, width;  // width 0: no mask
};

// Every version; lengths through every tail of the 64-, 32-, 16-, 8- and
// 1-byte steps; mask rows narrower than a vector and wider, starts that wrap
// inside a vector; blank lines, W and V present or not, sources that are
// their own outputs; nothing written past the row.
TEST(ColourRow, EveryVersionEqualsTheStepsOneAfterAnother) {
  std::vector<Case> cases;
  for (size_t n = 0; n <= 140; ++n) cases.push_back({n, n % 3 == 0 ? 0 : 1 + n % 97});
  for (size_t width : {1u, 5u, 33u, 63u, 64u, 65u, 128u, 880u}) cases.push_back({1001, width});
  cases.push_back({3000, 0});
  constexpr size_t kGuard = 70;
  std::mt19937 rng(21);
  int ran = 0;
  for (const dotsplit::Kernel kernel : {dotsplit::Kernel::Scalar, dotsplit::Kernel::Sse2, dotsplit::Kernel::Avx2,
                                        dotsplit::Kernel::Avx512}) {
    if (!dotsplit::Runs(kernel)) continue;  // not on this processor
    ++ran;
    for (const Case& c : cases) {
      for (int variant = 0; variant < 8; ++variant) {
        const bool composite = variant & 1, white = variant & 2, inPlace = variant & 4;
        std::vector<uint8_t> lines(6 * (c.n + 3)), mask(c.width + 1);
        for (auto& b : lines) b = static_cast<uint8_t>(rng());
        for (auto& b : mask) b = static_cast<uint8_t>(rng());
        const uint8_t* m = c.width ? mask.data() + 1 : nullptr;  // unaligned too
        const size_t start = c.width ? rng() % (3 * c.width) : 0;
        std::vector<uint8_t> got(8 * (c.n + kGuard), 0xEE), want(got);
        const uint8_t* src[6];
        uint8_t *gotOut[8], *wantOut[8];
        for (int b = 0; b < 8; ++b) {
          const bool written = b < 6 || white;
          gotOut[b] = written ? got.data() + b * (c.n + kGuard) + b % 3 : nullptr;
          wantOut[b] = written ? want.data() + b * (c.n + kGuard) + b % 3 : nullptr;
        }
        const int outOf[6] = {3, 2, 1, 0, 6, 7};
        for (int j = 0; j < 6; ++j) {
          src[j] = rng() % 5 == 0 ? nullptr : lines.data() + j * (c.n + 3) + j % 3;
          if (inPlace && src[j] != nullptr && gotOut[outOf[j]] != nullptr) {
            std::memcpy(gotOut[outOf[j]], src[j], c.n);
            std::memcpy(wantOut[outOf[j]], src[j], c.n);
          }
        }
        Reference(src, wantOut, composite, c.n, m, c.width, start);
        Row row;
        for (int b = 0; b < 8; ++b) row.out[b] = gotOut[b];
        for (int j = 0; j < 6; ++j)
          row.src[j] = inPlace && src[j] != nullptr && gotOut[outOf[j]] != nullptr ? gotOut[outOf[j]] : src[j];
        row.composite = composite;
        colourrow::Write(kernel, row, c.n, m, c.width, start);
        ASSERT_EQ(got, want) << "kernel " << static_cast<int>(kernel) << " n " << c.n << " width " << c.width
                             << " start " << start << " variant " << variant;
      }
    }
  }
  EXPECT_GE(ran, 1);
}

// interleave::Run's four-colour layouts against the conversion tables
// byte by byte: whole lines, lines halved from raw pairs and halves the
// strips hold; lines missing from the strips and lines marked blank; the
// mask over the whole row and inside the image byte window only, rows left
// unmasked; a pass of blank lines writing nothing. Rows past the call stay
// as they were.
TEST(ColourRow, RunWritesTheLayoutsRowsFromTheTables) {
  enum Split { kWhole, kRaw, kHeld };
  constexpr uint32_t kNozzles = 9, kLines = 14, kStripRows = 24, kMaskWidth = 33, kPitch = 2;
  constexpr uint8_t kSentinel = 0xA5;
  Zorn_BuildDotSplitTables();
  struct Restore {  // the strips and the window as other tests expect them
    ~Restore() {
      for (int j = 0; j < 8; ++j) pSrc[j] = nullptr;
      gStripRows = gStripRowBytes = gStripSplitBytes = 0;
      gImageByteFirst = gImageByteWidth = 0;
      gPassLinesBlank = 0;
    }
  } restore;
  std::mt19937 rng(23);
  for (const uint32_t B : {37u, 130u})
    for (const interleave::Layout layout : {interleave::Layout::Four, interleave::Layout::White})
      for (const Split split : {kWhole, kRaw, kHeld})
        for (int variant = 0; variant < 4; ++variant) {
          const bool window = variant & 1, blankPass = variant == 2, odd = variant & 2;
          const uint32_t rowBytes = split == kWhole ? B : 2 * B;
          std::vector<uint8_t> strips[8];
          for (int j = 0; j < 8; ++j) {
            strips[j].resize(static_cast<size_t>(kStripRows) * rowBytes);
            for (auto& b : strips[j]) b = static_cast<uint8_t>(rng());
            pSrc[j] = strips[j].data();
            pSrc2[j] = nullptr;
          }
          gStripRowBytes = rowBytes;
          gStripRows = kStripRows;
          Zorn_InitLineIndex(kLines);  // nozzle rows from 7 on (line 14) are missing
          gStripSplitBytes = split == kHeld ? B : 0;
          for (int j = 0; j < 6; ++j) Zorn_MarkStripLine(0, j, static_cast<uint32_t>(2 * j + 1) % kLines, true);
          std::vector<uint8_t> mask(static_cast<size_t>(kNozzles) * kMaskWidth);
          for (auto& b : mask) b = static_cast<uint8_t>(rng());
          gImageByteFirst = 5;
          gImageByteWidth = B - 15;
          gPassLinesBlank = blankPass ? 1 : 0;

          interleave::Plan plan;
          plan.name = "ColourRowTest";
          plan.layout = layout;
          plan.planes = 6;
          plan.linePitch = kPitch;
          plan.phase = 1;
          plan.split = split == kWhole ? nullptr : odd ? gOddDotTable : gEvenDotTable;
          plan.mask = mask.data();
          plan.maskWidth = kMaskWidth;
          plan.colOffset = 300;
          plan.offsetMod256 = true;
          plan.copyFrom = 2;
          plan.copyTo = 4;
          plan.window = window;
          PassInfo info{};
          info.nozzles = kNozzles;
          info.bytesperline = B;
          std::vector<uint8_t> bufs[8];
          uint8_t* ptrs[8];
          for (int b = 0; b < 8; ++b) {
            bufs[b].assign(static_cast<size_t>(kNozzles + 1) * B, kSentinel);
            ptrs[b] = bufs[b].data();
          }
          const uint32_t missing = interleave::Run(ptrs, &info, plan);
          gPassLinesBlank = 0;

          const bool white = layout == interleave::Layout::White;
          const uint32_t planes = white ? 6 : 4;
          uint32_t wantMissing = 0;
          for (uint32_t n = 0; n < kNozzles; ++n) {
            const uint32_t pos = n * kPitch + 1;
            uint8_t p[6][200] = {};  // the planes' bytes of the line
            for (uint32_t j = 0; j < planes; ++j) {
              if (pos >= kLines) {
                ++wantMissing;
                continue;
              }
              if (Zorn_StripLineBlank(0, static_cast<int>(j), pos)) continue;
              const uint8_t* line = strips[j].data() + static_cast<size_t>(pos) * rowBytes;
              for (uint32_t x = 0; x < B; ++x)
                p[j][x] = split == kWhole  ? line[x]
                          : split == kHeld ? line[x + (odd ? B : 0)]
                                           : (odd ? gOddDotTable : gEvenDotTable)[line[2 * x] | line[2 * x + 1] << 8];
            }
            for (uint32_t x = 0; x < B; ++x) {
              const uint8_t comp = white ? 0 : CompositeBlackTable[p[3][x]];
              const uint8_t want[8] = {p[3][x],
                                       static_cast<uint8_t>(p[2][x] | comp),
                                       static_cast<uint8_t>(p[1][x] | comp),
                                       static_cast<uint8_t>(p[0][x] | comp),
                                       LightDotTable[p[2][x]],
                                       LightDotTable[p[1][x]],
                                       p[4][x],
                                       p[5][x]};
              const bool masked = (n < plan.copyFrom || n >= plan.copyTo) &&
                                  (!window || (x >= gImageByteFirst && x <= gImageByteFirst + gImageByteWidth));
              const uint8_t keep = masked ? mask[n * kMaskWidth + (44 + x) % kMaskWidth] : 0xFF;
              for (int b = 0; b < (white ? 8 : 6); ++b)
                ASSERT_EQ(bufs[b][n * B + x], blankPass ? kSentinel : want[b] & keep)
                    << "B " << B << " white " << white << " split " << split << " variant " << variant
                    << " buffer " << b << " row " << n << " byte " << x;
            }
          }
          for (int b = 0; b < 8; ++b)
            for (size_t i = (b < (white ? 8 : 6) ? kNozzles * B : 0); i < bufs[b].size(); ++i)
              ASSERT_EQ(bufs[b][i], kSentinel) << b << " " << i;
          EXPECT_EQ(missing, wantMissing);
        }
}

}  // namespace
