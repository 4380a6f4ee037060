// Settings and job records for the pass geometry and channel map tests.
#pragma once
#include <gtest/gtest.h>

#include "engine/link/link.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/swath_fill.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"

// Gives every test the same engine globals; the test then changes only the fields its case needs.
class GeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Value-initialising first clears every setting, so only the fields set below differ from
    // zero.
    UI_CurSetting = UISetupPara{};
    UI_CurSetting.b1Rev2 = 160;  // two mechanical heads
    UI_CurSetting.headnum = 16;
    UI_CurSetting.CarVersion = 400;
    g_WhiteFunc = WhiteFuncSettings{};
    ResetPatternRequestForTest();
    gJobProp = JobProp{};
    // Only the resolution fields of gPrintSwath are cleared; its other fields keep the previous
    // test's values.
    gPrintSwath.XDPI = 0;
    gPrintSwath.YDPI = 0;
    Zorn_SetBoardIdentity('G', 'W');
    gJobProp.Colors = 4;
    gPrintSliceNum = 0;
    gSwathNum = 0;
  }
  // Pairs with the pattern-request reset in SetUp, so each test ends its pattern request.
  void TearDown() override { PatternRequestEnd(); }

};
