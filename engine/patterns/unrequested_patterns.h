// Patterns that no page asks for but the dispatcher prints when given their
// numbers: two head verniers (5, 6), the row interleave check (20) and the
// channel marks (21). Patterns 5, 6 and 20 draw single dots of the job's dot
// value, one in the last place of a byte.
#pragma once
#include <cstdint>

#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_line.h"
#include "engine/settings/job_record.h"

// The dot value of patterns 5, 6 and 20 for a job's VsdMode.
uint8_t VsdDotValue(uint32_t vsdMode);

// Pattern 5: a vernier of 19 blocks in planes 3 to 5, one-dot lines moved by
// +9 to -9 bytes from block to block against a reference form.
void DrawHeadVernierPattern5(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                             uint32_t bytesPerLine, uint32_t vsdMode);
// Pattern 6: the same vernier in planes 1 and 3 to 5.
void DrawHeadVernierPattern6(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                             uint32_t bytesPerLine, uint32_t vsdMode);

// Pattern 20: per plane two sets of overlapping blocks on alternating rows.
void DrawRowInterleavePattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                              uint32_t bytesPerLine, uint32_t vsdMode, const PatternContext& ctx);

// Pattern 21: one bar-and-dot mark per plane in channel blocks, in swaths 0,
// 2, 5 and 7.
void DrawChannelMarkPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                            const PatternContext& ctx);
