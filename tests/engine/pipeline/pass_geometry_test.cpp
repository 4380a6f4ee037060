// Pass set-up, paper steps, directions, offsets and the other job geometry.
#include <cstring>

#include "engine/passes/soften_tables.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_plan.h"
#include "engine/pipeline/swath_fill.h"
#include "tests/engine/pipeline/geometry_fixture.h"
#include "tests/support/test_job.h"
#include "tests/support/test_env.h"

// Sets the live records first because Zorn_SetupPassInfo reads them; it then fills gPassInfo and
// the globals gLinesPerStrip, g_softenlines and gPassSeq, all checked below.
TEST_F(GeometryTest, FourPassSetUpAt720) {
  // Two heads, four colours: 180 nozzles at 180 dpi. Soft type 3 at 7 %
  // gives a soften height of ((180 * 7 / 2) / 100 / 4) * 4 = 4.
  UI_CurSetting.chantable[0] = 0xC0;
  UI_CurSetting.SoftPercent = 7;
  UI_CurSetting.PrintDir = 11;
  gJobProp.XDPI = 720;
  gJobProp.YDPI = 720;
  gJobProp.BytesPerLine = 1001;
  gJobProp.Pass = 4;
  Zorn_SetupPassInfo(&gJobProp, &UI_CurSetting);
  EXPECT_EQ(gPassInfo.pass, 4);
  EXPECT_EQ(gPassInfo.nozzles, 180u);
  EXPECT_EQ(gPassInfo.nozzledpi, 180u);
  EXPECT_EQ(gPassInfo.softendots, 44);       // (180 - 4) / 4
  EXPECT_EQ(gPassInfo.linesperpass, 176u);  // 44 x 720 / 180
  // Lines per strip are nozzles x YDPI / pitch: 180 x 720 / 180 = 720.
  EXPECT_EQ(gLinesPerStrip, 720u);
  EXPECT_EQ(g_softenlines, 4u);
  EXPECT_EQ(Zorn_GetPassSoftDots(), 44);
  // Passes per line group are pass / (YDPI / pitch) = 4 / (720 / 180) = 1.
  EXPECT_EQ(gPassInfo.rowpasses, 1);
  EXPECT_EQ(gPassInfo.passsec, 1);
  EXPECT_EQ(gPassInfo.headcount, 2);
  EXPECT_EQ(gPassInfo.dircode, 11);
  EXPECT_EQ(gPassInfo.patrowbytes, 30u);
  EXPECT_EQ(gPassInfo.patrows, 100u);
  // The set-up restarts the pass sequence at 0.
  EXPECT_EQ(gPassSeq, 0u);
  EXPECT_EQ(gPassInfo.bytesperline, 1001u);
  // 720 dpi on one head prints in half-X mode: half the bytes per line.
  gPrintSwath.XDPI = 720;
  UI_CurSetting.d4c = 1;
  // An ASSERT, so the byte expectations below only run when the mode really is half-X.
  ASSERT_EQ(Zorn_GetPrintMode(&gJobProp, &UI_CurSetting), PRINT_MODE_HALF_X);
  Zorn_SetupPassInfo(&gJobProp, &UI_CurSetting);
  // 1001 bytes halved round up: (1001 + 1) / 2 = 501.
  EXPECT_EQ(gPassInfo.bytesperline, 501u);
  EXPECT_EQ(gPassInfo.rowpasses, 1);
}

// YDPI 180 over a 360 pitch gives a ratio of 0. The expected 2 passes per line group equals the
// pass count itself.
TEST_F(GeometryTest, JobBelowTheNozzlePitchDoesNotDivideByZero) {
  gJobProp.XDPI = 360;
  gJobProp.YDPI = 180;  // below the 360-dpi nozzle pitch
  gJobProp.Pass = 2;
  Zorn_SetupPassInfo(&gJobProp, &UI_CurSetting);
  EXPECT_EQ(gPassInfo.rowpasses, 2);
  // A pass count of 0 must also return. SUCCEED only records that the call came back.
  gJobProp.Pass = 0;
  Zorn_SetupPassInfo(&gJobProp, &UI_CurSetting);
  SUCCEED();
}

