// Pattern glyph text: magnification, glyph images, the text writer, the
// label rows and the date stamp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/patterns/pattern_glyph_data.h"
#include "engine/patterns/pattern_glyphs.h"
#include "engine/settings/job_record.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t kFill = 0x55;  // what the line held before a draw

// The position of `c` in kPatternGlyphChars, or npos converted to int (-1) for a character outside
// the set; callers treat a negative index as a blank cell.
int IndexOf(char c) { return static_cast<int>(std::string(kPatternGlyphChars).find(c)); }

// A synthetic set whose bytes are easy to write out. Narrow glyphs carry
// ink in bits 16 to 31 and in rows 8 to 31 too, which must never print.
struct SyntheticGlyphs {
  uint32_t rows[kPatternGlyphCount][32];
  // In narrow glyphs, rows 0 to 7 hold the glyph number plus the row in bits 12 and up, so every
  // row differs; bits 16 to 31 and rows 8 to 31 are all ones, to catch a draw that reads them.
  // Each row of a wide glyph has only columns 0 and 31.
  SyntheticGlyphs() {
    for (int g = 0; g < kPatternGlyphCount; ++g)
      for (uint32_t r = 0; r < 32; ++r)
        rows[g][r] = g < kPatternNarrowGlyphCount
                         ? (r < 8 ? 0xFFFF0000u | static_cast<uint32_t>(g + 1) | r << 12 : 0xFFFFFFFFu)
                         : 0x80000001u;
    // '1' and '+' are given distinct shapes so the cases can tell which glyph landed in which
    // cell. Row 0 of '+' is columns 8 and 9: byte 2 of the cell, 0x80 | 0x20 = 0xA0.
    uint32_t* one = rows[IndexOf('1')];
    uint32_t* plus = rows[IndexOf('+')];
    one[0] = 0xFFFF0001;  // column 0
    one[1] = 0xFFFF8000;  // column 15
    plus[0] = 0xFFFF0300; // columns 8 and 9
    plus[1] = 0xFFFF0010; // column 4
    for (int r = 2; r < 8; ++r) {
      one[r] = 0xFFFF000F;   // columns 0 to 3
      plus[r] = 0xFFFFF000;  // columns 12 to 15
    }
  }
};

class PatternGlyphs : public ::testing::Test {
 protected:
  // TearDown removes the synthetic set and rebuilds the real glyphs at 360 x 180, so tests that
  // run later start from the real designs.
  void SetUp() override { UsePatternGlyphsForTest(synthetic_.rows); }
  void TearDown() override {
    UsePatternGlyphsForTest(nullptr);
    BuildPatternGlyphs(360, 180);
  }
  SyntheticGlyphs synthetic_;
};

// Expected cell bytes of one source row word: every column xs times as a
// medium dot, four dots a byte, first dot in the top bits.
Bytes Expand(uint32_t word, int xs, int nbytes) {
  Bytes out(nbytes, 0);
  // Source column k / xs feeds dot k. With word 1 and xs 2, dots 0 and 1 are set, giving 0x80 |
  // 0x20 = 0xA0 in byte 0; with xs 1, only 0x80.
  for (int k = 0; k < 4 * nbytes; ++k)
    if (word >> (k / xs) & 1) out[k / 4] |= static_cast<uint8_t>(2 << (6 - 2 * (k % 4)));
  return out;
}

// Every byte starts as kFill, so any byte the draw leaves alone still shows 0x55.
Bytes Line(int n) { return Bytes(n, kFill); }

Bytes With(Bytes line, int at, const Bytes& cell) {
  for (size_t i = 0; i < cell.size(); ++i) line[at + i] = cell[i];
  return line;
}

