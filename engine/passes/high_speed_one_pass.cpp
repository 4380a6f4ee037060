// Print mode 1 (720 dpi across at high speed): every pass prints one
// interleave phase of the rows and only every other dot of them; the first
// half of a cycle prints the even dots, the second half the odd dots, each
// half taken from the full-width strip row with a dot-split table and ANDed
// with the job's soften table.
#include <cstdint>

#include "engine/passes/interleave_core.h"
#include "engine/passes/pass_dispatch.h"
#include "engine/passes/pass_rows.h"
#include "engine/passes/pass_tables.h"
#include "engine/passes/seam_split.h"
#include "engine/passes/soften_tables.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"

namespace {

using interleave::Layout;
using interleave::Plan;

uint32_t Colours(const PassInfo* info, uint32_t limit) {
  return info->colors < limit ? info->colors : limit;
}

// The pass of a cycle of P passes (k = P / 2 phases, each printed once with
// even and once with odd dots).
struct Cycle {
  uint32_t P, k, s, L;
  bool oddDots;
  uint32_t o;  // column start, before the channel term
};

// Checks what the process divides by; blanks the buffers otherwise.
bool Usable(uint8_t* const bufs[8], uint8_t outputs, PassInfo* info, const uint8_t* table,
            const char* name, bool needTable) {
  const char* why = nullptr;
  if (info->pass < 2) why = "pass count below 2";
  else if (info->nozzledpi == 0) why = "nozzle pitch 0";
  else if (needTable && (table == nullptr || g_SoftWid == 0)) why = "no soften table";
  if (why == nullptr) return true;
  interleave::LeaveBlank(bufs, outputs, 0, info, name, why);
  info->shiftdots = interleave::PlainStep(info);
  ++info->passsec;
  return false;
}

// Phases k - 1 down to 0, even dots in the first half of the cycle.
Cycle Downward(const PassInfo* info) {
  Cycle c{};
  c.P = info->pass;
  c.k = c.P / 2;
  c.s = gPassSeq % c.P;
  c.L = c.k - 1 - (gPassSeq % c.k);
  c.oddDots = c.s >= c.k;
  c.o = info->widemask ? c.L * (g_SoftWid / c.P) : c.s;
  return c;
}

// Points the plan at the downward cycle: phase, dot split, the soften
// mask and its column start.
void PointPlan(Plan& plan, const Cycle& c, const uint8_t* softenTable, uint32_t colOffset) {
  plan.phase = c.L;
  plan.split = c.oddDots ? gOddDotTable : gEvenDotTable;
  plan.mask = softenTable;
  plan.maskWidth = g_SoftWid;
  plan.colOffset = colOffset;
}

// Feed of the downward walk: one row back per pass, k - 1 forward at the
// end of each half cycle.
uint32_t DownwardStep(const PassInfo* info, const Cycle& c) {
  const uint32_t step = interleave::PlainStep(info);
  return gPassSeq % c.k < c.k - 1 ? step - 1 : step + (c.k - 1);
}

uint32_t Valid(const PassInfo* info) {
  return static_cast<uint32_t>(info->softendots) * info->pass + g_softenlines;
}

void Missing(const char* name, uint32_t missing) {
  if (missing > 0) LogPrintf("%s: %d rows outside the strips printed blank\n", name, missing);
}

void SpeedLine(const char* tag, const PassInfo* info, const Cycle& c, uint32_t valid, uint32_t softindex) {
  LogPrintf(
      "%s N%dpass  gPassSeq:%d PassSec:%d PassNum:%d PassSize:%d bytesPerline:%d dots:%d valid:%d pix:%d "
      "col:%d, lineindex:%d, softwid:%d, g_softenlines:%d, softindex:%d\n",
      tag, c.P, gPassSeq, info->passsec, c.P, info->linesperpass, info->bytesperline, info->shiftdots, valid,
      info->softendots, c.oddDots ? 1 : 0, c.L, g_SoftWid, g_softenlines, softindex);
}

}  // namespace

