#include "engine/pipeline/format_2head.h"

#include <QtGlobal>
#include <algorithm>
#include <cstring>

#include "engine/passes/strip_buffers.h"
#include "engine/pipeline/channel_map.h"
#include "engine/pipeline/format_1head.h"
#include "engine/pipeline/format_kernel.h"
#include "engine/pipeline/job_plan.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/pipeline/swath_fill.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/job_record.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"
#include "platform/tick.h"

uint32_t gSwathImageBytes = 0;
bool gSwathImagePacked = false;
bool gSwathImageTraded = false;


namespace {

constexpr uint32_t kNoInk = 0xFFFFFFFFu;

// One call of a member: the image, the format block and the extent so far.
class FormatRun {
 public:
  // clear: the image starts blank. It is zeroed by the first sweep of the
  // kernel (each part just before it is written, while in cache), or here
  // at the end when nothing was formatted.
  FormatRun(uint8_t* swath, const FormatInfo* info, bool clear = true)
      : image_(swath),
        info_(info),
        startTick_(platform::GetTickCount()),
        clearPending_(clear && swath),
        packed_(gSwathImagePacked) {
    xdpi_ = gJobProp.XDPI;
    uv_ = Zorn_UVOffsetOf(Zorn_JobView()) == 1;
  }
  ~FormatRun() { ClearIfPending(); }
  FormatRun(const FormatRun&) = delete;
  FormatRun& operator=(const FormatRun&) = delete;

  // Formats head channel c from pass buffer `buf` (plane k for the logs):
  // nozzle a reads row firstRow, each further nozzle rowStep rows further.
  // off0Zero: the channel extent always uses offset 0. The channels are
  // collected here and formatted together in Finish (one sweep of the
  // image); their log lines come out there in the order of the calls.
  void Channel(int c, int k, const uint8_t* buf, uint32_t firstRow, uint32_t rowStep,
               uint16_t a = 0, uint16_t b = kHeadNozzles, bool off0Zero = false) {
    Entry e;
    e.c = c;
    e.k = k;
    e.bit = info_->chanbit[c & 15];
    e.color = true;
    if (buf) {
      e.off = Zorn_GetChanOffset(c, xdpi_, info_->dir, Zorn_JobSetup());
      e.relative = uv_ || off0Zero;
      e.off0 = e.relative ? 0 : Zorn_GetChanOffset(c, xdpi_, 0, Zorn_JobSetup());
      const FormatChannelPlan plan = ChannelPlan(info_, buf, firstRow, rowStep, a, b, e.bit, e.off);
      if (plan.src < plan.srcEnd) {
        if (n_ == kMaxEntries) Flush();
        plans_[plansUsed_] = plan;
        e.plan = plansUsed_++;
      }
    }
    Add(e);
  }

  void Empty(int k, int c) {
    Entry e;
    e.c = c;
    e.k = k;
    Add(e);
  }

  // Formats the collected channels, logs them, and writes the results:
  // emptyStart when nothing was inked; with the UV offset on (and adjust
  // set) the ends move by the offsets of channels 13 and 0.
  void Finish(uint32_t* start, uint32_t* end, uint32_t emptyStart, bool adjust, const char* name) {
    Flush();
    if (end_ == 0) {
      *start = emptyStart;
      *end = 0;
    } else {
      uint32_t s = start_, e = end_;
      if (adjust) {
        s += static_cast<uint32_t>(Zorn_GetChanOffset(13, xdpi_, 0, Zorn_JobSetup()));
        e += static_cast<uint32_t>(Zorn_GetChanOffset(0, xdpi_, 0, Zorn_JobSetup()));
      }
      *start = s;
      *end = e;
    }
    LogPrintf("%s Use ticks: %d\n", name, platform::GetTickCount() - startTick_);
  }

  bool uv() const { return uv_; }

 private:
  uint8_t* image_;
  const FormatInfo* info_;
  uint32_t startTick_;
  bool clearPending_;  // the image is still to be zeroed
  bool packed_;        // the image is written packed
  uint32_t xdpi_ = 0;
  bool uv_ = false;
  uint32_t start_ = kNoInk;
  uint32_t end_ = 0;

