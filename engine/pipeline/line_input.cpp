#include "engine/pipeline/line_input.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/link/link.h"
#include "engine/link/swath_queue.h"
#include "engine/passes/dot_split.h"
#include "engine/passes/dot_tables.h"
#include "engine/passes/pass_dispatch.h"
#include "engine/passes/pass_row_source.h"
#include "engine/passes/pass_tables.h"
#include "engine/passes/strip_buffers.h"
#include "engine/pipeline/channel_map.h"
#include "engine/pipeline/format_2head.h"
#include "engine/pipeline/format_kernel.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/format_1head.h"
#include "engine/passes/pass_tables.h"
#include "engine/pipeline/board_job.h"
#include "engine/link/link.h"
#include "engine/pipeline/job_origin.h"
#include "engine/pipeline/job_plan.h"
#include "engine/pipeline/layer_density_mask.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/pipeline/swath_fill.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "platform/memory.h"

VertRing gVertRing[8];
VertRing gVertRing2[6];
uint32_t gLineInPtr = 0;
uint8_t gPlaneCounter = 0;
uint8_t PassProcessSkipFlag = 0;
uint8_t gJobFailed = 0;
uint8_t gJobEndBlankLines = 0;
const uint8_t gBlankPlane[kLineBufferBytes] = {};
uint32_t gTotalLines = 0;

uint8_t* gPassBuf[8] = {};
uint8_t* gSwathArea = nullptr;
uint8_t* OnePassOutBuf = nullptr;
uint8_t* OneLinePassOutBuf = nullptr;

uint8_t gRemapSmallFromLarge[256];
uint8_t gRemapLargeToMedium[2][256];
uint8_t gRemapIdentity[3][256];
uint8_t gRemapKeepAll[256];
uint8_t gRemapLargeOnly02[2][256];
uint8_t gRemapLargeOnly13[2][256];

