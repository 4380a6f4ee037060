// Feather generators, ramp selection and the job's soften table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/passes/soften_masks.h"
#include "engine/passes/soften_ramp_data.h"
#include "engine/passes/soften_tables.h"
#include "engine/settings/config_accessors.h"
#include "engine/pipeline/line_input.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/log.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/test_env.h"

namespace {

// Reads cell x of a row: four 2-bit cells per byte, the first cell in the top two bits.
int SoftenCell(const uint8_t* row, int x) { return (row[x >> 2] >> (6 - 2 * (x & 3))) & 3; }

// The share of cells equal to 3 among the row's 4 * bytes cells.
double Coverage(const uint8_t* row, int bytes) {
  int on = 0;
  for (int x = 0; x < 4 * bytes; ++x) on += SoftenCell(row, x) == 3;
  return static_cast<double>(on) / (4 * bytes);
}

// Field order does not matter for this check, so the four fields are read from the low bits up.
bool CellsAreWhole(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    for (int k = 0; k < 4; ++k) {
      const int c = (p[i] >> (2 * k)) & 3;
      if (c != 0 && c != 3) return false;
    }
  return true;
}

// Settings for a one-head, four-colour job in channel configuration 0:
// 360 output nozzles at 360 dpi (two heads print four colours at 180).
void FourColour360(uint8_t softType, uint16_t percent = 0) {
  // Every setting is reset first, so only the soft type and the percentage differ between calls.
  UI_CurSetting = UISetupPara{};
  UI_CurSetting.b1Rev2 = 160;
  UI_CurSetting.headnum = 16;
  UI_CurSetting.d4c = 1;
  UI_CurSetting.chantable[0] = static_cast<uint8_t>(softType << 6);
  // The percentage affects only the generated soft types in the cases below; it defaults to 0.
  UI_CurSetting.SoftPercent = percent;
  g_WhiteFunc = WhiteFuncSettings{};
  ResetPatternRequestForTest();
  gJobProp = JobProp{};
  gJobProp.Colors = 4;
}

// One head, configuration 3, no white order: 180 nozzles; cut 1 gives 90.
void OneHeadNozzles(uint16_t nozzles, uint8_t softType) {
  // cutdots is 1 for 90 nozzles, 2 for 45, and 0 for 180.
  FourColour360(softType);
  UI_CurSetting.d4c = 1;
  g_WhiteFunc.channel = 3;
  g_WhiteFunc.cutdots = nozzles == 90 ? 1 : nozzles == 45 ? 2 : 0;
}

}  // namespace

TEST(SoftenGenerators, RampIsComplementedAndRisesFromFiveToNinetyEightPercent) {
  const int rows = 120, w = 50;
  // Both buffers start as 0x55, so any byte the generator skipped would break the complement
  // check.
  std::vector<uint8_t> a(rows * w, 0x55), b(rows * w, 0x55);
  SoftenSeed(7);
  // Seeding first makes the random placement repeatable. The two output stacks must be exact
  // complements with whole cells.
  GenerateSoften_2bit(rows, w, a.data(), b.data(), 2.0f, 98.0f, 0.0f, false, 0, 1, 1, 3.0f, 0, 0);
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i] ^ b[i], 0xFF) << i;
  EXPECT_TRUE(CellsAreWhole(a.data(), a.size()));
  EXPECT_NEAR(Coverage(&a[0], w), 0.05, 0.03);
  EXPECT_NEAR(Coverage(&a[(rows - 1) * w], w), 0.98, 0.03);
  EXPECT_NEAR(Coverage(&a[(rows / 2) * w], w), 0.50, 0.06);

  // With zero rows, nothing is written, not even in the two bytes each side would have used.
  std::vector<uint8_t> none(4, 0x5A);
  GenerateSoften_2bit(0, 2, none.data(), none.data() + 2, 2.0f, 98.0f, 0.0f, false, 0, 1, 1, 3.0f, 0, 0);
  EXPECT_EQ(none, std::vector<uint8_t>(4, 0x5A));
}