LUMORA_PASS_PROCESS_10(Zorn_HighSpeedTrue1PassProcess_Normal) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, W, V};
  const char* name = "Zorn_HighSpeedTrue1PassProcess_Normal";
  Plan plan;
  plan.name = name;
  plan.planes = Colours(info, 8);
  if (!Usable(bufs, interleave::Outputs(plan), info, softenTable, name, true)) return;
  const Cycle c = Downward(info);
  LogPrintf("lineindex:%d\n", c.L);
  PointPlan(plan, c, softenTable, c.o);
  plan.perPlaneOffset = true;
  plan.offsetMod256 = true;
  plan.formatReadsOnly = true;
  Missing(name, interleave::Run(bufs, info, plan));
  info->shiftdots = DownwardStep(info, c);
  SpeedLine("HIGH_SPEED_Normal", info, c, Valid(info), (c.o + (plan.planes ? plan.planes - 1 : 0)) & 0xFF);
  ++info->passsec;
}

LUMORA_PASS_PROCESS_10(Zorn_HighSpeedTrue1PassProcess_TableWhite) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, W, V};
  const char* name = "Zorn_HighSpeedTrue1PassProcess_TableWhite";
  Plan plan;
  plan.name = name;
  plan.layout = Layout::White;
  plan.planes = Colours(info, 6);
  if (!Usable(bufs, interleave::Outputs(plan), info, softenTable, name, true)) return;
  const Cycle c = Downward(info);
  LogPrintf("lineindex:%d\n", c.L);
  PointPlan(plan, c, softenTable, c.o);
  plan.offsetMod256 = true;
  Missing(name, interleave::Run(bufs, info, plan));
  info->shiftdots = DownwardStep(info, c);
  SpeedLine("HIGH_SPEED_TableWhite", info, c, Valid(info), c.o & 0xFF);
  ++info->passsec;
}

namespace {

void RunTable(uint8_t* const bufs[8], uint8_t* softenTable, PassInfo* info, const char* name, bool window) {
  Plan plan;
  plan.name = name;
  plan.layout = Layout::Four;
  if (!Usable(bufs, 0x3F, info, softenTable, name, true)) return;
  const Cycle c = Downward(info);
  LogPrintf("lineindex:%d\n", c.L);
  PointPlan(plan, c, softenTable, window ? 0 : c.o);
  plan.offsetMod256 = true;
  plan.window = window;
  Missing(name, interleave::Run(bufs, info, plan));
  info->shiftdots = DownwardStep(info, c);
  LogPrintf(
      "%s N%dpass  gPassSeq:%d PassSec:%d PassNum:%d PassSize:%d bytesPerline:%d dots:%d valid:%d pix:%d\n",
      window ? "Zorn_HighSpeedTrue1PassProcess_Table" : "HIGH_SPEED_Table", c.P, gPassSeq, info->passsec, c.P,
      info->linesperpass, info->bytesperline, info->shiftdots, Valid(info), info->softendots);
  ++info->passsec;
}

}  // namespace

LUMORA_PASS_PROCESS_8(Zorn_HighSpeedTrue1PassProcess_Table) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  RunTable(bufs, softenTable, info, "Zorn_HighSpeedTrue1PassProcess_Table", false);
}

LUMORA_PASS_PROCESS_8(Zorn_HighSpeedTrue1PassProcess_TableWindow) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  RunTable(bufs, softenTable, info, "Zorn_HighSpeedTrue1PassProcess_TableWindow", true);
}

LUMORA_PASS_PROCESS_8(Zorn_HighSpeedTrue1PassProcess_White) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  const char* name = "Zorn_HighSpeedTrue1PassProcess_White";
  Plan plan;
  plan.name = name;
  plan.planes = info->colors > 4 ? Colours(info, 6) : 4;
  if (!Usable(bufs, interleave::Outputs(plan), info, softenTable, name, true)) return;
  // Phases 0 up to k - 1.
  Cycle c{};
  c.P = info->pass;
  c.k = c.P / 2;
  c.s = gPassSeq % c.P;
  c.L = gPassSeq % c.k;
  c.oddDots = c.s >= c.k;
  c.o = info->widemask ? c.L * (g_SoftWid / c.P) : c.s;
  LogPrintf("lineindex:%d\n", c.L);
  PointPlan(plan, c, softenTable, c.o);
  plan.offsetMod256 = true;
  plan.formatReadsOnly = true;
  Missing(name, interleave::Run(bufs, info, plan));
  const uint32_t step = interleave::PlainStep(info);
  info->shiftdots = gPassSeq % c.k < c.k - 1 ? step + 1 : step - (c.k - 1);
  SpeedLine("Zorn_HighSpeedTrue1PassProcess_Table", info, c, 0, c.o & 0xFF);
  ++info->passsec;
}