namespace {

// --- per-job blocks ----------------------------------------------------------
uint8_t* g_mainBlock = nullptr;    // soften area, first-set rings, pass buffers
uint8_t* g_stripBlock = nullptr;
uint8_t* g_stripBlock2 = nullptr;
uint8_t* g_lineBuf = nullptr;      // eight plane slots of one raster line
uint8_t* g_splitLine = nullptr;    // the plane as the up-conversion masks it
uint8_t* g_leadBuf = nullptr;      // blank planes of the lead-in
uint8_t* g_splitHeld = nullptr;    // the split plane kept while the lead-in runs
std::vector<uint8_t> g_rawRow;     // a strip row before its split (strips held split)
uint8_t* g_slotBuf[kSwathSlots] = {};
// Bytes of the block gSwathArea points at and of each slot's block: the
// two trade places where a packed image goes out as its swath.
uint64_t g_swathAreaBytes = 0;
uint64_t g_slotBufBytes[kSwathSlots] = {};
// The blocks as allocated: the job's close frees each in its own place
// again, so the next job of the shape gets each buffer its own block back.
uint8_t* g_swathAreaOwn = nullptr;
uint8_t* g_slotBufOwn[kSwathSlots] = {};
uint8_t* g_passOutHigh[8] = {};    // the high pass processes' buffers
uint32_t g_planeLen = 0;           // bytes of one stored plane
uint32_t g_ringRowBytes = 0;
uint32_t g_jobColours = 0;         // plane calls per raster line
uint32_t g_stripBytes = 0;         // S: one strip
bool g_buffersFresh = false;       // allocated (all zero) and not used yet
uint8_t g_softenFallback[737280];  // soften area before the main block exists

constexpr uint32_t kSoftenBytes = 737280;

uint32_t Blocks64K(uint64_t bytes) { return static_cast<uint32_t>((bytes / 65536 + 1) * 65536); }

// P(rows): a 2-bit row of `width` dots, rounded up to whole 64 KiB blocks.
uint32_t RowsBlock(uint32_t rows, uint32_t width, uint32_t rowBytes) {
  const uint32_t p = static_cast<uint32_t>(((uint64_t{rows} * width * 2 / 8) / 65536 + 1) * 65536);
  const uint64_t need = uint64_t{rows} * rowBytes;
  return need > p ? Blocks64K(need) : p;
}

int16_t VertDist() { return static_cast<int16_t>(Zorn_GetVertDistDots()); }

const uint8_t kRowGroup[8] = {3, 2, 1, 0, 4, 5, 6, 7};

// --- stored patterns (generated once) ------------------------------------------
constexpr uint32_t kBarPatternBytes = 15040;
uint8_t g_barPatterns[5][kBarPatternBytes];  // four patterns and the blank one
std::once_flag g_barPatternsOnce;

void GenerateBarPatterns() {
  // 0 solid large dots; 1 mostly medium; 2 mostly small; 3 sparse small.
  uint32_t seed = 0x2545F491u;
  for (uint32_t i = 0; i < kBarPatternBytes; ++i) {
    g_barPatterns[0][i] = 0xFF;
    uint8_t m = 0, s = 0, sp = 0;
    for (int d = 0; d < 4; ++d) {
      seed = seed * 1664525u + 1013904223u;
      const uint32_t r = (seed >> 24) % 8;
      m = static_cast<uint8_t>(m << 2 | (r < 6 ? 2 : r == 6 ? 1 : 3));
      s = static_cast<uint8_t>(s << 2 | (r < 6 ? 1 : r == 6 ? 2 : 0));
      sp = static_cast<uint8_t>(sp << 2 | (r < 2 ? 1 : 0));
    }
    g_barPatterns[1][i] = m;
    g_barPatterns[2][i] = s;
    g_barPatterns[3][i] = sp;
    g_barPatterns[4][i] = 0;
  }
}

// Made once per process, ahead of the first job where possible
// (Zorn_MakeLinePatterns); a caller that comes while another thread makes
// them waits for it.
void BuildBarPatterns() { std::call_once(g_barPatternsOnce, GenerateBarPatterns); }

const uint8_t* g_barPattern = nullptr;

// --- up-conversion masks (generated once) ------------------------------------------
// Row r of mask `phase` of a mode with `phases` line phases keeps a dot (bit
// or 2-bit pixel) unless (position + r) mod (phases + 1) equals the phase:
// each mask keeps phases/(phases+1) of the dots and no dot is removed by two.
constexpr uint32_t kSplitRows = 400;
uint8_t g_split3[2][2][kSplitRows][450];  // [two-bit][phase]
uint8_t g_split4[2][3][kSplitRows][450];
std::once_flag g_splitOnce;

void GenerateSplitMasks() {
  for (int twoBit = 0; twoBit < 2; ++twoBit) {
    const uint32_t width = twoBit ? 450 : 225;
    const int perByte = twoBit ? 4 : 8;
    for (uint32_t r = 0; r < kSplitRows; ++r)
      for (uint32_t b = 0; b < width; ++b)
        for (int phases = 2; phases <= 3; ++phases)
          for (int ph = 0; ph < phases; ++ph) {
            uint8_t m = 0;
            for (int u = 0; u < perByte; ++u) {
              const uint32_t pos = b * perByte + u;
              const bool keep = (pos + r) % (phases + 1) != static_cast<uint32_t>(ph);
              if (!keep) continue;
              if (twoBit) m = static_cast<uint8_t>(m | (0xC0 >> (2 * u)));
              else m = static_cast<uint8_t>(m | (0x80 >> u));
            }
            (phases == 2 ? g_split3[twoBit][ph][r][b] : g_split4[twoBit][ph][r][b]) = m;
          }
  }
}

void BuildSplitMasks() { std::call_once(g_splitOnce, GenerateSplitMasks); }

// The high-speed skip path's one-pass output buffers, by channel.
void SetPassOutBufs(uint8_t* const* bufs, uint32_t bytes) {
  uint8_t** const out[8] = {&gPassOutBuf_K, &gPassOutBuf_C, &gPassOutBuf_M,  &gPassOutBuf_Y,
                            &gPassOutBuf_LC, &gPassOutBuf_LM, &gPassOutBuf_W, &gPassOutBuf_V};
  for (int k = 0; k < 8; ++k) *out[k] = bufs ? bufs[k] : nullptr;
  gPassOutBufBytes = bufs ? bytes : 0;
}

void FreeBlock(uint8_t*& p) {
  platform::FreeZeroed(p);
  p = nullptr;
}

// --- ring row counts and start rows --------------------------------------------------

// Rows of each vertical ring (and of the second set's rings) of a job of the
// plan at `ydpi` lines per inch.
struct RingCounts {
  uint32_t ring[8];
  uint32_t second;
};

RingCounts RingCountsOf(const JobPlan& plan, uint32_t ydpi) {
  const uint32_t nydpi = std::max<uint32_t>(1, plan.nozzleYdpi);
  const int32_t R = static_cast<int32_t>(std::max<uint32_t>(1, ydpi / nydpi));
  const int32_t B = static_cast<int32_t>(256 * ydpi / nydpi);
  const int32_t T = static_cast<int32_t>(346 * ydpi / nydpi);
  const int32_t vd = plan.vertDist;
  const int32_t N = plan.nozzles;
  const bool wc = plan.wcSeq == 1;
  int32_t c[8];
  for (int32_t& v : c) v = B;
  int32_t second = 0;
  auto setYMCK = [&](int32_t v) { c[0] = c[1] = c[2] = c[3] = v; };
  const int32_t plus180 = static_cast<int32_t>(180 * ydpi / nydpi);
  switch (plan.chanConfig) {
    case 0: case 9: case 10:
      setYMCK((vd + 256) * R);
      c[4] = c[5] = (vd + 256) * R;
      second = (vd + 436) * R;
      break;
    case 1:
      if (!wc) { setYMCK(B + plus180 + vd * R); c[4] = c[5] = 256 * R; }
      else { setYMCK(256 * R); c[4] = c[5] = B + plus180 + vd * R; }
      break;
    case 2:
      if (!wc) { setYMCK(B + plus180 + vd * R); c[4] = c[5] = B + plus180 + vd * R; }
      else { c[6] = c[7] = B + plus180 + vd * R; }
      break;
    case 3:
      if (!wc) setYMCK(B + 2 * N * R);
      else c[4] = c[5] = B + 2 * N * R;
      break;
    case 4:
      if (!wc) { setYMCK((vd + 436) * R); c[4] = 256 * R; c[5] = 346 * R; c[6] = c[7] = (vd + 526) * R; }
      else { setYMCK(256 * R); c[4] = c[5] = (vd + 436) * R; }
      break;
    case 5:
      if (!wc) { setYMCK(T); c[6] = (vd + 436) * R; c[7] = (vd + 526) * R; }
      break;
    case 6:
      if (!wc) { setYMCK((vd + 436) * R); c[4] = T; c[5] = (vd + 526) * R; }
      else { setYMCK(256 * R); c[4] = B + plus180 + vd * R; }
      break;
    case 7:
      setYMCK((vd + 526) * R); c[4] = c[5] = (vd + 436) * R; c[7] = T;
      break;
    case 8:
      c[0] = c[1] = T;
      if (!wc) { c[2] = c[3] = (vd + 436) * R; c[5] = 256 * R; c[6] = c[7] = (vd + 526) * R; }
      else { c[2] = c[3] = 256 * R; c[4] = c[5] = (vd + 436) * R; }
      break;
    default:
      break;
  }
  RingCounts counts;
  for (int k = 0; k < 8; ++k) counts.ring[k] = static_cast<uint32_t>(std::max(1, c[k]));
  counts.second = static_cast<uint32_t>(std::max(1, second));
  return counts;
}

// The open job's ring counts, with their log lines.
void SetRingCounts(const JobPlan& plan, const RingCounts& counts) {
  LogPrintf("zornZorn_GetChanConfig() = %d\n", plan.chanConfig);
  if (plan.chanConfig == 3) {
    LogPrintf("1423423 gMaxVertBufSizeY = %d\n", counts.ring[0]);
    LogPrintf("1423423 gMaxVertBufSizeLC = %d\n", counts.ring[4]);
  }
  for (int k = 0; k < 8; ++k) gVertRing[k].count = counts.ring[k];
  for (VertRing& r : gVertRing2) r.count = counts.second;
}

uint32_t Mod(int64_t v, uint32_t count) {
  const int64_t m = v % static_cast<int64_t>(count);
  return static_cast<uint32_t>(m < 0 ? m + count : m);
}

// Per ring row: what the row holds for the line it delays.
enum RingRow : uint8_t {
  kRowInk = 0,     // it may hold ink
  kRowZero = 1,    // it holds only zeros (written from a plane given blank, or cleared at the job start)
  kRowUnwritten = 2,  // the line's plane was given blank and not written: the row reads as the blank plane
};
// Sized to the ring at the job start.
std::vector<uint8_t> g_ringBlank[8], g_ring2Blank[6];
// Bit k: line slot k holds a plane given blank (0: it may hold ink).
uint8_t g_slotBlank = 0;

// The ring a plane call writes straight into (its next row), by plane:
// the ring that the line's completion feeds from the plane's slot, for the
// planes the job's calls give; nullptr where the plane goes to its slot.
VertRing* g_planeRing[8] = {};
// Where the planes of the line being assembled lie: the ring row or slot
// each was written to, the blank plane for a plane given blank (written
// nowhere), or nullptr for a plane read from the caller's bytes in its call
// alone (stored as it came, and needed by nothing after).
const uint8_t* g_planeAt[8] = {};
// Rings that delay by no line (their in and out rows are the same row,
// and both move on once a line): the line's row is the plane itself, which
// is not written into them.
bool g_ringThrough[8] = {}, g_ring2Through[6] = {};
// Bit k: plane k's first-set (second-set) strip row is the plane itself,
// stored as its plane call comes instead of at the line's completion.
uint8_t g_directFirst = 0, g_directSecond = 0;
// Bit k: the line's completion reads plane k from where its call put it
// (through a ring that delays it, or for another plane of the line); else
// the plane is stored only as its call comes and need not be kept.
uint8_t g_planeKept = 0xFF;
// Bit k: the second set's ring k is written and read (its strip row is
// collected).
uint8_t g_ring2Read = 0;

// Where plane call k stores its plane: its ring's next row, or its slot.
uint8_t* PlaneSlot(uint32_t k) {
  const VertRing* ring = k < 8 ? g_planeRing[k] : nullptr;
  if (ring && ring->rows) return ring->rows + static_cast<size_t>(ring->in) * g_ringRowBytes;
  return g_lineBuf + uint64_t{k} * g_planeLen;
}

// Feeds the plane to the ring's next row (already there when the plane call
// wrote it in place; not written for a plane given as the blank plane) and
// moves the ring on.
void WriteRing(VertRing& ring, std::vector<uint8_t>& state, const uint8_t* plane, uint32_t len, bool planeBlank) {
  if (!ring.rows) return;
  uint8_t* const row = ring.rows + static_cast<size_t>(ring.in) * g_ringRowBytes;
  const bool unwritten = plane == gBlankPlane;
  if (!unwritten && row != plane) std::memcpy(row, plane, len);
  if (ring.in < state.size()) state[ring.in] = unwritten ? kRowUnwritten : planeBlank ? kRowZero : kRowInk;
  ring.in = ring.in + 1 == ring.count ? 0 : ring.in + 1;
}

// The ring's out row (nullptr without rows; the blank plane for a row not
// written); `known` gets bit k when the row is known blank.
const uint8_t* ReadRing(VertRing& ring, const std::vector<uint8_t>& state, int k, uint8_t& known) {
  if (!ring.rows) return nullptr;
  const uint8_t* row = ring.rows + static_cast<size_t>(ring.out) * g_ringRowBytes;
  const uint8_t rowState = ring.out < state.size() ? state[ring.out] : uint8_t{kRowInk};
  if (rowState != kRowInk) known = static_cast<uint8_t>(known | 1u << k);
  if (rowState == kRowUnwritten) row = gBlankPlane;
  ring.out = ring.out + 1 == ring.count ? 0 : ring.out + 1;
  return row;
}

// The row ring k gives for the line: the plane itself through a ring that
// delays by nothing, else the plane goes in and the delayed row comes out.
const uint8_t* PassRing(VertRing& ring, std::vector<uint8_t>& state, bool through, const uint8_t* plane,
                        bool planeBlank, int k, uint8_t& known) {
  if (through && ring.rows) {
    if (planeBlank) known = static_cast<uint8_t>(known | 1u << k);
    return plane;
  }
  WriteRing(ring, state, plane, g_planeLen, planeBlank);
  return ReadRing(ring, state, k, known);
}

// Whether plane k's second-set strip row is collected in pass mode `mode`.
bool SecondSetCollected(uint32_t k, uint8_t mode) {
  return (k <= 4 && (mode == 5 || mode == 6 || mode == 9)) || (k >= 5 && (mode == 5 || mode == 6));
}

// --- collection -------------------------------------------------------------------------

// dst = src ANDed with the layer mask row, which repeats every
// kLayerMaskRowBytes bytes from the row's start.
void CopyMasked(uint8_t* dst, const uint8_t* src, uint32_t len, const uint8_t* maskRow) {
  dotsplit::CopyMaskCyclic(dst, src, len, maskRow, kLayerMaskRowBytes, 0);
}

// The strip row held split (`half` bytes of even dots, then as many odd)
// of a raw row that holds the plane's first L bytes (ANDed with the layer
// mask row when given) and zeros after them, split straight from the plane.
// The split takes each dot apart from the others, so the split of a masked
// pair is the split pair ANDed with the split mask pair: the mask row
// (an even number of bytes) is split once and repeats every half row.
void SplitPlaneRow(uint8_t* dst, const uint8_t* plane, uint32_t L, uint32_t half, const uint8_t* maskRow) {
  static_assert(kLayerMaskRowBytes % 2 == 0, "mask pairs must not straddle the mask row's end");
  constexpr uint32_t kMaskHalf = kLayerMaskRowBytes / 2;
  uint8_t splitMask[kLayerMaskRowBytes];
  if (maskRow) dotsplit::SplitHalves(splitMask, maskRow, kMaskHalf);
  const uint32_t pairs = L / 2;
  for (int odd = 0; odd < 2; ++odd) {
    uint8_t* const out = dst + (odd ? half : 0);
    if (maskRow)
      dotsplit::SplitMaskCyclic(odd != 0, out, plane, pairs, splitMask + (odd ? kMaskHalf : 0), kMaskHalf, 0);
    else
      dotsplit::Split(odd != 0, out, plane, pairs);
  }
  uint32_t done = pairs;
  if (L % 2) {
    // The last pair holds the plane's last byte and a zero.
    const uint8_t last[2] = {static_cast<uint8_t>(plane[L - 1] & (maskRow ? maskRow[(L - 1) % kLayerMaskRowBytes] : 0xFF)),
                             0};
    dotsplit::Split(false, dst + pairs, last, 1);
    dotsplit::Split(true, dst + half + pairs, last, 1);
    ++done;
  }
  if (done < half) {
    std::memset(dst + done, 0, half - done);
    std::memset(dst + half + done, 0, half - done);
  }
}

// True when the n bytes are all zero; stops at the first 64 bytes with ink.
bool IsZero(const uint8_t* p, uint32_t n) {
  uint64_t any = 0;
  uint32_t i = 0;
  while (i + 8 <= n) {
    const uint32_t end = std::min(n & ~7u, i + 64);
    for (; i < end; i += 8) {
      uint64_t v;
      std::memcpy(&v, p + i, 8);
      any |= v;
    }
    if (any) return false;
  }
  for (; i < n; ++i) any |= p[i];
  return any == 0;
}

const uint8_t* LayerMaskFor(int plane, uint8_t cfg) {
  if (cfg == 0 || cfg > 8 || plane < 4) return nullptr;
  switch (plane) {
    case 4: return gWhiteMaskTable;
    case 5: return (cfg == 6 || cfg == 8) ? gVarnishMaskTable : gWhiteMaskTable;
    case 6: return cfg <= 3 ? gWhiteMaskTable : cfg <= 5 ? gVarnishMaskTable : gGlueMaskTable;
    case 7:
      return cfg <= 3 ? gWhiteMaskTable : (cfg <= 5 || cfg == 8) ? gVarnishMaskTable
                                          : cfg == 7 ? gGlueMaskTable : gVarnishMaskTable;
    default: return nullptr;
  }
}

// --- pass and swath production -------------------------------------------------------------

// Produces the swaths of a collected pass; returns 1, 0 on an abort (the
// call returns len) or -1 on a fatal failure.
int ProducePass(uint32_t len) {
  std::memset(gHoldFirePos, 0, sizeof gHoldFirePos);
  LogPrintf("API_PrintALine size:%d curline:%d gTotalLines:%d line:%d collet:%d gLineInPtr:%d\n", len,
            0, gTotalLines, gPassInfo.linesperpass, gPassInfo.collet, gLineInPtr);
  const JobPlan& plan = Zorn_JobPlan();
  UISetupPara* const setup = Zorn_JobSetup();  // the job's copy: the window may change the live record
  Zorn_BuildByteOffsetTable(&gJobProp, setup);
  const uint8_t layers = std::max<uint8_t>(1, plan.layerPasses);
  const uint8_t mode = gPassInfo.passmode;
  // A pass of the job end's blank lines alone prints nothing: the pass
  // processes only work out its paper feed (every row it would write is
  // zero: they leave the rows as they are) and nothing is formatted. Its
  // swath comes out as a formatted blank pass would: no swath, or zeros
  // where the job's extent is kept. Nothing reads the pass buffers in such
  // a pass, and every pass after it is one too (the job end's lines come
  // last), so they are not cleared for it; the next job's buffers come
  // zeroed from their allocation.
  const bool blankLines = Zorn_PassLinesBlank();
  gPassLinesBlank = blankLines ? 1 : 0;
  struct BlankPassEnd {
    ~BlankPassEnd() {
      gPassLinesBlank = 0;
      passrows::WithdrawRowSources();
    }
  } blankPassEnd;
  // The format members read every pass buffer row through their channel
  // plans (ChannelPlan), which take described rows: the plain interleave
  // passes may describe their rows instead of writing them (nothing else
  // reads the pass buffers before the format; the next pass writes or
  // describes them again).
  const FormatProcessFn formatOfJob = blankLines ? nullptr : Zorn_SelectFormatProcess();
  for (int s = layers; s >= 1; --s) {
    uint32_t st = 0xFFFFFFFFu, ed = 0;
    if (formatOfJob != nullptr)
      passrows::OfferRowSources(gPassBufBytes, gPassInfo.bytesperline, FormatReadsDescribedLines());
    gFormatInfo.layerpass = static_cast<uint8_t>(s);
    gPassInfo.lastlayer = s == 1 ? 2 : 0;
    gPassInfo.direction = Zorn_GetSwathDir(gSwathNum, setup, 1);
    gPassInfo.secondhalf = 0;
    PassProcessSkipFlag = 0;
    gPassBlankFlag = 0;
    PassProcessDispatch(gPassBuf[0], gPassBuf[1], gPassBuf[2], gPassBuf[3], gPassBuf[4],
                        gPassBuf[5], gPassBuf[6], gPassBuf[7], Zorn_GetSoftenArea(), &gPassInfo);
    if (mode == 5 || mode == 6 || mode == 9) {
      gPassInfo.secondhalf = 1;
      gPassBlankFlag = 0;
      PassProcessDispatch(gPassBuf[0], gPassBuf[1], gPassBuf[2], gPassBuf[3], gPassBuf[4],
                          gPassBuf[5], gPassBuf[6], gPassBuf[7], Zorn_GetSoftenArea(), &gPassInfo);
    }
    const uint32_t step = s == 1 ? Zorn_GetSwathStep(&gPassInfo, setup) : 0;
    const uint8_t dir = gPassInfo.direction;
    const uint8_t merge = Zorn_GetMargePrint();
    gFormatInfo.dir = dir;
    if (blankLines) {
      LogPrintf("pass of blank lines: nothing to format\n");
    } else if (!PassProcessSkipFlag && !gPassBlankFlag) {
      if (FormatProcessFn format = Zorn_SelectFormatProcess()) {
        // The members write the image packed as the fill sends it where the
        // fill's columns are the format's (720 bytes for two heads, 360 for
        // one: whole groups of eight, so a swath is a plain copy of its
        // part); the fill test writes its pattern over the plain image.
        const uint32_t heads = Zorn_HeadCountOf(Zorn_JobView());
        gSwathImagePacked = !gSwathFillTest && uint32_t{Zorn_GetColumnBlockSize()} * heads ==
                                                    (heads == 2 ? kDotColumnBytes : kDotColumnBytes1H);
        // The packed image itself goes out as the swath's data (its block
        // traded for the slot's, Zorn_TradeSwathImage) where the next pass
        // never reads the image again and every block that may become the
        // image holds all the format writes: not with merged extents (a
        // pass left unformatted sends the image as it stands).
        const uint64_t written = PackedSize8To6bit(std::min(gFormatInfo.swathsize, gSwathImageBytes));
        gSwathImageTraded = gSwathImagePacked && !merge && g_swathAreaBytes >= written && gSwathSlotBytes >= written;
        format(gPassBuf, gSwathArea, &gFormatInfo, &st, &ed);
      }
    }
    passrows::WithdrawRowSources();
    LogPrintf("picstartpos:%d,%d\n", st, ed);
    st &= ~15u;
    if (ed != 0) {
      ed = (ed + 16) & ~15u;
      gPrintSwath.gAllSteps += step;
      const uint32_t s0 = gFormatInfo.ch13offset;
      st = st > s0 ? (st - s0) & ~15u : 0;
    }
    if (merge) {
      const uint8_t emptyPasses = plan.emptyPasses;
      if (gPrintSwath.m_maxminFlg == 0) {
        if (ed != 0) {
          gPrintSwath.st = st;
          gPrintSwath.ed = ed;
          gPrintSwath.m_maxminFlg = 1;
          LogPrintf("AAAAAAAAAAAAAAAAAAA3 st:%d ed:%d  \n", st, ed);
        }
      } else if (gPrintSwath.m_maxminFlg == 1) {
        if (ed != 0) {
          gPrintSwath.st = std::min(gPrintSwath.st, st);
          gPrintSwath.ed = std::max(gPrintSwath.ed, ed);
        }
        if (emptyPasses != 0) {
          st = gPrintSwath.st;
          ed = gPrintSwath.ed;
        }
      } else if (gPrintSwath.m_maxminFlg == 2) {
        if (gPrintSwath.ed != 0) {
          if (ed != 0) {
            gPrintSwath.st = std::min(gPrintSwath.st, st);
            gPrintSwath.ed = std::max(gPrintSwath.ed, ed);
          }
          st = gPrintSwath.st;
          ed = gPrintSwath.ed;
        } else if (ed != 0) {
          gPrintSwath.st = st;
          gPrintSwath.ed = ed;
        }
      }
      if (emptyPasses != 0) LogPrintf("AAAAAAAAAAAAAAAAAAA2 st:%d ed:%d  \n", st, ed);
      else
        LogPrintf("AAAAAAAAAAAAAAAAAAA4 st:%d ed:%d  gPrintSwath.m_maxminFlg:%d\n", st, ed,
                  gPrintSwath.m_maxminFlg);
    }
    if (!Zorn_FillPrintSwath(gSwathArea, dir, st, ed, gPrintSliceNum, step, gPassInfo.lastlayer, blankLines)) {
      if (Kq_CheckPrintCancel()) {
        LogPrintf("Print Abort !");
        return 0;
      }
      LogPrintf("\n Printer Fatal Error !!!\n");
      return -1;
    }
  }
  gPassInfo.linesperpass = Zorn_GetPassLines(gPassSeq);
  Zorn_ShiftLineIndex(gPassInfo.linesperpass);
  return 1;
}

// The up-conversion's masking of one plane, in place over `data` (len bytes).
void SplitPlane(uint8_t* data, uint32_t len) {
  const int32_t c = gHighPassPlaneCount;
  const uint32_t colours = std::max<uint32_t>(1, gPrintSwath.Colors);
  const uint32_t n = static_cast<uint32_t>(c) / colours;
  const uint32_t p = static_cast<uint32_t>(c) % colours;
  const int twoBit = gHighPassTwoBit == 1 ? 1 : 0;
  const uint32_t W = twoBit ? 450 : 225;
  const uint8_t* mask = nullptr;
  uint32_t row = 0;
  if (gHighPass3) {
    const uint32_t phase = n % 3;
    row = (4 * p + n / 3) % kSplitRows;
    if (phase < 2) mask = g_split3[twoBit][phase][row];
  } else if (gHighPass4) {
    const uint32_t phase = n % 4;
    row = (n / 4 + 4 * p) % kSplitRows;
    if (phase < 3) mask = g_split4[twoBit][phase][row];
  }
  if (!mask || !gHighPassLines || p >= gPrintSwath.Colors || !gHighPassLines[p]) return;
  uint8_t* carry = gHighPassLines[p];
  const uint32_t carryLen = std::min(len, gHighPassLineBytes);
  uint32_t col = p % W;
  for (uint32_t i = 0; i < carryLen; ++i) {
    const uint8_t m = mask[col];
    carry[i] = static_cast<uint8_t>(carry[i] | (data[i] & ~m));
    data[i] = static_cast<uint8_t>(data[i] & m);
    if (++col == W) col = 0;
  }
}

uint32_t g_carryLen = 0;  // bytes of each carry line (the caller's plane length)
bool g_feedingCarry = false;

int32_t FeedCarryLines(uint32_t len) {
  g_feedingCarry = true;
  for (uint32_t p = 0; p < gPrintSwath.Colors; ++p) {
    const int32_t r = API_PrintALine(gHighPassLines[p], len);
    if (r < 1) {
      g_feedingCarry = false;
      return r;
    }
  }
  for (uint32_t p = 0; p < gPrintSwath.Colors; ++p) std::memset(gHighPassLines[p], 0, len);
  g_feedingCarry = false;
  return 1;
}

}  // namespace

