// Head spacing patterns.
#include "engine/patterns/spacing_patterns.h"

#include "engine/patterns/bitmap_font.h"
#include "engine/patterns/pattern_glyphs.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"

namespace {

constexpr uint8_t kFull = 0xFF;  // four large dots
constexpr uint8_t kLarge = 0xC0;  // SetDotRun's large dot

int Xdpi(const JobProp& job) { return static_cast<int>(job.XDPI); }
int Ydpi(const JobProp& job) { return static_cast<int>(job.YDPI); }
int32_t Half(const PatternContext& ctx) { return static_cast<int32_t>(ctx.nozzles / 2); }

// --- horizontal spacing (pattern 23) ------------------------------------------

// The scale starts at byte 70 (dot 280); marks and labels count from it.
constexpr int64_t kScaleByte = 70;
constexpr int64_t kScaleDot = 4 * kScaleByte;
constexpr int64_t kMarkPitch = 163;

const char* const kFineLabels[11] = {"-5", "-4", "-3", "-2", "-1", " 0", "1", "2", "3", "4", "5"};
const char* const kCoarseLabels[9] = {"-800", "-600", "-400", "-200", " 0 ", "200", "400", "600", "800"};

// The coarse ruler on row r: labels under the baseline, the baseline on row
// y1, ticks of 10, 50 and 100 dots above it growing longer, and a closing
// tick at 1800 dots. Ticks and baseline replace whole bytes.
void DrawHoriCoarseRuler(PatternLine line, const JobProp& job, int32_t r, int32_t y1) {
  for (int i = 0; i < 9; ++i)
    DrawPatternText(line, r, (197 * i + (i == 4 ? 5 : 0)) / 4 + 93, y1, kCoarseLabels[i], 4, Xdpi(job), Ydpi(job));
  if (r == y1) line.Fill(kScaleByte, 450, kFull);
  int step = 0;
  if (r >= y1 - 15 && r <= y1 - 1) step = 10;
  else if (r >= y1 - 22 && r <= y1 - 16) step = 50;
  else if (r >= y1 - 28 && r <= y1 - 23) step = 100;
  if (step == 0) return;
  for (int x = 0; x < 1800; x += step) line.Store(kScaleByte + x / 4, static_cast<uint8_t>(kLarge >> (2 * (x % 4))));
  line.Store(kScaleByte + 1800 / 4, kLarge);
}

// Mark m, moved by `shift` dots: one dot and eight dots 25 dots further,
// ORed; then its label, stored, when this swath carries the labels.
void DrawHoriMark(PatternLine line, const JobProp& job, int32_t row, int m, int shift, bool mark, bool label) {
  if (mark) {
    const int64_t x = kScaleDot + kMarkPitch * m + shift;
    SetDotRun(line, x + 50, 1, kLarge);
    SetDotRun(line, x + 75, 8, kLarge);
  }
  if (label && row > 0)
    DrawPatternText(line, row, static_cast<int>((kMarkPitch * m + 50) / 4 + kScaleByte), 13, kFineLabels[m], 4,
                    Xdpi(job), Ydpi(job));
}

// --- vertical spacing (patterns 25 to 27) ------------------------------------

const char* const kStairLabels[15] = {"14", "12", "10", "8",  "6",   "4",   "2",  "0",
                                      "-2", "-4", "-6", "-8", "-10", "-12", "-14"};
const char* const kColumnLabels[15] = {"7", "6", "5", "4", "3", "2", "1", "0", "-1", "-2", "-3", "-4", "-5", "-6", "-7"};

// The bar or dash column of label i: 15 bytes from byte 170 + 25 i.
constexpr int64_t ColumnByte(int i) { return 170 + 25 * int64_t{i}; }

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

// Pattern 25's row ruler (ticks every 3, 15 and 30 rows from its centre row
// c) with its five row labels and the fifteen column labels.
void DrawVertRuler(PatternLine line, const JobProp& job, int32_t r, int32_t c) {
  if (r < 170) {
    line.Store(140, kFull);
    const int32_t t = Abs(r - c);
    if (t % 3 == 0) {
      line.Fill(140, 5, kFull);
      if (t % 15 == 0) {
        line.Fill(140, 7, kFull);
        if (t % 30 == 0) line.Fill(140, 12, kFull);
      }
    }
  }
  static const char* const kRowLabels[5] = {"-60", "-30", "0", "30", "60"};
  for (int i = 0; i < 5; ++i) DrawPatternText(line, r, 120, 21 + 30 * i, kRowLabels[i], 5, Xdpi(job), Ydpi(job));
  for (int i = 0; i < 15; ++i) g_labelFont.DrawText(line, r, 690 + 100 * i, 15, kColumnLabels[i], 4);
}

int32_t VertRulerCentre(const PatternContext& ctx) { return Half(ctx) / 2 - 1; }

}  // namespace

void DrawHoriSpacingPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                            uint32_t bytesPerLine, const PatternContext& ctx) {
  LogPrintf("======swathno======: %d\n", swathNo);
  // Each plane's own band: at the left in the first swath, the right in the
  // second, so every channel shows in both.
  if (swathNo == 0) line.Fill(10 * int64_t{plane}, 10, kFull);
  else if (swathNo == 1) line.Fill(int64_t{bytesPerLine} - 10 * int64_t{plane} - 70, 10, kFull);
  if (plane != gBaseColorPlane.load()) return;
  if (swathNo == 0) DrawHoriSpacingFirstSwath(line, job, 0, lineNo - Half(ctx), ctx);
  else if (swathNo == 1) DrawHoriSpacingSecondSwath(line, job, 1, lineNo, ctx);
}

void DrawHoriSpacingFirstSwath(PatternLine line, const JobProp& job, int32_t /*swathNo*/, int32_t rel,
                               const PatternContext& ctx) {
  const int32_t y0 = Half(ctx) - 25;
  const int32_t y1 = Half(ctx) - 20;
  // The arrow wedge narrows towards the ruler and points at the scale's middle.
  if (rel >= y0 - 15 && rel < y0) {
    const int32_t k = y0 - rel;
    line.Fill((900 - k) / 4 + 72, k / 2, kFull);
  }
  const bool labels = ctx.wcseq == 1;
  if (labels) DrawHoriCoarseRuler(line, job, rel, y1);
  for (int m = 0; m < 11; ++m) DrawHoriMark(line, job, rel, m, 0, rel > 30 && rel < 130, labels);
}

void DrawHoriSpacingSecondSwath(PatternLine line, const JobProp& job, int32_t /*swathNo*/, int32_t lineNo,
                                const PatternContext& ctx) {
  const bool labels = ctx.wcseq == 0;
  if (labels) DrawHoriCoarseRuler(line, job, lineNo, Half(ctx) - 20);
  // Rows 70 to 90 stay free of marks in this swath.
  const bool marks = (lineNo > 30 && lineNo < 70) || (lineNo > 90 && lineNo < 130);
  for (int m = 0; m < 11; ++m) DrawHoriMark(line, job, lineNo, m, m - 5, marks, labels);
}

namespace {

// Rows of the stair (first swath) and of the reference line (second swath)
// of patterns 26 and 27.
void DrawVertSpacingOfOneHead(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                              int32_t stairOrigin, int32_t referenceOrigin) {
  if (swathNo == 0 && plane == gBaseColorPlane.load()) DrawVertStairScale(line, job, 0, lineNo - stairOrigin);
  else if (swathNo == 1 && plane == 4) DrawVertReferenceLine(line, job, 1, lineNo - referenceOrigin);
}

}  // namespace

void DrawVertSpacingPattern2(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                             const PatternContext& ctx) {
  const int32_t half = Half(ctx);
  const bool oneHead = ctx.headSel != 0;
  DrawVertSpacingOfOneHead(line, job, swathNo, lineNo, plane, oneHead ? half : half + half / 2, oneHead ? 0 : half);
}

void DrawVertSpacingPattern3(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                             const PatternContext& ctx) {
  uint8_t headCount, secondHead;
  {
    SetupRecordGuard guard;
    headCount = UI_CurSetting.headnum;
    secondHead = UI_CurSetting.b1Rev2;
  }
  LogPrintf("@@@@55555%d:%d:%d:%d\n", ctx.headSel, Zorn_GetMechHeadNum(), headCount, secondHead);
  const int32_t half = Half(ctx);
  const bool oneHead = ctx.headSel != 0;
  DrawVertSpacingOfOneHead(line, job, swathNo, lineNo, plane, oneHead ? half : half / 2, 0);
}

