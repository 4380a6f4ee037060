// The nozzle check and mechanism test rows: the staircase quarter of each
// channel's block, the blocks by channel and repeat, and the time stamp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/patterns/nozzle_patterns.h"
#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_glyphs.h"
#include "engine/patterns/pattern_settings.h"
#include "tests/support/test_job.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The head-1 channel of every plane is its own number, and plane 3 (K)
// draws in channel `kChannel`.
PatternContext NozzleContext(uint8_t plane3Channel, uint32_t nozzles = 180) {
  PatternContext ctx;
  ctx.nozzles = nozzles;
  for (uint8_t n = 0; n < 8; ++n) ctx.head1Chan[n] = n;
  ctx.head1Chan[0] = plane3Channel;  // entry 3 - 3
  return ctx;
}

// Indices of the nonzero bytes of a line, with their values.
std::vector<std::pair<int, uint8_t>> Ink(const Bytes& line, int from = 0, int to = -1) {
  std::vector<std::pair<int, uint8_t>> out;
  if (to < 0) to = static_cast<int>(line.size());
  for (int i = from; i < to; ++i)
    if (line[i]) out.emplace_back(i, line[i]);
  return out;
}

std::vector<std::pair<int, uint8_t>> DashRun(int first, int count, uint8_t v) {
  std::vector<std::pair<int, uint8_t>> out;
  for (int i = 0; i < count; ++i) out.emplace_back(first + i, v);
  return out;
}

JobProp NozzleJob(uint32_t bytesPerLine) { return testjob::Job(360, 180, bytesPerLine * 4, bytesPerLine, 180, 6, 1); }

TEST(NozzleCheck, QuarterOfTheChannelsBlockByRow) {
  struct Case {
    int plane;
    uint8_t channel;
    int row;
    int first;  // first byte of the dash, -1 for none
  };
  const Case cases[] = {
      {0, 3, 0, 240},   // plane 0 takes entry 3
      {1, 2, 5, 160 + 20},
      {2, 1, 7, 80 + 60},
      {4, 4, 6, 320 + 40},
      {5, 5, 0, 400},   // channel 5: bytes 400 to 479
      {5, 5, 3, 460},
  };
  const PatternContext ctx = NozzleContext(0);
  for (const Case& c : cases) {
    ASSERT_EQ(NozzlePatternChannel(ctx, c.plane), c.channel);
    Bytes line(1064, 0);
    DrawNozzleCheckPattern(PatternLine(line.data(), 1064), NozzleJob(1064), 0, c.row, c.plane, ctx);
    EXPECT_EQ(Ink(line), DashRun(c.first, 20, 0xFF)) << "plane " << c.plane << " row " << c.row;
  }
  // A plane without a channel (entry 0xFF) lands at byte 20,400: past the line.
  PatternContext none = NozzleContext(0xFF);
  Bytes line(1064, 0);
  DrawNozzleCheckPattern(PatternLine(line.data(), 1064), NozzleJob(1064), 0, 20, 3, none);
  EXPECT_TRUE(Ink(line, 0, 480).empty());
}

TEST(NozzleCheck, TimeStampOfTheJobOnPlaneThreeOnly) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "UTC", 1);
  tzset();
  // The job takes its start time from the clock; the stamp prints it.
  SetPatternClockForTest(1715933000);
  PatternJobInputs in;
  in.nozzles = 180;
  in.startTime = static_cast<uint32_t>(CurrentTime(nullptr));
  PatternJobSettings s;
  ASSERT_EQ(PatternJobSettingsOf(1, in, &s), PatternJobRefusal::None);
  SetPatternClockForTest(0);
  const JobProp& job = s.job;
  BuildPatternGlyphs(360, 180);
  const PatternContext ctx = NozzleContext(0);
  const int bpl = static_cast<int>(job.BytesPerLine);
  int stampRows = 0;
  for (int row = 0; row < 180; ++row) {
    for (int plane = 0; plane < 6; ++plane) {
      Bytes line(bpl, 0);
      DrawNozzleCheckPattern(PatternLine(line.data(), bpl), job, 0, row, plane, ctx);
      Bytes want(bpl, 0);
      if (plane == 3) DrawPatternText(PatternLine(want.data(), bpl), row, 480, 50, "2024-05-17 08-03-20", 5, 360, 180);
      EXPECT_EQ(Ink(line, 480), Ink(want, 480)) << "row " << row << " plane " << plane;
      if (plane == 3 && !Ink(line, 480).empty()) {
        ++stampRows;
        EXPECT_GE(row, 50);
        EXPECT_LE(row, 65);
      }
    }
  }
  EXPECT_GT(stampRows, 8);
  if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

TEST(MechTest, BlocksRepeatWithTheirSeparators) {
  PatternContext ctx = NozzleContext(5);
  ctx.request.count = 3;
  Bytes line(2128, 0);
  // Plane 3 on channel 5, row 6: the third quarter of each block.
  DrawMechTestPattern(PatternLine(line.data(), 2128), NozzleJob(2128), 1, 6, 3, ctx);
  std::vector<std::pair<int, uint8_t>> want;
  for (int block : {200, 440, 680}) {
    const auto dash = DashRun(block + 20, 10, 0xFF);
    want.insert(want.end(), dash.begin(), dash.end());
    want.emplace_back(block + 40, 0xC0);
  }
  EXPECT_EQ(Ink(line), want);
  // Count 0 draws nothing.
  ctx.request.count = 0;
  Bytes empty(2128, 0);
  DrawMechTestPattern(PatternLine(empty.data(), 2128), NozzleJob(2128), 0, 6, 3, ctx);
  EXPECT_TRUE(Ink(empty).empty());
}

TEST(NozzlePatterns, DispatchedByNumber) {
  // Pattern 1 and 29 draw through the line dispatcher; a number whose family
  // is not drawn here leaves the row blank.
  const PatternContext ctx = NozzleContext(0);
  for (uint8_t id : {uint8_t{1}, uint8_t{29}, uint8_t{8}, uint8_t{0}, uint8_t{200}}) {
    Bytes line(2128, 0);
    DrawPatternLine(line.data(), id, NozzleJob(2128), 0, 0, 5, 2128, 1, ctx);
    EXPECT_EQ(Ink(line).empty(), id != 1 && id != 29) << int{id};
  }
}

}  // namespace
