// The label font: cell sizes, drawing into raster lines, the resampling
// methods and the mends (clipped drawing, refused oversize rescale, the
// bilinear edge tap).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/patterns/bitmap_font.h"
#include "engine/settings/log.h"
#include "tests/support/test_env.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Dot d of a raster line (first dot in the top bits).
int LineDot(const Bytes& line, int64_t d) { return line[d / 4] >> (6 - 2 * (d % 4)) & 3; }

// A glyph table with simple shapes whose scaled cells can be worked out by
// hand: 'C' all ink; 'H' ink at stored dots 0 to 31 (every row); '9' ink on
// stored rows 0 to 31 (every dot); every other glyph empty.
struct ShapeGlyphs {
  uint8_t glyphs[kLabelGlyphCount][kLabelGlyphBytes] = {};
  ShapeGlyphs() {
    const int c = 13 + ('C' - 'A'), h = 13 + ('H' - 'A'), nine = 2 + 9;
    std::memset(glyphs[c], 0xFF, kLabelGlyphBytes);
    for (int r = 0; r < 64; ++r) std::memset(glyphs[h] + 8 * r, 0xFF, 4);
    std::memset(glyphs[nine], 0xFF, 32 * 8);
  }
};

// Expected dot values of one label line at the 48 x 23 size of the shapes
// above, at 0.7 x 0.35 bilinear: 'C' ink on dots 0 to 44; 'H' on dots 0 to 22
// (x = 22 / 0.7 = 31.43 still weighs 0.57 on dot 31); '9' on dots 0 to 44 of
// rows 0 to 11 (y = 11 / 0.35 = 31.43), nothing below.
int ShapeDot(char c, int row, int d) {
  switch (c) {
    case 'C': return d <= 44 ? 2 : 0;
    case 'H': return d <= 22 ? 2 : 0;
    case '9': return row <= 11 && d <= 44 ? 2 : 0;
    default: return 0;
  }
}

class LabelFont : public ::testing::Test {
 protected:
  LabelFont() : font_(std::make_unique<BitmapFont>(2.0, 2.0)) { font_->ReplaceGlyphsForTest(shapes_.glyphs); }
  ShapeGlyphs shapes_;
  std::unique_ptr<BitmapFont> font_;
};

TEST(LabelFontSizes, CapacityAndCellSizes) {
  const struct { double cx, cy; int capW, capH; } caps[] = {
      {2.0, 2.0, 128, 128}, {0.7, 0.35, 48, 23}, {1.01, 1.01, 72, 65}, {1.0, 1.0, 64, 64}};
  for (const auto& c : caps) {
    BitmapFont f(c.cx, c.cy);
    EXPECT_EQ(f.CapWidth(), c.capW) << c.cx;
    EXPECT_EQ(f.CapHeight(), c.capH) << c.cy;
    EXPECT_EQ(f.Width(), 0);
    EXPECT_EQ(f.Height(), 0);
  }
  const struct { double sx, sy; int method, w, h; } sizes[] = {
      {1.0, 1.0, 0, 64, 64}, {0.5, 0.5, 1, 32, 32}, {0.6, 0.6, 1, 40, 39}, {0.7, 0.35, 2, 48, 23}, {2.0, 2.0, 1, 128, 128}};
  BitmapFont f(2.0, 2.0);
  for (const auto& s : sizes) {
    f.Rescale(s.sx, s.sy, s.method);
    EXPECT_EQ(f.Width(), s.w) << s.sx;
    EXPECT_EQ(f.Height(), s.h) << s.sy;
  }
  for (const int dpi : {180, 360, 600, 720}) {
    f.Rescale(1.0, 1.0, 0);
    f.SetResolution(dpi, dpi, 1);
    EXPECT_EQ(f.Width(), 48);
    EXPECT_EQ(f.Height(), 23);
  }
}

TEST_F(LabelFont, NothingIsDrawnBeforeTheFirstRescale) {
  Bytes line(200, 0x5A);
  font_->DrawText(PatternLine(line.data(), 200), 0, 0, 0, "CH9", 0);
  font_->DrawText(PatternLine(line.data(), 200), 5, 4, 0, "+-:Aa", 3);
  EXPECT_EQ(line, Bytes(200, 0x5A));
}