TEST_F(GeometryTest, SwathStepAndStep720) {
  UI_CurSetting.vertch3 = 4800;
  PassInfo info{};
  info.pass = 4;
  info.shiftdots = 174;
  info.ydpi = 720;
  // The shift in 2880 units, 696, times 35860, over vertch3 4800 gives 5199.7, which truncates to
  // 5199.
  EXPECT_EQ(Zorn_GetSwathStep(&info, &UI_CurSetting), 5199u);
  // 174 rows at 720 dpi in 2880 units: 174 x 2880 / 720 = 696.
  EXPECT_EQ(Zorn_GetShiftDots2880(&info), 696u);
  UI_CurSetting.vertch3 = 30000;
  // Both expectations fit d x 120000 / parameter: 720 x 120000 / 30000 = 2880, and 1 x 120000 / 1
  // = 120000.
  EXPECT_EQ(Zorn_GetStep720(720, &UI_CurSetting), 2880u);
  UI_CurSetting.vertch3 = 0;  // a stored 0 counts as 1
  EXPECT_EQ(Zorn_GetStep720(1, &UI_CurSetting), 120000u);
}

// Pass counts 2, 3, 4 and 8 pick vertch1, vertch2, vertch3 and vertch5; 16 also picks vertch5; 6,
// 12, 1 and 5 all fall back to vertch4.
TEST_F(GeometryTest, StepParameterByPassCount) {
  UISetupPara& s = UI_CurSetting;
  s.vertch1 = 102; s.vertch2 = 103; s.vertch3 = 104; s.vertch4 = 106; s.vertch5 = 108;
  struct Case { uint32_t pass; uint16_t para; };
  for (const Case c : {Case{2, 102}, Case{3, 103}, Case{4, 104}, Case{8, 108}, Case{16, 108}, Case{6, 106},
                       Case{12, 106}, Case{1, 106}, Case{5, 106}})
    EXPECT_EQ(Zorn_GetStepAlignPara(c.pass, &s), c.para) << c.pass;
  s.vertch4 = 0;
  EXPECT_EQ(Zorn_GetStepAlignPara(6, &s), 4800);  // a zero parameter: the default
}

// Each case sets a pattern id, swath number and head mode, and gives the step Zorn_GetSwathStep
// must return instead of the plain step s.
TEST_F(GeometryTest, PatternStepRules) {
  // s = 696 * 35860 / 4800 = 5199 before each pattern's rule.
  UI_CurSetting.vertch3 = 4800;
  PassInfo info{};
  info.pass = 4;
  info.shiftdots = 174;
  info.ydpi = 720;
  g_WhiteFunc.twoheadv = 90;
  g_WhiteFunc.Head1InsideVertoffset = 36;
  // Pattern 32 steps by this stored distance on swath 0.
  Zorn_SetPatternStepDist(1234);
  const uint32_t s = 5199;
  struct Case { uint8_t id; uint32_t swath; bool oneHead; uint32_t step; };
  // Worked values: pattern 21 swath 1 gives 2599 - 259 = 2340; pattern 23 gives 2599 + 2599 x 0.5
  // = 3898; pattern 26 gives 2599 + 519.9, so 3118 on one head and 1559 on two; pattern 1 gives
  // 5199 + 649.75 = 5848.
  const Case cases[] = {
      {2, 0, false, 0}, {2, 1, false, s}, {17, 4, false, 0},
      {21, 1, false, s / 2 - s / 20}, {21, 3, false, s / 2 + s / 20}, {21, 5, true, s - s / 10},
      {21, 3, true, s + s / 10}, {21, 2, true, 0}, {21, 7, false, s},
      {7, 3, false, s / 4 + s / 20}, {7, 7, false, s / 2 + s / 20}, {7, 1, false, s / 4}, {7, 1, true, s / 2},
      {7, 2, false, 0}, {7, 5, false, 0}, {7, 6, false, s / 4}, {7, 6, true, s / 2},
      {23, 0, false, static_cast<uint32_t>(s / 2 + (s / 2) * (90 / 180.0))},
      {26, 0, true, static_cast<uint32_t>(s / 2 + s * 36 / 360.0)},
      {26, 0, false, static_cast<uint32_t>(s / 2 + s * 36 / 360.0) / 2},
      {28, 0, false, s / 8}, {28, 0, true, s / 4},
      {1, 0, false, static_cast<uint32_t>(s + (s / 2) * (90 / 360.0))},
      {31, 0, false, s / 6}, {31, 0, true, s / 3}, {31, 1, false, 0}, {31, 2, false, 0}, {31, 3, false, s},
      {32, 0, false, 1234}, {32, 3, false, 500}, {5, 0, false, s},
  };
  for (const Case& c : cases) {
    // d4c 1 stands for the one-head cases.
    UI_CurSetting.d4c = c.oneHead ? 1 : 0;
    PatternRequestBegin(c.id);
    testjob::JobUsesSettingsAsTheyStand();  // the pattern job starts with these settings
    gSwathNum = c.swath;
    EXPECT_EQ(Zorn_GetSwathStep(&info, &UI_CurSetting), c.step)
        << "pattern " << int(c.id) << " swath " << c.swath << (c.oneHead ? " one head" : " two heads");
    PatternRequestEnd();
  }
  // Clears the swath number left by the last case before the no-pattern job latches its settings.
  gSwathNum = 0;
  testjob::JobUsesSettingsAsTheyStand();
  EXPECT_EQ(Zorn_GetSwathStep(&info, &UI_CurSetting), s);  // no pattern: unchanged
  // A job started without a pattern keeps its feeds when a pattern request
  // comes while it prints (pattern 2 would make swath 0 step nothing).
  PatternRequestBegin(2);
  EXPECT_EQ(Zorn_GetSwathStep(&info, &UI_CurSetting), s);
  PatternRequestEnd();
  // The stored step stays until the next is stored: back to start-up's 0
  // for the next test of the process (a pattern 32 job would step by it).
  Zorn_SetPatternStepDist(0);
}