  // A call of Channel or Empty, kept for Finish.
  struct Entry {
    int c = 0, k = 0;
    uint8_t bit = 0;
    bool color = false;  // a Channel call: logs its colour line first
    int plan = -1;       // its plan, -1 when it formats nothing
    int32_t off = 0, off0 = 0;
    bool relative = false;  // the extent is taken from column 0 (Finish may move it)
  };
  // Every member formats each of the 12 channels at most twice.
  static constexpr int kMaxEntries = 32;
  void Add(const Entry& e) {
    if (n_ == kMaxEntries) Flush();
    entries_[n_++] = e;
  }
  // Formats the channels collected so far and logs every call in order.
  void Flush() {
    FormatChannelResult results[kMaxEntries];
    const uint32_t imageBytes = std::min(info_->swathsize, gSwathImageBytes);
    if (image_ && plansUsed_) {
      (packed_ ? FormatChannelsPacked : FormatChannels)(image_, imageBytes, plans_, plansUsed_, results,
                                                         clearPending_);
      clearPending_ = false;
    }
    ClearIfPending();
    for (int i = 0; i < n_; ++i) {
      const Entry& e = entries_[i];
      if (e.color) LogPrintf("color:%d, chan: %d, colorbit:%x\n", e.k, e.c, 1u << e.bit);
      AddChannelExtent(e.plan < 0 || !image_ ? nullptr : &results[e.plan], e.k, e.c, e.off, e.off0, e.relative,
                       info_->dir, &start_, &end_);
    }
    n_ = 0;
    plansUsed_ = 0;
  }
  void ClearIfPending() {
    const uint32_t imageBytes = std::min(info_->swathsize, gSwathImageBytes);
    if (clearPending_) std::memset(image_, 0, packed_ ? PackedSize8To6bit(imageBytes) : imageBytes);
    clearPending_ = false;
  }
  Entry entries_[kMaxEntries];
  int n_ = 0;
  FormatChannelPlan plans_[kMaxEntries];
  int plansUsed_ = 0;
};

void LogMaps(const FormatInfo* info) {
  for (int i = 0; i < 6; ++i)
    LogPrintf("<<%d>> C1:%d C2:%d\n", i, info->head1chan[i], info->head2chan[i]);
}

// First plane k below `bound` whose head-1 channel is c mod 8; -1 for none.
int MapPlane(const FormatInfo* info, int c, int bound) {
  for (int k = 0; k < bound && k < 8; ++k)
    if (info->head1chan[k] == (c & 7)) return k;
  return -1;
}

// Plane k of the full channel number over either head's map.
int MapPlaneEither(const FormatInfo* info, int c, int bound) {
  for (int k = 0; k < bound && k < 8; ++k)
    if (info->head1chan[k] == c || info->head2chan[k] == c) return k;
  return -1;
}

uint8_t Code(const FormatInfo* info, int c) { return info->whiteinkorder[(5 - c) & 7]; }

const uint8_t* Buf(uint8_t* const* pass, int index, int count) {
  return (index >= 0 && index < count) ? pass[index] : nullptr;
}

// Nozzle range of the white plan: cut 1 gives head 2 [0, 90) and head 1
// [90, 180), cut 2 [0, 45) and [135, 180); swapped between the heads when
// swap is set; any other cut formats every nozzle.
void CutRange(uint8_t cut, bool head2, bool swap, uint16_t* a, uint16_t* b) {
  if (cut != 1 && cut != 2) return;
  const uint16_t span = cut == 1 ? 90 : 45;
  const bool upper = head2 == swap;
  *a = upper ? static_cast<uint16_t>(kHeadNozzles - span) : 0;
  *b = upper ? kHeadNozzles : span;
}

constexpr int kChannels[12] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13};
constexpr int kChannelsDown[12] = {13, 12, 11, 10, 9, 8, 5, 4, 3, 2, 1, 0};

}  // namespace

void Zorn_FormatProcess2H180(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                             uint32_t* start, uint32_t* end) {
  LogPrintf("ENTER-FORMAT-Zorn_FormatProcess2H180");
  *start = 0;
  *end = 0;
  FormatRun run(swath, info);
  LogMaps(info);
  for (int c : kChannels) {
    const int k = MapPlane(info, c, std::min<int>(info->colors, 6));
    if (k < 0) {
      run.Empty(info->colors, c);  // no plane prints on this channel
      continue;
    }
    run.Channel(c, k, pass[k], c > 7 ? kHeadNozzles : 0, 1);
  }
  run.Finish(start, end, 0, run.uv(), "Zorn_FormatProcess2H180");
}

