/*
 * Holds scalable label glyphs for test patterns. The constructor copies the stored 64 x 64 one-bit
 * glyphs and allocates one zeroed cell per character slot, sized by the capacity factors. Rescale
 * resamples every glyph into its slot at a new size and packs it into 2-bit dots. DrawText then
 * copies one row of those cells into a pattern line. DrawText prints nothing while the scaled
 * width or height is zero.
 */
#include "engine/patterns/bitmap_font.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/settings/log.h"

// A capacity factor of 2.0 gives cells of at most 128 x 128 dots, so later scales up to 2.0 are
// accepted.
BitmapFont g_labelFont(2.0, 2.0);
BitmapFont g_labelFontCubic(2.0, 2.0);

namespace {

// No character in kGlyphChars maps to this slot, so Rescale never draws into it and it stays blank
// after being cleared; every unmapped byte value prints as a blank cell.
constexpr int kBlankCell = 12;

// Cell of every byte value: its glyph's cell, or the blank cell.
constexpr std::array<uint8_t, 256> MakeCellIndex() {
  std::array<uint8_t, 256> index{};
  for (auto& i : index) i = kBlankCell;
  // Digits map in reverse: '0' goes to cell 9 and '9' to cell 0.
  for (int k = 0; k < 10; ++k) index['0' + k] = static_cast<uint8_t>(9 - k);
  index['+'] = 10;
  index['-'] = 11;
  index[':'] = 13;
  for (int k = 0; k < 26; ++k) {
    index['A' + k] = static_cast<uint8_t>(14 + k);
    index['a' + k] = static_cast<uint8_t>(40 + k);
  }
  return index;
}
constexpr std::array<uint8_t, 256> kCellIndex = MakeCellIndex();

// The characters of the glyph table, in glyph-index order.
constexpr char kGlyphChars[kLabelGlyphCount + 1] =
    "+-0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// ceil(64 x factor), as a dot count; false for a factor whose cells would
// not fit `limit`, a negative one, or one that is not a number.
bool CellSize(double factor, int32_t limit, int32_t* size) {
  // For example, 0.7 gives ceil(44.8) = 45 dots. The negated comparison also rejects NaN, because
  // every comparison with NaN is false.
  const double dots = std::ceil(64.0 * factor);
  if (!(dots >= 0 && dots <= limit)) return false;
  *size = static_cast<int32_t>(dots);
  return true;
}

// For example, 45 becomes 48, and 16 stays 16.
int32_t RoundUpTo8(int32_t v) { return v % 8 != 0 ? v / 8 * 8 + 8 : v; }

}  // namespace

BitmapFont::BitmapFont(double capScaleX, double capScaleY) {
  std::memcpy(m_glyphs, kLabelGlyphs, sizeof m_glyphs);
  // Capacities up to 64 glyph sizes; anything else (negative, not a number)
  // leaves an empty capacity.
  constexpr int32_t kMaxCap = 64 * 64;
  // With 2.0 on both axes the capacity is 128 x 128 dots.
  if (!CellSize(capScaleX, kMaxCap, &m_capWidth)) m_capWidth = 0;
  if (!CellSize(capScaleY, kMaxCap, &m_capHeight)) m_capHeight = 0;
  m_capWidth = RoundUpTo8(m_capWidth);
  // The trailing () value-initialises each cell, so every cell starts all zero.
  for (uint8_t*& cell : m_cells) cell = new uint8_t[CellBytes()]();
}

BitmapFont::~BitmapFont() {
  for (uint8_t* cell : m_cells) delete[] cell;
}

// The resolution arguments are ignored; every call scales to 0.7 x 0.35 of the 64-dot glyphs.
void BitmapFont::SetResolution(int, int, ResampleMethod method) { Rescale(0.7, 0.35, method); }