// "CH9" at dot 100, topLine 15, on a line whose dots all held 3: '9' at
// dots 100-147, 'H' after it, 'C' last; gap dots keep their 3.
TEST_F(LabelFont, DrawsTheTextTurnedIntoItsCells) {
  font_->SetResolution(360, 180, kResampleBilinear);
  struct Case {
    int gap;
    int64_t starts[3];  // first dot of the '9', 'H' and 'C' cells
  };
  const Case cases[] = {{0, {100, 148, 196}}, {4, {100, 152, 204}}};
  for (const auto& c : cases)
    for (int lineNo = 13; lineNo <= 40; ++lineNo) {
      Bytes line(80, 0xFF);
      font_->DrawText(PatternLine(line.data(), 80), lineNo, 100, 15, "CH9", c.gap);
      const bool onLabel = lineNo >= 15 && lineNo <= 37;
      for (int64_t d = 0; d < 320; ++d) {
        int want = 3;
        for (int k = 0; k < 3; ++k)
          if (onLabel && d >= c.starts[k] && d < c.starts[k] + 48)
            want = ShapeDot("9HC"[k], lineNo - 15, static_cast<int>(d - c.starts[k]));
        ASSERT_EQ(LineDot(line, d), want) << "gap " << c.gap << " line " << lineNo << " dot " << d;
      }
    }
}

TEST_F(LabelFont, CellsFromAnyDotAndBlankCells) {
  font_->SetResolution(360, 180, kResampleBilinear);
  struct Case {
    const char* name;
    const char* text;
    int64_t firstDot;
    int gap;
    std::vector<std::pair<char, int64_t>> cells;  // character and first dot, in drawing order
  };
  const Case cases[] = {
      {"first dot 2 keeps dots 0 and 1", "C", 2, 0, {{'C', 2}}},
      {"space, '.' and '<' are blank cells", "C <.H", 1, 2, {{'H', 1}, {'.', 51}, {'<', 101}, {' ', 151}, {'C', 201}}},
      {"other bytes are blank cells", "\x80,/>", 0, 0, {{'>', 0}, {'/', 48}, {',', 96}, {'\x80', 144}}},
      {"empty text", "", 0, 0, {}},
  };
  for (const auto& c : cases) {
    Bytes line(80, 0xFF);
    font_->DrawText(PatternLine(line.data(), 80), 20, c.firstDot, 20, c.text, c.gap);
    for (int64_t d = 0; d < 320; ++d) {
      int want = 3;
      for (const auto& [ch, start] : c.cells)
        if (d >= start && d < start + 48) want = ShapeDot(ch, 0, static_cast<int>(d - start));
      ASSERT_EQ(LineDot(line, d), want) << c.name << ", dot " << d;
    }
  }
}

TEST_F(LabelFont, AnUnknownMethodLeavesEveryCellBlank) {
  font_->Rescale(0.7, 0.35, 7);
  EXPECT_EQ(font_->Width(), 48);
  Bytes line(40, 0xFF);
  font_->DrawText(PatternLine(line.data(), 40), 0, 0, 0, "C9H", 0);
  EXPECT_EQ(Bytes(line.begin(), line.begin() + 36), Bytes(36, 0));
  EXPECT_EQ(Bytes(line.begin() + 36, line.end()), Bytes(4, 0xFF));
}

