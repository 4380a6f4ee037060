// The hooks the lower layers call upward through are installed as the
// program loads, before main: a test program, like the desktop program and
// the shared engine, finds them filled without installing anything itself.
#include <gtest/gtest.h>

#include "engine/link/command_jobs.h"
#include "engine/link/job_values.h"
#include "engine/link/keypad.h"
#include "engine/link/second_channel.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/board_calls.h"
#include "engine/settings/hook_table.h"

// Each reader the link layer gets through JobValues() must be the pipeline's own function;
// comparing addresses proves the table was filled as the program loaded, since this test installs
// nothing.
TEST(EngineHooks, TheLinksJobValueReadersAreThePipelines) {
  const JobValueReaders& r = JobValues();
  EXPECT_EQ(r.xResCode, &Zorn_GetXResCode);
  EXPECT_EQ(r.yResCode, &Zorn_GetYResCode);
  EXPECT_EQ(r.passNum, &Zorn_GetJobPassNum);
  EXPECT_EQ(r.cmdFlag, &Zorn_GetCmdFlag);
  EXPECT_EQ(r.vsdCode, &Zorn_GetVsdCode);
  EXPECT_EQ(r.colors, &Zorn_GetCmdColors);
  EXPECT_EQ(r.headSel, &Zorn_GetJobHeadSel);
  EXPECT_EQ(r.carVersion, &Zorn_GetJobCarVersion);
  EXPECT_EQ(r.stepPara, &Zorn_GetJobStepPara);
  EXPECT_EQ(r.feed, &Zorn_GetJobFeed);
  EXPECT_EQ(r.printArea, &Zorn_GetPrintArea);
  EXPECT_EQ(r.printLength, &Zorn_GetPrintLength);
}

// The same check in the other direction: the settings layer's board calls must resolve to the link
// layer's functions.
TEST(EngineHooks, TheSettingsBoardCallsAreTheLinks) {
  const SettingsBoardCalls& c = SettingsBoard();
  EXPECT_EQ(c.updateParaMode, &UL_UpdateParaMode);
  EXPECT_EQ(c.saveOrGetMulHeadPara, &SaveOrGetMulHeadPara);
  EXPECT_EQ(c.keyPadCmd, &DoPCKeyPadCmd);
  EXPECT_EQ(c.sendVDataArray, &SendVDataArray);
  EXPECT_EQ(c.carLeftMove, &SendCarLeftMoveCmd);
  EXPECT_EQ(c.carRightMove, &SendCarRightMoveCmd);
  EXPECT_EQ(c.auxMoveA, &SendAuxMoveCmdA);
  EXPECT_EQ(c.auxMoveB, &SendAuxMoveCmdB);
}

namespace {
// Two slots of distinct functions, so a swapped or shared slot would show in the results.
struct TwoCalls {
  int (*first)();
  int (*second)();
};
int One() { return 1; }
int Two() { return 2; }
}  // namespace

// The "threadsafe" style runs the death test by re-executing the test program rather than forking
// its running threads; Get on a table never installed must end the process with a message that
// names the table.
TEST(EngineHooks, ATableNeverFilledAbortsNamingItself) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const HookTable<TwoCalls> table("The test's calls");
  EXPECT_DEATH(table.Get(), "The test's calls: not installed");
}

// One and Two return 1 and 2, so each slot must give back the call installed in it.
TEST(EngineHooks, AFilledTableGivesItsCalls) {
  HookTable<TwoCalls> table("The test's calls");
  table.Install({One, Two});
  EXPECT_EQ(table.Get().first(), 1);
  EXPECT_EQ(table.Get().second(), 2);
}