void Zorn_FormatProcess2H180_Sbs(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                                 uint32_t* start, uint32_t* end) {
  LogPrintf("ENTER-FORMAT-Zorn_FormatProcess2H180");
  *start = 0;
  *end = 0;
  FormatRun run(swath, info);
  LogMaps(info);
  static constexpr int kPlane[14] = {5, 5, 4, 4, 3, 3, -1, -1, 2, 2, 1, 1, 0, 0};
  // Each plane has a staggered pair of channels on one head, and the band
  // holds the pass's two adjacent phases (rows 0 to 179 the lower image row,
  // 180 to 359 the row above it): the even channel prints the first half,
  // the odd one the second, so every row prints once. (Reading rows 0 to 179
  // on both channels of head 1 and 180 to 359 on both of head 2 printed each
  // row of a plane twice or not at all.)
  for (int c : kChannels) {
    const int k = kPlane[c];
    run.Channel(c, k, pass[k], (c & 1) ? kHeadNozzles : 0, 1);
  }
  run.Finish(start, end, 0, run.uv(), "Zorn_FormatProcess2H180_Sbs");
}

void Zorn_FormatProcess2H180WC(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                               uint32_t* start, uint32_t* end) {
  LogPrintf("ENTER-FORMAT-Zorn_FormatProcess2H180WC");
  *start = 0;
  *end = 0;
  FormatRun run(swath, info);
  LogMaps(info);
  for (int c : kChannels) {
    if (c < 8) {
      if (info->layerpass != 1) continue;
      const int k = MapPlane(info, c, 6);
      if (k < 0) {
        run.Empty(6, c);
        continue;
      }
      if (k == 4 || k == 5) continue;
      run.Channel(c, k, pass[k], 0, 1);
    } else {
      if (Code(info, c) != 6) continue;
      run.Channel(c, 4, pass[4], 0, 1);
    }
  }
  run.Finish(start, end, 0, run.uv(), "Zorn_FormatProcess2H180");
}

void Zorn_FormatProcess2H_DX5(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                              uint32_t* start, uint32_t* end) {
  *start = kNoInk;
  *end = 0;
  FormatRun run(swath, info);
  LogMaps(info);
  const bool c10 = Zorn_ChanConfigOf(Zorn_JobView()) == 10;
  int firstC = 0, firstM = 0;  // per head: channels that took plane 1 and 2
  int firstK = 0, firstY = 0;  // per head: channels that took plane 0 and 3
  for (int c : kChannels) {
    if (c == 0 || c == 8) firstC = firstM = firstK = firstY = 0;
    const int k = c < 8 ? info->colorlist[11 - c] : info->colorlist[13 - c];
    const uint32_t head2Row = c > 7 ? 180 : 0;
    // Four colours on two plain heads (configurations 0 and 10) print at the
    // 180-row pitch: the pass holds one 180-row half per head, each half one
    // phase of the pass (head 1 rows 0 to 179, head 2 rows 180 to 359), and
    // a channel reads its half row by row from the top. A plane with a
    // second channel on the head (0 and 3: the colour list gives K and Y two
    // channels on one head and none on the other) prints the other head's
    // half there, so every row of every plane prints once.
    bool use = false;
    bool otherHalf = false;
    if (k == 0) use = true, otherHalf = firstK++ != 0;
    else if (k == 3) use = true, otherHalf = firstY++ != 0;
    else if (k == 1) use = firstC++ == 0;
    else if (k == 2) use = firstM++ == 0;
    if (c10) qDebug("color %d %d", firstC, firstM);
    if (!use) continue;
    run.Channel(c, k, pass[k], otherHalf ? 180 - head2Row : head2Row, 1);
  }
  run.Finish(start, end, kNoInk, run.uv(), "Zorn_FormatProcess2H_DX5");
}

