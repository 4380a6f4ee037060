// Ramp selectors that point at stored pairs, the 180-row selector and the
// 180- and 128-byte-row soften-table builders.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/passes/soften_ramp_data.h"
#include "engine/passes/soften_tables.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/log.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/test_env.h"

namespace {

// Reads cell x of a row packed four 2-bit cells to a byte, with the first cell in the top two
// bits. For example, x = 5 reads byte 1 shifted right by 6 - 2 * 1 = 4.
int SpareCell(const uint8_t* row, int x) { return (row[x >> 2] >> (6 - 2 * (x & 3))) & 3; }

// Counts only cells equal to 3 as on, so cells of 1 or 2 count as off. The result is a share of
// the row's 4 * bytes cells: three on in 2 bytes gives 3 / 8 = 0.375.
double SpareCoverage(const uint8_t* row, int bytes) {
  int on = 0;
  for (int x = 0; x < 4 * bytes; ++x) on += SpareCell(row, x) == 3;
  return static_cast<double>(on) / (4 * bytes);
}

// Two heads (head selection 0) or one head (1); the soft type in the top
// bits of the soften byte. One head in configuration 3 prints 180 rows.
void Settings(uint8_t headSel, uint8_t softType) {
  // Each field starts from a fresh record, so nothing a previous test set carries into the next
  // case.
  UI_CurSetting = UISetupPara{};
  UI_CurSetting.b1Rev2 = 160;
  UI_CurSetting.headnum = 16;
  UI_CurSetting.d4c = headSel;
  // The soft type sits in the top two bits of the first channel byte: soft type 1 gives 0x40.
  UI_CurSetting.chantable[0] = static_cast<uint8_t>(softType << 6);
  g_WhiteFunc = WhiteFuncSettings{};
  // Only the one-head setting moves the white function to configuration 3, which the note above
  // ties to 180 rows.
  if (headSel != 0) g_WhiteFunc.channel = 3;
  ResetPatternRequestForTest();
  gJobProp = JobProp{};
  gJobProp.Colors = 4;
}

// Returns the whole log file, so the builders' lines can be searched for whatever order they were
// written in.
std::string SpareLog() { return testenv::ReadFile(LogFilePath()); }

}  // namespace

// For each stored ramp, the test checks that every cell is whole (0 or 3) and that row r covers
// about r / (rows - 1). It also checks that no more than one row is a bytewise subset of the row
// after it, which shows the rows are placed afresh rather than grown by adding dots.
TEST(SpareRamps, WholeCellsRisingCoverageAndFreshPlacement) {
  struct T { const uint8_t* t; int w, rows; };
  const T tables[] = {
      {kRamp880x36, 880, 36},   {kRamp880x90, 880, 90},   {kRamp880x104, 880, 104}, {kRamp880x108, 880, 108},
      {kRamp880x108Pass4, 880, 108}, {kRamp512x32, 512, 32}, {kRamp512x64, 512, 64}, {kRamp512x80, 512, 80},
      {kRamp512x172, 512, 172}, {kRamp128x12, 128, 12},   {kRamp128x16, 128, 16},   {kRamp128x23, 128, 23},
      {kRamp128x31, 128, 31},   {kRamp128x36, 128, 36},   {kRamp128x47, 128, 47},   {kRamp128x62, 128, 62},
      {kRamp128x70, 128, 70},   {kRamp128x72, 128, 72},   {kRamp128x78, 128, 78},   {kRamp128x94, 128, 94},
      {kRamp128x100, 128, 100}, {kRamp128x142, 128, 142}, {kRamp128x178, 128, 178}, {kRamp128x238, 128, 238}};
  for (const T& t : tables) {
    // Walks the whole table as one run of 4 * w * rows cells, ignoring row boundaries.
    for (int x = 0; x < 4 * t.w * t.rows; ++x) {
      const int c = SpareCell(t.t, x);
      ASSERT_TRUE(c == 0 || c == 3) << t.w << "x" << t.rows;
    }
    EXPECT_LT(SpareCoverage(t.t, t.w), 0.10) << t.w << "x" << t.rows;
    EXPECT_EQ(SpareCoverage(t.t + (t.rows - 1) * t.w, t.w), 1.0);
    int subsets = 0;
    for (int r = 0; r < t.rows; ++r) {
      EXPECT_NEAR(SpareCoverage(t.t + r * t.w, t.w), static_cast<double>(r) / (t.rows - 1), 0.12)
          << t.w << "x" << t.rows << " row " << r;
      // Stops before the pair that ends in the last row, since that row is all on and every row
      // would be a subset of it.
      if (r + 1 >= t.rows - 1) continue;
      bool subset = true;
      // Row r is a subset of row r + 1 when no bit set in r is clear in r + 1, checked byte by
      // byte.
      for (int i = 0; i < t.w && subset; ++i) subset = (t.t[r * t.w + i] & ~t.t[(r + 1) * t.w + i]) == 0;
      subsets += subset;
    }
    EXPECT_LE(subsets, 1) << t.w << "x" << t.rows;  // an all-off first row is a subset of anything
  }
  // The four-pass 108-row table must hold different data from the general 108-row table; the
  // selector cases below take it for four passes only.
  EXPECT_NE(0, std::memcmp(kRamp880x108, kRamp880x108Pass4, sizeof kRamp880x108));
}

