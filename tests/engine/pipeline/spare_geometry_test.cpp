// Pass-geometry routines that the printing paths do not use: the high-Y pass
// check, the 180-row soften dots and the vertical offsets by channel.
#include <string>

#include "engine/pipeline/board_job.h"
#include "engine/pipeline/swath_fill.h"
#include "engine/pipeline/vert_offsets.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "tests/engine/pipeline/geometry_fixture.h"
#include "tests/support/test_env.h"

namespace {
std::string GeometryLog() { return testenv::ReadFile(LogFilePath()); }
}  // namespace

TEST_F(GeometryTest, HighYPassCheckTakesThePassCountFromTheInterleave) {
  gJobProp.XDPI = 720;
  gJobProp.YDPI = 1440;
  gJobProp.Pass = 3;
  gJobProp.Reserved = 0xABCE;
  gPassForce = 1;
  Zorn_CheckHighYPass(&gJobProp);
  EXPECT_EQ(gPassForce, 0);
  EXPECT_EQ(gJobProp.Pass, 3u);  // the marked job keeps its pass count

  UI_CurSetting.d4c = 1;  // one head, four colours: the 360-row pitch
  ASSERT_EQ(Zorn_GetNozzleYDPI(), 360);
  gJobProp.Reserved = 0;
  gPassForce = 1;
  Zorn_CheckHighYPass(&gJobProp);
  EXPECT_EQ(gPassForce, 0);
  EXPECT_EQ(gJobProp.Pass, 4u);
  // Below the nozzle pitch the job still gets one pass, never none.
  gJobProp.YDPI = 180;
  Zorn_CheckHighYPass(&gJobProp);
  EXPECT_EQ(gJobProp.Pass, 1u);
  EXPECT_TRUE(testenv::Messages().empty());
}

TEST_F(GeometryTest, SoftenDots180FromThe180RowRamps) {
  InitLog();
  UI_CurSetting.d4c = 1;  // one head: 180 rows, the 880-byte ramps
  g_WhiteFunc.channel = 3;
  ASSERT_EQ(Zorn_GetOutputNozzles(), 180);
  ASSERT_EQ(Zorn_GetNozzleYDPI(), 180);
  struct Case { uint32_t xdpi, ydpi; uint8_t softenMode; uint16_t dots; const char* line; };
  const Case cases[] = {
      {360, 720, 0, 27, "180SoftDots: pass:4 softlines:72 dots:27 mode:0\n"},   // (180 - 72) / 4
      {360, 360, 1, 64, "180SoftDots: pass:4 softlines:52 dots:64 mode:1\n"},   // (180 - 52) / 2
      {720, 720, 0, 13, "180SoftDots: pass:4 softlines:72 dots:13 mode:0\n"},   // print mode 1: / 8
      {360, 90, 2, 144, "180SoftDots: pass:4 softlines:36 dots:144 mode:2\n"},  // no interleave: / 1
  };
  for (const Case& c : cases) {
    gJobProp.XDPI = c.xdpi;
    gJobProp.YDPI = c.ydpi;
    gPrintSwath.XDPI = c.xdpi;  // the print mode follows the swath resolution
    gPrintSwath.YDPI = c.ydpi;
    gJobProp.Pass = 4;
    Zorn_SetSoftenMode(&UI_CurSetting, c.softenMode);
    EXPECT_EQ(Zorn_GetSoftenDots180(&gJobProp, &UI_CurSetting), c.dots) << c.xdpi << "x" << c.ydpi;
    EXPECT_NE(GeometryLog().find(c.line), std::string::npos) << c.line;
  }
  gPrintSwath.XDPI = gPrintSwath.YDPI = 0;
}

TEST_F(GeometryTest, ColourVertOffsetIsTheOffsetOfItsChannel) {
  InitLog();
  g_WhiteFunc.channel = 4;
  ASSERT_EQ(Zorn_GetChanOfColor(4), 13);
  const uint16_t chan13 = Zorn_GetChanVertOffset(13, 720, &UI_CurSetting, 0);
  EXPECT_EQ(Zorn_GetColorVertOffset(4, 720, &UI_CurSetting), chan13);
  EXPECT_NE(GeometryLog().find("Zorn_GetColorVertOffset_chan:13,color:4,offset:" + std::to_string(chan13) + "\n"),
            std::string::npos);
  // Channel 15 prints no colour in configuration 4.
  EXPECT_EQ(Zorn_GetChanVertOffset(15, 720, &UI_CurSetting, 0), 0);
  Zorn_FindColorInOrder(3);
}
