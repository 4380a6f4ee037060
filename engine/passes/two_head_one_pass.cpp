// Print modes 5 and 6: both heads print every pass. The dispatcher calls
// the process twice per pass; the first call fills the first `nozzles`
// rows of each pass buffer from the second strip set, the second call the
// next `nozzles` rows from the main set. Mode 5 (720 dpi across) halves the
// full-width strip rows into even and odd dots; mode 6 (high Y resolution)
// gives the two calls adjacent interleave phases.
#include <cstdint>

#include "engine/passes/interleave_core.h"
#include "engine/passes/pass_dispatch.h"
#include "engine/passes/pass_tables.h"
#include "engine/passes/soften_tables.h"
#include "engine/settings/log.h"

namespace {

using interleave::Layout;
using interleave::Plan;

uint32_t Colours(const PassInfo* info, uint32_t limit) {
  return info->colors < limit ? info->colors : limit;
}

// Second-call rows: `second` is the row the member starts its second call
// at (the nozzle count, or a fixed 180). A start that would run past the
// 2 x nozzles rows of the buffers is refused.
bool CallRows(const PassInfo* info, uint32_t second, uint32_t& first) {
  first = info->secondhalf ? second : 0;
  return static_cast<uint64_t>(first) + info->nozzles <= 2ull * info->nozzles;
}

bool Usable(uint8_t* const bufs[8], uint8_t outputs, uint32_t firstRow, PassInfo* info, const uint8_t* table,
            const char* name, bool rowsFit) {
  const char* why = nullptr;
  if (info->pass == 0) why = "pass count 0";
  else if (info->nozzledpi == 0) why = "nozzle pitch 0";
  else if (table == nullptr || g_SoftWid == 0) why = "no soften table";
  else if (!rowsFit) why = "second half runs past the pass buffers";
  if (why == nullptr) return true;
  interleave::LeaveBlank(bufs, outputs, rowsFit ? firstRow : 0, info, name, why);
  info->shiftdots = interleave::PlainStep(info);
  ++info->passsec;
  return false;
}

// The start both four-colour DX5 members share: planes K, C, M and Y from
// the call's first row of the half's strip set, masked by the soften
// table. False (the pass left blank) when the buffers, the table or the
// rows do not serve.
bool BeginDx5(uint8_t* const bufs[8], PassInfo* info, const uint8_t* softenTable, const char* name, Plan* plan) {
  plan->name = name;
  plan->planes = 4;
  uint32_t first = 0;
  const bool fits = CallRows(info, info->nozzles, first);
  if (!Usable(bufs, 0x0F, first, info, softenTable, name, fits)) return false;
  plan->firstRow = first;
  plan->secondSet = info->secondhalf ? 0 : 1;
  plan->mask = softenTable;
  plan->maskWidth = g_SoftWid;
  plan->formatReadsOnly = true;
  return true;
}

void Missing(const char* name, uint32_t missing) {
  if (missing > 0) LogPrintf("%s: %d rows outside the strips printed blank\n", name, missing);
}

// --- mode 5 -----------------------------------------------------------------

// Phase climbs by one row per pass: d + 1, ..., then back by P - 1.
uint32_t ClimbStep(const PassInfo* info) {
  const uint32_t P = info->pass;
  const uint32_t step = interleave::PlainStep(info);
  return gPassSeq % P < P - 1 ? step + 1 : step - (P - 1);
}

void XdpiLine(const char* tag, const PassInfo* info) {
  LogPrintf(
      "%s N%dpass  gPassSeq:%d PassSec:%d PassNum:%d PassSize:%d bytesPerline:%d dots:%d valid:%d pix:%d\n",
      tag, info->pass, gPassSeq, info->passsec, info->pass, info->linesperpass, info->bytesperline,
      info->shiftdots, static_cast<uint32_t>(info->softendots) * info->pass + g_softenlines, info->softendots);
}

// The Normal member and its unselected four-colour twins: phase s mod P on
// both calls, even dots from the second set, odd dots from the main set.
void XdpiSamePhase(uint8_t* const bufs[8], uint8_t* softenTable, PassInfo* info, const char* name,
                   Layout layout, uint32_t secondRow) {
  Plan plan;
  plan.name = name;
  plan.layout = layout;
  plan.planes = Colours(info, 6);
  uint32_t first = 0;
  const bool fits = CallRows(info, secondRow, first);
  if (!Usable(bufs, interleave::Outputs(plan), first, info, softenTable, name, fits)) return;
  const uint32_t L = gPassSeq % info->pass;
  LogPrintf("lineindex:%d\n", L);
  plan.firstRow = first;
  plan.secondSet = info->secondhalf ? 0 : 1;
  plan.phase = L;
  plan.split = info->secondhalf ? gOddDotTable : gEvenDotTable;
  plan.mask = softenTable;
  plan.maskWidth = g_SoftWid;
  plan.formatReadsOnly = true;
  Missing(name, interleave::Run(bufs, info, plan));
  info->shiftdots = ClimbStep(info);
  XdpiLine("HighXDPIResolution", info);
  ++info->passsec;
}

}  // namespace

