/*
 * Expands the one-bit glyph tables into 2-bit byte images at a job's magnification, and copies the
 * rows of those images that fall on one raster line. A build fills the shared gImages for one
 * design and one (xdpi, ydpi). A job must therefore build before it draws, and draw with the
 * design and resolution it built with, because DrawText slices rows using the scale passed to it,
 * not the one used for the build. Bytes outside the character set draw the blank image. The label
 * rows and the date stamp all go through DrawPatternText, and so through the main design.
 */
#include "engine/patterns/pattern_glyphs.h"

#include <array>
#include <cstring>
#include <ctime>

#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_glyph_data.h"
#include "engine/settings/job_record.h"

namespace {

// An image holds up to 32 x 16 rows of 8 x 8 bytes (the largest
// magnification); rows are kImageStride bytes apart whatever the current
// magnification, so a row read at any table magnification stays inside.
constexpr int kImageStride = 64;
// 512 rows is 32 glyph rows at the largest vertical magnification, 16. A 64-byte stride holds 32
// columns at the largest horizontal one: 8 dots a column at 4 dots a byte.
constexpr int kImageRows = 32 * 16;
constexpr int kBlank = kPatternGlyphCount;  // index of the blank image

// One image per glyph plus the blank one after them. BuildImages zeroes all of them but writes
// only the first 26, so the blank stays empty.
uint8_t gImages[kPatternGlyphCount + 1][kImageRows * kImageStride];

// While set, builds of either design expand this table instead of the built-in one.
const uint32_t (*gTestGlyphs)[32] = nullptr;

// Image index of every byte value: its glyph, or the blank image.
constexpr std::array<uint8_t, 256> MakeGlyphIndex() {
  std::array<uint8_t, 256> index{};
  // Every byte not in kPatternGlyphChars, such as the space in " 0", maps to the blank image. For
  // example '0' maps to 2 and ':' to 25.
  for (auto& i : index) i = kBlank;
  for (int g = 0; g < kPatternGlyphCount; ++g) index[static_cast<uint8_t>(kPatternGlyphChars[g])] = static_cast<uint8_t>(g);
  return index;
}
constexpr std::array<uint8_t, 256> kGlyphIndex = MakeGlyphIndex();

// Any xdpi or ydpi not listed keeps 1 and 2. For example 360 x 360 gives {1, 2}, and 720 x 1440
// gives {2, 8} in the main design or {1, 8} in the second.
GlyphScale ScaleOf(int xdpi, int ydpi, bool alt) {
  GlyphScale s{1, 2};
  switch (xdpi) {
    case 600: case 720: s.xs = alt ? 1 : 2; break;
    case 900: case 1080: s.xs = 3; break;
    case 1200: case 1440: s.xs = 4; break;
    case 1800: case 2160: s.xs = 6; break;
    case 2400: case 2880: s.xs = 8; break;
    default: break;
  }
  switch (ydpi) {
    case 540: s.ys = 3; break;
    case 720: s.ys = 4; break;
    case 1080: s.ys = 6; break;
    case 1440: s.ys = 8; break;
    case 2160: s.ys = 12; break;
    case 2880: s.ys = 16; break;
    default: break;
  }
  return s;
}

// Every source row repeated ys times, every column xs times as a medium dot
// (value 2), four dots a byte with the first dot in the top bits.
void BuildImages(const uint32_t (*glyphs)[32], GlyphScale s) {
  std::memset(gImages, 0, sizeof gImages);
  for (int g = 0; g < kPatternGlyphCount; ++g) {
    uint8_t* image = gImages[g];
    for (int r = 0; r < 32 * s.ys; ++r) {
      const uint32_t word = glyphs[g][r / s.ys];
      uint8_t* row = image + r * kImageStride;
      // Each source row repeats ys times and each column bit repeats xs times, with dot k going to
      // byte k / 4 at shift 6 - 2 * (k & 3). For xs = 2, source column 3 becomes dots 6 and 7,
      // which OR 0x08 | 0x02 into byte 1.
      for (int k = 0; k < 32 * s.xs; ++k)
        if (word >> (k / s.xs) & 1u) row[k >> 2] |= static_cast<uint8_t>(0x80 >> (2 * (k & 3)));
    }
  }
}

void DrawText(PatternLine line, int lineNo, int firstByte, int topLine, const char* text, int advance,
              GlyphScale s) {
  if (!text) return;
  const int64_t row = static_cast<int64_t>(lineNo) - topLine;
  if (row < 0) return;
  // Narrow glyphs cover the rows below 8 * ys and wide ones the rows below 32 * ys. Lines above
  // the text or at or past 32 * ys are not touched.
  const bool narrowRow = row < 8 * s.ys;
  const bool wideRow = row < 32 * s.ys;
  if (!wideRow) return;
  int64_t pos = firstByte;
  // The text is walked backwards to match the turned glyphs. For "+9" with advance 5, '9' lands at
  // firstByte and '+' at firstByte + 5.
  for (size_t i = std::strlen(text); i-- > 0; pos += advance) {
    const int g = kGlyphIndex[static_cast<uint8_t>(text[i])];
    const uint8_t* src = gImages[g] + row * kImageStride;
    // A wide glyph stores 8 * xs bytes on all of its 32 * ys rows. A narrow glyph or the blank
    // stores 4 * xs bytes, and only on its first 8 * ys rows; later rows of its cell are left as
    // they are.
    if (g >= kPatternNarrowGlyphCount && g != kBlank)
      line.StoreBytes(pos, src, 8 * s.xs);
    else if (narrowRow)
      line.StoreBytes(pos, src, 4 * s.xs);
  }
}

template <size_t N>
void DrawLabelRow(const char* const (&labels)[N], PatternLine line, int lineNo, int firstByte, int topLine,
                  uint16_t pitch, int advance, int xdpi, int ydpi) {
  // Each label is drawn with the main design, so BuildPatternGlyphs must have run for the same
  // xdpi and ydpi.
  for (size_t i = 0; i < N; ++i)
    DrawPatternText(line, lineNo, static_cast<int>(firstByte + static_cast<int64_t>(i) * pitch), topLine, labels[i],
                    advance, xdpi, ydpi);
}

}  // namespace

