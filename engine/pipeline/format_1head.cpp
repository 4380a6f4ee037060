/*
 * Turns one pass's plane buffers into the swath image for the one-head members, and reports the
 * span the swath's ink covers. OneHeadRun collects a plan for each head channel and formats them
 * in batches through the kernel, adding each channel's extent as it goes. The 180, DX5 and
 * four-colour members walk six channels from ChannelBase, find each channel's plane through
 * head1chan and choose its nozzle range; FinishOneHead then shifts the extent by the UV offsets.
 * The table routines clear the swath and place each 2-bit dot where gByteOffsetTable points for
 * its channel and direction.
 */
#include "engine/pipeline/format_1head.h"

#include <algorithm>
#include <cstring>

#include "engine/passes/strip_buffers.h"
#include "engine/pipeline/channel_map.h"
#include "engine/pipeline/format_2head.h"
#include "engine/pipeline/format_kernel.h"
#include "engine/pipeline/job_plan.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/job_record.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"
#include "platform/tick.h"

namespace {

// Start value of an extent, so any real start is lower; an end of 0 means nothing was inked.
constexpr uint32_t kNoInk = 0xFFFFFFFFu;

// The channel offsets and settings of the job being printed (its plan's copy
// of the settings: the window may change them meanwhile).
int32_t ChanOffset(int c, uint32_t dir) {
  return Zorn_GetChanOffset(static_cast<uint32_t>(c), gJobProp.XDPI, dir, Zorn_JobSetup());
}

// The kernel and the table routines never cover more bytes than both the format block's swath size
// and gSwathImageBytes allow.
uint32_t ImageBytes(const FormatInfo* info) { return std::min(info->swathsize, gSwathImageBytes); }

// One call of a one-head member: the byte image and the extent so far. The
// channels are collected and formatted together in one sweep of the image
// (which also clears it) when the extent is first asked for; their result
// lines are logged then, in the order of the calls. With gSwathImagePacked
// the image is written as its 8-to-6-bit packing (FormatChannelsBytesPacked).
class OneHeadRun {
 public:
  // The kernel is chosen once, from gSwathImagePacked as it is when the run is made.
  OneHeadRun(uint8_t* swath, const FormatInfo* info)
      : image_(swath), info_(info), format_(gSwathImagePacked ? FormatChannelsBytesPacked : FormatChannelsBytes) {
    startTick_ = platform::GetTickCount();
  }
  // Channels added after the last start() or end() are still formatted and logged; if no flush
  // ever ran, the image is still cleared.
  ~OneHeadRun() { Flush(); }
  OneHeadRun(const OneHeadRun&) = delete;
  OneHeadRun& operator=(const OneHeadRun&) = delete;

  // Formats head channel c from `buf`: nozzles [a, b), nozzle a reading row
  // firstRow, each further nozzle rowStep rows further.
  void Channel(int c, int k, const uint8_t* buf, uint32_t firstRow, uint32_t rowStep, uint16_t a,
               uint16_t b, bool off0Zero) {
    Entry e;
    e.c = c;
    e.k = k;
    e.off = ChanOffset(c, info_->dir);
    e.off0 = off0Zero ? 0 : ChanOffset(c, 0);
    e.off0Zero = off0Zero;
    // A channel with nothing to format still goes through AddChannelExtent with a null result, so
    // its log line keeps its place in call order.
    if (!buf || !image_ || gPassBufBytes == 0) return Add(e);
    // The channel's bit in the output is chanbit's low three bits, taken from c mod 8.
    const FormatChannelPlan plan = ChannelPlan(info_, buf, firstRow, rowStep, a, b,
                                               static_cast<uint8_t>(info_->chanbit[c & 7] & 7), e.off);
    if (plan.src >= plan.srcEnd) return Add(e);
    // This flush has to come before the plan is stored. If Add flushed after it, the plan would be
    // formatted in one batch while its entry landed in the next, with a plan index that no longer
    // matches.
    if (n_ == kMaxEntries) Flush();
    plans_[plansUsed_] = plan;
    e.plan = plansUsed_++;
    Add(e);
  }

  void Empty(int k, int c) {
    Entry e;
    e.c = c;
    e.k = k;
    Add(e);
  }

