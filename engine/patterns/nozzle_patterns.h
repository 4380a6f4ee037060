// The nozzle check (pattern 1) and the mechanism test (pattern 29): every
// nozzle of every channel prints a short dash, consecutive nozzle rows
// stepping across four columns, so a missing or deflected nozzle shows as a
// gap or a displaced dash in its staircase.
#pragma once
#include <cstdint>

#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_line.h"
#include "engine/settings/job_record.h"

// The head-1 channel whose block a plane draws in: planes 0 to 3 (Y, M, C,
// K) take the entry 3 - plane, planes 4 and 5 their own.
uint8_t NozzlePatternChannel(const PatternContext& ctx, int32_t plane);

// 80-byte block per channel, the row's quarter of it set to large dots; the
// time stamp of the job beside the sixth block on plane 3.
void DrawNozzleCheckPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                            const PatternContext& ctx);
// 40-byte blocks repeated `count` times 240 bytes apart, each followed by a
// one-dot line.
void DrawMechTestPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                         const PatternContext& ctx);
