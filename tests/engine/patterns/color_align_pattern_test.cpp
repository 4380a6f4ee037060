// The channel registration rows: the head window, the scale and channel
// labels, the reference and compared marks of each swath's two channels,
// checked dot by dot against the block layout, and the worked bytes of a
// 140 mm line at 360 dpi.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/patterns/color_align_pattern.h"
#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_glyphs.h"
#include "engine/settings/pattern_request.h"
#include "tests/engine/patterns/dot_row_model.h"
#include "tests/engine/patterns/inked_label_fonts.h"
#include "tests/engine/patterns/pattern_row_fixture.h"
#include "tests/support/test_job.h"

namespace {

using dotmodel::Bytes;
using dotmodel::DotOf;
using dotmodel::DotRow;
using patternrows::Heads;

constexpr int kAlignBpl = 496;  // 140 mm at 360 dpi; block pitch 22

JobProp AlignJob(int bpl = kAlignBpl) { return testjob::Job(360, 180, 4 * bpl, bpl, 540, 6, 1); }

Bytes AlignDraw(uint8_t id, const PatternContext& ctx, int swath, int row, int plane, int bpl = kAlignBpl) {
  Bytes line(bpl, 0);
  DrawPatternLine(line.data(), id, AlignJob(bpl), swath, row, plane, bpl, 1, ctx);
  return line;
}

using ColorAlign = patternrows::DefaultBase;

// The layout in dots: block k's reference bar on its dots 32 to 39 and dot
// 75, the compared ones moved by k - 9; rows counted in the chosen head's
// window.
Bytes AlignModel(const PatternContext& ctx, uint8_t patternHead, int swath, int lineNo, int plane, int bpl) {
  DotRow out(bpl);
  int row = lineNo;
  if (ctx.headSel == 0) {
    if (patternHead == 1) {
      if (row < 180) return out.Pack();
      row -= 180;
    } else if (patternHead == 2 && row >= 180) {
      return out.Pack();
    }
  }
  static const char* const scale[19] = {"+9", "+8", "+7", "+6", "+5", "+4", "+3", "+2", "+1", "0",
                                        "-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8", "-9"};
  static const char* const left[6] = {"CH11", "CH10", "CH9", "CH8", "CH7", "CH6"};
  static const char* const other[6] = {"CH5", "CH4", "CH3", "CH2", "CH1", "CH0"};
  const int base = gBaseColorPlane.load(), v = gBaseDotSize.load();
  const int p = (bpl - bpl / 8) / 19;
  if (row < 50) {
    if (plane == base)
      for (int k = 0; k < 19; ++k) dotmodel::LabelCells(out, row, 4 * k * p, 0, scale[k]);
    return out.Pack();
  }
  const char* const* names = patternHead == 1 ? left : other;
  if (plane == base) {
    if (row >= 60 && row <= 109) dotmodel::LabelCells(out, row, 4 * (bpl - 3 * p), 60, names[2 * swath]);
    if (row >= 120) dotmodel::LabelCells(out, row, 4 * (bpl - 3 * p), 120, names[2 * swath + 1]);
  }
  auto marks = [&](bool moved) {
    for (int k = 0; k < 19; ++k) {
      const int o = moved ? k - 9 : 0;
      out.Run(4 * k * p + 32 + o, 8, static_cast<uint8_t>(v));
      out.Set(4 * k * p + 75 + o, static_cast<uint8_t>(v));
    }
  };
  if (plane == ctx.colorOfChan[0]) marks(false);
  if (row <= 109 && plane == ctx.colorOfChan[2 * swath]) marks(true);
  if (row >= 120 && row <= 179 && plane == ctx.colorOfChan[2 * swath + 1]) marks(true);
  return out.Pack();
}

TEST_F(ColorAlign, EveryRowMatchesTheLayout) {
  dotmodel::InkedLabelFonts inked;
  struct Config {
    const char* name;
    int heads;
    uint8_t patternHead;
    uint8_t colorOfChan[6];
    uint8_t base, dot;
    int bpl;
  };
  const Config configs[] = {
      {"one head", 1, 1, {3, 2, 1, 0, 4, 5}, 3, 3, kAlignBpl},
      {"one head, right", 1, 2, {3, 2, 1, 0, 4, 5}, 0, 2, 640},
      {"both heads, left", 2, 1, {3, 2, 1, 0, 4, 5}, 3, 3, kAlignBpl},
      {"both heads, right", 2, 2, {2, 3, 1, 1, 4, 5}, 2, 1, kAlignBpl},  // channels 2, 3 on one plane
      {"both heads, no choice", 2, 3, {5, 4, 3, 2, 1, 0}, 4, 3, 712},
  };
  for (const Config& c : configs) {
    PatternContext ctx = Heads(c.heads);
    std::copy(c.colorOfChan, c.colorOfChan + 6, ctx.colorOfChan);
    gPatternHeadSel = c.patternHead;
    gBaseColorPlane = c.base;
    gBaseDotSize = c.dot;
    for (uint8_t id : {uint8_t{18}, uint8_t{19}})
      for (int swath = 0; swath < 3; ++swath)
        for (int row = 0; row < static_cast<int>(ctx.nozzles); ++row)
          for (int plane = 0; plane < 6; ++plane) {
            const Bytes got = AlignDraw(id, ctx, swath, row, plane, c.bpl);
            const Bytes want = AlignModel(ctx, c.patternHead, swath, row, plane, c.bpl);
            ASSERT_EQ(got, want) << c.name << " id " << int{id} << " swath " << swath << " row " << row
                                 << " plane " << plane << dotmodel::DiffDots(got, want);
          }
  }
}

TEST_F(ColorAlign, WorkedBlocksOfA140mmLine) {
  // One head, swath 0: the lower row compares channel 1 (plane 2).
  const PatternContext ctx = Heads(1);
  const Bytes line = AlignDraw(18, ctx, 0, 130, 2);
  // Block 0 ("+9"): bar on dots 23 to 30, dot 66.
  for (int d = 22; d <= 31; ++d) EXPECT_EQ(DotOf(line, d), d >= 23 && d <= 30 ? 3 : 0) << d;
  EXPECT_EQ(DotOf(line, 66), 3);
  // Block 9 ("0"): where the reference marks are.
  const int b9 = 4 * 9 * 22;
  for (int d = b9 + 32; d <= b9 + 39; ++d) EXPECT_EQ(DotOf(line, d), 3);
  EXPECT_EQ(DotOf(line, b9 + 75), 3);
  // Block 18 ("-9"): dots 41 to 48 and 84 of the block, bytes 406 to 408 and 417.
  EXPECT_EQ(line[406], 0x3F);
  EXPECT_EQ(line[407], 0xFF);
  EXPECT_EQ(line[408], 0xC0);
  EXPECT_EQ(line[417], 0xC0);
  // The reference channel (plane 3) on the same row, block 0 in place.
  const Bytes ref = AlignDraw(18, ctx, 0, 130, 3);
  EXPECT_EQ(ref[8], 0xFF);
  EXPECT_EQ(ref[9], 0xFF);
  EXPECT_EQ(ref[18], 0x03);
  // Row 55 has both mark sets and no channel label, row 115 the reference only.
  EXPECT_NE(AlignDraw(18, ctx, 0, 55, 3)[8], 0);
  EXPECT_EQ(AlignDraw(18, ctx, 0, 55, 3)[430], 0);
  EXPECT_EQ(AlignDraw(18, ctx, 1, 115, 1), Bytes(kAlignBpl, 0));
  EXPECT_NE(AlignDraw(18, ctx, 1, 115, 3), Bytes(kAlignBpl, 0));
  // A plane neither labelled nor reference nor compared prints nothing.
  EXPECT_EQ(AlignDraw(18, ctx, 0, 130, 5), Bytes(kAlignBpl, 0));
}

TEST_F(ColorAlign, BothHeadsUseTheChosenHeadsRows) {
  PatternContext ctx = Heads(2);
  gPatternHeadSel = 1;
  for (int plane = 0; plane < 6; ++plane)
    for (int row : {0, 50, 130, 179}) EXPECT_EQ(AlignDraw(18, ctx, 1, row, plane), Bytes(kAlignBpl, 0));
  // Row 230 of swath 1 is row 50: the reference marks and channel 2's.
  PatternContext one = Heads(1);
  EXPECT_EQ(AlignDraw(18, ctx, 1, 230, 3), AlignDraw(18, one, 1, 50, 3));
  EXPECT_EQ(AlignDraw(18, ctx, 1, 230, 1), AlignDraw(18, one, 1, 50, 1));
  EXPECT_NE(AlignDraw(18, ctx, 1, 230, 1), Bytes(kAlignBpl, 0));
  gPatternHeadSel = 2;
  for (int row : {180, 230, 359}) EXPECT_EQ(AlignDraw(19, ctx, 1, row, 3), Bytes(kAlignBpl, 0));
  EXPECT_NE(AlignDraw(19, ctx, 1, 50, 3), Bytes(kAlignBpl, 0));
}

TEST_F(ColorAlign, EarlierLayoutOneChannelPerCycle) {
  dotmodel::InkedLabelFonts inked;
  BuildPatternGlyphs(360, 180);
  const JobProp job = AlignJob();
  auto draw = [&](const PatternContext& ctx, int swath, int row, int plane) {
    Bytes line(kAlignBpl, 0);
    DrawColorAlignPatternOld(PatternLine(line.data(), kAlignBpl), job, swath, row, plane, ctx);
    return line;
  };
  auto marks = [](bool moved) {
    DotRow out(kAlignBpl);
    for (int k = 0; k < 19; ++k) {
      const int o = moved ? k - 9 : 0;
      out.Run(4 * k * 22 + 32 + o, 8, 3);
      out.Set(4 * k * 22 + 75 + o, 3);
    }
    return out.Pack();
  };
  // One head: swath 1 prints channel 0 (plane 3, also the reference plane:
  // the compared marks, stored last, replace the reference bytes).
  const PatternContext one = Heads(1);
  EXPECT_EQ(draw(one, 0, 100, 3), Bytes(kAlignBpl, 0)) << "even swaths print nothing";
  EXPECT_EQ(draw(one, 1, 130, 3), marks(true));
  EXPECT_EQ(draw(one, 3, 130, 2), marks(true)) << "swath 3: channel 1";
  EXPECT_EQ(draw(one, 3, 130, 3), Bytes(kAlignBpl, 0));
  EXPECT_EQ(draw(one, 3, 150, 3), marks(false));
  // The scale labels on the first rows of plane 3, the channel label beside
  // the blocks from row 60.
  EXPECT_NE(draw(one, 1, 5, 3), Bytes(kAlignBpl, 0));
  const Bytes label = draw(one, 1, 60, 3);
  EXPECT_EQ(label[18 * 22 + 11 + 2], 0xAA);
  // Both heads: swath 1 labels and reference marks on the left head's rows,
  // swath 3 the compared marks.
  const PatternContext two = Heads(2);
  gPatternHeadSel = 3;
  EXPECT_EQ(draw(two, 1, 180 + 110, 3), Bytes(kAlignBpl, 0));
  EXPECT_EQ(draw(two, 1, 180 + 150, 3), marks(false));
  EXPECT_EQ(draw(two, 3, 100, 3), marks(true));
  gPatternHeadSel = 1;
  EXPECT_EQ(draw(two, 3, 100, 3), Bytes(kAlignBpl, 0));
  EXPECT_EQ(draw(two, 3, 240, 3), marks(true));
}

}  // namespace
