// The job plan: what a job start decides from the caller's record and one
// copy of the settings. The expected values are worked out by hand from the
// resolution code tables, the print-mode and pass table, the vertical mode
// table, the colour-strip margin rule, the channel offset bases per XDPI
// class and the slice rule (with a set-up record whose head spacings and
// alignments are 0, every channel starts at its class's base). Then the job
// start is run against the simulated board for every kind, and what it set
// and sent is held against the plan.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/job_plan.h"
#include "engine/pipeline/line_input.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/pipeline/swath_fill.h"
#include "engine/settings/log.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

namespace {

// The machine of the end-to-end tests (testjob::Machine) as plain values:
// two mechanical heads, `heads` of them printing, one print direction, the
// board printing white; everything else 0.
JobSettings MachineSettings(int32_t channel, int32_t printmode, int heads) {
  JobSettings s{};
  s.white.channel = channel;
  s.white.printmode = printmode;
  s.setup.headnum = 32;
  s.setup.b1Rev2 = 200;
  s.setup.d4c = heads == 2 ? 0 : 1;
  s.setup.funcFlg = 1;
  s.setup.PrintDir = 10;
  return s;
}

void PlanOneHeadMachine(JobSettings& s) {  // the board reports one mechanical head
  s.setup.headnum = 1;
  s.setup.b1Rev2 = 0;
  s.setup.d4c = 0;
}

struct PlanCase {
  const char* name;
  int32_t channel, printmode;
  int heads;
  bool oneHeadMachine;
  uint32_t xdpi, ydpi, colors, pass;
  uint32_t reserved, vsd;  // header's Reserved and VsdMode
  // expected
  uint8_t mode;
  uint32_t planPass, jobXdpi, jobWidth;
  uint8_t xres, yres, vsdMode;
  uint16_t vsdCode;
  uint8_t headSel;
  uint16_t nozzleYdpi, nozzles;
  uint32_t printedColors;
  uint32_t workWidth, workBytes;
  uint32_t maxOffset, sliceNum, maxSwathSize, passLineBytes;
  uint8_t speedIps;
};

// Every header: 800 dots, two bits a dot (200 bytes a plane), 300 lines.
// Margins: 40 mm at 720 dpi = 1133 dots -> 1152; 360: 566 -> 576; 600: 944
// -> 960; 540: 850 -> 864; 450: 708 -> 736; 300: 472 -> 480; 180: 283 -> 288.
// Bases: 300/360 1350; 450/540 2025; 600/720 and any other 2700.
const PlanCase kCases[] = {
    // Two plain heads at 720: mode 5, pass = ratio 720/180, X halved (1952 -> 976).
    {"Cfg0_720x720_6C_P4", 0, 0, 2, false, 720, 720, 6, 4, 0, 0,
     5, 4, 360, 976, 2, 4, 1, 0x8541, 0, 180, 180, 6, 1952, 512, 1604, 2432, 360 * 2560 * 2, 100, 35},
    // Two plain heads at 360 x 720: mode 6, pass = ratio / 2.
    {"Cfg0_360x720_4C_P1", 0, 0, 2, false, 360, 720, 4, 1, 0, 0,
     6, 2, 360, 1376, 2, 4, 2, 0x8731, 0, 180, 180, 4, 1376, 352, 1604, 2848, 360 * 2976 * 2, 200, 35},
    // ... with the print-mode flag: mode 9, pass = ratio.
    {"Cfg0_360x720_4C_P4_HighPass", 0, 1, 2, false, 360, 720, 4, 4, 0, 0,
     9, 4, 360, 1376, 2, 4, 2, 0x8731, 0, 180, 180, 4, 1376, 352, 1604, 2848, 360 * 2976 * 2, 200, 35},
    // 2160 lines: Y code 7, vertical mode 1 above 720 lines below 600 dpi.
    {"Cfg0_360x2160_6C_P12", 0, 0, 2, false, 360, 2160, 6, 12, 0, 0,
     6, 6, 360, 1376, 2, 7, 1, 0x8541, 0, 180, 180, 6, 1376, 352, 1604, 2848, 360 * 2976 * 2, 200, 35},
    // 600 dpi: mode 0, X code 4; class 3.
    {"Cfg0_600x720_6C_P4", 0, 0, 2, false, 600, 720, 6, 4, 0, 0,
     0, 4, 600, 1760, 4, 4, 1, 0x8541, 0, 180, 180, 6, 1760, 448, 2956, 4576, 360 * 4704 * 2, 200, 23},
    // The 180-row pitch configuration on two heads: as configuration 0.
    {"Cfg10_720x720_4C_P2", 10, 0, 2, false, 720, 720, 4, 2, 0, 0,
     5, 4, 360, 976, 2, 4, 1, 0x8541, 0, 180, 180, 4, 1952, 512, 1604, 2432, 360 * 2560 * 2, 100, 35},
    // White and six colours with the flag: mode 2, 2 x ratio; seven colours print as eight.
    {"Cfg2_360x720_7C_P8_HighPass", 2, 1, 2, false, 360, 720, 7, 8, 0, 0,
     2, 8, 360, 1376, 2, 4, 2, 0x8731, 0, 180, 180, 8, 1376, 352, 1604, 2848, 360 * 2976 * 2, 200, 35},
    // White and four colours at 720: mode 1 (2 x ratio, X halved); five colours print as six.
    {"Cfg1_720x720_5C_P4", 1, 0, 2, false, 720, 720, 5, 4, 0, 0,
     1, 8, 360, 976, 2, 4, 1, 0x8541, 0, 180, 180, 6, 1952, 512, 1604, 2432, 360 * 2560 * 2, 100, 35},
    // One head at 720: mode 1.
    {"OneHead_Cfg0_720x720_6C_P4", 0, 0, 1, false, 720, 720, 6, 4, 0, 0,
     1, 8, 360, 976, 2, 4, 1, 0x8541, 1, 180, 180, 6, 1952, 512, 1604, 2432, 360 * 2560, 100, 35},
    {"OneHead_Cfg10_360x720_4C_P4", 10, 0, 1, false, 360, 720, 4, 4, 0, 0,
     0, 4, 360, 1376, 2, 4, 2, 0x8731, 1, 180, 180, 4, 1376, 352, 1604, 2848, 360 * 2976, 200, 35},
    // One head, four colours, configuration 0: the 360-row pitch and 360 nozzles, ratio 2.
    {"OneHead_Cfg0_360x720_4C_P2", 0, 0, 1, false, 360, 720, 4, 2, 0, 0,
     0, 2, 360, 1376, 2, 4, 2, 0x8731, 1, 360, 360, 4, 1376, 352, 1604, 2848, 360 * 2976, 200, 35},
    // One head with the flag: mode 2.
    {"OneHead_Cfg0_360x720_6C_P8_HighPass", 0, 1, 1, false, 360, 720, 6, 8, 0, 0,
     2, 8, 360, 1376, 2, 4, 2, 0x8731, 1, 180, 180, 6, 1376, 352, 1604, 2848, 360 * 2976, 200, 35},
    // A machine with one head: head selection 2; 540 dpi X code 3, vertical code 0x8741.
    {"OneHeadMachine_540x720_6C_P4", 0, 0, 2, true, 540, 720, 6, 4, 0, 0,
     0, 4, 540, 1664, 3, 4, 2, 0x8741, 2, 180, 180, 6, 1664, 416, 2280, 3808, 360 * 3936, 200, 20},
    // The header's vertical mode with Reserved 0xABCE.
    {"OneHeadMachine_540x720_6C_P4_Vsd3", 0, 0, 2, true, 540, 720, 6, 4, 0xABCE, 3,
     0, 4, 540, 1664, 3, 4, 3, 0x8421, 2, 180, 180, 6, 1664, 416, 2280, 3808, 360 * 3936, 200, 20},
    {"OneHeadMachine_300x720_6C_P4", 0, 0, 2, true, 300, 720, 6, 4, 0, 0,
     0, 4, 300, 1280, 2, 4, 2, 0x8731, 2, 180, 180, 6, 1280, 320, 1604, 2752, 360 * 2880, 200, 46},
    {"OneHeadMachine_450x720_6C_P4", 0, 0, 2, true, 450, 720, 6, 4, 0, 0,
     0, 4, 450, 1536, 3, 4, 2, 0x8741, 2, 180, 180, 6, 1536, 384, 2280, 3680, 360 * 3808, 200, 32},
    // 180 dpi: X code 1, class 3 (base 2700); 360 lines: Y code 2.
    {"OneHeadMachine_180x360_6C_P2", 0, 0, 2, true, 180, 360, 6, 2, 0, 0,
     0, 2, 180, 1088, 1, 2, 2, 0x8741, 2, 180, 180, 6, 1088, 288, 2956, 3904, 360 * 4032, 200, 23},
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class JobPlanCases : public ::testing::TestWithParam<PlanCase> {};

TEST_P(JobPlanCases, FollowsTheTables) {
  const PlanCase& c = GetParam();
  JobSettings s = MachineSettings(c.channel, c.printmode, c.heads);
  if (c.oneHeadMachine) PlanOneHeadMachine(s);
  JobProp job = testjob::Job(c.xdpi, c.ydpi, 800, 200, 300, c.colors, c.pass);
  job.Reserved = c.reserved;
  job.VsdMode = c.vsd;
  ASSERT_EQ(Zorn_CheckJobRecord(&job), JOB_RECORD_OK);
  const JobPlan p = Zorn_PlanJob(job, s);

  EXPECT_EQ(p.printMode, c.mode);
  EXPECT_EQ(p.pass, c.planPass);
  EXPECT_EQ(p.job.Pass, c.planPass);
  EXPECT_EQ(p.job.XDPI, c.jobXdpi);
  EXPECT_EQ(p.job.Width, c.jobWidth);
  EXPECT_EQ(p.job.YDPI, c.ydpi);
  EXPECT_EQ(p.xResCode, c.xres);
  EXPECT_EQ(p.yResCode, c.yres);
  EXPECT_EQ(p.vsdMode, c.vsdMode);
  EXPECT_EQ(p.vsdCode, c.vsdCode);
  EXPECT_EQ(p.headSel, c.headSel);
  EXPECT_EQ(p.headCount, c.headSel == 0 ? 2 : 1);
  EXPECT_EQ(p.nozzleYdpi, c.nozzleYdpi);
  EXPECT_EQ(p.nozzles, c.nozzles);
  EXPECT_EQ(p.startColors, c.colors);
  EXPECT_EQ(p.job.Colors, c.printedColors);
  EXPECT_EQ(p.planeCalls, c.colors);
  EXPECT_EQ(p.working.Width, c.workWidth);
  EXPECT_EQ(p.working.BytesPerLine, c.workBytes);
  EXPECT_EQ(p.bufferWidth, c.workWidth);
  EXPECT_EQ(p.allocWidth, c.workWidth + 4 * c.xdpi);
  EXPECT_EQ(p.maxOffset, c.maxOffset);
  EXPECT_EQ(p.sliceNum, c.sliceNum);
  EXPECT_EQ(p.columnBlock, 360);
  EXPECT_EQ(p.maxSwathSize, c.maxSwathSize);
  EXPECT_EQ(p.passLineBytes, c.passLineBytes);
  EXPECT_EQ(p.colorStripBytes, 0u);
  EXPECT_EQ(p.speedIps, c.speedIps);
  EXPECT_EQ(p.refusal, JobStartRefusal::None);
  EXPECT_TRUE(p.whiteSupported);
  EXPECT_FALSE(p.singleDot);
  EXPECT_EQ(p.lineBytes, 200u);
  EXPECT_EQ(p.highPass3 | p.highPass4, 0);
  // The record the board job starts from keeps the caller's resolution and
  // pass count; JOB_CREATE carries that pass count, PRINT_START the decided one.
  EXPECT_EQ(p.resolution.XDPI, c.xdpi);
  EXPECT_EQ(p.resolution.YDPI, c.ydpi);
  EXPECT_EQ(p.resolution.pass, c.pass);
  EXPECT_EQ(p.resolution.printWidth, 800u);
  EXPECT_EQ(p.createResolutionWord, c.xres | c.yres << 4 | c.pass << 8);
  EXPECT_EQ(p.startResolutionWord, c.xres | c.yres << 4 | c.planPass << 8);
  // Step parameters all 0 in this record: the default 4800 stands in.
  EXPECT_EQ(p.stepPara, kDefaultStepPara);
  EXPECT_EQ(p.allSteps, 0u);
  EXPECT_EQ(p.xdpiHalvedFlag, c.mode == 1 || c.mode == 5 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, JobPlanCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

// Channel start offsets with spacings and alignments 0: direction 0 is the
// class base; direction 1 is the slice count - base - the resolution's
// alignment constant (25 at 360 dpi, 38 at 540). The head offset of the
// 300/360 class moves head 1's channels (0 to 7) on a two-head machine.
TEST(JobPlan, ChannelOffsets) {
  const JobPlan p = Zorn_PlanJob(testjob::Job(720, 720, 800, 200, 300, 6, 4), MachineSettings(0, 0, 2));
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(p.chanOffset[0][c], 1350) << c;
    EXPECT_EQ(p.chanOffset[1][c], 2432 - 1350 - 25) << c;
  }
  JobSettings one = MachineSettings(0, 0, 2);
  PlanOneHeadMachine(one);
  const JobPlan q = Zorn_PlanJob(testjob::Job(540, 720, 800, 200, 300, 6, 4), one);
  EXPECT_EQ(q.chanOffset[0][3], 2025);
  EXPECT_EQ(q.chanOffset[1][3], 3808 - 2025 - 38);
  JobSettings shifted = MachineSettings(0, 0, 2);
  shifted.setup.twoheadoffset[0] = 10;
  const JobPlan r = Zorn_PlanJob(testjob::Job(720, 720, 800, 200, 300, 6, 4), shifted);
  EXPECT_EQ(r.chanOffset[0][0], 1360);
  EXPECT_EQ(r.chanOffset[0][7], 1360);
  EXPECT_EQ(r.chanOffset[0][8], 1350);
  EXPECT_EQ(r.maxOffset, (1360u + 256u) & ~3u);
}

// The Y up-conversion: 3 for 2 lines from 720 and 1440, 4 for 3 from 1080
// and 2160; the caller's Height truncates before the multiplication.
TEST(JobPlan, UpConversionRewritesTheCallersRecord) {
  struct Case {
    uint32_t xdpi, ydpi, height, newYdpi, newHeight;
    uint8_t three, four;
  } const cases[] = {
      {360, 720, 301, 1080, 450, 1, 0},  {360, 1080, 301, 1440, 400, 0, 1}, {360, 1440, 300, 2160, 450, 1, 0},
      {360, 2160, 300, 2880, 400, 0, 1}, {720, 720, 300, 1080, 450, 1, 0},  {720, 1080, 300, 1440, 400, 0, 1},
      {360, 360, 300, 360, 300, 0, 0},   {720, 1440, 300, 1440, 300, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.xdpi) + "x" + std::to_string(c.ydpi));
    JobSettings s = MachineSettings(10, 0, 1);
    s.white.HighPass = 1;
    const JobPlan p = Zorn_PlanJob(testjob::Job(c.xdpi, c.ydpi, 800, 200, c.height, 4, 2), s);
    EXPECT_TRUE(p.highPass);
    EXPECT_EQ(p.caller.YDPI, c.newYdpi);
    EXPECT_EQ(p.caller.Height, c.newHeight);
    EXPECT_EQ(p.job.Height, c.newHeight);
    EXPECT_EQ(p.resolution.YDPI, c.newYdpi);
    EXPECT_EQ(p.highPass3, c.three);
    EXPECT_EQ(p.highPass4, c.four);
    EXPECT_EQ(p.highPassTwoBit, 1u);  // 800 / 4 <= 200
  }
  // One head, configuration 10, 360 x 720 -> 1080: ratio 1080 / 180 = 6,
  // mode 0, Y code 5, vertical mode 1.
  JobSettings s = MachineSettings(10, 0, 1);
  s.white.HighPass = 1;
  const JobPlan p = Zorn_PlanJob(testjob::Job(360, 720, 800, 200, 300, 4, 2), s);
  EXPECT_EQ(p.pass, 6u);
  EXPECT_EQ(p.yResCode, 5);
  EXPECT_EQ(p.vsdCode, 0x8541);
  // A calibration pattern never up-converts.
  s.testPattern = true;
  const JobPlan pattern = Zorn_PlanJob(testjob::Job(360, 720, 800, 200, 300, 4, 2), s);
  EXPECT_FALSE(pattern.highPass);
  EXPECT_EQ(pattern.caller.YDPI, 720u);
}

// One bit a dot (BytesPerLine / (Width / 8) = 1): the stored plane is
// twice the record's, then the strip margin widens the working record.
TEST(JobPlan, SingleDotLinesAreStoredDoubled) {
  const JobPlan p = Zorn_PlanJob(testjob::Job(720, 720, 1600, 200, 300, 6, 4), MachineSettings(0, 0, 2));
  EXPECT_TRUE(p.singleDot);
  EXPECT_EQ(p.lineBytes, 400u);
  EXPECT_EQ(p.caller.BytesPerLine, 200u);
  EXPECT_EQ(p.working.Width, 1600u + 1152u);
  EXPECT_EQ(p.working.BytesPerLine, 704u);  // 2752 / 4 = 688 -> 704
  EXPECT_EQ(p.job.Width, 1376u);            // mode 5 halves 2752
  EXPECT_EQ(p.passLineBytes, 200u);         // (400 + 1) / 2
}

// Leading bars (strip mode 2 or 3) at the job's XDPI, halved with the row in
// modes 1 and 5: 5 mm at 360 dpi = 70 dots -> 80 -> 20 bytes, 3 mm = 42 ->
// 48 -> 12 bytes; 32 halved is 16.
TEST(JobPlan, ColourStripBytesFollowTheJobsResolution) {
  JobSettings s = MachineSettings(0, 0, 2);
  Zorn_SetColorStripMode(&s.setup, 2);
  s.setup.colors = 5 | 3 << 4;
  EXPECT_EQ(Zorn_PlanJob(testjob::Job(720, 720, 800, 200, 300, 6, 4), s).colorStripBytes, 16u);
  // Mode 6 at 360: not halved.
  EXPECT_EQ(Zorn_PlanJob(testjob::Job(360, 720, 800, 200, 300, 6, 4), s).colorStripBytes, 32u);
  // Trailing bars only (mode 1): no leading bytes.
  Zorn_SetColorStripMode(&s.setup, 1);
  EXPECT_EQ(Zorn_PlanJob(testjob::Job(360, 720, 800, 200, 300, 6, 4), s).colorStripBytes, 0u);
}

// The origin in 0.01 mm at the resolution the job is created with (X not
// yet halved): 10 mm at 720 dpi = 283.46 -> 283 dots, 283 x 180 / 720 = 70
// in 180-dpi units; 5 mm at 720 lines = 141.73 -> 142 lines.
TEST(JobPlan, OriginFromTheOffsets) {
  JobSettings s = MachineSettings(0, 0, 2);
  s.white.xoffset = 1000;
  s.white.yoffset = 500;
  const JobPlan p = Zorn_PlanJob(testjob::Job(720, 720, 800, 200, 300, 6, 4), s);
  EXPECT_EQ(p.origin.xdots, 283u);
  EXPECT_EQ(p.origin.x180, 70u);
  EXPECT_EQ(p.origin.ylines, 142u);
  s.white.xoffset = -5;
  EXPECT_EQ(Zorn_PlanJob(testjob::Job(720, 720, 800, 200, 300, 6, 4), s).origin.xdots, 0u);
}

// The whole feed with ysame: h = Height + heads x YDPI + the head distance
// in lines + the origin; feed = h x 2880 x 35860 / (YDPI x step parameter).
TEST(JobPlan, WholeFeedWord) {
  JobSettings s = MachineSettings(0, 0, 2);
  s.white.ysame = 1;
  // 300 + 2 x 720 = 1740; 1740 x 2880 x 35860 / (720 x 4800) = 51997.
  EXPECT_EQ(Zorn_PlanJob(testjob::Job(720, 720, 800, 200, 300, 6, 4), s).allSteps, 51997u);
  // Paper reverse sets bit 31, the home position bit 30.
  s.white.wcseq = 1;
  s.white.yhome = 1;
  EXPECT_EQ(Zorn_PlanJob(testjob::Job(720, 720, 800, 200, 300, 6, 4), s).allSteps, 51997u | 0xC0000000u);
  // Pass count 4 takes vertch3: 720 x 4840 -> 1740 x 2880 x 35860 / 3484800 = 51567.
  s.setup.vertch3 = 4840;
  s.white.wcseq = 0;
  s.white.yhome = 0;
  EXPECT_EQ(Zorn_PlanJob(testjob::Job(720, 720, 800, 200, 300, 6, 4), s).allSteps, 51567u);
  EXPECT_EQ(Zorn_PlanJob(testjob::Job(720, 720, 800, 200, 300, 6, 4), s).stepPara, 4840);
}

// A calibration pattern: mode 0, the plain layout, no strip margin, bit 30
// of the feed word.
TEST(JobPlan, CalibrationPatternPlan) {
  JobSettings s = MachineSettings(2, 1, 2);
  s.testPattern = true;
  s.patternId = 1;
  const JobPlan p = Zorn_PlanJob(testjob::Job(720, 720, 800, 200, 300, 6, 4), s);
  EXPECT_EQ(p.printMode, 0);
  EXPECT_EQ(p.chanConfig, 0);
  EXPECT_EQ(p.nozzles, 360);
  EXPECT_EQ(p.nozzleYdpi, 180);
  EXPECT_EQ(p.pass, 4u);
  EXPECT_EQ(p.working.Width, 800u);
  EXPECT_EQ(p.bufferWidth, 800u);
  EXPECT_EQ(p.xResCode, 4);
  EXPECT_EQ(p.allSteps, 0x40000000u);
}

// The job checks the plan decides, with the operator's message they lead to.
TEST(JobPlan, Refusals) {
  struct Case {
    const char* name;
    int32_t channel;
    int heads;
    uint32_t xdpi, ydpi, colors;
    JobStartRefusal refusal;
  } const cases[] = {
      {"two plain heads, 1080 lines", 0, 2, 360, 1080, 6, JobStartRefusal::ChooseResolution},
      {"one head, 540 lines", 0, 1, 360, 540, 6, JobStartRefusal::ChooseResolution},
      {"plain, seven colours", 0, 2, 360, 720, 7, JobStartRefusal::ChannelCount},
      {"white and four colours, three colours", 1, 2, 360, 720, 3, JobStartRefusal::ChannelCount},
      {"white and four colours, seven colours", 1, 2, 360, 720, 7, JobStartRefusal::ChannelCount},
      {"white and four colours on one head", 1, 1, 360, 720, 6, JobStartRefusal::OneHeadWhite},
      {"white and six colours, five colours", 2, 2, 360, 720, 5, JobStartRefusal::ChannelCount},
      {"white and six colours, eight colours", 2, 2, 360, 720, 8, JobStartRefusal::None},
      {"one head, 1080 lines", 0, 1, 360, 1080, 6, JobStartRefusal::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const JobPlan p =
        Zorn_PlanJob(testjob::Job(c.xdpi, c.ydpi, 800, 200, 300, c.colors, 4), MachineSettings(c.channel, 0, c.heads));
    EXPECT_EQ(p.refusal, c.refusal);
  }
  // A board without white support prints the plain configurations only.
  JobSettings s = MachineSettings(7, 0, 2);
  s.setup.funcFlg = 0;
  EXPECT_FALSE(Zorn_PlanJob(testjob::Job(360, 720, 800, 200, 300, 6, 4), s).whiteSupported);
  s.white.channel = 9;
  EXPECT_TRUE(Zorn_PlanJob(testjob::Job(360, 720, 800, 200, 300, 6, 4), s).whiteSupported);
}

// Computing a plan writes no engine record, no setting and no log line;
// the plan comes from the copy of the settings, however they change after.
TEST(JobPlan, IsPureAndReadsTheCopyOnly) {
  testjob::Machine(0, 0, 2);
  gJobProp = testjob::Job(360, 360, 100, 25, 1, 4, 1);
  const JobProp jobBefore = gJobProp;
  const PrintResolution resolutionBefore = gPrintResolution;
  const PassInfo passBefore = gPassInfo;
  const JobOrigin originBefore = gJobOrigin;
  const uint32_t sliceBefore = gPrintSliceNum, swathBefore = MaxSwathSize;
  UISetupPara setupBefore;
  WhiteFuncSettings whiteBefore;
  {
    SetupRecordGuard guard;
    setupBefore = UI_CurSetting;
    whiteBefore = g_WhiteFunc;
  }
  LogPrintf("before the plan\n");
  const std::string logBefore = testenv::ReadFile(LogFilePath());

  const JobSettings taken = Zorn_TakeJobSettings();
  const JobPlan plan = Zorn_PlanJob(testjob::Job(720, 720, 800, 200, 300, 6, 4), taken);

  EXPECT_EQ(std::memcmp(&gJobProp, &jobBefore, sizeof jobBefore), 0);
  EXPECT_EQ(std::memcmp(&gPrintResolution, &resolutionBefore, sizeof resolutionBefore), 0);
  EXPECT_EQ(std::memcmp(&gPassInfo, &passBefore, sizeof passBefore), 0);
  EXPECT_EQ(std::memcmp(&gJobOrigin, &originBefore, sizeof originBefore), 0);
  EXPECT_EQ(gPrintSliceNum, sliceBefore);
  EXPECT_EQ(MaxSwathSize, swathBefore);
  {
    SetupRecordGuard guard;
    EXPECT_EQ(std::memcmp(&UI_CurSetting, &setupBefore, sizeof setupBefore), 0);
    EXPECT_EQ(std::memcmp(&g_WhiteFunc, &whiteBefore, sizeof whiteBefore), 0);
  }
  EXPECT_EQ(testenv::ReadFile(LogFilePath()), logBefore);

  // The window changes the head choice and the configuration: the copy
  // taken before keeps the plan as it was.
  {
    SetupRecordGuard guard;
    UI_CurSetting.d4c = 1;
    g_WhiteFunc.channel = 2;
  }
  const JobPlan again = Zorn_PlanJob(testjob::Job(720, 720, 800, 200, 300, 6, 4), taken);
  EXPECT_EQ(again.printMode, plan.printMode);
  EXPECT_EQ(again.headSel, 0);
  EXPECT_EQ(again.pass, plan.pass);
  const JobPlan fresh = Zorn_PlanJob(testjob::Job(720, 720, 800, 200, 300, 6, 4), Zorn_TakeJobSettings());
  EXPECT_EQ(fresh.headSel, 1);
  EXPECT_EQ(fresh.printMode, PRINT_MODE_HALF_X);
}

// --- the job start applies the plan ------------------------------------------------

uint16_t Le16(const std::vector<uint8_t>& f, size_t at) { return static_cast<uint16_t>(f[at] | f[at + 1] << 8); }
uint32_t Le32(const std::vector<uint8_t>& f, size_t at) {
  return static_cast<uint32_t>(f[at] | f[at + 1] << 8 | f[at + 2] << 16 | uint32_t{f[at + 3]} << 24);
}

struct StartCase {
  const char* name;
  int32_t channel, printmode;
  int heads;
  uint32_t xdpi, ydpi, width, bytes, colors, pass;
  void (*settings)();
};

void StripAndSteps() {
  SetupRecordGuard guard;
  Zorn_SetColorStripMode(&UI_CurSetting, 3);
  UI_CurSetting.colors = 5 | 2 << 4;
  UI_CurSetting.vertch3 = 4840;
  UI_CurSetting.vertch5 = 4880;
}
void UpConvertAndFeed() {
  g_WhiteFunc.HighPass = 1;
  g_WhiteFunc.ysame = 1;
  g_WhiteFunc.xoffset = 1000;
  g_WhiteFunc.yoffset = 500;
}
void LayersAndHeadDistance() {
  g_WhiteFunc.whiteper = 5;
  g_WhiteFunc.wmulpass = 1;
  g_WhiteFunc.twoheadv = 12;
  g_WhiteFunc.ysame = 1;
}
void Soften(uint8_t mode) {
  SetupRecordGuard guard;
  Zorn_SetSoftenMode(&UI_CurSetting, mode);
}
void Soften0() { Soften(0); }
void Soften2() { Soften(2); }

const StartCase kStarts[] = {
    {"Cfg0_720x720_6C_P4_Strip", 0, 0, 2, 720, 720, 800, 200, 6, 4, StripAndSteps},
    {"Cfg0_360x720_4C_P4_HighPass_Soft2", 0, 1, 2, 360, 720, 800, 200, 4, 4, Soften2},
    {"Cfg0_360x2880_6C_P16", 0, 0, 2, 360, 2880, 800, 200, 6, 16, nullptr},
    {"Cfg2_360x720_7C_P8_HighPass", 2, 1, 2, 360, 720, 800, 200, 7, 8, nullptr},
    {"Cfg1_720x720_5C_P4_Feather", 1, 0, 2, 720, 720, 800, 200, 5, 4, Soften0},
    {"Cfg9_360x720_6C_P2", 9, 0, 2, 360, 720, 800, 200, 6, 2, nullptr},
    {"OneHead_Cfg3_360x720_6C_P4", 3, 0, 1, 360, 720, 800, 200, 6, 4, nullptr},
    {"Cfg7_360x720_6C_P4_Layers", 7, 0, 2, 360, 720, 800, 200, 6, 4, LayersAndHeadDistance},
    {"OneHead_Cfg10_360x720_4C_P2_UpConvert", 10, 0, 1, 360, 720, 800, 200, 4, 2, UpConvertAndFeed},
    {"OneBit_Cfg0_720x720_6C_P4", 0, 0, 2, 720, 720, 1600, 200, 6, 4, nullptr},
    {"OneHeadMachine_540x720_6C_P4", 0, 0, 2, 540, 720, 800, 200, 6, 4, testjob::OneMechanicalHead},
    {"OneHeadMachine_180x360_6C_P2", 0, 0, 2, 180, 360, 800, 200, 6, 2, testjob::OneMechanicalHead},
};

TEST(JobPlanStart, TheJobStartSetsAndSendsWhatThePlanHolds) {
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  Zorn_ScaleBoardJobTimingForTests(100);
  simboard::SimBoard board("127.105.1.25");
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());
  for (const StartCase& c : kStarts) {
    SCOPED_TRACE(c.name);
    testjob::Machine(c.channel, c.printmode, c.heads);
    if (c.settings) c.settings();
    const size_t creates = board.CountFrames(NET_CMD_JOB_CREATE);
    API_InitPrinter();
    JobProp job = testjob::Job(c.xdpi, c.ydpi, c.width, c.bytes, 300, c.colors, c.pass);
    const JobPlan plan = Zorn_PlanJob(job, Zorn_TakeJobSettings());
    ASSERT_EQ(API_StartPrint(&job), 1);

    EXPECT_EQ(std::memcmp(&job, &plan.caller, sizeof job), 0);
    EXPECT_EQ(std::memcmp(&gJobProp, &plan.job, sizeof gJobProp), 0);
    EXPECT_EQ(gPrintResolution.XDPI, plan.resolution.XDPI);
    EXPECT_EQ(gPrintResolution.YDPI, plan.resolution.YDPI);
    EXPECT_EQ(gPrintResolution.pass, static_cast<uint8_t>(plan.pass));
    EXPECT_EQ(gPrintResolution.printWidth, plan.printWidth);
    EXPECT_EQ(Zorn_GetPrintMode(&gJobProp, &UI_CurSetting), plan.printMode);
    EXPECT_EQ(Zorn_GetXResCode(), plan.xResCode);
    EXPECT_EQ(Zorn_GetYResCode(), plan.yResCode);
    EXPECT_EQ(Zorn_GetVsdMode(), plan.vsdMode);
    EXPECT_EQ(gJobOrigin.x180, plan.origin.x180);
    EXPECT_EQ(gJobOrigin.xdots, plan.origin.xdots);
    EXPECT_EQ(gJobOrigin.ylines, plan.origin.ylines);
    EXPECT_EQ(gHighPass3, plan.highPass3);
    EXPECT_EQ(gHighPass4, plan.highPass4);
    EXPECT_EQ(gSingleDotMode, plan.singleDot ? 1u : 0u);
    EXPECT_EQ(gLineBytes, plan.lineBytes);
    EXPECT_EQ(gPrintSwath.Colors, plan.planeCalls);
    EXPECT_EQ(gXdpiHalved, plan.xdpiHalvedFlag);
    EXPECT_EQ(gMaxoffset, plan.maxOffset);
    EXPECT_EQ(gPrintSliceNum, Zorn_GetSliceNum(&gJobProp, &UI_CurSetting));
    EXPECT_EQ(gPrintSliceNum, plan.sliceNum);
    for (uint32_t d = 0; d < 2; ++d)
      for (uint32_t ch = 0; ch < 16; ++ch)
        EXPECT_EQ(Zorn_GetChanOffset(ch, gJobProp.XDPI, d, &UI_CurSetting), plan.chanOffset[d][ch]) << d << " " << ch;
    EXPECT_EQ(MaxSwathSize, plan.maxSwathSize);
    EXPECT_EQ(gSwathSlotBytes, plan.swathSlotBytes);
    EXPECT_EQ(gColorStripBytes, plan.colorStripBytes);
    // The format parameter block is the plan's (the format processes set
    // the direction and the layer counts as they go).
    {
      FormatInfo fi = gFormatInfo;
      fi.dir = plan.format.info.dir;
      fi.layerpass = plan.format.info.layerpass;
      fi.wmulpass = plan.format.info.wmulpass;
      fi.vmulpass = plan.format.info.vmulpass;
      fi.gmulpass = plan.format.info.gmulpass;
      EXPECT_EQ(plan.format.keepWhiteInk, 0);
      EXPECT_EQ(std::memcmp(&fi, &plan.format.info, sizeof fi), 0);
    }
    EXPECT_EQ(gPassLineBytes, plan.passLineBytes);
    {
      SetupRecordGuard guard;
      EXPECT_EQ(UI_CurSetting.SpeedIps, plan.speedIps);
    }
    // The pass set-up agrees with the plan's geometry.
    EXPECT_EQ(gPassInfo.pass, static_cast<uint8_t>(plan.pass));
    EXPECT_EQ(gPassInfo.passmode, plan.printMode);
    EXPECT_EQ(gPassInfo.rowpasses, plan.passSetup.rowpasses);
    EXPECT_EQ(gPassInfo.bytesperline, plan.passSetup.bytesperline);
    EXPECT_EQ(gPassInfo.nozzles, plan.nozzles);
    EXPECT_EQ(gPassInfo.nozzledpi, plan.nozzleYdpi);
    EXPECT_EQ(gPassInfo.softenmode, plan.passSetup.softenmode);
    EXPECT_EQ(gPassInfo.softendots, plan.passSetup.softendots);
    EXPECT_EQ(gPassInfo.linesperpass, plan.passSetup.linesperpass);
    EXPECT_EQ(gLinesPerStrip, plan.passSetup.linesPerStrip);
    EXPECT_EQ(gPassInfo.headcount, plan.headCount);
    EXPECT_EQ(gPassInfo.chanconfig, plan.chanConfig);
    EXPECT_EQ(gPassInfo.inverse, plan.wcSeq == 1 && plan.settings.white.ysame == 1 ? 1 : 0);

    // The board job's frames carry the plan's codes.
    const auto created = board.FramesWithCode(NET_CMD_JOB_CREATE);
    const auto started = board.FramesWithCode(NET_CMD_PRINT_START);
    ASSERT_EQ(created.size(), creates + 1);
    ASSERT_FALSE(started.empty());
    const std::vector<uint8_t>& jc = created.back().head;
    const std::vector<uint8_t>& ps = started.back().head;
    EXPECT_EQ(jc[7], plan.headSel);
    EXPECT_EQ(Le16(jc, 12), plan.createResolutionWord);
    EXPECT_EQ(Le16(jc, 14), plan.vsdCode);
    EXPECT_EQ(ps[7], plan.headSel);
    EXPECT_EQ(Le16(ps, 12), plan.startResolutionWord);
    EXPECT_EQ(Le16(ps, 14), plan.vsdCode);
    EXPECT_EQ(Le32(ps, 16), plan.allSteps);
    EXPECT_EQ(ps[31], plan.startColors);
    EXPECT_EQ(Le16(ps, 36), plan.stepPara);

    // While the settings stay as they were, the live questions agree with
    // what the line input and the job end now read from the plan.
    EXPECT_EQ(Zorn_GetChanConfig(), plan.chanConfig);
    EXPECT_EQ(Zorn_GetHeadSel(), plan.headSel);
    EXPECT_EQ(Zorn_GetNozzleYDPI(), plan.nozzleYdpi);
    EXPECT_EQ(Zorn_GetOutputNozzles(), plan.nozzles);
    EXPECT_EQ(Zorn_GetHighPass(), plan.highPass);
    EXPECT_EQ(Zorn_GetWhiteMulPass(), plan.whiteMulPass);
    EXPECT_EQ(Zorn_GetVarnishMulPass(), plan.varnishMulPass);
    EXPECT_EQ(Zorn_GetGlueMulPass(), plan.glueMulPass);
    EXPECT_EQ(Zorn_GetLayerPassCount(), plan.layerPasses);
    EXPECT_EQ(Zorn_GetWcSeq(), plan.wcSeq);
    EXPECT_EQ(static_cast<int16_t>(Zorn_GetVertDistDots()), plan.vertDist);
    EXPECT_EQ(Zorn_GetPrintEmptyPass(), plan.emptyPasses);
    EXPECT_EQ(Zorn_GetPrintModeFlag(), plan.printModeFlag);
    EXPECT_EQ(Zorn_GetEmptyPassNozzles(), plan.emptyPassNozzles);
    EXPECT_EQ(Zorn_GetColorStripWidthBytes(), plan.passSetup.stripwidth);
    EXPECT_EQ(Zorn_GetColorStripDistBytes(), plan.passSetup.stripgap);
    {
      SetupRecordGuard guard;
      EXPECT_EQ(Zorn_GetColorStripMode(&UI_CurSetting), plan.stripMode);
    }

    EXPECT_EQ(API_ClosePrint(), 1);
  }
  EXPECT_EQ(g_sock.ErrorCode.load(), 0);
}

// The swath data a board received, in order; a frame resent on a slow
// machine (the same frame again on the same connection) counts once.
std::vector<uint8_t> SwathData(const simboard::SimBoard& board) {
  std::vector<uint8_t> all;
  const std::vector<simboard::Frame> frames = board.Frames();
  for (size_t i = 0; i < frames.size(); ++i) {
    const simboard::Frame& f = frames[i];
    if (i > 0 && frames[i - 1].connection == f.connection && frames[i - 1].head == f.head &&
        frames[i - 1].data == f.data)
      continue;
    all.insert(all.end(), f.data.begin(), f.data.end());
  }
  return all;
}

// Feeds `lines` raster lines of 200-byte planes (the bytes vary with the
// line, the plane and the place), calling `beforeLine` ahead of each, then
// ends and closes the job.
void PrintLinesAndClose(const JobProp& job, uint32_t lines, const std::function<void(uint32_t)>& beforeLine) {
  std::vector<unsigned char> plane(200);
  for (uint32_t line = 0; line < lines; ++line) {
    if (beforeLine) beforeLine(line);
    for (uint32_t p = 0; p < job.Colors; ++p) {
      for (size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<unsigned char>((line * 7 + p * 13 + i) | 1);
      EXPECT_EQ(API_PrintALine(plane.data(), 200), 200);
    }
  }
  EXPECT_EQ(API_EndPrint(), 1);
  EXPECT_EQ(API_ClosePrint(), 1);
  EXPECT_EQ(g_sock.ErrorCode.load(), 0);
}

// A job prints with the settings it started with: the window changing the
// colour bars, the layer sub-passes, the trailing empty passes, the print
// direction, the head spacings and channel alignment, the paper step, the
// UV offset, the layer choice and the merged extent while it prints changes
// nothing of it.
TEST(JobPlanStart, SettingsChangedWhileAJobPrintsLeaveItAsItStarted) {
  // The link's own waits: a loaded machine answers late, and the two runs
  // must not differ by a resend or a reconnect.
  ScaleLinkTimingForTests(1.0);
  Zorn_ScaleBoardJobTimingForTests(100);
  auto run = [](const char* address, bool changeMidway) {
    simboard::SimBoard board(address);
    EXPECT_TRUE(board.Start());
    UpdateIPAddr(board.Address().c_str());
    testjob::Machine(7, 0, 2);
    {
      SetupRecordGuard guard;
      Zorn_SetColorStripMode(&UI_CurSetting, 3);
      UI_CurSetting.colors = 5 | 2 << 4;
      g_WhiteFunc.wmulpass = 1;
      g_WhiteFunc.whiteper = 10;
    }
    JobProp job = testjob::Job(360, 720, 800, 200, 120, 6, 4);
    API_InitPrinter();
    EXPECT_EQ(API_StartPrint(&job), 1);
    PrintLinesAndClose(job, 120, [changeMidway](uint32_t line) {
      if (changeMidway && line == 40) {
        SetupRecordGuard guard;
        Zorn_SetColorStripMode(&UI_CurSetting, 0);
        UI_CurSetting.colors = 9 | 4 << 4;
        g_WhiteFunc.wmulpass = 3;
        g_WhiteFunc.vmulpass = 4;
        g_WhiteFunc.emptypass = 2;
        UI_CurSetting.PrintDir = 11;  // bidirectional
        for (HeadSpacingRow& row : UI_CurSetting.HeadSpacing) {
          row.In = static_cast<uint8_t>(row.In + 7);
          row.Out = static_cast<uint8_t>(row.Out + 11);
        }
        for (ChanAlignBlock& block : UI_CurSetting.ChanAlign)
          for (int c = 0; c < 8; ++c) block.x360_lalign[c] = static_cast<int8_t>(c * 3 - 9);
        UI_CurSetting.vertch3 = 3900;  // the paper step of four passes
        reinterpret_cast<uint8_t*>(&UI_CurSetting)[223] |= 0x80;  // merged extent
        g_WhiteFunc.uvoffset = 1;
        g_WhiteFunc.wcset = 2;
        UI_CurSetting.chantable[0] = static_cast<uint8_t>(3 << 6 | 1);  // soften type 3, mode 1
        UI_CurSetting.SoftPercent = 150;
        g_WhiteFunc.wcseq = 1;
        g_WhiteFunc.ysame = 1;
        g_WhiteFunc.channel = 8;
      }
    });
    return SwathData(board);
  };
  const std::vector<uint8_t> steady = run("127.105.2.25", false);
  const std::vector<uint8_t> changed = run("127.105.3.25", true);
  EXPECT_FALSE(steady.empty());
  EXPECT_TRUE(steady == changed) << steady.size() << " bytes against " << changed.size();
}

// The swath frames' printed area and length (bytes 8-15), by swath count
// (bytes 52-55); a resent frame counts once.
std::map<uint32_t, std::vector<uint8_t>> AreaAndLength(const simboard::SimBoard& board) {
  std::map<uint32_t, std::vector<uint8_t>> out;
  for (const simboard::Frame& f : board.FramesWithCode(NET_CMD_SWATH_CREATE))
    out[Le32(f.head, 52)] = std::vector<uint8_t>(f.head.begin() + 8, f.head.begin() + 16);
  return out;
}

// The window changes the settings after the job start took its copy and
// before PRINT_START is built (while the board answers JOB_CREATE): one
// head instead of both (so another head choice and, for four colours, the
// 360-row nozzle pitch), one mechanical head, paper reverse, the home
// position, the head distance, the paper step of two passes and the
// firmware version. PRINT_START, the swaths' printed area and length,
// their data (the channel offsets among them) and PRINT_END are the job's
// as it started.
TEST(JobPlanStart, SettingsChangedBeforePrintStartLeaveTheJobCommandsAsPlanned) {
  ScaleLinkTimingForTests(1.0);
  Zorn_ScaleBoardJobTimingForTests(100);
  struct Run {
    std::vector<uint8_t> created, started, ended, data;
    std::map<uint32_t, std::vector<uint8_t>> areas;
  };
  auto run = [](const char* address, bool change) {
    simboard::SimBoard board(address);
    EXPECT_TRUE(board.Start());
    UpdateIPAddr(board.Address().c_str());
    testjob::Machine(0, 0, 2);  // two heads, plain colours
    {
      SetupRecordGuard guard;
      g_WhiteFunc.ysame = 1;
      UI_CurSetting.twoheadoffset[0] = 6;  // head 1's channels move on a two-head board
    }
    if (change) {
      board.SetResponder(NET_CMD_JOB_CREATE, [](const simboard::Frame& f, const simboard::Reply&) {
        {
          SetupRecordGuard guard;
          UI_CurSetting.d4c = 1;
          UI_CurSetting.headnum = 1;  // the board reports one mechanical head
          UI_CurSetting.CarVersion = 300;
          UI_CurSetting.vertch1 = 3900;
          g_WhiteFunc.wcseq = 1;
          g_WhiteFunc.yhome = 1;
          g_WhiteFunc.twoheadv = 20;
        }
        return simboard::JobCommandReply(f.code());
      });
    }
    JobProp job = testjob::Job(360, 720, 800, 200, 120, 4, 2);
    API_InitPrinter();
    EXPECT_EQ(API_StartPrint(&job), 1);
    PrintLinesAndClose(job, 120, nullptr);
    Run r;
    const auto created = board.FramesWithCode(NET_CMD_JOB_CREATE);
    const auto started = board.FramesWithCode(NET_CMD_PRINT_START);
    const auto ended = board.FramesWithCode(NET_CMD_PRINT_END);
    EXPECT_FALSE(created.empty());
    EXPECT_FALSE(started.empty());
    EXPECT_FALSE(ended.empty());
    if (!created.empty()) r.created.assign(created.back().head.begin(), created.back().head.begin() + 64);
    if (!started.empty()) r.started.assign(started.back().head.begin(), started.back().head.begin() + 64);
    if (!ended.empty()) r.ended.assign(ended.back().head.begin(), ended.back().head.begin() + 64);
    r.data = SwathData(board);
    r.areas = AreaAndLength(board);
    return r;
  };
  const Run steady = run("127.110.1.25", false);
  const Run changed = run("127.110.2.25", true);
  testjob::Machine(0, 0, 2);

  // PRINT_START of a 360 x 720 job of four colours on both heads
  // (configuration 0, print mode 6 at the 180-row pitch): head choice 0, X
  // code 2, Y code 4, 720 / 180 / 2 = 2 passes, vertical mode 2 at 360 dpi
  // (0x8731),
  // firmware below 250, the step parameter of two passes unset (4800), and
  // the whole feed: h = 120 + 2 x 720 = 1560 lines, 1560 x 2880 x 35860 /
  // (720 x 4800) = 46618 steps, no flag (no paper reverse, no home
  // position).
  for (const Run* r : {&steady, &changed}) {
    ASSERT_EQ(r->started.size(), 64u);
    ASSERT_EQ(r->created.size(), 64u);
    std::vector<uint8_t> want(64, 0);
    want[0] = 8;
    for (int b = 1; b < 4; ++b) want[b] = r->created[b];  // the board tag the link adds as it sends
    want[4] = r->created[4];  // the job id JOB_CREATE made
    want[5] = r->created[5];
    // Every listed byte; zero elsewhere.
    const std::pair<int, uint8_t> listed[] = {
        {6, 3},    {8, 0x80}, {10, 0x3C}, {11, 0x2B}, {12, 0x42}, {13, 0x02}, {14, 0x31},
        {15, 0x87}, {16, 46618 & 0xFF}, {17, 46618 >> 8}, {20, 0x14}, {21, 0x8C}, {28, 162},
        {30, 104}, {31, 4}, {32, 4}, {33, 0x32}, {36, 0xC0}, {37, 0x12}};
    for (const auto& [at, value] : listed) want[at] = value;
    EXPECT_EQ(r->started, want) << (r == &changed ? "settings changed before PRINT_START" : "steady");
    ASSERT_EQ(r->ended.size(), 64u);
    EXPECT_EQ(r->ended[7], 0) << "PRINT_END's head choice";
  }
  EXPECT_FALSE(steady.areas.empty());
  EXPECT_NE(steady.areas.rbegin()->second, std::vector<uint8_t>(8, 0)) << "the last swath's area and length";
  EXPECT_EQ(steady.areas, changed.areas);
  EXPECT_FALSE(steady.data.empty());
  EXPECT_TRUE(steady.data == changed.data) << steady.data.size() << " bytes against " << changed.data.size();
}

}  // namespace

namespace {

// A board without white support and a white configuration: JOB_CREATE is
// accepted, the box is shown, PRINT_START is never sent, the job is closed.
TEST(JobPlanStart, BoardWithoutWhiteSupportHearsNoPrintStart) {
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  Zorn_ScaleBoardJobTimingForTests(100);
  simboard::SimBoard board("127.105.4.25");
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());
  testjob::Machine(7, 0, 2);
  {
    SetupRecordGuard guard;
    UI_CurSetting.funcFlg = 0;
  }
  testenv::ClearMessages();
  JobProp job = testjob::Job(360, 720, 800, 200, 20, 6, 4);
  API_InitPrinter();
  EXPECT_EQ(API_StartPrint(&job), 0);
  EXPECT_EQ(gJobOpen.load(), 0);
  EXPECT_EQ(board.CountFrames(NET_CMD_JOB_CREATE), 1u);
  EXPECT_EQ(board.CountFrames(NET_CMD_PRINT_START), 0u);
  const auto messages = testenv::Messages();
  ASSERT_GE(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "The board doesn't support white!");
  EXPECT_EQ(messages[0].caption, "Error Tip");
}

}  // namespace
