// The mechanism line tests (30, 31): every row of every plane against a
// dot-level model, the worked rows, and large counts whose repeats run past
// the line (dropped, nothing written beyond it) or past the row buffer
// (refused by the job settings).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_line.h"
#include "engine/patterns/pattern_settings.h"
#include "tests/support/pattern_dot_model.h"
#include "tests/support/pattern_row_drawer.h"
#include "tests/support/solid_pattern_glyphs.h"

namespace {

using dotmodel::DotLine;
using namespace patternrows;  // NOLINT: the row drawer is what these tests are about

constexpr int kXs = 1, kYs = 2;  // glyph magnification at 225 to 540 x 180 dpi

// Both heads or one (1 left, 2 right); a channel map that is not the start
// value, so a drawing by the wrong channel shows.
PatternContext Context(uint8_t headSel, uint8_t count) {
  PatternContext ctx;
  ctx.nozzles = headSel == 0 ? 360 : 180;
  ctx.headSel = headSel;
  ctx.request.count = count;
  const uint8_t colours[6] = {1, 5, 0, 2, 3, 4};
  std::copy(colours, colours + 6, ctx.colorOfChan);
  return ctx;
}

class LineTestPatterns : public ::testing::Test {
 protected:
  SolidPatternGlyphs glyphs_{360, 180};
};

// --- pattern 30 -------------------------------------------------------------

DotLine HoriLineModel(const JobProp& job, const PatternContext& ctx, int32_t s, int32_t row, int32_t p) {
  const int64_t bpl = job.BytesPerLine;
  DotLine m(bpl);
  m.Bytes(10 * p, 10, 0xFF);
  m.Bytes(bpl - 10 - 10 * p, 10, 0xFF);
  const int32_t t = row % 180;
  if (t >= 168) return m;
  const bool head1 = row >= 180;
  const bool rungs = t < 60 || t >= 120;
  const bool thick = rungs && t % 15 <= 2, thin = rungs && t % 15 <= 1;
  for (int j = 0; j < ctx.request.count; ++j) {
    const int64_t a = (head1 ? 260 : 60) + 400 * j;
    for (int64_t frame : {a, a + 60}) m.Bytes(frame, 1, 0xFF);
    if (thick && p == ctx.colorOfChan[0]) {
      m.Bytes(a, 20, 0xFF);
      m.Bytes(a + 40, 20, 0xFF);
    }
    if (thick && p == ctx.colorOfChan[4]) m.Bytes(a + 16, 28, 0xFF);
    for (int64_t frame : {a + 80, a + 140}) m.Bytes(frame, 1, 0xFF);
    if (thick && p == ctx.colorOfChan[0]) {
      m.Bytes(a + 80, 20, 0xFF);
      m.Bytes(a + 120, 20, 0xFF);
    }
    if (thin && p == ctx.colorOfChan[5]) m.Bytes(a + 96, 28, 0xFF);
    const char* labels[6] = {"C1", "C5", "C1", "C1", "C6", "C1"};
    const int offsets[6] = {0, 20, 40, 80, 100, 120};
    for (int k = 0; k < 6; ++k) dotmodel::PatternText(m, t, a + offsets[k], 75, labels[k], 7, kXs, kYs);
    dotmodel::PatternText(m, t, a + 162, 50, s % 2 == 0 ? ">>" : "<<", 7, kXs, kYs);
    dotmodel::LabelText(m, t, 4 * a + 720, 75, head1 ? "H1" : "H2", 0);
  }
  return m;
}

TEST_F(LineTestPatterns, HoriLineWholeJobFollowsTheModel) {
  struct Case { uint8_t headSel, count, enc; };
  // Count 3 at 300 dpi: the third repeat of the left head runs past the line
  // (1,112 bytes) and is cut off there.
  for (const Case c : {Case{0, 3, 1}, Case{1, 2, 1}, Case{0, 3, 0}}) {
    SCOPED_TRACE("head " + std::to_string(c.headSel) + " count " + std::to_string(c.count) + " enc " +
                 std::to_string(c.enc));
    const PatternContext ctx = Context(c.headSel, c.count);
    const JobProp job = PatternJob(30, ctx, c.enc);
    glyphs_.Build(static_cast<int>(job.XDPI), static_cast<int>(job.YDPI));
    ExpectJobMatches(30, job, ctx, [&](int32_t s, int32_t r, int32_t p) { return HoriLineModel(job, ctx, s, r, p); });
  }
}

TEST_F(LineTestPatterns, HoriLineWorkedRows) {
  const PatternContext ctx = Context(0, 3);
  const JobProp job = PatternJob(30, ctx);
  const int32_t ch1 = ctx.colorOfChan[0], ch5 = ctx.colorOfChan[4], ch6 = ctx.colorOfChan[5];
  // Rows t of head 2 (rows 0 to 179), first repeat at byte 60: which rungs.
  struct Row { int t; bool one, five, six; };
  const Row rows[] = {{16, true, true, true}, {17, true, true, false}, {60, false, false, false},
                      {119, false, false, false}, {120, true, true, true}, {166, true, true, true},
                      {167, true, true, false}};
  for (const Row& r : rows) {
    EXPECT_EQ(ByteOf(DrawRow(30, job, 0, r.t, ch1, ctx).dots, 60 + 5), r.one ? 0xFF : 0) << r.t;
    EXPECT_EQ(ByteOf(DrawRow(30, job, 0, r.t, ch5, ctx).dots, 60 + 30), r.five ? 0xFF : 0) << r.t;
    EXPECT_EQ(ByteOf(DrawRow(30, job, 0, r.t, ch6, ctx).dots, 60 + 110), r.six ? 0xFF : 0) << r.t;
  }
  // t 168 to 179: the colour blocks only.
  for (int row : {168, 179, 348, 359}) {
    const DotLine l = DrawRow(30, job, 0, row, ch1, ctx).dots;
    for (int64_t b = 10 * ch1 + 10; b < job.BytesPerLine - 10 - 10 * ch1 - 10; ++b) ASSERT_EQ(ByteOf(l, b), 0) << row;
  }
  // Head 1 with count 3: areas at bytes 260, 660 and 1060 (frame bytes
  // A + 60 on a rung-free row).
  const DotLine head1 = DrawRow(30, job, 1, 180 + 100, 2, ctx).dots;
  for (int64_t a : {260, 660, 1060}) {
    EXPECT_EQ(ByteOf(head1, a + 60), 0xFF) << a;
    EXPECT_EQ(ByteOf(head1, a + 140), 0xFF) << a;
  }
  // One head: every row is head 2's (areas from byte 60, label "H2").
  const PatternContext one = Context(1, 1);
  const JobProp oneJob = PatternJob(30, one);
  EXPECT_EQ(ByteOf(DrawRow(30, oneJob, 0, 100, 2, one).dots, 120), 0xFF);
  EXPECT_EQ(ByteOf(DrawRow(30, oneJob, 0, 100, 2, one).dots, 320), 0x00);
}

// --- pattern 31 -------------------------------------------------------------

DotLine VertPlaneModel(const JobProp& job, const PatternContext& ctx, int32_t s, int32_t row, int32_t p) {
  const int64_t bpl = job.BytesPerLine;
  DotLine m(bpl);
  if (s == 2) m.Bytes(10 * p, 10, 0xFF);
  if (s == 3) m.Bytes(bpl - 10 - 10 * p, 10, 0xFF);
  const int h = ctx.headSel == 0 ? (row >= 180 ? 0 : 1) : (ctx.headSel == 1 ? 0 : 1);
  const int32_t t = row % 180;
  static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8"};
  const auto set = [&](int64_t x, int32_t plane, int labelTop) {
    if (p != plane) return;
    if (s <= 1 && t < 60) {
      if (s == 0)
        for (int g = 0; g < 9; ++g) dotmodel::LabelText(m, t, x + 48 * g, labelTop, kDigits[g], 6);
      return;
    }
    for (int n = 0; n < 36; ++n) {
      if (n % 4 == 3) continue;
      const int64_t dot = x + 12 * n + 5;
      if (s == 2 && (t < 80 || t > 99)) m.Or(dot, 1, 3);
      if (s == 3) m.Or(dot + n / 4 - 6, 1, 3);
    }
  };
  const bool side = s == 0 && t >= 90 && t <= 149;
  for (int i = 0; i < ctx.request.count; ++i) {
    const int64_t off = 2724 * int64_t{i} + (h == 0 ? 1300 : 0);
    set(290 + off, ctx.colorOfChan[5], 15);
    if (side) dotmodel::LabelText(m, t, 290 + off + 452, 90, "6", 6);
    set(792 + off, ctx.colorOfChan[0], 0);
    if (side) dotmodel::LabelText(m, t, 792 + off + 512, 90, h == 0 ? "H1-1" : "H2-1", 6);
  }
  return m;
}

TEST_F(LineTestPatterns, VertPlaneWholeJobFollowsTheModel) {
  for (const uint8_t head : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
    SCOPED_TRACE("head " + std::to_string(head));
    const PatternContext ctx = Context(head, 2);
    const JobProp job = PatternJob(31, ctx);
    ExpectJobMatches(31, job, ctx, [&](int32_t s, int32_t r, int32_t p) { return VertPlaneModel(job, ctx, s, r, p); });
  }
}

TEST_F(LineTestPatterns, VertPlaneWorkedRows) {
  const PatternContext ctx = Context(0, 1);
  const JobProp job = PatternJob(31, ctx);
  const int32_t a = ctx.colorOfChan[5], b = ctx.colorOfChan[0];
  // Swath 2: no marks on t 80 to 99, marks on 79 and 100; head 2's sets
  // start at dots 290 and 792 (first marks 295 and 797), head 1's at 1590
  // and 2092.
  EXPECT_EQ(DrawRow(31, job, 2, 85, a, ctx).dots.At(295), 0);
  for (int t : {79, 100}) {
    EXPECT_EQ(DrawRow(31, job, 2, t, a, ctx).dots.At(295), 3) << t;
    EXPECT_EQ(DrawRow(31, job, 2, t, b, ctx).dots.At(797), 3) << t;
    EXPECT_EQ(DrawRow(31, job, 2, 180 + t, a, ctx).dots.At(1595), 3) << t;
    EXPECT_EQ(DrawRow(31, job, 2, 180 + t, b, ctx).dots.At(2097), 3) << t;
  }
  // Swath 3, group 6 (positions 24 to 26): the same dots as swath 2; group
  // 0 six dots left, group 8 two dots right.
  const DotLine third = DrawRow(31, job, 2, 40, a, ctx).dots;
  const DotLine fourth = DrawRow(31, job, 3, 40, a, ctx).dots;
  for (int n : {24, 25, 26}) {
    const int64_t dot = 290 + 12 * n + 5;
    EXPECT_EQ(third.At(dot), 3) << n;
    EXPECT_EQ(fourth.At(dot), 3) << n;
  }
  EXPECT_EQ(fourth.At(295 - 6), 3);
  EXPECT_EQ(fourth.At(295), 0);
  EXPECT_EQ(fourth.At(290 + 12 * 32 + 5 + 2), 3);
  // Swath 1 draws nothing at all.
  for (int p = 0; p < 6; ++p)
    for (int row : {0, 40, 100, 200, 359}) EXPECT_EQ(DrawRow(31, job, 1, row, p, ctx).dots.Runs(), "") << p << " " << row;
}

// --- large counts ------------------------------------------------------------

TEST_F(LineTestPatterns, LargeCountsAreCutAtTheLineOrRefused) {
  // The widest jobs the row buffer holds, at 360 dpi: pattern 30 with 86
  // repeats (35,152 bytes), pattern 31 with 53 (34,880 bytes); one more is
  // refused. Repeats past the line are dropped, nothing lands beyond it.
  struct Case { uint8_t id, count; uint32_t bytes; };
  for (const Case c : {Case{30, 86, 35152}, Case{31, 53, 34880}}) {
    SCOPED_TRACE("pattern " + std::to_string(c.id));
    PatternContext ctx = Context(0, c.count);
    const JobProp job = PatternJob(c.id, ctx);
    ASSERT_EQ(job.BytesPerLine, c.bytes);
    for (int32_t s : {0, 2, 3})
      for (int32_t row : {1, 100, 200, 300})
        for (int32_t p = 0; p < 6; ++p) {
          const patternrows::DrawnRow got = DrawRow(c.id, job, s, row, p, ctx);
          ASSERT_TRUE(got.guardIntact) << s << " " << row << " " << p;
          const DotLine want = c.id == 30 ? HoriLineModel(job, ctx, s, row, p) : VertPlaneModel(job, ctx, s, row, p);
          ASSERT_EQ(got.dots.Runs(), want.Runs()) << s << " " << row << " " << p;
        }
    ctx.request.count = static_cast<uint8_t>(c.count + 1);
    PatternJobInputs in;
    in.nozzles = 360;
    in.request = ctx.request;
    PatternJobSettings settings;
    EXPECT_EQ(PatternJobSettingsOf(c.id, in, &settings), PatternJobRefusal::TooWide);
  }
  // A row buffer holding a narrower line than the count asks for (a count
  // raised after the job was set up): every write past it is dropped.
  PatternContext ctx = Context(0, 200);
  const JobProp narrow = PatternJob(31, Context(0, 1));
  for (int32_t s : {0, 2, 3})
    for (int32_t row : {50, 100, 300})
      for (int32_t p = 0; p < 6; ++p) {
        const patternrows::DrawnRow got = DrawRow(31, narrow, s, row, p, ctx);
        ASSERT_TRUE(got.guardIntact);
        ASSERT_EQ(got.dots.Runs(), VertPlaneModel(narrow, ctx, s, row, p).Runs());
        ASSERT_TRUE(DrawRow(30, narrow, s % 2, row, p, ctx).guardIntact);
      }
}

}  // namespace