// PrintDir 11 with the toggle argument 1 alternates the direction from swath 0; PrintDir 10 keeps
// every swath at direction 0.
TEST_F(GeometryTest, SwathDirections) {
  UI_CurSetting.PrintDir = 11;
  const uint8_t bidi[] = {0, 1, 0, 1, 0};
  for (uint32_t n = 0; n < 5; ++n) EXPECT_EQ(Zorn_GetSwathDir(n, &UI_CurSetting, 1), bidi[n]) << n;
  EXPECT_EQ(Zorn_GetSwathDir(5, &UI_CurSetting, 0), 0);  // toggle off keeps the last direction
  EXPECT_EQ(Zorn_GetSwathDir(0, &UI_CurSetting, 1), 0);  // swath 0 restarts
  UI_CurSetting.PrintDir = 10;
  for (uint32_t n = 0; n < 3; ++n) EXPECT_EQ(Zorn_GetSwathDir(n, &UI_CurSetting, 1), 0);
  // A pattern request that comes after the job started does not turn the
  // job's swaths; the pattern job's own do turn.
  PatternRequestBegin(19);
  EXPECT_EQ(Zorn_GetSwathDir(1, &UI_CurSetting, 1), 0);
  // Latching the settings while the request is open makes this the pattern job, whose swath 1
  // turns.
  testjob::JobUsesSettingsAsTheyStand();
  EXPECT_EQ(Zorn_GetSwathDir(1, &UI_CurSetting, 1), 1);
  PatternRequestEnd();
  // Latches again after the request ends, so the PrintDir 3 check below runs as a plain job.
  testjob::JobUsesSettingsAsTheyStand();
  UI_CurSetting.PrintDir = 3;
  EXPECT_EQ(Zorn_GetSwathDir(0, &UI_CurSetting, 1), 1);
}

// With PrintDir 11, direction 0 takes the third argument and direction 1 takes the larger of the
// two; with PrintDir 10, direction 0 takes the second.
TEST_F(GeometryTest, NextStartOfTheHeldSwath) {
  UI_CurSetting.PrintDir = 11;
  EXPECT_EQ(Zorn_GetNextSwathStart(0, 500, 300), 300);
  EXPECT_EQ(Zorn_GetNextSwathStart(1, 500, 300), 500);
  EXPECT_EQ(Zorn_GetNextSwathStart(1, 200, 300), 300);
  UI_CurSetting.PrintDir = 10;
  EXPECT_EQ(Zorn_GetNextSwathStart(0, 500, 300), 500);
}

