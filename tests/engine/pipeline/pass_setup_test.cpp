// The pass set-up of a job, worked out once: Zorn_PassSetupOf for the job
// kinds of the job plan's table, with the expected values worked out by
// hand from the pass record's rules (passes per line group, bytes per line
// halved in modes 1, 5 and 10, soften dots = (nozzles - soften height) /
// pass, lines per pass and per strip at the nozzle pitch, the collection
// start less the head distance) and the soften height selectors (soft type
// 0, soften mode 0: 180 nozzles give 90 rows below 12 passes, 88 at 4 and 8
// passes; 360 nozzles give 176). Then the job start's plan and the set-up
// from the live records are shown to give the same pass record for the
// same job and settings.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/passes/soften_tables.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_plan.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/pipeline/swath_fill.h"
#include "engine/settings/log.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

namespace {

// The machine of testjob::Machine as plain values.
JobSettings MachineSettings(int32_t channel, int32_t printmode, int heads, bool oneHeadMachine) {
  JobSettings s{};
  s.white.channel = channel;
  s.white.printmode = printmode;
  s.setup.headnum = oneHeadMachine ? 1 : 32;
  s.setup.b1Rev2 = oneHeadMachine ? 0 : 200;
  s.setup.d4c = heads == 2 || oneHeadMachine ? 0 : 1;
  s.setup.funcFlg = 1;
  s.setup.PrintDir = 10;
  return s;
}

std::string Text(const PassSetup& p) {
  std::ostringstream o;
  o << "pass " << int(p.pass) << " mode " << int(p.passmode) << " rowpasses " << int(p.rowpasses) << " colors "
    << int(p.colors) << " xdpi " << p.xdpi << " ydpi " << p.ydpi << " jobBytes " << p.jobBytesPerLine << " bytes "
    << p.bytesperline << " nozzles " << p.nozzles << " pitch " << p.nozzledpi << " heads " << int(p.headcount)
    << " softenmode " << int(p.softenmode) << " softType " << int(p.softType) << " softPercent " << p.softPercent
    << " softenLines " << p.softenLines << " softendots " << p.softendots << " linesperpass " << p.linesperpass
    << " linesPerStrip " << p.linesPerStrip << " startCollect " << p.linesStartCollect << " gap " << p.stripgap
    << " width " << p.stripwidth << " dir " << int(p.dircode) << " bar " << int(p.barPattern) << " chan "
    << int(p.chanconfig) << " inverse " << int(p.inverse);
  return o.str();
}

struct Case {
  const char* name;
  int32_t channel, printmode;
  int heads;
  bool oneHeadMachine;
  uint32_t xdpi, ydpi, colors, pass;  // the caller's header: 800 dots, 200 bytes a plane
  void (*settings)(JobSettings&);
  // expected
  uint8_t mode, planPass;
  uint32_t jobXdpi, printedColors, bytes;
  uint16_t nozzles, pitch;
  uint8_t rowpasses, headcount;
  uint32_t softenLines;
  uint16_t softendots;
  uint32_t linesPerPass, linesPerStrip, startCollect;
  uint32_t gap, width;
  uint8_t chan, inverse;
};

// Bars of 5 mm and gaps of 3 mm, at the job's XDPI: at 360 dpi 5 mm = 70
// dots -> 80 -> 20 bytes, 3 mm = 42 -> 48 -> 12; at 600 dpi 118 -> 128 -> 32
// and 70 -> 80 -> 20 (at the caller's 720 they would be 36 and 24).
void Bars(JobSettings& s) { s.setup.colors = 5 | 3 << 4; }
// A head distance of 12 rows: 12 x YDPI / nozzle pitch lines less to collect.
void HeadDistance(JobSettings& s) { s.white.twoheadv = 12; }
void HeadDistanceBack(JobSettings& s) { s.white.twoheadv = -12; }
// Paper reverse with the whole feed at the start: the pass data inverted.
void PaperReverse(JobSettings& s) {
  s.white.wcseq = 1;
  s.white.ysame = 1;
}
// Soft type 3 at 7 %: height ((180 x 7 / 2) / 100 / pass) x pass.
void SoftType3(JobSettings& s) {
  s.setup.chantable[0] = 0xC0;
  s.setup.SoftPercent = 7;
}
// No feathering (soften mode 3): the soften height is 0.
void NoFeather(JobSettings& s) { Zorn_SetSoftenMode(&s.setup, 3); }
// A calibration pattern: 360 nozzles on both heads at the 180-row pitch,
// plain layout, never inverted.
void Pattern(JobSettings& s) {
  s.testPattern = true;
  s.patternId = 2;
  s.white.wcseq = 1;
  s.white.ysame = 1;
}

// Working bytes per plane: the 800 dots widened by the 40 mm strip margin
// (720: 1952 dots -> 512 bytes; 360: 1376 -> 352; 600: 1760 -> 448;
// 540: 1664 -> 416; 180: 1088 -> 288), halved in modes 1 and 5.
const Case kCases[] = {
    // mode 5: X halved, pass = 720 / 180; 4 / 4 = 1 pass per line group;
    // (180 - 88) / 4 = 23 rows a pass, 23 x 720 / 180 = 92 lines.
    {"Cfg0_720x720_6C_P4", 0, 0, 2, false, 720, 720, 6, 4, nullptr,
     5, 4, 360, 6, 256, 180, 180, 1, 2, 88, 23, 92, 720, 720, 0, 0, 0, 0},
    {"Cfg0_720x720_6C_P4_Bars", 0, 0, 2, false, 720, 720, 6, 4, Bars,
     5, 4, 360, 6, 256, 180, 180, 1, 2, 88, 23, 92, 720, 720, 12, 20, 0, 0},
    // mode 6: pass = ratio / 2 = 2; 2 / 4 is 0 passes per line group;
    // (180 - 90) / 2 = 45 rows, 180 lines.
    {"Cfg0_360x720_4C_P1", 0, 0, 2, false, 360, 720, 4, 1, nullptr,
     6, 2, 360, 4, 352, 180, 180, 0, 2, 90, 45, 180, 720, 720, 0, 0, 0, 0},
    // mode 9: pass = ratio = 4.
    {"Cfg0_360x720_4C_P4_HighPass", 0, 1, 2, false, 360, 720, 4, 4, nullptr,
     9, 4, 360, 4, 352, 180, 180, 1, 2, 88, 23, 92, 720, 720, 0, 0, 0, 0},
    // 2160 lines: ratio 12, pass 6; 90 / 6 = 15 rows, 15 x 12 = 180 lines.
    {"Cfg0_360x2160_6C_P12", 0, 0, 2, false, 360, 2160, 6, 12, nullptr,
     6, 6, 360, 6, 352, 180, 180, 0, 2, 90, 15, 180, 2160, 2160, 0, 0, 0, 0},
    {"Cfg0_600x720_6C_P4_Bars", 0, 0, 2, false, 600, 720, 6, 4, Bars,
     0, 4, 600, 6, 448, 180, 180, 1, 2, 88, 23, 92, 720, 720, 20, 32, 0, 0},
    {"Cfg10_720x720_4C_P2", 10, 0, 2, false, 720, 720, 4, 2, nullptr,
     5, 4, 360, 4, 256, 180, 180, 1, 2, 88, 23, 92, 720, 720, 0, 0, 10, 0},
    // mode 2: 2 x ratio = 8 passes, 2 per line group; (180 - 88) / 8 = 11.
    {"Cfg2_360x720_7C_P8_HighPass", 2, 1, 2, false, 360, 720, 7, 8, nullptr,
     2, 8, 360, 8, 352, 180, 180, 2, 2, 88, 11, 44, 720, 720, 0, 0, 2, 0},
    // mode 1: 8 passes, (8 / 4) / 2 = 1 per line group; five colours print as six.
    {"Cfg1_720x720_5C_P4", 1, 0, 2, false, 720, 720, 5, 4, nullptr,
     1, 8, 360, 6, 256, 180, 180, 1, 2, 88, 11, 44, 720, 720, 0, 0, 1, 0},
    {"OneHead_Cfg0_720x720_6C_P4", 0, 0, 1, false, 720, 720, 6, 4, nullptr,
     1, 8, 360, 6, 256, 180, 180, 1, 1, 88, 11, 44, 720, 720, 0, 0, 0, 0},
    {"OneHead_Cfg10_360x720_4C_P4", 10, 0, 1, false, 360, 720, 4, 4, nullptr,
     0, 4, 360, 4, 352, 180, 180, 1, 1, 88, 23, 92, 720, 720, 0, 0, 10, 0},
    // One head, four colours: 360 nozzles at the 360-row pitch, ratio 2;
    // (360 - 176) / 2 = 92 rows, 92 x 720 / 360 = 184 lines; 720 a strip.
    {"OneHead_Cfg0_360x720_4C_P2", 0, 0, 1, false, 360, 720, 4, 2, nullptr,
     0, 2, 360, 4, 352, 360, 360, 1, 1, 176, 92, 184, 720, 720, 0, 0, 0, 0},
    {"OneHead_Cfg0_360x720_6C_P8_HighPass", 0, 1, 1, false, 360, 720, 6, 8, nullptr,
     2, 8, 360, 6, 352, 180, 180, 2, 1, 88, 11, 44, 720, 720, 0, 0, 0, 0},
    {"OneHeadMachine_540x720_6C_P4", 0, 0, 2, true, 540, 720, 6, 4, nullptr,
     0, 4, 540, 6, 416, 180, 180, 1, 1, 88, 23, 92, 720, 720, 0, 0, 0, 0},
    // 360 lines: ratio 2; (180 - 90) / 2 = 45 rows, 90 lines, 360 a strip.
    {"OneHeadMachine_180x360_6C_P2", 0, 0, 2, true, 180, 360, 6, 2, nullptr,
     0, 2, 180, 6, 288, 180, 180, 1, 1, 90, 45, 90, 360, 360, 0, 0, 0, 0},
    // 12 x 720 / 180 = 48 lines of head distance, whichever way. Two
    // greys, white and four colours: mode 0, pass = ratio; 90 nozzles, soft
    // type 0: 46 - 2 x 1 = 44 rows; (90 - 44) / 4 = 11 rows, 44 lines; 360
    // lines a strip.
    {"Cfg7_360x720_6C_P4_HeadDistance", 7, 0, 2, false, 360, 720, 6, 4, HeadDistance,
     0, 4, 360, 6, 352, 90, 180, 1, 2, 44, 11, 44, 360, 312, 0, 0, 7, 0},
    {"Cfg0_360x720_6C_P4_HeadDistanceBack", 0, 0, 2, false, 360, 720, 6, 4, HeadDistanceBack,
     6, 2, 360, 6, 352, 180, 180, 0, 2, 90, 45, 180, 720, 672, 0, 0, 0, 0},
    {"Cfg7_360x720_6C_P4_PaperReverse", 7, 0, 2, false, 360, 720, 6, 4, PaperReverse,
     0, 4, 360, 6, 352, 90, 180, 1, 2, 44, 11, 44, 360, 360, 0, 0, 7, 1},
    {"Cfg0_720x720_6C_P4_NoFeather", 0, 0, 2, false, 720, 720, 6, 4, NoFeather,
     5, 4, 360, 6, 256, 180, 180, 1, 2, 0, 45, 180, 720, 720, 0, 0, 0, 0},
    // A pattern prints plain in mode 0, unwidened: pass = 720 / 180; 360
    // nozzles at the 180-row pitch; W880 gives 176 rows: (360 - 176) / 4 =
    // 46, 184 lines; 1440 lines a strip.
    {"Pattern_Cfg7_360x720_6C_P4", 7, 0, 2, false, 360, 720, 6, 4, Pattern,
     0, 4, 360, 6, 200, 360, 180, 1, 2, 176, 46, 184, 1440, 1440, 0, 0, 0, 0},
};

// The generated ramps of soft type 3: their height is shown with the live
// records holding the same settings.
const Case kGeneratedRamps[] = {
    // 7 %: ((180 x 7 / 2) / 100 / 4) x 4 = 4; (180 - 4) / 4 = 44 rows, 176 lines.
    {"Cfg0_720x720_6C_P4_SoftType3", 0, 0, 2, false, 720, 720, 6, 4, SoftType3,
     5, 4, 360, 6, 256, 180, 180, 1, 2, 4, 44, 176, 720, 720, 0, 0, 0, 0},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

JobSettings SettingsOf(const Case& c) {
  JobSettings s = MachineSettings(c.channel, c.printmode, c.heads, c.oneHeadMachine);
  if (c.settings) c.settings(s);
  return s;
}

class PassSetupCases : public ::testing::TestWithParam<Case> {};

TEST_P(PassSetupCases, FollowsTheRules) {
  const Case& c = GetParam();
  const JobSettings s = SettingsOf(c);
  const JobPlan plan = Zorn_PlanJob(testjob::Job(c.xdpi, c.ydpi, 800, 200, 300, c.colors, c.pass), s);
  ASSERT_EQ(plan.printMode, c.mode);
  const PassSetup p = Zorn_PassSetupOf(plan.job, plan.printMode, s.View(plan.job.Colors));
  EXPECT_EQ(p.pass, c.planPass);
  EXPECT_EQ(p.passmode, c.mode);
  EXPECT_EQ(p.xdpi, c.jobXdpi);
  EXPECT_EQ(p.ydpi, c.ydpi);
  EXPECT_EQ(p.colors, c.printedColors);
  EXPECT_EQ(p.bytesperline, c.bytes);
  EXPECT_EQ(p.nozzles, c.nozzles);
  EXPECT_EQ(p.nozzledpi, c.pitch);
  EXPECT_EQ(p.rowpasses, c.rowpasses);
  EXPECT_EQ(p.headcount, c.headcount);
  EXPECT_EQ(p.softenLines, c.softenLines);
  EXPECT_EQ(p.softendots, c.softendots);
  EXPECT_EQ(p.linesperpass, c.linesPerPass);
  EXPECT_EQ(p.linesPerStrip, c.linesPerStrip);
  EXPECT_EQ(p.linesStartCollect, c.startCollect);
  EXPECT_EQ(p.stripgap, c.gap);
  EXPECT_EQ(p.stripwidth, c.width);
  EXPECT_EQ(p.dircode, 10);
  EXPECT_EQ(p.chanconfig, c.chan);
  EXPECT_EQ(p.inverse, c.inverse);
  // The plan holds exactly this set-up; the view's own colour count does
  // not matter (the set-up asks for the record's).
  EXPECT_EQ(Text(plan.passSetup), Text(p));
  EXPECT_EQ(Text(Zorn_PassSetupOf(plan.job, plan.printMode, s.View(1))), Text(p));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PassSetupCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Computing the set-up writes no pass record (and the ramp selector of soft
// type 0 at 180 nozzles below 12 passes logs nothing).
TEST(PassSetup, WritesNoPassRecord) {
  testjob::Machine(0, 0, 2);
  const PassInfo before = gPassInfo;
  const uint32_t strip = gLinesPerStrip, collect = gLinesStartCollect, soften = g_softenlines;
  LogPrintf("before the set-up\n");
  const std::string log = testenv::ReadFile(LogFilePath());
  const JobSettings s = MachineSettings(0, 0, 2, false);
  const JobPlan plan = Zorn_PlanJob(testjob::Job(720, 720, 800, 200, 300, 6, 4), s);
  const PassSetup p = Zorn_PassSetupOf(plan.job, plan.printMode, s.View(plan.job.Colors));
  EXPECT_EQ(p.softendots, 23);
  EXPECT_EQ(std::memcmp(&gPassInfo, &before, sizeof before), 0);
  EXPECT_EQ(gLinesPerStrip, strip);
  EXPECT_EQ(gLinesStartCollect, collect);
  EXPECT_EQ(g_softenlines, soften);
  EXPECT_EQ(testenv::ReadFile(LogFilePath()), log);
}

// The soften height of every soft type is worked out without the ramp
// selector: planning writes neither the ramps, their width nor a log line
// (the generated ramps of soft types 2 and 3 log as they are made).
TEST(PassSetup, SoftenHeightOfEveryTypeWritesNoRamp) {
  testjob::Machine(0, 0, 2);
  struct Case { uint8_t type; uint16_t percent; };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{3, 55}, Case{3, 150}}) {
    JobSettings s = MachineSettings(0, 0, 2, false);
    s.setup.chantable[0] = static_cast<uint8_t>((s.setup.chantable[0] & 0x3F) | c.type << 6);
    s.setup.SoftPercent = c.percent;
    g_SoftWid = 7;
    std::memset(g_SoftenRampInBuf, 0x5A, 4096);
    LogPrintf("before the plan\n");
    const std::string log = testenv::ReadFile(LogFilePath());
    const JobPlan plan = Zorn_PlanJob(testjob::Job(720, 720, 800, 200, 300, 6, 4), s);
    EXPECT_EQ(g_SoftWid, 7u) << int(c.type);
    for (size_t i = 0; i < 4096; ++i) ASSERT_EQ(g_SoftenRampInBuf[i], 0x5A) << int(c.type) << " " << i;
    EXPECT_EQ(testenv::ReadFile(LogFilePath()), log) << int(c.type);
    // The height is the one the selector gives when the set-up is applied.
    const PassSetup& ps = plan.passSetup;
    EXPECT_EQ(ps.softenLines, Zorn_SoftenHeightOf(ps.nozzles, ps.softType, ps.softPercent, ps.pass, ps.softenmode))
        << int(c.type);
  }
  g_SoftWid = 128;
}

// Lines wider than the seam limit are mid-feathered unless a pattern
// prints: decided with the job's settings, not the pattern request of the
// moment (the pass processes read the pass record).
TEST(PassSetup, WideLineSeamIsTheJobsDecision) {
  testjob::Machine(0, 0, 2);
  struct Case { uint32_t bytes; bool pattern; uint8_t seam; };
  for (const Case c : {Case{2638, false, 0}, Case{2639, false, 1}, Case{5000, true, 0}}) {
    JobSettings s = MachineSettings(0, 0, 2, false);
    s.testPattern = c.pattern;
    JobProp job = testjob::Job(360, 720, c.bytes * 4, c.bytes, 300, 6, 2);
    PatternRequestBegin(2);  // the live request says a pattern prints
    EXPECT_EQ(Zorn_PassSetupOf(job, 0, s.View(job.Colors)).wideseam, c.seam) << c.bytes;
    PatternRequestEnd();
    EXPECT_EQ(Zorn_PassSetupOf(job, 0, s.View(job.Colors)).wideseam, c.seam) << c.bytes;
  }
}

// The log lines the set-up applied wrote since `from` bytes of the log:
// from its first line on (what the live set-up's questions log while it is
// worked out comes before, as the plan's come when the plan is made).
std::string LogSince(size_t from) {
  const std::string text = testenv::ReadFile(LogFilePath()).substr(from);
  const size_t first = text.find("gPassInfo.passmode:");
  return first == std::string::npos ? text : text.substr(first);
}
size_t LogSize() { return testenv::ReadFile(LogFilePath()).size(); }

// The job start applies its plan's set-up; Zorn_SetupPassInfo works it out
// from the live records. With the live records holding the same settings
// and the engine's job record the plan's, both leave the same pass records
// and write the same log lines.
TEST(PassSetup, ThePlanAndTheLiveSetUpAgree) {
  InitLog();
  std::vector<Case> cases(std::begin(kCases), std::end(kCases));
  cases.insert(cases.end(), std::begin(kGeneratedRamps), std::end(kGeneratedRamps));
  for (const Case& c : cases) {
    if (c.settings == Pattern) continue;  // the live records hold no pattern here
    SCOPED_TRACE(c.name);
    const JobSettings s = SettingsOf(c);
    {
      SetupRecordGuard guard;
      UI_CurSetting = s.setup;
      g_WhiteFunc = s.white;
    }
    const JobProp caller = testjob::Job(c.xdpi, c.ydpi, 800, 200, 300, c.colors, c.pass);
    const JobPlan plan = Zorn_PlanJob(caller, s);
    gJobProp = plan.job;
    gPrintSwath.XDPI = plan.caller.XDPI;  // the print mode's resolution, as the job start records it
    gPrintSwath.YDPI = plan.caller.YDPI;
    gPrintSwath.Colors = plan.caller.Colors;
    ASSERT_EQ(Zorn_GetPrintMode(&gJobProp, &UI_CurSetting), plan.printMode);

    std::memset(&gPassInfo, 0x5A, sizeof gPassInfo);
    size_t at = LogSize();
    Zorn_ApplyPassSetup(plan.passSetup);
    const std::string planLog = LogSince(at);
    const PassInfo fromPlan = gPassInfo;
    const uint32_t planStrip = gLinesPerStrip, planCollect = gLinesStartCollect, planSoften = g_softenlines;
    std::memset(&gPassInfo, 0x5A, sizeof gPassInfo);
    gLinesPerStrip = gLinesStartCollect = g_softenlines = 0;
    at = LogSize();
    Zorn_SetupPassInfo(&gJobProp, &UI_CurSetting);
    EXPECT_EQ(LogSince(at), planLog);
    EXPECT_NE(planLog.find("LinesPerPass:"), std::string::npos);
    EXPECT_EQ(std::memcmp(&gPassInfo, &fromPlan, sizeof fromPlan), 0);
    EXPECT_EQ(gLinesPerStrip, planStrip);
    EXPECT_EQ(gLinesStartCollect, planCollect);
    EXPECT_EQ(g_softenlines, planSoften);
    EXPECT_EQ(gPassInfo.softendots, c.softendots);
    EXPECT_EQ(gPassInfo.linesperpass, c.linesPerPass);
    EXPECT_EQ(gLinesPerStrip, c.linesPerStrip);
    EXPECT_EQ(gLinesStartCollect, c.startCollect);
    EXPECT_EQ(gPassInfo.stripgap[0], c.gap);
    EXPECT_EQ(gPassInfo.stripwidth[0], c.width);
  }
}

// The live set-up reads the job record it is given: its colours choose the
// nozzles and its XDPI sizes the colour bars, whatever the engine's job
// record holds.
TEST(PassSetup, TheLiveSetUpReadsTheRecordItIsGiven) {
  testjob::Machine(0, 0, 1);  // one head: four colours print on 360 nozzles
  {
    SetupRecordGuard guard;
    UI_CurSetting.colors = 5 | 3 << 4;
  }
  gPrintSwath.XDPI = 360;
  gPrintSwath.YDPI = 720;
  JobProp job = testjob::Job(360, 720, 800, 200, 300, 4, 2);
  gJobProp = testjob::Job(720, 720, 800, 200, 300, 6, 2);
  Zorn_SetupPassInfo(&job, &UI_CurSetting);
  EXPECT_EQ(gPassInfo.nozzles, 360u);
  EXPECT_EQ(gPassInfo.nozzledpi, 360u);
  EXPECT_EQ(gPassInfo.stripwidth[0], 20u);
  EXPECT_EQ(gPassInfo.stripgap[0], 12u);
}

}  // namespace