// Reseeding with the same value before the second call must give an identical mask.
TEST(SoftenGenerators, SameSeedSameMaskPerThread) {
  std::vector<uint8_t> a1(40 * 20), b1(a1.size()), a2(a1.size()), b2(a1.size());
  SoftenSeed(99);
  GenerateSoften_2bit(40, 20, a1.data(), b1.data(), 2.0f, 98.0f, 0.0f, false, 0, 1, 1, 3.0f, 0, 0);
  SoftenSeed(99);
  GenerateSoften_2bit(40, 20, a2.data(), b2.data(), 2.0f, 98.0f, 0.0f, false, 0, 1, 1, 3.0f, 0, 0);
  EXPECT_EQ(a1, a2);
}

// With period d = N - h, the rows r, r + d, r + 2d and so on form one class. Each cell must be on
// in exactly one row of each class. For N 360 and h 268, d is 92, so rows 0, 92, 184 and 276 share
// every cell between them.
TEST(SoftenGenerators, PeriodicMaskPrintsEveryDotOnceWithinEachClass) {
  struct Case { int N, h; };
  for (const Case c : {Case{360, 268}, Case{360, 180}, Case{180, 90}}) {
    const int w = 200, d = c.N - c.h;
    std::vector<uint8_t> m(c.N * w);
    GenerateSoftenPeriodic(c.h, w, c.N, m.data(), 1.0);
    ASSERT_TRUE(CellsAreWhole(m.data(), m.size()));
    for (int r = 0; r < d; ++r) {
      // A class with one row has no rows to share a cell with, so it is skipped.
      if (r + d >= c.N) continue;  // a row alone in its class is free
      for (int x = 0; x < 4 * w; ++x) {
        int on = 0;
        for (int k = r; k < c.N; k += d) on += SoftenCell(&m[k * w], x) == 3;
        ASSERT_EQ(on, 1) << "N " << c.N << " h " << c.h << " row " << r << " cell " << x;
      }
    }
  }
}

TEST(SoftenGenerators, PassWeightRisesAndFalls) {
  int count = 0, index = 0;
  // At row 0 of 360 with a step of 180, the weight is 0: two passes, and this row belongs to the
  // first.
  EXPECT_FLOAT_EQ(SoftenPassWeight(360, 180, 0, &count, &index, 1.0), 0.0f);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(index, 0);
  // At row 200 the index is 1, and the expected weight 1 - (20 / 90) * 0.5 comes to about 0.889.
  EXPECT_FLOAT_EQ(SoftenPassWeight(360, 180, 200, &count, &index, 1.0), 1.0f - (20.0f / 90.0f) * 0.5f);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(index, 1);
  // The S curve meets its low and high bounds at 0 and 1. The bell peaks at its given height at
  // 0.5 and falls to its floor at 0.
  EXPECT_NEAR(SoftenSCurve(3.0f, 0.0f, 0.1f, 0.9f), 0.1f, 1e-6);
  EXPECT_NEAR(SoftenSCurve(3.0f, 1.0f, 0.1f, 0.9f), 0.9f, 1e-6);
  EXPECT_NEAR(SoftenBell(3.0f, 0.5f, 0.7f, 0.005f), 0.7f, 1e-6);
  EXPECT_NEAR(SoftenBell(3.0f, 0.0f, 0.7f, 0.005f), 0.005f, 1e-6);
}

TEST(StoredRamps, SampleRowsOfTheFortyFiveByteTable) {
  uint8_t row0[45] = {};
  // Row 0 has five cells on, one in each of bytes 2, 6, 10, 39 and 44. That is 5 of 180 cells,
  // about 0.03.
  row0[2] = 0x03; row0[6] = 0x0C; row0[10] = 0x30; row0[39] = 0xC0; row0[44] = 0x30;
  EXPECT_EQ(0, std::memcmp(kRamp45x23, row0, 45));
  for (int i = 0; i < 45; ++i) EXPECT_EQ(kRamp45x23[22 * 45 + i], 0xFF);
  // Measured coverage of each of the 23 rows; it rises but not evenly, for example rows 7 and 8
  // are both 0.31.
  const double cov[23] = {0.03, 0.03, 0.07, 0.07, 0.13, 0.17, 0.21, 0.31, 0.31, 0.38, 0.43, 0.52,
                          0.54, 0.66, 0.70, 0.73, 0.81, 0.86, 0.90, 0.91, 0.96, 0.97, 1.00};
  for (int r = 0; r < 23; ++r) EXPECT_NEAR(Coverage(&kRamp45x23[r * 45], 45), cov[r], 0.006) << r;
}

