// Pass processes that no print mode selects. They keep the conventions of
// the selected ones: pass buffers K, C, M, Y, LC, LM; strip planes by
// colour; gPassSeq; shiftdots and passsec. Channels beyond the job's
// colours or beyond the buffers received are not written.
#include "engine/passes/unselected_passes.h"

#include <cstring>

#include "engine/passes/interleave_core.h"
#include "engine/passes/pass_rows.h"
#include "engine/passes/seam_masks.h"
#include "engine/passes/seam_split.h"
#include "engine/passes/soften_tables.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"

namespace {

using interleave::Plan;

// Caps the job's colour count at limit; for example, 8 colours with limit 6 gives 6.
uint32_t Colours(const PassInfo* info, uint32_t limit) {
  return info->colors < limit ? info->colors : limit;
}

// A fixed scattered value per (row, cell) for the stored ramps.
uint32_t Scatter(uint32_t row, uint32_t cell) {
  // Row and cell are each scaled by their own odd constant and combined, then alternating shifts
  // and multiplies mix the bits. The same inputs always give the same value, so each table is
  // rebuilt identically every time.
  uint32_t x = row * 0x9E3779B1u ^ (cell + 0x7F4A7C15u) * 0x85EBCA77u;
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

// Ramp row k of `rows` (coverage (k + 1) / (rows + 1), cells 00 or 11) of
// `bytes` bytes; the out ramp is its complement.
void RampRow(uint8_t* dst, uint32_t k, uint32_t rows, uint32_t bytes, bool out, uint32_t salt) {
  // A cell is lit when its scattered value falls below this threshold, which is a fraction of the
  // 32-bit range. For example, k = 0 and rows = 3 give 2^32 / 4 = 0x40000000, so about a quarter
  // of the cells are lit. The product is formed in 64 bits because (k + 1) x 2^32 does not fit in
  // 32.
  const uint64_t limit = (static_cast<uint64_t>(k) + 1) * 0x100000000ull / (rows + 1);
  for (uint32_t b = 0; b < bytes; ++b) {
    uint8_t v = 0;
    for (uint32_t q = 0; q < 4; ++q)
      if (Scatter(k + salt, 4 * b + q) < limit) v = static_cast<uint8_t>(v | 3u << (6 - 2 * q));
    // Inverting makes out-ramp row k light exactly the cells that in-ramp row k leaves dark.
    dst[b] = out ? static_cast<uint8_t>(~v) : v;
  }
}

bool WideLineSeam(const PassInfo* info) {
  return info->wideseam != 0;
}

void Missing(const char* name, uint32_t missing) {
  if (missing > 0) LogPrintf("%s: %d rows outside the strips printed blank\n", name, missing);
}

// A refused pass still blanks its outputs, moves the paper by the plain step and counts passsec,
// so the pass sequence stays in order. Callers return when this gives false.
bool Usable(uint8_t* const bufs[8], uint8_t outputs, PassInfo* info, bool ok, const char* name, const char* why) {
  if (ok) return true;
  interleave::LeaveBlank(bufs, outputs, 0, info, name, why);
  info->shiftdots = interleave::PlainStep(info);
  ++info->passsec;
  return false;
}

}  // namespace

LUMORA_PASS_PROCESS_8(Zorn_HighResolutionTrue1PassProcess180DecodeB) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  const char* name = "Zorn_HighResolutionTrue1PassProcess180DecodeB";
  Plan plan;
  plan.name = name;
  plan.planes = Colours(info, 6);
  const uint32_t P = info->pass;
  // Soften mode 3 feathers by blanking rows rather than by masking, so it is the only mode that
  // may run without a table.
  const bool tableOk = info->softenmode == 3 || softenTable != nullptr;
  if (!Usable(bufs, interleave::Outputs(plan), info, P >= 2 && info->nozzledpi != 0 && tableOk, name,
              "pass count below 2, no nozzle pitch or no soften table"))
    return;
  const uint32_t s = gPassSeq % P;
  // Phases s / 2 for the first twelve passes of a cycle, then phase 0.
  plan.phase = s <= 11 ? s / 2 : 0;
  if (info->softenmode == 3) {
    // This band of rows is the one that prints. For example, softendots 10 and P 4 give 10 x 4 + 1
    // = 41, so 180 nozzles leave zeroRows = 139.
    const uint32_t band = static_cast<uint32_t>(info->softendots) * P + P / 2 - 1;
    plan.zeroRows = band < info->nozzles ? info->nozzles - band : 0;
  } else {
    plan.mask = softenTable;
    plan.maskWidth = 128;
  }
  Missing(name, interleave::Run(bufs, info, plan));
  // Odd passes add P / 2 - 1; for example, P 8 adds 3. For s above 15, shiftdots keeps whatever
  // value it already held.
  if (s <= 15) info->shiftdots = interleave::PlainStep(info) + ((s & 1) ? P / 2 - 1 : 0);
  ++info->passsec;
  LogPrintf(
      "Zorn_HighResolutionTrue1PassProcess180DecodeB N%dpass  gPassSeq:%d PassSec:%d PassNum:%d PassSize:%d "
      "bytesPerline:%d dots:%d valid:%d pix:%d colors:%d\n",
      P, gPassSeq, info->passsec, P, info->linesperpass, info->bytesperline, info->shiftdots,
      static_cast<uint32_t>(info->softendots) * P + P / 2 - 1, info->softendots, info->colors);
}

