/*
 * Makes 2-bit soften masks by error-diffusing float grids of grey levels and thresholding them
 * into packed dot codes. A thread-local linear congruential generator feeds the noise that Diffuse
 * adds to the Stucki spread; SoftenSeed sets its start, so the same seed remakes the same mask.
 * GenerateSoften_2bit fills its rows with a linear or normal-curve ramp, dithers them, and samples
 * two masks from the grid. GenerateSoftenPeriodic ramps by SoftenPassWeight and dithers rows in
 * classes d = rows - height apart.
 */
#include "engine/passes/soften_masks.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Each thread has its own sequence, starting from 1 until seeded.
thread_local uint32_t tRandState = 1;

// A value grid of floats, row after row.
struct Grid {
  int rows = 0;
  int cols = 0;
  std::vector<float> v;
  // The values start at zero; the callers fill every row before dithering.
  Grid(int r, int c) : rows(r), cols(c), v(static_cast<size_t>(r) * static_cast<size_t>(c), 0.0f) {}
  float* Row(int r) { return v.data() + static_cast<size_t>(r) * static_cast<size_t>(cols); }
  float& At(int r, int c) { return v[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)]; }
};

// Returns 0, ±4 or ±8: r1 mod 3 picks the size and the low bit of r2 picks the sign.
inline int Noise() {
  const int r1 = SoftenRand();
  const int r2 = SoftenRand();
  const int n = 4 * (r1 % 3);
  return (r2 & 1) ? -n : n;
}

// Drops spreads outside the grid; only the upper row bound needs a check, because targets are
// never above row r and r is never negative.
inline void Add(Grid& g, int r, int c, float value) {
  if (r < g.rows && c >= 0 && c < g.cols) g.At(r, c) += value;
}

// Spreads the error e of cell (r, c) over the unprocessed neighbours with the
// Stucki weights (sum 42), each with the noise n added as signed below.
void Diffuse(Grid& g, int r, int c, float e, float n) {
  Add(g, r, c + 1, e * 8.0f / 42.0f + n);
  Add(g, r, c + 2, e * 4.0f / 42.0f + n);
  Add(g, r + 1, c - 2, e * 2.0f / 42.0f + n);
  Add(g, r + 1, c - 1, e * 4.0f / 42.0f - n);
  Add(g, r + 1, c, e * 8.0f / 42.0f - n);
  Add(g, r + 1, c + 1, e * 4.0f / 42.0f - n);
  Add(g, r + 1, c + 2, e * 2.0f / 42.0f - n);
  Add(g, r + 2, c - 2, e * 1.0f / 42.0f + n);
  Add(g, r + 2, c - 1, e * 2.0f / 42.0f - n);
  Add(g, r + 2, c, e * 4.0f / 42.0f + n);
  Add(g, r + 2, c + 1, e * 2.0f / 42.0f + n);
  Add(g, r + 2, c + 2, e * 1.0f / 42.0f - n);
}

// The plain dithering step of one cell.
inline void DitherCell(Grid& g, int r, int c) {
  const float n = static_cast<float>(Noise());
  const float old = g.At(r, c);
  // A cell comes out set only when its level plus the error it received reaches 255.
  const float q = old >= 255.0f ? 255.0f : 0.0f;
  g.At(r, c) = q;
  Diffuse(g, r, c, old - q, n);
}

// Dot x sits in byte x / 4, high pair first; e.g. x 5 is byte 1, shift 4.
inline void SetCell(uint8_t* row, int x, uint8_t code) {
  const int shift = 6 - 2 * (x & 3);
  uint8_t& b = row[x >> 2];
  b = static_cast<uint8_t>((b & ~(3u << shift)) | (static_cast<unsigned>(code) << shift));
}

inline double NormCdf(double x) { return (1.0 + std::erf(x / std::sqrt(2.0))) / 2.0; }
inline double NormPdf(double x) { return std::exp(-x * x / 2.0) / std::sqrt(2.0 * std::acos(-1.0)); }

}  // namespace

// The state advances on every call; bits 16 to 30 give a value from 0 to 32767.
int SoftenRand() {
  tRandState = tRandState * 214013u + 2531011u;
  return static_cast<int>((tRandState >> 16) & 0x7FFF);
}

void SoftenSeed(uint32_t seed) { tRandState = seed; }

double SoftenPow(float base, double exponent) { return std::pow(static_cast<double>(base), exponent); }

// Rescales the normal CDF over [-a, a], so t 0 gives c0, t 1 gives c1 and t 0.5 gives their
// midpoint. a must be nonzero, or pa equals pm.
float SoftenSCurve(float a, float t, float c0, float c1) {
  const double pa = NormCdf(a), pm = NormCdf(-a);
  const double p = NormCdf((t - 0.5) * 2.0 * a);
  return static_cast<float>(c0 + (p - pm) / (pa - pm) * (c1 - c0));
}

