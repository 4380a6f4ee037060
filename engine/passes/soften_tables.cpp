#include "engine/passes/soften_tables.h"

#include <QDebug>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/passes/pass_setup.h"
#include "engine/passes/soften_masks.h"
#include "engine/passes/soften_ramp_data.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"

uint32_t g_SoftWid = 128;
uint8_t* g_SoftenRampIn = g_SoftenRampInBuf;
uint8_t* g_SoftenRampOut = g_SoftenRampOutBuf;
alignas(64) uint8_t g_SoftenRampInBuf[kSoftenRampBufBytes];
alignas(64) uint8_t g_SoftenRampOutBuf[kSoftenRampBufBytes];
uint32_t g_softenlines = 0;

namespace {

std::once_flag g_rampPagesOnce;

void ClearRampBuffers() {
  Zorn_MakeSoftenRampPages();
  std::memset(g_SoftenRampInBuf, 0, kSoftenRampBufBytes);
  std::memset(g_SoftenRampOutBuf, 0, kSoftenRampBufBytes);
  g_SoftenRampIn = g_SoftenRampInBuf;
  g_SoftenRampOut = g_SoftenRampOutBuf;
}

// Writes row `src` of a stored "in" table, and its complement as the "out"
// row, to mask row `dst` of the two ramp stacks; with `rotate`, also the row
// rotated left by a quarter of its width as mask row dst + 1.
void PutRow(const uint8_t* table, uint32_t width, uint32_t src, uint32_t dst, bool rotate) {
  const uint8_t* in = table + src * width;
  uint8_t* a = g_SoftenRampInBuf + dst * width;
  uint8_t* b = g_SoftenRampOutBuf + dst * width;
  for (uint32_t i = 0; i < width; ++i) {
    a[i] = in[i];
    b[i] = static_cast<uint8_t>(~in[i]);
  }
  if (!rotate) return;
  const uint32_t q = width / 4;
  a += width;
  b += width;
  for (uint32_t i = 0; i < width; ++i) {
    const uint8_t v = in[(i + q) % width];
    a[i] = v;
    b[i] = static_cast<uint8_t>(~v);
  }
}

// A ramp taken from a stored table: rows s..e-1 (every step-th), each
// with its quarter-turned copy after it when `doubled`.
struct StoredRamp {
  const uint8_t* table = nullptr;
  uint32_t width = 0, s = 0, e = 0;
  bool doubled = false;
  uint32_t step = 1;
};

// The mask rows a stored ramp makes.
uint16_t RowsOf(const StoredRamp& r) {
  uint32_t n = 0;
  for (uint32_t x = r.s; x < r.e; x += r.step) ++n;
  return static_cast<uint16_t>(r.doubled ? 2 * n : n);
}

// Copies a stored ramp into the ramp stacks and returns the mask rows made.
uint16_t CopyRows(const StoredRamp& r) {
  uint32_t dst = 0;
  for (uint32_t x = r.s; x < r.e; x += r.step) {
    PutRow(r.table, r.width, x, dst, r.doubled);
    dst += r.doubled ? 2 : 1;
  }
  g_SoftWid = r.width;
  return static_cast<uint16_t>(dst);
}

// The stored ramp each selector takes (mode 3, no feathering, takes none:
// the callers answer it first).
StoredRamp Ramp360W880(uint8_t mode) {
  if (mode == 0) return {kRamp880x88, 880, 0, 88, true};
  if (mode == 1) return {kRamp880x72, 880, 0, 72, true};
  return {kRamp880x52, 880, 0, 52, true};
}

StoredRamp Ramp360W900(uint8_t mode) {
  if (mode == 0) return {kRamp900x40, 900, 0, 40, true};
  if (mode == 1) return {kRamp900x54, 900, 0, 54, false};
  return {kRamp900x36, 900, 0, 36, false};
}

StoredRamp Ramp180W900(uint32_t pass, uint8_t mode) {
  if (mode == 0) {
    if (pass < 12) return {kRamp900x51, 900, (pass == 4 || pass == 8) ? 4u : 3u, 48, true};
    return {kRamp900x36, 900, 0, 36, true};
  }
  if (mode == 1) return {kRamp900x36, 900, 0, 36, true};
  return {kRamp900x54, 900, 0, 54, false};
}

StoredRamp Ramp90W900(uint32_t pass, uint8_t mode) {
  if (pass >= 16 || mode == 2) return {kRamp900x36, 900, 0, 36, false};
  if (mode == 0) return {kRamp900x51, 900, 4, 46, false};
  return {kRamp900x40, 900, 0, 40, false};
}

// First stored row of the 46-row ramp by pass count.
uint32_t RwSoft90Start(uint32_t pass) { return pass == 6 ? 2 : pass == 8 ? 3 : pass == 12 ? 5 : 1; }

StoredRamp RampRwSoft90(uint32_t pass, uint8_t mode) {
  if (pass >= 16 || mode == 2) return {kRamp45x23, 45, 0, 23, false, 2};
  const uint32_t s = RwSoft90Start(pass);
  if (mode == 0) return {kRamp45x46, 45, s, 46 - s, false};
  return {kRamp45x23, 45, 0, 23, false};
}

// The generated ramp of soft type 3 up to 100 % (and of type 0/1 asked
// through it): rows generated, the first copied and how many.
struct GeneratedRows {
  uint32_t asked = 0;  // rows the arithmetic asks for (logged)
  uint32_t genRows = 0, first = 0, count = 0;
};
constexpr uint32_t kQvSoftWidth = 50;
constexpr uint32_t kGeneratedRampBytes = 160000;

GeneratedRows QvSoftRowsOf(uint32_t N, uint8_t type, uint16_t percent, uint32_t pass, uint8_t mode) {
  GeneratedRows g;
  const uint32_t P = percent;
  if (type == 3) {
    g.genRows = static_cast<uint16_t>((((N * P) / 2) / 100 / pass) * pass);
    g.count = g.genRows;
  } else if (mode == 2) {
    g.genRows = g.count = N / 6;
  } else if (mode == 1) {
    g.genRows = g.count = N / 3;
  } else {
    g.genRows = N / 2;
    g.first = (N / 2 - pass * ((N / 2) / pass) + 1) / 2;
    g.count = g.genRows > 2 * g.first ? g.genRows - 2 * g.first : 0;
  }
  g.asked = g.genRows;
  if (g.genRows * kQvSoftWidth > kGeneratedRampBytes) g.genRows = g.count = kGeneratedRampBytes / kQvSoftWidth;
  return g;
}

// The periodic mask's height of soft type 2 (and 3 above 100 %); below 2
// or from N on the pass has no feather.
int32_t QvSoft100HeightOf(uint32_t nozzles, uint8_t type, uint16_t percent, uint32_t pass, uint8_t mode) {
  const int32_t N = static_cast<int32_t>(nozzles);
  const int32_t P = percent;
  const int32_t p = static_cast<int32_t>(pass);
  if (type == 3) {
    const int32_t d = (P * 2 * p) / 100;
    return d > 0 ? N - p * (N / d + 1) : 0;
  }
  if (mode == 2) return N - p * (N / (2 * p));
  if (mode == 1) return N - p * (N / (3 * p));
  return N - p * (N / (4 * p) + 1);
}

bool Feathers(int32_t h, uint32_t nozzles) { return h >= 2 && h < static_cast<int32_t>(nozzles); }

// Which selector a soften type, percentage and nozzle count take.
enum class RampSelector { QvSoft100, QvSoft, W880_360, W900_360, W900_180, W900_90, RwSoft90, None };

RampSelector SelectorOf(uint32_t N, uint8_t type, uint16_t percent) {
  if (type == 2) return RampSelector::QvSoft100;
  if (type == 3) return percent <= 100 ? RampSelector::QvSoft : RampSelector::QvSoft100;
  switch (N) {
    case 360: return type == 1 ? RampSelector::W900_360 : RampSelector::W880_360;
    case 180: return RampSelector::W900_180;
    case 90: return type == 1 ? RampSelector::W900_90 : RampSelector::RwSoft90;
    default: return RampSelector::None;
  }
}

}  // namespace