namespace {

// The white plan: one head prints the colours, the other white.
void WhitePlan(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info, uint32_t* start,
               uint32_t* end, bool dx5) {
  *start = dx5 ? kNoInk : 0;
  *end = 0;
  FormatRun run(swath, info);
  LogMaps(info);
  const uint8_t s = Zorn_WcSeqOf(Zorn_JobView());
  const int32_t y = Zorn_YSameOf(Zorn_JobView());
  const uint8_t w = Zorn_WcSetOf(Zorn_JobView());
  const uint8_t cut = Zorn_CutDotsOf(Zorn_JobView());
  const bool reversed = s == 1 && y != 1;
  const bool swapRanges = y == 1 && s == 1;
  for (int c : kChannels) {
    const bool head2 = c > 7;
    const bool whiteHead = reversed ? !head2 : head2;
    int k = MapPlane(info, c, dx5 ? 6 : info->colors);
    if (whiteHead) {
      if (Code(info, c) == 10) continue;
      if (w == 2 || w == 3 || w == 4) continue;
      k = (c & 7) <= 2 ? 7 : 6;
      if (info->colors < (dx5 ? 5 : 6)) continue;
    } else {
      if (info->layerpass != 1) continue;
      if (w == 1 || w == 3 || w == 4) continue;
      if (k < 0) {
        run.Empty(info->colors, c);
        continue;
      }
    }
    uint16_t a = 0, b = kHeadNozzles;
    CutRange(cut, head2, swapRanges, &a, &b);
    int bufIndex = k;
    if (dx5) {
      // White and four colours print at the 180-row pitch, one row per
      // nozzle like the six-colour form. The colour head's planes 4 and 5
      // would repeat C and M on the same rows: they print nothing. The
      // white planes come from buffers 4 and 5.
      if (!whiteHead && k > 3) {
        run.Empty(k, c);
        continue;
      }
      static constexpr int kDx5Buf[8] = {0, 1, 2, 3, 1, 2, 4, 5};
      bufIndex = kDx5Buf[k & 7];
    }
    run.Channel(c, k, Buf(pass, bufIndex, 8), 0, 1, a, b);
  }
  run.Finish(start, end, dx5 ? kNoInk : 0, run.uv(),
             dx5 ? "Zorn_FormatProcess2H360_FourColors_White" : "Zorn_FormatProcess2H360_SixColors_White");
}

}  // namespace

void Zorn_FormatProcess2H360_FourColors_White_DX5(uint8_t* const* pass, uint8_t* swath,
                                                  const FormatInfo* info, uint32_t* start,
                                                  uint32_t* end) {
  LogPrintf("ENTER-FORMAT-Zorn_FormatProcess2H360_FourColors_White_DX5");
  WhitePlan(pass, swath, info, start, end, true);
}

void Zorn_FormatProcess2H360_SixColors_White(uint8_t* const* pass, uint8_t* swath,
                                             const FormatInfo* info, uint32_t* start, uint32_t* end) {
  LogPrintf("ENTER-FORMAT-Zorn_FormatProcess2H360_SixColors_White");
  WhitePlan(pass, swath, info, start, end, false);
}