namespace {
// Fills row 1 of the spacing table, the row of the 360-dpi class. Left align is 1 on head 0 and 3
// on head 1, right align is 2 on head 0, and head offset 0 is 100.
void SpacingAt360(UISetupPara& s) {
  s.HeadSpacing[1] = HeadSpacingRow{10, 4, 20, 3, 5, 2};  // In, vsd4, Out, vsd3, H, L
  for (int c = 0; c < 8; ++c) {
    s.ChanAlign[0].x360_lalign[c] = 1;
    s.ChanAlign[0].x360_ralign[c] = 2;
    s.ChanAlign[1].x360_lalign[c] = 3;
  }
  s.twoheadoffset[0] = 100;
}
}  // namespace

// Channels 0 to 7 subtract head 0's left align of 1 and add the head offset; channels 8 to 15
// subtract head 1's left align of 3 and add no head offset.
TEST_F(GeometryTest, ChannelOffsets) {
  SpacingAt360(UI_CurSetting);
  struct Case { uint32_t chan, dir; int32_t offset; };
  // g = 10, h = 20, base 1350, head offset 100 on head 1's channels.
  const Case cases[] = {
      {0, 0, 3 * 20 + 4 * 10 + 100 - 30 - 1 + 1350},  // 1519
      {7, 0, 0 + 100 - 1 + 1350},                      // geometry 0, no subtraction
      {6, 0, 10 + 100 - 1 + 1350},                     // geometry g, no subtraction
      {8, 0, 3 * 20 + 4 * 10 - 30 - 3 + 1350},         // head 2: no head offset
      {15, 0, 0 - 3 + 1350},
      {5, 0, 20 + 10 + 100 - 30 - 1 + 1350},
  };
  // All these cases are at 360 dpi in direction 0.
  for (const Case& c : cases) EXPECT_EQ(Zorn_GetChanOffset(c.chan, 360, c.dir, &UI_CurSetting), c.offset) << c.chan;
  gPrintSliceNum = 5000;
  // Direction 1: RLOffset - a + hori2 (H) + ralign. A job record that names
  // its own vertical mode steers it.
  gJobProp.Reserved = 0xABCE;
  gJobProp.VsdMode = 0;
  EXPECT_EQ(Zorn_GetChanOffset(7, 360, 1, &UI_CurSetting), (5000 - (100 + 1350)) - 25 + 5 + 2);
  gJobProp.VsdMode = 2;  // hori2 from L
  EXPECT_EQ(Zorn_GetChanOffset(7, 360, 1, &UI_CurSetting), (5000 - (100 + 1350)) - 25 + 2 + 2);
  // Direction 2 gives only the head offset plus the base: 100 + 1350.
  EXPECT_EQ(Zorn_GetChanOffset(7, 360, 2, &UI_CurSetting), 100 + 1350);
  // A single-head machine adds no head offset.
  UI_CurSetting.headnum = 1;
  // 1350 - 1 = 1349, the direction-0 value of channel 7 less its 100.
  EXPECT_EQ(Zorn_GetChanOffset(7, 360, 0, &UI_CurSetting), 1349);
}