LUMORA_PASS_PROCESS_8(Zorn_LowSpeedCompensateProcess) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  const char* name = "Zorn_LowSpeedCompensateProcess";
  Plan plan;
  plan.name = name;
  plan.planes = Colours(info, 6);
  const uint32_t P = info->pass;
  const bool tableOk = info->softenmode == 3 || softenTable != nullptr;
  if (!Usable(bufs, interleave::Outputs(plan), info, P >= 1 && info->nozzledpi != 0 && tableOk, name,
              "pass count 0, no nozzle pitch or no soften table"))
    return;
  plan.phase = gPassSeq % P;
  if (info->softenmode == 3) {
    // For example, softendots 10 and P 4 give a band of 41 rows.
    const uint32_t band = static_cast<uint32_t>(info->softendots) * P + 1;
    plan.zeroRows = band < info->nozzles ? info->nozzles - band : 0;
  } else {
    plan.mask = softenTable;
    plan.maskWidth = 128;
  }
  Missing(name, interleave::Run(bufs, info, plan));
  // Every row taken from the strip is cut at the middle of the line.
  const uint32_t B = info->bytesperline;
  // The seam tables are read at a stride of 23 bytes per row, so wider seams are cut to 23.
  const uint32_t w = gSeamWidth <= 23 ? gSeamWidth : 23;
  // The left part is kept when direction and lastlayer are both set or both clear.
  const bool keepLeft = (info->direction != 0) == (info->lastlayer != 0);
  for (uint32_t j = 0; j < plan.planes; ++j) {
    uint8_t* const buf = bufs[passrows::BufferOfPlane(static_cast<int>(j))];
    if (buf == nullptr) continue;
    for (uint32_t n = plan.zeroRows; n < info->nozzles; ++n) {
      // Nozzle row n reads table row n mod 360, so rows past 359 reuse the rows from 0 on.
      const size_t r = static_cast<size_t>(n % 360) * 23;
      Zorn_CutRowAtSeam(buf + static_cast<size_t>(n) * B, B, B / 2, w, keepLeft, PassT1 + r, PassT2 + r);
    }
  }
  info->shiftdots = interleave::PlainStep(info) + 1;
  ++info->passsec;
  LogPrintf(
      "Zorn_LowSpeedCompensateProcess N%dpass  gPassSeq:%d PassSec:%d PassNum:%d PassSize:%d bytesPerline:%d "
      "dots:%d valid:%d pix:%d\n",
      P, gPassSeq, info->passsec, P, info->linesperpass, B, info->shiftdots,
      static_cast<uint32_t>(info->softendots) * P + 1, info->softendots);
}

namespace {

void HighResLine(const PassInfo* info, uint32_t valid) {
  LogPrintf(
      "HIGH_RES N%dpass  gPassSeq:%d PassSec:%d PassNum:%d PassSize:%d bytesPerline:%d dots:%d valid:%d pix:%d "
      "colors:%d\n",
      info->pass, gPassSeq, info->passsec, info->pass, info->linesperpass, info->bytesperline, info->shiftdots,
      valid, info->softendots, info->colors);
}

}  // namespace