// One selector call: its pass and mode, the row count it must return, the width it must leave in
// g_SoftWid, and the stored table g_SoftenRampIn must then match.
struct PointerCase {
  const char* name;
  uint16_t (*selector)(uint32_t, uint8_t);
  uint32_t pass;
  uint8_t mode;
  uint16_t rows;
  uint32_t width;
  const uint8_t* table;
};

class PointerSelectors : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerSelectors, RowsWidthAndComplementaryPair) {
  const PointerCase c = GetParam();
  // The width is preset to 45, which no case expects, so a selector that does not write the width
  // fails the check.
  g_SoftWid = 45;
  ASSERT_EQ(c.selector(c.pass, c.mode), c.rows);
  EXPECT_EQ(g_SoftWid, c.width);
  const size_t n = static_cast<size_t>(c.rows) * c.width;
  EXPECT_EQ(0, std::memcmp(g_SoftenRampIn, c.table, n));
  // The out ramp must be the bytewise complement of the in ramp over all rows * width bytes.
  for (size_t i = 0; i < n; ++i) ASSERT_EQ(g_SoftenRampIn[i] ^ g_SoftenRampOut[i], 0xFF) << i;
  // Mode 3: no feather, the pointers stay, the width is set all the same.
  uint8_t* in = g_SoftenRampIn;
  // The width is preset again so the mode 3 call is checked for setting it on its own.
  g_SoftWid = 45;
  EXPECT_EQ(c.selector(c.pass, 3), 0);
  EXPECT_EQ(g_SoftenRampIn, in);
  EXPECT_EQ(g_SoftWid, c.width);
}

