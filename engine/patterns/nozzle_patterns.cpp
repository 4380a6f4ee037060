// Nozzle check and mechanism staircase patterns.
#include "engine/patterns/nozzle_patterns.h"

#include "engine/patterns/pattern_glyphs.h"
#include "engine/settings/log.h"

namespace {
constexpr uint8_t kDash = 0xFF;       // four large dots
constexpr uint8_t kOneDotLine = 0xC0;  // one large dot, first in its byte
}  // namespace

// Planes 0 to 3 read the table reversed (plane 0 takes entry 3), and planes 4 to 7 read their own
// entry; any other plane gets 0xFF.
uint8_t NozzlePatternChannel(const PatternContext& ctx, int32_t plane) {
  if (plane < 0 || plane > 7) return 0xFF;
  return ctx.head1Chan[plane <= 3 ? 3 - plane : plane];
}

void DrawNozzleCheckPattern(PatternLine line, const JobProp& job, int32_t /*swathNo*/, int32_t lineNo,
                            int32_t plane, const PatternContext& ctx) {
  LogPrintf("346364eryhdrg  linenum = %d\n", lineNo);
  // A zero nozzle count falls back to 1 so that the modulo below is defined.
  const int64_t n = ctx.nozzles ? ctx.nozzles : 1;
  const int64_t block = 80 * int64_t{NozzlePatternChannel(ctx, plane)};
  const int64_t quarter = lineNo % 4;
  line.Fill(block + 20 * quarter, 20, kDash);
  if (plane == 3) DrawDateStamp(line, static_cast<int>(lineNo % n), 480, 50, job);
}

void DrawMechTestPattern(PatternLine line, const JobProp& /*job*/, int32_t /*swathNo*/, int32_t lineNo,
                         int32_t plane, const PatternContext& ctx) {
  const int64_t ch = NozzlePatternChannel(ctx, plane);
  const int64_t quarter = lineNo % 4;
  for (int64_t i = 0; i < ctx.request.count; ++i) {
    const int64_t block = 40 * ch + 240 * i;
    // Each copy i sits 240 bytes further on; here a quarter is 10 bytes wide.
    line.Fill(block + 10 * quarter, 10, kDash);
    line.Store(block + 40, kOneDotLine);
  }
}