void Zorn_MakeSoftenRampPages() {
  // Cleared before any ramp is copied in; a caller that comes meanwhile
  // waits, so no ramp is ever wiped.
  std::call_once(g_rampPagesOnce, [] {
    std::memset(g_SoftenRampInBuf, 0, kSoftenRampBufBytes);
    std::memset(g_SoftenRampOutBuf, 0, kSoftenRampBufBytes);
  });
}

uint16_t Zorn_GetPassSoftDots360_W880(uint32_t, uint8_t mode) {
  ClearRampBuffers();
  if (mode == 3) return 0;
  return CopyRows(Ramp360W880(mode));
}

uint16_t Zorn_GetPassSoftDots360_W900(uint32_t, uint8_t mode) {
  ClearRampBuffers();
  if (mode == 3) {
    g_SoftWid = 880;
    return 0;
  }
  return CopyRows(Ramp360W900(mode));
}

uint16_t Zorn_GetPassSoftDots180_W900(uint32_t pass, uint8_t mode) {
  ClearRampBuffers();
  if (mode == 3) {
    g_SoftWid = 880;
    return 0;
  }
  const uint16_t rows = CopyRows(Ramp180W900(pass, mode));
  if (mode == 0 && pass >= 12) LogPrintf("g_SoftWid:%d,%d\n", 900, rows);
  return rows;
}

