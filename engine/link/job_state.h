// The link's side of a print job: the cancel and pause words the transmit
// side polls (the job's abort, pause and continue set them), and the reset
// of the queues and the link record that starts every job and command job.
#pragma once
#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> gPrintCancel;  // 1 after AbortPrint
extern std::atomic<int32_t> gPrintPause;   // 1 after PausePrint, 0 after ContinuePrint

void Zorn_InitJobState();