  // Flushing first formats any pending channels, so the extent includes every channel added so
  // far; a second call with nothing pending changes nothing.
  uint32_t start() {
    Flush();
    return start_;
  }
  uint32_t end() {
    Flush();
    return end_;
  }
  uint32_t Ticks() const { return platform::GetTickCount() - startTick_; }

 private:
  // One recorded call: the channel, its plane, its offsets for the swath's direction and for
  // direction 0, and its slot in plans_.
  struct Entry {
    int c = 0, k = 0;
    int plan = -1;  // its plan, -1 when it formats nothing
    int32_t off = 0, off0 = 0;
    bool off0Zero = false;
  };
  static constexpr int kMaxEntries = 32;
  void Add(const Entry& e) {
    if (n_ == kMaxEntries) Flush();
    entries_[n_++] = e;
  }
  void Flush() {
    FormatChannelResult results[kMaxEntries];
    // The first kernel call zeroes the image, and it runs even with no plans so that an all-empty
    // swath is still cleared. Later batches do not clear again, so the dots of earlier batches
    // stay.
    if (image_ && (plansUsed_ || clearPending_)) {
      format_(image_, ImageBytes(info_), plans_, plansUsed_, results, clearPending_);
      clearPending_ = false;
    }
    for (int i = 0; i < n_; ++i) {
      const Entry& e = entries_[i];
      // results is indexed by plan slot, which holds because slots and results both start at 0 in
      // each batch.
      AddChannelExtent(e.plan < 0 ? nullptr : &results[e.plan], e.k, e.c, e.off, e.off0, e.off0Zero, info_->dir,
                       &start_, &end_);
    }
    n_ = 0;
    plansUsed_ = 0;
  }

  uint8_t* image_;
  const FormatInfo* info_;
  // the kernel entry for the image's form, plain or packed
  void (*format_)(uint8_t*, uint32_t, const FormatChannelPlan*, int, FormatChannelResult*, bool);
  uint32_t startTick_ = 0;
  uint32_t start_ = kNoInk;
  uint32_t end_ = 0;
  bool clearPending_ = true;  // the image is still to be zeroed
  Entry entries_[kMaxEntries];
  int n_ = 0;
  FormatChannelPlan plans_[kMaxEntries];
  int plansUsed_ = 0;
};

// First plane k below `bound` whose head-1 channel is c mod 8; -1 for none.
int MapPlane(const FormatInfo* info, int c, int bound) {
  for (int k = 0; k < bound && k < 8; ++k)
    if (info->head1chan[k] == (c & 7)) return k;
  return -1;
}

// The buffer of plane k: configuration 10 prints planes 0 to 3 only; the
// six-buffer members have buffers 0 to 5.
const uint8_t* PlaneBuffer(uint8_t* const* pass, int k, bool c10) {
  if (k < 0) return nullptr;
  if (c10 && k > 3) return nullptr;
  if (k > 5) return nullptr;
  return pass[k];
}

// Writes the extent with the one-head end adjustment of the UV offset.
void FinishOneHead(OneHeadRun& run, uint32_t* start, uint32_t* end, uint32_t emptyStart,
                   const char* adjustLog) {
  // An end of 0 means no channel inked. emptyStart chooses what start then reports: kNoInk for DX5
  // and the first four-colour member, 0 for the others.
  if (run.end() == 0) {
    *start = emptyStart;
    *end = 0;
    return;
  }
  uint32_t s = run.start(), e = run.end();
  const bool uv = Zorn_UVOffsetOf(Zorn_JobView()) == 1;
  // On a two-head board the UV shift uses channels 13 and 0. On one head it depends on the head
  // selection: 1 uses 13 and 8, 2 uses 5 and 0, and any other selection leaves the extent
  // unshifted.
  if (Zorn_BoardHeadNumOf(Zorn_JobView()) == 2) {
    if (uv) {
      s += static_cast<uint32_t>(ChanOffset(13, 0));
      e += static_cast<uint32_t>(ChanOffset(0, 0));
    }
    if (adjustLog) LogPrintf(adjustLog, s, e);
  } else if (uv) {
    const uint8_t sel = Zorn_HeadSelOf(Zorn_JobView());
    if (sel == 1) {
      s += static_cast<uint32_t>(ChanOffset(13, 0));
      e += static_cast<uint32_t>(ChanOffset(8, 0));
    } else if (sel == 2) {
      s += static_cast<uint32_t>(ChanOffset(5, 0));
      e += static_cast<uint32_t>(ChanOffset(0, 0));
    }
  }
  *start = s;
  *end = e;
}

// Head selection 1 prints on channels 8 to 13; any other selection prints on channels 0 to 5.
int ChannelBase() { return Zorn_HeadSelOf(Zorn_JobView()) == 1 ? 8 : 0; }

// The four-colour members nothing selects.
void FourColors(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info, uint32_t* start,
                uint32_t* end, uint32_t emptyStart) {
  *start = emptyStart;
  *end = 0;
  OneHeadRun run(swath, info);
  LogPrintf("LINEWIDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD:%d bit:%d \n", info->bytesperline, info->bits);
  const int base = ChannelBase();
  for (int i = 0; i < 6; ++i) {
    const int c = i + base;
    // The plane search is bounded by 6, not by info->colors.
    const int k = MapPlane(info, c, 6);
    LogPrintf("color:%d, chan: %d, colorbit:%x\n", k, c, 1u << (info->chanbit[c & 7] & 7));
    // off0Zero is false here, so each channel keeps its own direction-0 offset and no UV shift
    // follows.
    run.Channel(c, k, PlaneBuffer(pass, k, false), 0, 1, 0, kHeadNozzles, false);
  }
  if (run.end() == 0) {
    *start = emptyStart;
    *end = 0;
  } else {
    *start = run.start();
    *end = run.end();
  }
  LogPrintf("Zorn_FormatProcess180 FourColors Use ticks: %d\n", run.Ticks());
}

}  // namespace

