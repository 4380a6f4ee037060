// Patterns that no page asks for.
#include "engine/patterns/unrequested_patterns.h"

#include "engine/patterns/pattern_glyphs.h"

namespace {

// The planes of one set of blocks, left to right.
constexpr int32_t kBlockPlanes[6] = {5, 4, 0, 1, 2, 3};

enum class VernierForm { None, Reference, Shifted };

// Which form plane p draws on row r: even rows choose 7, 5, 3, 1 for planes
// 0, 1, 2 and 3 to 5, odd rows 0, 2, 4, 6; 6 is the reference form.
int VernierSelector(int32_t r, int32_t p) {
  const int q = p < 3 ? p : 3;
  return r % 2 == 0 ? 7 - 2 * q : 2 * q;
}

void DrawHeadVernier(PatternLine line, const JobProp& job, int32_t r, int32_t p, uint32_t vsdMode,
                     bool (*draws)(int m, int32_t p)) {
  const int m = VernierSelector(r, p);
  if (!draws(m, p)) return;
  const uint8_t v = VsdDotValue(vsdMode);
  // Byte sizes of the blocks at this resolution, each truncated.
  const uint32_t u = job.XDPI % 75 != 0 ? 180 : 150;
  const auto size = [&job, u](uint32_t k) { return static_cast<int64_t>(job.XDPI * k / u / 4); };
  const int64_t o = size(120), g = size(30), h = size(60), l = size(91), c = size(20);
  // The line in block k at offset q, when it falls inside the block.
  const auto mark = [&line, o, v](int64_t k, int64_t q) {
    if (q >= 0 && q < o) line.Store(k * o + q, v);
  };
  for (int64_t k = 0; k < 19; ++k) {
    if (m == 6) {
      mark(k, h);
      if (r < 180) {
        mark(k, g);
        mark(k, l);
      }
    } else {
      const int64_t b = 9 - k;
      mark(k, h + b);
      if (r >= 180) {
        mark(k, g + b);
        mark(k, l + b);
      }
    }
  }
  if (p == 3)
    DrawScaleLabels9(line, r, 2, 0, static_cast<uint16_t>(o), static_cast<int>(c), static_cast<int>(job.XDPI),
                     static_cast<int>(job.YDPI));
}

}  // namespace

uint8_t VsdDotValue(uint32_t vsdMode) { return vsdMode == 0 ? 1 : (vsdMode == 1 ? 2 : 3); }

void DrawHeadVernierPattern5(PatternLine line, const JobProp& job, int32_t /*swathNo*/, int32_t lineNo,
                             int32_t plane, uint32_t /*bytesPerLine*/, uint32_t vsdMode) {
  DrawHeadVernier(line, job, lineNo, plane, vsdMode, [](int m, int32_t p) { return m == 6 || m == 1 || p == 3; });
}

void DrawHeadVernierPattern6(PatternLine line, const JobProp& job, int32_t /*swathNo*/, int32_t lineNo,
                             int32_t plane, uint32_t /*bytesPerLine*/, uint32_t vsdMode) {
  DrawHeadVernier(line, job, lineNo, plane, vsdMode, [](int m, int32_t p) { return m == 5 || m == 6 || p == 3; });
}

void DrawRowInterleavePattern(PatternLine line, const JobProp& /*job*/, int32_t /*swathNo*/, int32_t lineNo,
                              int32_t plane, uint32_t bytesPerLine, uint32_t vsdMode, const PatternContext& ctx) {
  const int64_t w = bytesPerLine / 24;
  const int32_t rows = static_cast<int32_t>(ctx.nozzles / 6);
  if (rows == 0) return;
  const int32_t phase = lineNo % rows;
  const bool firstSet = phase == 1 || phase == 3;
  const bool secondSet = phase == 0 || phase == 2 || phase == 4;
  const uint8_t v = VsdDotValue(vsdMode);
  for (int64_t i = 0; i < 12; ++i) {
    if (kBlockPlanes[i % 6] != plane) continue;
    if (i < 6 ? firstSet : secondSet) line.Fill(i * (w - 10), w, v);
  }
}

void DrawChannelMarkPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                            const PatternContext& ctx) {
  if (swathNo != 0 && swathNo != 2 && swathNo != 5 && swathNo != 7) return;
  static const int32_t kReversed[6] = {3, 2, 1, 0, 4, 5};
  const int32_t* order = kBlockPlanes;
  int64_t first = 0;
  if (ctx.headSel == 0) {
    if (lineNo >= 180) first = 6;  // the second head's rows mark the blocks after the first six
  } else if (swathNo == 5 || swathNo == 7) {
    order = kReversed;
  }
  const int64_t w = job.BytesPerLine / 12;
  for (int64_t k = 0; k < 6; ++k) {
    if (order[k] != plane) continue;
    const int64_t at = (first + k) * w;
    line.Store(at + 8, 0xFF);
    line.Store(at + 9, 0xFF);
    line.Store(at + 18, 0x03);
  }
}
