// The patterns no page asks for (5, 6, 20, 21) and the label row nothing
// calls: every row of every plane against a dot-level model, and the worked
// rows as written-out bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_glyphs.h"
#include "engine/patterns/pattern_line.h"
#include "tests/support/pattern_dot_model.h"
#include "tests/support/pattern_row_drawer.h"
#include "tests/support/solid_pattern_glyphs.h"

namespace {

using dotmodel::DotLine;
using namespace patternrows;  // NOLINT: the row drawer is what these tests are about

PatternContext UnrequestedContext(uint32_t nozzles, uint8_t resolutionIndex = 1) {
  PatternContext ctx;
  ctx.nozzles = nozzles;
  ctx.headSel = nozzles == 180 ? 1 : 0;
  ctx.request.resolutionIndex = resolutionIndex;
  return ctx;
}

class UnrequestedPatterns : public ::testing::Test {
 protected:
  SolidPatternGlyphs glyphs_{360, 360};
};

// --- patterns 5 and 6 ---------------------------------------------------------

enum Form { kNone, kReference, kShifted };

// Which form a plane draws, by pattern and row parity, planes 0 to 5.
const Form kForms[2][2][6] = {
    // pattern 5: even rows, odd rows
    {{kNone, kNone, kNone, kShifted, kShifted, kShifted}, {kNone, kNone, kNone, kReference, kReference, kReference}},
    // pattern 6
    {{kNone, kShifted, kNone, kShifted, kNone, kNone}, {kNone, kNone, kNone, kReference, kReference, kReference}},
};

// Block width O, line bytes G, H, L and label advance C by resolution.
struct VernierSizes { uint32_t xdpi; int64_t o, g, h, l, c; };
const VernierSizes kSizes[] = {{300, 60, 15, 30, 45, 10}, {360, 60, 15, 30, 45, 10}, {720, 120, 30, 60, 91, 20}};

DotLine VernierModel(const JobProp& job, int pattern, int32_t row, int32_t p, int v, int xs, int ys) {
  DotLine m(job.BytesPerLine);
  const Form form = kForms[pattern == 5 ? 0 : 1][row % 2][p];
  if (form == kNone) return m;
  VernierSizes z{};
  for (const VernierSizes& s : kSizes)
    if (s.xdpi == job.XDPI) z = s;
  // A mark is the byte's fourth dot.
  const auto mark = [&](int64_t byte) { m.Set(4 * byte + 3, 1, v); };
  for (int64_t k = 0; k < 19; ++k) {
    const int64_t b = form == kShifted ? 9 - k : 0;
    const bool outer = form == kShifted ? row >= 180 : row < 180;
    mark(k * z.o + z.h + b);
    if (outer) {
      mark(k * z.o + z.g + b);
      mark(k * z.o + z.l + b);
    }
  }
  if (p == 3) {
    static const char* const kLabels[] = {"+9", "+8", "+7", "+6", "+5", "+4", "+3", "+2", "+1", " 0",
                                          "-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8", "-9"};
    for (int k = 0; k < 19; ++k) dotmodel::PatternText(m, row, 2 + k * z.o, 0, kLabels[k], z.c, xs, ys);
  }
  return m;
}

TEST_F(UnrequestedPatterns, HeadVerniersFollowTheModel) {
  struct Case { uint8_t id; uint32_t n; uint8_t res; uint32_t vsd; int v; int xs; };
  const Case cases[] = {{6, 360, 1, 1, 2, 1}, {5, 360, 1, 1, 2, 1}, {6, 180, 1, 0, 1, 1},
                        {5, 360, 3, 2, 3, 2}, {6, 360, 3, 7, 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("pattern " + std::to_string(c.id) + " N " + std::to_string(c.n) + " index " + std::to_string(c.res) +
                 " vsd " + std::to_string(c.vsd));
    const PatternContext ctx = UnrequestedContext(c.n, c.res);
    JobProp job = PatternJob(c.id, ctx);
    job.VsdMode = c.vsd;
    glyphs_.Build(static_cast<int>(job.XDPI), static_cast<int>(job.YDPI));
    ExpectJobMatches(c.id, job, ctx,
                     [&](int32_t, int32_t r, int32_t p) { return VernierModel(job, c.id, r, p, c.v, c.xs, 2); });
  }
  // Pattern 6 at 360 dpi, both heads: row 10, plane 1 the shifted form's
  // line at byte 39 of block 0 and nothing else in it; row 11, planes 3 to
  // 5 the reference lines at bytes 15, 30 and 45 of every block.
  glyphs_.Build(360, 360);
  const PatternContext ctx = UnrequestedContext(360);
  const JobProp job = PatternJob(6, ctx);
  ASSERT_EQ(job.BytesPerLine, 2128u);
  const DotLine row10 = DrawRow(6, job, 0, 10, 1, ctx).dots;
  EXPECT_EQ(ByteOf(row10, 39), 0x02);
  for (int64_t b = 0; b < 60; ++b) {
    if (b == 39) continue;
    EXPECT_EQ(ByteOf(row10, b), 0) << b;
  }
  EXPECT_EQ(ByteOf(row10, 18 * 60 + 30 - 9), 0x02);
  // (Plane 3's labels cover byte 15 of each block on rows 0 to 15: its
  // reference lines show from row 17 on.)
  for (int p : {3, 4, 5}) {
    const DotLine row = DrawRow(6, job, 0, p == 3 ? 17 : 11, p, ctx).dots;
    for (int64_t k : {0, 18})
      for (int64_t q : {15, 30, 45}) EXPECT_EQ(ByteOf(row, 60 * k + q), 0x02) << p << " " << k << " " << q;
  }
  // Pattern 5: planes 0 to 2 print nothing; row 200 of plane 4 the lines at
  // H + b, G + b and L + b.
  const JobProp five = PatternJob(5, ctx);
  for (int p : {0, 1, 2})
    for (int row : {10, 11, 200}) EXPECT_EQ(DrawRow(5, five, 0, row, p, ctx).dots.Runs(), "") << p << " " << row;
  const DotLine row200 = DrawRow(5, five, 0, 200, 4, ctx).dots;
  for (int64_t q : {15, 30, 45}) {
    EXPECT_EQ(ByteOf(row200, q + 9), 0x02) << q;
    EXPECT_EQ(ByteOf(row200, 18 * 60 + q - 9), 0x02) << q;
  }
}

// --- pattern 20 -------------------------------------------------------------

TEST_F(UnrequestedPatterns, RowInterleaveFollowsTheModel) {
  const int32_t planeOfBlock[6] = {5, 4, 0, 1, 2, 3};
  for (const uint32_t n : {180u, 360u}) {
    SCOPED_TRACE("N " + std::to_string(n));
    const PatternContext ctx = UnrequestedContext(n);
    const JobProp job = PatternJob(20, ctx);
    ASSERT_EQ(job.BytesPerLine, 1424u);
    const int64_t w = 1424 / 24;
    const int32_t rows = static_cast<int32_t>(n / 6);
    ExpectJobMatches(20, job, ctx, [&](int32_t, int32_t r, int32_t p) {
      DotLine m(job.BytesPerLine);
      const int32_t phase = r % rows;
      for (int i = 0; i < 12; ++i) {
        if (planeOfBlock[i % 6] != p) continue;
        const bool on = i < 6 ? (phase == 1 || phase == 3) : (phase == 0 || phase == 2 || phase == 4);
        if (on) m.Bytes(i * (w - 10), w, 0x02);
      }
      return m;
    });
  }
  // 180 rows (R 30): block 1 (bytes 49 to 107) is plane 4's on rows 1, 3,
  // 31, 33; block 7 (bytes 343 to 401) on rows 0, 2, 4, 30, 32, 34.
  const PatternContext ctx = UnrequestedContext(180);
  const JobProp job = PatternJob(20, ctx);
  for (int row : {1, 3, 31, 33}) {
    const DotLine l = DrawRow(20, job, 0, row, 4, ctx).dots;
    EXPECT_EQ(ByteOf(l, 48), 0) << row;
    EXPECT_EQ(ByteOf(l, 49), 0x02) << row;
    EXPECT_EQ(ByteOf(l, 107), 0x02) << row;
    EXPECT_EQ(ByteOf(l, 108), 0) << row;
    EXPECT_EQ(ByteOf(l, 343), 0) << row;
  }
  for (int row : {0, 2, 4, 30, 32, 34}) {
    const DotLine l = DrawRow(20, job, 0, row, 4, ctx).dots;
    EXPECT_EQ(ByteOf(l, 49), 0) << row;
    EXPECT_EQ(ByteOf(l, 343), 0x02) << row;
    EXPECT_EQ(ByteOf(l, 401), 0x02) << row;
    EXPECT_EQ(ByteOf(l, 402), 0) << row;
  }
}

// --- pattern 21 -------------------------------------------------------------

TEST_F(UnrequestedPatterns, ChannelMarksFollowTheModel) {
  const int32_t forward[6] = {5, 4, 0, 1, 2, 3}, backward[6] = {3, 2, 1, 0, 4, 5};
  for (const uint32_t n : {180u, 360u}) {
    SCOPED_TRACE("N " + std::to_string(n));
    const PatternContext ctx = UnrequestedContext(n);
    const JobProp job = PatternJob(21, ctx);
    ASSERT_EQ(job.BytesPerLine, 360u);
    ExpectJobMatches(21, job, ctx, [&](int32_t s, int32_t r, int32_t p) {
      DotLine m(job.BytesPerLine);
      if (s != 0 && s != 2 && s != 5 && s != 7) return m;
      const int32_t* order = n == 180 && (s == 5 || s == 7) ? backward : forward;
      const int64_t first = n == 360 && r >= 180 ? 6 : 0;
      for (int k = 0; k < 6; ++k) {
        if (order[k] != p) continue;
        const int64_t at = 30 * (first + k);
        m.Set(4 * (at + 8), 8, 3);
        m.Set(4 * (at + 18) + 3, 1, 3);
      }
      return m;
    });
  }
}

// --- the label row nothing calls -------------------------------------------------

TEST_F(UnrequestedPatterns, ScaleLabels5UpReadMinusFiveToPlusFive) {
  glyphs_.Build(360, 180);
  static const char* const kLabels[] = {"-5", "-4", "-3", "-2", "-1", "0", "+1", "+2", "+3", "+4", "+5"};
  for (int row : {2, 9, 20, 25, 40}) {
    std::vector<uint8_t> bytes(300, 0);
    DrawScaleLabels5Up(PatternLine(bytes.data(), 300), row, 4, 9, 25, 6, 360, 180);
    DotLine want(300);
    for (int i = 0; i < 11; ++i) dotmodel::PatternText(want, row, 4 + 25 * i, 9, kLabels[i], 6, 1, 2);
    EXPECT_EQ(DotLine::FromBytes(bytes).Runs(), want.Runs()) << row;
  }
}

}  // namespace