// --- public -----------------------------------------------------------------------------

void Zorn_MakeLinePatterns() {
  BuildBarPatterns();
  BuildSplitMasks();
}

uint8_t* Zorn_GetSoftenArea() { return g_mainBlock ? g_mainBlock : g_softenFallback; }

const uint8_t* Zorn_GetColorStripBarPattern(uint8_t selector) {
  BuildBarPatterns();
  g_barPattern = g_barPatterns[selector & 3];
  return g_barPattern;
}

void Zorn_StartLineList(uint32_t linesPerStrip, uint32_t linesPerPass) {
  gLineInPtr = linesPerStrip > linesPerPass ? linesPerStrip - linesPerPass : 0;
  gJobEndBlankLines = 0;
  Zorn_InitLineIndex(gLineInPtr);
  // The list's first rows stand for the head span above the job's first
  // line: no line writes them before the first passes read them, and the
  // job start leaves the strips zero.
  Zorn_MarkLeadRowsBlank(gLineInPtr);
  gPassInfo.collet = 0;
}

void Zorn_ClearSwathHold() {
  gPrintSwath.gHeldSwath = nullptr;
  gPrintSwath.pCurSwath = nullptr;
  gPendingEmptySwaths = 0;
  gPendingEmptySteps = 0;
  gSwathSeqNo = 0;
}

