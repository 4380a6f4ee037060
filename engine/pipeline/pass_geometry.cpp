/*
 * Works out a job's pass geometry and related values from its job record and setup record: soften
 * dots, lines per pass and per strip, colour-strip sizes, carriage speed, slice count, per-channel
 * start offsets with their byte-offset tables, swath direction and feed step, and printed area and
 * length. The functions ending in Of compute from their arguments alone. The Get, Setup and Apply
 * wrappers read the live record under SetupRecordGuard or the job view, then store into gPassInfo,
 * gLinesPerStrip, gPrintSliceNum and MaxSwathSize. The right-to-left channel offsets read
 * gPrintSliceNum, so the slice count must be recorded before Zorn_BuildByteOffsetTable fills the
 * shared tables.
 */
#include "engine/pipeline/pass_geometry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/passes/soften_tables.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/channel_map.h"
#include "engine/pipeline/job_plan.h"
#include "engine/link/link.h"
#include "engine/passes/pass_tables.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/line_input.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "platform/memory.h"
#include "platform/message.h"

// Raster lines one strip spans, ydpi times nozzles over the nozzle pitch; set by
// Zorn_ApplyPassSetup.
uint32_t gLinesPerStrip = 0;
// Strip lines less the head's vertical distance in raster lines, floored at 0; set with
// gLinesPerStrip.
uint32_t gLinesStartCollect = 0;
// Slices of the job: width plus the largest left-to-right channel offset plus 96, rounded up to
// 32. Right-to-left offsets count back from it.
uint32_t gPrintSliceNum = 0;
// Column block size times the slice count plus 128 (capped at MAX_SLICE_NUMBER) times the head
// count.
uint32_t MaxSwathSize = 0;
// Reset to 0 when the slice count is recorded; the pattern feeds in Zorn_GetSwathStep branch on
// it.
uint32_t gSwathNum = 0;
// Direction the last swath was given; print direction 11 flips or repeats it.
uint8_t gLastSwathDir = 0;
// Starts at 1 so the first Zorn_BuildByteOffsetTable builds. The build clears it, and
// Zorn_DynUpdateXHori2Para sets it again when a spacing byte changes.
int32_t gByteOffsetRebuild = 1;
std::atomic<uint32_t> gPatternStepDist{0};
uint8_t gJobVsdMode = 0;
// Per direction and channel, a pointer into the shared storage. Entry i is the byte offset of
// slice i, set by MakeTables.
uint32_t* gByteOffsetTable[2][16];

namespace {

// Four blocks of eight tables: channels 0-7 and 8-15, each per direction
// (15 MB). Their storage is taken once, from the allocator of the print
// buffers, whose large blocks come in huge pages where the system has them:
// the first job of a process then makes a handful of pages instead of
// thousands. The static tables stand in when that allocation fails.
using OffsetTables = uint32_t[2][2][8][MAX_SLICE_NUMBER];
// Used only when the allocator returns nothing, so the tables always have storage.
alignas(64) OffsetTables gStaticOffsetTables;

// The storage, taken with every page made (written once): whoever asks
// first, the thread that makes the job tables ahead or a job start, makes
// it, and a second caller meanwhile waits for the first.
OffsetTables& TableStorage() {
  // The function-local static is initialised once; C++ makes other first callers wait for that
  // initialisation.
  static OffsetTables* const tables = [] {
    void* block = platform::AllocZeroed(sizeof(OffsetTables));
    // A failed allocation falls back to the static array; either block is then zeroed in full.
    OffsetTables* t = block ? static_cast<OffsetTables*>(block) : &gStaticOffsetTables;
    std::memset(t, 0, sizeof(OffsetTables));
    return t;
  }();
  return *tables;
}

// What the tables now hold were built from: the column block size and the
// channel offsets per direction. A job start that computes the same values
// finds the tables as it would build them.
struct OffsetTableKey {
  // A default key is never built, so it never equals a key from KeyOf and the first MakeTables
  // always fills.
  bool built = false;
  uint32_t block = 0;
  uint32_t offsets[2][16] = {};
  // Offsets are compared bytewise across both directions and all sixteen channels.
  bool operator==(const OffsetTableKey& o) const {
    return built == o.built && block == o.block && std::memcmp(offsets, o.offsets, sizeof offsets) == 0;
  }
};
// Key of what the tables now hold; it is a default key while a fill is in progress.
OffsetTableKey gOffsetTablesKey;

// Per resolution index (Zorn_GetXResIndex), the base added to every channel's left-to-right
// offset.
constexpr int kBase[8] = {1012, 1350, 2025, 2700, 4050, 5400, 8100, 10800};
// Per resolution index, the value Zorn_GetStartShift returns.
constexpr uint32_t kStartShift[8] = {450, 600, 900, 1200, 1800, 2400, 3600, 4800};

}  // namespace

uint16_t Zorn_GetPassSoftDots() { return gPassInfo.softendots; }

// --- soften and colour strip ---------------------------------------------

uint8_t Zorn_GetSoftenMode(const UISetupPara* s) { return s->chantable[0] & 3; }

// The mode sits in the low two bits of chantable[0]; any value but 0, 1 or 3 is stored as 2, so 7
// becomes 2 and the upper bits are kept.
void Zorn_SetSoftenMode(UISetupPara* s, uint8_t mode) {
  const uint8_t m = (mode == 0 || mode == 1 || mode == 3) ? mode : 2;
  s->chantable[0] = static_cast<uint8_t>((s->chantable[0] & ~3u) | m);
}

// Colour-strip mode: the low two bits of chantable[6]. The setter keeps only two bits of the mode,
// so 5 is stored as 1.
uint8_t Zorn_GetColorStripMode(const UISetupPara* s) { return s->chantable[6] & 3; }

void Zorn_SetColorStripMode(UISetupPara* s, uint8_t mode) {
  s->chantable[6] = static_cast<uint8_t>((s->chantable[6] & ~3u) | (mode & 3));
}

// Strip width in mm is the low nibble of colors and the distance the high nibble, both read under
// the record guard.
uint8_t Zorn_GetColorStripWidthMm() {
  SetupRecordGuard guard;
  return UI_CurSetting.colors & 0x0F;
}

uint8_t Zorn_GetColorStripDistMm() {
  SetupRecordGuard guard;
  return UI_CurSetting.colors >> 4;
}