// Only clears the rows above the printed band and advances the paper; the soften table is never
// read.
LUMORA_PASS_PROCESS_10(Zorn_HighResolutionPassSkeleton) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, W, V};
  const char* name = "Zorn_HighResolutionPassSkeleton";
  const uint32_t planes = Colours(info, 8);
  (void)softenTable;
  if (!Usable(bufs, interleave::PlaneBuffers(planes), info, info->pass != 0, name, "pass count 0")) return;
  const uint32_t P = info->pass;
  const uint32_t s = gPassSeq % P;
  // g_softenlines is the ramp height last set by BuildSoftenTable360_WH.
  const uint32_t valid = static_cast<uint32_t>(info->softendots) * P + g_softenlines;
  // For example, softendots 20, P 4 and g_softenlines 28 give valid 108, so 180 nozzles clear the
  // first 72 rows.
  const uint32_t Z = valid < info->nozzles ? info->nozzles - valid : 0;
  // Only the rows above the band are written; the band keeps what it held.
  for (uint32_t j = 0; j < planes; ++j)
    passrows::ClearRows(bufs[passrows::BufferOfPlane(static_cast<int>(j))], 0, Z, info->bytesperline);
  const uint32_t step = interleave::PlainStep(info);
  // Over a cycle the steps total P x step: with P 4 and step 30 the passes move 29, 29, 29 and 33,
  // which sums to 120.
  info->shiftdots = s == P - 1 ? step + (P - 1) : step - 1;
  ++info->passsec;
  HighResLine(info, valid);
}

LUMORA_PASS_PROCESS_8(Zorn_HighResolutionTrue1PassProcess_Plain) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  const char* name = "Zorn_HighResolutionTrue1PassProcess_Plain";
  Plan plan;
  plan.name = name;
  plan.planes = Colours(info, 6);
  // Outside mode 3, g_SoftWid becomes the mask width, so it must be non-zero as well as the table
  // being present.
  const bool tableOk = info->softenmode == 3 || (softenTable != nullptr && g_SoftWid != 0);
  if (!Usable(bufs, interleave::Outputs(plan), info, info->pass != 0 && info->nozzledpi != 0 && tableOk, name,
              "pass count 0, no nozzle pitch or no soften table"))
    return;
  const uint32_t P = info->pass;
  plan.phase = gPassSeq % P;
  const uint32_t valid = static_cast<uint32_t>(info->softendots) * P + 1;
  if (info->softenmode == 3) {
    plan.zeroRows = valid < info->nozzles ? info->nozzles - valid : 0;
  } else {
    plan.mask = softenTable;
    plan.maskWidth = g_SoftWid;
  }
  Missing(name, interleave::Run(bufs, info, plan));
  info->shiftdots = interleave::PlainStep(info) + 1;
  ++info->passsec;
  HighResLine(info, valid);
}

// --- fixed 180-row passes -------------------------------------------------------