// The W880Pass selector takes the four-pass table for 4 passes but the general 108-row table for 3
// and 6. Three passes in mode 1 give 88 rows, the same as eight passes.
INSTANTIATE_TEST_SUITE_P(
    Table, PointerSelectors,
    ::testing::Values(
        PointerCase{"W880_m0", Zorn_GetPassSoftDots_W880, 4, 0, 72, 880, kRamp880x72},
        PointerCase{"W880_m1", Zorn_GetPassSoftDots_W880, 4, 1, 52, 880, kRamp880x52},
        PointerCase{"W880_m2", Zorn_GetPassSoftDots_W880, 4, 2, 36, 880, kRamp880x36},
        PointerCase{"W880Pass_p6_m0", Zorn_GetPassSoftDots_W880Pass, 6, 0, 108, 880, kRamp880x108},
        PointerCase{"W880Pass_p6_m1", Zorn_GetPassSoftDots_W880Pass, 6, 1, 90, 880, kRamp880x90},
        PointerCase{"W880Pass_p6_m2", Zorn_GetPassSoftDots_W880Pass, 6, 2, 72, 880, kRamp880x72},
        PointerCase{"W880Pass_p8_m0", Zorn_GetPassSoftDots_W880Pass, 8, 0, 104, 880, kRamp880x104},
        PointerCase{"W880Pass_p8_m1", Zorn_GetPassSoftDots_W880Pass, 8, 1, 88, 880, kRamp880x88},
        PointerCase{"W880Pass_p4_m0", Zorn_GetPassSoftDots_W880Pass, 4, 0, 108, 880, kRamp880x108Pass4},
        PointerCase{"W880Pass_p3_m0", Zorn_GetPassSoftDots_W880Pass, 3, 0, 108, 880, kRamp880x108},
        PointerCase{"W880Pass_p3_m1", Zorn_GetPassSoftDots_W880Pass, 3, 1, 88, 880, kRamp880x88},
        PointerCase{"W880Pass_p2_m2", Zorn_GetPassSoftDots_W880Pass, 2, 2, 72, 880, kRamp880x72},
        PointerCase{"W128_m0", Zorn_GetPassSoftDots_W128, 8, 0, 72, 128, kRamp128x72},
        PointerCase{"W128_m1", Zorn_GetPassSoftDots_W128, 2, 1, 36, 128, kRamp128x36},
        PointerCase{"W128_m2", Zorn_GetPassSoftDots_W128, 12, 2, 12, 128, kRamp128x12},
        PointerCase{"W512_p4_m0", Zorn_GetPassSoftDots_W512, 4, 0, 172, 512, kRamp512x172},
        PointerCase{"W512_p6_m0", Zorn_GetPassSoftDots_W512, 6, 0, 80, 512, kRamp512x80},
        PointerCase{"W512_m1", Zorn_GetPassSoftDots_W512, 4, 1, 64, 512, kRamp512x64},
        PointerCase{"W512_m2", Zorn_GetPassSoftDots_W512, 4, 2, 32, 512, kRamp512x32}),
    [](const ::testing::TestParamInfo<PointerCase>& i) { return std::string(i.param.name); });

TEST(Selector180, ChoosesByHeadSelectionAndSoftType) {
  // headSel and softType feed Settings; the width left behind shows which underlying selector ran
  // (900 or 880 bytes).
  struct Case { uint8_t headSel, softType, mode; uint32_t pass; uint16_t rows; uint32_t width; };
  const Case cases[] = {
      {0, 0, 0, 4, 80, 900},  // two heads: the 360-row 900-byte selector
      {0, 0, 1, 4, 54, 900},
      {1, 0, 0, 4, 72, 880},  // one head: the 880-byte pointer selector
      {1, 0, 2, 4, 36, 880},
      {0, 1, 0, 4, 88, 900},  // soft type 1: the 180-row 900-byte selector
      {1, 1, 0, 3, 90, 900},
  };
  for (const Case& c : cases) {
    // Settings resets the setup record and the job each time, so the cases do not depend on their
    // order.
    Settings(c.headSel, c.softType);
    EXPECT_EQ(Zorn_GetPassSoftDots180(c.pass, c.mode), c.rows) << int(c.headSel) << int(c.softType);
    EXPECT_EQ(g_SoftWid, c.width);
  }
}