void Zorn_FormatProcess180(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                           uint32_t* start, uint32_t* end) {
  LogPrintf("ENTER-FORMAT-Zorn_FormatProcess180");
  OneHeadRun run(swath, info);
  LogPrintf("LINEWIDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD:%d bit:%d \n", info->bytesperline, info->bits);
  *start = 0;
  *end = 0;
  const uint8_t s = Zorn_WcSeqOf(Zorn_JobView());
  const uint8_t w = Zorn_WcSetOf(Zorn_JobView());
  const uint8_t config = Zorn_ChanConfigOf(Zorn_JobView());
  const bool c10 = config == 10;
  const bool uv = Zorn_UVOffsetOf(Zorn_JobView()) == 1;
  const int base = ChannelBase();
  for (int i = 0; i < 6; ++i) {
    const int c = i + base;
    // A channel no plane maps to is recorded as empty under plane number info->colors.
    const int k = MapPlane(info, c, info->colors);
    if (k < 0) {
      run.Empty(info->colors, c);  // no plane prints on this channel
      continue;
    }
    uint16_t a = 0, b = kHeadNozzles;
    if (config == 3) {
      // With cut dots of 1, h is 45. Under set 0 with order 0, colour planes take nozzles [45, 90)
      // and light planes take [90, 135); order 1 swaps the two. Set 2 prints only colour planes,
      // set 1 only light ones, and any other set prints nothing.
      const uint16_t h = static_cast<uint16_t>(90u >> std::min<uint8_t>(Zorn_CutDotsOf(Zorn_JobView()), 7));
      const bool colour = k <= 3;
      if (w == 0) {
        const bool low = (s == 1) ? !colour : colour;  // [90 - h, 90)
        a = low ? static_cast<uint16_t>(90 - h) : 90;
        b = low ? 90 : static_cast<uint16_t>(90 + h);
      } else if (w == 2) {
        if (k > 3) continue;
      } else if (w == 1) {
        if (k <= 3) continue;
      } else {
        continue;
      }
      // In configuration 3, colour planes print only when layerpass is 1.
      if (colour && info->layerpass != 1) continue;
    }
    const uint8_t* buf = PlaneBuffer(pass, k, c10);
    // Planes outside the buffers are skipped without an entry. A missing buffer for a plane in
    // range is still recorded, as an empty channel.
    if (!buf && (k > 5 || (c10 && k > 3))) continue;
    LogPrintf("color:%d, chan: %d, colorbit:%x\n", k, c, 1u << (info->chanbit[c & 7] & 7));
    // With a UV offset, off0 is 0 because FinishOneHead adds the offsets to the whole extent
    // instead.
    run.Channel(c, k, buf, 0, 1, a, b, uv);
  }
  FinishOneHead(run, start, end, 0, "Zorn_FormatProcess180:%d,%d\n");
  LogPrintf("Zorn_FormatProcess180 6 Use ticks: %d\n", run.Ticks());
}

