/*
 * Packs runs of two-bit dots into a pattern line, four dots per byte with the first dot in the top
 * two bits, and draws a vernier block's bar and marker as two such runs.
 */
#include "engine/patterns/vernier_marks.h"

namespace {
// Floor division by 4 for negative dots as well.
int64_t ByteOfDot(int64_t dot) { return dot >= 0 ? dot / 4 : -((-dot + 3) / 4); }
}  // namespace

void StoreDotRun(PatternLine line, int64_t firstDot, int64_t count, uint8_t dot, bool orInto) {
  if (count <= 0) return;
  const uint8_t v = dot & 3;
  const int64_t lastDot = firstDot + count - 1;
  for (int64_t b = ByteOfDot(firstDot); b <= ByteOfDot(lastDot); ++b) {
    uint8_t value = 0;
    for (int k = 0; k < 4; ++k) {
      const int64_t d = 4 * b + k;
      // Example: dots 6 to 8 of value 3 write byte 1 as 0x0F and byte 2 as 0xC0.
      if (d >= firstDot && d <= lastDot) value = static_cast<uint8_t>(value | v << (6 - 2 * k));
    }
    if (orInto)
      line.Or(b, value);
    else
      line.Store(b, value);
  }
}

void DrawVernierMarks(PatternLine line, int64_t blockByte, int64_t shift, uint8_t dot, bool orInto) {
  const int64_t first = 4 * blockByte + 32 + shift;
  StoreDotRun(line, first, 8, dot, orInto);
  StoreDotRun(line, first + 43, 1, dot, orInto);
}