// Every across value is checked against every down value. Values not in the table (0, negatives,
// 601, 5760) give xs 1 and ys 2. The alternative scale differs only at 600 and 720 across, where
// it keeps xs 1.
TEST(PatternGlyphScale, WholeTable) {
  const struct { int dpi, xs; } across[] = {
      {600, 2},  {720, 2},  {900, 3}, {1080, 3}, {1200, 4}, {1440, 4}, {1800, 6}, {2160, 6}, {2400, 8},
      {2880, 8}, {225, 1},  {270, 1}, {300, 1},  {360, 1},  {450, 1},  {540, 1},  {180, 1},  {0, 1},
      {-600, 1}, {601, 1},  {5760, 1}};
  const struct { int dpi, ys; } down[] = {{540, 3},  {720, 4}, {1080, 6}, {1440, 8}, {2160, 12}, {2880, 16},
                                          {180, 2},  {360, 2}, {600, 2},  {0, 2},   {-720, 2},   {5760, 2}};
  for (const auto& a : across)
    for (const auto& d : down) {
      const GlyphScale s = GetGlyphScale(a.dpi, d.dpi);
      EXPECT_EQ(s.xs, a.xs) << a.dpi << " x " << d.dpi;
      EXPECT_EQ(s.ys, d.ys) << a.dpi << " x " << d.dpi;
      const GlyphScale alt = GetGlyphScaleAlt(a.dpi, d.dpi);
      EXPECT_EQ(alt.xs, a.dpi == 600 || a.dpi == 720 ? 1 : a.xs) << a.dpi;
      EXPECT_EQ(alt.ys, d.ys) << d.dpi;
    }
}

TEST_F(PatternGlyphs, TextBytesOnEachLine) {
  struct Case {
    const char* name;
    const char* text;
    int xdpi, ydpi, firstByte, advance, lineNo;  // topLine is 100
    Bytes after;
  };
  const Bytes z4(4, 0);
  const Case cases[] = {
      // 360 x 180: xs 1, ys 2. '1' at bytes 10-13, '+' at 15-18, byte 14 untouched.
      {"+1, glyph row 0", "+1", 360, 180, 10, 5, 100,
       With(With(Line(24), 10, {0x80, 0, 0, 0}), 15, {0, 0, 0xA0, 0})},
      {"+1, line 101 repeats row 0", "+1", 360, 180, 10, 5, 101,
       With(With(Line(24), 10, {0x80, 0, 0, 0}), 15, {0, 0, 0xA0, 0})},
      {"+1, glyph row 1", "+1", 360, 180, 10, 5, 102,
       With(With(Line(24), 10, {0, 0, 0, 0x02}), 15, {0, 0x80, 0, 0})},
      {"+1, last drawn line", "+1", 360, 180, 10, 5, 115,
       With(With(Line(24), 10, {0xAA, 0, 0, 0}), 15, {0, 0, 0, 0xAA})},
      {"+1, topLine + 8 x ys draws nothing", "+1", 360, 180, 10, 5, 116, Line(24)},
      {"+1, line above the text", "+1", 360, 180, 10, 5, 99, Line(24)},
      {"wide glyph on topLine + 8 x ys", ":", 360, 180, 10, 5, 116, With(Line(24), 10, {0x80, 0, 0, 0, 0, 0, 0, 0x02})},
      {"wide glyph, last line", ":", 360, 180, 10, 5, 163, With(Line(24), 10, {0x80, 0, 0, 0, 0, 0, 0, 0x02})},
      {"wide glyph, below it", ":", 360, 180, 10, 5, 164, Line(24)},
      {"unknown characters clear their cells and advance", "?A", 360, 180, 10, 5, 100,
       With(With(Line(24), 10, z4), 15, z4)},
      {"unknown characters below the narrow rows", "?A", 360, 180, 10, 5, 116, Line(24)},
      {"empty text", "", 360, 180, 10, 5, 100, Line(24)},
      // 720 across: xs 2, 8-byte cells.
      {"720 dpi", "+1", 720, 180, 2, 10, 100,
       With(With(Line(24), 2, {0xA0, 0, 0, 0, 0, 0, 0, 0}), 12, {0, 0, 0, 0, 0xAA, 0, 0, 0})},
      // 600 across with advance 5: '+' overwrites the last 3 bytes of '1'.
      {"600 dpi cells overlap", "+1", 600, 180, 2, 5, 100,
       With(With(Line(24), 2, {0xA0, 0, 0, 0, 0}), 7, {0, 0, 0, 0, 0xAA, 0, 0, 0})},
      // 720 down: ys 4, line 104 shows row 1.
      {"720 dpi down", "1", 360, 720, 10, 5, 104, With(Line(24), 10, {0, 0, 0, 0x02})},
      {"720 dpi down, row 0 until line 103", "1", 360, 720, 10, 5, 103, With(Line(24), 10, {0x80, 0, 0, 0})},
      // Cells at the edges are clipped to the line.
      {"clipped at the end", "1", 360, 180, 22, 5, 100, With(Line(24), 22, {0x80, 0})},
      {"clipped at the start", "+1", 360, 180, -2, 5, 100, With(With(Line(24), 0, {0, 0}), 3, {0, 0, 0xA0, 0})},
      {"far outside", "+1", 360, 180, 2000000000, 1000000000, 100, Line(24)},
  };
  for (const auto& c : cases) {
    // Glyphs are rebuilt per case because the cell size follows the case's dpi.
    BuildPatternGlyphs(c.xdpi, c.ydpi);
    // The draw gets the 24 bytes between two sentinel bytes, 0x5A and 0xA5, which must survive, so
    // any write outside the line shows.
    Bytes buf = Line(26);
    buf.front() = 0x5A;
    buf.back() = 0xA5;
    DrawPatternText(PatternLine(buf.data() + 1, 24), c.lineNo, c.firstByte, 100, c.text, c.advance, c.xdpi, c.ydpi);
    EXPECT_EQ(Bytes(buf.begin() + 1, buf.end() - 1), c.after) << c.name;
    EXPECT_EQ(buf.front(), 0x5A) << c.name;
    EXPECT_EQ(buf.back(), 0xA5) << c.name;
  }
}

