// Label writers with every glyph solid ink, so a label's cells can be told
// exactly: a label-font cell at 360 x 180 is ink on its dots 0 to 44 of
// lines top to top + 22 (its dots 45 to 47 stay empty); a pattern-glyph cell
// is ink (medium dots) over its whole drawn part. Blank characters (space,
// '<' and '>' in the label font) print empty cells. Restores the built-in
// glyphs when it goes.
#pragma once
#include <cstring>
#include <string>

#include "engine/patterns/bitmap_font.h"
#include "engine/patterns/bitmap_font_glyphs.h"
#include "engine/patterns/pattern_glyph_data.h"
#include "engine/patterns/pattern_glyphs.h"
#include "tests/engine/patterns/dot_row_model.h"

namespace dotmodel {

class InkedLabelFonts {
 public:
  InkedLabelFonts() {
    std::memset(label_, 0xFF, sizeof label_);
    for (auto& g : glyph_)
      for (auto& w : g) w = 0xFFFFFFFFu;
    g_labelFont.ReplaceGlyphsForTest(label_);
    g_labelFont.SetResolution(360, 180, kResampleBilinear);
    UsePatternGlyphsForTest(glyph_);
  }
  ~InkedLabelFonts() {
    g_labelFont.ReplaceGlyphsForTest(kLabelGlyphs);
    g_labelFont.SetResolution(360, 180, kResampleBilinear);
    UsePatternGlyphsForTest(nullptr);
  }
  InkedLabelFonts(const InkedLabelFonts&) = delete;
  InkedLabelFonts& operator=(const InkedLabelFonts&) = delete;

 private:
  uint8_t label_[kLabelGlyphCount][kLabelGlyphBytes];
  uint32_t glyph_[kPatternGlyphCount][32];
};

// A label of the label font on `row`: cells 48 dots wide plus gap, the
// last character first, ink on dots 0 to 44 of a cell whose character is in
// the font (digits, '+', '-', ':', letters), on lines top to top + 22.
inline void LabelCells(DotRow& out, int64_t row, int64_t firstDot, int64_t top, const std::string& text,
                       int64_t gap = 0) {
  if (row < top || row > top + 22) return;
  int64_t x = firstDot;
  for (auto it = text.rbegin(); it != text.rend(); ++it, x += 48 + gap) {
    const char c = *it;
    const bool ink = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == ':' || (c >= 'A' && c <= 'Z') ||
                     (c >= 'a' && c <= 'z');
    out.Run(x, 48, 0);
    if (ink) out.Run(x, 45, 2);
  }
}

// A text of the pattern glyphs at 360 x 180 (one dot a glyph column, two
// lines a glyph row): wide glyphs ('<', '>', 'c', 'h', ':') are 32 dots by
// 64 lines, the others 16 dots by 16 lines; cells `advance` bytes apart,
// the last character first.
inline void GlyphCells(DotRow& out, int64_t row, int64_t firstByte, int64_t top, const std::string& text,
                       int64_t advance) {
  int64_t at = firstByte;
  for (auto it = text.rbegin(); it != text.rend(); ++it, at += advance) {
    const char c = *it;
    const bool wide = c == '<' || c == '>' || c == 'c' || c == 'h' || c == ':';
    const bool known = std::strchr(kPatternGlyphChars, c) != nullptr && c != '\0';
    const int64_t lines = wide ? 64 : 16;
    if (row < top || row >= top + lines) continue;
    const int64_t dots = wide ? 32 : 16;
    out.Run(4 * at, dots, known ? 2 : 0);
  }
}

}  // namespace dotmodel
