// Pattern glyph text: a fixed set of small one-bit glyphs, expanded once per
// pattern job to the job's resolution, and the writer that copies the part of
// a text that falls on one raster line into that line. Labels print turned by
// 180 degrees: the glyphs are stored turned and a text is drawn last
// character first. Only the pattern thread builds and reads the images.
#pragma once
#include <cstdint>

#include "engine/patterns/pattern_line.h"

struct JobProp;

// Horizontal (xs) and vertical (ys) magnification of the glyphs.
struct GlyphScale {
  int xs;
  int ys;
};

GlyphScale GetGlyphScale(int xdpi, int ydpi);

// Expands all 26 glyphs for the magnification of (xdpi, ydpi) and clears the
// blank image. Called once per pattern job before its first row.
void BuildPatternGlyphs(int xdpi, int ydpi);

// Writes the part of text that falls on raster line lineNo: the text's top
// glyph row is on line topLine, the last character's cell starts at byte
// firstByte and each earlier character's cell advance bytes further. Cells
// are stored whole (not ORed); cells outside the line are dropped. Any text
// length is accepted.
void DrawPatternText(PatternLine line, int lineNo, int firstByte, int topLine, const char* text, int advance,
                     int xdpi, int ydpi);

// Label rows: label i at byte firstByte + i * pitch.
void DrawScaleLabels9(PatternLine line, int lineNo, int firstByte, int topLine, uint16_t pitch, int advance,
                      int xdpi, int ydpi);
void DrawScaleLabels5(PatternLine line, int lineNo, int firstByte, int topLine, uint16_t pitch, int advance,
                      int xdpi, int ydpi);
void DrawScaleLabels9Up(PatternLine line, int lineNo, int firstByte, int topLine, uint16_t pitch, int advance,
                        int xdpi, int ydpi);
void DrawScaleLabels7To11(PatternLine line, int lineNo, int firstByte, int topLine, uint16_t pitch, int advance,
                          int xdpi, int ydpi);
void DrawScaleLabels7Up(PatternLine line, int lineNo, int firstByte, int topLine, uint16_t pitch, int advance,
                        int xdpi, int ydpi);
void DrawScaleLabels5Plain(PatternLine line, int lineNo, int firstByte, int topLine, uint16_t pitch, int advance,
                           int xdpi, int ydpi);
void DrawScaleLabels5Up(PatternLine line, int lineNo, int firstByte, int topLine, uint16_t pitch, int advance,
                        int xdpi, int ydpi);

// The job's time stamp (PaperWidth, seconds since 1970) as local time
// "%Y-%m-%d %H-%M-%S", 10 bytes a character at 720 dpi across, else 5.
void DrawDateStamp(PatternLine line, int lineNo, int firstByte, int topLine, const JobProp& job);

// Twins on a second glyph design (every glyph centred in a 32 x 32 cell) and
// without the doubled columns at 600 and 720 dpi. No pattern uses them.
GlyphScale GetGlyphScaleAlt(int xdpi, int ydpi);
void BuildPatternGlyphsAlt(int xdpi, int ydpi);
void DrawPatternTextAlt(PatternLine line, int lineNo, int firstByte, int topLine, const char* text, int advance,
                        int xdpi, int ydpi);

// Tests only: the next build expands this table (26 glyphs of 32 row words,
// in the order of kPatternGlyphChars) instead of the built-in design;
// nullptr restores the built-in one.
void UsePatternGlyphsForTest(const uint32_t (*glyphs)[32]);

