/*
 * Writes into one pattern raster line with every range cut to [0, BytesPerLine). The end is
 * computed with a sum that saturates instead of overflowing, so a run that starts before the line
 * or ends past it keeps only its inside part.
 */
#include "engine/patterns/pattern_line.h"

#include <algorithm>
#include <cstring>

std::atomic<uint8_t> gBaseColorPlane{3};
std::atomic<uint8_t> gBaseDotSize{3};

bool PatternLine::Clip(int64_t pos, int64_t count, int64_t* begin, int64_t* end) const {
  if (count <= 0 || pos >= m_bytesPerLine) return false;
  int64_t last;
  if (__builtin_add_overflow(pos, count, &last)) last = INT64_MAX;
  *begin = std::max<int64_t>(pos, 0);
  *end = std::min<int64_t>(last, m_bytesPerLine);
  return *begin < *end;
}

void PatternLine::Fill(int64_t pos, int64_t count, uint8_t value) {
  int64_t begin, end;
  if (Clip(pos, count, &begin, &end)) std::memset(m_line + begin, value, static_cast<size_t>(end - begin));
}

void PatternLine::StoreBytes(int64_t pos, const uint8_t* src, int64_t count) {
  // A run starting at pos -3 skips the first 3 source bytes, so the bytes that land stay aligned
  // with their positions.
  int64_t begin, end;
  if (Clip(pos, count, &begin, &end))
    std::memcpy(m_line + begin, src + (begin - pos), static_cast<size_t>(end - begin));
}

void SetDotRun(PatternLine line, int64_t firstDot, int64_t count, uint8_t dotBits) {
  if (dotBits != 0x40 && dotBits != 0x80 && dotBits != 0xC0) dotBits = 0xC0;
  if (count <= 0) return;
  int64_t stop;
  if (__builtin_add_overflow(firstDot, count, &stop)) stop = INT64_MAX;
  const int64_t first = std::max<int64_t>(firstDot, 0);
  stop = std::min<int64_t>(stop, 4 * line.BytesPerLine());
  if (first >= stop) return;
  // Partial bytes dot by dot, whole bytes with the value in all four places.
  const uint8_t whole = static_cast<uint8_t>(dotBits | dotBits >> 2 | dotBits >> 4 | dotBits >> 6);
  // The whole-byte value is 0xAA for 0x80, 0x55 for 0x40 and 0xFF for 0xC0. For firstDot 2 and
  // count 9, dots 2 and 3 go singly into byte 0, byte 1 takes the whole value, and dots 8 to 10 go
  // singly into byte 2.
  int64_t d = first;
  for (; d < stop && (d & 3) != 0; ++d) line.Or(d >> 2, static_cast<uint8_t>(dotBits >> (2 * (d & 3))));
  for (; stop - d >= 4; d += 4) line.Or(d >> 2, whole);
  for (; d < stop; ++d) line.Or(d >> 2, static_cast<uint8_t>(dotBits >> (2 * (d & 3))));
}
