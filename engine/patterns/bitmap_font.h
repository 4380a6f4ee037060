// The scalable label font of the calibration patterns: 65 one-bit glyphs of
// 64 x 64 dots, scaled once per pattern request into two-bit cells of the
// printing size, then copied dot by dot into the raster lines that a label
// crosses. Labels print turned by 180 degrees: the glyphs are stored turned
// and a text is drawn last character first.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/patterns/bitmap_font_glyphs.h"
#include "engine/patterns/pattern_line.h"

// How a glyph is resampled: 0 nearest neighbour, 1 bilinear, 2 bicubic; any
// other value computes nothing (the cells stay blank).
using ResampleMethod = int;
constexpr ResampleMethod kResampleNearest = 0;
constexpr ResampleMethod kResampleBilinear = 1;
constexpr ResampleMethod kResampleBicubic = 2;

constexpr int kLabelCellCount = 66;  // the 65 glyph cells and the blank cell

class BitmapFont final {
 public:
  // Capacity: the largest factors a rescale may use. Cells of
  // ceil(64 x capScaleX) (rounded up to a multiple of 8) by
  // ceil(64 x capScaleY) dots are allocated here and never resized.
  BitmapFont(double capScaleX, double capScaleY);
  ~BitmapFont();
  BitmapFont(const BitmapFont&) = delete;
  BitmapFont& operator=(const BitmapFont&) = delete;

  // Rescales for printing with the factors 0.7 across and 0.35 down (cells
  // of 48 x 23 dots), whatever the resolution.
  void SetResolution(int xdpi, int ydpi, ResampleMethod method);
  // Sets the cell size to ceil(64 x scaleX) (rounded up to a multiple of 8)
  // by ceil(64 x scaleY) and rebuilds every cell. Factors beyond the
  // capacity are refused with a log line; the cells stay as they were.
  void Rescale(double scaleX, double scaleY, ResampleMethod method);

  // Writes the dots of text that fall on raster line lineNo: the cell of the
  // last character starts at dot firstDot, each earlier one m_width + gap
  // dots further; glyph row 0 lies on line topLine. Inside a cell the label
  // replaces the line's dots (ink 2, all else 0); the gap dots keep theirs.
  // Dots outside the line are dropped; any text length is accepted. Nothing
  // is drawn before the first rescale.
  void DrawText(PatternLine line, int lineNo, int64_t firstDot, int topLine, const char* text, int gap) const;

  // Resamples a srcWidth x srcHeight one-bit bitmap into the current cell
  // size (m_width x m_height) of dst, which the caller hands over cleared.
  void ResampleGlyph(const uint8_t* src, int srcWidth, int srcHeight, double scaleX, double scaleY, uint8_t* dst,
                     ResampleMethod method) const;

  // Bit access, positions counted from the most significant bit.
  static int GetBit(uint8_t byte, int n) { return (byte >> (7 - n)) & 1; }
  static int GetBitAt(const uint8_t* bytes, int64_t p) { return GetBit(bytes[p / 8], static_cast<int>(p % 8)); }
  static void SetBitAt(uint8_t* bytes, int64_t p, int value) {
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (p % 8));
    if (value == 1)
      bytes[p / 8] |= mask;
    else
      bytes[p / 8] &= static_cast<uint8_t>(~mask);
  }

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int CapWidth() const { return m_capWidth; }
  int CapHeight() const { return m_capHeight; }

  // Tests only: the cell that c prints with, and a glyph table of the
  // tests' own in place of the built-in one (for the next rescale).
  const uint8_t* CellForTest(char c) const;
  void ReplaceGlyphsForTest(const uint8_t (*glyphs)[kLabelGlyphBytes]);

 private:
  void ScaleGlyph(const uint8_t* glyph, uint8_t* cell, double scaleX, double scaleY, ResampleMethod method);
  void PackTo2Bit(const uint8_t* bitmap, uint8_t* cell, int width, int height);
  size_t CellBytes() const { return static_cast<size_t>(m_capWidth / 4) * static_cast<size_t>(m_capHeight); }

  int32_t m_width = 0;   // cell width in dots, a multiple of 8
  int32_t m_height = 0;  // cell height in raster lines
  int32_t m_capWidth = 0;
  int32_t m_capHeight = 0;
  uint8_t m_glyphs[kLabelGlyphCount][kLabelGlyphBytes];
  // '9' down to '0', '+', '-', the blank cell, ':', 'A' to 'Z', 'a' to 'z'.
  uint8_t* m_cells[kLabelCellCount];
};

// The two process-wide label fonts (capacity 2.0 x 2.0), built at program
// start; a pattern request rescales them before the pattern thread draws.
extern BitmapFont g_labelFont;       // bilinear
extern BitmapFont g_labelFontCubic;  // bicubic: the horizontal line test's head names
