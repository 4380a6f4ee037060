// The head spacing patterns (22 to 27): every row of every plane against a
// dot-level model of the drawing rules, with solid glyphs so label cells are
// exact, and the worked examples as written-out bytes and dots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_line.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/settings/white_func.h"
#include "tests/support/pattern_dot_model.h"
#include "tests/support/pattern_row_drawer.h"
#include "tests/support/solid_pattern_glyphs.h"
#include "tests/support/test_env.h"

namespace {

using dotmodel::DotLine;
using namespace patternrows;  // NOLINT: the row drawer is what these tests are about

// Glyph magnification of the resolutions used here: 1 across at 300 and
// 360 dpi, 2 down at 180 and 360 dpi.
constexpr int kSpacingXs = 1, kSpacingYs = 2;

PatternContext SpacingContext(uint32_t nozzles, int32_t wcseq = 0) {
  PatternContext ctx;
  ctx.nozzles = nozzles;
  ctx.headSel = nozzles == 180 ? 1 : 0;
  ctx.wcseq = wcseq;
  return ctx;
}

// Inclusive dot range [first, last] all of value v, and the dots just
// outside it of another value (a run with exact ends).
::testing::AssertionResult RunAt(const DotLine& line, int64_t first, int64_t last, int v) {
  for (int64_t d = first; d <= last; ++d)
    if (line.At(d) != v) return ::testing::AssertionFailure() << "dot " << d << " is " << line.At(d) << ": " << line.Runs();
  if (line.At(first - 1) == v || line.At(last + 1) == v)
    return ::testing::AssertionFailure() << "run goes on past " << first << "-" << last << ": " << line.Runs();
  return ::testing::AssertionSuccess();
}
bool Empty(const DotLine& line, int64_t firstByte, int64_t lastByte) {
  for (int64_t b = firstByte; b <= lastByte; ++b)
    if (ByteOf(line, b) != 0) return false;
  return true;
}

class SpacingPatterns : public ::testing::Test {
 protected:
  void SetUp() override { gBaseColorPlane = 3; }
  void TearDown() override { gBaseColorPlane = 3; }
  SolidPatternGlyphs glyphs_{360, 180};
};

// A plane's own 10-byte band, at byte 10 x plane in the first swath and
// `secondFrom` - 10 x plane in the second; true when the rest of the row
// (the base plane of those two swaths) is drawn too.
bool SwathBand(DotLine& m, int32_t s, int32_t p, int64_t secondFrom) {
  if (s == 0) m.Bytes(10 * p, 10, 0xFF);
  if (s == 1) m.Bytes(secondFrom - 10 * p, 10, 0xFF);
  return p == gBaseColorPlane.load() && s <= 1;
}

// --- pattern 23 -------------------------------------------------------------

DotLine HoriSpacingModel(const JobProp& job, const PatternContext& ctx, int32_t s, int32_t row, int32_t p) {
  const int64_t bpl = job.BytesPerLine;
  DotLine m(bpl);
  if (!SwathBand(m, s, p, bpl - 70)) return m;
  const int32_t half = static_cast<int32_t>(ctx.nozzles / 2);
  const int32_t y0 = half - 25, y1 = half - 20;
  const int32_t r = s == 0 ? row - half : row;
  static const char* const kFine[] = {"-5", "-4", "-3", "-2", "-1", " 0", "1", "2", "3", "4", "5"};
  static const char* const kCoarse[] = {"-800", "-600", "-400", "-200", " 0 ", "200", "400", "600", "800"};
  if (s == 0 && r < y0 && r >= y0 - 15) {
    const int32_t k = y0 - r;
    m.Set(4 * ((900 - k) / 4 + 72), 4 * (k / 2), 3);
  }
  const bool labels = ctx.wcseq == (s == 0 ? 1 : 0);
  if (labels) {
    for (int i = 0; i < 9; ++i)
      dotmodel::PatternText(m, r, (197 * i + (i == 4 ? 5 : 0)) / 4 + 93, y1, kCoarse[i], 4, kSpacingXs, kSpacingYs);
    if (r == y1) m.Set(280, 1800, 3);
    const int step = r >= y1 - 15 && r < y1 ? 10 : r >= y1 - 22 && r < y1 - 15 ? 50 : r >= y1 - 28 && r < y1 - 22 ? 100 : 0;
    if (step) {
      // A tick is a byte holding one large dot: the byte's other dots clear.
      for (int x = 0; x <= 1800; x += step) {
        m.Set(280 + x / 4 * 4, 4, 0);
        m.Set(280 + x, 1, 3);
      }
    }
  }
  const bool marks = s == 0 ? r > 30 && r < 130 : (r > 30 && r < 70) || (r > 90 && r < 130);
  for (int k = 0; k < 11; ++k) {
    const int o = s == 0 ? 0 : k - 5;
    if (marks) {
      m.Or(280 + 163 * k + 50 + o, 1, 3);
      m.Or(280 + 163 * k + 75 + o, 8, 3);
    }
    if (labels && r > 0) dotmodel::PatternText(m, r, (163 * k + 50) / 4 + 70, 13, kFine[k], 4, kSpacingXs, kSpacingYs);
  }
  return m;
}

TEST_F(SpacingPatterns, HoriSpacingWholeJobFollowsTheModel) {
  struct Case { uint32_t n; int32_t wcseq; uint8_t enc; uint8_t base; };
  const Case cases[] = {{180, 0, 1, 3}, {180, 1, 1, 3}, {360, 1, 1, 3}, {360, 0, 0, 0},
                        {180, 2, 1, 3}, {360, -1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("N " + std::to_string(c.n) + " wcseq " + std::to_string(c.wcseq) + " enc " + std::to_string(c.enc));
    gBaseColorPlane = c.base;
    const PatternContext ctx = SpacingContext(c.n, c.wcseq);
    const JobProp job = PatternJob(23, ctx, c.enc);
    ASSERT_EQ(job.BytesPerLine, c.enc ? 648u : 544u);
    glyphs_.Build(static_cast<int>(job.XDPI), static_cast<int>(job.YDPI));
    ExpectJobMatches(23, job, ctx, [&](int32_t s, int32_t r, int32_t p) { return HoriSpacingModel(job, ctx, s, r, p); });
  }
}

TEST_F(SpacingPatterns, HoriSpacingWorkedExamples) {
  const PatternContext one = SpacingContext(180, 0);
  const JobProp job = PatternJob(23, one);  // 360 dpi, 648 bytes
  ASSERT_EQ(job.BytesPerLine, 648u);
  // Second swath, mark 0: one dot at 325 and eight at 350 to 357; mark 5
  // ("0") on its reference, mark 10 five dots right of it.
  const DotLine second = DrawRow(23, job, 1, 40, 3, one).dots;
  EXPECT_TRUE(RunAt(second, 325, 325, 3));
  EXPECT_TRUE(RunAt(second, 350, 357, 3));
  EXPECT_TRUE(RunAt(second, 280 + 815 + 50, 280 + 815 + 50, 3));
  EXPECT_TRUE(RunAt(second, 280 + 1630 + 55, 280 + 1630 + 55, 3));
  const DotLine first = DrawRow(23, job, 0, 90 + 40, 3, one).dots;
  EXPECT_TRUE(RunAt(first, 330, 330, 3));
  EXPECT_TRUE(RunAt(first, 280 + 815 + 50, 280 + 815 + 50, 3));
  EXPECT_TRUE(RunAt(first, 280 + 1630 + 50, 280 + 1630 + 50, 3));
  // Bands: plane 3 of the first swath bytes 30 to 39, plane 0 of the second
  // bytes 578 to 587, on every row.
  for (int row : {0, 100, 179}) {
    EXPECT_TRUE(RunAt(DrawRow(23, job, 0, row, 3, one).dots, 120, 159, 3)) << row;
    EXPECT_TRUE(RunAt(DrawRow(23, job, 1, row, 0, one).dots, 4 * 578, 4 * 588 - 1, 3)) << row;
  }
  // The wedge: row k 1 empty, k 2 and 3 byte 296, k 14 and 15 bytes 293 to
  // 299 (y0 = 65 relative rows, nozzle rows 155 - k); the marks lie beside.
  const auto wedge = [&](int k, int64_t byte) { return ByteOf(DrawRow(23, job, 0, 90 + 65 - k, 3, one).dots, byte); };
  for (int64_t b = 295; b <= 300; ++b) EXPECT_EQ(wedge(1, b), 0) << b;
  for (int k : {2, 3}) {
    EXPECT_EQ(wedge(k, 295), 0x00) << k;
    EXPECT_EQ(wedge(k, 296), 0xFF) << k;
    EXPECT_EQ(wedge(k, 297), 0x00) << k;
  }
  for (int k : {14, 15}) {
    for (int64_t b = 293; b <= 299; ++b) EXPECT_EQ(wedge(k, b), 0xFF) << k << " " << b;
    EXPECT_EQ(wedge(k, 300), 0x00) << k;
  }
  // Only the base plane has the scale; the others only their band.
  const DotLine other = DrawRow(23, job, 1, 40, 2, one).dots;
  EXPECT_TRUE(Empty(other, 0, 647 - 90));
  // wcseq 0: the second swath's baseline on row 70 (bytes 70 to 519), the
  // first swath without; wcseq 1: the reverse (relative row 70, nozzle row 160).
  EXPECT_TRUE(RunAt(DrawRow(23, job, 1, 70, 3, one).dots, 280, 2079, 3));
  EXPECT_EQ(ByteOf(DrawRow(23, job, 0, 160, 3, one).dots, 71), 0x00);
  const PatternContext reversed = SpacingContext(180, 1);
  EXPECT_TRUE(RunAt(DrawRow(23, job, 0, 160, 3, reversed).dots, 280, 2079, 3));
  EXPECT_EQ(ByteOf(DrawRow(23, job, 1, 70, 3, reversed).dots, 71), 0x00);
}

TEST_F(SpacingPatterns, HoriSpacingLogsEveryCall) {
  InitLog();
  const std::string before = testenv::ReadFile(LogFilePath());
  const PatternContext ctx = SpacingContext(180, 0);
  const JobProp job = PatternJob(23, ctx);
  for (int p = 0; p < 6; ++p) DrawRow(23, job, 1, 7, p, ctx);
  const std::string log = testenv::ReadFile(LogFilePath()).substr(before.size());
  size_t n = 0;
  for (size_t at = log.find("======swathno======: 1\n"); at != std::string::npos; at = log.find("======swathno======: 1\n", at + 1)) ++n;
  EXPECT_EQ(n, 6u);
}

// --- patterns 26 and 27 ---------------------------------------------------------

TEST_F(SpacingPatterns, VertSpacingStairAndReferenceByHeads) {
  struct Case {
    uint8_t id;
    uint32_t n;
    int32_t stairOrigin, referenceOrigin;
  };
  const Case cases[] = {{26, 180, 90, 0}, {26, 360, 270, 180}, {27, 180, 90, 0}, {27, 360, 90, 0}};
  static const char* const kLabels[] = {"14", "12", "10", "8", "6", "4", "2", "0", "-2", "-4", "-6", "-8", "-10", "-12", "-14"};
  for (const Case& c : cases) {
    SCOPED_TRACE("pattern " + std::to_string(c.id) + " N " + std::to_string(c.n));
    const PatternContext ctx = SpacingContext(c.n);
    const JobProp job = PatternJob(c.id, ctx);
    ASSERT_EQ(job.BytesPerLine, 888u);
    ExpectJobMatches(c.id, job, ctx, [&](int32_t s, int32_t row, int32_t p) {
      DotLine m(job.BytesPerLine);
      if (s == 0 && p == 3) {
        const int32_t rel = row - c.stairOrigin;
        if (rel >= 38 && rel <= 52) m.Set(680 + 100 * (rel - 38), 60, 3);
        for (int j = 0; j < 15; ++j) dotmodel::LabelText(m, rel, 690 + 100 * j, 15, kLabels[j], 4);
      }
      if (s == 1 && p == 4 && row - c.referenceOrigin == 45) m.Set(660, 1496, 3);
      return m;
    });
  }
  // The worked rows: one head, pattern 26, bars on nozzle rows 128 (bytes
  // 170 to 184) and 142 (bytes 520 to 534), the reference on row 45; both
  // heads, 27 the same rows, 26 on rows 308 to 322 and 225.
  const PatternContext one = SpacingContext(180), both = SpacingContext(360);
  const JobProp job = PatternJob(26, one);
  EXPECT_TRUE(RunAt(DrawRow(26, job, 0, 128, 3, one).dots, 680, 739, 3));
  EXPECT_TRUE(RunAt(DrawRow(26, job, 0, 142, 3, one).dots, 2080, 2139, 3));
  EXPECT_TRUE(RunAt(DrawRow(26, job, 1, 45, 4, one).dots, 660, 2155, 3));
  EXPECT_TRUE(RunAt(DrawRow(27, job, 0, 128, 3, both).dots, 680, 739, 3));
  EXPECT_TRUE(RunAt(DrawRow(27, job, 1, 45, 4, both).dots, 660, 2155, 3));
  EXPECT_TRUE(RunAt(DrawRow(26, job, 0, 308, 3, both).dots, 680, 739, 3));
  EXPECT_TRUE(RunAt(DrawRow(26, job, 0, 322, 3, both).dots, 2080, 2139, 3));
  EXPECT_TRUE(RunAt(DrawRow(26, job, 1, 225, 4, both).dots, 660, 2155, 3));
}

TEST_F(SpacingPatterns, VertSpacing3LogsTheHeadChoice) {
  InitLog();
  const std::string before = testenv::ReadFile(LogFilePath());
  const PatternContext ctx = SpacingContext(180);
  DrawRow(27, PatternJob(27, ctx), 0, 0, 0, ctx);
  const std::string log = testenv::ReadFile(LogFilePath()).substr(before.size());
  const std::string want = "@@@@55555" + std::to_string(ctx.headSel) + ":" + std::to_string(Zorn_GetMechHeadNum()) + ":";
  EXPECT_NE(log.find(want), std::string::npos) << log;
}

// --- pattern 24 -------------------------------------------------------------

TEST_F(SpacingPatterns, ChannelStairFollowsTheModel) {
  static const char* const kLabels[] = {"+5", "+4", "+3", "+2", "+1", " 0", "-1", "-2", "-3", "-4", "-5"};
  for (const uint32_t n : {180u, 360u}) {
    SCOPED_TRACE("N " + std::to_string(n));
    PatternContext ctx = SpacingContext(n);
    ctx.request.resolutionIndex = n == 180 ? 1 : 2;  // table B: 300 dpi (encoder 0) or 450
    const JobProp job = PatternJob(24, ctx, 0);
    ASSERT_EQ(job.BytesPerLine, n == 180 ? 1184u : 1776u);
    glyphs_.Build(static_cast<int>(job.XDPI), static_cast<int>(job.YDPI));
    const int64_t cw = job.BytesPerLine / 11;
    const int32_t q[3] = {static_cast<int32_t>(n / 4), static_cast<int32_t>(n / 2), static_cast<int32_t>(3 * n / 4)};
    ExpectJobMatches(24, job, ctx, [&](int32_t, int32_t row, int32_t p) {
      DotLine m(job.BytesPerLine);
      if (row < static_cast<int32_t>(n / 6)) {
        if (p == 3)
          for (int j = 0; j < 11; ++j) dotmodel::PatternText(m, row, cw / 4 + j * cw, 0, kLabels[j], cw / 8, kSpacingXs, kSpacingYs);
        return m;
      }
      // A dotted line: the fourth dot of every byte large.
      const auto dotted = [&m](int64_t firstByte, int64_t bytes) {
        for (int64_t b = firstByte; b < firstByte + bytes; ++b) m.Set(4 * b + 3, 1, 3);
      };
      for (int32_t r : q) {
        if (p == 4 && row == r) dotted(0, job.BytesPerLine - cw / 2);
        for (int j = 0; j < 11; ++j)
          if (p == 3 && row == r + 5 - j) dotted(j * cw, cw / 2);
      }
      return m;
    });
  }
  // One head at 300 dpi (1184 bytes, columns of 107): rows 45, 90 and 135
  // dotted over bytes 0 to 1130; column 0 on rows 50, 95, 140, column 10 on
  // rows 40, 85, 130.
  const PatternContext ctx = SpacingContext(180);
  const JobProp job = PatternJob(24, ctx, 0);
  for (int row : {45, 90, 135}) {
    const DotLine l = DrawRow(24, job, 0, row, 4, ctx).dots;
    EXPECT_EQ(ByteOf(l, 0), 0x03);
    EXPECT_EQ(ByteOf(l, 1130), 0x03);
    EXPECT_EQ(ByteOf(l, 1131), 0x00);
  }
  for (int row : {50, 95, 140}) EXPECT_EQ(ByteOf(DrawRow(24, job, 0, row, 3, ctx).dots, 52), 0x03) << row;
  for (int row : {40, 85, 130}) {
    const DotLine l = DrawRow(24, job, 0, row, 3, ctx).dots;
    EXPECT_EQ(ByteOf(l, 1070), 0x03) << row;
    EXPECT_EQ(ByteOf(l, 1122), 0x03) << row;
    EXPECT_EQ(ByteOf(l, 1123), 0x00) << row;
  }
}

// --- pattern 22 -------------------------------------------------------------

TEST_F(SpacingPatterns, HeadBlocksMoveRightOnTheSecondHead) {
  const PatternContext ctx = SpacingContext(360);
  const JobProp job = PatternJob(22, ctx);
  ASSERT_EQ(job.BytesPerLine, 1064u);
  ExpectJobMatches(22, job, ctx, [&](int32_t, int32_t row, int32_t p) {
    DotLine m(job.BytesPerLine);
    if (row % 2 != 0) return m;
    const int64_t shift = row >= 180 ? 30 : 0;
    if (p == 1) m.Bytes(66 + shift, 266, 0xFF);
    if (p == 3) m.Bytes(332 + shift, 266, 0xFF);
    return m;
  });
  EXPECT_TRUE(RunAt(DrawRow(22, job, 0, 0, 1, ctx).dots, 4 * 66, 4 * 332 - 1, 3));
  EXPECT_TRUE(RunAt(DrawRow(22, job, 0, 178, 3, ctx).dots, 4 * 332, 4 * 598 - 1, 3));
  EXPECT_TRUE(RunAt(DrawRow(22, job, 0, 180, 1, ctx).dots, 4 * 96, 4 * 362 - 1, 3));
  EXPECT_TRUE(RunAt(DrawRow(22, job, 0, 358, 3, ctx).dots, 4 * 362, 4 * 628 - 1, 3));
}

// --- pattern 25 -------------------------------------------------------------

DotLine VertSpacingModel(const JobProp& job, const PatternContext& ctx, int32_t s, int32_t row, int32_t p) {
  const int64_t bpl = job.BytesPerLine;
  DotLine m(bpl);
  if (!SwathBand(m, s, p, bpl - 620)) return m;
  const int32_t half = static_cast<int32_t>(ctx.nozzles / 2);
  const int32_t c = half / 2 - 1;
  const int32_t r = s == 0 ? row - half : row;
  const auto ruler = [&] {
    if (r < 170) {
      const int32_t t = std::abs(r - c);
      const int bytes = t % 30 == 0 ? 12 : t % 15 == 0 ? 7 : t % 3 == 0 ? 5 : 1;
      m.Set(560, 4 * bytes, 3);
    }
    static const char* const kRows[] = {"-60", "-30", "0", "30", "60"};
    for (int i = 0; i < 5; ++i) dotmodel::PatternText(m, r, 120, 21 + 30 * i, kRows[i], 5, kSpacingXs, kSpacingYs);
    static const char* const kColumns[] = {"7", "6", "5", "4", "3", "2", "1", "0", "-1", "-2", "-3", "-4", "-5", "-6", "-7"};
    for (int i = 0; i < 15; ++i) dotmodel::LabelText(m, r, 690 + 100 * i, 15, kColumns[i], 4);
  };
  if (s == 0) {
    const int32_t t = std::abs(r - c);
    if (t < 30) m.Set(4 * (145 + t / 4), 4 * ((30 - t) / 4), 3);
    if (ctx.wcseq == 1) ruler();
    for (int k = 7; k >= -7; --k)
      if (r >= 46 && r <= 158 && (r + k) % 30 == 0) m.Set(680 + 100 * (7 - k), 60, 3);
  } else {
    if (ctx.wcseq == 0) ruler();
    for (int i = 0; i < 15 && r >= 60 && r <= 150; ++i) {
      if (r % 30 == 0) {
        m.Set(660 + 100 * i, 28, 3);
        m.Set(720 + 100 * i, 28, 3);
      }
      m.Bytes(165 + 25 * i, 1, 0xC0);
      m.Bytes(187 + 25 * i, 1, 0x0C);
    }
  }
  return m;
}

TEST_F(SpacingPatterns, VertSpacingWholeJobFollowsTheModel) {
  struct Case { uint32_t n; int32_t wcseq; };
  for (const Case c : {Case{360, 1}, Case{360, 0}, Case{360, 2}, Case{180, 1}, Case{180, 0}}) {
    SCOPED_TRACE("N " + std::to_string(c.n) + " wcseq " + std::to_string(c.wcseq));
    gBaseColorPlane = c.n == 180 ? 2 : 3;
    const PatternContext ctx = SpacingContext(c.n, c.wcseq);
    const JobProp job = PatternJob(25, ctx);
    ASSERT_EQ(job.BytesPerLine, 1240u);
    ExpectJobMatches(25, job, ctx, [&](int32_t s, int32_t r, int32_t p) { return VertSpacingModel(job, ctx, s, r, p); });
  }
}

TEST_F(SpacingPatterns, VertSpacingWorkedRows) {
  const JobProp job = PatternJob(25, SpacingContext(360));
  const auto ruled = [&](int32_t s, int32_t row, int32_t wcseq) {
    return ByteOf(DrawRow(25, job, s, row, 3, SpacingContext(360, wcseq)).dots, 140) != 0;
  };
  const auto inkAt = [&](int32_t s, int32_t row, int32_t wcseq, int64_t byte) {
    return ByteOf(DrawRow(25, job, s, row, 3, SpacingContext(360, wcseq)).dots, byte) != 0;
  };
  // wcseq 1: the ruler on rows 0 to 349 of the first swath, row labels from
  // 201 ("0" from 261), column labels from 195; none in the second swath.
  EXPECT_TRUE(ruled(0, 0, 1));
  EXPECT_TRUE(ruled(0, 349, 1));
  EXPECT_FALSE(ruled(0, 350, 1));
  EXPECT_FALSE(ruled(1, 89, 1));
  EXPECT_FALSE(inkAt(0, 200, 1, 120));
  EXPECT_TRUE(inkAt(0, 201, 1, 120));
  EXPECT_FALSE(inkAt(0, 260, 1, 120));
  EXPECT_TRUE(inkAt(0, 261, 1, 120));
  EXPECT_FALSE(inkAt(0, 194, 1, 173));
  EXPECT_TRUE(inkAt(0, 195, 1, 173));
  // wcseq 0: rows 0 to 169 of the second swath, labels from 21 and 15.
  EXPECT_TRUE(ruled(1, 169, 0));
  EXPECT_FALSE(ruled(1, 170, 0));
  EXPECT_FALSE(ruled(0, 269, 0));
  EXPECT_TRUE(inkAt(1, 21, 0, 120));
  EXPECT_TRUE(inkAt(1, 15, 0, 173));
  // wcseq 2: neither swath.
  for (int row = 0; row < 360; row += 7) {
    EXPECT_FALSE(ruled(0, row, 2)) << row;
    EXPECT_FALSE(ruled(1, row, 2)) << row;
  }
  // The wedge's tip on row 269 (bytes 145 to 151), the dashes on rows 233
  // to 337 of the first swath.
  EXPECT_TRUE(RunAt(DrawRow(25, job, 0, 269, 3, SpacingContext(360, 2)).dots, 4 * 145, 4 * 152 - 1, 3));
  EXPECT_TRUE(inkAt(0, 233, 2, 170));
  EXPECT_TRUE(inkAt(0, 337, 2, 520));
  // One head: the wedge on row 134, the dashes from row 143.
  const JobProp one = PatternJob(25, SpacingContext(180));
  EXPECT_TRUE(RunAt(DrawRow(25, one, 0, 134, 3, SpacingContext(180, 2)).dots, 4 * 145, 4 * 152 - 1, 3));
  EXPECT_NE(ByteOf(DrawRow(25, one, 0, 143, 3, SpacingContext(180, 2)).dots, 170), 0);
  // Row 90 of the second swath: rungs and rails in all 15 columns; row 91
  // rails only; rows 59 and 151 nothing of the ladders.
  const DotLine rung = DrawRow(25, job, 1, 90, 3, SpacingContext(360, 2)).dots;
  const DotLine rail = DrawRow(25, job, 1, 91, 3, SpacingContext(360, 2)).dots;
  for (int i = 0; i < 15; ++i) {
    const int64_t left = 165 + 25 * i;
    EXPECT_EQ(ByteOf(rung, left), 0xC0) << i;
    EXPECT_EQ(ByteOf(rung, left + 1), 0xFF) << i;
    EXPECT_EQ(ByteOf(rung, left + 22), 0x0C) << i;
    EXPECT_EQ(ByteOf(rail, left), 0xC0) << i;
    EXPECT_EQ(ByteOf(rail, left + 1), 0x00) << i;
  }
  for (int row : {59, 151}) EXPECT_TRUE(Empty(DrawRow(25, job, 1, row, 3, SpacingContext(360, 2)).dots, 160, 560)) << row;
}

// --- the stored wcseq ------------------------------------------------------------

TEST(WcSeqStored, TheGeneratorsSeeTheStoredWordUnfolded) {
  for (const int32_t v : {0, 1, 2, -1, 256}) {
    ResetWhiteFuncForTest();
    g_WhiteFunc.wcseq = v;
    EXPECT_EQ(Zorn_GetWcSeqStored(), v);
    EXPECT_EQ(TakePatternContext(PatternParams{}).wcseq, v);
  }
  ResetWhiteFuncForTest();
}

}  // namespace