namespace {
// Converts at the open job's XDPI.
uint32_t StripBytes(uint32_t mm) { return Zorn_ColorStripBytesOf(mm, gJobProp.XDPI); }
}  // namespace

uint32_t Zorn_ColorStripBytesOf(uint32_t mm, uint32_t xdpi) {
  // mm times dpi over 25.4 gives dots. They are rounded up to 16 and then divided by four dots per
  // byte: 5 mm at 720 dpi is 141 dots, then 144, then 36 bytes.
  const uint64_t dots = static_cast<uint64_t>(mm) * xdpi * 10 / 254;
  return static_cast<uint32_t>(((dots + 15) & ~uint64_t{15}) / 4);
}

uint32_t Zorn_GetColorStripWidthBytes() { return StripBytes(Zorn_GetColorStripWidthMm()); }
uint32_t Zorn_GetColorStripDistBytes() { return StripBytes(Zorn_GetColorStripDistMm()); }

uint32_t Zorn_GetColorStripMarginDots(const JobProp* job) {
  if (!job) return 0;
  // A 40 mm margin rounded up to 32 dots: 720 dpi gives 1133, rounded to 1152. A null job gives 0.
  const uint64_t dots = static_cast<uint64_t>(job->XDPI) * 40 * 10 / 254;
  return static_cast<uint32_t>((dots + 31) & ~uint64_t{31});
}

// Widens by the margin and recomputes BytesPerLine as Width/4 rounded up to 32 bytes. Width 10000
// becomes 11152, which needs 2788 bytes, rounded to 2816.
void Zorn_WidenJobForColorStrip(JobProp* job) {
  job->Width += Zorn_GetColorStripMarginDots(job);
  job->BytesPerLine = (job->Width / 4 + 31) & ~31u;
}

uint8_t Zorn_GetColorStripPattern() {
  SetupRecordGuard guard;
  return Zorn_ColorStripPatternOf(UI_CurSetting);
}

// Bar pattern selector: the top two bits of rev0.
uint8_t Zorn_ColorStripPatternOf(const UISetupPara& s) { return s.rev0 >> 6; }

// Dots per pass past the soften rows: 360 nozzles, 40 soften rows and 4 passes give 80. Soften
// rows at or above the nozzle count give 0.
uint16_t Zorn_SoftenDotsOf(uint32_t nozzles, uint32_t pass, uint32_t softlines) {
  if (pass == 0) pass = 1;  // a pass count of 0 would divide by zero
  return static_cast<uint16_t>(softlines < nozzles ? (nozzles - softlines) / pass : 0);
}

// Uses the live nozzle count and GetSoftenHeight, logs the figures and treats a pass count of 0 as
// 1.
uint16_t Zorn_CalcSoftenDots(JobProp* job, UISetupPara* settings) {
  const uint32_t N = Zorn_GetOutputNozzles();
  const uint32_t pass = job->Pass ? job->Pass : 1;
  const uint8_t mode = Zorn_GetSoftenMode(settings);
  const uint32_t softlines = GetSoftenHeight(pass, mode);
  const uint16_t dots = Zorn_SoftenDotsOf(N, pass, softlines);
  LogPrintf("%dSoftDots: pass:%d softlines:%d dots:%d mode:%d\n", N, pass, softlines, dots, mode);
  return dots;
}

// --- pass set-up -----------------------------------------------------------

uint32_t Zorn_LinesStartCollectOf(uint32_t linesPerStrip, int16_t vertDist, uint32_t ydpi, uint16_t nozzleYdpi) {
  // Head distance in raster lines is |vertDist| times ydpi over the pitch. For vertDist 90, ydpi
  // 720 and pitch 360 that is 180, so a 720-line strip starts collecting at 540.
  const uint32_t pitch = nozzleYdpi ? nozzleYdpi : 1;
  const uint32_t vd = static_cast<uint32_t>(std::abs(static_cast<int32_t>(vertDist)));
  const uint32_t headLines = vd * ydpi / pitch;
  return linesPerStrip > headLines ? linesPerStrip - headLines : 0;
}

// Reads a copy of the config whose jobColors is the job's, so every accessor sees the job's colour
// count. It writes no global.
PassSetup Zorn_PassSetupOf(const JobProp& job, uint8_t printMode, const ConfigView& settings) {
  ConfigView v = settings;
  v.jobColors = static_cast<uint8_t>(job.Colors);
  const UISetupPara& s = *v.setup;
  PassSetup ps;
  ps.pass = static_cast<uint8_t>(job.Pass);
  ps.passmode = printMode;
  ps.nozzles = Zorn_OutputNozzlesOf(v);
  ps.nozzledpi = Zorn_NozzleYDPIOf(v);
  // Interleave: raster lines per nozzle row; at least 1 so a job below the
  // nozzle pitch cannot divide by zero.
  const uint32_t ratio = std::max<uint32_t>(1, ps.nozzledpi ? job.YDPI / ps.nozzledpi : 1);
  // Row passes: 1 for a one-pass job, otherwise passes over the interleave. Pass 8 at ydpi 720 and
  // pitch 360 gives ratio 2 and 4 row passes, halved to 2 in PRINT_MODE_HALF_X.
  if (job.Pass == 1) ps.rowpasses = 1;
  else if (printMode == PRINT_MODE_HALF_X) ps.rowpasses = static_cast<uint8_t>((job.Pass / ratio) / 2);
  else ps.rowpasses = static_cast<uint8_t>(job.Pass / ratio);
  ps.colors = static_cast<uint8_t>(job.Colors);
  ps.xdpi = job.XDPI;
  ps.ydpi = job.YDPI;
  ps.jobBytesPerLine = job.BytesPerLine;
  // X-halving modes round up, so 1001 bytes becomes 501.
  ps.bytesperline = Zorn_PassModeHalvesX(printMode) ? (job.BytesPerLine + 1) / 2 : job.BytesPerLine;
  ps.headcount = Zorn_HeadCountOf(v);
  ps.softenmode = Zorn_GetSoftenMode(&s);
  ps.softType = static_cast<uint8_t>((s.chantable[0] >> 6) & 3);
  ps.softPercent = s.SoftPercent;
  const uint32_t softenPass = job.Pass ? job.Pass : 1;
  // A pass count of 0 counts as 1 for the soften rows and dots, as in Zorn_SoftenDotsOf.
  ps.softenLines = Zorn_SoftenRowsOf(ps.nozzles, ps.softType, ps.softPercent, softenPass, ps.softenmode);
  ps.softendots = Zorn_SoftenDotsOf(ps.nozzles, softenPass, ps.softenLines);
  const uint32_t pitch = ps.nozzledpi ? ps.nozzledpi : 1;
  // Soften dots in raster lines: 80 dots at ydpi 720 and pitch 360 give 160. The result is
  // narrowed to 16 bits.
  ps.linesperpass = static_cast<uint16_t>(uint32_t{ps.softendots} * ps.ydpi / pitch);
  ps.linesPerStrip = ps.ydpi * ps.nozzles / pitch;
  ps.linesStartCollect = Zorn_LinesStartCollectOf(ps.linesPerStrip, static_cast<int16_t>(Zorn_VertDistDotsOf(v)),
                                                  ps.ydpi, ps.nozzledpi);
  // Gap from the high nibble of colors and width from the low one, read from the given record
  // rather than the live one.
  ps.stripgap = Zorn_ColorStripBytesOf(s.colors >> 4, job.XDPI);
  ps.stripwidth = Zorn_ColorStripBytesOf(s.colors & 0x0F, job.XDPI);
  ps.dircode = s.PrintDir;
  ps.barPattern = Zorn_ColorStripPatternOf(s);
  ps.chanconfig = Zorn_ChanConfigOf(v);
  // Set only when both the paper-order and YSame settings are 1.
  ps.inverse = Zorn_WcSeqOf(v) == 1 && Zorn_YSameOf(v) == 1 ? 1 : 0;
  ps.wideseam = Zorn_WideLineSeamOf(v.testPattern, ps.bytesperline) ? 1 : 0;
  return ps;
}