void DrawVertStairScale(PatternLine line, const JobProp& /*job*/, int32_t /*spare*/, int32_t rel) {
  if (rel >= 38 && rel <= 52) line.Fill(ColumnByte(rel - 38), 15, kFull);
  // The font draws only the rows its cells cover.
  for (int j = 0; j < 15; ++j) g_labelFont.DrawText(line, rel, 690 + 100 * j, 15, kStairLabels[j], 4);
}

void DrawVertReferenceLine(PatternLine line, const JobProp& /*job*/, int32_t /*spare*/, int32_t rel) {
  // Spans all fifteen bars; meets bar 7 ("0") when both lie on one paper row.
  if (rel == 45) line.Fill(165, 374, kFull);
}

void DrawChannelStairPattern(PatternLine line, const JobProp& job, int32_t /*swathNo*/, int32_t lineNo,
                             int32_t plane, const PatternContext& ctx) {
  const int64_t cw = job.BytesPerLine / 11;
  const int32_t n = static_cast<int32_t>(ctx.nozzles);
  if (lineNo < n / 6) {
    if (plane == 3)
      DrawScaleLabels5(line, lineNo, static_cast<int>(cw / 4), 0, static_cast<uint16_t>(cw), static_cast<int>(cw / 8),
                       Xdpi(job), Ydpi(job));
    return;
  }
  const int32_t refs[3] = {n / 4, n / 2, 3 * n / 4};
  if (plane == 4) {
    for (int32_t q : refs)
      if (lineNo == q) line.Fill(0, int64_t{job.BytesPerLine} - cw / 2, 0x03);
  } else if (plane == 3) {
    // Column j's segment lies 5 - j rows below its reference row.
    for (int32_t q : refs)
      for (int j = 0; j < 11; ++j)
        if (lineNo == q + 5 - j) line.Fill(j * cw, cw / 2, 0x03);
  }
}

void DrawHeadBlockPattern(PatternLine line, const JobProp& /*job*/, int32_t /*swathNo*/, int32_t lineNo,
                          int32_t plane, uint32_t bytesPerLine) {
  if (lineNo % 2 != 0) return;
  const int64_t s = bytesPerLine / 16;
  const int64_t w = bytesPerLine / 4;
  const int64_t shift = lineNo >= 180 ? 30 : 0;
  if (plane == 1) line.Fill(s + shift, w, kFull);
  else if (plane == 3) line.Fill(s + w + shift, w, kFull);
}

void DrawVertSpacingPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                            uint32_t bytesPerLine, const PatternContext& ctx) {
  if (swathNo == 0) line.Fill(10 * int64_t{plane}, 10, kFull);
  else if (swathNo == 1) line.Fill(int64_t{bytesPerLine} - 620 - 10 * int64_t{plane}, 10, kFull);
  if (plane != gBaseColorPlane.load()) return;
  if (swathNo == 0) DrawVertSpacingFirstSwath(line, job, lineNo - Half(ctx), ctx);
  else if (swathNo == 1) DrawVertSpacingSecondSwath(line, job, lineNo, ctx);
}

void DrawVertSpacingFirstSwath(PatternLine line, const JobProp& job, int32_t r, const PatternContext& ctx) {
  const int32_t c = VertRulerCentre(ctx);
  // A left-pointing arrowhead whose tip marks the ruler's centre row.
  const int32_t t = Abs(r - c);
  if (t < 30) line.Fill(145 + t / 4, (30 - t) / 4, kFull);
  if (ctx.wcseq == 1) DrawVertRuler(line, job, r, c);
  if (r < 46 || r > 158) return;
  for (int k = 7; k >= -7; --k)
    if ((r + k) % 30 == 0) line.Fill(ColumnByte(7 - k), 15, kFull);
}

void DrawVertSpacingSecondSwath(PatternLine line, const JobProp& job, int32_t r, const PatternContext& ctx) {
  if (ctx.wcseq == 0) DrawVertRuler(line, job, r, VertRulerCentre(ctx));
  if (r < 60 || r > 150) return;
  for (int i = 0; i < 15; ++i) {
    const int64_t left = 165 + 25 * int64_t{i};
    if (r % 30 == 0) {
      line.Fill(left, 7, kFull);
      line.Fill(left + 15, 7, kFull);
    }
    // Stored whole: on a rung row the left rail replaces the rung's first byte.
    line.Store(left, kLarge);
    line.Store(left + 22, 0x0C);
  }
}