GlyphScale GetGlyphScale(int xdpi, int ydpi) { return ScaleOf(xdpi, ydpi, false); }
GlyphScale GetGlyphScaleAlt(int xdpi, int ydpi) { return ScaleOf(xdpi, ydpi, true); }

void BuildPatternGlyphs(int xdpi, int ydpi) {
  // The test table is read only here, so setting one after a build has no effect until the next
  // build.
  BuildImages(gTestGlyphs ? gTestGlyphs : kPatternGlyphs, GetGlyphScale(xdpi, ydpi));
}

void BuildPatternGlyphsAlt(int xdpi, int ydpi) {
  BuildImages(gTestGlyphs ? gTestGlyphs : kPatternGlyphsAlt, GetGlyphScaleAlt(xdpi, ydpi));
}

void DrawPatternText(PatternLine line, int lineNo, int firstByte, int topLine, const char* text, int advance,
                     int xdpi, int ydpi) {
  DrawText(line, lineNo, firstByte, topLine, text, advance, GetGlyphScale(xdpi, ydpi));
}

void DrawPatternTextAlt(PatternLine line, int lineNo, int firstByte, int topLine, const char* text, int advance,
                        int xdpi, int ydpi) {
  DrawText(line, lineNo, firstByte, topLine, text, advance, GetGlyphScaleAlt(xdpi, ydpi));
}

void DrawScaleLabels9(PatternLine line, int lineNo, int firstByte, int topLine, uint16_t pitch, int advance,
                      int xdpi, int ydpi) {
  static const char* const kLabels[] = {"+9", "+8", "+7", "+6", "+5", "+4", "+3", "+2", "+1", " 0",
                                        "-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8", "-9"};
  DrawLabelRow(kLabels, line, lineNo, firstByte, topLine, pitch, advance, xdpi, ydpi);
}

