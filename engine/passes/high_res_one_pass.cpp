// Print mode 0 with one pass per image row and several passes: each pass
// prints one interleave phase (P - 1 down to 0 over a cycle) of the rows,
// masked with the job's soften table, which blanks the rows outside the
// band and feathers its ends.
#include <cstdint>

#include "engine/passes/interleave_core.h"
#include "engine/passes/pass_dispatch.h"
#include "engine/passes/pass_rows.h"
#include "engine/passes/soften_tables.h"
#include "engine/passes/pass_tables.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"

namespace {

using interleave::Layout;
using interleave::Plan;


// One pass of a P-pass cycle: s is its place in the cycle, L the interleave phase it prints, V the
// rows of the soften band, Z the nozzle rows above the band that print blank, o the mask column
// where byte 0 starts.
struct Cycle {
  uint32_t P, s, L, V, Z, o;
};

// Phase, band and column start of the pass; false (after blanking the
// buffers) when the pass cannot be masked.
bool Prepare(uint8_t* const bufs[8], uint8_t outputs, const PassInfo* info, const uint8_t* table,
             const char* name, Cycle& c) {
  const char* why = nullptr;
  // The checks run in order, so only the first failing reason is logged; each guards a value that
  // is later divided by.
  if (info->pass == 0) why = "pass count 0";
  else if (info->nozzledpi == 0) why = "nozzle pitch 0";
  else if (table == nullptr || g_SoftWid == 0) why = "no soften table";
  if (why != nullptr) {
    interleave::LeaveBlank(bufs, outputs, 0, info, name, why);
    return false;
  }
  c.P = info->pass;
  c.s = gPassSeq % c.P;
  // Phases run downward: with P = 4 and gPassSeq = 6, s = 2 and L = 1; s = 0 prints phase 3.
  c.L = c.P - 1 - c.s;
  c.V = static_cast<uint32_t>(info->softendots) * c.P + g_softenlines;
  // Clamped to 0 when the band covers every nozzle: with 180 nozzles, softendots 40, P 4 and
  // g_softenlines 8, V = 168 and Z = 12.
  c.Z = c.V < info->nozzles ? info->nozzles - c.V : 0;
  // With widemask each phase reads its own column band of width g_SoftWid / P (g_SoftWid 256, P 4,
  // L 1 gives 64); otherwise the start moves one column per pass.
  c.o = info->widemask ? c.L * (g_SoftWid / c.P) : c.s;
  return true;
}

// Feeds one line less than plain on each pass, so the next, lower phase lines up, and P - 1 more
// on the last pass. With a plain step of 100 and P = 4 the feeds are 99, 99, 99 and 103, which
// totals 400 per cycle, the same as four plain steps.
void Step(PassInfo* info, const Cycle& c) {
  uint32_t step = interleave::PlainStep(info);
  if (c.s == c.P - 1)
    step += c.P - 1;
  else
    step -= 1;
  info->shiftdots = step;
  ++info->passsec;
}

void Finish(PassInfo* info, const Cycle& c, uint32_t missing, const char* name) {
  if (missing > 0) LogPrintf("%s: %d rows outside the strips printed blank\n", name, missing);
  if (c.P > 0) Step(info, c);
}

void ShiftLine(const PassInfo* info) {
  LogPrintf("pmsg->shiftdots:%d,pmsg->softendots:%d, pmsg->ydpi:%d, pmsg->nozzledpi:%d\n ",
            info->shiftdots, info->softendots, info->ydpi, info->nozzledpi);
}

// Prepares the cycle and points the plan at it: phase, blank rows, the
// soften mask and its column start. False (after the plain step) when the
// pass cannot be masked.
bool BeginCycle(uint8_t* const bufs[8], uint8_t outputs, PassInfo* info, uint8_t* softenTable, Plan& plan,
                Cycle& c) {
  // Even a blank pass feeds the plain step and advances passsec, so the sequence keeps moving.
  if (!Prepare(bufs, outputs, info, softenTable, plan.name, c)) {
    info->shiftdots = interleave::PlainStep(info);
    ++info->passsec;
    return false;
  }
  plan.phase = c.L;
  plan.zeroRows = c.Z;
  plan.mask = softenTable;
  plan.maskWidth = g_SoftWid;
  plan.colOffset = c.o;
  return true;
}

void CmyLine(const PassInfo* info, const Cycle& c) {
  LogPrintf(
      "HIGH_RES CMY N%dpass  gPassSeq:%d PassSec:%d PassNum:%d PassSize:%d bytesPerline:%d dots:%d "
      "valid:%d pix:%d colors:%d\n",
      c.P, gPassSeq, info->passsec, c.P, info->linesperpass, info->bytesperline, info->shiftdots, c.V,
      info->softendots, info->colors);
}

uint32_t Colours(const PassInfo* info, uint32_t limit) {
  return info->colors < limit ? info->colors : limit;
}

}  // namespace

