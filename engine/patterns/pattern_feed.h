// The pattern row feeders and the line dispatcher: a pattern job's rows are
// generated one plane at a time and handed to the engine exactly as a RIP
// hands its rows. Also the colour-of-channel table the channel-oriented
// patterns draw by, and the two time functions of the time stamp.
#pragma once
#include <atomic>
#include <cstdint>
#include <ctime>

#include "engine/patterns/pattern_settings.h"
#include "engine/settings/job_record.h"

// What the generators read of the engine, taken once after the job has been
// set up, so that every row of a job sees the same values.
struct PatternContext {
  uint32_t nozzles = 180;    // N: nozzle rows of a swath
  uint8_t headSel = 0;       // 0 both heads, 1 left, 2 right
  bool whiteConfig = false;  // the channel configuration prints white
  uint8_t head1Chan[8] = {0, 1, 2, 3, 4, 5, 6, 7};  // low byte of each head-1 channel entry
  uint8_t colorOfChan[6] = {3, 2, 1, 0, 4, 5};
  bool boardQX = false;      // the board with the other step fine-tune pattern
  int32_t wcseq = 0;         // the stored white-function order word, unfolded
  PatternParams request;     // as frozen when the request was accepted
};
PatternContext TakePatternContext(const PatternParams& request);

// Colour plane drawn at each head channel position; rebuilt before every job.
extern uint8_t gColorOfChan[6];
void BuildPatternColorOfChan();

// One row of one plane of pattern `id` drawn into a zeroed line.
void DrawPatternLine(uint8_t* line, uint8_t id, const JobProp& job, int32_t swathNo, int32_t lineNo,
                     int32_t plane, uint32_t bytesPerLine, uint32_t vsdMode, const PatternContext& ctx);

// Where the feeders hand their rows (WriteRipData in a job): the bytes taken,
// or -1 when the job cannot go on.
using PatternRowWriter = int32_t (*)(const unsigned char* row, int32_t len);

// Every row of the job, swath by swath, plane by plane: 1 when all were
// taken, 0 as soon as the writer returns -1 or `stop` is set.
int PatternSwathFeed(uint8_t id, const JobProp& job, const PatternContext& ctx, PatternRowWriter write,
                     const std::atomic<bool>* stop = nullptr);
// The step pattern's feeder: exactly Height rows, swath number 0.
int StepPatternFeed(uint8_t id, const JobProp& job, const PatternContext& ctx, PatternRowWriter write,
                    const std::atomic<bool>* stop = nullptr);
// Two further feeders that nothing calls: StepPatternFeed with their own log lines.
int Zorn_PatternTwoHeadHFlow(uint8_t id, const JobProp& job, const PatternContext& ctx, PatternRowWriter write);
int Zorn_PatternTwoHeadVFlow(uint8_t id, const JobProp& job, const PatternContext& ctx, PatternRowWriter write);

// The local broken-down time of a 64-bit time value; false when it has none.
bool LocalTimeOf(const int64_t* when, std::tm* out);
// The current time in seconds since 1970 (also stored through `out` when
// given); a clock set for tests wins.
int64_t CurrentTime(int64_t* out);
// Tests only: CurrentTime returns `seconds` from now on (0 returns to the
// system clock).
void SetPatternClockForTest(int64_t seconds);