uint16_t Zorn_GetPassSoftDots90_W900(uint32_t pass, uint8_t mode) {
  ClearRampBuffers();
  if (mode == 3) return 0;
  return CopyRows(Ramp90W900(pass, mode));
}

uint16_t Zorn_GetPassSoftDots_RW_Soft90(uint32_t pass, uint8_t mode) {
  ClearRampBuffers();
  if (mode == 3) return 0;
  const uint16_t rows = CopyRows(RampRwSoft90(pass, mode));
  LogPrintf("Zorn_GetPassSoftDots_RW_Soft90:%d,%d\n", rows, 46 - RwSoft90Start(pass));
  return rows;
}

uint16_t Zorn_GetPassSoftDots_QV_Soft(uint32_t N, uint8_t type, uint16_t percent, uint32_t pass, uint8_t mode) {
  ClearRampBuffers();
  g_SoftWid = 45;
  if (mode == 3) return 0;
  const uint32_t W = kQvSoftWidth;
  const bool softType3 = type == 3;
  const GeneratedRows g = QvSoftRowsOf(N, type, percent, pass, mode);
  if (softType3) qDebug() << "softHeight::" << g.asked << ":" << uint32_t{percent} << ":" << N << ":" << pass;
  std::vector<uint8_t> in(kGeneratedRampBytes, 0), out(kGeneratedRampBytes, 0);
  GenerateSoften_2bit(static_cast<int32_t>(g.genRows), W, in.data(), out.data(), 2.0f, 98.0f, 0.0f, false, 0,
                      1, 1, 3.0f, 0, 0);
  if (softType3) qDebug() << "GenerateSoften_2bit::" << g.genRows << ":" << uint32_t{percent};
  std::memcpy(g_SoftenRampInBuf, in.data() + g.first * W, g.count * W);
  std::memcpy(g_SoftenRampOutBuf, out.data() + g.first * W, g.count * W);
  g_SoftWid = W;
  if (softType3)
    LogPrintf("Mode3@Zorn_GetPassSoftDots_QV_Soft softHeight:%d  g_SoftWid:%d\n", g.count, W);
  else
    LogPrintf("@Zorn_GetPassSoftDots_QV_Soft softHeight:%d  g_SoftWid:%d\n", g.count, W);
  return static_cast<uint16_t>(g.count);
}

