// The label font's built-in glyphs (generated into bitmap_font_glyphs.cpp by
// engine/patterns/gen/make_glyphs.cpp).
//
// 65 glyphs of 64 x 64 dots in glyph-index order: '+', '-', '0' to '9', ':',
// 'A' to 'Z', 'a' to 'z'. A glyph is 64 rows of 8 bytes, row 0 first; dot x
// of a row is bit x mod 8 of byte x / 8, 1 is ink. Every glyph is stored
// turned by 180 degrees: row 0 is the bottom row of the upright character
// and dot 0 its rightmost column.
#pragma once
#include <cstdint>

constexpr int kLabelGlyphCount = 65;
constexpr int kLabelGlyphBytes = 512;

extern const uint8_t kLabelGlyphs[kLabelGlyphCount][kLabelGlyphBytes];