// The 540 class reads row 2. The call copies vsd4, vsd3, H and L from row 3 into row 2 but keeps
// row 2's In and Out.
TEST_F(GeometryTest, The540ClassTakesTheSpacingOfThe720Class) {
  UISetupPara& s = UI_CurSetting;
  s.HeadSpacing[2] = HeadSpacingRow{7, 1, 9, 1, 1, 1};
  s.HeadSpacing[3] = HeadSpacingRow{8, 44, 10, 33, 55, 22};
  s.twoheadoffset[1] = 50;
  s.ChanAlign[0].x720_ralign[7] = 4;
  gPrintSliceNum = 5000;
  gJobProp.Reserved = 0xABCE;  // the job names vertical mode 0
  gJobProp.VsdMode = 0;
  // Called before the field checks because the call itself rewrites row 2.
  const int32_t off = Zorn_GetChanOffset(7, 540, 1, &s);
  EXPECT_EQ(s.HeadSpacing[2].In, 7);
  EXPECT_EQ(s.HeadSpacing[2].Out, 9);
  EXPECT_EQ(s.HeadSpacing[2].vsd4, 44);
  EXPECT_EQ(s.HeadSpacing[2].vsd3, 33);
  EXPECT_EQ(s.HeadSpacing[2].H, 55);
  EXPECT_EQ(s.HeadSpacing[2].L, 22);
  // The expected offset uses H 55 from row 3, right align 4, head offset 50 and base 2025.
  EXPECT_EQ(off, (5000 - (50 + 2025)) - 38 + 55 + 4);
}

// Resolutions come in pairs per row, from 225/270 on row 0 to 2400/2880 on row 7, and the start
// shift is fixed per row. 333, matching no pair, lands on row 3.
TEST_F(GeometryTest, ResolutionClassesAndStartShift) {
  struct Case { uint32_t x; uint8_t row; uint32_t shift; };
  for (const Case c : {Case{225, 0, 450}, Case{270, 0, 450}, Case{300, 1, 600}, Case{360, 1, 600}, Case{450, 2, 900},
                       Case{540, 2, 900}, Case{600, 3, 1200}, Case{720, 3, 1200}, Case{900, 4, 1800},
                       Case{1080, 4, 1800}, Case{1200, 5, 2400}, Case{1440, 5, 2400}, Case{1800, 6, 3600},
                       Case{2160, 6, 3600}, Case{2400, 7, 4800}, Case{2880, 7, 4800}, Case{333, 3, 1200}}) {
    EXPECT_EQ(Zorn_GetXResIndex(c.x), c.row) << c.x;
    EXPECT_EQ(Zorn_GetStartShift(13, c.x, 0, &UI_CurSetting), c.shift) << c.x;
  }
}

// The slice count is (width + largest offset + 96 + 31) rounded down to a multiple of 32: 2646
// becomes 2624.
TEST_F(GeometryTest, SlicesSwathSizeAndByteOffsetTables) {
  SpacingAt360(UI_CurSetting);
  gJobProp.XDPI = 360;
  gJobProp.Width = 1000;
  // Largest direction-0 offset of channels 0..7 is channel 0's 1519.
  EXPECT_EQ(Zorn_GetMaxChanOffset(&gJobProp, &UI_CurSetting), 1519u);
  Zorn_SetupSliceNum(&gJobProp, &UI_CurSetting);
  EXPECT_EQ(gPrintSliceNum, (1000u + 1519 + 96 + 31) & ~31u);
  EXPECT_EQ(MaxSwathSize, 360u * (gPrintSliceNum + 128) * 2);
  // A very wide job clamps the swath size at MAX_SLICE_NUMBER slices.
  gJobProp.Width = 200000;
  Zorn_SetupSliceNum(&gJobProp, &UI_CurSetting);
  EXPECT_EQ(MaxSwathSize, 360u * MAX_SLICE_NUMBER * 2);
  gJobProp.Width = 1000;
  // Restores the narrow job before the byte-offset table is built from it.
  Zorn_SetupSliceNum(&gJobProp, &UI_CurSetting);

  // The table is rebuilt only while this flag is set, and the build clears it.
  gByteOffsetRebuild = 1;
  Zorn_BuildByteOffsetTable(&gJobProp, &UI_CurSetting);
  EXPECT_EQ(gByteOffsetRebuild, 0);
  const uint32_t o0 = static_cast<uint32_t>(Zorn_GetChanOffset(3, 360, 0, &UI_CurSetting));
  const uint32_t o1 = static_cast<uint32_t>(Zorn_GetChanOffset(3, 360, 1, &UI_CurSetting));
  // Direction 0 entries grow with the slice, 360 x (offset + slice); direction 1 entries shrink,
  // 360 x (offset - slice).
  EXPECT_EQ(gByteOffsetTable[0][3][0], 360 * o0);
  EXPECT_EQ(gByteOffsetTable[0][3][1000], 360 * (o0 + 1000));
  EXPECT_EQ(gByteOffsetTable[1][3][10], 360 * (o1 - 10));
  EXPECT_EQ(gByteOffsetTable[1][3][MAX_SLICE_NUMBER - 1], 360u * (o1 - (MAX_SLICE_NUMBER - 1)));
  // Channel 3, slice 5, byte 7, direction 0: the byte index plus the direction-0 table entry.
  EXPECT_EQ(Zorn_GetChanByteOffset(3, 5, 7, 0), 7 + 360 * (o0 + 5));
  // Clear flag: nothing is rebuilt.
  gByteOffsetTable[0][3][0] = 1;
  Zorn_BuildByteOffsetTable(&gJobProp, &UI_CurSetting);
  EXPECT_EQ(gByteOffsetTable[0][3][0], 1u);
  // A changed bidirectional spacing asks for a rebuild.
  gJobProp.XDPI = 360;
  // The new value lands in L of the row for the job's XDPI, 360, which is row 1.
  Zorn_DynUpdateXHori2Para(9, &UI_CurSetting);
  EXPECT_EQ(gByteOffsetRebuild, 1);
  EXPECT_EQ(UI_CurSetting.HeadSpacing[1].L, 9);
}

