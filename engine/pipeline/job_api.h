// The job API: what every print goes through (the exported functions, the
// print list, the pattern job, the file and print-data printers). A job is
// driven in one order: InitPrinter, StartPrint, the plane calls, EndPrint,
// ClosePrint. Abort, pause and continue may come from any thread.
//
// The engine serves one job at a time. The thread whose StartPrint opened a
// job owns it until its ClosePrint; another thread's InitPrinter or
// StartPrint meanwhile is refused (StartPrint returns 0 and tells the
// operator) and touches nothing of the running job, and that thread's later
// calls of the job are ignored. Only the owner ends, closes or feeds the
// job: from any other thread EndPrint and ClosePrint return 0 and the plane
// calls -1, with a log line. Abort, pause and continue are requests anyone
// may make.
#pragma once
#include <atomic>
#include <cstdint>
#include <ctime>

#include "engine/link/job_state.h"
#include "engine/settings/job_record.h"

// --- job state ---------------------------------------------------------------
extern std::atomic<int32_t> gJobOpen;      // 1 while a job is open on the board
extern uint32_t gSingleDotMode;
extern uint32_t gLineBytes;
extern uint32_t gPassLineBytes;
extern uint32_t gColorStripBytes;
extern uint32_t gMaxoffset;
extern uint8_t gHighPass3;
extern uint8_t gHighPass4;
extern uint32_t gHighPassTwoBit;
extern int32_t gHighPassPlaneCount;
extern uint8_t** gHighPassLines;           // one carry line per plane of the job
extern uint32_t gHighPassLineBytes;        // bytes of each carry line (a stored plane)
extern const uint8_t* gWhiteMaskTable;
extern const uint8_t* gVarnishMaskTable;
extern const uint8_t* gGlueMaskTable;
extern std::tm gJobStartTime;
extern uint32_t gLocaleId;
extern uint32_t gLeadInState;              // 1 lead-in pending, 2 fed
extern uint8_t gXdpiHalved;

// --- operations ----------------------------------------------------------------
int32_t API_InitPrinter();
int32_t API_StartPrint(JobProp* job);
int32_t API_EndPrint();
int32_t API_ClosePrint();
int32_t API_AbortPrint();
// Abort requests made since the process started: a printer of several jobs
// in a row (the pushed copies) tells by it that an abort came between two
// of them, after one job's cancel word was cleared by the next job start.
uint32_t Zorn_AbortRequestCount();
// The peer ("address:port") of the pushed job this thread starts next, for
// the log line of a job start refused for its size; empty for other jobs.
void Zorn_SetJobPeer(const char* peer);
int32_t API_PausePrint();
int32_t API_ContinuePrint();

bool Kq_CheckPrintCancel();
bool Zorn_GetHighPass();
int32_t Zorn_GetPrintEmptyPass();
// The merged-extent bit of the open job's copy of the set-up record.
uint8_t Zorn_GetMargePrint();
void Zorn_FeedLeadInLines(uint8_t* blank, uint32_t len);
void BuildHighLinePass();

// The one-job claim taken ahead of a job: the calling thread's own
// InitPrinter and StartPrint then go ahead, every other thread's are refused
// as while a job runs, and its job's close keeps the claim until
// API_DropReservation. API_ReserveJob returns 1 when the caller holds the
// claim (also already), 0 when another thread does; API_DropReservation
// returns 0 when the caller held no reservation.
int32_t API_ReserveJob();
int32_t API_DropReservation();
// True when a thread other than the caller holds the claim.
bool Zorn_JobHeldByAnotherThread();

// Plane calls of a thread whose job was refused because another job runs.
bool Zorn_IsRefusedJobThread();
// True when the calling thread may act on the job: no job is claimed, or
// this thread owns it. Otherwise logs that `call` was refused.
bool Zorn_MayActOnJob(const char* call);

// Why a job record is refused before the board is contacted (0: usable).
enum JobRecordFault : int {
  JOB_RECORD_OK = 0,
  JOB_RECORD_BAD_COLORS,      // Colors outside 1..8
  JOB_RECORD_BAD_XDPI,        // 0 or above 720
  JOB_RECORD_BAD_YDPI,        // 0 or above 2880
  JOB_RECORD_BAD_WIDTH,       // below 8 dots
  JOB_RECORD_BAD_HEIGHT,      // 0, or too tall to up-convert
  JOB_RECORD_SHORT_LINE,      // BytesPerLine shorter than the width needs
  JOB_RECORD_LINE_TOO_LONG,   // the planes of a line exceed the line buffer
  JOB_RECORD_TOO_LARGE,       // a print buffer would exceed 32 bits
};
JobRecordFault Zorn_CheckJobRecord(const JobProp* job);
// The largest pass count a job can print with (the pass records hold 8 bits).
bool Zorn_JobPassCountFits(uint32_t pass);
// The job start's refusal of a record that check refuses: the log line and
// the operator's message; true when refused, false when the record is
// taken. The file printer refuses a file's header the same way.
bool Zorn_RefuseJobRecord(const JobProp* job);