// Mend: the label is clipped at both ends of the line and never writes past
// it, and any text length is safe.
TEST_F(LabelFont, ClipsAtBothEdgesOfTheLine) {
  font_->SetResolution(360, 180, kResampleBilinear);
  const struct {
    int64_t firstDot;
    std::vector<std::pair<char, int64_t>> cells;
  } cases[] = {
      {50, {{'9', 50}, {'H', 98}, {'C', 146}}},
      {-30, {{'9', -30}, {'H', 18}, {'C', 66}}},
      {-1000, {}},
      {INT64_MAX - 10, {}},
  };
  for (const auto& c : cases) {
    Bytes buf(22, 0xFF);
    buf.front() = 0x5A;
    buf.back() = 0xA5;
    font_->DrawText(PatternLine(buf.data() + 1, 20), 0, c.firstDot, 0, "CH9", 0);
    EXPECT_EQ(buf.front(), 0x5A) << c.firstDot;
    EXPECT_EQ(buf.back(), 0xA5) << c.firstDot;
    const Bytes line(buf.begin() + 1, buf.end() - 1);
    for (int64_t d = 0; d < 80; ++d) {
      int want = 3;
      for (const auto& [ch, start] : c.cells)
        if (d >= start && d < start + 48) want = ShapeDot(ch, 0, static_cast<int>(d - start));
      ASSERT_EQ(LineDot(line, d), want) << c.firstDot << ", dot " << d;
    }
  }
  std::string text(300, '.');
  text.front() = 'C';
  text.back() = 'H';
  Bytes line(300 * 12, 0xFF);
  font_->DrawText(PatternLine(line.data(), static_cast<int64_t>(line.size())), 0, 0, 0, text.c_str(), 0);
  EXPECT_EQ(LineDot(line, 0), 2);         // 'H' first
  EXPECT_EQ(LineDot(line, 23), 0);
  EXPECT_EQ(LineDot(line, 48), 0);        // then blank cells
  EXPECT_EQ(LineDot(line, 299 * 48 + 44), 2);  // 'C' last
  EXPECT_EQ(LineDot(line, 299 * 48 + 45), 0);
}

// Mend: factors beyond the capacity are refused, the cells stay as they
// were and the log says so.
TEST(LabelFontRescale, RefusesFactorsBeyondTheCapacity) {
  InitLog();
  BitmapFont font(1.0, 1.0);
  font.Rescale(0.5, 0.5, kResampleBilinear);
  const auto snapshot = [&font] {
    std::string cells;
    for (const char c : std::string("+-0123456789: ABZaz"))
      cells.append(reinterpret_cast<const char*>(font.CellForTest(c)), 16 * 64);
    return cells;
  };
  const std::string before = snapshot();
  const struct { double sx, sy; } refused[] = {{1.01, 0.5}, {0.5, 1.01}, {2.0, 2.0}, {NAN, 0.5}, {0.5, INFINITY}, {-1.0, 0.5}};
  for (const auto& r : refused) {
    font.Rescale(r.sx, r.sy, kResampleBilinear);
    EXPECT_EQ(font.Width(), 32) << r.sx << " x " << r.sy;
    EXPECT_EQ(font.Height(), 32) << r.sx << " x " << r.sy;
    EXPECT_TRUE(snapshot() == before) << r.sx << " x " << r.sy;
  }
  const std::string log = testenv::ReadFile(LogFilePath());
  EXPECT_NE(log.find("BitmapFont::Rescale refused: factors beyond the capacity of 64 x 64 dots\n"), std::string::npos);
  font.Rescale(1.0, 1.0, kResampleNearest);  // the capacity itself is allowed
  EXPECT_EQ(font.Width(), 64);
  EXPECT_EQ(font.Height(), 64);
}

// With the built-in glyphs: every cell holds only 0 and 2, its dots 45 to 47
// are 0, and a label is its cells in reverse order.
TEST(LabelFontGlyphs, RealCellsAndReversedOrder) {
  for (const ResampleMethod method : {kResampleBilinear, kResampleBicubic}) {
    BitmapFont font(2.0, 2.0);
    font.SetResolution(360, 180, method);
    const std::string chars = "+-0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (const char c : chars) {
      const uint8_t* cell = font.CellForTest(c);
      int ink = 0;
      for (int r = 0; r < 23; ++r)
        for (int d = 0; d < 48; ++d) {
          const int v = cell[r * 12 + d / 4] >> (2 * (d % 4)) & 3;
          ASSERT_TRUE(v == 0 || v == 2) << c;
          if (d >= 45) {
            ASSERT_EQ(v, 0) << c << " dot " << d;
          }
          ink += v == 2;
        }
      EXPECT_GT(ink, 10) << c;
    }
    for (int r = 0; r < 23 * 12; ++r) ASSERT_EQ(font.CellForTest(' ')[r], 0);
    for (int lineNo = 0; lineNo < 23; ++lineNo) {
      Bytes label(80, 0xFF), h(80, 0xFF), one(80, 0xFF);
      font.DrawText(PatternLine(label.data(), 80), lineNo, 10, 0, "H1", 4);
      font.DrawText(PatternLine(one.data(), 80), lineNo, 10, 0, "1", 4);
      font.DrawText(PatternLine(h.data(), 80), lineNo, 62, 0, "H", 4);
      for (int64_t d = 0; d < 320; ++d) {
        const int want = d >= 10 && d < 58 ? LineDot(one, d) : d >= 62 && d < 110 ? LineDot(h, d) : 3;
        ASSERT_EQ(LineDot(label, d), want) << "line " << lineNo << " dot " << d;
      }
    }
  }
}