// Each case gives resolution, speed code, mode, vsd, configuration and board number, and the
// expected speed in inches per second.
TEST_F(GeometryTest, CarriageSpeedByResolution) {
  struct Case { uint32_t x; uint8_t code; uint8_t mode; uint8_t vsd; uint8_t cfg; uint16_t board; uint8_t ips; };
  const Case cases[] = {
      {225, 7, 0, 0, 0, 0, 60}, {225, 0, 0, 0, 0, 0, 53}, {270, 7, 0, 0, 0, 0, 53}, {270, 0, 0, 0, 0, 0, 48},
      {300, 0, 0, 4, 0, 0, 42}, {300, 0, 0, 0, 0, 0, 46}, {360, 7, 0, 0, 0, 0, 44}, {360, 0, 0, 0, 0, 0, 35},
      {360, 7, 0, 0, 1, 21578, 40}, {360, 0, 0, 0, 2, 30065, 35}, {450, 0, 0, 0, 0, 0, 32},
      {540, 7, 0, 0, 0, 0, 28}, {540, 0, 0, 0, 0, 0, 20}, {600, 0, 1, 0, 0, 0, 48}, {600, 0, 0, 0, 0, 0, 23},
      {720, 0, 1, 0, 0, 0, 36}, {720, 7, 0, 0, 0, 0, 36}, {720, 0, 0, 0, 0, 0, 30}, {900, 0, 0, 0, 0, 0, 16},
      {1080, 0, 0, 0, 0, 0, 14}, {1200, 0, 1, 0, 0, 0, 23}, {1200, 0, 0, 0, 0, 0, 12},
      {1440, 0, 1, 2, 0, 0, 20}, {1440, 0, 1, 0, 0, 0, 22}, {1440, 0, 0, 2, 0, 0, 10}, {1440, 0, 0, 0, 0, 0, 11},
      {2880, 0, 0, 0, 0, 0, 23},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Zorn_CarriageSpeedIps(c.x, c.code, c.mode, c.vsd, c.cfg, c.board), c.ips)
        << c.x << " code " << int(c.code) << " mode " << int(c.mode);
  // The job's own values reach the table: 360 dpi, fast code, plain board.
  UI_CurSetting.PrintSpeed = 7;
  gJobProp.XDPI = 360;
  Zorn_SetPrintSpeed(&gJobProp, &UI_CurSetting);
  // Same as the table's 360-dpi code-7 row, 44, now stored in the settings.
  EXPECT_EQ(UI_CurSetting.SpeedIps, 44);
}