TEST(StoredRamps, EveryTableHasWholeCellsAndARisingCoverage) {
  struct T { const uint8_t* t; int w, rows; };
  // Each entry gives a table, its row width in bytes and its row count.
  const T tables[] = {{kRamp900x54, 900, 54}, {kRamp900x40, 900, 40}, {kRamp900x51, 900, 51},
                      {kRamp900x36, 900, 36}, {kRamp880x52, 880, 52}, {kRamp880x72, 880, 72},
                      {kRamp880x88, 880, 88}, {kRamp45x46, 45, 46}, {kRamp45x23, 45, 23}};
  for (const T& t : tables) {
    ASSERT_TRUE(CellsAreWhole(t.t, static_cast<size_t>(t.w) * t.rows));
    EXPECT_LT(Coverage(t.t, t.w), 0.10);
    EXPECT_EQ(Coverage(t.t + (t.rows - 1) * t.w, t.w), 1.0);
    for (int r = 0; r < t.rows; ++r) {
      const double expect = static_cast<double>(r) / (t.rows - 1);
      EXPECT_NEAR(Coverage(t.t + r * t.w, t.w), expect, 0.12) << t.w << "x" << t.rows << " row " << r;
    }
  }
}

// nozzles picks the settings helper. height and width are what the selector must return and leave
// in g_SoftWid. doubled means the second in-ramp row is the first rotated by a quarter of the
// width.
struct SelectorCase {
  uint16_t nozzles;
  uint8_t softType;
  uint8_t mode;
  uint32_t pass;
  uint32_t height;
  uint32_t width;
  bool doubled;
};

class RampSelection : public ::testing::TestWithParam<SelectorCase> {};

TEST_P(RampSelection, HeightWidthAndComplementaryStacks) {
  const SelectorCase c = GetParam();
  if (c.nozzles == 360) FourColour360(c.softType);
  else OneHeadNozzles(c.nozzles, c.softType);
  // 128 is preset because no case expects it, so a selector that leaves the width alone fails.
  g_SoftWid = 128;
  ASSERT_EQ(GetSoftenHeight(c.pass, c.mode), c.height);
  EXPECT_EQ(g_SoftWid, c.width);
  const size_t bytes = static_cast<size_t>(c.height) * c.width;
  for (size_t i = 0; i < bytes; ++i) ASSERT_EQ(g_SoftenRampIn[i] ^ g_SoftenRampOut[i], 0xFF) << i;
  // The row after the ramp must be zero.
  for (size_t i = bytes; i < bytes + c.width; ++i) ASSERT_EQ(g_SoftenRampIn[i], 0) << i;
  if (c.doubled) {
    // For a width of 880, q is 220: byte i of row 1 equals byte (i + 220) % 880 of row 0.
    const uint32_t q = c.width / 4;
    for (uint32_t i = 0; i < c.width; ++i)
      ASSERT_EQ(g_SoftenRampIn[c.width + i], g_SoftenRampIn[(i + q) % c.width]) << i;
  }
}

// Stored ramps are 880 or 900 bytes wide at 360 and 180 nozzles, and 45 or 900 at 90. Soft type 1
// at 90 nozzles takes the 900-byte ramps.
INSTANTIATE_TEST_SUITE_P(
    Table, RampSelection,
    ::testing::Values(SelectorCase{360, 0, 0, 4, 176, 880, true}, SelectorCase{360, 0, 1, 4, 144, 880, true},
                      SelectorCase{360, 0, 2, 4, 104, 880, true}, SelectorCase{360, 1, 0, 4, 80, 900, true},
                      SelectorCase{360, 1, 1, 4, 54, 900, false}, SelectorCase{360, 1, 2, 4, 36, 900, false},
                      SelectorCase{180, 0, 0, 4, 88, 900, true}, SelectorCase{180, 1, 0, 8, 88, 900, true},
                      SelectorCase{180, 0, 0, 2, 90, 900, true}, SelectorCase{180, 0, 0, 6, 90, 900, true},
                      SelectorCase{180, 0, 0, 12, 72, 900, true}, SelectorCase{180, 0, 1, 4, 72, 900, true},
                      SelectorCase{180, 0, 2, 4, 54, 900, false}, SelectorCase{90, 0, 0, 4, 44, 45, false},
                      SelectorCase{90, 0, 0, 6, 42, 45, false}, SelectorCase{90, 0, 0, 8, 40, 45, false},
                      SelectorCase{90, 0, 0, 12, 36, 45, false}, SelectorCase{90, 0, 1, 4, 23, 45, false},
                      SelectorCase{90, 0, 2, 4, 12, 45, false}, SelectorCase{90, 0, 0, 16, 12, 45, false},
                      SelectorCase{90, 1, 0, 16, 36, 900, false}, SelectorCase{90, 1, 0, 4, 42, 900, false},
                      SelectorCase{90, 1, 1, 4, 40, 900, false}),
    [](const ::testing::TestParamInfo<SelectorCase>& i) {
      return "N" + std::to_string(i.param.nozzles) + "_type" + std::to_string(i.param.softType) + "_mode" +
             std::to_string(i.param.mode) + "_pass" + std::to_string(i.param.pass);
    });