namespace {

constexpr uint32_t kFixedRows = 180;
constexpr uint32_t kFixedWidth = 256;

// Each table holds 180 rows of 256 bytes.
struct FixedTables {
  uint8_t t540[kFixedRows * kFixedWidth];
  uint8_t t720[kFixedRows * kFixedWidth];
  uint8_t t1080[kFixedRows * kFixedWidth];
};

// Rising coverage over the rows before `full`, full rows up to `fall`,
// then the complement of the rising rows over the rest.
void FixedTable(uint8_t* t, uint32_t full, uint32_t fall, uint32_t salt) {
  // With full 42 and fall 137: rows 0 to 41 rise, rows 42 to 136 are full, rows 137 to 178 fall,
  // and row 179 is empty. With 60 and 119 the rows fall from 119 to 178, so row 179 is also empty.
  for (uint32_t n = 0; n < kFixedRows; ++n) {
    uint8_t* row = t + n * kFixedWidth;
    if (n < full)
      RampRow(row, n, full, kFixedWidth, false, salt);
    else if (n < fall)
      std::memset(row, 0xFF, kFixedWidth);
    else if (n - fall < full)
      RampRow(row, n - fall, full, kFixedWidth, true, salt);
    else
      std::memset(row, 0, kFixedWidth);
  }
}

const FixedTables& Fixed() {
  // The tables are built on first use. Each is salted with its dpi, so the three patterns differ
  // even where their ramp rows match.
  static const FixedTables* tables = [] {
    static FixedTables t;
    FixedTable(t.t540, 42, 137, 540);
    FixedTable(t.t720, 60, 119, 720);
    FixedTable(t.t1080, 42, 137, 1080);
    return &t;
  }();
  return *tables;
}

struct FixedSpec {
  const char* name;
  uint32_t planes;        // channels handled
  uint32_t maskedTo;      // rows below are masked
  uint32_t maskedFrom;    // rows from here are masked
  uint32_t shiftdots;
};

void RunFixed(uint8_t* const bufs[8], const uint8_t* table, PassInfo* info, const FixedSpec& f, uint32_t phase) {
  Plan plan;
  plan.name = f.name;
  plan.planes = Colours(info, f.planes);
  // Rows 0 to 179 are addressed directly, so fewer than 180 nozzles are refused. The pass count is
  // the line pitch, so it must be non-zero.
  if (!Usable(bufs, interleave::Outputs(plan), info, info->nozzles >= kFixedRows && info->pass != 0, f.name,
              "fewer than 180 nozzle rows"))
    return;
  plan.phase = phase;
  plan.linePitch = info->pass;
  plan.rows = kFixedRows - 1;
  plan.mask = table;
  plan.maskWidth = kFixedWidth;
  // Rows from maskedTo up to but not including maskedFrom are copied unmasked. For example, 42 to
  // 137 matches the full rows of the 540 and 1080 tables.
  plan.copyFrom = f.maskedTo;
  plan.copyTo = f.maskedFrom;
  Missing(f.name, interleave::Run(bufs, info, plan));
  const uint32_t B = info->bytesperline;
  const bool seam = WideLineSeam(info);
  for (uint32_t j = 0; j < plan.planes; ++j) {
    uint8_t* const buf = bufs[passrows::BufferOfPlane(static_cast<int>(j))];
    if (buf == nullptr) continue;
    if (seam)
      for (uint32_t n = 0; n + 1 < kFixedRows; ++n) Zorn_MidLineSplit(n, info, buf + static_cast<size_t>(n) * B);
    // The last of the 180 rows is always cleared after the run and the seam split.
    passrows::ClearRows(buf, kFixedRows - 1, 1, B);
  }
  info->shiftdots = f.shiftdots;
  ++info->passsec;
}

// A pass count of 0 gives sequence 0 rather than dividing by zero.
uint32_t FixedSeq(const PassInfo* info) { return info->pass ? gPassSeq % info->pass : 0; }

}  // namespace

// Any dpi other than 540 and 720 gets the 1080 table, 1440 included.
const uint8_t* Zorn_Fixed180Table(uint32_t ydpi) {
  if (ydpi == 540) return Fixed().t540;
  if (ydpi == 720) return Fixed().t720;
  return Fixed().t1080;
}

LUMORA_PASS_PROCESS_8(Zorn_Fixed180PassProcess540) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  const uint32_t s = FixedSeq(info);
  // Passes 1 and 2 of the cycle take phases 2 and 1; every other pass takes phase 0.
  RunFixed(bufs, softenTable, info, {"Zorn_Fixed180PassProcess540", 6, 42, 137, 138}, s == 1 ? 2 : s == 2 ? 1 : 0);
}

LUMORA_PASS_PROCESS_8(Zorn_Fixed180PassProcess720) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  const uint32_t s = FixedSeq(info);
  // Passes 0 to 3 take phases 3 to 0; later passes take phase 0.
  RunFixed(bufs, softenTable, info, {"Zorn_Fixed180PassProcess720", 6, 60, 119, 120}, s <= 3 ? 3 - s : 0);
}

LUMORA_PASS_PROCESS_8(Zorn_Fixed180PassProcess1080) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  const uint32_t s = FixedSeq(info);
  // Passes 0 to 5 take phases 5 to 0; later passes take phase 0.
  RunFixed(bufs, softenTable, info, {"Zorn_Fixed180PassProcess1080", 6, 42, 137, 138}, s <= 5 ? 5 - s : 0);
}

LUMORA_PASS_PROCESS_8(Zorn_Fixed180PassProcess1440) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  // Each of the eight passes takes a different phase from 0 to 7.
  static const uint8_t kPhase[8] = {3, 6, 1, 4, 7, 2, 5, 0};
  const uint32_t s = FixedSeq(info);
  // Every row is copied: the table is not read.
  RunFixed(bufs, softenTable, info, {"Zorn_Fixed180PassProcess1440", 4, 0, kFixedRows, 176}, s < 8 ? kPhase[s] : 0);
}