uint16_t Zorn_GetPassSoftDots_QV_Soft100(uint32_t nozzles, uint8_t type, uint16_t percent, uint32_t pass,
                                         uint8_t mode) {
  ClearRampBuffers();
  if (mode == 3) return 0;
  const int32_t N = static_cast<int32_t>(nozzles);
  const int32_t P = percent;
  const int32_t p = static_cast<int32_t>(pass);
  const int32_t h = QvSoft100HeightOf(nozzles, type, percent, pass, mode);
  if (type == 3) qDebug() << "100softHeight::" << h << ":" << P << ":" << N << ":" << p;
  // The periodic mask needs 2 <= h < N; outside that the pass has no feather.
  if (!Feathers(h, nozzles)) {
    LogPrintf("@Zorn_GetPassSoftDots_QV_Soft no feather softHeight:%d  nozzles:%d  pass:%d\n", h, N, p);
    return 0;
  }
  std::vector<uint8_t> mask(kGeneratedRampBytes, 0);
  GenerateSoftenPeriodic(h, 200, N, mask.data(), 1.0);
  if (type == 3) qDebug() << "100-1softHeight::" << h << ":" << P << ":" << N << ":" << p;
  std::memcpy(g_SoftenRampInBuf, mask.data(), static_cast<size_t>(N) * 200);
  std::memcpy(g_SoftenRampOutBuf, mask.data(), static_cast<size_t>(N) * 200);
  g_SoftWid = 200;
  // The stacks hold the whole mask: the ramp-in rows are its first h rows,
  // the ramp-out rows its last h rows (row N - h on), which print the dots
  // the first ones leave out.
  g_SoftenRampOut = g_SoftenRampOutBuf + static_cast<size_t>(N - h) * 200;
  LogPrintf("@Zorn_GetPassSoftDots_QV_Soft softHeight:%d  g_SoftWid:%d  pass:%d\n", h, 200, p);
  return static_cast<uint16_t>(h);
}

uint32_t Zorn_SoftenHeightOf(uint32_t N, uint8_t type, uint16_t percent, uint32_t pass, uint8_t mode) {
  switch (SelectorOf(N, type, percent)) {
    case RampSelector::QvSoft100: return Zorn_GetPassSoftDots_QV_Soft100(N, type, percent, pass, mode);
    case RampSelector::QvSoft: return Zorn_GetPassSoftDots_QV_Soft(N, type, percent, pass, mode);
    case RampSelector::W880_360: return Zorn_GetPassSoftDots360_W880(pass, mode);
    case RampSelector::W900_360: return Zorn_GetPassSoftDots360_W900(pass, mode);
    case RampSelector::W900_180: return Zorn_GetPassSoftDots180_W900(pass, mode);
    case RampSelector::W900_90: return Zorn_GetPassSoftDots90_W900(pass, mode);
    case RampSelector::RwSoft90: return Zorn_GetPassSoftDots_RW_Soft90(pass, mode);
    case RampSelector::None: break;
  }
  return 0;
}

uint32_t Zorn_SoftenRowsOf(uint32_t N, uint8_t type, uint16_t percent, uint32_t pass, uint8_t mode) {
  if (mode == 3) return 0;
  switch (SelectorOf(N, type, percent)) {
    case RampSelector::QvSoft100: {
      const int32_t h = QvSoft100HeightOf(N, type, percent, pass, mode);
      return Feathers(h, N) ? static_cast<uint32_t>(h) : 0;
    }
    case RampSelector::QvSoft: return QvSoftRowsOf(N, type, percent, pass, mode).count;
    case RampSelector::W880_360: return RowsOf(Ramp360W880(mode));
    case RampSelector::W900_360: return RowsOf(Ramp360W900(mode));
    case RampSelector::W900_180: return RowsOf(Ramp180W900(pass, mode));
    case RampSelector::W900_90: return RowsOf(Ramp90W900(pass, mode));
    case RampSelector::RwSoft90: return RowsOf(RampRwSoft90(pass, mode));
    case RampSelector::None: break;
  }
  return 0;
}

