// Pattern row feeders, the line dispatcher and the colour-of-channel table.
#include "engine/patterns/pattern_feed.h"

#include <array>
#include <cstring>

#include "engine/link/link.h"
#include "engine/patterns/bidi_pattern.h"
#include "engine/patterns/color_align_pattern.h"
#include "engine/patterns/line_test_patterns.h"
#include "engine/patterns/nozzle_patterns.h"
#include "engine/patterns/pattern_line.h"
#include "engine/patterns/spacing_patterns.h"
#include "engine/patterns/step_patterns.h"
#include "engine/patterns/unrequested_patterns.h"
#include "engine/pipeline/channel_map.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"

// Starts as the default order and is replaced by BuildPatternColorOfChan. TakePatternContext
// copies it, so a running job keeps the table it started with.
uint8_t gColorOfChan[6] = {3, 2, 1, 0, 4, 5};

namespace {

// Zero means CurrentTime reads the system clock; any other value is returned in its place.
std::atomic<int64_t> gTestClock{0};

// A null flag never stops a feed.
bool Stopped(const std::atomic<bool>* stop) { return stop && stop->load(); }

// One row buffer per feed, on the feeding thread's stack: a job of any
// height allocates nothing per row.
using RowBuffer = std::array<uint8_t, kPatternLineBufferBytes>;

// The rows of one plane-ordered line; false when the writer refused one.
bool FeedLine(RowBuffer& row, uint8_t id, const JobProp& job, int32_t swathNo, int32_t lineNo,
              const PatternContext& ctx, PatternRowWriter write) {
  const uint32_t bytes = job.BytesPerLine;
  // Each plane's row is zeroed over the job's width before drawing, as DrawPatternLine expects. A
  // -1 from the writer skips the remaining planes. Callers check first that BytesPerLine fits the
  // buffer.
  for (uint32_t plane = 0; plane < job.Colors; ++plane) {
    std::memset(row.data(), 0, bytes);
    DrawPatternLine(row.data(), id, job, swathNo, lineNo, static_cast<int32_t>(plane), bytes, job.VsdMode, ctx);
    if (write(row.data(), static_cast<int32_t>(bytes)) == -1) return false;
  }
  return true;
}

// Feeds Height lines, all with swath number 0. A line too wide for the buffer returns 0 before any
// row is fed. The stop flag is read before each line, so a stop is never acted on between the
// planes of one line.
int FeedRowsOfJob(uint8_t id, const JobProp& job, const PatternContext& ctx, PatternRowWriter write,
                  const std::atomic<bool>* stop) {
  if (job.BytesPerLine > kPatternLineBufferBytes) return 0;
  RowBuffer row;
  for (uint32_t lineNo = 0; lineNo < job.Height; ++lineNo) {
    if (Stopped(stop)) return 0;
    if (!FeedLine(row, id, job, 0, static_cast<int32_t>(lineNo), ctx, write)) return 0;
  }
  return 1;
}

}  // namespace

// head1Chan keeps the low byte of each of the eight entries. colorOfChan is a copy of gColorOfChan
// as it stands now, so a later rebuild does not reach this context.
PatternContext TakePatternContext(const PatternParams& request) {
  PatternContext c;
  c.nozzles = Zorn_GetOutputNozzles();
  c.headSel = Zorn_GetHeadSel();
  c.whiteConfig = Zorn_IsWhiteConfig();
  for (uint8_t n = 0; n < 8; ++n) c.head1Chan[n] = static_cast<uint8_t>(Zorn_GetHead1Chan(n) & 0xFF);
  std::memcpy(c.colorOfChan, gColorOfChan, sizeof c.colorOfChan);
  c.boardQX = Zorn_IsBoardQX();
  c.wcseq = Zorn_GetWcSeqStored();
  c.request = request;
  return c;
}

