// Solid glyphs for the pattern tests: while an instance lives, the pattern
// glyph set and both label fonts draw every character all ink, so a label's
// cells print as exact rectangles; the built-in glyphs come back when it
// goes. The fonts are scaled as a pattern job scales them.
#pragma once
#include <cstdint>
#include <cstring>

#include "engine/patterns/bitmap_font.h"
#include "engine/patterns/bitmap_font_glyphs.h"
#include "engine/patterns/pattern_glyphs.h"

class SolidPatternGlyphs final {
 public:
  SolidPatternGlyphs(int xdpi, int ydpi) {
    for (auto& g : m_pattern)
      for (auto& r : g) r = 0xFFFFFFFFu;
    std::memset(m_label, 0xFF, sizeof m_label);
    UsePatternGlyphsForTest(m_pattern);
    BuildPatternGlyphs(xdpi, ydpi);
    g_labelFont.ReplaceGlyphsForTest(m_label);
    g_labelFontCubic.ReplaceGlyphsForTest(m_label);
    ScaleFonts();
  }
  ~SolidPatternGlyphs() {
    UsePatternGlyphsForTest(nullptr);
    BuildPatternGlyphs(360, 180);
    g_labelFont.ReplaceGlyphsForTest(kLabelGlyphs);
    g_labelFontCubic.ReplaceGlyphsForTest(kLabelGlyphs);
    ScaleFonts();
  }
  SolidPatternGlyphs(const SolidPatternGlyphs&) = delete;
  SolidPatternGlyphs& operator=(const SolidPatternGlyphs&) = delete;

  // The pattern glyphs expanded for another job resolution.
  void Build(int xdpi, int ydpi) { BuildPatternGlyphs(xdpi, ydpi); }

 private:
  static void ScaleFonts() {
    g_labelFont.SetResolution(360, 180, kResampleBilinear);
    g_labelFontCubic.SetResolution(360, 180, kResampleBicubic);
  }
  uint32_t m_pattern[26][32];
  uint8_t m_label[kLabelGlyphCount][kLabelGlyphBytes];
};