void Zorn_FormatProcess2H90_UV_Right(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                                     uint32_t* start, uint32_t* end) {
  *start = kNoInk;
  *end = 0;
  FormatRun run(swath, info);
  const uint8_t cfg = Zorn_ChanConfigOf(Zorn_JobView());
  const uint8_t s = Zorn_WcSeqOf(Zorn_JobView());
  const uint8_t w = Zorn_WcSetOf(Zorn_JobView());
  const uint8_t L1 = info->layerpass;
  const int runs = (cfg == 4 && s != 1) || cfg == 5 ? 2 : 1;
  uint16_t a = 0, b = kHeadNozzles;
  auto range = [&](uint16_t from, uint16_t to) { a = from; b = to; };
  enum Limit { kNone, kWhite, kVarnish, kGlue, kFirst };
  for (int r = 0; r < runs; ++r) {
    for (int c : kChannelsDown) {
      const bool head2 = c > 7;
      const int ch = c & 7;
      const uint8_t code = Code(info, c);
      const int map = MapPlane(info, c, 6);
      int k = -1;
      Limit limit = kNone;
      switch (cfg) {
        case 4:
          if (!head2) {
            k = map;
            if (k == 4 || k == 5) {
              if (s == 1) { k = -2; break; }
              k += 2;
              range(0, 90);
            } else {
              range(s == 1 ? 0 : 90, kHeadNozzles);
            }
            if (k == 6 || k == 7) limit = kVarnish;
            else if (k >= 0 && k <= 3) limit = kFirst;
          } else {
            if (code == 10) { k = -2; break; }
            const bool upper = ch >= 3;  // channels 11 to 13
            if (s == 1) {
              k = upper ? 4 : 5;
              range(0, kHeadNozzles);
            } else if (r == 0) {
              k = upper ? 4 : 5;
              upper ? range(90, 180) : range(0, 90);
            } else {
              k = upper ? 5 : 4;
              upper ? range(0, 90) : range(90, 180);
            }
            limit = kWhite;
          }
          break;
        case 5:
          if (!head2) {
            if (code == 10 || s == 1) { k = -2; break; }
            const bool upper = ch >= 3;
            if (r == 0) {
              k = upper ? 6 : 7;
              upper ? range(90, 180) : range(0, 90);
            } else {
              k = upper ? 7 : 6;
              upper ? range(0, 90) : range(90, 180);
            }
            limit = kVarnish;
          } else {
            k = map;
            if (k == 4 || k == 5) { range(90, 180); limit = kWhite; }
            else if (k >= 0) { range(0, 90); limit = kFirst; }
          }
          break;
        case 6:
          if (!head2) {
            k = map;
            if (k == 4 || k == 5) {
              if (s == 1) { k = -2; break; }
              k = 5;
              range(0, 90);
              limit = kVarnish;
            } else if (k >= 0) {
              range(90, 180);
              limit = kFirst;
            }
          } else {
            if (code == 11) { k = 6; range(90, 180); limit = kGlue; }
            else if (code == 6) { k = 4; range(0, 90); limit = kWhite; }
            else k = -2;
          }
          break;
        case 7:
          if (!head2) {
            k = map;
            if (s != 1) {
              if (code == 10) { k = -2; break; }
              if (k == 4 || k == 5) range(90, 180);
              else if (k >= 0) range(0, 90);
            }
            if (k == 4 || k == 5) limit = kVarnish;
            else if (k >= 0 && k <= 3) limit = kFirst;
          } else {
            if (ch >= 3) { k = 6; range(90, 180); }
            else { k = 7; range(0, 90); }
            limit = kGlue;
          }
          break;
        case 8:
          if (!head2) {
            if (ch == 4 || ch == 5) {
              k = ch == 4 ? 1 : 0;
              range(90, 180);
              limit = kFirst;
            } else {
              if (s == 1) { k = -2; break; }
              k = (ch & 1) == 0 ? 6 : 7;
              range(0, 90);
              limit = kVarnish;
            }
          } else {
            if (ch == 0 || ch == 1) {
              k = ch == 0 ? 3 : 2;
              range(0, 90);
              limit = kFirst;
            } else {
              k = (ch & 1) == 0 ? 4 : 5;
              range(90, 180);
              limit = kWhite;
            }
          }
          break;
        default:
          k = -2;
          break;
      }
      if (k == -2) continue;  // the plan skips the channel
      if (k < 0) {
        run.Empty(6, c);      // no plane maps to it
        continue;
      }
      if ((limit == kWhite && L1 > info->wmulpass) || (limit == kVarnish && L1 > info->vmulpass) ||
          (limit == kGlue && L1 > info->gmulpass) || (limit == kFirst && L1 != 1)) {
        continue;
      }
      bool keep = true;
      switch (w) {
        case 1: keep = cfg == 6 ? k == 4 : (k == 4 || k == 5); break;
        case 2: keep = k < 4; break;
        case 3:
          keep = (cfg == 4 || cfg == 5 || cfg == 8) ? (k == 6 || k == 7) : cfg == 6 ? k == 5 : false;
          break;
        case 4:
          keep = cfg == 6 ? k == 6 : cfg == 7 ? (k == 6 || k == 7) : false;
          break;
        default: break;
      }
      if (!keep) continue;
      run.Channel(c, k, pass[k], 0, 1, a, b);
    }
  }
  run.Finish(start, end, kNoInk, run.uv(), "Zorn_FormatProcess2H90_UV_Right");
}

// ---- members that nothing selects --------------------------------------------

void Zorn_FormatProcess2H360_Four(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                                  uint32_t* start, uint32_t* end) {
  *start = kNoInk;
  *end = 0;
  FormatRun run(swath, info);
  for (int c : kChannels) {
    const int k = MapPlane(info, c, 6);
    if (k < 0) {
      run.Empty(6, c);
      continue;
    }
    // off0 is kept even with the UV offset on, and no end adjustment
    run.Channel(c, k, pass[k], c > 7 ? kHeadNozzles : 0, 1);
  }
  run.Finish(start, end, kNoInk, false, "Zorn_FormatProcess2H360_Four");
}