void Zorn_ResetPlaneCounter() { gPlaneCounter = 0; }

void Zorn_ClearVertOutPtrs() {
  for (VertRing& r : gVertRing) r.out = 0;
}

uint32_t Zorn_GetPassLines(uint32_t) {
  const uint32_t nydpi = std::max<uint32_t>(1, Zorn_NozzleYDPIOf(Zorn_JobView()));
  return static_cast<uint16_t>(uint32_t{gPassInfo.softendots} * gPassInfo.ydpi / nydpi);
}

namespace {

// The sizes of every print buffer of the job being started, fixed before
// the first of them is allocated.
struct PrintBufferPlan {
  RingCounts counts{};           // rows of each vertical ring
  uint32_t tmpBytesPerLine = 0;  // a record line at 2 bits a dot, in 32-byte steps
  uint32_t ringRowBytes = 0;     // a ring row
  uint32_t lineOutBytes = 0;  // OneLinePassOutBuf
  uint32_t rows = 0;          // strip rows
  uint32_t S = 0;             // one strip buffer
  uint32_t F = 0;             // one pass buffer
  uint64_t Q = 0;             // a quarter of the swath area
  uint32_t ringSize[8] = {};
  uint32_t ring2Size[6] = {};
  uint64_t main = 0;          // soften area, first rings, pass buffers
  uint32_t colours = 1;
  bool secondSet = false;     // configurations 0, 9 and 10
  bool passOutHigh = false;
  uint32_t slotBytes = 0;
  uint64_t total = 0;
};
PrintBufferPlan g_bufferPlan;

// The engine's record and line values the print buffers are laid out from.
struct BufferShape {
  uint32_t width;         // dots of the engine's record (halved in modes 1 and 5)
  uint32_t bytesPerLine;  // its bytes per plane
  uint32_t colours;       // its colours
  uint32_t lineBytes;     // a stored plane
  uint32_t maxOffset;     // the largest channel offset, with its margin
  bool xHalved;           // the X halving the buffers are laid out for
};

// The sizes of the print buffers of a job of the plan and shape at `ydpi`
// lines per inch, for rows of `width` dots. Writes nothing.
PrintBufferPlan PlanBuffersOf(const JobPlan& plan, const BufferShape& shape, uint32_t ydpi, uint32_t width) {
  PrintBufferPlan p;
  const uint32_t N = plan.nozzles;
  const uint32_t nydpi = std::max<uint32_t>(1, plan.nozzleYdpi);
  const uint32_t tmpBytesPerLine = p.tmpBytesPerLine = ((shape.width / 4 + 31) / 32) * 32;
  const uint32_t ringRowBytes = p.ringRowBytes = std::max(shape.bytesPerLine, shape.lineBytes);
  p.colours = std::min<uint32_t>(8, std::max<uint32_t>(1, shape.colours));
  p.lineOutBytes = Blocks64K(((tmpBytesPerLine + 31 + shape.maxOffset / 4) / 32) * 32);
  const RingCounts& counts = p.counts = RingCountsOf(plan, ydpi);
  // Strip rows of this job (the pass set-up, which runs later, takes the
  // same count); never the previous job's.
  p.rows = std::max<uint32_t>(1, static_cast<uint32_t>(uint64_t{ydpi} * N / nydpi));
  p.S = RowsBlock(p.rows, width, shape.bytesPerLine);
  p.F = Blocks64K(uint64_t{std::max(tmpBytesPerLine, shape.bytesPerLine)} * 720);
  const uint32_t heads = plan.headCount == 2 ? 2 : 1;
  const uint32_t shift = shape.xHalved ? 1 : 0;
  const uint64_t q = ((uint64_t{(width + 1024) >> shift} * plan.columnBlock / 65536) + 1) * 262144 / 3;
  p.Q = q * heads;
  uint64_t ringBytes = 0;
  for (int k = 0; k < 8; ++k) {
    p.ringSize[k] = RowsBlock(counts.ring[k], width, ringRowBytes);
    ringBytes += p.ringSize[k];
  }
  p.main = uint64_t{kSoftenBytes} + ringBytes + 8ull * p.F;
  const uint8_t cfg = plan.chanConfig;
  p.secondSet = cfg == 0 || cfg == 9 || cfg == 10;
  uint64_t second = 0;
  if (p.secondSet) {
    for (int k = 0; k < 6; ++k) {
      p.ring2Size[k] = RowsBlock(counts.second, width, ringRowBytes);
      second += p.ring2Size[k];
    }
    second += uint64_t{p.S} * p.colours;
  }
  p.passOutHigh = plan.printModeFlag == 1;
  const uint32_t slices = plan.sliceNum;
  const uint64_t maxSwath = uint64_t{plan.columnBlock} * std::min<uint32_t>(slices + 128, MAX_SLICE_NUMBER) * heads;
  p.slotBytes = static_cast<uint32_t>((maxSwath * 3 / 4 + 319) / 320 * 320);
  p.total = p.lineOutBytes + p.main + uint64_t{p.S} * p.colours + second + 4 * p.Q + 64 +
            RowsBlock(1, width, shape.bytesPerLine) + (p.passOutHigh ? 8ull * p.F : 0) +
            uint64_t{shape.lineBytes} * 11 + 4 * 64 + uint64_t{p.slotBytes} * (kSwathSlots + 1);
  return p;
}

}  // namespace

uint64_t Zorn_PlanPrintBuffers(uint32_t xdpi, uint32_t ydpi, uint32_t width) {
  const JobPlan& plan = Zorn_JobPlan();
  const BufferShape shape{gJobProp.Width, gJobProp.BytesPerLine, gJobProp.Colors, gLineBytes, gMaxoffset,
                          gXdpiHalved != 0};
  const PrintBufferPlan p = PlanBuffersOf(plan, shape, ydpi, width);
  LogPrintf("Zorn_GetOutputNozzles:%d, tmpBytesPerLine%d\n", plan.nozzles, p.tmpBytesPerLine);
  g_ringRowBytes = p.ringRowBytes;
  g_planeLen = shape.lineBytes;
  g_jobColours = std::max<uint32_t>(1, gPrintSwath.Colors);
  SetRingCounts(plan, p.counts);
  LogPrintf("XDPI:%d YDPI:%d  width:%d Locate pSrc:%dk pass:%dk swath:%dk  total:%dk(%dM) ", xdpi, ydpi,
            width, p.S / 1024, static_cast<uint32_t>(4ull * p.F / 1024), static_cast<uint32_t>(6 * p.Q / 1024),
            static_cast<uint32_t>((p.main + 8ull * p.S) / 1024),
            static_cast<uint32_t>((p.main + 8ull * p.S + 4 * p.Q) / 1048576));
  LogPrintf("print buffers of the job: %s MB\n", std::to_string((p.total + (1u << 20) - 1) >> 20));
  // The swath image and slot sizes are what the layout check measures
  // against, before anything exists.
  gSwathImageBytes = static_cast<uint32_t>(std::min<uint64_t>(4 * p.Q, 0xFFFFFFFFu));
  gSwathSlotBytes = p.slotBytes;
  g_bufferPlan = p;
  return p.total;
}

uint64_t Zorn_PlanJobBufferBytes(const JobPlan& plan, uint32_t ydpi, uint32_t width) {
  const BufferShape shape{plan.job.Width, plan.job.BytesPerLine, plan.job.Colors, plan.lineBytes, plan.maxOffset,
                          plan.xdpiHalvedFlag != 0};
  return PlanBuffersOf(plan, shape, ydpi, width).total;
}

