// The step, vertical test, line-ends, step fine-tune and gear-ratio rows,
// checked against the positions of their layouts: worked numbers byte by
// byte, every row of a swath dot by dot against a model written from the
// layouts, and the vertical test's repeats past the line (large counts).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_glyphs.h"
#include "engine/patterns/pattern_settings.h"
#include "engine/patterns/step_patterns.h"
#include "tests/engine/patterns/dot_row_model.h"
#include "tests/engine/patterns/inked_label_fonts.h"
#include "tests/engine/patterns/pattern_row_fixture.h"
#include "tests/support/test_job.h"

namespace {

using dotmodel::Bytes;
using dotmodel::DotOf;
using dotmodel::DotRow;
using patternrows::Heads;

// The job of pattern `id` as the pattern job sets it up (360 dpi across).
JobProp JobOf(uint8_t id, const PatternContext& ctx) {
  // Only the nozzle count, the board flag and the request reach the settings, so tests shape a
  // pattern's job through Heads() and ctx.request.
  PatternJobInputs in;
  in.nozzles = ctx.nozzles;
  in.boardQX = ctx.boardQX;
  in.request = ctx.request;
  PatternJobSettings s;
  // int{id} makes the failure message print the id as a number rather than as a character.
  EXPECT_EQ(PatternJobSettingsOf(id, in, &s), PatternJobRefusal::None) << int{id};
  return s.job;
}

Bytes StepDraw(uint8_t id, const JobProp& job, const PatternContext& ctx, int swath, int row, int plane) {
  // The line starts zeroed, so any byte the drawer leaves alone compares as 0 against the expected
  // row.
  Bytes line(job.BytesPerLine, 0);
  DrawPatternLine(line.data(), id, job, swath, row, plane, job.BytesPerLine, job.VsdMode, ctx);
  return line;
}

using StepPatterns = patternrows::DefaultBase;

TEST_F(StepPatterns, StepLinesAndGuides) {
  struct Case {
    uint8_t stepPass;
    uint32_t stepDistance;
    uint32_t height, bpl;
    std::vector<int> full;  // the two lines
  };
  // Each case gives step pass and distance, the expected height and bytes per line, and the two
  // solid rows: Q + D gives the second, 180 + 2880 = 3060 and 90 + 708 = 798.
  const Case cases[] = {
      {4, 1016, 3240, 536, {180, 3060}},  // YDPI 720: Q 180, D 2880
      {2, 500, 888, 536, {90, 798}},      // YDPI 360: Q 90, D 708
  };
  gBaseDotSize = 1;  // the lines are large dots whatever the base dot
  for (const Case& c : cases) {
    PatternContext ctx = Heads(1);
    ctx.request.stepPass = c.stepPass;
    ctx.request.stepDistance = c.stepDistance;
    const JobProp job = JobOf(4, ctx);
    // Height and width are asserted first, so a wrong job stops the case before thousands of row
    // comparisons.
    ASSERT_EQ(job.Height, c.height);
    ASSERT_EQ(job.BytesPerLine, c.bpl);
    for (uint32_t row = 0; row < job.Height; ++row) {
      Bytes want(c.bpl, 0);
      if (row == static_cast<uint32_t>(c.full[0]) || row == static_cast<uint32_t>(c.full[1])) {
        want.assign(c.bpl, 0xFF);
      } else {
        // Every other row carries the three guides: the first byte, the middle one (536 / 2 = 268)
        // and the last, each 0x03.
        want[0] = want[268] = want[535] = 0x03;
      }
      // Only plane 3 carries the lines; every row of the job is compared whole.
      ASSERT_EQ(StepDraw(4, job, ctx, 0, static_cast<int>(row), 3), want) << "row " << row;
    }
    // The other five planes stay empty even on a row that plane 3 fills.
    for (int plane : {0, 1, 2, 4, 5}) EXPECT_EQ(StepDraw(4, job, ctx, 0, c.full[0], plane), Bytes(c.bpl, 0));
  }
}

// The vertical test in dots, positions unbounded (128 bits): per repeat the
// arrows, then the marks of the swath; whatever lies past the line is lost.
Bytes VertTestModel(const PatternContext& ctx, int64_t bpl, int swath, int row, int plane) {
  DotRow out(bpl);
  // Planes 0 to 3 read head1Chan in reverse (plane 3 reads index 0, plane 0 reads index 3); planes
  // 4 and 5 read their own index.
  const int e = plane <= 3 ? ctx.head1Chan[3 - plane] : ctx.head1Chan[plane];
  // Rows below 180 take the low arrow and mark positions, the rest the high ones.
  const bool low = row < 180;
  // d starts at 15 and is multiplied by the count before each repeat, so repeat i uses spacing 15
  // * count^(i+1); with count 1 it stays 15, and __int128 keeps count 24's spacings exact where 64
  // bits would wrap.
  __int128 d = 15;
  // A byte outside [0, bpl) is dropped rather than clipped, so a mark or arrow whose start lies
  // past the line draws nothing.
  auto inLine = [&](__int128 byte) { return byte >= 0 && byte < bpl; };
  for (int i = 0; i < ctx.request.count; ++i) {
    d *= ctx.request.count;
    // With count 1 (d = 15) swath 0's low arrow starts at 7 * 15 = 105, the byte the worked test
    // reads.
    const __int128 arrow = swath == 0 ? (low ? 7 * d : 18 * d) : (low ? 29 * d : 40 * d);
    // Arrows belong to swaths 0 (">>") and 1 ("<<") only; the low one starts at row 90, the high
    // at row 270.
    if ((swath == 0 || swath == 1) && inLine(arrow))
      dotmodel::GlyphCells(out, row, static_cast<int64_t>(arrow), low ? 90 : 270, swath == 0 ? ">>" : "<<", 10);
    // Swaths 4 and up get no marks and no arrows, so their rows are all zero.
    if (swath > 3) continue;
    // Worked: channel 2 and d = 15 on swath 0, low row: b = 30, so 0xFF at 30, 31, 35 and 0x03 at
    // 40.
    __int128 b = __int128{e} * d;
    if (swath % 2 == 0)
      b += low ? 0 : 10 * d + 10;
    else
      b += low ? 320 : 10 * d + 330;
    for (__int128 at : {b, b + 1, b + 5})
      if (inLine(at)) out.Bytes4(static_cast<int64_t>(at), 1, 0xFF);
    if (inLine(b + 10)) out.Bytes4(static_cast<int64_t>(b + 10), 1, 0x03);
  }
  return out.Pack();
}

TEST_F(StepPatterns, VerticalTestWorkedMarks) {
  dotmodel::InkedLabelFonts inked;
  // The arrow glyphs are built at 360 by 180 before drawing; the ">>" bytes checked below come
  // from them.
  BuildPatternGlyphs(360, 180);
  PatternContext ctx = Heads(1);
  ctx.request.count = 1;
  ctx.head1Chan[0] = 2;  // plane 3 on channel position 2
  const JobProp job = JobOf(7, ctx);
  const Bytes row100 = StepDraw(7, job, ctx, 0, 100, 3);
  for (int b : {30, 31, 35}) EXPECT_EQ(row100[b], 0xFF) << b;
  EXPECT_EQ(row100[40], 0x03);
  EXPECT_EQ(row100[105], 0xAA) << "\">>\" from byte 105";
  EXPECT_EQ(StepDraw(7, job, ctx, 0, 90, 3)[105], 0xAA);
  // Row 89 lies just above the arrow, so byte 105 is empty there.
  EXPECT_EQ(StepDraw(7, job, ctx, 0, 89, 3)[105], 0x00);
  // With count 0 the repeat loop never runs.
  ctx.request.count = 0;
  EXPECT_EQ(StepDraw(7, job, ctx, 0, 100, 3), Bytes(job.BytesPerLine, 0)) << "count 0 draws nothing";
}

TEST_F(StepPatterns, VerticalTestRowsMatchTheUnboundedLayout) {
  dotmodel::InkedLabelFonts inked;
  BuildPatternGlyphs(360, 180);
  struct Case {
    const char* name;
    uint8_t count;
    int heads;
    uint8_t plane3Chan;
  };
  // 24 is the widest count whose line fits the row buffer (34,016 bytes);
  // its spacings pass the line from the third repeat on and overflow 64
  // bits long before the 24th.
  const Case cases[] = {{"count 1", 1, 1, 2},        {"count 2", 2, 2, 0},
                        {"count 3", 3, 1, 5},        {"no channel", 1, 1, 0xFF},
                        {"count 24, one head", 24, 1, 0}, {"count 24, both heads", 24, 2, 3}};
  for (const Case& c : cases) {
    PatternContext ctx = Heads(c.heads);
    ctx.request.count = c.count;
    // Identity channel map, then plane 3's channel set per case; 0xFF stands for no channel.
    for (uint8_t n = 0; n < 8; ++n) ctx.head1Chan[n] = n;
    ctx.head1Chan[0] = c.plane3Chan;
    const JobProp job = JobOf(7, ctx);
    if (c.count == 24) {
      ASSERT_EQ(job.BytesPerLine, 34016u);
    }
    // The rows sit on both sides of 90, 180 and 270, where arrows start and the low layout gives
    // way to the high.
    const int rows[] = {0, 89, 90, 100, 153, 154, 179, 180, 269, 270, 300, 333, 334, 359};
    for (int swath = 0; swath < 8; ++swath)
      for (int row : rows) {
        // Rows past the head's nozzles are skipped, so one head is checked only on the rows it
        // has.
        if (row >= static_cast<int>(ctx.nozzles)) continue;
        for (int plane = 0; plane < 6; ++plane) {
          const Bytes got = StepDraw(7, job, ctx, swath, row, plane);
          const Bytes want = VertTestModel(ctx, job.BytesPerLine, swath, row, plane);
          ASSERT_EQ(got, want) << c.name << " swath " << swath << " row " << row << " plane " << plane
                               << dotmodel::DiffDots(got, want);
        }
      }
  }
}

TEST_F(StepPatterns, LineEndsOnTheFirstAndLastRowInEveryPlane) {
  const JobProp job = testjob::Job(360, 180, 4 * 1072, 1072, 180, 6, 1);
  for (int plane = 0; plane < 6; ++plane)
    for (int row : {0, 1, 178, 179}) {
      Bytes want(1072, 0);
      // Only the first and last rows draw, and only their first and last bytes.
      if (row == 0 || row == 179) want[0] = want[1071] = 0xFF;
      EXPECT_EQ(StepDraw(10, job, Heads(1), 0, row, plane), want) << "row " << row << " plane " << plane;
      // Pattern 11 on swath 3 is expected to match pattern 10 on swath 0 byte for byte.
      EXPECT_EQ(StepDraw(11, job, Heads(1), 3, row, plane), want);
    }
}

// The step fine-tune layouts in dots, rows counted in the used head window.
Bytes FinetuneModel(const PatternContext& ctx, bool twoSwathForm, int64_t bpl, int swath, int lineNo, int plane) {
  DotRow out(bpl);
  // Only the base colour plane draws; the plane is read at call time, so changing gBaseColorPlane
  // moves the whole layout.
  if (plane != gBaseColorPlane.load()) return out.Pack();
  int row = lineNo;
  // With headSel 0 half the window is used: white uses rows below 180; otherwise rows from 180 on,
  // renumbered from 0 (202 becomes 22).
  if (ctx.headSel == 0) {
    if (ctx.whiteConfig ? lineNo >= 180 : lineNo < 180) return out.Pack();
    if (!ctx.whiteConfig) row -= 180;
  }
  static const char* const labels[11] = {"-5", "-4", "-3", "-2", "-1", "0", "+1", "+2", "+3", "+4", "+5"};
  // Nineteen blocks of w bytes; at 640 w = 33, and a bar is w - w / 5 = 27 bytes, block 0 covering
  // 0 to 26.
  const int64_t w = bpl / 19;
  auto bar = [&](int block) { out.Bytes4(block * w, w - w / 5, 0xFF); };
  if (!twoSwathForm) {
    if (swath % 4 == 0) {
      if (row >= 1 && row <= 59)
        for (int k = 0; k < 11; ++k) dotmodel::LabelCells(out, row, 4 * k * w + 20, 20, labels[k]);
      for (int j = 1; j <= 3; ++j)
        if (row >= 45 * j + 17 && row <= 45 * j + 27) bar(row - (45 * j + 22) + 5);
      // The band: 12 bytes from 12w, 396 to 407 at w = 33.
      out.Bytes4(12 * w, 12, 0xFF);
    } else if (row == 22) {
      // A crossing swath draws one line over blocks 0 to 10 on row 22 (0 to 362 at w = 33).
      out.Bytes4(0, 11 * w, 0xFF);
    }
    // Rows 0 to 44 get two 12-byte patches right of the band, even rows 0xCC and 0x88, odd rows
    // 0x33 and 0x22.
    if (row <= 44) {
      out.Bytes4(12 * w + 12, 12, row % 2 ? 0x33 : 0xCC);
      out.Bytes4(12 * w + 24, 12, row % 2 ? 0x22 : 0x88);
    }
  } else if (swath % 2 == 0) {
    if (row >= 1 && row <= 119)
      for (int k = 0; k < 11; ++k) dotmodel::LabelCells(out, row, 4 * k * w + 20, 80, labels[k]);
    if (row >= 152 && row <= 162) bar(row - 157 + 5);
  } else if (row == 22) {
    out.Bytes4(0, 11 * w, 0xFF);
  }
  return out.Pack();
}

TEST_F(StepPatterns, FinetuneRowsMatchTheLayout) {
  dotmodel::InkedLabelFonts inked;
  struct Config {
    const char* name;
    PatternContext ctx;
  };
  const Config configs[] = {{"one head", Heads(1)}, {"both heads", Heads(2)}, {"both heads, white", Heads(2, true)}};
  // The board flag picks the form: 2 swaths and twice the nozzles of height, or 8 swaths and eight
  // times.
  for (bool qx : {false, true}) {
    for (const Config& c : configs) {
      PatternContext ctx = c.ctx;
      ctx.boardQX = qx;
      for (uint8_t base : {uint8_t{3}, uint8_t{1}}) {
        gBaseColorPlane = base;
        JobProp job = JobOf(28, ctx);
        ASSERT_EQ(job.Height, (qx ? 2 : 8) * ctx.nozzles);
        // Besides the job's own width, 504 checks that the blocks scale with the line (504 / 19 =
        // 26).
        const uint32_t widths[] = {job.BytesPerLine, 504};
        for (uint32_t bpl : widths) {
          job.BytesPerLine = bpl;
          for (int swath = 0; swath < (qx ? 2 : 8); ++swath)
            for (int row = 0; row < static_cast<int>(ctx.nozzles); ++row)
              for (int plane = 0; plane < 6; ++plane) {
                const Bytes got = StepDraw(28, job, ctx, swath, row, plane);
                const Bytes want = FinetuneModel(ctx, qx, bpl, swath, row, plane);
                ASSERT_EQ(got, want) << c.name << (qx ? " QX" : "") << " bpl " << bpl << " swath " << swath
                                     << " row " << row << " plane " << plane << dotmodel::DiffDots(got, want);
              }
        }
      }
    }
  }
}

TEST_F(StepPatterns, FinetuneWorkedBytesAt640) {
  PatternContext ctx = Heads(1);
  const JobProp job = JobOf(28, ctx);
  ASSERT_EQ(job.BytesPerLine, 640u);  // W = 33
  auto runs = [](const Bytes& line) {
    std::vector<std::pair<int, int>> out;  // [first, last] of nonzero runs
    for (int i = 0; i < static_cast<int>(line.size()); ++i)
      if (line[i] && (out.empty() || out.back().second != i - 1)) out.emplace_back(i, i);
      else if (line[i]) out.back().second = i;
    return out;
  };
  using Runs = std::vector<std::pair<int, int>>;
  // Row 62 of a staircase swath: block 0's bar, the band, no patches.
  EXPECT_EQ(runs(StepDraw(28, job, ctx, 0, 62, 3)), (Runs{{0, 26}, {396, 407}}));
  // Row 72 is 5 past the centre 67, so block 10: 330 to 356.
  EXPECT_EQ(runs(StepDraw(28, job, ctx, 0, 72, 3)), (Runs{{330, 356}, {396, 407}}));
  // Swath 4 is a staircase swath too (4 % 4 == 0); row 67 is the centre, block 5: 165 to 191.
  EXPECT_EQ(runs(StepDraw(28, job, ctx, 4, 67, 3)), (Runs{{165, 191}, {396, 407}})) << "block 5 only";
  // Row 22 of a crossing swath: the line and the two patches.
  EXPECT_EQ(runs(StepDraw(28, job, ctx, 1, 22, 3)), (Runs{{0, 362}, {408, 431}}));
  const Bytes patches = StepDraw(28, job, ctx, 1, 44, 3);
  // Row 44 is even: the patches hold 0xCC from 408 and 0x88 from 420.
  EXPECT_EQ(patches[408], 0xCC);
  EXPECT_EQ(patches[420], 0x88);
  EXPECT_EQ(StepDraw(28, job, ctx, 1, 43, 3)[419], 0x33);
  EXPECT_EQ(StepDraw(28, job, ctx, 1, 43, 3)[431], 0x22);
  // Row 45 is past the patches and is not row 22, so the crossing swath draws nothing there.
  EXPECT_EQ(StepDraw(28, job, ctx, 1, 45, 3), Bytes(640, 0));
  // Both heads: row 202 of swath 1 is row 22.
  PatternContext two = Heads(2);
  const JobProp job2 = JobOf(28, two);
  EXPECT_EQ(runs(StepDraw(28, job2, two, 1, 202, 3)), (Runs{{0, 362}, {408, 431}}));
  // Both heads without white leave rows below 180 blank.
  EXPECT_EQ(StepDraw(28, job2, two, 1, 22, 3), Bytes(640, 0));
}

TEST_F(StepPatterns, GearLinesAndStemsPerPlane) {
  for (int heads : {1, 2}) {
    const PatternContext ctx = Heads(heads);
    const JobProp job = JobOf(32, ctx);
    const int64_t bpl = job.BytesPerLine;
    for (int swath = 0; swath < 2; ++swath)
      for (int row = 0; row < static_cast<int>(ctx.nozzles); ++row)
        for (int plane = 0; plane < 6; ++plane) {
          DotRow want(bpl);
          if (row < 180) {
            // Row 90 holds each plane's 100-byte line at 120 * plane.
            if (row == 90) want.Bytes4(120 * plane, 100, 0xFF);
            // Swath 0 puts the stems below the line, swath 1 above it, both in the line's middle
            // byte.
            if ((swath == 0 && row > 90) || (swath == 1 && row < 90)) want.Bytes4(120 * plane + 50, 1, 0x3C);
          }
          ASSERT_EQ(StepDraw(32, job, ctx, swath, row, plane), want.Pack())
              << heads << " heads swath " << swath << " row " << row << " plane " << plane;
        }
  }
  // Plane 5: the line on bytes 600 to 699, the stem on byte 650.
  const PatternContext one = Heads(1);
  const Bytes line = StepDraw(32, JobOf(32, one), one, 0, 90, 5);
  EXPECT_EQ(line[599], 0);
  EXPECT_EQ(line[600], 0xFF);
  EXPECT_EQ(line[699], 0xFF);
  EXPECT_EQ(line[700], 0);
  EXPECT_EQ(StepDraw(32, JobOf(32, one), one, 0, 91, 5)[650], 0x3C);
}

TEST_F(StepPatterns, EarlierBarLayout) {
  const JobProp job = testjob::Job(360, 720, 4 * 640, 640, 1440, 6, 4);
  auto draw = [&](int swath, int row, int plane) {
    Bytes line(640, 0);
    DrawStepBarsOld(PatternLine(line.data(), 640), job, swath, row, plane);
    return line;
  };
  // D = 33: bar i covers bytes 33 (i + 9) to 33 (i + 10) - 7 on rows 120 + i
  // to 131 + i of swath 0's rows 540 on.
  for (int r : {111, 120, 125, 140}) {
    Bytes want(640, 0);
    for (int i = -9; i <= 9; ++i)
      if (r >= 120 + i && r <= 131 + i)
        for (int b = 33 * (i + 9); b <= 33 * (i + 10) - 7; ++b) want[b] = 0xFF;
    EXPECT_EQ(draw(0, 540 + r, 3), want) << r;
  }
  Bytes across(640, 0);
  for (int b = 0; b <= 19 * 33 - 7; ++b) across[b] = 0xFF;
  // On swath 1 row 485 the nineteen bars join into one run from 0 to 620.
  EXPECT_EQ(draw(1, 360 + 125, 3), across);
  EXPECT_EQ(draw(1, 360 + 125, 2), Bytes(640, 0));
  // Swath 0 draws bars only from row 540 on, so row 125 stays empty.
  EXPECT_EQ(draw(0, 125, 3), Bytes(640, 0));
}

}  // namespace
