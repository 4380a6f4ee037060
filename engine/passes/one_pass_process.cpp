// One-pass printing: every image row is printed by the one nozzle row that
// passes over it. With feathering the passes overlap by the soften height:
// the rows go through the job's soften table, whose ramp-out rows of one
// pass and ramp-in rows of the next share each overlapping line's dots, and
// the paper moves by the lines the line input collects per pass (the pass
// step), so every line prints once whatever the soften setting and head
// count. The routine interleaves rows by the pass counter for any pass count
// and corrects the step once per cycle.
#include <cstdint>

#include "engine/passes/pass_dispatch.h"
#include "engine/passes/pass_rows.h"
#include "engine/passes/soften_tables.h"
#include "engine/settings/log.h"

void ZornTrue1PassProcess(uint8_t* K, uint8_t* C, uint8_t* M, uint8_t* Y, uint8_t* LC,
                          uint8_t* LM, uint8_t* softenTable, PassInfo* info) {
  uint8_t* const bufs[6] = {K, C, M, Y, LC, LM};
  const uint32_t P = info->pass;
  const uint32_t N = info->nozzles;
  const uint32_t B = info->bytesperline;
  if (P == 0) {
    LogPrintf("ZornTrue1PassProcess: pass count 0, pass left blank\n");
    return;
  }
  // Only six pass buffers reach this routine: W and V planes have none.
  uint32_t colors = info->colors;
  if (colors > 6) {
    LogPrintf("ZornTrue1PassProcess: %d colours, planes beyond LM left out\n", colors);
    colors = 6;
  }

  // The table's rows are g_SoftWid bytes wide, one per nozzle row; without
  // one the rows print unmasked.
  const uint32_t W = g_SoftWid;
  const bool masked = softenTable != nullptr && W > 0;
  const uint32_t phase = gPassSeq % P;
  const uint32_t t = phase <= 7 ? phase : 0;
  uint32_t missing = 0;
  for (uint32_t j = 0; j < colors; ++j) {
    uint8_t* const buf = bufs[passrows::BufferOfPlane(static_cast<int>(j))];
    if (buf == nullptr) continue;
    for (uint32_t n = 0; n < N; ++n) {
      uint8_t* const out = buf + static_cast<size_t>(n) * B;
      const uint64_t pos = t + static_cast<uint64_t>(n) * P;
      const uint8_t* src = pos <= 0xFFFFFFFFu
                               ? passrows::SourceLine(0, static_cast<int>(j),
                                                      static_cast<uint32_t>(pos), B, missing)
                               : nullptr;
      if (src != nullptr && masked)
        passrows::CopyAndCyclic(out, src, B, softenTable + static_cast<size_t>(n) * W, W, 0);
      else if (src != nullptr)
        std::memcpy(out, src, B);
      else
        passrows::ClearRows(out, 0, 1, B);
    }
  }
  if (missing > 0)
    LogPrintf("ZornTrue1PassProcess: %d rows outside the strips printed blank\n", missing);

  // The line input moves on by the pass step's lines after every pass and
  // the paper moves as far. A step of ydpi / P rows (twice that with two
  // heads) skipped or repeated lines as soon as feathering shortened the
  // pass step, and with two heads the pass buffer holds one band, not two.
  const uint32_t pitch = info->nozzledpi ? info->nozzledpi : 1;
  uint32_t step = static_cast<uint32_t>(uint64_t{info->softendots} * info->ydpi / pitch);
  if (P > 1) {
    if (phase == P - 1)
      step -= P - 1;
    else
      step += 1;
  }
  info->shiftdots = step;
  LogPrintf("ZornTrue1PassProcess gPassSeq:%d,pmsg->pass:%d,pmsg->shiftdots:%d\n", gPassSeq, P,
            info->shiftdots);
}