// The print mode is taken first; the view is built from the live config with the given settings in
// place of its record. The setup is computed under the guard and applied after the guard is
// released.
void Zorn_SetupPassInfo(JobProp* job, UISetupPara* settings) {
  const uint8_t mode = Zorn_GetPrintMode(job, settings);
  PassSetup ps;
  {
    SetupRecordGuard guard;
    ConfigView view = Zorn_LiveConfigView();
    view.setup = settings;
    ps = Zorn_PassSetupOf(*job, mode, view);
  }
  Zorn_ApplyPassSetup(ps);
}

// Copies a computed setup into gPassInfo, clears the pass scratch and dot counters, resets
// gPassSeq and the strip state for both strip slots, starts the line list and builds the soften
// table.
void Zorn_ApplyPassSetup(const PassSetup& ps) {
  PassInfo& pi = gPassInfo;
  std::memset(gPassScratch, 0, sizeof gPassScratch);
  std::memset(gDotSizeCount, 0, sizeof gDotSizeCount);
  pi.pass = ps.pass;
  pi.softenmode = ps.softenmode;
  pi.passmode = ps.passmode;
  pi.rowpasses = ps.rowpasses;
  LogPrintf("gPassInfo.passmode:%d\n", pi.passmode);
  pi.xdpi = ps.xdpi;
  pi.ydpi = ps.ydpi;
  pi.colors = ps.colors;
  LogPrintf("pProp->BytesPerLine:%d\n", ps.jobBytesPerLine);
  pi.bytesperline = ps.bytesperline;
  LogPrintf("*************gPassInfo.bytesperline:%d\n", pi.bytesperline);
  pi.passsec = 1;
  pi.nozzles = ps.nozzles;
  pi.headcount = ps.headcount;
  // The soften dots, logged as they are worked out.
  const uint32_t softenPass = ps.pass ? ps.pass : 1;
  // Its result is not stored; gPassInfo takes the soften dots from ps.
  Zorn_LoggedSoftenHeight(ps.nozzles, ps.softType, ps.softPercent, softenPass, ps.softenmode);
  LogPrintf("%dSoftDots: pass:%d softlines:%d dots:%d mode:%d\n", uint32_t{ps.nozzles}, softenPass, ps.softenLines,
            ps.softendots, ps.softenmode);
  pi.softendots = ps.softendots;
  pi.nozzledpi = ps.nozzledpi;
  gPassSeq = 0;

  pi.linesperpass = ps.linesperpass;
  gLinesPerStrip = ps.linesPerStrip;
  gLinesStartCollect = ps.linesStartCollect;
  LogPrintf("gLinesStartCollect:%d\n", gLinesStartCollect);
  // Must follow the two assignments above: the line list is started from the strip and pass line
  // counts.
  Zorn_StartLineList(gLinesPerStrip, pi.linesperpass);

  pi.chanconfig = ps.chanconfig;
  pi.inverse = ps.inverse;
  pi.wideseam = ps.wideseam;
  pi.widemask = Zorn_WideSoftenMaskOf(ps.softType, ps.softPercent) ? 1 : 0;
  // Fills the soften area of the main print block from gPassInfo and the soften type and percent.
  BuildSoftenTable360(Zorn_GetSoftenArea(), &pi, ps.softType, ps.softPercent);

  pi.collet = 0;
  pi.stripgap[0] = pi.stripgap[1] = ps.stripgap;
  pi.stripwidth[0] = pi.stripwidth[1] = ps.stripwidth;
  // Each colour's share of the strip width, e.g. 36 bytes over 4 colours is 9. With no colours it
  // is 0, so nothing divides by zero.
  pi.stripcolorwidth[0] = pi.stripcolorwidth[1] = pi.colors ? pi.stripwidth[0] / pi.colors : 0;
  std::memset(pi.stripscratch, 0, sizeof pi.stripscratch);
  pi.stripcount[0] = pi.stripcount[1] = 0;
  pi.stripflag = 0;
  pi.dircode = ps.dircode;
  pi.barpattern = Zorn_GetColorStripBarPattern(ps.barPattern);
  // The bar pattern's shape is fixed at 30 bytes per row and 100 rows.
  pi.patrowbytes = 30;
  pi.patrows = 100;
  LogPrintf("\nLinesPerPass:%d gLinesPerStrip:%d\n", pi.linesperpass, gLinesPerStrip);
}

// --- carriage speed ----------------------------------------------------------