int Zorn_AllocPrintBuffers(uint32_t xdpi, uint32_t ydpi, uint32_t width) {
  Zorn_FreePrintBuffers();
  gJobFailed = 0;
  if (Zorn_PlanPrintBuffers(xdpi, ydpi, width) > 0xFFFFFFFFull) {
    LogPrintf("Fail !!!\n");
    return 0;
  }
  const PrintBufferPlan& p = g_bufferPlan;
  const uint32_t S = p.S;
  const uint32_t F = p.F;
  const uint64_t Q = p.Q;
  const uint32_t colours = p.colours;
  const uint64_t main = p.main;
  const uint32_t rows = p.rows;
  OneLinePassOutBuf = static_cast<uint8_t*>(platform::AllocZeroed(p.lineOutBytes));
  if (!OneLinePassOutBuf) {
    LogPrintf("OneLinePassOutBuf->Fail: %d !!!\n", 12);
    Zorn_FreePrintBuffers();
    return 0;
  }
  g_mainBlock = static_cast<uint8_t*>(platform::AllocZeroed(main));
  if (!g_mainBlock) {
    LogPrintf("Fail !!!\n");
    Zorn_FreePrintBuffers();
    return 0;
  }
  LogPrintf("success\n");
  uint8_t* at = g_mainBlock + kSoftenBytes;
  for (int k = 0; k < 8; ++k) {
    gVertRing[k].rows = at;
    at += p.ringSize[k];
  }
  for (int k = 0; k < 8; ++k) {
    gPassBuf[k] = at;
    at += F;
  }
  gPassBufBytes = F;

  g_stripBytes = S;
  gStripRowBytes = gJobProp.BytesPerLine;
  gStripRows = rows;
  g_stripBlock = static_cast<uint8_t*>(platform::AllocZeroed(uint64_t{S} * colours));
  if (!g_stripBlock) {
    LogPrintf("pSrc->Fail: %d !!!\n", 12);
    Zorn_FreePrintBuffers();
    return 0;
  }
  for (uint32_t k = 0; k < colours; ++k) pSrc[k] = g_stripBlock + uint64_t{k} * S;
  if (p.secondSet) {
    static const char* const kRingNames[6] = {"vertbufY2", "vertbufM2", "vertbufC2",
                                              "vertbufK2", "vertbufLC2", "vertbufLM2"};
    for (int k = 0; k < 6; ++k) {
      gVertRing2[k].rows = static_cast<uint8_t*>(platform::AllocZeroed(p.ring2Size[k]));
      if (!gVertRing2[k].rows) {
        LogPrintf("%s->Fail: %d !!!\n", kRingNames[k], 12);
        Zorn_FreePrintBuffers();
        return 0;
      }
    }
    g_stripBlock2 = static_cast<uint8_t*>(platform::AllocZeroed(uint64_t{S} * colours));
    if (!g_stripBlock2) {
      LogPrintf("pSrc2->Fail: %d !!!\n", 12);
      Zorn_FreePrintBuffers();
      return 0;
    }
    for (uint32_t k = 0; k < colours; ++k) pSrc2[k] = g_stripBlock2 + uint64_t{k} * S;
  }
  gSwathArea = static_cast<uint8_t*>(platform::AllocZeroed(4 * Q + 64));
  if (!gSwathArea) {
    LogPrintf("swath->Fail: %d !!!\n", 12);
    Zorn_FreePrintBuffers();
    return 0;
  }
  gSwathImageBytes = static_cast<uint32_t>(4 * Q);
  g_swathAreaBytes = 4 * Q + 64;
  g_swathAreaOwn = gSwathArea;
  gSwathImagePacked = false;  // the new image is zeros in either form
  gSwathImageTraded = false;
  OnePassOutBuf = static_cast<uint8_t*>(platform::AllocZeroed(RowsBlock(1, width, gJobProp.BytesPerLine)));
  if (!OnePassOutBuf) {
    LogPrintf("OnePassOutBuf->Fail: %d !!!\n", 12);
    Zorn_FreePrintBuffers();
    return 0;
  }
  if (p.passOutHigh) {
    static const char* const kNames[8] = {"gPassOutBuf_K", "gPassOutBuf_C", "gPassOutBuf_M",
                                          "gPassOutBuf_Y", "gPassOutBuf_LC", "gPassOutBuf_LM",
                                          "gPassOutBuf_W", "gPassOutBuf_V"};
    for (int k = 0; k < 8; ++k) {
      g_passOutHigh[k] = static_cast<uint8_t*>(platform::AllocZeroed(F));
      if (!g_passOutHigh[k]) {
        LogPrintf("%s->Fail: %d !!!\n", kNames[k], 12);
        Zorn_FreePrintBuffers();
        return 0;
      }
    }
    SetPassOutBufs(g_passOutHigh, F);
  }
  // The line assembly, the up-conversion's working line, and the slot and
  // inverse buffers: the largest packed swath of the job.
  g_lineBuf = static_cast<uint8_t*>(platform::AllocZeroed(uint64_t{g_planeLen} * 8 + 64));
  g_splitLine = static_cast<uint8_t*>(platform::AllocZeroed(uint64_t{g_planeLen} + 64));
  g_leadBuf = static_cast<uint8_t*>(platform::AllocZeroed(uint64_t{g_planeLen} + 64));
  g_splitHeld = static_cast<uint8_t*>(platform::AllocZeroed(uint64_t{g_planeLen} + 64));
  gSwathSlotBytes = p.slotBytes;
  bool ok = g_lineBuf && g_splitLine && g_leadBuf && g_splitHeld;
  for (int i = 0; i < kSwathSlots && ok; ++i) {
    g_slotBuf[i] = static_cast<uint8_t*>(platform::AllocZeroed(gSwathSlotBytes));
    g_slotBufBytes[i] = gSwathSlotBytes;
    g_slotBufOwn[i] = g_slotBuf[i];
    ok = g_slotBuf[i] != nullptr;
  }
  gPrintSwath.inverse = ok ? static_cast<uint8_t*>(platform::AllocZeroed(gSwathSlotBytes)) : nullptr;
  if (!ok || !gPrintSwath.inverse) {
    LogPrintf("swath slots->Fail: %d !!!\n", 12);
    Zorn_FreePrintBuffers();
    return 0;
  }
  for (int i = 0; i < kSwathSlots; ++i) {
    gSwathQueue.Slot[i].Buffer = g_slotBuf[i];
    gSwathQueue.Slot[i].BufferSize = static_cast<uint32_t>(g_slotBufBytes[i]);
  }
  g_buffersFresh = true;
  // Blocks an earlier job of another shape left for reuse are not wanted.
  platform::DropKeptBlocks();
  return 1;
}

void Zorn_FreePrintBuffers() {
  // Freed in the reverse order of Zorn_AllocPrintBuffers: a freed block is
  // kept for the next job of the same shape and the newest kept block of a
  // size is handed out first, so each buffer gets back the block it wrote
  // (whose pages exist) and not one of the same size that stayed unwritten
  // (the inverse buffer beside the swath slots), which would be made page
  // by page as the next job first writes it.
  g_buffersFresh = false;
  // Traded blocks go back to their own places first (the trades only
  // swap blocks among the swath image and the slots).
  if (g_swathAreaOwn) gSwathArea = g_swathAreaOwn;
  for (int i = 0; i < kSwathSlots; ++i)
    if (g_slotBufOwn[i]) g_slotBuf[i] = g_slotBufOwn[i];
  g_swathAreaOwn = nullptr;
  for (uint8_t*& p : g_slotBufOwn) p = nullptr;
  FreeBlock(gPrintSwath.inverse);
  for (int i = kSwathSlots; i-- > 0;) {
    gSwathQueue.Slot[i].Buffer = nullptr;
    gSwathQueue.Slot[i].Data = nullptr;
    gSwathQueue.Slot[i].BufferSize = 0;
    FreeBlock(g_slotBuf[i]);
    g_slotBufBytes[i] = 0;
  }
  gSwathSlotBytes = 0;
  FreeBlock(g_splitHeld);
  FreeBlock(g_leadBuf);
  FreeBlock(g_splitLine);
  FreeBlock(g_lineBuf);
  SetPassOutBufs(nullptr, 0);
  for (int k = 8; k-- > 0;) FreeBlock(g_passOutHigh[k]);
  FreeBlock(OnePassOutBuf);
  FreeBlock(gSwathArea);
  g_swathAreaBytes = 0;
  gSwathImageBytes = 0;
  gSwathImagePacked = false;
  gSwathImageTraded = false;
  FreeBlock(g_stripBlock2);
  for (int k = 6; k-- > 0;) FreeBlock(gVertRing2[k].rows);
  FreeBlock(g_stripBlock);
  for (int k = 0; k < 8; ++k) pSrc[k] = pSrc2[k] = nullptr;
  gStripSplitBytes = 0;
  if (g_mainBlock) FreeBlock(g_mainBlock);
  for (VertRing& r : gVertRing) r.rows = nullptr;
  for (uint8_t*& p : gPassBuf) p = nullptr;
  gPassBufBytes = 0;
  FreeBlock(OneLinePassOutBuf);
  gPrintSwath.gHeldSwath = nullptr;
  gPrintSwath.pCurSwath = nullptr;
  LogPrintf("\n Free Mem... ");
}

uint16_t Zorn_GetRowGroupVertOffset(uint8_t group, uint32_t ydpi, const UISetupPara*, int secondSet) {
  return Zorn_RowGroupVertOffsetOf(group, ydpi, Zorn_GetChanConfig(), Zorn_GetWcSeq() == 1, VertDist(), secondSet);
}

uint16_t Zorn_RowGroupVertOffsetOf(uint8_t group, uint32_t ydpi, uint8_t cfg, bool wc, int16_t vd, int secondSet) {
  const int32_t f = static_cast<int16_t>(ydpi) / 180;
  if (cfg == 0 || cfg == 9 || cfg == 10) {
    if (!secondSet || cfg == 9) return 0;
    return static_cast<uint16_t>(f * (vd + 180));
  }
  if (cfg < 4 || cfg > 8 || group > 7) return 0;
  // rows180 by configuration and group; V = vd + value, plain numbers fixed.
  struct Cell { bool vd; int16_t v; };
  static const Cell kTable[5][2][6] = {
      // groups 0-1, 2-3, 4, 5, 6, 7
      {{{true, 180}, {true, 180}, {false, 0}, {false, 90}, {true, 270}, {true, 270}},
       {{false, 0}, {false, 0}, {true, 180}, {true, 180}, {false, 0}, {false, 0}}},
      {{{false, 90}, {false, 90}, {false, 0}, {false, 0}, {true, 180}, {true, 270}},
       {{false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0}}},
      {{{true, 180}, {true, 180}, {false, 90}, {true, 270}, {false, 0}, {false, 0}},
       {{false, 0}, {false, 0}, {true, 180}, {true, 180}, {true, 180}, {true, 180}}},
      {{{true, 270}, {true, 270}, {true, 180}, {true, 180}, {false, 0}, {false, 90}},
       {{false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0}}},
      {{{true, 180}, {false, 90}, {false, 0}, {false, 0}, {true, 270}, {true, 270}},
       {{false, 0}, {false, 90}, {true, 180}, {true, 180}, {false, 0}, {false, 0}}},
  };
  const int column = group <= 1 ? 0 : group <= 3 ? 1 : group - 2;
  const Cell cell = kTable[cfg - 4][wc ? 1 : 0][column];
  const int32_t rows180 = cell.v + (cell.vd ? vd : 0);
  return static_cast<uint16_t>(f * rows180);
}

