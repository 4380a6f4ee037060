// Routines of the line input, the strip buffers and the swath fill that the
// job start, end and close call. Their owners define them; where one is not
// linked in yet, job_peers_fallback.cpp holds a weak stand-in (buffers that
// allocate nothing, a line input that takes every plane) so the job API and
// its board dialogue work on their own.
#pragma once
#include <cstdint>

#include "engine/pipeline/job_record.h"

struct UISetupPara;

// --- line input and strip buffers ------------------------------------------
// Bytes of the line buffer: the largest raster line (all planes) the engine
// takes.
constexpr uint32_t kLineBufferBytes = 227676;

// One colour plane of one raster line: the length given, or -1 once the job
// is cancelled or failed.
int32_t API_PrintALine(const uint8_t* plane, uint32_t len);
// 1 when every print buffer of the job could be had, 0 otherwise (then
// nothing stays allocated).
int Zorn_AllocPrintBuffers(uint32_t xdpi, uint32_t ydpi, uint32_t width);
void Zorn_FreePrintBuffers();
void Zorn_InitStripData(JobProp* job, UISetupPara* settings);
void Zorn_BuildPixelRemapTables();
void Zorn_BuildLargeDotTables();
// Raster lines of pass `passSeq`.
uint32_t Zorn_GetPassLines(uint32_t passSeq);
// Raster lines taken into the job.
extern uint32_t gTotalLines;
// Clears the plane counter of the line assembly (job reset).
void Zorn_ResetPlaneCounter();
// Clears the eight vertical output pointers of the line collection.
void Zorn_ClearVertOutPtrs();

// --- swath queue -------------------------------------------------------------
struct LinkRecord;
// Waits until the transmit thread has taken every queued swath, or the job
// ended, stopped or was cancelled; then clears the job-end flag.
void WaitAllSwathFinish(LinkRecord* link);
