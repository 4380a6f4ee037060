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

// Copies stored rows s..e-1 (doubled or not) and returns the mask rows made.
uint16_t CopyRows(const uint8_t* table, uint32_t width, uint32_t s, uint32_t e, bool doubled,
                  uint32_t step = 1) {
  uint32_t dst = 0;
  for (uint32_t r = s; r < e; r += step) {
    PutRow(table, width, r, dst, doubled);
    dst += doubled ? 2 : 1;
  }
  g_SoftWid = width;
  return static_cast<uint16_t>(dst);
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
  if (mode == 0) return CopyRows(kRamp880x88, 880, 0, 88, true);
  if (mode == 1) return CopyRows(kRamp880x72, 880, 0, 72, true);
  return CopyRows(kRamp880x52, 880, 0, 52, true);
}

uint16_t Zorn_GetPassSoftDots360_W900(uint32_t, uint8_t mode) {
  ClearRampBuffers();
  if (mode == 3) {
    g_SoftWid = 880;
    return 0;
  }
  if (mode == 0) return CopyRows(kRamp900x40, 900, 0, 40, true);
  if (mode == 1) return CopyRows(kRamp900x54, 900, 0, 54, false);
  return CopyRows(kRamp900x36, 900, 0, 36, false);
}

uint16_t Zorn_GetPassSoftDots180_W900(uint32_t pass, uint8_t mode) {
  ClearRampBuffers();
  if (mode == 3) {
    g_SoftWid = 880;
    return 0;
  }
  if (mode == 0) {
    if (pass < 12) {
      const uint32_t s = (pass == 4 || pass == 8) ? 4 : 3;
      return CopyRows(kRamp900x51, 900, s, 48, true);
    }
    const uint16_t rows = CopyRows(kRamp900x36, 900, 0, 36, true);
    LogPrintf("g_SoftWid:%d,%d\n", 900, rows);
    return rows;
  }
  if (mode == 1) return CopyRows(kRamp900x36, 900, 0, 36, true);
  return CopyRows(kRamp900x54, 900, 0, 54, false);
}

uint16_t Zorn_GetPassSoftDots90_W900(uint32_t pass, uint8_t mode) {
  ClearRampBuffers();
  if (mode == 3) return 0;
  if (pass >= 16 || mode == 2) return CopyRows(kRamp900x36, 900, 0, 36, false);
  if (mode == 0) return CopyRows(kRamp900x51, 900, 4, 46, false);
  return CopyRows(kRamp900x40, 900, 0, 40, false);
}

uint16_t Zorn_GetPassSoftDots_RW_Soft90(uint32_t pass, uint8_t mode) {
  ClearRampBuffers();
  if (mode == 3) return 0;
  const uint32_t s = pass == 6 ? 2 : pass == 8 ? 3 : pass == 12 ? 5 : 1;
  uint16_t rows;
  if (pass >= 16 || mode == 2) rows = CopyRows(kRamp45x23, 45, 0, 23, false, 2);
  else if (mode == 0) rows = CopyRows(kRamp45x46, 45, s, 46 - s, false);
  else rows = CopyRows(kRamp45x23, 45, 0, 23, false);
  LogPrintf("Zorn_GetPassSoftDots_RW_Soft90:%d,%d\n", rows, 46 - s);
  return rows;
}

uint16_t Zorn_GetPassSoftDots_QV_Soft(uint32_t N, uint8_t type, uint16_t percent, uint32_t pass, uint8_t mode) {
  ClearRampBuffers();
  g_SoftWid = 45;
  if (mode == 3) return 0;
  const uint32_t P = percent;
  const uint32_t W = 50;
  // Rows of the generated ramp and the first of them that is copied.
  uint32_t genRows;
  uint32_t first = 0;
  uint32_t count;
  const bool softType3 = type == 3;
  if (softType3) {
    genRows = static_cast<uint16_t>((((N * P) / 2) / 100 / pass) * pass);
    count = genRows;
    qDebug() << "softHeight::" << genRows << ":" << P << ":" << N << ":" << pass;
  } else if (mode == 2) {
    genRows = count = N / 6;
  } else if (mode == 1) {
    genRows = count = N / 3;
  } else {
    genRows = N / 2;
    first = (N / 2 - pass * ((N / 2) / pass) + 1) / 2;
    count = genRows > 2 * first ? genRows - 2 * first : 0;
  }
  std::vector<uint8_t> in(160000, 0), out(160000, 0);
  if (genRows * W > in.size()) genRows = count = static_cast<uint32_t>(in.size() / W);
  GenerateSoften_2bit(static_cast<int32_t>(genRows), W, in.data(), out.data(), 2.0f, 98.0f, 0.0f, false, 0,
                      1, 1, 3.0f, 0, 0);
  if (softType3) qDebug() << "GenerateSoften_2bit::" << genRows << ":" << P;
  std::memcpy(g_SoftenRampInBuf, in.data() + first * W, count * W);
  std::memcpy(g_SoftenRampOutBuf, out.data() + first * W, count * W);
  g_SoftWid = W;
  if (softType3)
    LogPrintf("Mode3@Zorn_GetPassSoftDots_QV_Soft softHeight:%d  g_SoftWid:%d\n", count, W);
  else
    LogPrintf("@Zorn_GetPassSoftDots_QV_Soft softHeight:%d  g_SoftWid:%d\n", count, W);
  return static_cast<uint16_t>(count);
}

uint16_t Zorn_GetPassSoftDots_QV_Soft100(uint32_t nozzles, uint8_t type, uint16_t percent, uint32_t pass,
                                         uint8_t mode) {
  ClearRampBuffers();
  if (mode == 3) return 0;
  const int32_t N = static_cast<int32_t>(nozzles);
  const int32_t P = percent;
  const int32_t p = static_cast<int32_t>(pass);
  int32_t h;
  if (type == 3) {
    const int32_t d = (P * 2 * p) / 100;
    h = d > 0 ? N - p * (N / d + 1) : 0;
  } else if (mode == 2) {
    h = N - p * (N / (2 * p));
  } else if (mode == 1) {
    h = N - p * (N / (3 * p));
  } else {
    h = N - p * (N / (4 * p) + 1);
  }
  if (type == 3) qDebug() << "100softHeight::" << h << ":" << P << ":" << N << ":" << p;
  // The periodic mask needs 2 <= h < N; outside that the pass has no feather.
  if (h < 2 || h >= N) {
    LogPrintf("@Zorn_GetPassSoftDots_QV_Soft no feather softHeight:%d  nozzles:%d  pass:%d\n", h, N, p);
    return 0;
  }
  std::vector<uint8_t> mask(160000, 0);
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
  if (type == 2) return Zorn_GetPassSoftDots_QV_Soft100(N, type, percent, pass, mode);
  if (type == 3) {
    return percent <= 100 ? Zorn_GetPassSoftDots_QV_Soft(N, type, percent, pass, mode)
                          : Zorn_GetPassSoftDots_QV_Soft100(N, type, percent, pass, mode);
  }
  switch (N) {
    case 360:
      return type == 1 ? Zorn_GetPassSoftDots360_W900(pass, mode) : Zorn_GetPassSoftDots360_W880(pass, mode);
    case 180:
      return Zorn_GetPassSoftDots180_W900(pass, mode);
    case 90:
      return type == 1 ? Zorn_GetPassSoftDots90_W900(pass, mode) : Zorn_GetPassSoftDots_RW_Soft90(pass, mode);
    default:
      return 0;
  }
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
