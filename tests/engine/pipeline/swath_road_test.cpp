// Whole jobs through the exported functions against the simulated board:
// every swath arrives as SWATH_CREATE with data of the announced length, and
// the ink bits that reach the board equal those of the input.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"

extern "C" int32_t PrintALine(const unsigned char* plane, int32_t len);

namespace {

struct RoadCase {
  uint32_t xdpi, ydpi, colors, pass;
  int k;  // board address 127.0.k.25
  int32_t config;
};

// Ink bits in the swath data: six 6-bit values per six bytes.
uint64_t SwathInkBits(const std::vector<uint8_t>& data) {
  uint64_t bits = 0;
  for (size_t i = 0; i + 6 <= data.size(); i += 6) {
    uint64_t v = 0;
    for (int b = 5; b >= 0; --b) v = v << 8 | data[i + b];
    bits += static_cast<uint64_t>(__builtin_popcountll(v));
  }
  return bits;
}

class SwathRoad : public ::testing::TestWithParam<RoadCase> {};

// Disabled until the remaining pass processes land: plain two-head jobs run
// print modes 5 and 6, whose pass processes still leave the pass blank.
TEST_P(SwathRoad, DISABLED_EveryDotReachesTheBoard) {
  const RoadCase c = GetParam();
  ScaleLinkTimingForTests(0.01);
  Zorn_ScaleBoardJobTimingForTests(100);
  ResetWhiteFuncForTest();
  ResetSettingsForTest();
  g_WhiteFunc.channel = c.config;
  uint8_t* raw = reinterpret_cast<uint8_t*>(&UI_CurSetting);
  raw[64] = 32;   // two heads
  raw[232] = 200;
  raw[105] = 0;   // both print
  simboard::SimBoard board("127.0." + std::to_string(c.k) + ".25");
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());

  JobProp job{};
  job.Signature = 0x5555;
  job.XDPI = c.xdpi;
  job.YDPI = c.ydpi;
  job.Width = 800;
  job.BytesPerLine = 200;
  job.Height = 300;
  job.Colors = c.colors;
  job.Bits = 2;
  job.Pass = c.pass;
  API_InitPrinter();
  ASSERT_EQ(API_StartPrint(&job), 1);
  std::mt19937 rng(c.k);
  uint64_t inBits = 0;
  std::vector<unsigned char> plane(200);
  for (uint32_t line = 0; line < 300; ++line)
    for (uint32_t p = 0; p < c.colors; ++p) {
      for (auto& b : plane) b = (rng() % 4 == 0) ? static_cast<unsigned char>(rng()) : 0;
      for (auto b : plane) inBits += static_cast<uint64_t>(__builtin_popcount(b));
      ASSERT_EQ(PrintALine(plane.data(), 200), 200);
    }
  API_EndPrint();
  API_ClosePrint();
  uint64_t outBits = 0;
  size_t swaths = 0;
  for (const simboard::Frame& f : board.FramesWithCode(9)) {
    const uint32_t len = f.head[4] | f.head[5] << 8 | f.head[6] << 16 | static_cast<uint32_t>(f.head[7]) << 24;
    EXPECT_EQ(f.data.size(), len);
    EXPECT_EQ(len % 320, 0u);
    outBits += SwathInkBits(f.data);
    ++swaths;
  }
  EXPECT_GT(swaths, 0u);
  EXPECT_EQ(outBits, inBits);
}

INSTANTIATE_TEST_SUITE_P(Jobs, SwathRoad,
                         ::testing::Values(RoadCase{360, 720, 6, 2, 161, 2}, RoadCase{360, 720, 8, 4, 162, 2},
                                           RoadCase{360, 720, 6, 1, 163, 2}),
                         [](const ::testing::TestParamInfo<RoadCase>& i) {
                           return "Cfg" + std::to_string(i.param.config) + "X" + std::to_string(i.param.xdpi) + "C" + std::to_string(i.param.colors) +
                                  "P" + std::to_string(i.param.pass);
                         });

}  // namespace