// The largest magnification (xs 8, ys 16): 512 lines of 64 bytes for a wide
// glyph, 128 lines of 32 bytes for a narrow one.
TEST_F(PatternGlyphs, LargestMagnificationFillsWholeImages) {
  // 2880 x 2880 gives xs 8 and ys 16. A wide glyph is 32 rows x 16 = 512 lines and 32 columns x 8
  // = 256 dots = 64 bytes. A narrow glyph is 128 lines and 32 bytes; row 7 of '1' (columns 0 to 3)
  // fills 8 bytes with 0xAA.
  BuildPatternGlyphs(2880, 2880);
  const Bytes wideRow = With(With(Bytes(64, 0), 0, {0xAA, 0xAA}), 62, {0xAA, 0xAA});
  const struct {
    const char* text;
    int lineNo;
    Bytes after;
  } cases[] = {
      {":", 511, With(Line(72), 4, wideRow)},
      {":", 512, Line(72)},
      {"1", 127, With(With(Line(72), 4, Bytes(8, 0xAA)), 12, Bytes(24, 0))},
      {"1", 128, Line(72)},
  };
  for (const auto& c : cases) {
    Bytes line = Line(72);
    DrawPatternText(PatternLine(line.data(), 72), c.lineNo, 4, 0, c.text, 70, 2880, 2880);
    EXPECT_EQ(line, c.after) << c.text << " line " << c.lineNo;
  }
}

// The window is only 60 bytes of the 64, so of the 5000 characters, 12 cells fit at advance 5.
// Bytes 60 to 63 must keep kFill.
TEST_F(PatternGlyphs, LongTextIsSafe) {
  BuildPatternGlyphs(360, 180);
  const std::string text(5000, '1');
  Bytes line = Line(64);
  DrawPatternText(PatternLine(line.data(), 60), 100, 0, 100, text.c_str(), 5, 360, 180);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Bytes(line.begin() + 5 * i, line.begin() + 5 * i + 4), (Bytes{0x80, 0, 0, 0}));
  EXPECT_EQ(Bytes(line.begin() + 60, line.end()), Bytes(4, kFill));
}