uint8_t Zorn_CarriageSpeedIps(uint32_t xdpi, uint8_t speedCode, uint8_t mode, uint8_t vsd, uint8_t chanConfig,
                              uint16_t boardCode) {
  // Speed code 7 counts as fast. The table gives inches per second by X resolution, and an
  // unlisted resolution gets 23.
  const bool fast = speedCode == 7;
  switch (xdpi) {
    case 225: return fast ? 60 : 53;
    case 270: return fast ? 53 : 48;
    case 300: return vsd == 4 ? 42 : 46;
    case 360:
      // At 360 dpi, channel configurations 1 and 2 on a board Zorn_IsFast360BoardCode accepts run
      // fast jobs at 40 instead of 44.
      if ((chanConfig == 1 || chanConfig == 2) && Zorn_IsFast360BoardCode(boardCode)) return fast ? 40 : 35;
      return fast ? 44 : 35;
    case 450: return 32;
    case 540: return fast ? 28 : 20;
    case 600: return mode == 1 ? 48 : 23;
    case 720: return (mode == 1 || fast) ? 36 : 30;
    case 900: return 16;
    case 1080: return 14;
    case 1200: return mode == 1 ? 23 : 12;
    case 1440:
      // At 1440 dpi, VSD mode 2 runs one inch per second slower in either print mode.
      if (mode == 1) return vsd == 2 ? 20 : 22;
      return vsd == 2 ? 10 : 11;
    default: return 23;
  }
}

// Combines the job's XDPI and print mode with the live VSD mode, channel configuration and board
// code, and stores the speed in the record.
void Zorn_SetPrintSpeed(JobProp* job, UISetupPara* s) {
  const uint8_t speed = Zorn_CarriageSpeedIps(job->XDPI, s->PrintSpeed, Zorn_GetPrintMode(job, s), Zorn_GetVsdMode(),
                                              Zorn_GetChanConfigSetting(), Zorn_GetBoardCode());
  Zorn_RecordPrintSpeed(s, speed);
}

void Zorn_RecordPrintSpeed(UISetupPara* s, uint8_t speed) {
  s->SpeedIps = speed;
  LogPrintf("UpdateSpeed:%d\n", speed);
}

// --- slices and channel offsets --------------------------------------------

uint8_t Zorn_GetXResIndex(uint32_t x) {
  // Maps X dpi to the index into kBase, kStartShift and HeadSpacing. Resolutions pair up (225/270
  // is 0), and anything unlisted, 600 and 720 among them, is 3.
  switch (x) {
    case 225: case 270: return 0;
    case 300: case 360: return 1;
    case 450: case 540: return 2;
    case 900: case 1080: return 4;
    case 1200: case 1440: return 5;
    case 1800: case 2160: return 6;
    case 2400: case 2880: return 7;
    default: return 3;
  }
}

namespace {

// The start offset together with the terms Zorn_GetChanOffset logs.
struct ChanOffsetParts {
  int32_t offset, l2r, rl, a, hori2;
};

// The start offset and its parts (for the log line). Row 2 (450/540 dpi)
// reads bytes vsd4, vsd3, H and L of row 3.
ChanOffsetParts ChanOffsetOf(uint32_t c, uint32_t x, uint32_t d, const UISetupPara& s, uint8_t vsd,
                             uint32_t sliceNum, uint8_t mechHeads) {
  // Row 2's four bytes are taken from row 3 in a local copy only; the record is left as it is.
  const uint8_t r = Zorn_GetXResIndex(x);
  const int32_t b = kBase[r];
  HeadSpacingRow row = s.HeadSpacing[r];
  if (r == 2) {
    const HeadSpacingRow& row3 = s.HeadSpacing[3];
    row.vsd4 = row3.vsd4;
    row.vsd3 = row3.vsd3;
    row.H = row3.H;
    row.L = row3.L;
  }
  const int32_t g = row.In;
  const int32_t h = row.Out;
  const bool low = x == 300 || x == 360;
  // Channel slot within its group of eight; channels 0-7 use ChanAlign[0] and 8-15 use
  // ChanAlign[1].
  const uint32_t cm = c % 8;
  const ChanAlignBlock& al = s.ChanAlign[c < 8 ? 0 : 1];
  const int32_t lalign = low ? al.x360_lalign[cm] : al.x720_lalign[cm];
  const int32_t ralign = low ? al.x360_ralign[cm] : al.x720_ralign[cm];
  const int32_t headOffset = low ? s.twoheadoffset[0] : s.twoheadoffset[1];
  // Which spacing byte serves as hori2 depends on VSD mode: L for 2, vsd3 for 3, vsd4 for 4 and H
  // otherwise.
  const int32_t hori2 = vsd == 2 ? row.L : vsd == 3 ? row.vsd3 : vsd == 4 ? row.vsd4 : row.H;

  int32_t v;
  // Each slot sums In (g) and Out (h) spacings with its own weights. With g 10 and h 20, slot 0
  // gives 100, which the subtraction below turns into 70.
  switch (cm) {
    case 0: v = 3 * h + 4 * g; break;
    case 1: v = 3 * h + 3 * g; break;
    case 2: v = 3 * g + 2 * h; break;
    case 3: v = 2 * g + 2 * h; break;
    case 4: v = h + 2 * g; break;
    case 5: v = h + g; break;
    case 6: v = g; break;
    default: v = 0; break;
  }
  // The two-head offset is added only to channels 0-7, and only when more than one mechanical head
  // is reported.
  if (mechHeads > 1 && c < 8) v += headOffset;
  // Slots 6 and 7 keep their raw sum.
  if (cm != 6 && cm != 7) v -= g + h;

  // The left-to-right offset is always the sum plus the resolution base; direction 0 also
  // subtracts the left alignment.
  ChanOffsetParts p{0, v + b, 0, 0, hori2};
  if (d == 0) {
    p.offset = v - lalign + b;
  } else if (d == 1) {
    p.rl = static_cast<int32_t>(sliceNum) - p.l2r;
    switch (x) {
      case 300: p.a = 7; break;
      case 360: p.a = 25; break;
      case 540: p.a = 38; break;
      case 600: case 720: p.a = -6; break;
      default: p.a = 20; break;
    }
    p.offset = p.rl - p.a + hori2 + ralign;
  } else {
    // A direction other than 0 or 1 gets the plain left-to-right offset.
    p.offset = p.l2r;
  }
  return p;
}

}  // namespace

int32_t Zorn_ChanOffsetOf(uint32_t c, uint32_t x, uint32_t d, const UISetupPara& s, uint8_t vsd, uint32_t sliceNum,
                          uint8_t mechHeads) {
  return ChanOffsetOf(c, x, d, s, vsd, sliceNum, mechHeads).offset;
}