void Zorn_InitStripData(JobProp* job) {
  const JobPlan& plan = Zorn_JobPlan();
  const uint32_t nydpi = std::max<uint32_t>(1, plan.nozzleYdpi);
  const uint32_t R = std::max<uint32_t>(1, job->YDPI / nydpi);
  const uint32_t N = plan.nozzles;
  const uint32_t colours = std::min<uint32_t>(8, job->Colors);
  // Strips and rings fresh from Zorn_AllocPrintBuffers are zero already:
  // clearing them again would only make every page of them at once.
  const bool clear = !g_buffersFresh;
  g_buffersFresh = false;
  for (uint32_t k = 0; k < colours && clear; ++k) {
    if (pSrc[k]) std::memset(pSrc[k], 0, g_stripBytes);
    if (pSrc2[k]) std::memset(pSrc2[k], 0, g_stripBytes);
  }
  // Every ring row starts zero; the line slots are not known blank.
  for (int k = 0; k < 6; ++k) {
    VertRing& r = gVertRing2[k];
    if (r.rows && clear) std::memset(r.rows, 0, uint64_t{r.count} * g_ringRowBytes);
    r.in = r.out = 0;
    g_ring2Blank[k].assign(r.rows ? r.count : 0, 1);
  }
  for (int k = 0; k < 8; ++k) {
    VertRing& r = gVertRing[k];
    if (r.rows && clear) std::memset(r.rows, 0, uint64_t{r.count} * g_ringRowBytes);
    r.in = r.out = 0;
    g_ringBlank[k].assign(r.rows ? r.count : 0, 1);
  }
  g_slotBlank = 0;
  const int32_t vd = plan.vertDist;
  const bool wc = plan.wcSeq == 1;
  const uint8_t cfg = plan.chanConfig;
  // The planes that go through a ring are written straight into it, as the
  // line's completion would feed it (API_PrintALine).
  for (VertRing*& r : g_planeRing) r = nullptr;
  const uint32_t calls = std::min<uint32_t>(8, g_jobColours);
  if (!plan.testPattern) {
    const bool both = plan.headSel == 0;
    for (uint32_t k = 0; k < calls; ++k) {
      if (both && cfg >= 1 && cfg <= 8) {
        if (k < 4 || k < plan.job.Colors) g_planeRing[k] = &gVertRing[k];
      } else if (both || cfg == 3) {
        if (k < 6) g_planeRing[k] = both ? &gVertRing2[k] : &gVertRing[k];
      }
    }
  }
  int64_t start[8] = {};
  bool set[8] = {};
  auto at = [&](int k, int64_t v) { start[k] = v; set[k] = true; };
  switch (cfg) {
    case 1: {
      // One head's height plus the distance between the heads (in 180-dpi
      // rows), as in configuration 2.
      const int64_t o = (int64_t{N} + vd) * R;
      if (!wc) for (int k = 0; k < 4; ++k) at(k, o);
      else { at(4, o); at(5, o); }
      break;
    }
    case 2: {
      const int64_t o = (int64_t{N} + vd) * R;
      if (!wc) for (int k = 0; k < 6; ++k) at(k, o);
      else { at(6, o); at(7, o); }
      break;
    }
    case 3: {
      const int64_t o = (int64_t{N} + plan.headInsideVertOffset) * R;
      if (job->Colors == 6 && !wc) for (int k = 0; k < 4; ++k) at(k, o);
      else if (job->Colors == 6 && wc) { at(4, o); at(5, o); }
      else for (int k = 0; k < 4; ++k) at(k, 0);
      for (int k = 0; k < 6; ++k)
        if (set[k] && (Zorn_GetHead1Chan(kRowGroup[k]) & 1)) start[k] += R / 2;
      break;
    }
    case 0: case 10:
      for (int k = 0; k < 6; ++k)
        gVertRing2[k].in = Mod(Zorn_RowGroupVertOffsetOf(kRowGroup[k], job->YDPI, cfg, wc, plan.vertDist, 1),
                               gVertRing2[k].count);
      break;
    case 4: case 5: case 6: case 7: case 8:
      for (int k = 0; k < 8; ++k) at(k, Zorn_RowGroupVertOffsetOf(kRowGroup[k], job->YDPI, cfg, wc, plan.vertDist, 0));
      break;
    default:
      break;
  }
  for (int k = 0; k < 8; ++k)
    if (set[k]) gVertRing[k].in = Mod(start[k], gVertRing[k].count);
  // A ring whose rows go in and come out at the same place delays by
  // nothing: its planes are not written into it (they stay where the
  // plane call put them), nor is a second-set ring written whose strip row
  // is not collected.
  const uint32_t H = std::min<uint32_t>(colours, 8);
  for (int k = 0; k < 8; ++k) {
    g_ringThrough[k] = gVertRing[k].rows && gVertRing[k].in == gVertRing[k].out;
    if (k < 6) g_ring2Through[k] = gVertRing2[k].rows && gVertRing2[k].in == gVertRing2[k].out;
    const uint8_t bit = static_cast<uint8_t>(1u << k);
    g_ring2Read = static_cast<uint8_t>(g_ring2Read & ~bit);
    if (k < 6 && static_cast<uint32_t>(k) < H && SecondSetCollected(k, plan.passSetup.passmode) && pSrc2[k])
      g_ring2Read |= bit;
    VertRing*& r = g_planeRing[k];
    if (r == &gVertRing[k] && g_ringThrough[k]) r = nullptr;
    if (k < 6 && r == &gVertRing2[k] && (g_ring2Through[k] || !(g_ring2Read & bit))) r = nullptr;
  }
  // Where each strip row of a plane comes from, as the line's completion
  // takes it (API_PrintALine): the plane itself (its slot), or a ring that
  // delays it. Rows of the plane itself are stored as the plane call
  // comes, from the caller's bytes; a plane that another plane's strip row
  // takes too (7 colours in configuration 2, 5 in configuration 1) is
  // stored at the completion as before.
  g_directFirst = g_directSecond = 0;
  g_planeKept = 0xFF;
  const bool both = plan.headSel == 0;
  const bool aliased = (cfg == 2 && g_jobColours == 7) || (cfg == 1 && g_jobColours == 5);
  if (!aliased) {
    g_planeKept = 0;
    for (uint32_t k = 0; k < calls; ++k) {
      bool firstDelayed = false, secondDelayed = false;
      if (!plan.testPattern) {
        if (both && cfg >= 1 && cfg <= 8) firstDelayed = (k < 4 || k < plan.job.Colors) && !g_ringThrough[k];
        else if (both) secondDelayed = ((g_ring2Read >> k) & 1) && !g_ring2Through[k];
        else if (cfg == 3) firstDelayed = k < 6 && !g_ringThrough[k];
      }
      const uint8_t bit = static_cast<uint8_t>(1u << k);
      if (!firstDelayed) g_directFirst |= bit;
      if (!secondDelayed) g_directSecond |= bit;
      if (firstDelayed || secondDelayed) g_planeKept |= bit;
    }
  }
  LogPrintf("QTinitstripdata gMaxVertBufSizeY = %d\n\n", gVertRing[0].count);
  for (const VertRing& r : gVertRing) LogPrintf("initstripdata gVertInPtrY = %d\n", r.in);
  const uint32_t vertbufsize = 256 * job->YDPI / nydpi;
  int vertalign = 0;
  for (int k = 1; k < 4; ++k) vertalign |= gVertRing[k].in != gVertRing[0].in;
  LogPrintf("Zorn_InitStripData Colors:%d vertbufsize:%d vertalign:%d Y:%d M:%d C:%d K:%d LC:%d LM:%d, W:%d, V:%d\n",
            job->Colors, vertbufsize, vertalign, gVertRing[0].in, gVertRing[1].in, gVertRing[2].in,
            gVertRing[3].in, gVertRing[4].in, gVertRing[5].in, gVertRing[6].in, gVertRing[7].in);
  // The 720-dpi pass processes read every strip line as its even or its
  // odd dots: the line input stores the lines halved already.
  Zorn_SetStripSplit(Zorn_PassesReadDotHalves(plan.passSetup.passmode) ? plan.passSetup.bytesperline : 0);
  BuildBarPatterns();
  g_barPattern = g_barPatterns[Zorn_ColorStripPatternOf(plan.settings.setup) & 3];
  BuildSplitMasks();
  gJobFailed = 0;
  gPlaneCounter = 0;
  g_carryLen = 0;  // the carry lines of this job start empty
}

void Zorn_SetStripSplit(uint32_t half) {
  gStripSplitBytes = half > 0 && 2ull * half == gStripRowBytes ? half : 0;
  if (gStripSplitBytes) g_rawRow.assign(uint64_t{gStripRowBytes} + 64, 0);
}