namespace {

// Soften mode 3 of the older members: the rows above the band print
// nothing, the band prints unmasked.
void OlderForm(uint8_t* const bufs[8], uint8_t* softenTable, PassInfo* info, const char* name,
               const Cycle& c, bool midFeather) {
  Plan plan;
  plan.name = name;
  plan.planes = Colours(info, 6);
  plan.phase = c.L;
  plan.split = c.oddDots ? gOddDotTable : gEvenDotTable;
  if (info->softenmode == 3) {
    const uint32_t band = static_cast<uint32_t>(info->softendots) * info->pass;
    plan.zeroRows = band < info->nozzles ? info->nozzles - band : 0;
  } else {
    plan.mask = softenTable;
    plan.maskWidth = g_SoftWid;
  }
  Missing(name, interleave::Run(bufs, info, plan));
  if (midFeather && info->softenmode == 3 && info->wideseam)
    for (uint32_t j = 0; j < plan.planes; ++j)
      for (uint32_t n = plan.zeroRows; n < info->nozzles; ++n)
        Zorn_MidLineSplit(n, info, bufs[passrows::BufferOfPlane(static_cast<int>(j))] + static_cast<size_t>(n) * info->bytesperline);
}

}  // namespace

LUMORA_PASS_PROCESS_8(Zorn_HighSpeedTrue1PassProcess) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  const char* name = "Zorn_HighSpeedTrue1PassProcess";
  if (!Usable(bufs, interleave::PlaneBuffers(Colours(info, 6)), info, softenTable, name,
              info->softenmode != 3))
    return;
  // Phases 0 up to k - 1, each printed by a pass pair: even dots on the
  // even pass, odd dots on the odd one.
  Cycle c{};
  c.P = info->pass;
  c.k = c.P / 2;
  c.s = gPassSeq % c.P;
  c.L = c.s <= 17 ? c.s / 2 : 0;
  c.oddDots = (gPassSeq & 1) != 0;
  OlderForm(bufs, softenTable, info, name, c, true);
  uint32_t step = interleave::PlainStep(info);
  if (c.oddDots) step = c.s < c.P - 2 ? step + 1 : step - (c.k - 1);
  info->shiftdots = step;
  LogPrintf(
      "HIGH_SPEED N%dpass  gPassSeq:%d PassSec:%d PassNum:%d PassSize:%d bytesPerline:%d dots:%d valid:%d "
      "pix:%d\n",
      c.P, gPassSeq, info->passsec, c.P, info->linesperpass, info->bytesperline, info->shiftdots, Valid(info),
      info->softendots);
  ++info->passsec;
}

LUMORA_PASS_PROCESS_8(Zorn_HighSpeedTrue1PassProcess_Tav) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  const char* name = "Zorn_HighSpeedTrue1PassProcess_Tav";
  if (!Usable(bufs, interleave::PlaneBuffers(Colours(info, 6)), info, softenTable, name,
              info->softenmode != 3))
    return;
  const Cycle c = Downward(info);
  OlderForm(bufs, softenTable, info, name, c, false);
  info->shiftdots = DownwardStep(info, c);
  LogPrintf(
      "HIGH_SPEED_Tav N%dpass  gPassSeq:%d PassSec:%d PassNum:%d PassSize:%d bytesPerline:%d dots:%d valid:%d "
      "pix:%d\n",
      c.P, gPassSeq, info->passsec, c.P, info->linesperpass, info->bytesperline, info->shiftdots, Valid(info),
      info->softendots);
  ++info->passsec;
}