// The labels of every row, as the pattern pages expect them, each at firstByte + i x
// pitch, last character first.
TEST_F(PatternGlyphs, LabelRows) {
  using Row = void (*)(PatternLine, int, int, int, uint16_t, int, int, int);
  const struct {
    const char* name;
    Row draw;
    std::vector<const char*> labels;
  } rows[] = {
      {"9", DrawScaleLabels9, {"+9", "+8", "+7", "+6", "+5", "+4", "+3", "+2", "+1", " 0",
                               "-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8", "-9"}},
      {"5", DrawScaleLabels5, {"+5", "+4", "+3", "+2", "+1", " 0", "-1", "-2", "-3", "-4", "-5"}},
      {"9Up", DrawScaleLabels9Up, {"-9", "-8", "-7", "-6", "-5", "-4", "-3", "-2", "-1", " 0",
                                   "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {"7To11", DrawScaleLabels7To11, {"+7", "+6", "+5", "+4", "+3", "+2", "+1", "0", "-1", "-2",
                                       "-3", "-4", "-5", "-6", "-7", "-8", "-9", "-10", "-11"}},
      {"7Up", DrawScaleLabels7Up, {"-7", "-6", "-5", "-4", "-3", "-2", "-1", "0",
                                   "+1", "+2", "+3", "+4", "+5", "+6", "+7"}},
      {"5Plain", DrawScaleLabels5Plain, {"+5", "+4", "+3", "+2", "+1", "0", "-1", "-2", "-3", "-4", "-5"}},
  };
  BuildPatternGlyphs(360, 180);
  constexpr int kPitch = 20, kFirst = 3, kAdvance = 5;
  for (const auto& row : rows) {
    // 3 + 20 x 19 + 8 = 391 bytes, room for the longest row of 19 labels.
    Bytes line = Line(kFirst + kPitch * 19 + 8);
    row.draw(PatternLine(line.data(), static_cast<int64_t>(line.size())), 50, kFirst, 50, kPitch, kAdvance, 360, 180);
    Bytes want = Line(static_cast<int>(line.size()));
    for (size_t i = 0; i < row.labels.size(); ++i) {
      const std::string text = row.labels[i];
      for (size_t k = 0; k < text.size(); ++k) {
        const int g = IndexOf(text[text.size() - 1 - k]);
        const uint32_t word = g < 0 ? 0 : synthetic_.rows[g][0];
        want = With(want, kFirst + kPitch * static_cast<int>(i) + kAdvance * static_cast<int>(k), Expand(word, 1, 4));
      }
    }
    EXPECT_EQ(line, want) << row.name;
  }
}