// Each case sets head choice, white channel configuration, cut dots, colour count, wcset and
// wcseq, and gives the empty-pass nozzle count.
TEST_F(GeometryTest, EmptyPassNozzles) {
  struct Case { uint8_t headChoice; int32_t cfg; int32_t cut; uint32_t colors; int32_t wcset; int32_t wcseq; uint32_t n; };
  const Case cases[] = {
      {1, 3, 1, 4, 1, 0, 45}, {1, 3, 0, 4, 0, 0, 180}, {1, 3, 2, 4, 0, 0, 45}, {1, 3, 0, 6, 0, 0, 90},
      {1, 0, 0, 4, 0, 0, 360}, {1, 0, 0, 6, 0, 0, 180},
      {0, 1, 0, 4, 0, 0, 360}, {0, 1, 1, 4, 0, 0, 180}, {0, 1, 2, 4, 0, 0, 90}, {0, 1, 7, 4, 0, 0, 360},
      {0, 2, 0, 4, 0, 0, 180}, {0, 9, 0, 4, 0, 0, 180}, {0, 10, 0, 4, 0, 0, 180}, {0, 0, 0, 4, 0, 0, 360},
      {0, 0, 0, 6, 0, 0, 180}, {0, 4, 0, 4, 0, 1, 180}, {0, 6, 0, 4, 0, 1, 180}, {0, 4, 0, 4, 0, 0, 90},
      {0, 5, 0, 4, 0, 1, 90}, {0, 7, 0, 4, 0, 0, 90}, {0, 8, 0, 4, 0, 0, 90}, {0, 3, 0, 4, 0, 0, 180},
  };
  for (const Case& c : cases) {
    UI_CurSetting.d4c = c.headChoice;
    g_WhiteFunc.channel = c.cfg;
    g_WhiteFunc.cutdots = c.cut;
    g_WhiteFunc.wcset = c.wcset;
    g_WhiteFunc.wcseq = c.wcseq;
    gJobProp.Colors = c.colors;
    EXPECT_EQ(Zorn_GetEmptyPassNozzles(), c.n) << "head " << int(c.headChoice) << " cfg " << c.cfg << " cut " << c.cut;
  }
  // A pattern request gives 180 whatever the last case set.
  PatternRequestBegin(5);
  EXPECT_EQ(Zorn_GetEmptyPassNozzles(), 180u);
}

TEST_F(GeometryTest, ColourStripGeometry) {
  // Low nibble is the bar width, high nibble the gap.
  UI_CurSetting.colors = 0x35;  // width 5 mm, distance 3 mm
  gJobProp.XDPI = 720;
  EXPECT_EQ(Zorn_GetColorStripWidthMm(), 5);
  EXPECT_EQ(Zorn_GetColorStripDistMm(), 3);
  // 5 mm at 720 dpi = 141 dots -> 156 -> 144 -> 36 bytes; 3 mm = 85 dots -> 100 -> 96 -> 24.
  EXPECT_EQ(Zorn_GetColorStripWidthBytes(), 36u);
  EXPECT_EQ(Zorn_GetColorStripDistBytes(), 24u);
  // 40 mm at 720 dpi = 1133 dots -> 1164 -> 1152.
  EXPECT_EQ(Zorn_GetColorStripMarginDots(&gJobProp), 1152u);
  // A null job gives no margin.
  EXPECT_EQ(Zorn_GetColorStripMarginDots(nullptr), 0u);
  gJobProp.Width = 1000;
  Zorn_WidenJobForColorStrip(&gJobProp);
  // The 1152-dot margin is added once: 1000 + 1152.
  EXPECT_EQ(gJobProp.Width, 2152u);
  // (2152 / 4 + 31) rounded down to a multiple of 32 gives 544 bytes.
  EXPECT_EQ(gJobProp.BytesPerLine, (2152u / 4 + 31) & ~31u);
  UI_CurSetting.rev0 = 0x80;
  EXPECT_EQ(Zorn_GetColorStripPattern(), 2);
}