namespace {

// What storing one raster line into the strips takes, the same for each of
// its planes.
struct StripLineLayout {
  uint32_t H = 1;           // planes stored
  uint32_t row = 0;         // bytes of a strip row
  uint32_t lead = 0;        // bytes before the plane (bars and gap)
  uint32_t L = 0;           // plane bytes stored
  uint32_t trailStart = 0;  // where the trailing bars begin
  uint32_t Lb = 0, Tb = 0;  // widths of the leading and trailing bars
  uint32_t patOff = 0, patLeft = 0;
  uint32_t maskRow = 0;     // row of the layer masks
  uint32_t half = 0;        // gStripSplitBytes
  const uint8_t* pattern = nullptr;
  uint8_t cfg = 0, mode = 0;
  bool barsBlank = false;   // its bars hold no ink
  bool scanBlank = false;   // the job end's line: a plane is read to tell whether it is blank
};

// The layout of the raster line that makes gTotalLines `totalLines` (the
// bar pattern goes blank past the job's height).
StripLineLayout LayoutOfLine(uint32_t planeLength, uint32_t colours, uint32_t totalLines) {
  if (gJobOrigin.ylines + gJobProp.Height < totalLines) g_barPattern = g_barPatterns[4];
  StripLineLayout s;
  s.H = std::max<uint32_t>(1, std::min<uint32_t>(colours, 8));
  const JobPlan& plan = Zorn_JobPlan();
  uint32_t Lg = 0, Tg = 0;
  if (!plan.testPattern) {
    const uint8_t mode = plan.stripMode;
    const uint32_t w = plan.passSetup.stripwidth, g = plan.passSetup.stripgap;
    if (mode == 2 || mode == 3) { s.Lb = w; Lg = g; }
    if (mode == 1 || mode == 3) { s.Tb = w; Tg = g; }
  }
  // Everything stays inside the strip row: the plane first, then the bars.
  s.row = gStripRowBytes;
  s.lead = std::min(s.Lb + Lg, s.row);
  s.L = std::min(planeLength, s.row - s.lead);
  s.trailStart = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{s.lead} + s.L + Tg, s.row));
  s.pattern = g_barPattern ? g_barPattern : g_barPatterns[4];
  s.patOff = (totalLines % 100) * 30;
  s.patLeft = kBarPatternBytes - s.patOff;
  s.cfg = plan.chanConfig;
  s.mode = gPassInfo.passmode;
  s.maskRow = (totalLines + 359) % 360;
  // Whether a plane's row comes out wholly blank: no bars with ink, and a
  // plane known blank (given blank, or a ring row that holds only zeros) or,
  // for the job end's trailing lines alone, read and found blank.
  s.barsBlank = s.pattern == g_barPatterns[4] || (s.Lb / s.H == 0 && s.Tb / s.H == 0);
  s.scanBlank = gJobEndBlankLines != 0;
  s.half = gStripSplitBytes;
  return s;
}

// Stores plane k of the line into strip row gLineInPtr of the first set
// (set 0) or the second (set 1, where the mode collects it); `plane` may be
// nullptr in the first set (a blank plane with the bars), `knownBlank` tells
// the plane is all zero without reading it.
void StoreStripRow(const StripLineLayout& s, int set, uint32_t k, const uint8_t* plane, bool knownBlank) {
  uint8_t* const strip = set ? pSrc2[k] : pSrc[k];
  if (!strip || (set && !SecondSetCollected(k, s.mode))) return;
  uint8_t* const dst = strip + uint64_t{gLineInPtr} * s.row;
  const uint32_t row = s.row, lead = s.lead, L = s.L, half = s.half;
  // The plane's bars: a piece of the pattern in the lead and one past the
  // plane, each at the plane's own place.
  const uint32_t lw = s.Lb / s.H, tw = s.Tb / s.H;
  const uint32_t leadOff = k * lw, leadLen = lw && leadOff < lead ? std::min({lw, lead - leadOff, s.patLeft}) : 0;
  const uint64_t trailOff = uint64_t{s.trailStart} + uint64_t{k} * tw;
  const uint32_t trailLen =
      tw && trailOff < row ? static_cast<uint32_t>(std::min<uint64_t>({tw, row - trailOff, s.patLeft})) : 0;
  auto bars = [&](uint8_t* d, const uint8_t* from) {
    if (leadLen) std::memcpy(d + leadOff, from, leadLen);
    if (trailLen) std::memcpy(d + trailOff, from, trailLen);
  };
  // Writes the row: the bars, then the plane after the lead (through the
  // layer mask row when given). Held split, the row as it would stand is
  // halved into its even and odd dots: straight from the plane when there
  // are no bars, else through g_rawRow, whose bytes outside what a row
  // writes stay zero as they do in a raw strip row.
  auto store = [&](uint8_t* d, const uint8_t* maskRow) {
    if (half && plane && !leadLen && !trailLen && lead == 0) {
      SplitPlaneRow(d, plane, L, half, maskRow);
      return;
    }
    uint8_t* raw = half ? g_rawRow.data() : d;
    bars(raw, s.pattern + s.patOff);
    if (plane && maskRow) CopyMasked(raw + lead, plane, L, maskRow);
    else if (plane) std::memcpy(raw + lead, plane, L);
    else if (half) std::memset(raw + lead, 0, L);
    if (!half) return;
    dotsplit::SplitHalves(d, raw, half);
    bars(raw, g_barPatterns[4]);
  };
  // A row marked blank is never read (the pass processes take it as a
  // blank row), so the blank lines of the job end are not written out.
  // (Only where the mark is kept: rows past the mark table are written.)
  const bool marked = gLineInPtr < kLineIndexCapacity;
  const bool blank = plane && s.barsBlank && (knownBlank || (s.scanBlank && IsZero(plane, L)));
  Zorn_MarkStripLine(set, static_cast<int>(k), gLineInPtr, blank);
  if (blank && marked) return;
  if (set == 0) {
    const uint8_t* mask = LayerMaskFor(static_cast<int>(k), s.cfg);
    store(dst, mask ? mask + s.maskRow * kLayerMaskRowBytes : nullptr);
  } else if (plane) {
    store(dst, nullptr);
  }
}

// Stores the line's planes into the strips, but for those stored already
// as their plane calls came (bit k of storedFirst, storedSecond), and moves
// the line input on.
void CollectLine(const uint8_t* const* first, const uint8_t* const* second, uint32_t planeLength, uint32_t colours,
                 uint8_t firstBlank, uint8_t secondBlank, uint8_t storedFirst, uint8_t storedSecond) {
  const StripLineLayout s = LayoutOfLine(planeLength, colours, gTotalLines);
  for (uint32_t k = 0; k < s.H; ++k) {
    if (!((storedFirst >> k) & 1)) StoreStripRow(s, 0, k, first[k], (firstBlank >> k) & 1);
    if (!((storedSecond >> k) & 1)) StoreStripRow(s, 1, k, second[k], (secondBlank >> k) & 1);
  }
  Zorn_AddLineIndex(gLineInPtr);
  gPassInfo.collet += 1;
  if (++gLineInPtr >= gLinesPerStrip) gLineInPtr = 0;
}

}  // namespace

int Zorn_CollectStripLine(const uint8_t* const* first, const uint8_t* const* second, uint32_t planeLength,
                          uint32_t colours, uint8_t firstBlank, uint8_t secondBlank) {
  CollectLine(first, second, planeLength, colours, firstBlank, secondBlank, 0, 0);
  return 1;
}

int Zorn_IsPassCollected(uint32_t linesPerPass) {
  if (gPassInfo.collet >= linesPerPass) {
    gPassInfo.collet = 0;
    return 1;
  }
  return 0;
}

