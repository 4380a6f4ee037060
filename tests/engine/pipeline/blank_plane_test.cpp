// Planes given blank (as the blank plane, or as no data) are written
// nowhere: the line input takes them as zeros wherever the line goes, also
// through a vertical ring whose row still holds a line of ink from its turn
// before. A job sends the frames it sends with the same planes given as
// zeros in a buffer of the caller's.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/line_input.h"
#include "engine/settings/setup_record.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

namespace {

// A job: heads printing, channel configuration, resolution, colours,
// passes and the print-mode setting (1: the high-pass modes).
struct BlankCase {
  const char* name;
  int heads;
  int32_t config;
  uint32_t xdpi, ydpi, colours, pass;
  int32_t printMode;  // 1 selects the high-pass modes
};

// Rings of every kind the line input has: the second set delayed (and its
// rows split at 720 dpi), the second set's rings of a four-colour job that
// no strip reads, the second set delaying by nothing, the first set's
// rings, and no ring (one head).
const BlankCase kBlankCases[] = {
    {"Cfg0_720x720_6C_P4", 2, 0, 720, 720, 6, 4, 0},
    {"Cfg0_360x720_4C_P2", 2, 0, 360, 720, 4, 2, 0},
    {"Cfg9_360x720_6C_P2", 2, 9, 360, 720, 6, 2, 0},
    {"Cfg2_360x360_6C_P4", 2, 2, 360, 360, 6, 4, 1},
    {"OneHead_Cfg0_360x720_6C_P2", 1, 0, 360, 720, 6, 2, 0},
};

constexpr uint32_t kBlankJobWidth = 400;  // dots
constexpr uint32_t kBlankJobBytes = kBlankJobWidth / 4;
// Longer than the longest ring (1,744 rows): the lines given blank from
// kBlankFrom on meet ring rows that held ink.
constexpr uint32_t kBlankJobLines = 2300;
constexpr uint32_t kBlankFrom = 1800, kBlankTo = 2100;

// How a blank plane is given.
enum class Blank { Zeros, BlankPlane, NoData };

// The swath frames and data the board received for the job.
std::vector<std::vector<uint8_t>> RunBlankJob(const BlankCase& c, Blank way) {
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  RestoreLinkDeadlinesForTests();
  Zorn_ScaleBoardJobTimingForTests(100);
  // One job id for every run: the swath frames carry it.
  SetLinkClockForTests([](bool) {
    LinkLocalTime t;
    t.year = 2024;
    return t;
  });
  testjob::Machine(c.config, c.printMode, c.heads);
  simboard::SimBoard board("127.118.3.25");
  EXPECT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());
  JobProp job = testjob::Job(c.xdpi, c.ydpi, kBlankJobWidth, kBlankJobBytes, kBlankJobLines, c.colours, c.pass);
  EXPECT_EQ(API_InitPrinter(), 1);
  EXPECT_EQ(API_StartPrint(&job), 1);
  const std::vector<uint8_t> zeros(kBlankJobBytes, 0);
  std::vector<uint8_t> ink(kBlankJobBytes);
  uint32_t seed = 12345;
  for (uint32_t l = 0; l < kBlankJobLines; ++l)
    for (uint32_t p = 0; p < c.colours; ++p) {
      // A band of blank lines, and single blank planes all through the job.
      const bool blank = (l >= kBlankFrom && l < kBlankTo) || (l % 7 == 3 && p % 2 == 0);
      for (uint8_t& b : ink) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
      const uint8_t* plane = ink.data();
      if (blank) plane = way == Blank::Zeros ? zeros.data() : way == Blank::BlankPlane ? gBlankPlane : nullptr;
      EXPECT_EQ(API_PrintALine(plane, kBlankJobBytes), static_cast<int32_t>(kBlankJobBytes));
    }
  EXPECT_EQ(API_EndPrint(), 1);
  EXPECT_EQ(API_ClosePrint(), 1);
  SetLinkClockForTests(nullptr);
  board.Stop();
  std::vector<std::vector<uint8_t>> swaths;
  for (const simboard::Frame& f : board.Frames()) {
    if (f.data.empty()) continue;
    swaths.push_back(f.head);
    swaths.push_back(f.data);
  }
  return swaths;
}

TEST(BlankPlanes, AreTakenAsZerosWhereverTheLineGoes) {
  for (const BlankCase& c : kBlankCases) {
    const auto want = RunBlankJob(c, Blank::Zeros);
    ASSERT_FALSE(want.empty()) << c.name;
    EXPECT_TRUE(RunBlankJob(c, Blank::BlankPlane) == want) << c.name << ": given as the blank plane";
    EXPECT_TRUE(RunBlankJob(c, Blank::NoData) == want) << c.name << ": given as no data";
  }
}

}  // namespace
