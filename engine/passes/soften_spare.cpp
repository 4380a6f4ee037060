// Ramp selectors and soften-table builders that the printing paths do not
// use: the 180-row selector, the selectors that point straight at stored
// pairs, and the 180- and 128-byte-row table builders.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "engine/passes/pass_setup.h"
#include "engine/passes/soften_ramp_data.h"
#include "engine/passes/soften_tables.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"

namespace {

// One stored "in" table copied into a vector, beside its complement. PointAtPair keeps one pair
// per table for the rest of the process, so the pointers it hands out stay valid after later
// calls.
struct StoredPair {
  std::vector<uint8_t> in;
  std::vector<uint8_t> out;  // the bitwise complement of `in`
};

// Points the ramp pointers at a stored pair of rows x width bytes. The pair
// is made once, on first use, from the stored "in" table and its complement.
uint16_t PointAtPair(const uint8_t* table, uint32_t width, uint32_t rows) {
  // Both statics last for the process. std::map nodes do not move when other tables are inserted,
  // so earlier pairs keep their addresses. The fill and the two pointer writes below happen under
  // the lock.
  static std::mutex mu;
  static std::map<const uint8_t*, StoredPair> pairs;
  std::lock_guard<std::mutex> lock(mu);
  StoredPair& p = pairs[table];
  // An empty `in` marks a pair that operator[] has just inserted, so each table is copied and
  // complemented only on its first call.
  if (p.in.empty()) {
    const size_t n = static_cast<size_t>(width) * rows;
    p.in.assign(table, table + n);
    p.out.resize(n);
    for (size_t i = 0; i < n; ++i) p.out[i] = static_cast<uint8_t>(~table[i]);
  }
  g_SoftenRampIn = p.in.data();
  g_SoftenRampOut = p.out.data();
  return static_cast<uint16_t>(rows);
}

struct PairRef {
  const uint8_t* table;
  uint16_t rows;
};

// Stored 128-byte-row pairs of the 720 build by pass count and soften mode.
struct Pairs720 {
  uint8_t pass;
  PairRef mode[3];
};
// Pass 8 takes the 78-row ramp in both modes 0 and 1, and pass 12 takes the 23-row ramp in every
// mode.
const Pairs720 kPairs720[] = {
    {2, {{kRamp128x238, 238}, {kRamp128x94, 94}, {kRamp128x47, 47}}},
    {3, {{kRamp128x178, 178}, {kRamp128x70, 70}, {kRamp128x36, 36}}},
    {4, {{kRamp128x142, 142}, {kRamp128x62, 62}, {kRamp128x31, 31}}},
    {6, {{kRamp128x100, 100}, {kRamp128x47, 47}, {kRamp128x23, 23}}},
    {8, {{kRamp128x78, 78}, {kRamp128x78, 78}, {kRamp128x16, 16}}},
    {12, {{kRamp128x23, 23}, {kRamp128x23, 23}, {kRamp128x23, 23}}},
};

// Modes 0 and 1 keep their own index; every other mode value goes to index 2.
int ModeIndex(uint8_t mode) { return mode == 0 ? 0 : mode == 1 ? 1 : 2; }

void LogSections(const char* name, const PassInfo* info, uint32_t h, uint32_t sec0start, uint32_t sec1start,
                 uint32_t N) {
  // sec0end is logged as sec0start + h and sec1end as N, without the clamping that
  // LaySoftenSections applies.
  LogPrintf("%s pass:%d passstep:%d softlines:%d sec0start:%d sec0end:%d sec1start:%d sec1end:%d\n", name,
            info->pass, info->softendots, h, sec0start, sec0start + h, sec1start, N);
}

// N - rows clamped at 0: a pass count whose ramps do not fit the nozzle
// rows starts the layout at row 0 instead of before the table.
uint32_t RowsBefore(uint32_t N, uint32_t rows) { return rows <= N ? N - rows : 0; }

}  // namespace

// Soft type 1 takes the 900-byte 180-row ramps. Otherwise head selection 0 takes the 900-byte
// 360-row ramps, and any other head selection takes the 880-byte stored pairs.
uint16_t Zorn_GetPassSoftDots180(uint32_t pass, uint8_t mode) {
  const uint8_t type = Zorn_GetSoftType();
  if (type == 1) return Zorn_GetPassSoftDots180_W900(pass, mode);
  if (Zorn_GetHeadSel() == 0) return Zorn_GetPassSoftDots360_W900(pass, mode);
  return Zorn_GetPassSoftDots_W880(pass, mode);
}

// The pass count is ignored. Mode 3 returns 0 rows and sets only the width, so the ramp pointers
// keep their previous targets.
uint16_t Zorn_GetPassSoftDots_W880(uint32_t, uint8_t mode) {
  g_SoftWid = 880;
  if (mode == 3) return 0;
  if (mode == 0) return PointAtPair(kRamp880x72, 880, 72);
  if (mode == 1) return PointAtPair(kRamp880x52, 880, 52);
  return PointAtPair(kRamp880x36, 880, 36);
}

// The pass count refines the choice only in modes 0 and 1. For example, pass 8 in mode 0 takes the
// 104-row pair, and pass 6 in mode 1 takes the 90-row pair.
uint16_t Zorn_GetPassSoftDots_W880Pass(uint32_t pass, uint8_t mode) {
  g_SoftWid = 880;
  if (mode == 3) return 0;
  if (mode == 0) {
    if (pass == 8) return PointAtPair(kRamp880x104, 880, 104);
    if (pass == 4) return PointAtPair(kRamp880x108Pass4, 880, 108);
    return PointAtPair(kRamp880x108, 880, 108);
  }
  if (mode == 1) {
    if (pass == 6) return PointAtPair(kRamp880x90, 880, 90);
    return PointAtPair(kRamp880x88, 880, 88);
  }
  return PointAtPair(kRamp880x72, 880, 72);
}