int32_t API_PrintALine(const uint8_t* data, uint32_t len) {
  if (Kq_CheckPrintCancel()) return -1;
  if (gJobFailed) return -1;
  // The plane is split first, with the split counter as it stands; the
  // lead-in lines that the job's first call feeds then pass through this
  // same operation (and its split) before the plane is stored.
  const bool split = Zorn_JobPlan().highPass && (gHighPass3 || gHighPass4) && !g_feedingCarry;
  const uint8_t* plane = data;
  const bool leadIn = gLeadInState == 1 && g_leadBuf;
  if (split && g_splitLine && data) {
    const uint32_t n = std::min(len, g_planeLen);
    uint8_t* own = leadIn ? g_splitHeld : g_splitLine;  // the lead-in reuses g_splitLine
    std::memcpy(own, data, n);
    SplitPlane(own, n);
    plane = own;
    g_carryLen = std::max(g_carryLen, std::min(n, gHighPassLineBytes));
  }
  if (leadIn) Zorn_FeedLeadInLines(g_leadBuf, std::min(len, g_planeLen));
  if (!gJobOpen.load() || !g_lineBuf) return static_cast<int32_t>(len);
  const uint32_t k = gPlaneCounter;
  uint8_t* slot = PlaneSlot(k);
  const bool testLine = gTestLineFlag.load();
  // A plane given as no data or as the blank plane is blank in the slot
  // (the test line is not).
  const bool givenBlank = !testLine && (data == nullptr || data == gBlankPlane);
  // Where the plane's bytes lie as its slot holds them: a plane stored as
  // it is and given blank is written nowhere (its readers take the blank
  // plane), and one of the whole length that only this call stores is
  // read where the caller gave it.
  const bool asGiven = !testLine && !gSingleDotMode && k < 8;
  const uint8_t* at = slot;
  if (asGiven && givenBlank) at = gBlankPlane;
  else if (asGiven && plane && len >= g_planeLen && !((g_planeKept >> k) & 1)) at = plane;
  if (at != slot) {
    // (nothing written)
  } else if (testLine) {
    for (uint32_t i = 0; i < g_planeLen; ++i) slot[i] = (i < len && i % 30 == 0) ? 1 : 0;
  } else if (gSingleDotMode) {
    const uint32_t n = std::min(len, g_planeLen / 2);
    for (uint32_t i = 0; i < n; ++i) {
      const uint16_t w = gDotExpandTable[plane ? plane[i] : 0];
      slot[2 * i] = static_cast<uint8_t>(w >> 8);
      slot[2 * i + 1] = static_cast<uint8_t>(w);
    }
    std::memset(slot + 2 * n, 0, g_planeLen - 2 * n);
  } else {
    const uint32_t n = std::min(len, g_planeLen);
    if (plane) std::memcpy(slot, plane, n);
    else std::memset(slot, 0, n);
    std::memset(slot + n, 0, g_planeLen - n);
  }
  // Past this point the job is open: its plan holds what the line needs.
  const JobPlan& plan = Zorn_JobPlan();
  if (k < 8) {
    const uint8_t bit = static_cast<uint8_t>(1u << k);
    g_slotBlank = static_cast<uint8_t>(givenBlank ? g_slotBlank | bit : g_slotBlank & ~bit);
    if ((g_directFirst | g_directSecond) & bit) {
      // The line this plane belongs to makes gTotalLines one more.
      const StripLineLayout s = LayoutOfLine(g_planeLen, plan.job.Colors, gTotalLines + 1);
      if (k < s.H) {
        if (g_directFirst & bit) StoreStripRow(s, 0, k, at, givenBlank);
        if (g_directSecond & bit) StoreStripRow(s, 1, k, at, givenBlank);
      }
    }
    // The caller's bytes (or the up-conversion's working line) are not
    // kept past the call.
    g_planeAt[k] = at == slot || at == gBlankPlane ? at : nullptr;
  }
  ++gPlaneCounter;
  if (gPlaneCounter < g_jobColours) {
    if (plan.highPass) ++gHighPassPlaneCount;
    return static_cast<int32_t>(len);
  }

  // The raster line is complete.
  gPlaneCounter = 0;
  const uint8_t* slots[8];
  for (uint32_t k = 0; k < 8; ++k) slots[k] = k < g_jobColours ? g_planeAt[k] : PlaneSlot(k);
  const uint8_t cfg = plan.chanConfig;
  uint8_t slotBlank = g_slotBlank;
  auto alias = [&](int to, int from) {
    slots[to] = slots[from];
    slotBlank = static_cast<uint8_t>((slotBlank & ~(1u << to)) | ((slotBlank >> from) & 1u) << to);
  };
  if (cfg == 2 && g_jobColours == 7) alias(7, 6);
  if (cfg == 1 && g_jobColours == 5) alias(5, 4);
  const uint8_t* first[8];
  const uint8_t* second[8];
  for (int k = 0; k < 8; ++k) first[k] = second[k] = slots[k];
  uint8_t firstBlank = slotBlank, secondBlank = slotBlank;
  const uint32_t colours = plan.job.Colors;
  if (!plan.testPattern) {
    const bool both = plan.headSel == 0;
    if (both && cfg >= 1 && cfg <= 8) {
      firstBlank = 0;
      for (uint32_t k = 0; k < 8; ++k) {
        const bool written = k < 4 || k < colours;
        first[k] = written ? PassRing(gVertRing[k], g_ringBlank[k], g_ringThrough[k], slots[k], (slotBlank >> k) & 1,
                                      static_cast<int>(k), firstBlank)
                           : ReadRing(gVertRing[k], g_ringBlank[k], static_cast<int>(k), firstBlank);
      }
      if (cfg >= 3) {
        // Two lines for every raster line: one reopen of the log for both.
        LogBatch log;
        log.Printf("asddgVertOutPtrY = %d\n", gVertRing[0].out);
        log.Printf("QT_API_PRINTALINE DIF WHITEFUNC");
      }
    } else if (both) {
      // The second set's rings of planes whose second strip row is not
      // collected are neither written nor read.
      secondBlank = 0;
      for (uint32_t k = 0; k < 6; ++k) {
        if ((g_ring2Read >> k) & 1)
          second[k] = PassRing(gVertRing2[k], g_ring2Blank[k], g_ring2Through[k], slots[k], (slotBlank >> k) & 1,
                               static_cast<int>(k), secondBlank);
        else
          second[k] = nullptr;
      }
    } else if (cfg == 3) {
      firstBlank = 0;
      for (int k = 0; k < 6; ++k)
        first[k] = PassRing(gVertRing[k], g_ringBlank[k], g_ringThrough[k], slots[k], (slotBlank >> k) & 1, k,
                            firstBlank);
    }
  }
  ++gTotalLines;
  gFormatInfo.wmulpass = plan.whiteMulPass;
  gFormatInfo.vmulpass = plan.varnishMulPass;
  gFormatInfo.gmulpass = plan.glueMulPass;
  const uint8_t called = g_jobColours >= 8 ? 0xFF : static_cast<uint8_t>((1u << g_jobColours) - 1);
  CollectLine(first, second, g_planeLen, colours, firstBlank, secondBlank, g_directFirst & called,
              g_directSecond & called);
  if (Zorn_IsPassCollected(gPassInfo.linesperpass)) {
    const int r = ProducePass(len);
    if (r == 0) return static_cast<int32_t>(len);
    if (r < 0) {
      // Fatal: the job is marked failed. The buffers stay until the close,
      // which stops the transmit thread before they are released.
      gJobFailed = 1;
      gPrintSwath.gHeldSwath = nullptr;
      return -1;
    }
  }
  if (split) {
    const int32_t c = gHighPassPlaneCount++;
    const uint32_t jc = g_jobColours;
    const uint32_t n = static_cast<uint32_t>(c) / jc;
    const bool last = static_cast<uint32_t>(c) % jc == jc - 1;
    if (last && ((gHighPass3 && n % 3 == 1) || (gHighPass4 && n % 4 == 2))) {
      const int32_t r = FeedCarryLines(std::min(len, g_planeLen));
      if (r < 1) return r;
    }
  } else if (plan.highPass) {
    ++gHighPassPlaneCount;
  }
  return static_cast<int32_t>(len);
}

int32_t Zorn_FlushHighPassCarry() {
  if (!gHighPassLines || !(gHighPass3 || gHighPass4) || gJobFailed) return 1;
  const uint32_t jc = std::max<uint32_t>(1, g_jobColours);
  const uint32_t n = static_cast<uint32_t>(gHighPassPlaneCount) / jc;
  const uint32_t phase = gHighPass3 ? n % 3 : n % 4;
  if (phase == 0 || g_carryLen == 0) return 1;  // nothing carried since the last insert
  bool any = false;
  for (uint32_t p = 0; p < gPrintSwath.Colors && !any; ++p)
    for (uint32_t i = 0; i < g_carryLen; ++i)
      if (gHighPassLines[p][i]) { any = true; break; }
  if (!any) return 1;
  LogPrintf("flush carry lines at phase %d\n", phase);
  const int32_t r = FeedCarryLines(g_carryLen);
  gHighPassPlaneCount = static_cast<int32_t>((n + (gHighPass3 ? 3 : 4) - phase) * jc);
  return r;
}

void Zorn_BuildPixelRemapTables() {
  for (int v = 0; v < 256; ++v) {
    uint8_t small = 0, l2m = 0, only02 = 0, only13 = 0;
    for (int p = 0; p < 4; ++p) {
      const int px = (v >> (2 * p)) & 3;
      small = static_cast<uint8_t>(small | ((px == 3 ? 3 : px == 2 ? 1 : 0) << (2 * p)));
      l2m = static_cast<uint8_t>(l2m | ((px == 3 ? 2 : 0) << (2 * p)));
      const int keepLarge = px == 3 ? 3 : 0;
      only02 = static_cast<uint8_t>(only02 | (((p % 2 == 0) ? keepLarge : px) << (2 * p)));
      only13 = static_cast<uint8_t>(only13 | (((p % 2 == 1) ? keepLarge : px) << (2 * p)));
    }
    gRemapSmallFromLarge[v] = small;
    gRemapLargeToMedium[0][v] = gRemapLargeToMedium[1][v] = l2m;
    for (auto& t : gRemapIdentity) t[v] = static_cast<uint8_t>(v);
    gRemapKeepAll[v] = static_cast<uint8_t>(v);
    gRemapLargeOnly02[0][v] = gRemapLargeOnly02[1][v] = only02;
    gRemapLargeOnly13[0][v] = gRemapLargeOnly13[1][v] = only13;
  }
}

void Zorn_BuildLargeDotTables() {
  // The large-only tables are built with the remap tables; nothing reads them.
}

uint64_t Zorn_SwathImageBlockBytes(const uint8_t* image) {
  return image == gSwathArea && image ? g_swathAreaBytes : UINT64_MAX;
}

uint8_t* Zorn_TradeSwathImage(SwathSlot* slot, uint64_t need) {
  const ptrdiff_t i = slot - gSwathQueue.Slot;
  if (i < 0 || i >= kSwathSlots || slot->Buffer != g_slotBuf[i] || !gSwathArea || g_swathAreaBytes < need ||
      g_swathAreaBytes > 0xFFFFFFFFu)
    return nullptr;
  uint8_t* const image = gSwathArea;
  const uint64_t imageBytes = g_swathAreaBytes;
  gSwathArea = g_slotBuf[i];
  g_swathAreaBytes = g_slotBufBytes[i];
  g_slotBuf[i] = image;
  g_slotBufBytes[i] = imageBytes;
  slot->Buffer = image;
  slot->BufferSize = static_cast<uint32_t>(imageBytes);
  return image;
}

int Zorn_CheckSwathLayout() {
  const uint32_t image = std::min(gFormatInfo.swathsize, gSwathImageBytes);
  // A dot column is what the swath fill cuts per column: one column block
  // per head.
  const JobPlan& plan = Zorn_JobPlan();
  const uint32_t perColumn = uint32_t{plan.columnBlock} * (plan.headCount == 2 ? 2 : 1);
  const int64_t columns = image / std::max<uint32_t>(1, perColumn);
  // Every channel's first dot column must lie in the image; the far end of
  // a reverse row (the blank strip margin) may run past column 0, where the
  // format processes cut it.
  for (uint32_t c = 0; c < 14; ++c) {
    if (c == 6 || c == 7) continue;
    for (uint32_t dir = 0; dir < 2; ++dir) {
      const int64_t off = plan.chanOffset[dir][c];
      if (off < 0 || off >= columns) {
        LogPrintf("swath layout: chan %d dir %d offset %d outside the swath image (%d columns)\n", c, dir,
                  static_cast<int32_t>(off), static_cast<int32_t>(columns));
        return 0;
      }
    }
  }
  if (uint64_t{gSwathSlotBytes} * 4 < uint64_t{image} * 3) {
    LogPrintf("swath layout: slot buffers %d below the image %d\n", gSwathSlotBytes, image);
  }
  return 1;
}
