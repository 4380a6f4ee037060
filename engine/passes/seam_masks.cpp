/*
 * Transposes the two 48-row seam sources into column tables, checks that the pair is
 * complementary, and formats hex byte text. SelectRowToColTable builds table A with zero fill and
 * table B with dot-3 fill. It then sets g_maxfidwid to the 12 bytes each transposed row holds and
 * runs the check. Zorn_MidLineSplit reads both tables and g_maxfidwid.
 */
#include "engine/passes/seam_masks.h"

#include <cstring>

#include "engine/settings/log.h"

// Starts at the PassT1/PassT2 row width; Zorn_MidLineSplit overwrites it with the seam width it
// cuts with.
uint16_t gSeamWidth = 23;
uint8_t g_RowToColTableA[kRowToColLines * 12];
uint8_t g_RowToColTableB[kRowToColLines * 12];
uint16_t g_maxfidwid = 0;

namespace {
// The seam width in dots that the program uses: the 48-dot pair.
constexpr int kRowToColSelector = 12;
constexpr uint16_t kSeamPixels = 48;
constexpr uint16_t kSourceRowBytes = 128;
}  // namespace

// Output row j is source dot column j. Each output byte packs four consecutive grid rows, the top
// row in the high pair. A row count not divisible by four is padded at the top with fill rows (dot
// 3 with fillOnes, else 0). E.g. 50 rows give fill 2 and 13 bytes per column; 48 rows give no
// fill, so fillOnes has no effect for the 48-row sources.
void BuildRowToColTable(const uint8_t* src, uint8_t* dst, uint16_t rows, uint16_t rowBytes, bool fillOnes) {
  const int cols = 4 * rowBytes;
  const int fill = (rows % 4) ? 4 - rows % 4 : 0;
  const int groups = (rows + 3) / 4;
  // Cell of grid row gr (fill rows first, then the source rows), column j.
  auto cell = [&](int gr, int j) -> unsigned {
    if (gr < fill) return fillOnes ? 3u : 0u;
    const uint8_t b = src[(gr - fill) * rowBytes + j / 4];
    return (b >> (6 - 2 * (j & 3))) & 3u;
  };
  for (int j = 0; j < cols; ++j) {
    for (int g = 0; g < groups; ++g) {
      dst[j * groups + g] = static_cast<uint8_t>((cell(4 * g, j) << 6) | (cell(4 * g + 1, j) << 4) |
                                                 (cell(4 * g + 2, j) << 2) | cell(4 * g + 3, j));
    }
  }
}

// Two bytes summing to 255 are exact bitwise complements. Only the first mismatch is logged, then
// the check stops.
void CheckRowToColTable(const uint8_t* a, const uint8_t* b, uint16_t pixels, uint16_t lines) {
  const int n = (pixels + 3) / 4;
  for (int line = 0; line < lines; ++line) {
    for (int i = 0; i < n; ++i) {
      const unsigned sum = static_cast<unsigned>(a[line * n + i]) + b[line * n + i];
      if (sum != 255) {
        LogPrintf("CheckRowToColTable fail Line:%d row:%d result:0x%x....\n", line, i, sum);
        return;
      }
    }
  }
  LogPrintf("CheckRowToColTable  ok *************\n");
}

void SelectRowToColTable() {
  BuildRowToColTable(kRowToColSrc48A, g_RowToColTableA, kSeamPixels, kSourceRowBytes, false);
  BuildRowToColTable(kRowToColSrc48B, g_RowToColTableB, kSeamPixels, kSourceRowBytes, true);
  g_maxfidwid = (kSeamPixels + 3) / 4;
  LogPrintf("TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT sel:%d pixwid:%d  maxfidwid:%d\n", kRowToColSelector,
            kSeamPixels, g_maxfidwid);
  // 512 lines, because 128 source bytes hold 512 dot columns, one transposed row each.
  CheckRowToColTable(g_RowToColTableA, g_RowToColTableB, kSeamPixels, kSourceRowBytes * 4);
}

// out must hold five chars; e.g. 0x3a gives "0x3a".
void Zorn_MakeHexByteText(uint8_t value, char* out) {
  static const char kDigits[] = "0123456789abcdef";
  out[0] = '0';
  out[1] = 'x';
  out[2] = kDigits[value >> 4];
  out[3] = kDigits[value & 15];
  out[4] = 0;
}
