// A dot-level model of pattern raster lines for the generator tests: the
// expected line is built dot by dot from the drawing rules (runs, single
// dots, whole bytes, label cells) and compared with what a generator wrote,
// without using the engine's own line writers.
//
// Label cells are modelled for solid glyphs (solid_pattern_glyphs.h: every
// glyph all ink), so a label's cells are exact rectangles whose extents
// follow from the text writers' rules alone.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace dotmodel {

// One raster line as dot values 0 to 3.
class DotLine {
 public:
  explicit DotLine(int64_t bytes) : m_dots(static_cast<size_t>(4 * bytes), 0) {}

  int64_t Dots() const { return static_cast<int64_t>(m_dots.size()); }
  int At(int64_t d) const { return d >= 0 && d < Dots() ? m_dots[static_cast<size_t>(d)] : 0; }

  // Dots [first, first + count) set to v, replacing what they held.
  void Set(int64_t first, int64_t count, int v) {
    for (int64_t d = first; d < first + count; ++d)
      if (d >= 0 && d < Dots()) m_dots[static_cast<size_t>(d)] = static_cast<uint8_t>(v);
  }
  // The same, ORed into what they held.
  void Or(int64_t first, int64_t count, int v) {
    for (int64_t d = first; d < first + count; ++d)
      if (d >= 0 && d < Dots()) m_dots[static_cast<size_t>(d)] |= static_cast<uint8_t>(v);
  }
  // Bytes [first, first + count) replaced by `byte` (its four dots).
  void Bytes(int64_t first, int64_t count, uint8_t byte) {
    for (int64_t b = first; b < first + count; ++b)
      for (int k = 0; k < 4; ++k) Set(4 * b + k, 1, byte >> (6 - 2 * k) & 3);
  }

  // The dots of a line of bytes, first dot in the two top bits.
  static DotLine FromBytes(const uint8_t* bytes, int64_t count) {
    DotLine line(count);
    for (int64_t d = 0; d < 4 * count; ++d) line.m_dots[static_cast<size_t>(d)] = bytes[d / 4] >> (6 - 2 * (d % 4)) & 3;
    return line;
  }
  static DotLine FromBytes(const std::vector<uint8_t>& bytes) {
    return FromBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
  }

  // How many dots hold ink.
  int64_t Inked() const {
    int64_t n = 0;
    for (uint8_t v : m_dots) n += v != 0;
    return n;
  }

  bool operator==(const DotLine& o) const { return m_dots == o.m_dots; }
  bool operator!=(const DotLine& o) const { return !(*this == o); }

  // The runs of equal nonzero dots, "first-last:v ...", for readable failures.
  std::string Runs() const {
    std::string out;
    for (int64_t d = 0; d < Dots();) {
      const int v = At(d);
      int64_t e = d;
      while (e + 1 < Dots() && At(e + 1) == v) ++e;
      if (v != 0) out += std::to_string(d) + "-" + std::to_string(e) + ":" + std::to_string(v) + " ";
      d = e + 1;
    }
    return out;
  }

 private:
  std::vector<uint8_t> m_dots;
};

// --- the pattern glyph text with solid glyphs --------------------------------

// The 26 characters of the pattern glyph set; the last five are wide.
constexpr const char* kGlyphChars = "+-0123456789CHKMYdstv<>ch:";
constexpr int kGlyphNarrowCount = 21;

// A text drawn with the pattern glyph writer at magnification (xs, ys):
// characters last first, the last one's cell at byte firstByte and each
// earlier one `advance` bytes further; a narrow cell is 16 xs dots by 8 ys
// rows, a wide one 32 xs by 32 ys, a character outside the set a narrow cell
// of empty dots. With solid glyphs every drawn dot of a cell is a medium dot.
inline void PatternText(DotLine& line, int row, int64_t firstByte, int topLine, const std::string& text,
                        int64_t advance, int xs, int ys) {
  int64_t at = firstByte;
  for (size_t i = text.size(); i-- > 0;) {
    const char* hit = std::strchr(kGlyphChars, text[i]);
    const bool known = text[i] != '\0' && hit != nullptr;
    const bool wide = known && hit - kGlyphChars >= kGlyphNarrowCount;
    const int rows = wide ? 32 * ys : 8 * ys;
    if (row >= topLine && row < topLine + rows) line.Set(4 * at, wide ? 32 * xs : 16 * xs, known ? 2 : 0);
    at += advance;
  }
}

// --- the label font with solid glyphs ----------------------------------------

// The label font at its printing size: cells of 48 dots by 23 rows; a solid
// glyph resampled bilinearly inks dots 0 to 44 of every row of its cell and
// leaves 45 to 47 empty.
constexpr int kLabelCellWidth = 48;
constexpr int kLabelCellHeight = 23;
constexpr int kLabelInkWidth = 45;

inline bool InLabelFont(char c) {
  return c == '+' || c == '-' || c == ':' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z');
}

// A text drawn with the label font: characters last first, the last one's
// cell at dot firstDot and each earlier one 48 + gap dots further; a cell
// replaces its 48 dots on rows topLine to topLine + 22 (blank for a
// character outside the font), the gaps keep theirs.
inline void LabelText(DotLine& line, int row, int64_t firstDot, int topLine, const std::string& text, int gap) {
  if (row < topLine || row >= topLine + kLabelCellHeight) return;
  int64_t at = firstDot;
  for (size_t i = text.size(); i-- > 0;) {
    line.Set(at, kLabelCellWidth, 0);
    if (InLabelFont(text[i])) line.Set(at, kLabelInkWidth, 2);
    at += kLabelCellWidth + gap;
  }
}

}  // namespace dotmodel
