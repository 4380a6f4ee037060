// The pattern glyph designs (generated into pattern_glyph_data.cpp by
// engine/patterns/gen/make_glyphs.cpp from gen/pattern_glyphs.txt).
//
// Each glyph is 32 row words, row 0 first; column c is bit c of its row and
// 1 is ink. Glyphs are stored turned by 180 degrees: row 0 is the bottom row
// of the upright character and column 0 its rightmost column. A narrow glyph
// uses bits 0 to 15 of rows 0 to 7; a wide one the whole 32 x 32.
#pragma once
#include <cstdint>

constexpr int kPatternGlyphCount = 26;
constexpr int kPatternNarrowGlyphCount = 21;  // the first 21 are narrow

// The characters of the set, in table order.
constexpr char kPatternGlyphChars[kPatternGlyphCount + 1] = "+-0123456789CHKMYdstv<>ch:";

extern const uint32_t kPatternGlyphs[kPatternGlyphCount][32];
// The second design: every glyph centred in a 32 x 32 cell.
extern const uint32_t kPatternGlyphsAlt[kPatternGlyphCount][32];