void Zorn_FormatProcess360_DX5(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                               uint32_t* start, uint32_t* end) {
  LogPrintf("Zorn_GetHeadSel:%d\n", Zorn_HeadSelOf(Zorn_JobView()));
  OneHeadRun run(swath, info);
  *start = kNoInk;
  *end = 0;
  const bool c10 = Zorn_ChanConfigOf(Zorn_JobView()) == 10;
  const bool uv = Zorn_UVOffsetOf(Zorn_JobView()) == 1;
  const int base = ChannelBase();
  for (int i = 0; i < 6; ++i) {
    const int c = i + base;
    LogPrintf("chanoffset:%d, chan:%d\n", ChanOffset(c, info->dir), c);
    const int k = MapPlane(info, c, 6);
    if (k < 0) {
      run.Empty(6, c);
      continue;
    }
    const uint8_t* buf = PlaneBuffer(pass, k, c10);
    if (!buf) continue;  // a plane configuration 10 does not print
    // Outside configuration 10, even channels read rows 1, 3, 5 and so on, and odd channels read
    // rows 0, 2, 4, every second row. Configuration 10 reads every row from row 0.
    const uint32_t firstRow = (c & 1) == 0 && !c10 ? 1 : 0;
    run.Channel(c, k, buf, firstRow, c10 ? 1 : 2, 0, kHeadNozzles, uv);
  }
  FinishOneHead(run, start, end, kNoInk, nullptr);
  LogPrintf("Zorn_FormatProcess360 DX5 Use ticks: %d\n", run.Ticks());
}

void Zorn_FormatProcess180_FourColors(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                                      uint32_t* start, uint32_t* end) {
  FourColors(pass, swath, info, start, end, kNoInk);
}

void Zorn_FormatProcess180_FourColorsB(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                                       uint32_t* start, uint32_t* end) {
  FourColors(pass, swath, info, start, end, 0);
}

// --- byte-offset-table routines --------------------------------------------------

