/*
 * Draws the channel registration pattern, one raster line of one plane per call.
 * DrawColorAlignPattern maps the line number into the chosen head's 180-row window. It writes the
 * scale labels and the swath's two channel names with g_labelFont on the base plane. It then lays
 * the vernier rows: ReferenceMarks for the plane at channel position 0, and ComparedMarks for the
 * planes of the swath's two channels. Both helpers place block k at k times BlockPitch, with the
 * dot value taken from gBaseDotSize.
 */
#include "engine/patterns/color_align_pattern.h"

#include "engine/patterns/bitmap_font.h"
#include "engine/patterns/pattern_glyphs.h"
#include "engine/patterns/vernier_marks.h"
#include "engine/settings/config_accessors.h"

namespace {

// Block k is labelled kScaleLabels[k], and its compared marks are moved by k - 9: from -9 at block
// 0 to +9 at block 18.
constexpr int kBlocks = 19;
const char* const kScaleLabels[kBlocks] = {"+9", "+8", "+7", "+6", "+5", "+4", "+3", "+2", "+1", "0",
                                           "-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8", "-9"};
// Channel names by 2 x swath + row (upper 0, lower 1).
const char* const kLeftHeadChannels[6] = {"CH11", "CH10", "CH9", "CH8", "CH7", "CH6"};
const char* const kOtherHeadChannels[6] = {"CH5", "CH4", "CH3", "CH2", "CH1", "CH0"};

// Block pitch in bytes: the line less its last eighth, in 19 blocks.
int64_t BlockPitch(int64_t bytesPerLine) { return (bytesPerLine - bytesPerLine / 8) / kBlocks; }

void ReferenceMarks(PatternLine line, int64_t pitch, uint8_t v) {
  for (int k = 0; k < kBlocks; ++k) DrawVernierMarks(line, k * pitch, 0, v, false);
}

void ComparedMarks(PatternLine line, int64_t pitch, uint8_t v, bool orInto) {
  for (int k = 0; k < kBlocks; ++k) DrawVernierMarks(line, k * pitch, k - 9, v, orInto);
}

}  // namespace

void DrawColorAlignPattern(PatternLine line, const JobProp& /*job*/, int32_t swathNo, int32_t lineNo,
                           int32_t plane, const PatternContext& ctx) {
  const uint8_t patternHead = Zorn_GetPatternHeadSel();
  int64_t row = lineNo;
  // Both heads: the left head's rows are 180 to 359, the right head's 0 to
  // 179; the chosen head's window is drawn from its row 0.
  if (ctx.headSel == 0) {
    if (patternHead == 1) {
      if (row < 180) return;
      row -= 180;
    } else if (patternHead == 2 && row >= 180) {
      return;
    }
  }
  const uint8_t basePlane = gBaseColorPlane.load();
  const uint8_t v = gBaseDotSize.load() & 3;
  const int64_t bpl = line.BytesPerLine();
  // For a 1000-byte line the pitch is (1000 - 125) / 19 = 46 bytes a block.
  const int64_t pitch = BlockPitch(bpl);
  const int r = static_cast<int>(row);

  // Rows 0 to 49 carry only the scale labels, on the base plane. Label k starts at dot 4 x k x
  // pitch, the start of block k, since a byte holds four two-bit dots.
  if (row < 50) {
    if (plane == basePlane)
      for (int k = 0; k < kBlocks; ++k) g_labelFont.DrawText(line, r, 4 * k * pitch, 0, kScaleLabels[k], 0);
    return;
  }
  // The two channels of this swath; a swath past the third has none.
  const int64_t upper = 2 * int64_t{swathNo};
  // Swath 0 takes names 0 and 1, and swath 2 names 4 and 5; swath 3 onward, or a negative swath,
  // gets reference marks only.
  const bool hasChannels = swathNo >= 0 && upper + 1 < 6;
  const char* const* names = patternHead == 1 ? kLeftHeadChannels : kOtherHeadChannels;
  // The names start three block pitches before the line's end: 4 x (1000 - 3 x 46) = 3448 dots.
  const int64_t labelDot = 4 * (bpl - 3 * pitch);
  if (plane == basePlane && hasChannels) {
    if (row >= 60 && row <= 109) g_labelFont.DrawText(line, r, labelDot, 60, names[upper], 0);
    if (row >= 120) g_labelFont.DrawText(line, r, labelDot, 120, names[upper + 1], 0);
  }
  const uint8_t reference = ctx.colorOfChan[0];
  if (plane == reference) ReferenceMarks(line, pitch, v);
  if (!hasChannels) return;
  // Where the compared channel is the reference channel itself, its marks
  // join the reference marks.
  if (row <= 109 && plane == ctx.colorOfChan[upper]) ComparedMarks(line, pitch, v, plane == reference);
  if (row >= 120 && row <= 179 && plane == ctx.colorOfChan[upper + 1])
    ComparedMarks(line, pitch, v, plane == reference);
}

