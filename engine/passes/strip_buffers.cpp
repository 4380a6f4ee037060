/*
 * Keeps the strip buffer pointers and sizes, a list that maps each line of the current pass to its
 * strip row, and blank marks by set, plane and strip row. Zorn_InitLineIndex clears the marks and
 * the written-plane bits and resets the list to rows 0 to n − 1. The line input then appends and
 * marks rows, and Zorn_ShiftLineIndex drops the lines a pass consumed. Readers turn a pass
 * position into a strip row through Zorn_GetLineIndex before they consult the marks or the strip
 * bytes.
 */
#include "engine/passes/strip_buffers.h"

#include <algorithm>
#include <cstring>

#include "engine/passes/pass_setup.h"
#include "engine/settings/log.h"

uint8_t* pSrc[8] = {};
uint8_t* pSrc2[8] = {};
uint32_t gStripRowBytes = 0;
uint32_t gStripRows = 0;
uint32_t gPassBufBytes = 0;
uint32_t gStripSplitBytes = 0;

namespace {
uint32_t gLineIndex[kLineIndexCapacity];
uint32_t gLineIndexCount = 0;
// 1 for a row marked blank, by set, plane and strip row; rows past the end
// are never blank.
uint8_t gRowBlank[2][8][kLineIndexCapacity];
uint8_t gPlanesMarked[2];  // planes of each set with a row marked this job
}  // namespace

void Zorn_MarkStripLine(int secondSet, int plane, uint32_t row, bool blank) {
  if (plane < 0 || plane > 7 || row >= kLineIndexCapacity) return;
  const int set = secondSet ? 1 : 0;
  gRowBlank[set][plane][row] = blank ? 1 : 0;
  // Records the plane as written in this set, so Zorn_PassLinesBlank checks it; the bits only grow
  // until the next Zorn_InitLineIndex.
  gPlanesMarked[set] = static_cast<uint8_t>(gPlanesMarked[set] | 1u << plane);
}

void Zorn_MarkLeadRowsBlank(uint32_t n) {
  n = std::min<uint32_t>(n, kLineIndexCapacity);
  if (n == 0) return;
  for (int set = 0; set < 2; ++set)
    for (int plane = 0; plane < 8; ++plane) {
      if ((set ? pSrc2[plane] : pSrc[plane]) == nullptr) continue;
      // (The plane counts in Zorn_PassLinesBlank once the line input writes
      // it: a plane it never writes holds no line of the job.)
      std::memset(gRowBlank[set][plane], 1, n);
    }
}

bool Zorn_StripLineBlank(int secondSet, int plane, uint32_t position) {
  if (plane < 0 || plane > 7) return false;
  const uint32_t row = Zorn_GetLineIndex(position);
  // kNoStripLine fails the bound, so positions past the list read as not blank.
  return row < kLineIndexCapacity && gRowBlank[secondSet ? 1 : 0][plane][row] != 0;
}

bool Zorn_PassLinesBlank() {
  // With an empty list or no written plane the answer is false, so such a pass is never reported
  // blank.
  if (gLineIndexCount == 0 || (gPlanesMarked[0] | gPlanesMarked[1]) == 0) return false;
  for (int set = 0; set < 2; ++set)
    for (int plane = 0; plane < 8; ++plane) {
      if (!((gPlanesMarked[set] >> plane) & 1)) continue;
      const uint8_t* blank = gRowBlank[set][plane];
      for (uint32_t i = 0; i < gLineIndexCount; ++i) {
        const uint32_t row = gLineIndex[i];
        // A row outside the mark table counts as inked.
        if (row >= kLineIndexCapacity || !blank[row]) return false;
      }
    }
  return true;
}

uint32_t Zorn_InitLineIndex(uint32_t n) {
  std::memset(gRowBlank, 0, sizeof gRowBlank);
  gStripSplitBytes = 0;
  gPlanesMarked[0] = gPlanesMarked[1] = 0;
  if (n > kLineIndexCapacity) n = kLineIndexCapacity;
  for (uint32_t i = 0; i < n; ++i) gLineIndex[i] = i;
  gLineIndexCount = n;
  return n;
}

void Zorn_AddLineIndex(uint32_t row) {
  if (gLineIndexCount >= kLineIndexCapacity) {
    LogPrintf("Zorn_AddLineIndex: list full, row %d dropped\n", row);
    return;
  }
  gLineIndex[gLineIndexCount++] = row;
}

uint32_t Zorn_GetLineIndex(uint32_t position) {
  return position < gLineIndexCount ? gLineIndex[position] : kNoStripLine;
}

void Zorn_ShiftLineIndex(uint32_t n) {
  // A pass count of 0 is logged as 1 so the divisions below stay defined.
  const uint32_t pass = gPassInfo.pass ? gPassInfo.pass : 1;
  // Entries left after dropping n, or 0 when n reaches the count: with 10 entries and n = 4, rest
  // is 6 and entries 4 to 9 move to 0 to 5.
  const uint32_t rest = n < gLineIndexCount ? gLineIndexCount - n : 0;
  LogPrintf("swath:%d gLineOutPtr:%d nextlines:%d nextOut:%d\n", gPassSeq - 1,
            gLineIndexCount / pass, n / pass, rest / pass);
  if (rest == 0) {
    gLineIndexCount = 0;
    return;
  }
  std::memmove(gLineIndex, gLineIndex + n, rest * sizeof(uint32_t));
  gLineIndexCount = rest;
}

uint32_t Zorn_GetLineIndexCount() { return gLineIndexCount; }

const uint8_t* Zorn_GetStripLine(int secondSet, int plane, uint32_t position, uint32_t bytes) {
  if (plane < 0 || plane > 7) return nullptr;
  const uint8_t* strip = secondSet ? pSrc2[plane] : pSrc[plane];
  const uint32_t row = Zorn_GetLineIndex(position);
  // kNoStripLine also fails row >= gStripRows.
  if (strip == nullptr || row >= gStripRows || bytes > gStripRowBytes) return nullptr;
  return strip + static_cast<size_t>(row) * gStripRowBytes;
}
