// Head spacing patterns: how far apart, across and along the paper, the two
// swaths, the two heads or two planes print. Each is a vernier: one set of
// marks moves by one step (a dot or a nozzle row) from block to block against
// a reference, and the block where both meet is labelled with the correction.
#pragma once
#include <cstdint>

#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_line.h"
#include "engine/settings/job_record.h"

// Pattern 23, horizontal head spacing: eleven reference marks in the first
// swath, the same marks moved by -5 to +5 dots in the second, a coarse
// ruler and labels in the swath the stored wcseq chooses (1 first, 0 second,
// any other value none), an arrow wedge and each plane's colour band.
void DrawHoriSpacingPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                            uint32_t bytesPerLine, const PatternContext& ctx);
void DrawHoriSpacingFirstSwath(PatternLine line, const JobProp& job, int32_t swathNo, int32_t rel,
                               const PatternContext& ctx);
void DrawHoriSpacingSecondSwath(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo,
                                const PatternContext& ctx);

// Patterns 26 and 27, vertical spacing of one head: a staircase of 15 bars
// one row apart in the first swath (base plane), one long reference line in
// the second (plane 4). They differ in the nozzle rows they use.
void DrawVertSpacingPattern2(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                             const PatternContext& ctx);
void DrawVertSpacingPattern3(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                             const PatternContext& ctx);
// Their two halves, on a row already made relative to its origin.
void DrawVertStairScale(PatternLine line, const JobProp& job, int32_t spare, int32_t rel);
void DrawVertReferenceLine(PatternLine line, const JobProp& job, int32_t spare, int32_t rel);

// Pattern 24: three dotted reference lines (plane 4), each with a staircase
// of eleven segments one row apart beside it (plane 3), labelled +5 to -5.
void DrawChannelStairPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                             const PatternContext& ctx);

// Pattern 22: planes 1 and 3 print two adjacent blocks on every other row;
// the rows of the second 180 nozzles print them 30 bytes further right.
void DrawHeadBlockPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                          uint32_t bytesPerLine);

// Pattern 25, vertical spacing of the two heads: dashes stepping one row
// from column to column in the first swath's left-head rows, ladders with
// rungs every 30 rows in the second swath's right-head rows, a row ruler
// and a wedge.
void DrawVertSpacingPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                            uint32_t bytesPerLine, const PatternContext& ctx);
void DrawVertSpacingFirstSwath(PatternLine line, const JobProp& job, int32_t r, const PatternContext& ctx);
void DrawVertSpacingSecondSwath(PatternLine line, const JobProp& job, int32_t r, const PatternContext& ctx);
