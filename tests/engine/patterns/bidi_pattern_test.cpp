// The bidirectional pattern: its columns, marks and labels by swath, row and
// head window, checked dot by dot against the positions of its layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/patterns/bidi_pattern.h"
#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_glyphs.h"
#include "tests/engine/patterns/dot_row_model.h"
#include "tests/engine/patterns/inked_label_fonts.h"
#include "tests/engine/patterns/pattern_row_fixture.h"
#include "tests/support/test_job.h"

namespace {

using dotmodel::Bytes;
using dotmodel::DotOf;
using dotmodel::DotRow;
using patternrows::Heads;

constexpr int kBpl = 640;  // 180 mm at 360 dpi: 2560 dots

JobProp Job(int bpl = kBpl) { return testjob::Job(360, 180, 4 * bpl, bpl, 360, 6, 1); }

Bytes Draw(uint8_t id, const PatternContext& ctx, int swath, int row, int plane, int bpl = kBpl) {
  Bytes line(bpl, 0);
  DrawPatternLine(line.data(), id, Job(bpl), swath, row, plane, bpl, 1, ctx);
  return line;
}

using BidiPattern = patternrows::DefaultBase;

TEST_F(BidiPattern, WorkedPositionsOfOneHeadAt360) {
  // pitch 640 / 19 = 33 bytes.
  struct Case {
    int swath, row;
    int barFirst, marker;  // dots
  };
  const Case cases[] = {
      {0, 60, 32, 75},        // column 0 in place
      {0, 99, 32, 75},
      {0, 141, 32, 75},
      {1, 60, 32 - 9, 75 - 9},                    // column 0 moved by -9
      {1, 120, 4 * (594 + 8) + 9, 2460},          // column 18 moved by +9: 2417 to 2424
      {1, 179, 4 * (594 + 8) + 9, 2460},
      {0, 70, 4 * (297 + 8), 4 * (297 + 18) + 3},  // column 9, the same in both swaths
      {1, 70, 4 * (297 + 8), 4 * (297 + 18) + 3},
  };
  for (const Case& c : cases) {
    const Bytes line = Draw(2, Heads(1), c.swath, c.row, 3);
    for (int d = c.barFirst - 1; d <= c.barFirst + 8; ++d)
      EXPECT_EQ(DotOf(line, d), d >= c.barFirst && d < c.barFirst + 8 ? 3 : 0)
          << "swath " << c.swath << " row " << c.row << " dot " << d;
    EXPECT_EQ(DotOf(line, c.marker), 3) << "marker, swath " << c.swath << " row " << c.row;
    EXPECT_EQ(DotOf(line, c.marker - 1), 0);
    EXPECT_EQ(DotOf(line, c.marker + 1), 0);
  }
  EXPECT_EQ(DotOf(Draw(2, Heads(1), 1, 120, 3), 2417), 3);
  EXPECT_EQ(DotOf(Draw(2, Heads(1), 1, 120, 3), 2424), 3);
}

TEST_F(BidiPattern, DotSizeGivesTheBytes) {
  for (uint8_t v : {uint8_t{1}, uint8_t{2}, uint8_t{3}}) {
    gBaseDotSize = v;
    const Bytes line = Draw(2, Heads(1), 0, 80, 3);
    const uint8_t full = static_cast<uint8_t>(v * 0x55);
    for (int i = 0; i < 19; ++i) {
      EXPECT_EQ(line[33 * i + 8], full) << int{v} << " column " << i;
      EXPECT_EQ(line[33 * i + 9], full);
      EXPECT_EQ(line[33 * i + 18], v);  // the marker in the fourth dot
    }
  }
  gBaseDotSize = 2;
  EXPECT_EQ(Draw(2, Heads(1), 0, 80, 3)[8], 0xAA);
  EXPECT_EQ(Draw(2, Heads(1), 0, 80, 3)[18], 0x02);
}

// The layout of the pattern in dots: rows counted in the used head window,
// labels on rows 0 to 59 of the first swath, the columns in place on rows
// 60 to 99 and 141 to 179 of the first swath and moved on rows 60 to 179 of
// the second.
Bytes Model(const PatternContext& ctx, int swath, int row, int plane, int bpl, uint8_t basePlane, uint8_t v) {
  DotRow out(bpl);
  if (plane != basePlane) return out.Pack();
  int r = row;
  if (ctx.headSel == 0) {
    if (ctx.whiteConfig) {
      if (row >= 180) return out.Pack();
    } else {
      if (row < 180) return out.Pack();
      r = row - 180;
    }
  }
  static const char* const labels[19] = {"+9", "+8", "+7", "+6", "+5", "+4", "+3", "+2", "+1", "0",
                                         "-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8", "-9"};
  const int pitch = bpl / 19;
  const bool even = swath % 2 == 0;
  if (r < 60) {
    if (even)
      for (int i = 0; i < 19; ++i) dotmodel::LabelCells(out, r, 4 * i * pitch + 10, 0, labels[i]);
    return out.Pack();
  }
  if (even && r >= 100 && r <= 140) return out.Pack();
  for (int i = 0; i < 19; ++i) {
    const int s = even ? 0 : i - 9;
    out.Run(4 * i * pitch + 32 + s, 8, v);
    out.Set(4 * i * pitch + 75 + s, v);
  }
  return out.Pack();
}

TEST_F(BidiPattern, EveryRowMatchesTheLayout) {
  dotmodel::InkedLabelFonts inked;
  struct Config {
    const char* name;
    PatternContext ctx;
  };
  const Config configs[] = {
      {"one head", Heads(1)}, {"both heads", Heads(2)}, {"both heads, white", Heads(2, true)}};
  struct Setting {
    int bpl;
    uint8_t plane, dot;
  };
  const Setting settings[] = {{kBpl, 3, 3}, {kBpl, 0, 2}, {504, 2, 1}};
  for (const Config& c : configs) {
    for (const Setting& st : settings) {
      gBaseColorPlane = st.plane;
      gBaseDotSize = st.dot;
      for (int swath = 0; swath < 4; ++swath) {
        for (int row = 0; row < static_cast<int>(c.ctx.nozzles); ++row) {
          for (int plane = 0; plane < 6; ++plane) {
            const Bytes got = Draw(2, c.ctx, swath, row, plane, st.bpl);
            const Bytes want = Model(c.ctx, swath, row, plane, st.bpl, st.plane, st.dot);
            ASSERT_EQ(got, want) << c.name << " bpl " << st.bpl << " swath " << swath << " row " << row
                                 << " plane " << plane << dotmodel::DiffDots(got, want);
          }
        }
      }
    }
  }
}

TEST_F(BidiPattern, LabelsStandOnTheirOwnRowsOnly) {
  dotmodel::InkedLabelFonts inked;
  // Both heads: the labels start on row 180 (row 0 of the left head); the
  // first label's "9" cell from dot 10, its "+" cell from dot 58.
  const Bytes top = Draw(2, Heads(2), 0, 180, 3);
  EXPECT_EQ(DotOf(top, 9), 0);
  EXPECT_EQ(DotOf(top, 10), 2);
  EXPECT_EQ(DotOf(top, 54), 2);
  EXPECT_EQ(DotOf(top, 55), 0);
  EXPECT_EQ(DotOf(top, 58), 2);
  EXPECT_EQ(Draw(2, Heads(2), 0, 202, 3), Draw(2, Heads(2), 0, 180, 3));
  EXPECT_EQ(Draw(2, Heads(2), 0, 203, 3), Bytes(kBpl, 0));
  EXPECT_EQ(Draw(2, Heads(2), 0, 0, 3), Bytes(kBpl, 0));
  // With a white configuration the pattern runs on rows 0 to 179.
  EXPECT_EQ(Draw(2, Heads(2, true), 0, 0, 3), top);
  EXPECT_EQ(Draw(2, Heads(2, true), 0, 180, 3), Bytes(kBpl, 0));
  // The second swath has no labels.
  EXPECT_EQ(Draw(2, Heads(1), 1, 10, 3), Bytes(kBpl, 0));
}

TEST_F(BidiPattern, EveryNumberOfTheFamilyDrawsTheSame) {
  for (uint8_t id : {uint8_t{3}, uint8_t{12}, uint8_t{13}, uint8_t{14}, uint8_t{15}, uint8_t{16}, uint8_t{17}})
    for (int swath : {0, 1})
      EXPECT_EQ(Draw(id, Heads(1), swath, 150, 3), Draw(2, Heads(1), swath, 150, 3)) << int{id};
  EXPECT_NE(Draw(2, Heads(1), 0, 150, 3), Bytes(kBpl, 0));
}

TEST_F(BidiPattern, EarlierLayoutPlacesItsThreeLines) {
  // 360 dpi: u 180, columns of 60 bytes, lines at bytes 15, 45 and 30 of a
  // column; medium dots (dotChoice 1) in the fourth place of the byte.
  const JobProp job = Job(1144);
  auto draw = [&](int swath, int row, int plane, int choice) {
    Bytes line(1144, 0);
    DrawBidiPatternOld(PatternLine(line.data(), 1144), job, swath, row, plane, 0, choice);
    return line;
  };
  struct Case {
    int swath, row;
    std::vector<int> lines;  // byte in the column
  };
  const Case cases[] = {{0, 100, {15, 30, 45}}, {0, 200, {30}}, {1, 100, {30}}, {1, 200, {15, 30, 45}}};
  for (const Case& c : cases) {
    DotRow want(1144);
    for (int k = 0; k < 19; ++k) {
      const int s = c.swath == 0 ? 0 : k - 9;
      for (int m : c.lines) want.Set(4 * (60 * k + m) + 3 + s, 2);
    }
    EXPECT_EQ(draw(c.swath, c.row, 3, 1), want.Pack()) << "swath " << c.swath << " row " << c.row;
  }
  EXPECT_EQ(draw(0, 100, 2, 1), Bytes(1144, 0)) << "plane 3 only";
  EXPECT_EQ(draw(0, 100, 3, 0)[15], 0x01);
  EXPECT_EQ(draw(0, 100, 3, 7)[15], 0x03);
  // The scale labels of the pattern glyphs on its first rows.
  dotmodel::InkedLabelFonts inked;
  BuildPatternGlyphs(360, 180);
  EXPECT_NE(draw(2, 5, 3, 1), Bytes(1144, 0));
  EXPECT_EQ(draw(2, 40, 3, 1), Bytes(1144, 0));
}

}  // namespace
