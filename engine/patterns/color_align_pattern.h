// The channel registration pattern (numbers 18 and 19): for each of the six
// channels of one head a row of 19 vernier blocks, the reference channel's
// marks in place and the compared channel's moved by -9 to +9 dots, one dot
// more per block, under the scale labels "+9" to "-9". Two channels a swath,
// three swaths a head.
#pragma once
#include <cstdint>

#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_line.h"
#include "engine/settings/job_record.h"

void DrawColorAlignPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                           const PatternContext& ctx);

// An earlier layout that nothing calls: one channel per cycle of two swaths
// (one head) or four (both heads), labels of the pattern glyphs.
void DrawColorAlignPatternOld(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                              const PatternContext& ctx);
