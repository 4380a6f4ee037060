// The default process of multi-pass printing: every image row is shared out
// between two passes through the complementary masks TwoPassMaskA (even
// passes) and TwoPassMaskB (odd passes), the ends of the printed band are
// feathered with the soften ramps, and the paper step is corrected within
// the cycle so that the interleave offsets line up.
#include <cstdint>

#include "engine/passes/interleave_core.h"
#include "engine/passes/pass_dispatch.h"
#include "engine/passes/pass_rows.h"
#include "engine/passes/two_pass_core.h"
#include "engine/settings/log.h"

void Zorn_HighResolutionTrue2PassProcess(uint8_t* K, uint8_t* C, uint8_t* M, uint8_t* Y,
                                         uint8_t* LC, uint8_t* LM, uint8_t* W, uint8_t* V,
                                         uint8_t* softenTable, PassInfo* info) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, W, V};
  const uint32_t P = info->pass;
  const uint32_t N = info->nozzles;
  const uint32_t B = info->bytesperline;
  const uint32_t seq = gPassSeq;
  const uint32_t colors = info->colors > 8 ? 8 : info->colors;

  LogPrintf("Zorn_HighResolutionTrue2PassProcess\n");
  twopass::Band band;
  const char* refusal = twopass::Prepare(info, softenTable, seq, band, true);
  if (refusal != nullptr) {
    interleave::LeaveBlank(bufs, interleave::PlaneBuffers(colors), 0, info,
                           "Zorn_HighResolutionTrue2PassProcess", refusal);
    info->shiftdots = interleave::PlainStep(info);
    ++info->passsec;
    return;
  }

  const uint32_t s = seq % P;
  // With more than two passes per image row the pairs of a cycle walk the
  // interleave phases r - 1 .. 0 once per share, so every pass reads lines
  // of the collected pass only; with two they walk P / 2 - 1 .. 0 once.
  const bool shared = twopass::SharesPerRow(info) > 1;
  const uint32_t r = info->ydpi / info->nozzledpi;
  const uint32_t phases = shared ? r : P / 2;
  const int32_t o = static_cast<int32_t>(phases - 1) - static_cast<int32_t>(shared ? (s / 2) % r : s / 2);
  uint32_t missing = 0;
  for (uint32_t j = 0; j < colors; ++j) {
    uint8_t* const buf = bufs[passrows::BufferOfPlane(static_cast<int>(j))];
    if (buf == nullptr) continue;
    const twopass::Put put = twopass::PutRows(buf, 0, band);
    for (uint32_t n = band.Z; n < N; ++n) {
      const int64_t pos = static_cast<int64_t>(n) * info->ydpi / info->nozzledpi + o;
      const uint8_t* src =
          pos < 0 ? nullptr
                  : passrows::SourceLine(0, static_cast<int>(j), static_cast<uint32_t>(pos), B, missing);
      if (pos < 0) ++missing;
      twopass::PutRow(put, src, n, band, softenTable);
    }
  }
  if (missing > 0)
    LogPrintf("Zorn_HighResolutionTrue2PassProcess: %d rows outside the strips printed blank\n",
              missing);

  uint32_t step = interleave::PlainStep(info);
  if (band.odd) {
    if (s / 2 % phases < phases - 1)
      step -= 1;
    else
      step += phases - 1;
  }
  info->shiftdots = step;
  ++info->passsec;
  LogPrintf(
      "truepass2 : HIGH_RES N%dpass  gPassSeq:%d PassSec:%d PassNum:%d PassSize:%d "
      "bytesPerline:%d dots:%d valid:%d pix:%d\n",
      P, seq, info->passsec, P, info->linesperpass, B, info->shiftdots, band.V, band.d);
}