// Rescales the normal density, so t 0 and t 1 give f0 and t 0.5 gives the peak p.
float SoftenBell(float a, float t, float p, float f0) {
  const double da = NormPdf(a), d0 = NormPdf(0.0);
  const double d = NormPdf((t - 0.5) * 2.0 * a);
  return static_cast<float>(f0 + (d - da) / (d0 - da) * (p - f0));
}

void GenerateSoften_2bit(int32_t rows, int32_t rowBytes, uint8_t* maskA, uint8_t* maskB,
                         float startLevel, float endLevel, float secondLevel, bool curve,
                         int32_t cellCodes, int32_t hStep, int32_t vStep, float steepness,
                         uint32_t colOffset, int32_t rowOffset) {
  // Empty input returns with both masks untouched.
  if (rows <= 0 || rowBytes <= 0) return;
  if (hStep < 1) hStep = 1;
  if (vStep < 1) vStep = 1;
  const int cells = 4 * rowBytes;
  // One grid row per vStep rows and one grid column per hStep cells, plus 30 lead rows and 50
  // extra columns. The diffusion settles there before the sampled region, which starts at row 30,
  // column 30. E.g. 360 rows at vStep 2 give R 210.
  const int R = (rows + vStep - 1) / vStep + 30;
  const int C = (cells + hStep - 1) / hStep + 50;
  const float v = startLevel / 100.0f;
  const float b = endLevel / 100.0f;
  // A secondLevel within float epsilon of zero means no second grid; its sign picks which rule
  // below applies.
  const bool second = std::fabs(secondLevel) > 1.1920929e-7f;
  const float level2 = std::fabs(secondLevel) / 100.0f;

  Grid g(R, C);
  Grid g2(second ? R : 0, second ? C : 0);
  // t runs from 0 at row 30 to 1 at row R - 1; lead rows hold 12.75 in the linear ramp.
  const float span = static_cast<float>(R - 30 - 1);
  for (int r = 0; r < R; ++r) {
    float val;
    float val2 = 0.0f;
    const float t = r > 30 ? static_cast<float>(r - 30) / span : 0.0f;
    if (!curve) {
      val = r <= 30 ? 12.75f : (v + (b - v) * static_cast<float>(r - 30) / span) * 255.0f;
      val2 = level2 * 255.0f;
    } else {
      val = r <= 30 ? std::fmax(v, 0.05f) * 255.0f : SoftenSCurve(steepness, t, v, b) * 255.0f;
      val2 = SoftenBell(steepness, r <= 30 ? 0.0f : t, level2, 0.005f) * 255.0f;
    }
    float* row = g.Row(r);
    for (int c = 0; c < C; ++c) row[c] = val;
    if (second) {
      float* row2 = g2.Row(r);
      for (int c = 0; c < C; ++c) row2[c] = val2;
    }
  }
  for (int r = 0; r < R; ++r) {
    for (int c = 0; c < C; ++c) {
      DitherCell(g, r, c);
      if (second) DitherCell(g2, r, c);
    }
  }

  // code1 replaces a set cell when secondLevel is negative, code2 fills an empty one when it is
  // positive: 2 or 1 when cellCodes is 1 or 2, else 0 and 3.
  uint8_t code1 = 0, code2 = 3;
  if (cellCodes == 1) code1 = code2 = 2;
  else if (cellCodes == 2) code1 = code2 = 1;

  for (int i = 0; i < rows; ++i) {
    uint8_t* rowA = maskA + static_cast<size_t>(i) * static_cast<size_t>(rowBytes);
    uint8_t* rowB = maskB + static_cast<size_t>(i) * static_cast<size_t>(rowBytes);
    // Mask A is shifted by rowOffset and colOffset and is empty above rowOffset; mask B samples
    // the plain position. A takes cells above 250 and B cells below. With zero offsets and no
    // second level, the two masks are therefore bitwise complements.
    const bool beforeOffset = i < rowOffset;
    const int ra = beforeOffset ? 0 : (i - rowOffset) / vStep + 30;
    const int rb = i / vStep + 30;
    for (int x = 0; x < cells; ++x) {
      // Adding cells before the modulo wraps the offset around the row; e.g. cells 92, colOffset
      // 10 and x 85 give (10 + 92 + 85) mod 92 = 3.
      const int ca = static_cast<int>((colOffset + static_cast<uint32_t>(cells) + static_cast<uint32_t>(x)) %
                                      static_cast<uint32_t>(cells)) / hStep + 30;
      const int cb = x / hStep + 30;
      bool onA = !beforeOffset && g.At(ra, ca) > 250.0f;
      bool onB = g.At(rb, cb) < 250.0f;
      uint8_t a = onA ? 3 : 0;
      uint8_t bcell = onB ? 3 : 0;
      if (second) {
        if (!beforeOffset) {
          const bool sA = g2.At(ra, ca) > 250.0f;
          if (secondLevel < 0 && onA && sA) a = code1;
          if (secondLevel > 0 && !onA && sA) a = code2;
        }
        const bool sB = g2.At(rb, cb) > 250.0f;
        if (secondLevel < 0 && onB && sB) bcell = code1;
        if (secondLevel > 0 && !onB && sB) bcell = code2;
      }
      SetCell(rowA, x, a);
      SetCell(rowB, x, bcell);
    }
  }
}