TEST_F(GeometryTest, SoftenAndColourStripModeSetters) {
  UI_CurSetting.chantable[0] = 0xC0;
  struct Case { uint8_t in, stored; };
  // The mode sits in the low two bits of chantable[0]; inputs above 3 store 2.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{7, 2}, Case{200, 2}}) {
    Zorn_SetSoftenMode(&UI_CurSetting, c.in);
    EXPECT_EQ(Zorn_GetSoftenMode(&UI_CurSetting), c.stored);
    EXPECT_EQ(UI_CurSetting.chantable[0] & 0xFC, 0xC0);  // soft type kept
  }
  UI_CurSetting.chantable[6] = 0xF4;
  Zorn_SetColorStripMode(&UI_CurSetting, 3);
  EXPECT_EQ(Zorn_GetColorStripMode(&UI_CurSetting), 3);
  // Only the low two bits change: 0xF4 becomes 0xF7.
  EXPECT_EQ(UI_CurSetting.chantable[6], 0xF7);
}

TEST_F(GeometryTest, AreaLengthAndSoftenDots720) {
  gJobProp.Width = 7200;
  // The recorded print width is what Zorn_GetPrintArea reads later.
  Zorn_SetPrintWidth(gJobProp.Width);
  gJobProp.XDPI = 720;
  gPrintSwath.XDPI = 720;
  gPassInfo.softendots = 90;
  // Two heads, four colours: 100 swaths x 90 rows at 180 dpi = 50 in =
  // 1.27 m -> 12 tenths; 10 in wide.
  EXPECT_EQ(Zorn_PrintLengthOf(100, 90, 180), 12);
  // 50 in by 7200 / 720 = 10 in, scaled by 254 x 254 / 1000000, gives 32.
  EXPECT_EQ(Zorn_PrintAreaOf(100, 90, 7200, 720, 180), static_cast<uint32_t>(50.0 * 10.0 * 254 * 254 / 1000000));
  // A resolution of 0 gives nothing rather than a division by zero.
  EXPECT_EQ(Zorn_PrintLengthOf(100, 90, 0), 0);
  EXPECT_EQ(Zorn_PrintAreaOf(100, 90, 7200, 0, 180), 0u);
  EXPECT_EQ(Zorn_PrintAreaOf(100, 90, 7200, 720, 0), 0u);
  // The open job's area and length: its pass set-up, print width and XDPI
  // as recorded, the nozzle pitch of its plan.
  JobPlan plan;
  plan.passSetup.nozzledpi = 180;
  Zorn_SetJobPlan(plan);
  EXPECT_EQ(Zorn_GetPrintLength(100), 12);
  EXPECT_EQ(Zorn_GetPrintArea(100), static_cast<uint32_t>(50.0 * 10.0 * 254 * 254 / 1000000));
  plan.passSetup.nozzledpi = 360;  // twice the rows: half the length
  Zorn_SetJobPlan(plan);
  EXPECT_EQ(Zorn_GetPrintLength(100), 6);
  // Clears the plan so later tests see a default one.
  Zorn_SetJobPlan(JobPlan{});
  // Low bits 3 give soften mode 3 by the setter rule shown above.
  UI_CurSetting.chantable[0] = 3;
  gPassInfo.pass = 1;
  EXPECT_EQ(Zorn_GetSoftenDots720(&UI_CurSetting), 720);
  gPassInfo.pass = 4;
  EXPECT_EQ(Zorn_GetSoftenDots720(&UI_CurSetting), 118);
  UI_CurSetting.chantable[0] = 0;
  EXPECT_EQ(Zorn_GetSoftenDots720(&UI_CurSetting), 102);
}

// Pass 1, 2, 4 and 16 write vertch0, vertch1, vertch3 and vertch7; pass 5 writes Value1M_Steps.
TEST_F(GeometryTest, LiveStepParameterSetter) {
  struct Case { uint8_t pass; const uint16_t UISetupPara::*field; };
  const Case cases[] = {{1, &UISetupPara::vertch0}, {2, &UISetupPara::vertch1}, {4, &UISetupPara::vertch3},
                        {16, &UISetupPara::vertch7}, {5, &UISetupPara::Value1M_Steps}};
  for (const Case& c : cases) {
    gPassInfo.pass = c.pass;
    Zorn_DynUpdateStepAlignPara(777 + c.pass, &UI_CurSetting);
    // The member pointer reads back whichever field the pass count chose.
    EXPECT_EQ(UI_CurSetting.*c.field, 777 + c.pass);
  }
}