void BitmapFont::Rescale(double scaleX, double scaleY, ResampleMethod method) {
  int32_t width = 0, height = 0;
  // m_capWidth is a multiple of 8, so a width within it stays within it
  // when it is rounded up.
  if (!CellSize(scaleX, m_capWidth, &width) || !CellSize(scaleY, m_capHeight, &height)) {
    LogPrintf("BitmapFont::Rescale refused: factors beyond the capacity of %d x %d dots\n", m_capWidth,
              m_capHeight);
    return;
  }
  // For 0.7 x 0.35 the width is ceil(44.8) = 45, rounded up to 48, and the height is ceil(22.4) =
  // 23.
  m_width = RoundUpTo8(width);
  m_height = height;
  // Cells are cleared first because a smaller scale writes fewer rows and dots than the previous
  // one did.
  for (uint8_t* cell : m_cells) std::memset(cell, 0, CellBytes());
  for (int g = 0; g < kLabelGlyphCount; ++g)
    ScaleGlyph(m_glyphs[g], m_cells[kCellIndex[static_cast<uint8_t>(kGlyphChars[g])]], scaleX, scaleY, method);
}

void BitmapFont::ScaleGlyph(const uint8_t* glyph, uint8_t* cell, double scaleX, double scaleY,
                            ResampleMethod method) {
  // The scratch bitmap is sized for the capacity at one bit per dot, so any accepted scale fits in
  // it.
  std::vector<uint8_t> bitmap(static_cast<size_t>(m_capWidth / 8) * static_cast<size_t>(m_capHeight), 0);
  ResampleGlyph(glyph, 64, 64, scaleX, scaleY, bitmap.data(), method);
  PackTo2Bit(bitmap.data(), cell, m_width, m_height);
}

void BitmapFont::PackTo2Bit(const uint8_t* bitmap, uint8_t* cell, int width, int height) {
  // Each lit dot i of a group of four sets the upper bit of pair i (bits 2i and 2i+1), so the pair
  // reads back as 2 when DrawText shifts by 2 x (d mod 4).
  static constexpr uint8_t kInk[4] = {2, 8, 32, 128};
  for (int r = 0; r < height; ++r) {
    const uint8_t* row = bitmap + static_cast<size_t>(r) * (width / 8);
    for (int k = 0; k < width / 4; ++k) {
      uint8_t b = 0;
      for (int i = 0; i < 4; ++i) {
        const int d = 4 * k + i;
        if (row[d / 8] >> (d % 8) & 1) b |= kInk[i];
      }
      cell[static_cast<size_t>(r) * (width / 4) + k] = b;
    }
  }
}

