// The calibration pattern job: a pattern number becomes an ordinary print
// job of the engine, run on a pattern thread of its own through the same
// job functions a RIP calls. The print settings it overrides are put back on
// every way out; one pattern job runs at a time.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>

#include "engine/patterns/pattern_settings.h"

// Takes a request on the GUI thread (after the page has written the
// parameters it needs into gPatternRequest) and starts the pattern thread.
// While a pattern, a printed list or another thread's job is running it
// shows the busy message and changes nothing. Always returns 1.
int StartPatternPrint(uint8_t id);
// The pattern thread's body: the accepted request's job.
int PatternThreadProc();
// The job itself: the feeder's result (1 every row taken, 0 stopped), 1 for
// a number without a job, 0 when the engine refused or could not open it.
int PatternPrintJob(uint8_t id);

// At the program's end: cancels a running pattern job and waits for its
// thread (in an event loop while a QCoreApplication runs, so the GUI keeps
// serving a message box the job may be showing). Returns at once when no
// job runs.
void StopPatternJob();

// The channel (0-7) and head index the nozzle-masking page chooses for its
// nozzle test (pattern 33, which prints nothing here); kept for that page.
extern std::atomic<int32_t> gMakeupTestChannel;
extern std::atomic<int32_t> gMakeupTestHead;

// The page parameters as frozen by the last accepted request.
PatternParams AcceptedPatternParams();

// Tests only: instead of starting the thread, an accepted request is handed
// to `hook` (busy stays 1 until the test clears it); an empty hook restores
// the thread.
struct AcceptedPatternRequest {
  uint8_t id = 0;
  PatternParams params;
  uint8_t headSel = 0;
  uint32_t stepDist = 0;
};
void SetPatternAcceptHookForTest(std::function<void(const AcceptedPatternRequest&)> hook);
// Tests only: the pattern thread fails to start.
void FailPatternThreadStartForTest(bool fail);