// Unlike Zorn_ChanOffsetOf, this takes the live VSD mode and gPrintSliceNum and logs every term.
int32_t Zorn_GetChanOffset(uint32_t c, uint32_t x, uint32_t d, UISetupPara* s) {
  // The 450/540 class takes the 600/720 class's spacings for these bytes,
  // in the record as well.
  HeadSpacingRow& row2 = s->HeadSpacing[2];
  const HeadSpacingRow& row3 = s->HeadSpacing[3];
  row2.vsd4 = row3.vsd4;
  row2.vsd3 = row3.vsd3;
  row2.H = row3.H;
  row2.L = row3.L;
  // The mechanical heads the record itself reports (the job's copy during a job).
  const ChanOffsetParts p = ChanOffsetOf(c, x, d, *s, Zorn_GetVsdMode(), gPrintSliceNum, Zorn_MechHeadNumOf(*s));
  LogPrintf("Chan:%d Dir:%d offset:%d  gPrintSliceNum:%d L2ROffset:%d RLOffset:%d alignoffset:%d Hori2offset:%d\n",
            c, d, p.offset, gPrintSliceNum, p.l2r, p.rl, p.a, p.hori2);
  return p.offset;
}

uint32_t Zorn_GetMaxChanOffset(JobProp* job, UISetupPara* s) {
  uint32_t best = 0;
  // Only channels 0-7 and the left-to-right direction count toward the maximum.
  for (uint32_t c = 0; c < 8; ++c) best = std::max(best, static_cast<uint32_t>(Zorn_GetChanOffset(c, job->XDPI, 0, s)));
  return best;
}

uint32_t Zorn_GetSliceNum(JobProp* job, UISetupPara* s) {
  // Width 10000 with a largest offset of 2100 gives 12196, rounded up to 12224.
  const uint32_t n = job->Width + Zorn_GetMaxChanOffset(job, s) + 96;
  return (n + 31) & ~31u;
}

namespace {

// What the tables of a job are built from. The job start's build takes the
// offsets as it logs them, with its slice count set; the build ahead finds
// the slice count the job start will set and asks silently.
OffsetTableKey KeyOf(JobProp* job, UISetupPara* s, bool ahead) {
  OffsetTableKey key;
  key.built = true;
  key.block = Zorn_GetColumnBlockSize();
  const uint8_t vsd = Zorn_GetVsdMode();
  const uint8_t heads = Zorn_MechHeadNumOf(*s);
  // The job-start build uses the recorded slice count, so Zorn_SetupSliceNum must run first.
  uint32_t slices = gPrintSliceNum;
  // Repeats Zorn_GetSliceNum's sum without logging or writing the record. For direction 0 the
  // slice count passed has no effect.
  if (ahead) {
    uint32_t best = 0;
    for (uint32_t c = 0; c < 8; ++c)
      best = std::max(best, static_cast<uint32_t>(Zorn_ChanOffsetOf(c, job->XDPI, 0, *s, vsd, 0, heads)));
    slices = (job->Width + best + 96 + 31) & ~31u;
  }
  for (uint32_t c = 0; c < 16; ++c)
    for (uint32_t d = 0; d < 2; ++d)
      key.offsets[d][c] = static_cast<uint32_t>(ahead ? Zorn_ChanOffsetOf(c, job->XDPI, d, *s, vsd, slices, heads)
                                                      : Zorn_GetChanOffset(c, job->XDPI, d, s));
  return key;
}

// Points the tables at their storage and, unless they hold `key` already,
// fills them from it.
void MakeTables(const OffsetTableKey& key) {
  // The pointers are set on every call, even when the contents already match.
  OffsetTables& tables = TableStorage();
  for (uint32_t c = 0; c < 16; ++c) {
    gByteOffsetTable[0][c] = tables[c / 8][0][c % 8];
    gByteOffsetTable[1][c] = tables[c / 8][1][c % 8];
  }
  // An unchanged key leaves the fifteen megabytes as they are.
  if (key == gOffsetTablesKey) return;
  // A fill cut short leaves a default key, so no later call can match the half-written tables.
  gOffsetTablesKey = OffsetTableKey();  // not valid while half written
  for (uint32_t c = 0; c < 16; ++c) {
    uint32_t* t0 = gByteOffsetTable[0][c];
    uint32_t* t1 = gByteOffsetTable[1][c];
    const uint32_t o0 = key.offsets[0][c], o1 = key.offsets[1][c];
    for (uint32_t i = 0; i < MAX_SLICE_NUMBER; ++i) {
      // Direction 0 rises one block per slice from its offset, and direction 1 falls. With block
      // 4, o0 100 and o1 9913, slice 2 gives 408 and 39644.
      t0[i] = key.block * (o0 + i);
      t1[i] = key.block * (o1 - i);
    }
  }
  // The key is stored only once every entry is written.
  gOffsetTablesKey = key;
}

}  // namespace

void Zorn_SetupSliceNum(JobProp* job, UISetupPara* s) {
  const uint32_t slices = Zorn_GetSliceNum(job, s);
  // For example, 12224 slices, block 4 and 2 heads give 4 times the capped 12352 times 2.
  Zorn_RecordSliceNum(slices, Zorn_GetColumnBlockSize() * std::min<uint32_t>(slices + 128, MAX_SLICE_NUMBER) *
                                  Zorn_GetHeadCount());
}

// Recording a slice count also drops the held swath and restarts swath numbering.
void Zorn_RecordSliceNum(uint32_t slices, uint32_t maxSwathSize) {
  gPrintSliceNum = slices;
  MaxSwathSize = maxSwathSize;
  Zorn_ClearSwathHold();
  gSwathNum = 0;
  LogPrintf("gPrintSliceNum:%d MAX_SLICE_NUMBER:%d MaxSwathSize:0x%x\n", gPrintSliceNum, MAX_SLICE_NUMBER,
            MaxSwathSize);
}

// Only the X resolution matters; the other arguments are ignored.
uint32_t Zorn_GetStartShift(uint32_t, uint32_t xdpi, uint32_t, const UISetupPara*) {
  return kStartShift[Zorn_GetXResIndex(xdpi)];
}

// Runs only while the rebuild flag is set, and clears the flag before building. Its offsets come
// from Zorn_GetChanOffset, which also copies row 3's bytes into row 2 of the record.
void Zorn_BuildByteOffsetTable(JobProp* job, UISetupPara* s) {
  if (!gByteOffsetRebuild) return;
  gByteOffsetRebuild = 0;
  LogPrintf("Zorn_BuildByteOffsetTable\n");
  MakeTables(KeyOf(job, s, false));
}