// With 45 nozzles and soft type 0, the selector returns no rows and leaves the 880 width from the
// earlier selection.
TEST(RampSelectionEdges, FortyFiveNozzlesKeepThePreviousRamps) {
  FourColour360(0);
  ASSERT_EQ(GetSoftenHeight(4, 0), 176u);
  OneHeadNozzles(45, 0);
  EXPECT_EQ(GetSoftenHeight(4, 0), 0u);
  EXPECT_EQ(g_SoftWid, 880u);
}

TEST(RampSelectionEdges, SoftenModeThreeFeathersNothing) {
  struct Case { uint8_t type; uint16_t nozzles; uint32_t widthBefore, widthAfter; };
  // Mode 3 still sets the width for soft type 1 at 360 nozzles (880), type 0 at 180 (880) and type
  // 3 (45). It leaves 128 for type 0 and type 2 at 360.
  for (const Case c : {Case{1, 360, 128, 880}, Case{0, 180, 128, 880}, Case{0, 360, 128, 128}, Case{3, 360, 128, 45},
                       Case{2, 360, 128, 128}}) {
    if (c.nozzles == 360) FourColour360(c.type, 50);
    else OneHeadNozzles(c.nozzles, c.type);
    g_SoftWid = c.widthBefore;
    EXPECT_EQ(GetSoftenHeight(4, 3), 0u);
    EXPECT_EQ(g_SoftWid, c.widthAfter) << int(c.type);
  }
}

TEST(RampSelectionEdges, GeneratedHeights) {
  struct Case { uint8_t type; uint16_t percent; uint8_t mode; uint32_t pass; uint32_t height; uint32_t width; bool same; };
  // Soft type 3 gives heights that scale with the percentage (100 gives 180, 55 gives 96, 1 gives
  // 0) at 50 bytes. At 150 percent, and with type 2, one 200-byte mask serves both stacks.
  const Case cases[] = {{3, 100, 0, 4, 180, 50, false}, {3, 55, 0, 4, 96, 50, false}, {3, 1, 0, 4, 0, 50, false},
                        {3, 150, 0, 4, 236, 200, true}, {2, 0, 0, 4, 268, 200, true}, {2, 0, 2, 4, 180, 200, true}};
  for (const Case& c : cases) {
    FourColour360(c.type, c.percent);
    const uint32_t h = GetSoftenHeight(c.pass, c.mode);
    EXPECT_EQ(h, c.height) << int(c.type) << " " << c.percent;
    EXPECT_EQ(g_SoftWid, c.width);
    if (c.same) {
      // One mask in both stacks; the ramp-out rows are its last h rows, each
      // exclusive with the ramp-in row of the same index (and, when the two
      // ramps do not meet, its exact complement).
      EXPECT_EQ(0, std::memcmp(g_SoftenRampInBuf, g_SoftenRampOutBuf, 360 * 200));
      EXPECT_EQ(g_SoftenRampIn, g_SoftenRampInBuf);
      EXPECT_EQ(g_SoftenRampOut, g_SoftenRampOutBuf + (360 - h) * 200);
      // The out ramp's start must be a whole number of pass steps: 360 - 268 = 92, and 92 % 4 = 0.
      EXPECT_EQ((360 - h) % c.pass, 0u);
      for (size_t i = 0; i < h * 200u; ++i) {
        ASSERT_EQ(g_SoftenRampIn[i] & g_SoftenRampOut[i], 0) << i;
        // Only when the two ramps fit without overlapping, as with h 180 of 360, are they exact
        // complements; otherwise they are only exclusive.
        if (2 * h <= 360) {
          ASSERT_EQ(g_SoftenRampIn[i] | g_SoftenRampOut[i], 0xFF) << i;
        }
      }
    } else {
      // For the 50-byte ramps, the in and out stacks are exact complements.
      for (size_t i = 0; i < h * 50u; ++i) ASSERT_EQ(g_SoftenRampIn[i] ^ g_SoftenRampOut[i], 0xFF);
    }
  }
}