// Bit positions count from the most significant bit; SetBitAt sets only for
// the value 1 and clears for any other.
TEST(LabelFontBits, PositionsFromTheTopBit) {
  EXPECT_EQ(BitmapFont::GetBit(0x80, 0), 1);
  EXPECT_EQ(BitmapFont::GetBit(0x80, 7), 0);
  EXPECT_EQ(BitmapFont::GetBit(0x01, 7), 1);
  const uint8_t bytes[2] = {0x00, 0x40};
  EXPECT_EQ(BitmapFont::GetBitAt(bytes, 9), 1);
  EXPECT_EQ(BitmapFont::GetBitAt(bytes, 8), 0);
  const struct { int64_t p; int value; uint8_t before[2]; uint8_t after[2]; } cases[] = {
      {9, 1, {0x00, 0x00}, {0x00, 0x40}},
      {0, 1, {0x00, 0x00}, {0x80, 0x00}},
      {15, 2, {0xFF, 0xFF}, {0xFF, 0xFE}},
      {7, 0, {0xFF, 0xFF}, {0xFE, 0xFF}},
      {3, -1, {0xFF, 0x00}, {0xEF, 0x00}},
  };
  for (const auto& c : cases) {
    uint8_t b[2] = {c.before[0], c.before[1]};
    BitmapFont::SetBitAt(b, c.p, c.value);
    EXPECT_EQ(b[0], c.after[0]) << c.p << " = " << c.value;
    EXPECT_EQ(b[1], c.after[1]) << c.p << " = " << c.value;
  }
}

// Resampling straight into a bitmap of the font's current cell size.
class Resample : public ::testing::Test {
 protected:
  void SetUp() override { font_.Rescale(2.0, 2.0, kResampleNearest); }  // 128 x 128
  static void Set(uint8_t* bits, int rowBytes, int x, int y) { bits[y * rowBytes + x / 8] |= static_cast<uint8_t>(1 << (x % 8)); }
  static int Get(const uint8_t* bits, int rowBytes, int x, int y) { return bits[y * rowBytes + x / 8] >> (x % 8) & 1; }
  BitmapFont font_{2.0, 2.0};
  uint8_t src_[512] = {};
  uint8_t dst_[16 * 128] = {};
};

TEST_F(Resample, ScaleOneReproducesTheSourceWithEveryMethod) {
  for (int i = 0; i < 512; ++i) src_[i] = static_cast<uint8_t>(i * 37 + (i >> 3) * 11);
  for (const ResampleMethod method : {kResampleNearest, kResampleBilinear, kResampleBicubic}) {
    font_.Rescale(1.0, 1.0, kResampleNearest);
    uint8_t out[512] = {};
    font_.ResampleGlyph(src_, 64, 64, 1.0, 1.0, out, method);
    EXPECT_EQ(std::memcmp(out, src_, 512), 0) << "method " << method;
  }
}

TEST_F(Resample, UnknownMethodComputesNothing) {
  std::memset(src_, 0xFF, sizeof src_);
  font_.ResampleGlyph(src_, 64, 64, 0.7, 0.35, dst_, 3);
  EXPECT_EQ(std::count(std::begin(dst_), std::end(dst_), 0), static_cast<long>(sizeof dst_));
}