bool Zorn_WideSoftenMaskOf(uint8_t type, uint16_t percent) { return type == 2 || (percent > 100 && type == 3); }

uint32_t GetSoftenHeight(uint32_t pass, uint8_t mode) {
  return Zorn_LoggedSoftenHeight(Zorn_GetOutputNozzles(), Zorn_GetSoftType(), Zorn_GetSoftPercent(), pass, mode);
}

uint32_t Zorn_LoggedSoftenHeight(uint32_t N, uint8_t type, uint16_t percent, uint32_t pass, uint8_t mode) {
  const uint32_t h = Zorn_SoftenHeightOf(N, type, percent, pass, mode);
  if (type == 2) LogPrintf("@Zorn_GetOutputNozzles():%d  Zorn_GetSoftType():%d softheight:%d\n", N, type, h);
  if (type == 3) LogPrintf("mode3@Zorn_GetOutputNozzles():%d  Zorn_GetSoftType():%d softheight:%d\n", N, type, h);
  return h;
}

void LaySoftenSections(uint8_t* table, uint32_t N, size_t W, uint32_t sec0start, uint32_t h, const uint8_t* in,
                       const uint8_t* out) {
  const uint32_t sec1start = h <= N ? N - h : 0;
  if (sec0start > sec1start) sec0start = sec1start;
  const uint32_t sec0end = sec0start + h;
  std::memset(table, 0, N * W);
  const uint32_t inRows = sec0end <= sec1start ? h : sec1start - sec0start;
  std::memcpy(table + sec0start * W, in, inRows * W);
  if (sec0end < sec1start) std::memset(table + sec0end * W, 0xFF, (sec1start - sec0end) * W);
  std::memcpy(table + sec1start * W, out, (N - sec1start) * W);
}

void BuildSoftenTable360(uint8_t* table, PassInfo* info, uint8_t softType, uint16_t softPercent) {
  const uint32_t N = info->nozzles;
  if (info->softenmode == 3) {
    // No feathering: every row FF except the nozzle rows above the pass
    // step times the pass count. Those rows would print again what a later
    // pass prints, so they print nothing (as with feathering).
    g_softenlines = 0;
    const uint32_t used = static_cast<uint32_t>(info->softendots) * info->pass;
    const size_t blank = used < N ? N - used : 0;
    std::memset(table, 0, blank * g_SoftWid);
    std::memset(table + blank * g_SoftWid, 0xFF, (N - blank) * g_SoftWid);
    return;
  }
  uint32_t h = Zorn_LoggedSoftenHeight(N, softType, softPercent, info->pass, info->softenmode);
  if (h < N / 2) h &= ~1u;
  g_softenlines = h;
  const uint32_t used = static_cast<uint32_t>(info->softendots) * info->pass + h;
  // A pass count whose ramps would not fit the nozzle rows clamps the layout
  // to the rows there are instead of writing outside the table.
  const uint32_t sec0start = used <= N ? N - used : 0;
  const uint32_t sec0end = sec0start + h;
  const uint32_t sec1start = h <= N ? N - h : 0;
  const uint32_t sec1end = N;
  LogPrintf("--BuildSoftenTable360 pass:%d passstep:%d softlines:%d sec0start:%d sec0end:%d sec1start:%d sec1end:%d\n",
            info->pass, info->softendots, h, sec0start, sec0end, sec1start, sec1end);
  const size_t W = g_SoftWid;
  if (h > N / 2) std::memcpy(table, g_SoftenRampIn, N * W);
  else LaySoftenSections(table, N, W, sec0start, h, g_SoftenRampIn, g_SoftenRampOut);
  LogPrintf("BuildSoftenTable360 pass:%d passstep:%d softlines:%d sec0start:%d sec0end:%d sec1start:%d sec1end:%d\n",
            info->pass, info->softendots, h, sec0start, sec0end, sec1start, sec1end);
}
