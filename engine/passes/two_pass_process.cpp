// The default process of multi-pass printing: every image row is shared out
// between two passes through the complementary masks TwoPassMaskA (even
// passes) and TwoPassMaskB (odd passes), the ends of the printed band are
// feathered with the soften ramps, and the paper step is corrected within
// the cycle so that the interleave offsets line up.
#include <cstdint>

#include "engine/passes/pass_dispatch.h"
#include "engine/passes/two_pass_masks.h"
#include "engine/passes/pass_rows.h"
#include "engine/passes/soften_tables.h"
#include "engine/settings/log.h"

namespace {

constexpr uint32_t kMaskRowBytes = 128;
constexpr uint32_t kMaxNozzles = 360;  // mask rows stay below 720, maps below 800

uint32_t PlainStep(const PassInfo* info) {
  return info->nozzledpi ? static_cast<uint32_t>(static_cast<uint64_t>(info->softendots) *
                                                 info->ydpi / info->nozzledpi)
                         : 0;
}

}  // namespace

void Zorn_HighResolutionTrue2PassProcess(uint8_t* K, uint8_t* C, uint8_t* M, uint8_t* Y,
                                         uint8_t* LC, uint8_t* LM, uint8_t* W, uint8_t* V,
                                         uint8_t* softenTable, PassInfo* info) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, W, V};
  const uint32_t P = info->pass;
  const uint32_t N = info->nozzles;
  const uint32_t d = info->softendots;
  const uint32_t B = info->bytesperline;
  const uint32_t seq = gPassSeq;
  const uint32_t colors = info->colors > 8 ? 8 : info->colors;

  LogPrintf("Zorn_HighResolutionTrue2PassProcess\n");

  const uint32_t SL = info->softenmode == 3 ? 0 : g_softenlines;
  const uint32_t cycleRows = d * P;  // rows the paper advances in one cycle of P passes
  const uint64_t V64 = static_cast<uint64_t>(cycleRows) + SL;
  const bool overlap = SL > cycleRows;  // the feather bands meet: feather by the soften table
  const uint32_t Wid = g_SoftWid;

  // Geometry the masks, maps and feather rows cannot serve: print the pass
  // blank rather than divide by zero or read outside the tables.
  const char* refusal = nullptr;
  if (P < 2) refusal = "pass count below 2";
  else if (N == 0 || N > kMaxNozzles) refusal = "nozzle rows outside 1 to 360";
  else if (info->nozzledpi == 0) refusal = "nozzle pitch 0";
  else if (V64 > N) refusal = "band taller than the nozzle rows";
  else if (SL > 0 && (Wid == 0 || (overlap ? softenTable == nullptr
                                           : (g_SoftenRampIn == nullptr || g_SoftenRampOut == nullptr))))
    refusal = "no feather rows";
  if (refusal != nullptr) {
    LogPrintf("Zorn_HighResolutionTrue2PassProcess: %s, pass left blank\n", refusal);
    for (uint32_t j = 0; j < colors; ++j)
      passrows::ClearRows(bufs[passrows::BufferOfPlane(static_cast<int>(j))], 0, N, B);
    info->shiftdots = PlainStep(info);
    ++info->passsec;
    return;
  }

  const uint32_t half = P / 2;
  const uint32_t s = seq % P;
  const int32_t o = static_cast<int32_t>(half - 1) - static_cast<int32_t>(s / 2);
  const uint32_t cs = SL > 0 ? (Wid / half) * (s / 2) : 0;
  const uint32_t Vb = static_cast<uint32_t>(V64);
  const uint32_t Z = N - Vb;
  LogPrintf("start1:%d, %d\n", N, Vb);

  // Mask row of each nozzle row. Rows that print the same image line in
  // later cycles (cycleRows apart) take the same mask row; the odd pass's
  // row n takes the even pass's row n + d, which prints the same line.
  uint16_t m0[kMaxNozzles];
  uint16_t m1[kMaxNozzles];
  const uint32_t base = Z + SL;
  // n - base lies in [-SL, N): adding whole cycles keeps it non-negative.
  const uint32_t lift = cycleRows ? (SL / cycleRows + 1) * cycleRows : 0;
  for (uint32_t n = 0; n < N; ++n) {
    if (n < Z || cycleRows == 0) {
      m0[n] = static_cast<uint16_t>(n < Z ? 0 : n);
      m1[n] = m0[n];
      continue;
    }
    m0[n] = static_cast<uint16_t>(base + (n + lift - base) % cycleRows);
    m1[n] = static_cast<uint16_t>(base + (n + d + lift - base) % cycleRows);
  }
  LogPrintf("start\n");

  const bool odd = (seq & 1) != 0;
  const uint8_t* const mask = odd ? TwoPassMaskB : TwoPassMaskA;
  const uint16_t* const map = odd ? m1 : m0;
  uint32_t missing = 0;
  for (uint32_t j = 0; j < colors; ++j) {
    uint8_t* const buf = bufs[passrows::BufferOfPlane(static_cast<int>(j))];
    if (buf == nullptr) continue;
    passrows::ClearRows(buf, 0, Z, B);
    for (uint32_t n = Z; n < N; ++n) {
      uint8_t* const out = buf + static_cast<size_t>(n) * B;
      const int64_t pos = static_cast<int64_t>(n) * info->ydpi / info->nozzledpi + o;
      const uint8_t* src =
          pos < 0 ? nullptr
                  : passrows::SourceLine(0, static_cast<int>(j), static_cast<uint32_t>(pos), B, missing);
      if (pos < 0) ++missing;
      if (src == nullptr) {
        passrows::ClearRows(out, 0, 1, B);
        continue;
      }
      passrows::CopyAndCyclic(out, src, B, mask + static_cast<size_t>(map[n]) * kMaskRowBytes,
                              kMaskRowBytes, 0);
      if (SL == 0) continue;
      if (overlap) {
        passrows::AndCyclic(out, B, softenTable + static_cast<size_t>(n) * Wid, Wid, cs);
        continue;
      }
      if (n < Z + SL)
        passrows::AndCyclic(out, B, g_SoftenRampIn + static_cast<size_t>(n - Z) * Wid, Wid, cs);
      if (n >= N - SL)
        passrows::AndCyclic(out, B, g_SoftenRampOut + static_cast<size_t>(n - (N - SL)) * Wid,
                            Wid, cs);
    }
  }
  if (missing > 0)
    LogPrintf("Zorn_HighResolutionTrue2PassProcess: %d rows outside the strips printed blank\n",
              missing);

  uint32_t step = PlainStep(info);
  if (odd) {
    if (s < P - 2)
      step -= 1;
    else
      step += half - 1;
  }
  info->shiftdots = step;
  ++info->passsec;
  LogPrintf(
      "truepass2 : HIGH_RES N%dpass  gPassSeq:%d PassSec:%d PassNum:%d PassSize:%d "
      "bytesPerline:%d dots:%d valid:%d pix:%d\n",
      P, seq, info->passsec, P, info->linesperpass, B, info->shiftdots, Vb, d);
}