// One source dot at (10, 10): the bilinear value at x = 10.5 is exactly 0.5
// (ink); a hair further right it is 0.4999 (no ink).
TEST_F(Resample, BilinearThresholdIsHalfInclusive) {
  Set(src_, 8, 10, 10);
  const struct { double sx; int j; int want; } cases[] = {
      {2.0, 21, 1},                // x = 10.5: weight 0.5 on dot 10
      {2.0, 19, 1},                // x = 9.5: weight 0.5 on dot 10
      {21.0 / 10.5001, 21, 0},     // x = 10.5001: weight 0.4999
      {19.0 / 9.4999, 19, 0},      // x = 9.4999: weight 0.4999
      {2.0, 20, 1},                // x = 10: the dot itself
      {2.0, 23, 0},
  };
  for (const auto& c : cases) {
    std::memset(dst_, 0, sizeof dst_);
    font_.ResampleGlyph(src_, 64, 64, c.sx, 1.0, dst_, kResampleBilinear);
    EXPECT_EQ(Get(dst_, 16, c.j, 10), c.want) << c.sx << " j " << c.j;
  }
}

TEST_F(Resample, NearestRoundsHalfAwayAndDropsPositionsOutside) {
  const struct { int j; int srcDot; int want; } cases[] = {
      {1, 1, 1},     // x = 0.5 reads dot 1
      {1, 0, 0},
      {125, 63, 1},  // x = 62.5 reads dot 63
      {125, 62, 0},
  };
  for (const auto& c : cases) {
    std::memset(src_, 0, sizeof src_);
    std::memset(dst_, 0, sizeof dst_);
    Set(src_, 8, c.srcDot, 5);
    font_.ResampleGlyph(src_, 64, 64, 2.0, 1.0, dst_, kResampleNearest);
    EXPECT_EQ(Get(dst_, 16, c.j, 5), c.want) << "j " << c.j << " source dot " << c.srcDot;
  }
  // x = 63.5 rounds to 64, outside the source: the dot is left as it was.
  std::memset(src_, 0, sizeof src_);
  std::memset(dst_, 0xFF, sizeof dst_);
  font_.ResampleGlyph(src_, 64, 64, 2.0, 2.0, dst_, kResampleNearest);
  EXPECT_EQ(Get(dst_, 16, 127, 5), 1);
  EXPECT_EQ(Get(dst_, 16, 5, 127), 1);
  EXPECT_EQ(Get(dst_, 16, 126, 5), 0);
}

// Bicubic at x = 10.5 on row 10: the taps at dots 9, 10, 11 and 12 weigh
// K(1.5) = -0.0625, K(0.5) = 0.5625, K(-0.5) = 0.5625, K(-1.5) = -0.0625.
TEST_F(Resample, BicubicWeightsFromTheKernel) {
  const struct { std::vector<int> dots; int want; } cases[] = {
      {{10}, 1},            // 0.5625
      {{9}, 0},             // -0.0625
      {{9, 10}, 1},         // 0.5 exactly
      {{11, 12}, 1},        // 0.5 exactly
      {{9, 10, 12}, 0},     // 0.4375
      {{9, 10, 11, 12}, 1}, // 1.0
      {{8, 13}, 0},         // outside the kernel
  };
  for (const auto& c : cases) {
    std::memset(src_, 0, sizeof src_);
    std::memset(dst_, 0, sizeof dst_);
    for (const int x : c.dots) Set(src_, 8, x, 10);
    font_.ResampleGlyph(src_, 64, 64, 2.0, 1.0, dst_, kResampleBicubic);
    EXPECT_EQ(Get(dst_, 16, 21, 10), c.want) << c.dots.size() << " taps from " << c.dots.front();
  }
}

// Mend: at 0.6875 across (44 dots, a cell of 48) dot 44 samples x = 64.0,
// one past the source. That tap is dropped; it used to read the first dot
// of the next source row.
TEST_F(Resample, BilinearDropsTheTapPastTheRightEdge) {
  font_.Rescale(0.6875, 1.0, kResampleNearest);
  ASSERT_EQ(font_.Width(), 48);
  for (int y = 0; y < 64; ++y) Set(src_, 8, 0, y);  // column 0 all ink
  uint8_t out[6 * 64] = {};
  font_.ResampleGlyph(src_, 64, 64, 0.6875, 1.0, out, kResampleBilinear);
  for (int y = 0; y < 64; ++y) {
    EXPECT_EQ(Get(out, 6, 0, y), 1) << y;
    EXPECT_EQ(Get(out, 6, 44, y), 0) << y;
  }
}

}  // namespace