LUMORA_PASS_PROCESS_8(Zorn_HighXDPIResolution1PassProcess_Normal) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  XdpiSamePhase(bufs, softenTable, info, "Zorn_HighXDPIResolution1PassProcess_Normal", Layout::Plain,
                info->nozzles);
}

LUMORA_PASS_PROCESS_8(Zorn_HighXDPIResolution1PassProcess_Table) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  XdpiSamePhase(bufs, softenTable, info, "Zorn_HighXDPIResolution1PassProcess_Table", Layout::Four,
                info->nozzles);
}

LUMORA_PASS_PROCESS_8(Zorn_HighXDPIResolution1PassProcess_Table180) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  XdpiSamePhase(bufs, softenTable, info, "Zorn_HighXDPIResolution1PassProcess_Table180", Layout::Four, 180);
}

LUMORA_PASS_PROCESS_8(Zorn_HighXDPIResolution1PassProcess_Table_DX5) {
  // LC and LM are not written.
  (void)LC;
  (void)LM;
  uint8_t* const bufs[8] = {K, C, M, Y, nullptr, nullptr, nullptr, nullptr};
  const char* name = "Zorn_HighXDPIResolution1PassProcess_Table_DX5";
  Plan plan;
  if (!BeginDx5(bufs, info, softenTable, name, &plan)) return;
  // Two phases half an interleave apart, each pair printed with even dots
  // on an even pass and odd dots on the following odd pass.
  const uint32_t P = info->pass;
  const uint32_t s = gPassSeq % P;
  plan.phase = s / 2 + (info->secondhalf ? 0 : P / 2);
  plan.split = (gPassSeq & 1) ? gOddDotTable : gEvenDotTable;
  Missing(name, interleave::Run(bufs, info, plan));
  uint32_t step = interleave::PlainStep(info);
  if (gPassSeq & 1) {
    if (s < P - 1)
      step += 1;
    else
      step -= (P - 1) / 2;
  }
  info->shiftdots = step;
  XdpiLine("HighXDPIResolution_DX5", info);
  ++info->passsec;
}

// --- mode 6 -----------------------------------------------------------------

