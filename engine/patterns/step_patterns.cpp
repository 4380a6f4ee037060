#include "engine/patterns/step_patterns.h"

#include "engine/patterns/bitmap_font.h"
#include "engine/patterns/nozzle_patterns.h"
#include "engine/patterns/pattern_glyphs.h"

namespace {

constexpr uint8_t kFullDots = 0xFF;  // four large dots
constexpr uint8_t kLastDot = 0x03;   // one large dot, last in its byte

// A repeat spacing beyond every line: from here on a position only matters
// in that it is past the line, and products of it with a channel position
// or a small factor still fit 64 bits.
constexpr int64_t kBeyondAnyLine = int64_t{1} << 40;

int64_t SaturatingTimes(int64_t d, int64_t factor) {
  if (factor != 0 && d > kBeyondAnyLine / factor) return kBeyondAnyLine;
  return d * factor;
}

// Pattern glyph text whose first cell may lie anywhere; a text starting
// past the line draws nothing, as every cell lies further right.
void TextAt(PatternLine line, int32_t lineNo, int64_t firstByte, int topLine, const char* text, const JobProp& job) {
  if (firstByte >= line.BytesPerLine()) return;
  DrawPatternText(line, lineNo, static_cast<int>(firstByte), topLine, text, 10, static_cast<int>(job.XDPI),
                  static_cast<int>(job.YDPI));
}

// Rows of a swath as the fine-tune patterns count them: both heads use one
// half of the 360 rows (the left head's, or rows 0 to 179 with white);
// false for a row outside it and for every plane but the base plane.
bool FinetuneRow(const PatternContext& ctx, int32_t plane, int32_t lineNo, int32_t* row) {
  if (plane != gBaseColorPlane.load()) return false;
  if (ctx.headSel == 0) {
    if (ctx.whiteConfig) {
      if (lineNo >= 180) return false;
    } else {
      if (lineNo < 180) return false;
      lineNo -= 180;
    }
  }
  *row = lineNo;
  return true;
}

const char* const kFinetuneLabels[11] = {"-5", "-4", "-3", "-2", "-1", "0", "+1", "+2", "+3", "+4", "+5"};

void FinetuneLabels(PatternLine line, int32_t row, int64_t w, int topLine) {
  for (int k = 0; k < 11; ++k) g_labelFont.DrawText(line, row, 4 * k * w + 20, topLine, kFinetuneLabels[k], 0);
}

// The staircase bar of block k: the block's bytes less its last fifth.
void FinetuneBar(PatternLine line, int64_t w, int64_t k) { line.Fill(k * w, w - w / 5, kFullDots); }

}  // namespace

void DrawStepPattern(PatternLine line, const JobProp& job, int32_t /*swathNo*/, int32_t lineNo, int32_t plane,
                     const PatternContext& ctx) {
  if (plane != gBaseColorPlane.load()) return;
  const uint32_t ydpi = job.YDPI;
  const uint32_t d = ctx.request.stepDistance * ydpi / 254;
  const uint32_t q = (ydpi * 127 / 254) / 2;
  const int64_t bpl = line.BytesPerLine();
  if (static_cast<uint32_t>(lineNo) == q || static_cast<uint32_t>(lineNo) == d + q) {
    line.Fill(0, bpl, kFullDots);  // large dots whatever the base dot size
    return;
  }
  line.Store(0, kLastDot);
  line.Store(bpl / 2, kLastDot);
  line.Store(bpl - 1, kLastDot);
}

void DrawVertTestPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                         const PatternContext& ctx) {
  const int64_t count = ctx.request.count;
  const bool lower = lineNo < 180;  // the nozzle rows below 180, else 180 and on
  const int64_t e = NozzlePatternChannel(ctx, plane);
  int64_t d = 15;
  for (int64_t i = 0; i < count; ++i) {
    d = SaturatingTimes(d, count);
    if (swathNo == 0)
      TextAt(line, lineNo, lower ? 7 * d : 18 * d, lower ? 90 : 270, ">>", job);
    else if (swathNo == 1)
      TextAt(line, lineNo, lower ? 29 * d : 40 * d, lower ? 90 : 270, "<<", job);
    if (swathNo < 0 || swathNo > 3) continue;
    const bool forward = swathNo % 2 == 0;
    int64_t b;
    if (forward)
      b = lower ? e * d : e * d + 10 * d + 10;
    else
      b = lower ? e * d + 320 : e * d + 10 * d + 330;
    line.Store(b, kFullDots);
    line.Store(b + 1, kFullDots);
    line.Store(b + 5, kFullDots);
    line.Store(b + 10, kLastDot);
  }
}