// Forces the one-time storage allocation without filling any table.
void Zorn_MakeByteOffsetTablePages() { TableStorage(); }

// Ignores the rebuild flag. A later job-start build that computes the same key only repoints the
// tables.
void Zorn_BuildByteOffsetTableAhead(JobProp* job, UISetupPara* s) {
  MakeTables(KeyOf(job, s, true));
}

// --- swaths ------------------------------------------------------------------

uint8_t Zorn_GetSwathDir(uint32_t n, const UISetupPara* s, uint8_t t) {
  // Direction 11 alternates: swath 0 is 0, after which t nonzero flips the last direction and t
  // zero repeats it. Direction 10 gives 1 only for pattern 19 and 0 otherwise. Every other code
  // gives 1.
  uint8_t dir;
  if (s->PrintDir == 11) {
    if (n == 0) dir = 0;
    else dir = t ? static_cast<uint8_t>(gLastSwathDir ? 0 : 1) : gLastSwathDir;
  } else if (s->PrintDir == 10) {
    const ConfigView job = Zorn_JobView();
    dir = (job.testPattern && job.patternId == 19) ? 1 : 0;
  } else {
    dir = 1;
  }
  gLastSwathDir = dir;
  LogPrintf("SwNum:%d dir:%d %d\n", n, dir, t);
  return dir;
}

// Reads the print direction under the record guard, then defers to Zorn_NextSwathStartOf.
int32_t Zorn_GetNextSwathStart(uint8_t dir, int32_t newStart, int32_t heldEnd) {
  uint8_t code;
  {
    SetupRecordGuard guard;
    code = UI_CurSetting.PrintDir;
  }
  return Zorn_NextSwathStartOf(code, dir, newStart, heldEnd);
}

int32_t Zorn_NextSwathStartOf(uint8_t printDir, uint8_t dir, int32_t newStart, int32_t heldEnd) {
  // Only alternating printing merges with the held swath: direction 0 takes the smaller start and
  // 1 the larger, so 500 against a held 420 in direction 0 gives 420.
  if (printDir != 11) return newStart;
  return dir == 0 ? std::min(newStart, heldEnd) : std::max(newStart, heldEnd);
}

uint32_t Zorn_GetShiftDots2880(const PassInfo* info) {
  // Shift dots scaled to 2880 dpi: 160 dots at 720 give 640. A zero ydpi gives 0.
  return info->ydpi ? static_cast<uint32_t>(static_cast<uint64_t>(info->shiftdots) * 2880 / info->ydpi) : 0;
}

uint32_t Zorn_GetSwathStep(const PassInfo* info, const UISetupPara* s) {
  const uint16_t para = Zorn_GetStepAlignPara(info->pass, s);
  // 64-bit intermediates: the same result wherever 32 bits hold it.
  const uint64_t d2880 = info->ydpi ? static_cast<uint64_t>(info->shiftdots) * 2880 / info->ydpi : 0;
  // For example, 640 at 2880 with para 17930 gives a step of 1280.
  uint32_t st = static_cast<uint32_t>(d2880 * 35860 / para);
  LogPrintf("STEP:%d Dots:%d Dpi:%d para:%d \n", st, info->shiftdots, info->ydpi, para);
  // The pattern's own feeds, by the settings the pattern job started with.
  const ConfigView job = Zorn_JobView();
  // Ordinary jobs return here; only test patterns adjust the step by pattern id and swath number.
  if (!job.testPattern) return st;
  const uint8_t id = job.patternId;
  const uint32_t n = gSwathNum;
  // Head selection 0 halves most of the pattern feeds below.
  const bool two = Zorn_HeadSelOf(job) == 0;
  const bool even = n % 2 == 0;
  const double vd = static_cast<int16_t>(Zorn_VertDistDotsOf(job));
  switch (id) {
    case 2: case 3: case 12: case 13: case 14: case 15: case 16: case 17:
      if (even) st = 0;
      break;
    // Even swaths do not feed. With st 1000 and head selection 0, swaths 1 and 5 feed 450 and
    // swath 3 feeds 550.
    case 21:
      if (even) st = 0;
      else if (n == 1 || n == 5) st = two ? st / 2 - st / 20 : st - st / 10;
      else if (n == 3) st = two ? st / 2 + st / 20 : st + st / 10;
      break;
    // With st 1000, swath 3 feeds 300 and swath 7 feeds 550. Other swaths below 4 feed on odd
    // numbers, and those above feed on even ones.
    case 7:
      if (n == 3) st = st / 4 + st / 20;
      else if (n == 7) st = st / 2 + st / 20;
      else if (n < 4) st = even ? 0 : (two ? st / 4 : st / 2);
      else st = !even ? 0 : (two ? st / 4 : st / 2);
      break;
    case 23: case 25:
      LogPrintf("gBaseVertSize:%d,%d,%d\n", static_cast<int32_t>(vd), st, n);
      // Half the step plus half scaled by the vertical distance over 180: vd 90 and st 1000 give
      // 750.
      st = static_cast<uint32_t>(st / 2 + (st / 2) * (vd / 180.0));
      LogPrintf("gBaseVertSize:%d,%d,%d\n", static_cast<int32_t>(vd), st, n);
      break;
    case 26: case 27: {
      // Half the step plus the step scaled by that head's inside vertical offset over 360, halved
      // again with head selection 0.
      const double h = id == 26 ? job.white->Head1InsideVertoffset : job.white->Head2InsideVertoffset;
      const uint32_t one = static_cast<uint32_t>(st / 2 + st * h / 360.0);
      st = two ? one / 2 : one;
      break;
    }
    case 18: case 19: {
      const uint8_t ph = Zorn_GetPatternHeadSel();
      // Halved only when 360 nozzles are output and the pattern head selection is 1 or 2.
      if (Zorn_OutputNozzlesOf(job) == 360 && (ph == 1 || ph == 2)) st = st / 2;
      break;
    }
    case 28: {
      // Three times the feed for the board that prints the two-swath form
      // of the pattern: its one crossing line lies 135 rows down.
      const bool code = Zorn_IsBoardQX();
      st = two ? (code ? (st / 8) * 3 : st / 8) : (code ? (st / 4) * 3 : st / 4);
      break;
    }
    case 1:
      // The step plus half of it scaled by vd over 360: vd 180 and st 1000 give 1250.
      st = static_cast<uint32_t>(st + (st / 2) * (vd / 360.0));
      break;
    case 31:
      // The first swath feeds a third, or a sixth with head selection 0; swath 1 and every even
      // swath feed 0.
      if (n == 0) st = two ? st / 6 : st / 3;
      else if (n == 1 || even) st = 0;
      break;
    case 32:
      // The first swath feeds the requested step distance, and every later one feeds 500.
      st = n == 0 ? Zorn_GetPatternStepDist() : 500;
      break;
    default:
      break;
  }
  return st;
}

