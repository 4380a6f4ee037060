// Mechanism line tests.
#include "engine/patterns/line_test_patterns.h"

#include "engine/patterns/bitmap_font.h"
#include "engine/patterns/pattern_glyphs.h"

namespace {

constexpr uint8_t kFull = 0xFF;
constexpr int32_t kHeadRows = 180;

// Each plane's block, plane 0 outermost: at the line's start or its end.
void LeftBlock(PatternLine line, int32_t plane) { line.Fill(10 * int64_t{plane}, 10, kFull); }
void RightBlock(PatternLine line, uint32_t bytesPerLine, int32_t plane) {
  line.Fill(int64_t{bytesPerLine} - 10 - 10 * int64_t{plane}, 10, kFull);
}

// Rung rows of the horizontal line test, by the row t inside a head's part:
// three rows every 15 (two for channel 6) outside the middle band 60 to 119.
bool RungRow(int32_t t, int32_t thick) {
  return (t < 60 || (t >= 120 && t < 168)) && t % 15 < thick;
}

}  // namespace

void DrawHoriLineTestPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                             uint32_t bytesPerLine, const PatternContext& ctx) {
  LeftBlock(line, plane);
  RightBlock(line, bytesPerLine, plane);
  const int32_t t = lineNo % kHeadRows;
  if (t >= 168) return;
  const bool head1 = lineNo >= kHeadRows;  // rows 180 to 359 are the left head's
  const int xdpi = static_cast<int>(job.XDPI), ydpi = static_cast<int>(job.YDPI);
  const bool ch1 = plane == ctx.colorOfChan[0] && RungRow(t, 3);
  const bool ch5 = plane == ctx.colorOfChan[4] && RungRow(t, 3);
  const bool ch6 = plane == ctx.colorOfChan[5] && RungRow(t, 2);
  for (int64_t j = 0; j < ctx.request.count; ++j) {
    const int64_t a = (head1 ? 260 : 60) + 400 * j;
    line.Store(a, kFull);
    line.Store(a + 60, kFull);
    if (ch1) {
      line.Fill(a, 20, kFull);
      line.Fill(a + 40, 20, kFull);
    }
    if (ch5) line.Fill(a + 16, 28, kFull);
    line.Store(a + 80, kFull);
    line.Store(a + 140, kFull);
    if (ch1) {
      line.Fill(a + 80, 20, kFull);
      line.Fill(a + 120, 20, kFull);
    }
    if (ch6) line.Fill(a + 96, 28, kFull);
    // Labels last: where a glyph lies over a frame byte, the glyph wins.
    static const char* const kLabels[6] = {"C1", "C5", "C1", "C1", "C6", "C1"};
    static const int kOffsets[6] = {0, 20, 40, 80, 100, 120};
    for (int k = 0; k < 6; ++k)
      DrawPatternText(line, t, static_cast<int>(a + kOffsets[k]), 75, kLabels[k], 7, xdpi, ydpi);
    DrawPatternText(line, t, static_cast<int>(a + 162), 50, swathNo % 2 == 0 ? ">>" : "<<", 7, xdpi, ydpi);
    g_labelFontCubic.DrawText(line, t, 4 * a + 720, 75, head1 ? "H1" : "H2", 0);
  }
}

namespace {

// One set of 36 positions in 9 groups of four, from dot x; the fourth of
// each group stays empty. Swaths 0 and 1 leave the marks out (swath 0 labels
// the groups on the set's rows 0 to 59), swath 2 prints them with a gap on
// rows 80 to 99, swath 3 moves group g by g - 6 dots. Returns the dot after
// the set.
int64_t DrawPlaneSet(PatternLine line, int32_t swathNo, int32_t t, int64_t x, int labelTop) {
  static const char* const kGroups[9] = {"0", "1", "2", "3", "4", "5", "6", "7", "8"};
  for (int n = 0; n < 36; ++n) {
    if ((swathNo == 0 || swathNo == 1) && t < 60) {
      if (n % 4 != 0) continue;
      if (swathNo == 0) g_labelFont.DrawText(line, t, x, labelTop, kGroups[n / 4], 6);
      x += 48;
      continue;
    }
    x += 5;
    if (n % 4 != 3) {
      if (swathNo == 2 && (t < 80 || t > 99)) SetDotRun(line, x, 1, 0xC0);
      else if (swathNo == 3) SetDotRun(line, x + n / 4 - 6, 1, 0xC0);
    }
    x += 7;
  }
  return x;
}

}  // namespace

void DrawVertPlaneTestPattern(PatternLine line, const JobProp& /*job*/, int32_t swathNo, int32_t lineNo,
                              int32_t plane, uint32_t bytesPerLine, const PatternContext& ctx) {
  // h 0: the left head's rows (or the left head alone), 1: the right head's.
  const int h = ctx.headSel == 0 ? (lineNo >= kHeadRows ? 0 : 1) : (ctx.headSel == 1 ? 0 : 1);
  const int32_t t = lineNo % kHeadRows;
  if (swathNo == 2) LeftBlock(line, plane);
  else if (swathNo == 3) RightBlock(line, bytesPerLine, plane);
  const bool sideLabels = swathNo == 0 && t >= 90 && t <= 149;
  for (int64_t i = 0; i < ctx.request.count; ++i) {
    const int64_t shift = 2724 * i + (h == 0 ? 1300 : 0);
    const int64_t xA = 290 + shift;
    int64_t x = plane == ctx.colorOfChan[5] ? DrawPlaneSet(line, swathNo, t, xA, 15) : xA + 432;
    if (sideLabels) g_labelFont.DrawText(line, t, x + 20, 90, "6", 6);
    const int64_t xB = 792 + shift;
    x = plane == ctx.colorOfChan[0] ? DrawPlaneSet(line, swathNo, t, xB, 0) : xB + 432;
    if (sideLabels) g_labelFont.DrawText(line, t, x + 80, 90, h == 0 ? "H1-1" : "H2-1", 6);
  }
}