// A job's ramps are chosen with its own nozzles, soft type and percentage
// (its copy of the settings): the generated ramps take them as given while
// the live settings say 90 nozzles, soft type 0 and 0 percent.
TEST(RampSelectionEdges, GeneratedRampsTakeTheGivenSettingsNotTheLiveOnes) {
  struct Case { uint8_t type; uint16_t percent; uint8_t mode; uint32_t pass; uint32_t height; uint32_t width; };
  const Case cases[] = {{3, 100, 0, 4, 180, 50}, {3, 55, 0, 4, 96, 50}, {3, 150, 0, 4, 236, 200},
                        {2, 0, 0, 4, 268, 200}, {2, 0, 2, 4, 180, 200}};
  for (const Case& c : cases) {
    // The live settings are 90 nozzles, soft type 0 and 0 percent, none of which the cases ask
    // for.
    OneHeadNozzles(90, 0);
    EXPECT_EQ(Zorn_SoftenHeightOf(360, c.type, c.percent, c.pass, c.mode), c.height) << int(c.type) << " " << c.percent;
    EXPECT_EQ(g_SoftWid, c.width);
  }
}

// The height worked out without a selector is the selector's, for every
// nozzle count, soft type, percentage, pass count and soften mode.
TEST(RampSelectionEdges, HeightWithoutTheSelectorIsTheSelectors) {
  // The grid covers 4 nozzle counts, 4 soft types, 4 percentages, 6 pass counts and 4 modes, which
  // is 1536 combinations.
  for (uint32_t n : {90u, 180u, 360u, 720u})
    for (uint8_t type = 0; type < 4; ++type)
      for (uint16_t percent : {0, 55, 100, 150})
        for (uint32_t pass : {1u, 3u, 4u, 8u, 12u, 16u})
          for (uint8_t mode = 0; mode < 4; ++mode)
            ASSERT_EQ(Zorn_SoftenRowsOf(n, type, percent, pass, mode), Zorn_SoftenHeightOf(n, type, percent, pass, mode))
                << n << " nozzles, type " << int(type) << ", " << percent << " %, " << pass << " passes, mode "
                << int(mode);
}

TEST(RampSelectionEdges, PeriodicHeightReachingTheNozzlesFallsBackToNoFeather) {
  OneHeadNozzles(45, 2);
  // Soft type 2, mode 0, 16 passes, 45 nozzles: h = 45 - 16 * (0 + 1) = 29.
  EXPECT_EQ(GetSoftenHeight(16, 0), 29u);
  // Mode 1: h = 45 - 16 * 0 = 45 = N: no feather instead of a division by zero.
  EXPECT_EQ(GetSoftenHeight(16, 1), 0u);
}

namespace {
std::vector<uint8_t> BuildTable(uint32_t pass, uint8_t mode, uint16_t softendots) {
  // 737280 bytes of 0x5A exceed every table built here (at most 360 * 900 = 324000), so bytes past
  // the table's rows stay 0x5A.
  std::vector<uint8_t> table(737280, 0x5A);
  PassInfo info{};
  info.pass = static_cast<uint8_t>(pass);
  info.softenmode = mode;
  info.softendots = softendots;
  // The pass set-up gives the table the job's nozzles and soften settings:
  // here those the test set.
  info.nozzles = Zorn_GetOutputNozzles();
  // The soft type and percentage are passed as arguments taken from the accessors, not read inside
  // the builder.
  BuildSoftenTable360(table.data(), &info, Zorn_GetSoftType(), Zorn_GetSoftPercent());
  return table;
}
}  // namespace

