/*
 * Tests the Zorn_ settings accessors against board records, white-function settings, job
 * properties and pattern requests that each test sets by hand. The fixture clears all of that
 * shared global state before and after every test. Each test then writes UI_CurSetting inside a
 * SetupRecordGuard scope, sets g_WhiteFunc and gJobProp directly, may begin or end a pattern
 * request, and reads the results back through the accessors. Most tests are table driven. A
 * recurring check is which stored values a test-pattern print hides and which it leaves alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/settings/config_accessors.h"
#include "engine/settings/job_record.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"

namespace {

class AccessorTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // Clears the settings, white-function and pattern-request state, sets column block mode 0 and
  // empties the job properties, so no value carries over from an earlier test or table row.
  static void Reset() {
    ResetSettingsForTest();
    ResetWhiteFuncForTest();
    ResetPatternRequestForTest();
    Zorn_SetColumnBlockMode(0);
    gJobProp = {};
  }
  // A board reporting two heads (b1Rev2 160, headnum 16) or one.
  static void Board(int heads, uint8_t d4c) {
    // Every write to UI_CurSetting in these tests sits in a guard scope, and the accessors are
    // read only after that scope has closed.
    SetupRecordGuard guard;
    UI_CurSetting.b1Rev2 = heads == 2 ? 160 : 159;
    UI_CurSetting.headnum = 16;
    UI_CurSetting.d4c = d4c;
  }
  // The pattern id matters only in HeadSelection, where ids 4 and 5 are expected to choose the
  // head differently; other tests use the default id 1.
  static void Pattern(bool on, uint8_t id = 1) {
    if (on)
      PatternRequestBegin(id);
    else
      PatternRequestEnd();
  }
};

// One table row: the board and white-function inputs, the job colour count and whether a pattern
// is printing, then the expected nozzle count and nozzle Y dpi.
struct NozzleCase {
  int heads;         // board's heads
  uint8_t d4c;       // head choice
  int32_t channel;
  int32_t cut;
  int32_t wcset;
  int32_t wcseq;
  uint32_t colors;
  bool test;
  uint16_t nozzles;
  uint16_t ydpi;
};

// Nozzles and nozzle pitch over the channel configurations 0 to 10, with
// both heads (d4c 0), with one head, and while a pattern prints.
const std::vector<NozzleCase> kNozzleCases = {
    // both heads
    {2, 0, 0, 0, 0, 0, 4, false, 180, 180},  // four colours at the 180-row pitch
    {2, 0, 0, 0, 0, 0, 6, false, 180, 180},
    {2, 0, 1, 0, 0, 0, 6, false, 180, 180},  // white and four colours at the 180-row pitch
    {2, 0, 1, 1, 0, 0, 6, false, 90, 180},
    {2, 0, 1, 2, 0, 0, 6, false, 45, 180},
    {2, 0, 1, 7, 0, 0, 6, false, 180, 180},
    {2, 0, 2, 0, 0, 0, 4, false, 180, 180},
    {2, 0, 2, 1, 0, 0, 4, false, 90, 180},
    {2, 0, 2, 2, 0, 0, 4, false, 45, 180},
    {2, 0, 2, 3, 0, 0, 4, false, 180, 180},
    {2, 0, 3, 0, 0, 0, 4, false, 180, 180},
    {2, 0, 4, 0, 0, 1, 4, false, 180, 180},
    {2, 0, 4, 0, 0, 0, 4, false, 90, 180},
    {2, 0, 6, 0, 0, 1, 4, false, 180, 180},
    {2, 0, 6, 0, 0, 0, 4, false, 90, 180},
    {2, 0, 5, 0, 0, 1, 4, false, 90, 180},
    {2, 0, 7, 0, 0, 0, 4, false, 90, 180},
    {2, 0, 8, 0, 0, 0, 4, false, 90, 180},
    {2, 0, 9, 0, 0, 0, 4, false, 180, 180},
    {2, 0, 10, 0, 0, 0, 4, false, 180, 180},
    {2, 0, 11, 0, 0, 0, 4, false, 180, 180},
    // one head chosen on a two-head board, or a one-head board
    {2, 1, 0, 0, 0, 0, 4, false, 360, 360},
    {2, 1, 0, 0, 0, 0, 6, false, 180, 180},
    {2, 2, 1, 2, 0, 0, 4, false, 360, 360},
    {1, 0, 3, 0, 0, 0, 4, false, 180, 180},
    {1, 0, 3, 1, 0, 0, 4, false, 90, 180},
    {1, 0, 3, 2, 0, 0, 4, false, 45, 180},
    {1, 0, 3, 0, 1, 0, 4, false, 90, 180},
    {1, 0, 3, 1, 2, 0, 4, false, 45, 180},
    {1, 0, 3, 0, 5, 0, 4, false, 180, 180},  // wcset 5 counts as 0
    {1, 0, 3, 0, 0, 0, 6, false, 90, 180},
    {1, 0, 3, 9, 0, 0, 4, false, 180, 180},  // hand-edited cut: no cut
    {1, 0, 10, 0, 0, 0, 4, false, 180, 180},
    {1, 0, 2, 2, 0, 0, 4, false, 360, 360},
    {1, 0, 9, 0, 0, 0, 6, false, 180, 180},
    // test pattern: the stored configuration is ignored
    {2, 0, 2, 2, 0, 0, 4, true, 360, 180},
    {2, 1, 3, 2, 0, 0, 4, true, 180, 180},
    {1, 0, 1, 0, 0, 0, 4, true, 180, 180},
};

TEST_F(AccessorTest, NozzlesAndNozzlePitch) {
  for (size_t i = 0; i < kNozzleCases.size(); ++i) {
    const NozzleCase& c = kNozzleCases[i];
    // Resets before each row so an earlier row's pattern request or settings cannot change this
    // row's result.
    Reset();
    Board(c.heads, c.d4c);
    g_WhiteFunc.channel = c.channel;
    g_WhiteFunc.cutdots = c.cut;
    g_WhiteFunc.wcset = c.wcset;
    g_WhiteFunc.wcseq = c.wcseq;
    gJobProp.Colors = c.colors;
    // The pattern starts after the stored configuration is in place, so the test rows show that
    // configuration being ignored. For example, row {2,0,2,2,...,true} expects 360 nozzles at 180
    // dpi, while the same settings without a pattern expect 45.
    Pattern(c.test);
    EXPECT_EQ(Zorn_GetOutputNozzles(), c.nozzles) << "case " << i;
    EXPECT_EQ(Zorn_GetNozzleYDPI(), c.ydpi) << "case " << i;
  }
}

TEST_F(AccessorTest, HeadSelection) {
  // One mechanical head: 2 whatever d4c says.
  for (uint8_t d4c : {0, 1, 7}) {
    Board(1, d4c);
    EXPECT_EQ(Zorn_GetHeadSel(), 2);
    EXPECT_EQ(Zorn_GetHeadCount(), 1);
  }
  {
    SetupRecordGuard guard;
    UI_CurSetting.b1Rev2 = 200;
    UI_CurSetting.headnum = 15;
  }
  EXPECT_EQ(Zorn_GetBoardHeadNum(), 1);
  EXPECT_EQ(Zorn_GetHeadSel(), 2);

  Board(2, 0);
  EXPECT_EQ(Zorn_GetMechHeadNum(), 2);
  EXPECT_EQ(Zorn_GetHeadSel(), 0);
  EXPECT_EQ(Zorn_GetHeadCount(), 2);
  Board(2, 1);
  EXPECT_EQ(Zorn_GetHeadSel(), 1);
  EXPECT_EQ(Zorn_GetHeadCount(), 1);

  // The step pattern (4) on a two-head board decides by the white test.
  Board(2, 0);
  g_WhiteFunc.channel = 1;
  g_WhiteFunc.wcseq = 0;
  // With channel 1 on a two-head board, the step pattern's selection follows the rows of
  // WhiteConfiguration. wcseq 0 is white, giving 2; wcseq 1 with block 0 is not white, giving 1;
  // and MulHeadBlock[0] of 0x02 makes it white again, giving 2.
  Pattern(true, 4);
  EXPECT_EQ(Zorn_GetHeadSel(), 2);
  g_WhiteFunc.wcseq = 1;
  EXPECT_EQ(Zorn_GetHeadSel(), 1);
  {
    SetupRecordGuard guard;
    UI_CurSetting.MulHeadBlock[0] = 0x02;
  }
  EXPECT_EQ(Zorn_GetHeadSel(), 2);
  Pattern(true, 5);  // any other pattern: d4c
  EXPECT_EQ(Zorn_GetHeadSel(), 0);
}

TEST_F(AccessorTest, WhiteConfiguration) {
  struct WhiteCase {
    int32_t channel;
    int32_t wcseq;
    uint8_t block;
    bool white;
  };
  // The loop does not reset between rows, so each row sets channel, wcseq and the block byte
  // itself.
  const WhiteCase cases[] = {
      {0, 0, 0, false}, {5, 0, 0, false}, {9, 0, 0, false}, {10, 0, 0, false},
      {1, 0, 0, true},  {1, 1, 0, false}, {1, 1, 2, true},  {2, 1, 0, false},
      {2, 0, 0, true},  {3, 1, 0, true},  {4, 1, 0, true},  {8, 0, 0, true},
  };
  for (const WhiteCase& c : cases) {
    g_WhiteFunc.channel = c.channel;
    g_WhiteFunc.wcseq = c.wcseq;
    {
      SetupRecordGuard guard;
      UI_CurSetting.MulHeadBlock[0] = c.block;
    }
    EXPECT_EQ(Zorn_IsWhiteConfig(), c.white) << c.channel << "/" << c.wcseq;
    // Each row is checked again during a pattern and must give the same answer, since white
    // configuration has no test-pattern override.
    Pattern(true);  // no test-pattern override
    EXPECT_EQ(Zorn_IsWhiteConfig(), c.white) << c.channel << "/" << c.wcseq;
    Pattern(false);
  }
  // White support: plain configurations always, else the board's flag.
  g_WhiteFunc.channel = 1;
  // Channel 1 reports no white support until funcFlg is 1, and channel 9 reports support with
  // funcFlg 0.
  EXPECT_FALSE(Zorn_IsWhiteSupported());
  {
    SetupRecordGuard guard;
    UI_CurSetting.funcFlg = 1;
  }
  EXPECT_TRUE(Zorn_IsWhiteSupported());
  {
    SetupRecordGuard guard;
    UI_CurSetting.funcFlg = 0;
  }
  g_WhiteFunc.channel = 9;
  EXPECT_TRUE(Zorn_IsWhiteSupported());
}

TEST_F(AccessorTest, LayerSubPasses) {
  struct PassCase {
    int32_t channel;
    int32_t w, v, g;
    bool test;
    uint8_t white, varnish, glue, layers;
  };
  // The expectations show an accepted stored count n giving n+1 sub-passes: w 4 gives 5, v 3 gives
  // 4. White 5 or glue 9 fall back to 1. The layer count is the largest of the three, so 2/4/1
  // gives 4. Channels 0 and 10 and any pattern give all ones.
  const PassCase cases[] = {
      {1, 4, 0, 0, false, 5, 1, 1, 5},
      {1, 5, 0, 0, false, 1, 1, 1, 1},
      {1, 1, 3, 0, false, 2, 4, 1, 4},
      {6, 0, 2, 4, false, 1, 3, 5, 5},
      {6, 0, 2, 9, false, 1, 3, 1, 1},
      {0, 1, 3, 0, false, 1, 1, 1, 1},
      {10, 4, 4, 4, false, 1, 1, 1, 1},
      {1, 1, 3, 0, true, 1, 1, 1, 1},
      {1, 0x104, 0, 0, false, 5, 1, 1, 5},  // low byte taken
  };
  for (const PassCase& c : cases) {
    g_WhiteFunc.channel = c.channel;
    g_WhiteFunc.wmulpass = c.w;
    g_WhiteFunc.vmulpass = c.v;
    g_WhiteFunc.gmulpass = c.g;
    Pattern(c.test);
    EXPECT_EQ(Zorn_GetWhiteMulPass(), c.white);
    EXPECT_EQ(Zorn_GetVarnishMulPass(), c.varnish);
    EXPECT_EQ(Zorn_GetGlueMulPass(), c.glue);
    EXPECT_EQ(Zorn_GetLayerPassCount(), c.layers) << c.channel << " " << c.w << c.v << c.g;
  }
}

TEST_F(AccessorTest, TestPatternOverridesOnlyWhatItShould) {
  WhiteFuncSettings& w = g_WhiteFunc;
  w.channel = 7;
  w.printmode = 1;
  w.wcset = 3;
  w.wcseq = 2;
  w.whiteper = 5;
  w.varnishper = 6;
  w.glueper = 0x107;
  w.cutdots = 2;
  w.ysame = -5;
  w.yhome = 70000;
  w.twoheadv = 0x12345;
  w.uvoffset = 0x101;
  EXPECT_EQ(Zorn_GetChanConfig(), 7);
  EXPECT_EQ(Zorn_GetPrintModeFlag(), 1);
  EXPECT_EQ(Zorn_GetWcSet(), 3);
  EXPECT_EQ(Zorn_GetWcSeq(), 1);
  EXPECT_EQ(Zorn_GetWhitePer(), 5);
  EXPECT_EQ(Zorn_GetVarnishPer(), 6);
  // glueper 0x107 reads as 7, its low byte.
  EXPECT_EQ(Zorn_GetGluePer(), 7);
  EXPECT_EQ(Zorn_GetCutDots(), 2);
  EXPECT_EQ(Zorn_GetMidFeatherMode(), 2);
  Pattern(true);
  EXPECT_EQ(Zorn_IsTestPatternPrint(), 1);
  // During a pattern the plain getters give the overridden value, while the *Setting getters still
  // return what is stored (7 and 1).
  EXPECT_EQ(Zorn_GetChanConfig(), 0);
  EXPECT_EQ(Zorn_GetChanConfigSetting(), 7);
  EXPECT_EQ(Zorn_GetPrintModeFlag(), 0);
  EXPECT_EQ(Zorn_GetWcSet(), 3);
  EXPECT_EQ(Zorn_GetWcSeq(), 0);
  EXPECT_EQ(Zorn_GetWcSeqSetting(), 1);
  EXPECT_EQ(Zorn_GetWhitePer(), 0);
  EXPECT_EQ(Zorn_GetVarnishPer(), 0);
  EXPECT_EQ(Zorn_GetGluePer(), 0);
  EXPECT_EQ(Zorn_GetCutDots(), 0);
  EXPECT_EQ(Zorn_GetNozzleYDPI(), 180);
  EXPECT_EQ(Zorn_GetMidFeatherMode(), 0);
  // ysame, yhome and wcset pass through a pattern unchanged. twoheadv 0x12345 keeps its low 16
  // bits (0x2345) and uvoffset 0x101 its low byte (1).
  EXPECT_EQ(Zorn_GetYSame(), -5);
  EXPECT_EQ(Zorn_GetYHome(), 70000);
  EXPECT_EQ(Zorn_GetVertDistDots(), 0x2345);
  EXPECT_EQ(Zorn_GetUVOffset(), 1);
  Pattern(false);
  EXPECT_EQ(Zorn_IsTestPatternPrint(), 0);
  // Ending the request returns currentId to kPatternIdle.
  EXPECT_EQ(gPatternRequest.currentId.load(), kPatternIdle);
}

TEST_F(AccessorTest, BoardRecordQuestions) {
  {
    SetupRecordGuard guard;
    UISetupPara& s = UI_CurSetting;
    s.CarVersion = 366;
    s.m_headType = 9;
    s.flagData[0] = 0x40;
    s.flagData[3] = 0x03;
    s.EncoderWord = 0xD000;  // bits 12-14: 5
    s.chantable[0] = 0x80;   // soft type 2
    s.SoftPercent = 1234;
  }
  // CarVersion 366 counts as an old board and 367 does not, so the boundary lies between them.
  EXPECT_TRUE(Zorn_IsOldBoardVersion());
  EXPECT_EQ(Zorn_GetHeadType(), 9);
  EXPECT_EQ(Zorn_GetBoardOptionBit6(), 1);
  EXPECT_EQ(Zorn_IsNewParaSupported(), 1);
  EXPECT_EQ(Zorn_GetTempBit0(), 1);
  EXPECT_EQ(Zorn_GetEncType(), 5);
  EXPECT_EQ(Zorn_GetSoftType(), 2);
  EXPECT_EQ(Zorn_GetSoftPercent(), 1234);
  {
    SetupRecordGuard guard;
    UI_CurSetting.CarVersion = 367;
    UI_CurSetting.flagData[3] = 0x01;
  }
  EXPECT_FALSE(Zorn_IsOldBoardVersion());
  // flagData[3] 0x03 reports new-parameter support and 0x01 does not, so that answer depends on
  // bit 1.
  EXPECT_EQ(Zorn_IsNewParaSupported(), 0);
}

TEST_F(AccessorTest, MidFeatherColumnBlocksAndConstants) {
  // Mid-feather turns on from 2639 upward, and never during a pattern, even at 5000.
  EXPECT_FALSE(Zorn_UseMidFeather(2638));
  EXPECT_TRUE(Zorn_UseMidFeather(2639));
  EXPECT_FALSE(Zorn_IsMidFeatherMode1());
  Pattern(true);
  EXPECT_FALSE(Zorn_UseMidFeather(5000));
  Pattern(false);

  EXPECT_EQ(Zorn_GetColumnBlockSize(), 360);
  Zorn_SetColumnBlockMode(6);
  // Mode 6 reads back as 2 and halves the block size to 180. Mode 4 gives the same 360 as mode 0.
  EXPECT_EQ(Zorn_GetColumnBlockMode(), 2);
  EXPECT_EQ(Zorn_GetColumnBlockSize(), 180);
  Zorn_SetColumnBlockMode(4);
  EXPECT_EQ(Zorn_GetColumnBlockSize(), 360);

  // The pattern head selection defaults to 3 after Reset, until it is set.
  EXPECT_EQ(Zorn_GetPatternHeadSel(), 3);
  Zorn_SetPatternHeadSel(1);
  EXPECT_EQ(Zorn_GetPatternHeadSel(), 1);

  gJobProp.Colors = 0x106;
  gJobProp.XDPI = 720;
  gJobProp.Width = 9000;
  // Colors 0x106 reads as 6, its low byte. XDPI and Width come back as stored.
  EXPECT_EQ(Zorn_GetJobColors(), 6);
  EXPECT_EQ(Zorn_GetJobPropXDPI(), 720u);
  EXPECT_EQ(Zorn_GetJobWidth(), 9000u);

  // Fixed answers: start extended command on, the half-nozzle and Y-resolution flags off,
  // resolution 0 and all four reserved command values 0.
  EXPECT_EQ(Zorn_UseStartExtCmd(), 1);
  EXPECT_FALSE(Zorn_GetHalfNozzleFlag());
  EXPECT_FALSE(Zorn_IsYResDisabled());
  EXPECT_EQ(Zorn_GetPrintResoution(&UI_CurSetting), 0);
  EXPECT_EQ(Zorn_GetCmdReserved1() | Zorn_GetCmdReserved2() | Zorn_GetCmdReserved3() |
                Zorn_GetCmdReserved4(),
            0);
}

}  // namespace