uint32_t Zorn_GetPatternStepDist() {
  // A running pattern keeps the distance it was requested with.
  return PatternValuesFrozen() ? gPatternRequest.frozenStepDist.load() : gPatternStepDist.load();
}
void Zorn_SetPatternStepDist(uint32_t value) { gPatternStepDist.store(value); }
uint8_t Zorn_GetJobVsdMode() { return gJobVsdMode; }

uint32_t Zorn_EmptyPassNozzlesOf(const ConfigView& v) {
  // Test patterns always use 180. A cut value above 2 counts as 0, and each cut step halves the
  // count, so configuration 1 with cut 2 gives 90.
  if (v.testPattern) return 180;
  const uint8_t cfg = Zorn_ChanConfigOf(v);
  uint8_t cut = Zorn_CutDotsOf(v);
  if (cut > 2) cut = 0;  // only 0..2 are settable; anything else prints uncut
  const bool four = v.jobColors == 4;
  if (Zorn_HeadSelOf(v) != 0) {
    // With a head selected, configuration 3 gives 180 only for four colours with white set 0,
    // otherwise 90, shifted by the cut.
    if (cfg == 3) return (four && Zorn_WcSetOf(v) == 0 ? 180u : 90u) >> cut;
    return four ? 360 : 180;
  }
  switch (cfg) {
    case 1: return 360u >> cut;
    case 2: case 9: case 10: return 180;
    case 0: return four ? 360 : 180;
    case 4: case 6:
      if (Zorn_WcSeqSettingOf(v)) return 180;
      return 90;
    case 5: case 7: case 8: return 90;
    default: return 180;
  }
}

uint32_t Zorn_GetEmptyPassNozzles() {
  SetupRecordGuard guard;
  return Zorn_EmptyPassNozzlesOf(Zorn_LiveConfigView());
}

namespace {
void LogArea(uint32_t swaths, uint32_t soft, uint32_t width, uint32_t xdpi, uint32_t ny) {
  LogPrintf("swathcount:%d, softdots:%d, width:%d, XDPI:%d, NozzleYDPI:%d\n", swaths, soft, width, xdpi, ny);
}
}  // namespace

// Swaths times soften dots over the nozzle pitch, times width over xdpi, times 254 squared over a
// million. 100 swaths, 80 dots, width 10000, 720 dpi and pitch 360 give 308.6, then 19. A zero dpi
// or pitch gives 0.
uint32_t Zorn_PrintAreaOf(uint32_t swaths, uint32_t soft, uint32_t width, uint32_t xdpi, uint32_t ny) {
  if (!xdpi || !ny) return 0;
  const double a = static_cast<double>(swaths) * soft * width / (static_cast<double>(xdpi) * ny);
  return static_cast<uint32_t>(a * 254 * 254 / 1000000);
}

uint16_t Zorn_PrintLengthOf(uint32_t swaths, uint32_t soft, uint32_t ny) {
  if (!ny) return 0;
  // Swaths times soften dots over the pitch, times 254 over 1000: 100 swaths of 80 dots at 360
  // give 22.2, then 5. A zero pitch gives 0.
  const double l = static_cast<double>(swaths) * soft / ny;
  return static_cast<uint16_t>(static_cast<uint32_t>(l * 254 / 1000));
}

namespace {
// The nozzle pitch the open job prints with: its plan's (the window may
// have changed the head settings since the job started).
uint32_t JobNozzleYdpi() { return Zorn_JobPlan().passSetup.nozzledpi; }
}  // namespace

// Soften dots come from gPassInfo, width and XDPI from the job, and the pitch from the job plan.
uint32_t Zorn_GetPrintArea(uint32_t swaths) {
  const uint32_t soft = Zorn_GetPassSoftDots(), width = Zorn_GetPrintWidth(), xdpi = Zorn_GetJobXDPI();
  const uint32_t ny = JobNozzleYdpi();
  LogArea(swaths, soft, width, xdpi, ny);
  return Zorn_PrintAreaOf(swaths, soft, width, xdpi, ny);
}

uint16_t Zorn_GetPrintLength(uint32_t swaths) {
  const uint32_t soft = Zorn_GetPassSoftDots(), width = Zorn_GetPrintWidth(), xdpi = Zorn_GetJobXDPI();
  // The width and XDPI are read for the log only; the length does not depend on them.
  const uint32_t ny = JobNozzleYdpi();
  LogArea(swaths, soft, width, xdpi, ny);
  return Zorn_PrintLengthOf(swaths, soft, ny);
}

// --- reached by nothing in the program ---------------------------------------

void Zorn_DynUpdateXHori2Para(uint8_t value, UISetupPara* s) {
  const uint32_t x = gJobProp.XDPI;
  const uint8_t r = Zorn_GetXResIndex(x);
  // Speed code 7 edits the H byte of the job's resolution row; any other code edits L.
  const bool high = s->PrintSpeed == 7;
  uint8_t& slot = high ? s->HeadSpacing[r].H : s->HeadSpacing[r].L;
  const uint8_t last = slot;
  // The tables are marked for rebuild only when the byte actually changes.
  if (slot != value) {
    slot = value;
    gByteOffsetRebuild = 1;
  }
  LogPrintf("Zorn_DynUpdateXHori2Para XDPI:%d Index:%d Spd:%s last:%d now:%d\n", x, r, high ? "HIGH" : "LOW", last,
            value);
}