void DrawLineEndsPattern(PatternLine line, const JobProp& job, int32_t /*swathNo*/, int32_t lineNo,
                         int32_t /*plane*/) {
  if (lineNo != 0 && static_cast<int64_t>(lineNo) != int64_t{job.YDPI} - 1) return;
  line.Store(0, kFullDots);
  line.Store(line.BytesPerLine() - 1, kFullDots);
}

void DrawStepFinetunePattern(PatternLine line, const JobProp& /*job*/, int32_t swathNo, int32_t lineNo,
                             int32_t plane, const PatternContext& ctx) {
  int32_t row;
  if (!FinetuneRow(ctx, plane, lineNo, &row)) return;
  const int64_t w = line.BytesPerLine() / 19;
  if (swathNo % 4 == 0) {
    if (row >= 1 && row <= 59) FinetuneLabels(line, row, w, 20);
    for (int j = 1; j <= 3; ++j)
      for (int i = -5; i <= 5; ++i)
        if (row == 45 * j + 22 + i) FinetuneBar(line, w, i + 5);
    line.Fill(12 * w, 12, kFullDots);  // the band right of the vernier
  } else if (row == 22) {
    line.Fill(0, 11 * w, kFullDots);  // the crossing line
  }
  if (row >= 0 && row <= 44) {
    const bool even = row % 2 == 0;
    line.Fill(12 * w + 12, 12, even ? 0xCC : 0x33);  // large dots, checkerboard
    line.Fill(12 * w + 24, 12, even ? 0x88 : 0x22);  // medium dots, checkerboard
  }
}

void DrawStepFinetunePattern2(PatternLine line, const JobProp& /*job*/, int32_t swathNo, int32_t lineNo,
                              int32_t plane, const PatternContext& ctx) {
  int32_t row;
  if (!FinetuneRow(ctx, plane, lineNo, &row)) return;
  const int64_t w = line.BytesPerLine() / 19;
  if (swathNo % 2 == 0) {
    if (row >= 1 && row <= 119) FinetuneLabels(line, row, w, 80);
    for (int i = -5; i <= 5; ++i)
      if (row == 135 + 22 + i) FinetuneBar(line, w, i + 5);
  } else if (row == 22) {
    line.Fill(0, 11 * w, kFullDots);
  }
}

void DrawStepGearPattern(PatternLine line, const JobProp& /*job*/, int32_t swathNo, int32_t lineNo, int32_t plane,
                         const PatternContext& ctx) {
  if (ctx.headSel == 0 && lineNo >= 180) return;
  const int32_t r = lineNo % 180;
  const int64_t column = 120 * int64_t{plane};
  if (r == 90) line.Fill(column, 100, kFullDots);
  if ((swathNo == 0 && r >= 91 && r <= 179) || (swathNo == 1 && r >= 0 && r <= 89)) line.Store(column + 50, 0x3C);
}

void DrawStepBarsOld(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane) {
  if (plane != 3) return;
  const int64_t d = line.BytesPerLine() / 19;
  if (swathNo == 0 && lineNo >= 540 && lineNo <= 719) {
    const int32_t r = lineNo - 540;
    for (int i = -9; i <= 9; ++i)
      if (r >= 120 + i && r <= 131 + i) line.Fill(d * (i + 9), d - d / 5, kFullDots);
  } else if (swathNo == 1 && lineNo >= 360 && lineNo <= 539) {
    const int32_t r = lineNo - 360;
    if (r >= 120 && r <= 131) line.Fill(0, 19 * d - d / 5, kFullDots);
    if (r < 60)
      DrawScaleLabels9(line, r, 2, 0, static_cast<uint16_t>(d), static_cast<int>(d / 4), static_cast<int>(job.XDPI),
                       static_cast<int>(job.YDPI));
  }
}