namespace {

// Entry e of channel c's table for the swath's direction, or false when the
// table is not built or e lies past it.
bool TableEntry(int c, uint8_t dir, uint64_t e, uint64_t* out) {
  // A nonzero direction selects the second set of tables; the channel is taken mod 16.
  const uint32_t* t = gByteOffsetTable[dir ? 1 : 0][c & 15];
  if (!t || e >= MAX_SLICE_NUMBER) return false;
  *out = t[e];
  return true;
}

struct Extent {
  uint32_t start = kNoInk;
  uint32_t end = 0;
  void Add(uint32_t s, uint32_t e) {
    start = std::min(start, s);
    end = std::max(end, e);
  }
};

// An uninked swath reports 0 for both start and end, not kNoInk.
void WriteExtent(const Extent& x, uint32_t* start, uint32_t* end) {
  if (x.end == 0) {
    *start = 0;
    *end = 0;
  } else {
    *start = x.start;
    *end = x.end;
  }
}

// One channel through its table. words: 16-bit output (two-head layout),
// else bytes. Returns true when inked.
bool TableChannel(uint8_t* image, uint32_t imageBytes, const FormatInfo* info, const uint8_t* buf, int c,
                  uint32_t firstRow, uint32_t rows, bool words, bool bitPerDot, Extent* x) {
  if (!buf || !image) return false;
  const uint32_t bpl = info->bytesperline;
  const uint32_t off0 = static_cast<uint32_t>(ChanOffset(c, 0));
  // Word output uses chanbit's low four bits of c mod 16 as a 16-bit mask; byte output uses three
  // bits of c mod 8.
  const uint16_t bit = static_cast<uint16_t>(1u << (words ? (info->chanbit[c & 15] & 15) : (info->chanbit[c & 7] & 7)));
  bool inked = false;
  uint32_t lo = kNoInk, hi = 0;
  for (uint32_t n = 0; n < rows; ++n) {
    // The channel reads every second row from firstRow; n counts the nozzle.
    const uint64_t r = uint64_t{firstRow} + 2ull * n;
    // The channel stops at the first row that would end past the pass buffer.
    if ((r + 1) * bpl > gPassBufBytes) break;
    const uint8_t* row = buf + r * bpl;
    for (uint32_t p = 0; p < bpl; ++p) {
      const uint8_t v = row[p];
      if (!v) continue;
      for (uint32_t d = 0; d < 4; ++d) {
        // Each byte holds four 2-bit dots, the first in the top two bits; dot position 4p + d
        // indexes the channel's table.
        const uint8_t dot = static_cast<uint8_t>((v >> (6 - 2 * d)) & 3);
        if (!dot) continue;
        uint64_t e;
        if (!TableEntry(c, info->dir, 4ull * p + d, &e)) continue;
        if (words) {
          // A dot's high bit goes into word e + n and its low bit into the word kColumnBlockWords
          // further on; both words must fit in the image.
          const uint64_t hiWord = e + n, loWord = hiWord + kColumnBlockWords;
          if ((loWord + 1) * 2 > imageBytes) continue;
          uint16_t* wv = reinterpret_cast<uint16_t*>(image);
          if (dot & 2) wv[hiWord] = static_cast<uint16_t>(wv[hiWord] | bit);
          if (dot & 1) wv[loWord] = static_cast<uint16_t>(wv[loWord] | bit);
        } else if (bitPerDot) {
          // For example, an entry of 10 on row 3 sets byte 5 + 1 = 6.
          const uint64_t at = e / 2 + r / 2;
          if (at >= imageBytes) continue;
          image[at] = static_cast<uint8_t>(image[at] | bit);
        }
        // A dot counts as ink even when neither output form wrote it.
        inked = true;
        const uint32_t pos = 4 * p + d;
        lo = std::min(lo, pos);
        hi = std::max(hi, pos);
      }
    }
  }
  if (inked) {
    // The span is worked out from the lowest and highest dot positions inked, at step 1.
    const ChannelSpan span = Zorn_ChannelSpan(static_cast<int32_t>(off0), ChanOffset(c, info->dir), info->dir,
                                              gPrintSliceNum, lo, hi, 1);
    x->Add(span.first, span.last);
  }
  return inked;
}

}  // namespace

void Zorn_FormatProcessTable1H(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                               uint32_t* start, uint32_t* end) {
  const uint32_t t0 = platform::GetTickCount();
  const uint32_t bytes = ImageBytes(info);
  if (swath) std::memset(swath, 0, bytes);
  Extent x;
  // Only 2-bit data is formatted; any other depth leaves the cleared swath and reports 0, 0.
  if (info->bits == 2) {
    const int add = Zorn_HeadSelOf(Zorn_JobView()) == 1 ? 8 : 0;
    for (int k = 0; k < info->colors && k < 6; ++k) {
      // Each plane prints on two channels of the same head, its head1chan and its head2chan
      // entries, shifted by 8 for head selection 1.
      const int chans[2] = {info->head1chan[k] + add, info->head2chan[k] + add};
      for (int j = 0; j < 2; ++j) {
        const int c = chans[j];
        const uint32_t first = (c & 1) == 0 ? 1 : 0;
        // Rows from first to nozzles - 1, stepping by 2. For 180 nozzles, first = 1 gives 90 rows
        // (1 to 179) and first = 0 also gives 90 (0 to 178).
        const uint32_t rows = info->nozzles > first ? (info->nozzles - first + 1) / 2 : 0;
        if (!TableChannel(swath, bytes, info, pass[k], c, first, rows, false, true, &x))
          LogPrintf(j == 0 ? "COLOR:%d 1CHAN:%d empty\n" : "COLOR:%d 2CHAN:%d empty\n", k, c);
      }
    }
  }
  WriteExtent(x, start, end);
  LogPrintf("Use ticks: %d\n", platform::GetTickCount() - t0);
}

