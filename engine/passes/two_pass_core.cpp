#include "engine/passes/two_pass_core.h"

#include <cstring>

#include "engine/passes/dot_split.h"
#include "engine/passes/pass_rows.h"
#include "engine/passes/pass_tables.h"
#include "engine/passes/soften_tables.h"
#include "engine/passes/two_pass_masks.h"
#include "engine/settings/log.h"

namespace twopass {

namespace {

// Share of dot cell `cell` (0 to 511 of a 128-byte row) among q pairs: a
// fixed scattered assignment, the same for every row and pass, so the q
// shares are disjoint and together make up every dot.
uint32_t ShareOfCell(uint32_t cell, uint32_t q) {
  uint32_t x = cell * 0x9E3779B1u;
  x ^= x >> 15;
  x *= 0x85EBCA77u;
  x ^= x >> 13;
  return x % q;
}

// The pair mask rows ANDed with the pass's share row, by mask row: rows
// described for the format point here, so they must outlive the process
// call (the format of the pass reads them before the next pass prepares).
uint8_t g_sharedRows[kTwoPassMaskRows * kMaskRowBytes];

// The feather rows of nozzle row n: `in` (the soften table's row, or the
// ramp-in's, or the ramp-out's where only that covers it) and `out` (the
// ramp-out's where both ramps cover the row), each nullptr where none.
struct Feathers {
  const uint8_t* in = nullptr;
  const uint8_t* out = nullptr;
};

Feathers FeathersOf(uint32_t n, const Band& band, const uint8_t* softenTable) {
  Feathers f;
  if (band.SL == 0) return f;
  const uint32_t Wid = band.Wid;
  if (band.overlap) {
    f.in = softenTable + static_cast<size_t>(n) * Wid;
    return f;
  }
  if (n < band.Z + band.SL) f.in = g_SoftenRampIn + static_cast<size_t>(n - band.Z) * Wid;
  if (n >= band.N - band.SL)
    (f.in ? f.out : f.in) = g_SoftenRampOut + static_cast<size_t>(n - (band.N - band.SL)) * Wid;
  return f;
}

const uint8_t* MaskRowOf(uint32_t n, const Band& band) {
  return band.rows + static_cast<size_t>(band.map[n]) * kMaskRowBytes;
}

// Row n copied through its mask row and feather rows `f` in one sweep (a
// row under both ramps takes the second on its own).
void WriteRow(uint8_t* out, const uint8_t* src, uint32_t n, const Band& band, const Feathers& f) {
  dotsplit::CopyMaskCyclic2(out, src, band.B, MaskRowOf(n, band), kMaskRowBytes, 0, f.in, f.in ? band.Wid : 1,
                            band.cs);
  if (f.out != nullptr) dotsplit::CopyMaskCyclic(out, out, band.B, f.out, band.Wid, band.cs);
}

}  // namespace

void ShareMaskRows(Band& band) {
  band.rows = band.mask;
  if (band.share == nullptr) return;
  // The pair's mask row and the share row have the same width and start:
  // ANDed together once per nozzle row here.
  for (uint32_t n = band.Z; n < band.N; ++n) {
    const size_t at = static_cast<size_t>(band.map[n]) * kMaskRowBytes;
    passrows::CopyAndBytes(g_sharedRows + at, band.mask + at, band.share, kMaskRowBytes);
  }
  band.rows = g_sharedRows;
}

uint32_t SharesPerRow(const PassInfo* info) {
  if (info->nozzledpi == 0 || info->pass < 2) return 1;
  const uint32_t r = info->ydpi / info->nozzledpi;
  if (r == 0 || info->pass % (2 * r) != 0) return 1;
  return info->pass / (2 * r);
}

const char* Prepare(const PassInfo* info, const uint8_t* softenTable, uint32_t seq, Band& band,
                    bool shareRows, uint32_t pairGap) {
  const uint32_t P = info->pass;
  const uint32_t N = info->nozzles;
  const uint32_t d = info->softendots;
  const uint32_t SL = info->softenmode == 3 ? 0 : g_softenlines;
  const uint32_t cycleRows = d * P;  // rows the paper advances in one cycle of P passes
  const uint64_t V64 = static_cast<uint64_t>(cycleRows) + SL;
  const bool overlap = SL > cycleRows;
  const uint32_t Wid = g_SoftWid;

  if (P < 2) return "pass count below 2";
  if (N == 0 || N > kMaxNozzles) return "nozzle rows outside 1 to 360";
  if (info->nozzledpi == 0) return "nozzle pitch 0";
  if (V64 > N) return "band taller than the nozzle rows";
  if (SL > 0 && (Wid == 0 || (overlap ? softenTable == nullptr
                                      : (g_SoftenRampIn == nullptr || g_SoftenRampOut == nullptr))))
    return "no feather rows";

  const uint32_t half = P / 2;
  const uint32_t s = seq % P;
  band.P = P;
  band.N = N;
  band.d = d;
  band.B = info->bytesperline;
  band.SL = SL;
  band.V = static_cast<uint32_t>(V64);
  band.Z = N - band.V;
  band.Wid = Wid;
  band.cs = SL > 0 ? (Wid / half) * (s / 2) : 0;
  band.overlap = overlap;
  band.odd = (seq & 1) != 0;
  band.mask = band.odd ? TwoPassMaskB : TwoPassMaskA;
  LogPrintf("start1:%d, %d\n", N, band.V);

  // Mask row of each nozzle row. Rows that print the same image line in
  // later cycles (cycleRows apart) take the same mask row; the odd pass's
  // row n takes the even pass's row n + d, which prints the same line.
  const uint32_t Z = band.Z;
  const uint32_t base = Z + SL;
  // n - base lies in [-SL, N): adding whole cycles keeps it non-negative.
  const uint32_t lift = cycleRows ? (SL / cycleRows + 1) * cycleRows : 0;
  const uint32_t shift = band.odd ? d * pairGap : 0;
  for (uint32_t n = 0; n < N; ++n) {
    if (n < Z || cycleRows == 0)
      band.map[n] = static_cast<uint16_t>(n < Z ? 0 : n);
    else
      band.map[n] = static_cast<uint16_t>(base + (n + shift + lift - base) % cycleRows);
  }

  // Pairs of one image row: pair s / 2 of the cycle takes share
  // (s / 2) / (rows per nozzle pitch) of the dots.
  const uint32_t q = shareRows ? SharesPerRow(info) : 1;
  band.share = nullptr;
  if (q > 1) {
    const uint32_t r = info->ydpi / info->nozzledpi;
    const uint32_t mine = (s / 2) / r;
    for (uint32_t b = 0; b < kMaskRowBytes; ++b) {
      uint8_t v = 0;
      for (uint32_t k = 0; k < 4; ++k)
        if (ShareOfCell(4 * b + k, q) == mine) v = static_cast<uint8_t>(v | 3u << (6 - 2 * k));
      band.shareRow[b] = v;
    }
    band.share = band.shareRow;
  }
  ShareMaskRows(band);
  LogPrintf("start\n");
  return nullptr;
}

void MaskRow(uint8_t* out, const uint8_t* src, uint32_t n, const Band& band, const uint8_t* softenTable) {
  WriteRow(out, src, n, band, FeathersOf(n, band, softenTable));
}

Put PutRows(uint8_t* buf, uint32_t firstRow, const Band& band) {
  const bool describable = passrows::WholeRowsOffered() && !gPassLinesBlank &&
                           uint64_t{firstRow} + band.N <= passrows::kDescribedRows;
  const Put put{buf, firstRow, describable ? passrows::DescribeBuffer(buf) : nullptr};
  // The rows above the band are blank.
  if (put.described == nullptr)
    passrows::ClearRows(buf, firstRow, band.Z, band.B);
  else
    for (uint32_t n = 0; n < band.Z; ++n) put.described->row[firstRow + n] = passrows::RowRef{};
  return put;
}

void PutRow(const Put& put, const uint8_t* src, uint32_t n, const Band& band, const uint8_t* softenTable) {
  const uint32_t row = put.firstRow + n;
  uint8_t* const out = put.buf + static_cast<size_t>(row) * band.B;
  const Feathers f = FeathersOf(n, band, softenTable);
  if (put.described != nullptr) {
    passrows::RowRef& r = put.described->row[row];
    if (src == nullptr) {
      r = passrows::RowRef{};
      return;
    }
    if (f.out == nullptr && (f.in == nullptr || band.Wid >= 64)) {
      r = passrows::RowRef{src, MaskRowOf(n, band), kMaskRowBytes, 0};
      if (f.in != nullptr) {
        r.mask2 = f.in;
        r.mask2Width = band.Wid;
        r.mask2Start = band.cs % band.Wid;
      }
      return;
    }
    r = passrows::RowRef{out};  // written below, read as it stands
  }
  if (src == nullptr) {
    passrows::ClearRows(out, 0, 1, band.B);
    return;
  }
  WriteRow(out, src, n, band, f);
}

}  // namespace twopass
