/*
 * Keeps an ordered list of strip row numbers and maps a list position to that row in one of eight
 * plane strips of either set, pSrc or pSrc2. The list is filled with rows 0 to n − 1 or appended
 * to, read by position, and shifted to drop the entries already used.
 */
#include "engine/pipeline/strip_buffers.h"

#include <cstring>

#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/log.h"

uint8_t* pSrc[8] = {};
uint8_t* pSrc2[8] = {};
uint32_t gStripRowBytes = 0;
uint32_t gStripRows = 0;
uint32_t gPassBufBytes = 0;

namespace {
uint32_t gLineIndex[kLineIndexCapacity];
uint32_t gLineIndexCount = 0;
}  // namespace

// Caps n at the list's capacity and returns the count actually set.
uint32_t Zorn_InitLineIndex(uint32_t n) {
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

// Drops the first n entries and moves the rest to the front; an n at or past the count empties the
// list. A pass of 0 counts as 1 only for the log.
void Zorn_ShiftLineIndex(uint32_t n) {
  const uint32_t pass = gPassInfo.pass ? gPassInfo.pass : 1;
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

// Yields nullptr for a plane outside 0–7, an unset strip, a row at or past gStripRows, or a length
// above one strip row.
const uint8_t* Zorn_GetStripLine(int secondSet, int plane, uint32_t position, uint32_t bytes) {
  if (plane < 0 || plane > 7) return nullptr;
  const uint8_t* strip = secondSet ? pSrc2[plane] : pSrc[plane];
  const uint32_t row = Zorn_GetLineIndex(position);
  if (strip == nullptr || row >= gStripRows || bytes > gStripRowBytes) return nullptr;
  return strip + static_cast<size_t>(row) * gStripRowBytes;
}