uint16_t Zorn_GetPassSoftDots_W128(uint32_t, uint8_t mode) {
  g_SoftWid = 128;
  if (mode == 3) return 0;
  if (mode == 0) return PointAtPair(kRamp128x72, 128, 72);
  if (mode == 1) return PointAtPair(kRamp128x36, 128, 36);
  return PointAtPair(kRamp128x12, 128, 12);
}

uint16_t Zorn_GetPassSoftDots_W512(uint32_t pass, uint8_t mode) {
  g_SoftWid = 512;
  if (mode == 3) return 0;
  // In mode 0 only pass 4 takes the 172-row ramp.
  if (mode == 0) return pass == 4 ? PointAtPair(kRamp512x172, 512, 172) : PointAtPair(kRamp512x80, 512, 80);
  if (mode == 1) return PointAtPair(kRamp512x64, 512, 64);
  return PointAtPair(kRamp512x32, 512, 32);
}

void BuildSoftenTable180(uint8_t* table, PassInfo* info) {
  const uint32_t N = Zorn_GetOutputNozzles();
  // The fill uses whatever width the last selector left in g_SoftWid.
  if (info->softenmode == 3) {
    g_softenlines = 0;
    std::memset(table, 0xFF, static_cast<size_t>(N) * g_SoftWid);
    return;
  }
  // Clearing bit 0 rounds the height down to an even number, so a 45-row ramp gives h = 44.
  const uint32_t h = Zorn_GetPassSoftDots180(info->pass, info->softenmode) & ~1u;
  g_softenlines = h;
  // Example: with N = 180, a pass step of 25 over 4 passes (100 rows) and h = 36, sec0start = 180
  // - 136 = 44 and sec1start = 144.
  const uint32_t sec0start = RowsBefore(N, static_cast<uint32_t>(info->softendots) * info->pass + h);
  const uint32_t sec1start = RowsBefore(N, h);
  LogSections("BuildSoftenTable180", info, h, sec0start, sec1start, N);
  // This call reads g_SoftWid and the ramp pointers that the selector call above has just set.
  LaySoftenSections(table, N, g_SoftWid, sec0start, h, g_SoftenRampIn, g_SoftenRampOut);
  LogSections("BuildSoftenTable180", info, h, sec0start, sec1start, N);
}

void BuildSoftenTable720(uint8_t* table, PassInfo* info) {
  g_SoftWid = 128;
  const uint32_t N = info->nozzles;
  // Unlike the 180-row builder, mode 3 here leaves g_softenlines unchanged.
  if (info->softenmode == 3) {
    std::memset(table, 0xFF, static_cast<size_t>(N) * 128);
    return;
  }
  const Pairs720* pairs = nullptr;
  for (const Pairs720& p : kPairs720)
    if (p.pass == info->pass) pairs = &p;
  // For a pass count not in the table, the function returns with the table, the pointers and
  // g_softenlines unchanged.
  if (!pairs) return;
  const PairRef pair = pairs->mode[ModeIndex(info->softenmode)];
  const uint32_t h = pair.rows & ~1u;
  g_softenlines = h;
  // Pass 6 reserves one extra row before the ramp-in rows, and every other pass count reserves
  // two.
  const uint32_t lead = info->pass == 6 ? 1 : 2;
  const uint32_t sec0start = RowsBefore(N, static_cast<uint32_t>(info->softendots) * info->pass + h + lead);
  const uint32_t sec1start = RowsBefore(N, h);
  // This must come before the layout, because it sets the pointers that LaySoftenSections copies
  // from.
  PointAtPair(pair.table, 128, pair.rows);
  LaySoftenSections(table, N, 128, sec0start, h, g_SoftenRampIn, g_SoftenRampOut);
  // The pointers are redirected into the laid table. min() applies the same cut as
  // LaySoftenSections, so g_SoftenRampIn lands on the first ramp-in row actually written.
  g_SoftenRampIn = table + static_cast<size_t>(std::min(sec0start, sec1start)) * 128;
  g_SoftenRampOut = table + static_cast<size_t>(sec1start) * 128;
  LogSections("BuildSoftenTable720", info, h, sec0start, sec1start, N);
}

void SoftenTableDumpStub(const char*, const uint8_t*, uint32_t, uint32_t) {}

void BuildSoftenTable180Test() {
  struct Case {
    uint8_t pass;
    uint16_t step;
    const char* name;
  };
  static const Case kCases[] = {{2, 63, "Pass2High"}, {3, 45, "Pass3High"}, {4, 36, "Pass4High"},
                                {6, 25, "Pass6High"}, {8, 20, "Pass8High"}, {12, 13, "Pass12High"}};
  // Room for the widest rows any 180-row selector leaves (900 bytes) over
  // the most output rows (360).
  std::vector<uint8_t> table(360 * 900);
  // Only pass, softendots and softenmode are set; every other field stays zero.
  PassInfo info{};
  info.softenmode = 0;
  for (const Case& c : kCases) {
    info.pass = c.pass;
    info.softendots = c.step;
    BuildSoftenTable180(table.data(), &info);
    SoftenTableDumpStub(c.name, table.data(), 180, 128);
  }
}
