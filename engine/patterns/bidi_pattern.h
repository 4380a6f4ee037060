// The bidirectional pattern (numbers 2, 3 and 12 to 17): nineteen vernier
// columns printed once in each carriage direction. The first swath prints
// them in place under the scale labels "+9" to "-9"; the second, printed the
// other way, moves column i by i - 9 dots. The operator reads the label of
// the column whose two prints line up.
#pragma once
#include <cstdint>

#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_line.h"
#include "engine/settings/job_record.h"

void DrawBidiPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                     const PatternContext& ctx);

// An earlier layout that no pattern number reaches: plane 3 only, three
// one-dot lines per column and the pattern glyph labels. dotChoice 0 prints
// small dots, 1 medium, anything else large; `spare` is not used.
void DrawBidiPatternOld(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                        int32_t spare, int32_t dotChoice);