void BuildPatternColorOfChan() {
  uint8_t order[3];
  {
    // The guard is held only while the three order bytes at offset 69 of the setup record are
    // copied.
    SetupRecordGuard guard;
    std::memcpy(order, reinterpret_cast<const uint8_t*>(&UI_CurSetting) + 69, sizeof order);
  }
  // A colour code the order does not carry takes channel 0.
  uint8_t map1[6] = {}, map2[6] = {};
  Zorn_BuildChanMap6C(order, map1, map2);
  // Every entry starts from its own position, so a position no colour
  // lands on does not keep what the last job left there.
  uint8_t table[6] = {0, 1, 2, 3, 4, 5};
  // For each colour i, position 5 - ch gets i; where two colours share a channel, the later colour
  // wins. For example, map1 = {0,1,2,3,4,5} gives {5,4,3,2,1,0}.
  for (uint8_t i = 0; i < 6; ++i) {
    const uint8_t ch = map1[i] < 6 ? map1[i] : 0;
    LogPrintf("chan:%d, color:%d\n", i, ch);
    table[5 - ch] = i;
  }
  // Values 0 to 3 are then reversed and 4 and 5 are kept, so {5,4,3,2,1,0} becomes {5,4,0,1,2,3}.
  for (int p = 0; p < 6; ++p) {
    if (table[p] <= 3) table[p] = static_cast<uint8_t>(3 - table[p]);
    LogPrintf("gColorOfChan:%d, i:%d\n", table[p], p);
  }
  std::memcpy(gColorOfChan, table, sizeof table);
}

void DrawPatternLine(uint8_t* line, uint8_t id, const JobProp& job, int32_t swathNo, int32_t lineNo,
                     int32_t plane, uint32_t bytesPerLine, uint32_t vsdMode, const PatternContext& ctx) {
  // The raw buffer is wrapped with the job's width. Pattern 28 picks between its two step
  // fine-tune layouts by boardQX.
  const PatternLine row(line, bytesPerLine);
  switch (id) {
    case 1: DrawNozzleCheckPattern(row, job, swathNo, lineNo, plane, ctx); break;
    case 2: case 3: case 12: case 13: case 14: case 15: case 16: case 17:
      DrawBidiPattern(row, job, swathNo, lineNo, plane, ctx); break;
    case 4: DrawStepPattern(row, job, swathNo, lineNo, plane, ctx); break;
    case 5: DrawHeadVernierPattern5(row, job, swathNo, lineNo, plane, bytesPerLine, vsdMode); break;
    case 6: DrawHeadVernierPattern6(row, job, swathNo, lineNo, plane, bytesPerLine, vsdMode); break;
    case 7: DrawVertTestPattern(row, job, swathNo, lineNo, plane, ctx); break;
    case 10: case 11: DrawLineEndsPattern(row, job, swathNo, lineNo, plane); break;
    case 18: case 19: DrawColorAlignPattern(row, job, swathNo, lineNo, plane, ctx); break;
    case 20: DrawRowInterleavePattern(row, job, swathNo, lineNo, plane, bytesPerLine, vsdMode, ctx); break;
    case 21: DrawChannelMarkPattern(row, job, swathNo, lineNo, plane, ctx); break;
    case 22: DrawHeadBlockPattern(row, job, swathNo, lineNo, plane, bytesPerLine); break;
    case 23: DrawHoriSpacingPattern(row, job, swathNo, lineNo, plane, bytesPerLine, ctx); break;
    case 24: DrawChannelStairPattern(row, job, swathNo, lineNo, plane, ctx); break;
    case 25: DrawVertSpacingPattern(row, job, swathNo, lineNo, plane, bytesPerLine, ctx); break;
    case 26: DrawVertSpacingPattern2(row, job, swathNo, lineNo, plane, ctx); break;
    case 27: DrawVertSpacingPattern3(row, job, swathNo, lineNo, plane, ctx); break;
    case 28:
      if (ctx.boardQX) DrawStepFinetunePattern2(row, job, swathNo, lineNo, plane, ctx);
      else DrawStepFinetunePattern(row, job, swathNo, lineNo, plane, ctx);
      break;
    case 29: DrawMechTestPattern(row, job, swathNo, lineNo, plane, ctx); break;
    case 30: DrawHoriLineTestPattern(row, job, swathNo, lineNo, plane, bytesPerLine, ctx); break;
    case 31: DrawVertPlaneTestPattern(row, job, swathNo, lineNo, plane, bytesPerLine, ctx); break;
    case 32: DrawStepGearPattern(row, job, swathNo, lineNo, plane, ctx); break;
    // 0, 8, 9 and 33 and above have no drawing: their rows stay blank.
    default: break;
  }
}