// One head, mode 1, four passes: the table is 8 blank rows, the 52-row ramp, all-on rows from 60
// to 127, and then the complemented ramp from 180 - 52 = 128.
TEST(SoftenTable180, SectionsFromThe180RowRamps) {
  InitLog();
  Settings(1, 0);  // one head, 180 rows, 880-byte ramps
  // One spare row of 0x5A past the 180 table rows shows any write beyond the table.
  std::vector<uint8_t> t(180 * 880 + 880, 0x5A);
  PassInfo info{};
  info.pass = 4;
  info.softenmode = 1;  // 52 rows
  info.softendots = 30; // sec0start = 180 - (120 + 52) = 8
  BuildSoftenTable180(t.data(), &info);
  EXPECT_EQ(g_softenlines, 52u);
  const size_t W = 880;
  for (size_t i = 0; i < 8 * W; ++i) ASSERT_EQ(t[i], 0);
  EXPECT_EQ(0, std::memcmp(&t[8 * W], kRamp880x52, 52 * W));
  // The rows between sec0end (8 + 52 = 60) and sec1start (128) are fully on.
  for (size_t i = 60 * W; i < 128 * W; ++i) ASSERT_EQ(t[i], 0xFF);
  // The out section holds, row by row, the bytewise complement of the in section.
  for (size_t i = 0; i < 52 * W; ++i) ASSERT_EQ(t[128 * W + i], static_cast<uint8_t>(~kRamp880x52[i]));
  EXPECT_EQ(t[180 * W], 0x5A);
  // The builder logs its pass step and section bounds, so the arithmetic can be checked from the
  // log text.
  EXPECT_NE(SpareLog().find("BuildSoftenTable180 pass:4 passstep:30 softlines:52 sec0start:8 sec0end:60 "
                       "sec1start:128 sec1end:180\n"),
            std::string::npos);

  // Mode 3 feathers nothing: zero soften lines and all 180 rows on, with the spare row untouched.
  info.softenmode = 3;
  BuildSoftenTable180(t.data(), &info);
  EXPECT_EQ(g_softenlines, 0u);
  for (size_t i = 0; i < 180 * W; ++i) ASSERT_EQ(t[i], 0xFF);
  EXPECT_EQ(t[180 * W], 0x5A);
}

// The driver builds a table for each pass count 2, 3, 4, 6, 8 and 12, each with its own logged
// pass step. It leaves g_softenlines at 72.
TEST(SoftenTable180, TestDriverBuildsEveryPassCountInsideItsBuffer) {
  InitLog();
  Settings(1, 0);
  BuildSoftenTable180Test();
  const std::string log = SpareLog();
  for (const char* pass : {"pass:2 passstep:63", "pass:3 passstep:45", "pass:4 passstep:36", "pass:6 passstep:25",
                           "pass:8 passstep:20", "pass:12 passstep:13"})
    EXPECT_NE(log.find(std::string("BuildSoftenTable180 ") + pass), std::string::npos) << pass;
  EXPECT_EQ(g_softenlines, 72u);
}

// storedRows is the height of the stored ramp the case selects. The builder evens it, and
// sec0start is the expected first row of the in section.
struct Case720 {
  uint8_t pass, mode;
  uint16_t storedRows;
  uint16_t softendots;
  uint32_t sec0start;
};

// The 720 build leaves the ramp pointers inside the test's table: point
// them back at the ramp buffers before the table goes.
class SoftenTable720 : public ::testing::TestWithParam<Case720> {
 protected:
  // The 720 build points the ramp globals into the test's vector. They are reset to the ramp
  // buffers here so they do not point into memory that has been freed.
  void TearDown() override {
    g_SoftenRampIn = g_SoftenRampInBuf;
    g_SoftenRampOut = g_SoftenRampOutBuf;
  }
};