uint32_t Zorn_Fixed180PassDispatch(uint8_t* K, uint8_t* C, uint8_t* M, uint8_t* Y, uint8_t* LC, uint8_t* LM,
                                   uint8_t* /*unused*/, PassInfo* info) {
  // The stored table is handed on through the non-const table parameter of the process signature.
  uint8_t* const table = const_cast<uint8_t*>(Zorn_Fixed180Table(info->ydpi));
  switch (info->ydpi) {
    case 540: Zorn_Fixed180PassProcess540(K, C, M, Y, LC, LM, table, info); break;
    case 720: Zorn_Fixed180PassProcess720(K, C, M, Y, LC, LM, table, info); break;
    case 1080: Zorn_Fixed180PassProcess1080(K, C, M, Y, LC, LM, table, info); break;
    case 1440: Zorn_Fixed180PassProcess1440(K, C, M, Y, LC, LM, table, info); break;
    default: break;
  }
  // gPassSeq only advances on the last layer; every other call returns 0.
  if (info->lastlayer == 0) return 0;
  return ++gPassSeq;
}

// --- 512-byte soften table --------------------------------------------------------

void BuildSoftenTable360_WH(uint8_t* table, PassInfo* info) {
  constexpr uint32_t kW = 512;
  // The width is set before any return, so it is already 512 when mode 3 or an unknown pass count
  // leaves early.
  g_SoftWid = kW;
  if (info->softenmode == 3) {
    // In mode 3 all 360 rows are fully lit and no ramp is built.
    std::memset(table, 0xFF, 360 * kW);
    return;
  }
  struct Heights {
    uint8_t pass;
    uint8_t h[3];
  };
  // Ramp heights by pass count, one for each soften mode from 0 to 2.
  static const Heights kHeights[] = {{2, {29, 11, 5}},    {3, {22, 8, 4}},   {4, {172, 7, 108}},
                                     {6, {172, 12, 80}},  {8, {172, 172, 64}}, {12, {5, 5, 5}}};
  uint32_t h = 0;
  bool known = false;
  for (const Heights& e : kHeights)
    if (e.pass == info->pass) {
      h = e.h[info->softenmode];
      known = true;
    }
  // An unknown pass count, or a mode above 2, returns with the table left as it was.
  if (!known || info->softenmode > 2) return;
  // Clears the low bit so the height is even; for example, 29 becomes 28.
  const uint32_t SL = h & ~1u;
  const uint32_t N = info->nozzles;
  // Formed in 64 bits so that a large softendots cannot wrap the sum.
  const uint64_t used = static_cast<uint64_t>(SL) + static_cast<uint64_t>(info->softendots) * info->pass + 1;
  // Ramps that do not fit the nozzle rows, or meet, leave the table without
  // feathering rather than write outside it.
  if (used > N || N - used + SL > N - SL) {
    LogPrintf("BuildSoftenTable360_WH: ramps of %d rows do not fit %d nozzle rows, no feathering\n", SL, N);
    g_softenlines = 0;
    std::memset(table, 0xFF, static_cast<size_t>(N) * kW);
    return;
  }
  g_softenlines = SL;
  // For example, pass 2, mode 0 (SL 28) and softendots 20 give used = 69, so with 360 nozzles the
  // in-ramp covers rows 291 to 318, rows 319 to 331 are full and the out-ramp covers 332 to 359.
  const uint32_t sec0start = static_cast<uint32_t>(N - used);
  std::memset(table, 0, static_cast<size_t>(N) * kW);
  for (uint32_t k = 0; k < SL; ++k) {
    RampRow(table + static_cast<size_t>(sec0start + k) * kW, k, SL, kW, false, 512 + h);
    RampRow(table + static_cast<size_t>(N - SL + k) * kW, k, SL, kW, true, 512 + h);
  }
  // The rows between the two ramps are fully lit; the rows above sec0start stay zero.
  std::memset(table + static_cast<size_t>(sec0start + SL) * kW, 0xFF,
              static_cast<size_t>(N - SL - (sec0start + SL)) * kW);
  // The ramp pointers point into the caller's table, so they stay valid only as long as that table
  // does.
  g_SoftenRampIn = table + static_cast<size_t>(sec0start) * kW;
  g_SoftenRampOut = table + static_cast<size_t>(N - SL) * kW;
  LogPrintf(
      "BuildSoftenTable360_WH pass:%d passstep:%d softlines:%d sec0start:%d sec0end:%d sec1start:%d sec1end:%d\n",
      info->pass, info->softendots, SL, sec0start, sec0start + SL, N - SL, N);
}