TEST_F(PatternGlyphs, DateStamp) {
  const char* oldTz = std::getenv("TZ");
  const std::string saved = oldTz ? oldTz : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  const struct {
    uint32_t seconds;
    uint32_t xdpi;
    const char* text;
    int advance;
  } cases[] = {
      {0, 360, "1970-01-01 00-00-00", 5},
      {1715932989, 720, "2024-05-17 08-03-09", 10},
      {1715932989, 600, "2024-05-17 08-03-09", 5},
      {4294967295u, 360, "2106-02-07 06-28-15", 5},
  };
  for (const auto& c : cases) {
    JobProp job{};
    job.XDPI = c.xdpi;
    job.YDPI = 180;
    job.PaperWidth = c.seconds;
    BuildPatternGlyphs(static_cast<int>(c.xdpi), 180);
    const int xs = GetGlyphScale(static_cast<int>(c.xdpi), 180).xs;
    Bytes line = Line(200);
    DrawDateStamp(PatternLine(line.data(), 200), 7, 4, 7, job);
    Bytes want = Line(200);
    const std::string text = c.text;
    for (size_t k = 0; k < text.size(); ++k) {
      const int g = IndexOf(text[text.size() - 1 - k]);
      want = With(want, 4 + c.advance * static_cast<int>(k), Expand(g < 0 ? 0 : synthetic_.rows[g][0], xs, 4 * xs));
    }
    EXPECT_EQ(line, want) << c.text;
  }
  // Restores the caller's TZ, or removes it if it was unset.
  if (oldTz) {
    ::setenv("TZ", saved.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

// The alternative scale gives xs 1 at 600 dpi, so column 0 of '1' is a single dot (0x80), where
// the main scale at xs 2 gives 0xA0.
TEST_F(PatternGlyphs, AltTwinsDrawOneDotPerColumnAt600) {
  BuildPatternGlyphsAlt(600, 180);
  Bytes line = Line(12);
  DrawPatternTextAlt(PatternLine(line.data(), 12), 0, 2, 0, "1", 5, 600, 180);
  EXPECT_EQ(line, With(Line(12), 2, {0x80, 0, 0, 0}));
}

// The built-in designs.
TEST(PatternGlyphDesigns, NarrowGlyphsStayInTheirDrawnPart) {
  // Narrow designs must have no ink in bits 16 to 31 of rows 0 to 7 and none at all in rows 8 to
  // 31, since those parts never print. Every glyph must have some ink.
  for (int g = 0; g < kPatternGlyphCount; ++g) {
    uint32_t any = 0;
    for (int r = 0; r < 32; ++r) {
      any |= kPatternGlyphs[g][r];
      if (g < kPatternNarrowGlyphCount) {
        EXPECT_EQ(kPatternGlyphs[g][r] & (r < 8 ? 0xFFFF0000u : 0xFFFFFFFFu), 0u) << kPatternGlyphChars[g] << " row " << r;
      }
    }
    EXPECT_NE(any, 0u) << kPatternGlyphChars[g];
  }
}

TEST(PatternGlyphDesigns, AltSetCentresEachGlyph) {
  for (int g = 0; g < kPatternGlyphCount; ++g)
    for (int r = 0; r < 32; ++r) {
      uint32_t want = kPatternGlyphs[g][r];
      // A narrow glyph's 8 rows move to rows 12 to 19 and 8 columns to the left in its alternative
      // form. For example, alt row 12 is main row 0 << 8. Wide glyphs are unchanged.
      if (g < kPatternNarrowGlyphCount) want = r >= 12 && r < 20 ? kPatternGlyphs[g][r - 12] << 8 : 0;
      EXPECT_EQ(kPatternGlyphsAlt[g][r], want) << kPatternGlyphChars[g] << " row " << r;
    }
}

// With the real designs: only medium dots inside the cells, nothing outside.
TEST(PatternGlyphDesigns, RealCellsHoldOnlyMediumDots) {
  BuildPatternGlyphs(720, 360);
  const std::string text = "+-0123456789CHKMYdstv<>ch:";
  for (int lineNo = 0; lineNo < 64; ++lineNo) {
    Bytes line(440, 0xFF);
    DrawPatternText(PatternLine(line.data(), 440), lineNo, 8, 0, text.c_str(), 16, 720, 360);
    for (size_t k = 0; k < text.size(); ++k) {
      const bool wide = k < 5;  // the five wide glyphs come last in the text
      const int cell = wide ? 16 : 8;
      const bool drawn = lineNo < (wide ? 64 : 16);
      for (int b = 0; b < 16; ++b) {
        const uint8_t v = line[8 + 16 * k + b];
        if (drawn && b < cell) {
          // Each 2-bit dot must be 0 or 2 (a medium dot). The values 1 and 3 would mean a wrong
          // dot size or a fill byte left inside the cell.
          for (int d = 0; d < 4; ++d) EXPECT_NE((v >> (2 * d)) & 3, 1) << text[text.size() - 1 - k];
          for (int d = 0; d < 4; ++d) EXPECT_NE((v >> (2 * d)) & 3, 3) << text[text.size() - 1 - k];
        } else {
          EXPECT_EQ(v, 0xFF) << text[text.size() - 1 - k] << " line " << lineNo << " byte " << b;
        }
      }
    }
  }
}

}  // namespace