LUMORA_PASS_PROCESS_10(Zorn_HighResolutionTrue1PassProcess_Normal) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, W, V};
  const char* name = "Zorn_HighResolutionTrue1PassProcess_Normal";
  Plan plan;
  plan.name = name;
  // Colours caps the plane count at 8, the number of buffers.
  plan.planes = Colours(info, 8);
  Cycle c{};
  if (!BeginCycle(bufs, interleave::Outputs(plan), info, softenTable, plan, c)) return;
  LogPrintf("startlines:%d\n", c.Z);
  // Plane j reads the mask from column o + j, so the channels do not share the same mask columns.
  plan.perPlaneOffset = true;
  plan.formatReadsOnly = true;
  // Dot sizes over the job: the output dots of each channel by size,
  // counted from the first row of the band as the rows are written (or
  // described).
  plan.dotCounts = gDotSizeCount;
  // Counting starts at the band, so rows above it add no empty dots.
  plan.countFrom = c.Z;
  const uint32_t missing = interleave::Run(bufs, info, plan);
  const uint32_t B = info->bytesperline;
  Finish(info, c, missing, name);
  LogPrintf(
      "Zorn_HighResolutionTrue1PassProcess_Normal N%dpass  gPassSeq:%d PassSec:%d PassNum:%d PassSize:%d "
      "bytesPerline:%d dots:%d valid:%d pix:%d colors:%d lineindex:%d softwid:%d g_softenlines:%d "
      "softindex:%d\n",
      c.P, gPassSeq, info->passsec, c.P, info->linesperpass, B, info->shiftdots, c.V, info->softendots,
      info->colors, c.L, g_SoftWid, g_softenlines, c.o + (plan.planes ? plan.planes - 1 : 0));
  // Dot-size slots 3 down to 0 are logged as B, M, S and Null.
  for (uint32_t j = 0; j < plan.planes; ++j)
    LogPrintf("Dots Color:%d     B:%d     M:%d     S:%d     Null:%d \n", j, gDotSizeCount[j][3],
              gDotSizeCount[j][2], gDotSizeCount[j][1], gDotSizeCount[j][0]);
}

LUMORA_PASS_PROCESS_8(Zorn_HighResolutionTrue1PassProcess_DX5) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  const char* name = "Zorn_HighResolutionTrue1PassProcess_DX5";
  Plan plan;
  plan.name = name;
  // Four planes are taken when colors is 4 or fewer; otherwise up to six.
  plan.planes = info->colors > 4 ? Colours(info, 6) : 4;
  // All six colour buffers are blanked above the band, even when only four planes are copied.
  plan.zeroMask = 0x3F;
  plan.formatReadsOnly = true;
  Cycle c{};
  if (!BeginCycle(bufs, 0x3F, info, softenTable, plan, c)) return;
  Finish(info, c, interleave::Run(bufs, info, plan), name);
  ShiftLine(info);
  LogPrintf(
      "HIGH_RES DX5 N%dpass  gPassSeq:%d PassSec:%d PassNum:%d PassSize:%d bytesPerline:%d dots:%d valid:%d "
      "pix:%d colors:%d , softwid:%d, g_softenlines:%d \n",
      c.P, gPassSeq, info->passsec, c.P, info->linesperpass, info->bytesperline, info->shiftdots, c.V,
      info->softendots, info->colors, g_SoftWid, g_softenlines);
}

namespace {

// The Four layout builds all six outputs from the four strip planes. With window set, only the
// image bytes are masked.
void RunTable(uint8_t* const bufs[8], uint8_t* softenTable, PassInfo* info, const char* name, bool window) {
  Plan plan;
  plan.name = name;
  plan.layout = Layout::Four;
  Cycle c{};
  if (!BeginCycle(bufs, 0x3F, info, softenTable, plan, c)) return;
  plan.window = window;
  const uint32_t missing = interleave::Run(bufs, info, plan);
  if (!window) {
    const size_t B = info->bytesperline;
    // Logs the first byte of K, C, M and Y on every 20th row of the band. The B test avoids
    // reading a row of zero width.
    for (uint32_t n = c.Z; n < info->nozzles; ++n)
      if (n % 20 == 0)
        LogPrintf("line:%d,pObjLineK:%x,%x,%x,%x\n", n, B ? bufs[0][n * B] : 0, B ? bufs[1][n * B] : 0,
                  B ? bufs[2][n * B] : 0, B ? bufs[3][n * B] : 0);
  }
  Finish(info, c, missing, name);
  if (window) ShiftLine(info);
  CmyLine(info, c);
}

}  // namespace

LUMORA_PASS_PROCESS_8(Zorn_HighResolutionTrue1PassProcess_Table) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  RunTable(bufs, softenTable, info, "Zorn_HighResolutionTrue1PassProcess_Table", false);
}

LUMORA_PASS_PROCESS_8(Zorn_HighResolutionTrue1PassProcess_TableWindow) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  RunTable(bufs, softenTable, info, "Zorn_HighResolutionTrue1PassProcess_TableWindow", true);
}

LUMORA_PASS_PROCESS_10(Zorn_HighResolutionTrue1PassProcess_White) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, W, V};
  const char* name = "Zorn_HighResolutionTrue1PassProcess_White";
  Plan plan;
  plan.name = name;
  plan.layout = Layout::White;
  plan.planes = Colours(info, 6);
  // Rows above the band are blanked in all eight buffers, W and V included, whatever the plane
  // count.
  plan.zeroMask = 0xFF;
  Cycle c{};
  // 0xFF makes a pass that cannot be masked blank all eight buffers.
  if (!BeginCycle(bufs, 0xFF, info, softenTable, plan, c)) return;
  Finish(info, c, interleave::Run(bufs, info, plan), name);
  LogPrintf(
      "HIGH_RES White N%dpass  gPassSeq:%d PassSec:%d PassNum:%d PassSize:%d bytesPerline:%d dots:%d "
      "valid:%d pix:%d colors:%d\n",
      c.P, gPassSeq, info->passsec, c.P, info->linesperpass, info->bytesperline, info->shiftdots, c.V,
      info->softendots, info->colors);
}
