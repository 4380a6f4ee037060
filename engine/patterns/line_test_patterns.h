// Mechanism line tests printed in both carriage directions, repeated `count`
// times across the width: whether the channels' nozzle rows line up along
// the paper (horizontal lines) and whether the two directions' marks line up
// across it (vertical planes).
#pragma once
#include <cstdint>

#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_line.h"
#include "engine/settings/job_record.h"

// Pattern 30: rungs of channel 1 joined by rungs of channels 5 and 6 on the
// same rows, framed and labelled per head, with the swath's direction.
void DrawHoriLineTestPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                             uint32_t bytesPerLine, const PatternContext& ctx);

// Pattern 31: groups of one-dot marks of channels 6 and 1; the fourth swath
// prints them on the third swath's rows moved by -6 to +2 dots by group.
void DrawVertPlaneTestPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                              uint32_t bytesPerLine, const PatternContext& ctx);