TEST_P(SoftenTable720, SectionsAndRampPointersIntoTheTable) {
  const Case720 c = GetParam();
  // 360 rows of 128 bytes, with one spare row of 0x5A after them.
  const uint32_t N = 360, W = 128;
  std::vector<uint8_t> t(N * W + W, 0x5A);
  PassInfo info{};
  info.pass = c.pass;
  info.softenmode = c.mode;
  info.softendots = c.softendots;
  info.nozzles = N;
  BuildSoftenTable720(t.data(), &info);
  // The used height is the stored height rounded down to even: 47 gives 46, and 23 gives 22.
  const uint32_t h = c.storedRows & ~1u;
  EXPECT_EQ(g_SoftWid, 128u);
  EXPECT_EQ(g_softenlines, h);
  // The out section ends at the last row, so it starts h rows from the end.
  const uint32_t sec1start = N - h;
  for (size_t i = 0; i < c.sec0start * W; ++i) ASSERT_EQ(t[i], 0);
  for (size_t i = (c.sec0start + h) * W; i < sec1start * W; ++i) ASSERT_EQ(t[i], 0xFF);
  // Each in row and the out row at the same offset are exact complements.
  for (size_t i = 0; i < h * W; ++i) ASSERT_EQ(t[c.sec0start * W + i] ^ t[sec1start * W + i], 0xFF) << i;
  // The first in row is nearly empty and the first out row is nearly full.
  EXPECT_NEAR(SpareCoverage(&t[c.sec0start * W], W), 0.0, 0.10);
  EXPECT_NEAR(SpareCoverage(&t[sec1start * W], W), 1.0, 0.10);
  // After the build, the ramp globals point at the sections inside the table rather than at the
  // ramp buffers.
  EXPECT_EQ(g_SoftenRampIn, &t[c.sec0start * W]);
  EXPECT_EQ(g_SoftenRampOut, &t[sec1start * W]);
  EXPECT_EQ(t[N * W], 0x5A);
}

// Each expected sec0start is 360 minus (passes * softendots + evened height + a lead of one or two
// rows). For pass 4, mode 0: 360 - (4 * 50 + 142 + 2) = 16.
INSTANTIATE_TEST_SUITE_P(
    Table, SoftenTable720,
    ::testing::Values(Case720{2, 1, 94, 50, 360 - (100 + 94 + 2)}, Case720{2, 2, 47, 100, 360 - (200 + 46 + 2)},
                      Case720{3, 1, 70, 90, 360 - (270 + 70 + 2)}, Case720{4, 0, 142, 50, 360 - (200 + 142 + 2)},
                      Case720{6, 2, 23, 50, 360 - (300 + 22 + 1)}, Case720{6, 0, 100, 40, 360 - (240 + 100 + 1)},
                      Case720{8, 1, 78, 35, 360 - (280 + 78 + 2)}, Case720{12, 0, 23, 27, 360 - (324 + 22 + 2)}),
    [](const ::testing::TestParamInfo<Case720>& i) {
      // Case names join the pass count and the mode, for example pass4_mode0.
      return "pass" + std::to_string(i.param.pass) + "_mode" + std::to_string(i.param.mode);
    });

// Covers three cases: an unsupported pass count writes nothing, mode 3 fills the rows, and a ramp
// taller than the nozzles stays inside the table.
TEST(SoftenTable720Edges, ModeThreeAndUnsupportedPassCounts) {
  std::vector<uint8_t> t(180 * 128 + 1, 0x5A);
  PassInfo info{};
  info.nozzles = 180;
  info.pass = 5;
  info.softenmode = 0;
  // g_softenlines is preset to 77 so a write to it by either of the next two builds shows.
  g_softenlines = 77;
  BuildSoftenTable720(t.data(), &info);
  for (uint8_t b : t) ASSERT_EQ(b, 0x5A);  // five passes: nothing written
  EXPECT_EQ(g_softenlines, 77u);
  info.softenmode = 3;
  BuildSoftenTable720(t.data(), &info);
  for (size_t i = 0; i < 180 * 128; ++i) ASSERT_EQ(t[i], 0xFF);
  EXPECT_EQ(t[180 * 128], 0x5A);
  EXPECT_EQ(g_softenlines, 77u);
  // Ramps taller than the rows there are stay inside the table.
  info.softenmode = 0;
  // Two passes in mode 0 take the 238-row ramp, which is taller than the 180 rows available; only
  // the spare row is checked.
  info.pass = 2;  // 238 rows over 180
  info.softendots = 50;
  BuildSoftenTable720(t.data(), &info);
  EXPECT_EQ(t[180 * 128], 0x5A);
  // The build may have pointed the ramps into t, so they are reset before t goes.
  g_SoftenRampIn = g_SoftenRampInBuf;
  g_SoftenRampOut = g_SoftenRampOutBuf;
}