void DrawScaleLabels5(PatternLine line, int lineNo, int firstByte, int topLine, uint16_t pitch, int advance,
                      int xdpi, int ydpi) {
  static const char* const kLabels[] = {"+5", "+4", "+3", "+2", "+1", " 0", "-1", "-2", "-3", "-4", "-5"};
  DrawLabelRow(kLabels, line, lineNo, firstByte, topLine, pitch, advance, xdpi, ydpi);
}

void DrawScaleLabels9Up(PatternLine line, int lineNo, int firstByte, int topLine, uint16_t pitch, int advance,
                        int xdpi, int ydpi) {
  static const char* const kLabels[] = {"-9", "-8", "-7", "-6", "-5", "-4", "-3", "-2", "-1", " 0",
                                        "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9"};
  DrawLabelRow(kLabels, line, lineNo, firstByte, topLine, pitch, advance, xdpi, ydpi);
}

void DrawScaleLabels7To11(PatternLine line, int lineNo, int firstByte, int topLine, uint16_t pitch, int advance,
                          int xdpi, int ydpi) {
  static const char* const kLabels[] = {"+7", "+6", "+5", "+4", "+3", "+2", "+1", "0",   "-1", "-2",
                                        "-3", "-4", "-5", "-6", "-7", "-8", "-9", "-10", "-11"};
  DrawLabelRow(kLabels, line, lineNo, firstByte, topLine, pitch, advance, xdpi, ydpi);
}

void DrawScaleLabels7Up(PatternLine line, int lineNo, int firstByte, int topLine, uint16_t pitch, int advance,
                        int xdpi, int ydpi) {
  static const char* const kLabels[] = {"-7", "-6", "-5", "-4", "-3", "-2", "-1", "0",
                                        "+1", "+2", "+3", "+4", "+5", "+6", "+7"};
  DrawLabelRow(kLabels, line, lineNo, firstByte, topLine, pitch, advance, xdpi, ydpi);
}

void DrawScaleLabels5Plain(PatternLine line, int lineNo, int firstByte, int topLine, uint16_t pitch, int advance,
                           int xdpi, int ydpi) {
  static const char* const kLabels[] = {"+5", "+4", "+3", "+2", "+1", "0", "-1", "-2", "-3", "-4", "-5"};
  DrawLabelRow(kLabels, line, lineNo, firstByte, topLine, pitch, advance, xdpi, ydpi);
}

void DrawScaleLabels5Up(PatternLine line, int lineNo, int firstByte, int topLine, uint16_t pitch, int advance,
                        int xdpi, int ydpi) {
  static const char* const kLabels[] = {"-5", "-4", "-3", "-2", "-1", "0", "+1", "+2", "+3", "+4", "+5"};
  DrawLabelRow(kLabels, line, lineNo, firstByte, topLine, pitch, advance, xdpi, ydpi);
}

void DrawDateStamp(PatternLine line, int lineNo, int firstByte, int topLine, const JobProp& job) {
  const int64_t when = job.PaperWidth;
  struct tm local {};
  char text[128] = "";
  if (LocalTimeOf(&when, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &local);
  // The stamp uses only digits, '-' and the space, all narrow or blank. At 300 dpi (xs 1) each
  // cell is 4 bytes with a 1-byte gap; at 720 dpi (xs 2) it is 8 bytes with a 2-byte gap.
  const int advance = job.XDPI == 720 ? 10 : 5;
  DrawPatternText(line, lineNo, firstByte, topLine, text, advance, static_cast<int>(job.XDPI),
                  static_cast<int>(job.YDPI));
}

void UsePatternGlyphsForTest(const uint32_t (*glyphs)[32]) { gTestGlyphs = glyphs; }