void Zorn_FormatProcess2H360_FourB(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                                   uint32_t* start, uint32_t* end) {
  *start = kNoInk;
  *end = 0;
  FormatRun run(swath, info);
  for (int c : kChannels) {
    const int k = MapPlane(info, c, 6);
    if (k < 0) {
      run.Empty(6, c);
      continue;
    }
    run.Channel(c, k, pass[k], c > 7 ? kHeadNozzles : 0, 1, 0, kHeadNozzles, true);
  }
  run.Finish(start, end, 0, true, "Zorn_FormatProcess2H360_Four");
}

void Zorn_FormatProcess2H360_FourColors_White(uint8_t* const* pass, uint8_t* swath,
                                              const FormatInfo* info, uint32_t* start,
                                              uint32_t* end) {
  // The white plan in its DX5 selection, with plane k from buffer k, one row
  // per nozzle and offset 0 for the extents.
  *start = 0;
  *end = 0;
  FormatRun run(swath, info);
  const uint8_t s = Zorn_WcSeqOf(Zorn_JobView());
  const int32_t y = Zorn_YSameOf(Zorn_JobView());
  const uint8_t w = Zorn_WcSetOf(Zorn_JobView());
  const uint8_t cut = Zorn_CutDotsOf(Zorn_JobView());
  const bool reversed = s == 1 && y != 1;
  const bool swapRanges = y == 1 && s == 1;
  for (int c : kChannels) {
    const bool head2 = c > 7;
    const bool whiteHead = reversed ? !head2 : head2;
    int k = MapPlane(info, c, 6);
    if (whiteHead) {
      if (Code(info, c) == 10 || w == 2 || w == 3 || w == 4 || info->colors < 5) continue;
      k = (c & 7) <= 2 ? 7 : 6;
    } else {
      if (info->layerpass != 1 || w == 1 || w == 3 || w == 4) continue;
      if (k < 0) {
        run.Empty(6, c);
        continue;
      }
    }
    uint16_t a = 0, b = kHeadNozzles;
    CutRange(cut, head2, swapRanges, &a, &b);
    run.Channel(c, k, pass[k], 0, 1, a, b, true);
  }
  run.Finish(start, end, 0, false, "Zorn_FormatProcess2H360_FourColors_White");
}

void Zorn_FormatProcess2H360(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                             uint32_t* start, uint32_t* end) {
  *start = 0;
  *end = 0;
  FormatRun run(swath, info);
  for (int c : kChannels) {
    const int k = MapPlaneEither(info, c, std::min<int>(info->colors, 6));
    if (k < 0) {
      run.Empty(info->colors, c);
      continue;
    }
    run.Channel(c, k, pass[k], c > 7 ? kHeadNozzles : 0, 2);
  }
  run.Finish(start, end, 0, false, "Zorn_FormatProcess2H360");
}

void Zorn_FormatProcess2H90_UV_Left(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                                    uint32_t* start, uint32_t* end) {
  *start = kNoInk;
  *end = 0;
  FormatRun run(swath, info, false);  // adds to the image as it stands
  const uint8_t cfg = Zorn_ChanConfigOf(Zorn_JobView());
  const uint8_t w = Zorn_WcSetOf(Zorn_JobView());
  for (int c = 13; c >= 8; --c) {
    if (Code(info, c) == 10) continue;
    int k = MapPlaneEither(info, c, std::min<int>(info->colors, 8));
    if (cfg == 4) k = c <= 10 ? 4 : 5;
    else if (cfg == 6) k = c <= 11 ? 4 : 6;
    else if (cfg == 5) k = info->head1chan[(5 - (c & 7)) & 7];
    uint16_t a = 0, b = kHeadNozzles;
    if (cfg == 4) {
      if (k == 4) a = 90;
      else if (k == 5) b = 90;
      else continue;
    } else if (cfg == 5) {
      if (k == 4 || k == 5) a = 90;
      else b = 90;
    } else if (cfg == 6) {
      if (k == 6 && Zorn_WcSeqOf(Zorn_JobView()) != 1) a = 90;
      else if (k == 4) b = 90;
      else continue;
    }
    bool keep = true;
    switch (w) {
      case 1: keep = (!(cfg == 4 || cfg == 5) || k == 4 || k == 5) && (cfg != 6 || k == 4); break;
      case 2: keep = (cfg != 5 || (k != 4 && k != 5)) && cfg != 4 && cfg != 6; break;
      case 3: keep = cfg != 4 && cfg != 5 && cfg != 6; break;
      case 4: keep = cfg != 4 && cfg != 5 && (cfg != 6 || k == 6); break;
      default: break;
    }
    if (!keep) continue;
    if (k < 0 || k > 7) {
      run.Empty(k, c);
      continue;
    }
    run.Channel(c, k, pass[k], 0, 1, a, b, true);
  }
  run.Finish(start, end, kNoInk, true, "Zorn_FormatProcess2H90_UV_Left");
}