void BitmapFont::ResampleGlyph(const uint8_t* src, int srcWidth, int srcHeight, double scaleX, double scaleY,
                               uint8_t* dst, ResampleMethod method) const {
  // Rounds halves away from zero, so 14.5 gives 15 and -0.5 gives -1.
  const auto NearestInt = [](double v) -> int { return v > 0 ? static_cast<int>(v + 0.5) : static_cast<int>(v - 0.5); };
  // Cubic convolution kernel with a = -0.5: weight 1 at t = 0, 0 at integer offsets, and 0 from
  // |t| = 2 on.
  const auto CubicKernel = [](double t) -> double {
    constexpr double a = -0.5;
    const double s = std::fabs(t);
    if (s <= 1) return (a + 2) * s * s * s - (a + 3) * s * s + 1;
    if (s < 2) return a * s * s * s - 5 * a * s * s + 8 * a * s - 4 * a;
    return 0;
  };
  // A zero, negative or NaN scale returns with dst left all zero.
  if (!(scaleX > 0 && scaleY > 0) || srcWidth <= 0 || srcHeight <= 0) return;
  const int srcRow = srcWidth / 8;
  const int dstRow = m_width / 8;
  // Dot x of a row lies in bit x mod 8 of byte x / 8.
  const auto Position = [](int x) -> int64_t { return x / 8 * 8 + 7 - x % 8; };
  const auto Src = [&](int x, int y) -> int { return GetBitAt(src + static_cast<int64_t>(y) * srcRow, Position(x)); };
  const auto Inside = [&](int x, int y) { return x >= 0 && x < srcWidth && y >= 0 && y < srcHeight; };

  for (int i = 0; i < m_height; ++i) {
    // Rows past the scaled glyph height are skipped and stay zero.
    if (i > srcHeight * scaleY) continue;
    uint8_t* out = dst + static_cast<int64_t>(i) * dstRow;
    for (int j = 0; j < m_width; ++j) {
      if (j > srcWidth * scaleX) continue;
      // Each output dot maps back to a source position; for example, with scaleX 0.7, dot 10
      // samples x = 14.29, which nearest-neighbour rounds to 14.
      const double x = j / scaleX;
      const double y = i / scaleY;
      if (method == kResampleNearest) {
        const int xn = NearestInt(x), yn = NearestInt(y);
        if (Inside(xn, yn)) SetBitAt(out, Position(j), Src(xn, yn));
      } else if (method == kResampleBilinear) {
        const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
        const double fx = x - x0, fy = y - y0;
        // Every tap outside the source is dropped, the first one included:
        // x0 reaches srcWidth when the last dot samples exactly the edge.
        double v = 0;
        if (Inside(x0, y0)) v += (1 - fx) * (1 - fy) * Src(x0, y0);
        if (Inside(x0, y0 + 1)) v += (1 - fx) * fy * Src(x0, y0 + 1);
        if (Inside(x0 + 1, y0)) v += fx * (1 - fy) * Src(x0 + 1, y0);
        if (Inside(x0 + 1, y0 + 1)) v += fx * fy * Src(x0 + 1, y0 + 1);
        // The dot is lit when the weighted coverage of its taps is at least one half.
        SetBitAt(out, Position(j), v >= 0.5 ? 1 : 0);
      } else if (method == kResampleBicubic) {
        const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
        double sum = 0;
        for (int m = 0; m < 4; ++m)
          for (int n = 0; n < 4; ++n) {
            // The 4 x 4 taps run from x0 - 1 to x0 + 2 on each axis.
            const int xs = x0 + m - 1, ys = y0 + n - 1;
            if (Inside(xs, ys)) sum += Src(xs, ys) * CubicKernel(x - xs) * CubicKernel(y - ys);
          }
        SetBitAt(out, Position(j), sum >= 0.5 ? 1 : 0);
      }
    }
  }
}

void BitmapFont::DrawText(PatternLine line, int lineNo, int64_t firstDot, int topLine, const char* text,
                          int gap) const {
  if (m_width == 0 || m_height == 0 || !text) return;
  // The line only draws while lineNo is within m_height rows of topLine, one cell row per line.
  const int64_t row = static_cast<int64_t>(lineNo) - topLine;
  if (row < 0 || row >= m_height) return;
  const int64_t step = static_cast<int64_t>(m_width) + gap;
  const size_t rowBytes = static_cast<size_t>(m_width / 4);
  const int64_t lineDots = 4 * line.BytesPerLine();
  int64_t x = firstDot;
  // The last character goes at firstDot and each earlier one a step further right; for example,
  // "+9" puts '9' first and '+' after it.
  for (size_t i = std::strlen(text); i-- > 0;) {
    // Cells wholly outside the line are skipped before x + d is formed.
    if (x > -static_cast<int64_t>(m_width) && x < lineDots) {
      const uint8_t* cellRow =
          m_cells[kCellIndex[static_cast<uint8_t>(text[i])]] + static_cast<size_t>(row) * rowBytes;
      for (int d = 0; d < m_width; ++d) line.SetDot(x + d, static_cast<uint8_t>(cellRow[d / 4] >> (2 * (d % 4)) & 3));
    }
    // Drawing stops instead of wrapping when the next x would overflow.
    if (__builtin_add_overflow(x, step, &x)) break;
  }
}

const uint8_t* BitmapFont::CellForTest(char c) const { return m_cells[kCellIndex[static_cast<uint8_t>(c)]]; }

// The new glyphs only reach the cells on the next Rescale.
void BitmapFont::ReplaceGlyphsForTest(const uint8_t (*glyphs)[kLabelGlyphBytes]) {
  std::memcpy(m_glyphs, glyphs, sizeof m_glyphs);
}