// g rises from 0 to 1 over rows 0 to h - 1 and f does the same over rows d to N - 1, each as two
// power halves meeting at 0.5. The weight g - f therefore ramps up, holds 1 and ramps down. Rows
// share a class when they match mod d. E.g. N 8, h 6, exponent 1: row 1 gives 1/6; row 7 gives 0,
// with class count 4 and index 3.
float SoftenPassWeight(int32_t rows, int32_t height, int32_t row, int32_t* classCount,
                       int32_t* classIndex, double exponent) {
  const int32_t N = rows, h = height, c = row;
  const int32_t d = N - h;
  const int32_t half = h / 2;
  double g;
  if (c < 0) g = 0.0;
  else if (c < half) g = SoftenPow(static_cast<float>(c) / static_cast<float>(half), exponent) * 0.5;
  else if (c < h) g = 1.0 - SoftenPow(static_cast<float>(h - 1 - c) / static_cast<float>(half), exponent) * 0.5;
  else g = 1.0;
  double f;
  if (c < d) f = 0.0;
  else if (c < d + half) f = SoftenPow(static_cast<float>(c - d) / static_cast<float>(half), exponent) * 0.5;
  else f = 1.0 - SoftenPow(static_cast<float>(N - 1 - c) / static_cast<float>(half), exponent) * 0.5;
  if (classCount) *classCount = N / d + ((c % d) < (N % d) ? 1 : 0);
  if (classIndex) *classIndex = c / d;
  return static_cast<float>(g - f);
}

void GenerateSoftenPeriodic(int32_t height, uint32_t rowBytes, int32_t rows, uint8_t* mask,
                            double exponent) {
  // The class arithmetic divides by rows - height and the ramps by height / 2.
  if (height < 2 || height >= rows || rowBytes == 0) return;
  const int N = rows;
  const int d = N - height;
  const int cells = static_cast<int>(4 * rowBytes);
  const int R = N + 30;
  const int C = cells + 50;
  Grid g(R, C);
  for (int r = 0; r < R; ++r) {
    float val = 13.515f;
    if (r >= 30) {
      const float w = SoftenPassWeight(N, height, r - 30, nullptr, nullptr, exponent);
      // Maps the weight 0..1 onto 1% to 98% of 255; e.g. w 0.5 gives about 126.2.
      val = 0.01f * 255.0f + (0.98f - 0.01f) * 255.0f * w;
    }
    float* row = g.Row(r);
    for (int c = 0; c < C; ++c) row[c] = val;
  }
  for (int r = 0; r < R; ++r) {
    int count = 1, index = 0;
    if (r >= 30) SoftenPassWeight(N, height, r - 30, &count, &index, exponent);
    // Grid row of the index-0 member of this row's class.
    const int first = r >= 30 ? 30 + (r - 30) % d : 0;
    for (int c = 0; c < C; ++c) {
      const float n = static_cast<float>(Noise());
      const float old = g.At(r, c);
      if (r < 30 || index == 0) {
        const float q = old >= 255.0f ? 255.0f : 0.0f;
        g.At(r, c) = q;
        const float e = old - q;
        if (std::fabs(e) >= 2.220446e-16f) Diffuse(g, r, c, e, n);
        continue;
      }
      bool taken = false;
      // Whether an earlier row of the same class is already set in this column. If so, this cell
      // stays 0. The last class row is set exactly when none before it was, so each column ends
      // with exactly one set row per class.
      for (int j = 0; j < index && !taken; ++j) taken = g.At(first + j * d, c) > 250.0f;
      if (index >= count - 1) {
        g.At(r, c) = taken ? 0.0f : 255.0f;  // last row of its class: no diffusion
        continue;
      }
      const float q = taken ? 0.0f : (old >= 255.0f ? 255.0f : 0.0f);
      g.At(r, c) = q;
      const float e = old - q;
      if (std::fabs(e) >= 2.220446e-16f) Diffuse(g, r, c, e, n);
    }
  }
  for (int i = 0; i < N; ++i) {
    uint8_t* row = mask + static_cast<size_t>(i) * rowBytes;
    const float* grow = g.Row(i + 30) + 30;
    // Reads the grid from row 30 and column 30; a cell at 250 or above becomes dot 3.
    for (int x = 0; x < cells; ++x) SetCell(row, x, grow[x] >= 250.0f ? 3 : 0);
  }
}