FormatProcessFn Zorn_SelectFormatProcess2H() {
  if (Zorn_HeadCountOf(Zorn_JobView()) != 2) return nullptr;
  const uint8_t cfg = Zorn_ChanConfigOf(Zorn_JobView());
  switch (cfg) {
    case 0: return gFormatInfo.colors == 4 ? Zorn_FormatProcess2H_DX5 : Zorn_FormatProcess2H180;
    case 10: return Zorn_FormatProcess2H_DX5;
    case 9: return Zorn_FormatProcess2H180_Sbs;
    case 1: return Zorn_FormatProcess2H360_FourColors_White_DX5;
    case 2: return Zorn_FormatProcess2H360_SixColors_White;
    case 6: return Zorn_WcSeqOf(Zorn_JobView()) == 1 ? Zorn_FormatProcess2H180WC : Zorn_FormatProcess2H90_UV_Right;
    case 4: case 5: case 7: case 8: return Zorn_FormatProcess2H90_UV_Right;
    default: return Zorn_FormatProcess2H180;
  }
}

FormatChannelPlan ChannelPlan(const FormatInfo* info, const uint8_t* buf, uint32_t firstRow, uint32_t rowStep,
                              uint16_t a, uint16_t b, uint8_t bit, int32_t off) {
  FormatChannelPlan plan;
  plan.src = buf + uint64_t{firstRow} * info->bytesperline;
  plan.srcEnd = buf + gPassBufBytes;
  plan.rowStride = rowStep * info->bytesperline;
  plan.bytesPerLine = info->bytesperline;
  plan.nozzleFirst = a;
  plan.nozzleEnd = b;
  plan.bit = bit;
  plan.dir = info->dir;
  plan.off = off;
  plan.rows = passrows::RowSourceOf(buf);
  plan.rowFirst = firstRow;
  plan.rowStep = rowStep;
  return plan;
}

void AddChannelExtent(const FormatChannelResult* r, int k, int c, int32_t off, int32_t off0, bool relative,
                      uint8_t dir, uint32_t* start, uint32_t* end) {
  if (r != nullptr && r->clipped) LogPrintf("format: chan %d offset %d outside the swath image, cut\n", c, off);
  if (r == nullptr || !r->inked) {
    LogPrintf("COLOR:%d CHAN:%d empty\n", k, c);
    return;
  }
  // A reverse swath's window lies where its own offset put its dots.
  const ChannelSpan span = relative ? ChannelSpan{4 * r->pmin, 4 * r->pmax}
                                    : Zorn_ChannelSpan(off0, off, dir, gPrintSliceNum, 4 * r->pmin, 4 * r->pmax, 4);
  *start = std::min(*start, span.first);
  *end = std::max(*end, span.last);
}

uint32_t Zorn_GetNextExtStart(uint8_t dir, uint32_t newExt0, uint32_t heldExt1) {
  if (Zorn_JobSetup()->PrintDir != 11) return newExt0;
  return dir == 0 ? std::min(newExt0, heldExt1) : std::max(newExt0, heldExt1);
}

FormatProcessFn Zorn_SelectFormatProcess() {
  if (Zorn_HeadCountOf(Zorn_JobView()) == 2) return Zorn_SelectFormatProcess2H();
  if (Zorn_ChanConfigOf(Zorn_JobView()) == 3) return Zorn_FormatProcess180;
  return gFormatInfo.colors == 4 ? Zorn_FormatProcess360_DX5 : Zorn_FormatProcess180;
}