void Zorn_DynUpdateStepAlignPara(uint16_t value, UISetupPara* s) {
  // Pass counts 1, 2, 3, 4, 6, 8, 12 and 16 each have their own field; any other count writes
  // Value1M_Steps.
  switch (gPassInfo.pass) {
    case 1: s->vertch0 = value; break;
    case 2: s->vertch1 = value; break;
    case 3: s->vertch2 = value; break;
    case 4: s->vertch3 = value; break;
    case 6: s->vertch4 = value; break;
    case 8: s->vertch5 = value; break;
    case 12: s->vertch6 = value; break;
    case 16: s->vertch7 = value; break;
    default: s->Value1M_Steps = value; break;
  }
  LogPrintf("Zorn_DynUpdateStepAlignPara Pass:%d val:%d\n", gPassInfo.pass, value);
}

void Zorn_SetDefaultStepPara(uint16_t value, UISetupPara* s) {
  s->Value1M_Steps = value;
  s->vertch0 = value;
}

uint32_t Zorn_AddTableEntry(const uint32_t* table, uint32_t index, uint32_t base) { return base + table[index]; }

uint32_t Zorn_GetChanByteOffset(uint32_t chan, uint32_t slice, uint32_t base, uint32_t dir) {
  // Direction is any nonzero value versus zero, and the channel is taken modulo 16.
  const uint32_t* t = gByteOffsetTable[dir ? 1 : 0][chan & 15];
  // Before the first MakeTables the pointer is null, and a slice past the table cannot be read;
  // both return the base unchanged.
  if (!t || slice >= MAX_SLICE_NUMBER) return base;
  return Zorn_AddTableEntry(t, slice, base);
}

int32_t Zorn_GetChanOffsetRL(uint32_t c, uint32_t x, uint32_t, const UISetupPara* s) {
  // Reads the resolution row as stored; unlike ChanOffsetOf, row 2 does not take row 3's bytes.
  // The constant is 7 for 300/360 dpi, -6 for 600/720 and 20 otherwise.
  const HeadSpacingRow& row = s->HeadSpacing[Zorn_GetXResIndex(x)];
  const uint8_t vsd = Zorn_GetVsdMode();
  const int32_t hori2 = vsd == 2 ? row.L : vsd == 3 ? row.vsd3 : vsd == 4 ? row.vsd4 : row.H;
  const bool low = x == 300 || x == 360;
  const ChanAlignBlock& al = s->ChanAlign[c < 8 ? 0 : 1];
  const int32_t ralign = low ? al.x360_ralign[c % 8] : al.x720_ralign[c % 8];
  const int32_t k = low ? 7 : (x == 600 || x == 720) ? -6 : 20;
  return hori2 + ralign - k;
}

uint16_t Zorn_GetSoftenDots720(const UISetupPara* s) {
  const uint8_t mode = Zorn_GetSoftenMode(s);
  uint16_t dots;
  // Mode 3 gives 720 for a one-pass job and 118 otherwise; modes 2, 1 and 0 give 116, 112 and 102.
  if (mode == 3) dots = gPassInfo.pass == 1 ? 720 : 118;
  else if (mode == 2) dots = 116;
  else if (mode == 1) dots = 112;
  else dots = 102;
  LogPrintf("\n Zorn_GetSoftenDots720 Pass:%d softdots:%d\n", gPassInfo.pass, dots);
  return dots;
}

uint8_t Zorn_GetChanOfColor(uint8_t color) {
  const uint8_t cfg = Zorn_GetChanConfig();
  // Configurations 4, 5 and 6 map some colours directly. Otherwise the colour's position p among
  // head1chan's first six gives 5 - p, or 13 - p in configuration 5, and a colour not found gives
  // 0.
  if (cfg == 4) {
    switch (color) { case 4: return 13; case 5: return 10; case 6: return 0; case 7: return 1; default: break; }
  } else if (cfg == 5) {
    switch (color) { case 6: return 3; case 7: return 0; default: break; }
  } else if (cfg == 6) {
    switch (color) { case 4: return 10; case 5: return 1; case 6: return 13; default: break; }
  }
  for (uint8_t p = 0; p < 6; ++p)
    if (gFormatInfo.head1chan[p] == color) return static_cast<uint8_t>(cfg == 5 ? 13 - p : 5 - p);
  return 0;
}

uint16_t Zorn_GetSoftenDots180(JobProp* job, UISetupPara* settings) {
  const uint32_t N = Zorn_GetOutputNozzles();
  const uint32_t nozzleYdpi = Zorn_GetNozzleYDPI();
  // Raster lines per nozzle row, doubled in print modes 1 and 2 and halved in mode 6: 720 over 360
  // is 2, and mode 6 makes it 1.
  uint32_t p = nozzleYdpi ? job->YDPI / nozzleYdpi : 0;
  const uint8_t printMode = Zorn_GetPrintMode(job, settings);
  if (printMode == 1 || printMode == 2) p *= 2;
  else if (printMode == 6) p /= 2;
  if (p == 0) p = 1;  // a job at or below the nozzle pitch must not divide by zero
  const uint8_t mode = Zorn_GetSoftenMode(settings);
  const uint32_t softlines = Zorn_GetPassSoftDots180(job->Pass, mode);
  const uint16_t dots = static_cast<uint16_t>(softlines < N ? (N - softlines) / p : 0);
  LogPrintf("%dSoftDots: pass:%d softlines:%d dots:%d mode:%d\n", N, job->Pass, softlines, dots, mode);
  return dots;
}

void Zorn_CheckHighYPass(JobProp* job) {
  gPassForce = 0;
  // A record carrying that Reserved value keeps its pass count, and gPassForce stays 0.
  if (job->Reserved == 0xABCE) return;
  const uint32_t nozzleYdpi = Zorn_GetNozzleYDPI();
  // At least one pass: a YDPI below the nozzle pitch would leave none.
  job->Pass = std::max<uint32_t>(1, nozzleYdpi ? job->YDPI / nozzleYdpi : 1);
  if (Zorn_GetPrintMode(job, &UI_CurSetting) != 4) return;
  // Below 600 XDPI or 540 YDPI the message is shown and the computed pass count stands, with
  // gPassForce still 0.
  if (job->XDPI < 600 || job->YDPI < 540) {
    platform::ShowMessage("Error: XDPI <720 !!!", "Error");
    return;
  }
  // Print mode 4 fixes the pass count for four Y resolutions; any other YDPI keeps the computed
  // count but still sets gPassForce.
  switch (job->YDPI) {
    case 540: job->Pass = 3; break;
    case 720: job->Pass = 4; break;
    case 1080: job->Pass = 6; break;
    case 1440: job->Pass = 8; break;
    default: break;
  }
  gPassForce = 1;
}