// Soft type 0 with four passes uses 176-row, 880-byte ramps. The in rows are 0 to 175, rows 176 to
// 183 are all on, and the out rows start at 184, so 176 + 8 + 176 = 360.
TEST(SoftenTable, SectionsForStoredRamps) {
  FourColour360(0);
  const auto t = BuildTable(4, 0, 46);
  EXPECT_EQ(g_softenlines, 176u);
  const size_t W = 880;
  for (size_t r = 0; r < 176; ++r) ASSERT_EQ(0, std::memcmp(&t[r * W], g_SoftenRampIn + r * W, W)) << r;
  for (size_t i = 176 * W; i < 184 * W; ++i) ASSERT_EQ(t[i], 0xFF);
  for (size_t r = 0; r < 176; ++r) ASSERT_EQ(0, std::memcmp(&t[(184 + r) * W], g_SoftenRampOut + r * W, W)) << r;
  EXPECT_EQ(t[360 * W], 0x5A);  // nothing past the table's rows
}

TEST(SoftenTable, OddHeightIsEvenedAndTheRemainderLeadsWithBlankRows) {
  FourColour360(3, 100);
  // 7 passes: h0 = 175, pass step 26, h = 174, sec0start = 4.
  const auto t = BuildTable(7, 0, 26);
  EXPECT_EQ(g_softenlines, 174u);
  const size_t W = 50;
  // The four leading rows left over are blank.
  for (size_t i = 0; i < 4 * W; ++i) ASSERT_EQ(t[i], 0);
  EXPECT_EQ(0, std::memcmp(&t[4 * W], g_SoftenRampIn, 174 * W));
  // The all-on middle runs from 4 + 174 = 178 to the out section at 360 - 174 = 186.
  for (size_t i = 178 * W; i < 186 * W; ++i) ASSERT_EQ(t[i], 0xFF);
  EXPECT_EQ(0, std::memcmp(&t[186 * W], g_SoftenRampOut, 174 * W));
}

TEST(SoftenTable, TallGeneratedMaskIsTakenWhole) {
  // Soft type 2 builds a 268-row periodic mask that covers all 360 rows, so the table is the
  // 200-byte mask copied whole.
  FourColour360(2);
  const auto t = BuildTable(4, 0, 23);
  EXPECT_EQ(g_softenlines, 268u);
  EXPECT_EQ(0, std::memcmp(t.data(), g_SoftenRampIn, 360 * 200));
}

// Mode 3 sets every byte of the 360 rows to 0xFF and builds no soften lines.
TEST(SoftenTable, ModeThreeIsAllOn) {
  FourColour360(0);
  g_SoftWid = 880;
  const auto t = BuildTable(4, 3, 90);
  EXPECT_EQ(g_softenlines, 0u);
  for (size_t i = 0; i < 360 * 880; ++i) ASSERT_EQ(t[i], 0xFF);
  EXPECT_EQ(t[360 * 880], 0x5A);
}

// Without feathering the rows above pass step x pass count would print image
// rows a later pass prints too: they print nothing.
TEST(SoftenTable, ModeThreeBlanksTheRowsPastTheStepsOfACycle) {
  FourColour360(0);
  g_SoftWid = 100;
  const auto t = BuildTable(7, 3, 51);  // 7 x 51 = 357 of 360 rows
  EXPECT_EQ(g_softenlines, 0u);
  // 360 - 357 leaves 3 blank rows at the top.
  for (size_t i = 0; i < 3 * 100; ++i) ASSERT_EQ(t[i], 0) << i;
  for (size_t i = 3 * 100; i < 360 * 100; ++i) ASSERT_EQ(t[i], 0xFF) << i;
  EXPECT_EQ(t[360 * 100], 0x5A);
}

TEST(SoftenTable, HalfHeightRampsMeetWithoutFullRows) {
  OneHeadNozzles(180, 3);
  UI_CurSetting.SoftPercent = 100;  // h = ((180 * 100 / 2) / 100 / 2) * 2 = 90 = N / 2
  const auto t = BuildTable(2, 0, 45);
  EXPECT_EQ(g_softenlines, 90u);
  // The out section starts at 180 - 90 = 90, right where the in section ends, with no all-on rows
  // between.
  EXPECT_EQ(0, std::memcmp(&t[90 * 50], g_SoftenRampOut, 90 * 50));
}

TEST(SoftenTable, OverlappingRampsStayInsideTheTable) {
  // 7 passes with 90-row ramps over 180 rows cannot be laid out; the build
  // clamps instead of writing outside the table.
  OneHeadNozzles(180, 0);
  // The byte right after 180 rows of 900 must still be 0x5A.
  const auto t = BuildTable(7, 0, 30);
  EXPECT_EQ(t[180 * 900], 0x5A);
}