void DrawColorAlignPatternOld(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                              const PatternContext& ctx) {
  const uint8_t v = gBaseDotSize.load() & 3;
  const int64_t bpl = line.BytesPerLine();
  const int64_t pitch = BlockPitch(bpl);
  const int xdpi = static_cast<int>(job.XDPI), ydpi = static_cast<int>(job.YDPI);
  const uint8_t reference = ctx.colorOfChan[0];
  // With a 46-byte pitch, the name starts at byte 828 + 23 + 2 = 853 and its characters advance 9
  // bytes.
  const int64_t labelByte = 18 * pitch + pitch / 2 + 2;
  const int advance = static_cast<int>(pitch / 5);
  if (swathNo < 0) return;

  if (ctx.nozzles != 360) {
    // One head: a cycle of two swaths, the odd one printing.
    if (swathNo % 2 != 1) return;
    const int64_t channel = swathNo / 2;
    const char* const* names = ctx.headSel == 1 ? kLeftHeadChannels : kOtherHeadChannels;
    if (plane == 3 && lineNo < 60)
      DrawScaleLabels9(line, lineNo, 2, 0, static_cast<uint16_t>(pitch), 16, xdpi, ydpi);
    if (plane == 3 && lineNo >= 60 && lineNo <= 120 && channel < 6)
      DrawPatternText(line, lineNo, static_cast<int>(labelByte), 60, names[channel], advance, xdpi, ydpi);
    if (plane == reference && ((lineNo >= 60 && lineNo <= 99) || (lineNo >= 141 && lineNo <= 179)))
      ReferenceMarks(line, pitch, v);
    if (channel < 6 && plane == ctx.colorOfChan[channel] && lineNo >= 60) ComparedMarks(line, pitch, v, false);
    return;
  }
  // Both heads: a cycle of four swaths on the left head's rows.
  const uint8_t patternHead = Zorn_GetPatternHeadSel();
  const int64_t channel = swathNo / 4;
  if (swathNo % 4 == 1 && lineNo >= 180) {
    const int r = lineNo - 180;
    const char* const* names = patternHead == 2 ? kOtherHeadChannels : kLeftHeadChannels;
    if (plane == 3 && r < 60) DrawScaleLabels9(line, lineNo, 2, 180, static_cast<uint16_t>(pitch), 16, xdpi, ydpi);
    if (plane == 3 && r >= 60 && r <= 150 && channel < 6)
      DrawPatternText(line, lineNo, static_cast<int>(labelByte), 255, names[channel], advance, xdpi, ydpi);
    if (plane == reference && (r < 100 || r > 140)) ReferenceMarks(line, pitch, v);
  }
  if (swathNo % 4 == 3 && channel < 6 && plane == ctx.colorOfChan[channel]) {
    const bool rows = patternHead == 1 ? lineNo >= 240 : patternHead == 2 ? lineNo >= 60 && lineNo <= 179 : true;
    if (rows) ComparedMarks(line, pitch, v, false);
  }
}