void Zorn_FormatProcessTable2H(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                               uint32_t* start, uint32_t* end) {
  const uint32_t t0 = platform::GetTickCount();
  const uint32_t bytes = ImageBytes(info);
  if (swath) std::memset(swath, 0, bytes);
  Extent x;
  if (info->bits == 2) {
    for (int k = 0; k < info->colors && k < 6; ++k) {
      for (int head = 0; head < 2; ++head) {
        // Head 1's channels are 8 higher than head 0's, and its rows start 360 further into the
        // pass buffer.
        const int chans[2] = {info->head1chan[k] + 8 * head, info->head2chan[k] + 8 * head};
        for (int j = 0; j < 2; ++j) {
          const int c = chans[j];
          const uint32_t first = ((c & 1) == 0 ? 1 : 0) + 360u * head;
          if (!TableChannel(swath, bytes, info, pass[k], c, first, kHeadNozzles, true, false, &x))
            LogPrintf(j == 0 ? "COLOR:%d 1CHAN:%d empty\n" : "COLOR:%d 2CHAN:%d empty\n", k, c);
        }
      }
    }
  }
  WriteExtent(x, start, end);
  LogPrintf("Use ticks: %d\n", platform::GetTickCount() - t0);
}

void Zorn_FormatProcessTablePair(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                                 uint32_t* start, uint32_t* end) {
  const uint32_t t0 = platform::GetTickCount();
  const uint32_t bytes = ImageBytes(info);
  if (swath) std::memset(swath, 0, bytes);
  Extent x;
  const uint32_t bpl = info->bytesperline;
  for (int k = 0; k < info->colors && k < 6; ++k) {
    const uint8_t* buf = pass[k];
    if (!buf || !swath) continue;
    const int a = info->head1chan[k], b = info->head2chan[k];
    // The plane's two channels are sorted by the parity of their number, whichever table entry
    // each came from.
    const int even = (a & 1) == 0 ? a : b, odd = (a & 1) == 0 ? b : a;
    bool inked = false;
    uint32_t lo = kNoInk, hi = 0;
    for (uint32_t n = 0; n < kHeadNozzles; ++n) {
      // Every row is read here, with n as the nozzle; rows past the pass buffer end the plane.
      if (uint64_t{n + 1} * bpl > gPassBufBytes) break;
      const uint8_t* row = buf + uint64_t{n} * bpl;
      for (uint32_t p = 0; p < bpl; ++p) {
        const uint8_t v = row[p];
        if (!v) continue;
        for (uint32_t d = 0; d < 4; ++d) {
          const uint8_t dot = static_cast<uint8_t>((v >> (6 - 2 * d)) & 3);
          if (!dot) continue;
          const bool evenDot = (d & 1) == 0;
          // In direction 0, even dots go to the odd channel and odd dots to the even channel; the
          // other direction swaps them.
          const int c = (info->dir == 0) == evenDot ? odd : even;
          uint64_t e;
          // Two neighbouring dots share one table entry. For example, byte 1 dot 3 uses entry 7 /
          // 2 = 3.
          if (!TableEntry(c, info->dir, (4ull * p + d) / 2, &e)) continue;
          // The high bit goes at e + n and the low bit kHeadNozzles bytes further on; the low byte
          // must lie inside the image.
          const uint64_t hiAt = e + n, loAt = hiAt + kHeadNozzles;
          if (loAt >= bytes) continue;
          const uint8_t bit = static_cast<uint8_t>(1u << (info->chanbit[c & 7] & 7));
          if (dot & 2) swath[hiAt] = static_cast<uint8_t>(swath[hiAt] | bit);
          if (dot & 1) swath[loAt] = static_cast<uint8_t>(swath[loAt] | bit);
          inked = true;
          // lo and hi track bytes, not dots, so the span below doubles them and uses step 2.
          lo = std::min(lo, p);
          hi = std::max(hi, p);
        }
      }
    }
    if (inked) {
      // Both channels' dots.
      for (const int c : {even, odd}) {
        const ChannelSpan span = Zorn_ChannelSpan(ChanOffset(c, 0), ChanOffset(c, info->dir), info->dir,
                                                  gPrintSliceNum, 2 * lo, 2 * hi, 2);
        x.Add(span.first, span.last);
      }
    }
  }
  WriteExtent(x, start, end);
  LogPrintf("swathstart:%d swathend:%d\n", *start, *end);
  LogPrintf("Use ticks: %d\n", platform::GetTickCount() - t0);
}
