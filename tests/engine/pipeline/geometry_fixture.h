// Settings and job records for the pass geometry and channel map tests.
#pragma once
#include <gtest/gtest.h>

#include "engine/pipeline/job_links.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"

class GeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UI_CurSetting = UISetupPara{};
    UI_CurSetting.b1Rev2 = 160;  // two mechanical heads
    UI_CurSetting.headnum = 16;
    UI_CurSetting.CarVersion = 400;
    g_WhiteFunc = WhiteFuncSettings{};
    ResetPatternRequestForTest();
    gJobLinkStandIns = JobLinkStandIns{};
    gJobProp = JobProp{};
    gJobProp.Colors = 4;
    gPrintSliceNum = 0;
    gSwathNum = 0;
  }
  void TearDown() override { PatternRequestEnd(); }

  // True when the neighbour routine behind `call` is still this branch's
  // stand-in, so a test that steers it through the stand-in applies.
  template <typename F>
  static bool StandIn(F call) {
    const uint32_t before = gJobLinkStandIns.calls;
    call();
    return gJobLinkStandIns.calls != before;
  }
  static bool PrintModeIsStandIn() {
    return StandIn([] { Zorn_GetPrintMode(&gJobProp, &UI_CurSetting); });
  }
  static bool VsdIsStandIn() {
    return StandIn([] { Zorn_GetVsdMode(); });
  }
  static bool BoardCodeIsStandIn() {
    return StandIn([] { Zorn_GetBoardCode(); });
  }
};
