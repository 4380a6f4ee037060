// The paper-feed and mechanism patterns drawn as plain lines and bars: the
// step pattern (number 4), the vertical test (7), the line ends (10, 11),
// the step fine-tune pattern in its eight-swath and two-swath forms (28),
// the gear-ratio step pattern (32) and an earlier bar layout nothing uses.
#pragma once
#include <cstdint>

#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_line.h"
#include "engine/settings/job_record.h"

// Two full lines the step distance apart (a quarter inch from the top)
// between three one-dot guides. lineNo is the job's line.
void DrawStepPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                     const PatternContext& ctx);

// Per plane a group of bars at its head channel, with ">>" and "<<" for the
// two directions, repeated `count` times at spacings growing as count^k.
void DrawVertTestPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                         const PatternContext& ctx);

// Four large dots at each end of rows 0 and YDPI - 1, in every plane.
void DrawLineEndsPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane);

// Step fine-tune: staircases of eleven blocks crossed by a line printed one,
// two and three feeds of 45 rows later (eight swaths), or one feed of 135
// rows later (two swaths).
void DrawStepFinetunePattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                             const PatternContext& ctx);
void DrawStepFinetunePattern2(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                              const PatternContext& ctx);

// Gear ratio: in every plane a 400-dot line on row 90 of each swath, joined
// by a two-dot stem, so the two lines lie one feed apart.
void DrawStepGearPattern(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                         const PatternContext& ctx);

// An earlier step layout for swaths of 720 rows that no number reaches.
void DrawStepBarsOld(PatternLine line, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane);
