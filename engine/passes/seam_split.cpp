/*
 * Clears one side of a pass row at a seam whose place cycles with the pass number, and ANDs the
 * bytes up to the cut with one row of the transposed seam tables.
 */
#include "engine/passes/seam_split.h"

#include <cstring>

#include "engine/passes/seam_masks.h"

void Zorn_CutRowAtSeam(uint8_t* line, uint32_t B, int64_t cut, uint32_t width, bool keepLeft,
                       const uint8_t* leftRow, const uint8_t* rightRow) {
  const int64_t w = width;
  // The fade must start at byte 0 or later and the cut must lie inside the row; otherwise the row
  // is left untouched.
  if (cut - w + 1 < 0 || cut >= static_cast<int64_t>(B)) return;
  const uint8_t* seam = keepLeft ? leftRow : rightRow;
  if (keepLeft)
    std::memset(line + cut, 0, static_cast<size_t>(B - cut));
  else
    std::memset(line, 0, static_cast<size_t>(cut - w + 1));
  for (int64_t k = 0; k < w; ++k) line[cut - w + 1 + k] &= seam[k];
}

void Zorn_MidLineSplit(uint32_t row, const PassInfo* info, uint8_t* line) {
  const uint32_t B = info->bytesperline;
  const int64_t w = g_maxfidwid <= 12 ? g_maxfidwid : 12;
  gSeamWidth = static_cast<uint16_t>(w);
  // E.g. with B 1000 and w 12, the cut sits at 500, 486 or 514 as gPassSeq mod 3 is 0, 1 or 2.
  int64_t p = B / 2;
  if (gPassSeq % 3 == 1) p = static_cast<int64_t>(B / 2) - (w + 2);
  if (gPassSeq % 3 == 2) p = static_cast<int64_t>(B / 2) + (w + 2);
  // The nozzle row picks one of the 512 transposed rows, 12 bytes apart.
  const size_t r = static_cast<size_t>(row % kRowToColLines) * 12;
  Zorn_CutRowAtSeam(line, B, p, static_cast<uint32_t>(w), (info->direction != 0) == (info->lastlayer != 0),
                    g_RowToColTableB + r, g_RowToColTableA + r);
}
