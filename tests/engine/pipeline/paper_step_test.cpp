// Paper steps against the simulated board: a step longer than the slot's
// 16 bits, the feed of the trailing empty passes at the job end, and a zero
// step parameter in the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/pipeline/swath_fill.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/sim_board.h"
#include "tests/support/sim_swath.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

extern "C" int32_t PrintALine(const unsigned char* plane, int32_t len);

namespace {

constexpr uint32_t kBytes = 200, kColours = 6;

struct Result {
  std::vector<simboard::ReceivedSwath> swaths;
  uint64_t jobSteps = 0;  // the paper steps the job computed, one per pass
  uint32_t maxStep = 0;
  bool defaultParaLogged = false;
};

// The job logs each pass's step as "STEP:<n> ...".
void StepsFromLog(Result* r) {
  const std::string log = testenv::ReadFile(LogFilePath());
  for (size_t at = log.find("\nSTEP:"); at != std::string::npos; at = log.find("\nSTEP:", at + 1)) {
    const uint32_t v = static_cast<uint32_t>(std::stoul(log.substr(at + 6, 12)));
    r->jobSteps += v;
    r->maxStep = std::max(r->maxStep, v);
  }
  r->defaultParaLogged = log.find("step parameter for 4 passes is 0: the default 4800 is used\n") != std::string::npos;
}

// One small 4-pass job with `inkLines` inked lines; the step parameter for
// four passes is `para`.
Result StepRunJob(int k, uint16_t para, uint32_t inkLines) {
  Result r;
  testenv::WriteFile(LogFilePath(), "");
  InitLog();
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  RestoreLinkDeadlinesForTests();  // late answers on a loaded machine bring no resends
  Zorn_ScaleBoardJobTimingForTests(100);
  testjob::Machine(2, 1);
  {
    SetupRecordGuard guard;
    UI_CurSetting.vertch3 = para;
  }
  simboard::SimBoard board("127.0." + std::to_string(k) + ".25");
  EXPECT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());
  JobProp job = testjob::Job(360, 360, 800, kBytes, inkLines, kColours, 4);
  API_InitPrinter();
  EXPECT_EQ(API_StartPrint(&job), 1);
  std::vector<unsigned char> plane(kBytes, 0x5A);
  for (uint32_t l = 0; l < inkLines; ++l)
    for (uint32_t p = 0; p < kColours; ++p) EXPECT_EQ(PrintALine(plane.data(), kBytes), int32_t(kBytes));
  EXPECT_EQ(API_EndPrint(), 1);
  EXPECT_EQ(API_ClosePrint(), 1);
  r.swaths = simboard::ReceivedSwaths(board);
  StepsFromLog(&r);
  return r;
}

uint64_t SumSteps(const std::vector<simboard::ReceivedSwath>& s) {
  uint64_t sum = 0;
  for (const auto& w : s) sum += w.head.step;
  return sum;
}

size_t LastInked(const std::vector<simboard::ReceivedSwath>& s) {
  size_t last = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].head.len) last = i;
  return last;
}

// Every pass's step reaches the board, the trailing empty passes' included:
// after the last swath with ink, zero-length swaths feed the paper out.
TEST(PaperSteps, TrailingEmptyPassesFeedThePaperOut) {
  const Result r = StepRunJob(226, 4800, 60);
  ASSERT_FALSE(r.swaths.empty());
  ASSERT_GT(r.jobSteps, 0u);
  const size_t last = LastInked(r.swaths);
  ASSERT_LT(last + 1, r.swaths.size()) << "no feed after the last inked swath";
  for (size_t i = last + 1; i < r.swaths.size(); ++i) {
    EXPECT_EQ(r.swaths[i].head.len, 0u);
    EXPECT_LE(r.swaths[i].head.step, kMaxSwathStep);
  }
  EXPECT_EQ(SumSteps(r.swaths), r.jobSteps);
}

// A step beyond 16 bits goes out whole: the swath carries 32,767 and empty
// swaths after it carry the rest.
TEST(PaperSteps, StepBeyondSixteenBitsIsSplitIntoEmptySwaths) {
  const Result r = StepRunJob(227, 200, 30);
  ASSERT_GT(r.maxStep, 0xFFFFu);
  const size_t last = LastInked(r.swaths);
  uint32_t split = 0;
  for (size_t i = 0; i < r.swaths.size(); ++i) {
    EXPECT_LE(r.swaths[i].head.step, 0xFFFFu) << i;
    // a split swath: the rest of its step follows in empty swaths
    if (r.swaths[i].head.len && r.swaths[i].head.step == kMaxSwathStep && i < last) {
      ++split;
      EXPECT_EQ(r.swaths[i + 1].head.len, 0u) << i;
    }
  }
  EXPECT_GT(split, 0u);
  EXPECT_EQ(SumSteps(r.swaths), r.jobSteps);
}

// A zero step parameter prints with the default 4,800, and says so.
TEST(PaperSteps, ZeroStepParameterUsesTheDefault) {
  const Result zero = StepRunJob(228, 0, 60);
  const Result dflt = StepRunJob(228, kDefaultStepPara, 60);
  EXPECT_EQ(zero.jobSteps, dflt.jobSteps);
  ASSERT_EQ(zero.swaths.size(), dflt.swaths.size());
  for (size_t i = 0; i < zero.swaths.size(); ++i) {
    EXPECT_EQ(zero.swaths[i].head.step, dflt.swaths[i].head.step) << i;
    EXPECT_EQ(zero.swaths[i].head.stepValue, dflt.swaths[i].head.stepValue) << i;
  }
  EXPECT_TRUE(zero.defaultParaLogged);
  EXPECT_FALSE(dflt.defaultParaLogged);
}

}  // namespace