int PatternSwathFeed(uint8_t id, const JobProp& job, const PatternContext& ctx, PatternRowWriter write,
                     const std::atomic<bool>* stop) {
  const uint32_t n = ctx.nozzles;
  // With no nozzles, nothing is fed and 0 is returned.
  if (n == 0) return 0;
  // The count rounds up, and every swath feeds all n lines: Height 500 with 180 nozzles gives 3
  // swaths and 540 lines.
  const uint32_t swaths = static_cast<uint32_t>((uint64_t{job.Height} + n - 1) / n);
  LogPrintf("MaxSwathNo:%d\n", swaths);
  // The step pattern goes to its own feeder before the width check, which that feeder makes
  // itself.
  if (id == 4) return StepPatternFeed(id, job, ctx, write, stop);
  if (job.BytesPerLine > kPatternLineBufferBytes) return 0;
  LogPrintf("Enter-test-444");
  RowBuffer row;
  // The stop flag is read before each line and the writer's result after each plane; either one
  // ends the feed with 0.
  for (uint32_t swathNo = 0; swathNo < swaths; ++swathNo) {
    LogPrintf("*****swathno == %d\n", swathNo);
    if (id != 1) LogPrintf("*****Zorn_GetOutputNozzles() = %d\n", n);
    for (uint32_t lineNo = 0; lineNo < n; ++lineNo) {
      if (Stopped(stop)) return 0;
      if (!FeedLine(row, id, job, static_cast<int32_t>(swathNo), static_cast<int32_t>(lineNo), ctx, write))
        return 0;
    }
  }
  return 1;
}

int StepPatternFeed(uint8_t id, const JobProp& job, const PatternContext& ctx, PatternRowWriter write,
                    const std::atomic<bool>* stop) {
  LogPrintf("Enter-test-111");
  return FeedRowsOfJob(id, job, ctx, write, stop);
}

// No stop flag is passed, so only the writer's -1 can end this feed.
int Zorn_PatternTwoHeadHFlow(uint8_t id, const JobProp& job, const PatternContext& ctx, PatternRowWriter write) {
  LogPrintf("Enter-test-222");
  LogPrintf("Zorn_PatternTwoHeadHFlow\n");
  return FeedRowsOfJob(id, job, ctx, write, nullptr);
}

// As above, only the writer's -1 ends this feed.
int Zorn_PatternTwoHeadVFlow(uint8_t id, const JobProp& job, const PatternContext& ctx, PatternRowWriter write) {
  LogPrintf("Enter-test-333");
  LogPrintf("Zorn_PatternTwoHeadVFlow\n");
  return FeedRowsOfJob(id, job, ctx, write, nullptr);
}

// A null pointer in either argument gives false. Otherwise the value is narrowed to time_t and
// converted by localtime_r into out.
bool LocalTimeOf(const int64_t* when, std::tm* out) {
  if (!when || !out) return false;
  const time_t t = static_cast<time_t>(*when);
  return localtime_r(&t, out) != nullptr;
}

int64_t CurrentTime(int64_t* out) {
  const int64_t set = gTestClock.load();
  const int64_t now = set != 0 ? set : static_cast<int64_t>(std::time(nullptr));
  if (out) *out = now;
  return now;
}

void SetPatternClockForTest(int64_t seconds) { gTestClock.store(seconds); }