namespace {

// The phase pair steps down two rows per pass and jumps back at the end of
// the cycle.
uint32_t PairStep(const PassInfo* info) {
  const uint32_t P = info->pass;
  const uint32_t step = interleave::PlainStep(info);
  return gPassSeq % P == P - 1 ? step + (2 * P - 2) : step - 2;
}

uint32_t YdpiValid(const PassInfo* info) {
  return static_cast<uint32_t>(info->softendots) * info->pass + g_softenlines;
}

void YdpiLine(const char* tag, const PassInfo* info) {
  LogPrintf(
      "%s N%dpass  gPassSeq:%d PassSec:%d PassNum:%d PassSize:%d bytesPerline:%d dots:%d valid:%d pix:%d "
      "colors:%d\n",
      tag, info->pass, gPassSeq, info->passsec, info->pass, info->linesperpass, info->bytesperline,
      info->shiftdots, YdpiValid(info), info->softendots, info->colors);
}

void ShiftLine(const PassInfo* info) {
  LogPrintf("pmsg->shiftdots:%d,pmsg->softendots:%d, pmsg->ydpi:%d, pmsg->nozzledpi:%d\n ",
            info->shiftdots, info->softendots, info->ydpi, info->nozzledpi);
}

// Phase of the call: the upper of the pair (2P - 1 - 2s) when `upperFirst`
// and this is the first call, or when not `upperFirst` and this is the
// second call.
uint32_t PairPhase(const PassInfo* info, bool upperFirst) {
  const uint32_t P = info->pass;
  const uint32_t s = gPassSeq % P;
  const bool upper = (info->secondhalf == 0) == upperFirst;
  return 2 * P - 2 - 2 * s + (upper ? 1 : 0);
}

void YdpiTable(uint8_t* const bufs[8], uint8_t* softenTable, PassInfo* info, const char* name,
               uint32_t secondRow, const char* tag) {
  Plan plan;
  plan.name = name;
  plan.layout = Layout::Four;
  uint32_t first = 0;
  const bool fits = CallRows(info, secondRow, first);
  if (!Usable(bufs, 0x3F, first, info, softenTable, name, fits)) return;
  plan.firstRow = first;
  plan.secondSet = info->secondhalf ? 0 : 1;
  plan.phase = PairPhase(info, true);
  plan.mask = softenTable;
  plan.maskWidth = g_SoftWid;
  Missing(name, interleave::Run(bufs, info, plan));
  info->shiftdots = PairStep(info);
  ++info->passsec;
  ShiftLine(info);
  YdpiLine(tag, info);
}

}  // namespace

LUMORA_PASS_PROCESS_8(Zorn_HighYDPIResolutionTrue1PassProcess) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  const char* name = "Zorn_HighYDPIResolutionTrue1PassProcess";
  Plan plan;
  plan.name = name;
  plan.planes = Colours(info, 6);
  uint32_t first = 0;
  const bool fits = CallRows(info, info->nozzles, first);
  if (!Usable(bufs, interleave::Outputs(plan), first, info, softenTable, name, fits)) return;
  const uint32_t valid = YdpiValid(info);
  plan.firstRow = first;
  plan.secondSet = info->secondhalf ? 0 : 1;
  plan.phase = PairPhase(info, true);
  plan.zeroRows = valid < info->nozzles ? info->nozzles - valid : 0;
  plan.mask = softenTable;
  plan.maskWidth = g_SoftWid;
  plan.formatReadsOnly = true;
  Missing(name, interleave::Run(bufs, info, plan));
  info->shiftdots = PairStep(info);
  ++info->passsec;
  LogPrintf(
      "Zorn_HighYDPIResolutionTrue1PassProcess N%dpass lineindex:%d gPassSeq:%d PassSec:%d PassNum:%d "
      "PassSize:%d bytesPerline:%d dots:%d valid:%d pix:%d colors:%d\n",
      info->pass, plan.phase, gPassSeq, info->passsec, info->pass, info->linesperpass, info->bytesperline,
      info->shiftdots, valid, info->softendots, info->colors);
}

LUMORA_PASS_PROCESS_8(Zorn_HighYDPIResolutionTrue1PassProcess_Table_DX5) {
  // LC and LM are not written.
  (void)LC;
  (void)LM;
  uint8_t* const bufs[8] = {K, C, M, Y, nullptr, nullptr, nullptr, nullptr};
  const char* name = "Zorn_HighYDPIResolutionTrue1PassProcess_Table_DX5";
  Plan plan;
  if (!BeginDx5(bufs, info, softenTable, name, &plan)) return;
  plan.phase = PairPhase(info, false);
  Missing(name, interleave::Run(bufs, info, plan));
  info->shiftdots = PairStep(info);
  ++info->passsec;
  ShiftLine(info);
  YdpiLine("Zorn_HighYDPIResolutionTrue1PassProcess_Table DX5", info);
}

LUMORA_PASS_PROCESS_8(Zorn_HighYDPIResolutionTrue1PassProcess_Table) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  YdpiTable(bufs, softenTable, info, "Zorn_HighYDPIResolutionTrue1PassProcess_Table", info->nozzles,
            "Zorn_HighYDPIResolutionTrue1PassProcess_Table");
}

LUMORA_PASS_PROCESS_8(Zorn_HighYDPIResolutionTrue1PassProcess_Table180) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  YdpiTable(bufs, softenTable, info, "Zorn_HighYDPIResolutionTrue1PassProcess_Table180", 180, "HIGH_RES");
}
