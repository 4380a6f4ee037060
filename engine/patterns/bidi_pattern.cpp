#include "engine/patterns/bidi_pattern.h"

#include <initializer_list>

#include "engine/patterns/bitmap_font.h"
#include "engine/patterns/pattern_glyphs.h"
#include "engine/patterns/vernier_marks.h"

namespace {

constexpr int kColumns = 19;
// The label of column i is the negated shift i - 9.
const char* const kColumnLabels[kColumns] = {"+9", "+8", "+7", "+6", "+5", "+4", "+3", "+2", "+1", "0",
                                             "-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8", "-9"};
constexpr int64_t kLabelRows = 60;
constexpr int64_t kGapFirst = 100;  // rows 100 to 140 of the first swath stay empty
constexpr int64_t kGapLast = 140;

}  // namespace

void DrawBidiPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                     const PatternContext& ctx) {
  if (plane != gBaseColorPlane.load()) return;
  int64_t row = lineNo;
  // Both heads print one half of the 360 rows: the left head's rows 180 to
  // 359, or rows 0 to 179 (counted as 180 on) with a white configuration.
  if (ctx.headSel == 0) {
    if (ctx.whiteConfig) {
      if (row >= 180) return;
      row += 180;
    } else if (row < 180) {
      return;
    }
  }
  const int64_t pitch = job.BytesPerLine / kColumns;
  const uint8_t v = gBaseDotSize.load() & 3;
  const bool twoHeadSwath = ctx.nozzles == 360;
  const int64_t rel = twoHeadSwath ? row - 180 : row;
  const int topLine = twoHeadSwath ? 180 : 0;
  const bool first = swathNo % 2 == 0;

  if (rel < kLabelRows) {
    if (first)
      for (int i = 0; i < kColumns; ++i)
        g_labelFont.DrawText(line, static_cast<int>(row), 4 * i * pitch + 10, topLine, kColumnLabels[i], 0);
    return;
  }
  if (first) {
    if (rel < kGapFirst || rel > kGapLast)
      for (int i = 0; i < kColumns; ++i) DrawVernierMarks(line, i * pitch, 0, v, false);
    return;
  }
  for (int i = 0; i < kColumns; ++i) DrawVernierMarks(line, i * pitch, i - 9, v, false);
}

void DrawBidiPatternOld(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                        int32_t /*spare*/, int32_t dotChoice) {
  if (plane != 3) return;
  const uint8_t v = dotChoice == 0 ? 1 : dotChoice == 1 ? 2 : 3;
  const int64_t xdpi = job.XDPI;
  const int64_t u = xdpi % 75 == 0 ? 150 : 180;
  const int64_t l = (120 * xdpi / u) / 4;
  const int64_t a = (30 * xdpi / u) / 4;
  const int64_t b = (91 * xdpi / u) / 4;
  const int64_t c = (60 * xdpi / u) / 4;
  // Swath 0 draws lines a and b on the rows below 180, swath 1 on the rows
  // from 180 on, moved by its column's shift; line c runs on every row.
  if (swathNo == 0 || swathNo == 1) {
    const bool abRows = swathNo == 0 ? lineNo < 180 : lineNo >= 180;
    for (int64_t k = 0; k < kColumns; ++k) {
      const int64_t shift = swathNo == 0 ? 0 : k - 9;
      for (const int64_t m : {a, b, c}) {
        if (m != c && !abRows) continue;
        StoreDotRun(line, 4 * (k * l + m) + 3 + shift, 1, v, false);
      }
    }
  }
  DrawScaleLabels9(line, lineNo, 2, 0, static_cast<uint16_t>(l), static_cast<int>((20 * xdpi / u) / 4),
                   static_cast<int>(job.XDPI), static_cast<int>(job.YDPI));
}
