// The print-data server: a RIP connects to the print-data port, sends the
// 48-byte job header and the plane rows, and closes. The server writes the
// stream to .\tmp.prt and at once starts a print thread that prints the file
// while it grows, never reading a row that has not arrived.
//
// One connection at a time: a new one is accepted only after the previous
// job's print thread has ended, so tmp.prt is never shared by two jobs.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/pipeline/prn_file.h"
#include "engine/settings/job_record.h"

// Shared by the server and the print threads.
struct ReceiveStatus {
  std::atomic<uint8_t> state{0};          // 0 idle, 1 printing, 2 cancelled
  std::atomic<uint32_t> receivedRows{0};  // plane rows published by the server
};
extern ReceiveStatus gReceiveStatus;
uint8_t GetReceiveState();
void SetReceiveState(uint8_t state);
uint32_t GetReceivedRows();
void SetReceivedRows(uint32_t rows);

enum : uint8_t { RECV_IDLE = 0, RECV_PRINTING = 1, RECV_CANCELLED = 2 };

// Six words shared with the main window: [2] is 1 while a pushed job
// prints; [4] is the main window's error-box flag; [5] is read by the print
// list as an abort request (2).
extern std::atomic<int32_t> UiStatusFlags[6];


// The "Port" setting as start-up read it (default 9100).
extern std::atomic<uint16_t> gPrnDataPort;

// What the server makes of a stream's 48-byte header: the job as the print
// thread opens it (stacked copies and their gaps in its height), the plane
// rows and bytes the stream must carry, and the receive buffer's size.
struct PrnDataStreamPlan {
  PrnJobHeader header{};
  JobProp record{};
  PrnCopies copies{};
  uint32_t gapLines = 0;
  uint64_t expectedPublished = 0;  // plane rows the print thread will be told of
  uint64_t fileRows = 0;           // plane rows of tmp.prt
  uint64_t fileBytes = 0;
  size_t receiveBytes = 0;
};
// 1 when the server takes the header (a native magic, a record the job
// start takes, a total height within 32 bits), else 0 (logged).
int Zorn_PlanPrnDataStream(const uint8_t head[kPrnHeaderBytes], PrnDataStreamPlan* plan);

// Thread bodies. GetPrnDataThread serves until Zorn_StopPrnDataServer or a
// set-up failure; the print threads take the header's copies word.
uint32_t GetPrnDataThread();
uint32_t PrintTmpPrnThread(uint32_t copiesWord);
uint32_t PrintTmpPrnThread_MUL(uint32_t copiesWord);

// Ends GetPrnDataThread at its next wait (process end and tests); a pushed
// job that prints is aborted and its print thread waited for.
void Zorn_StopPrnDataServer();
// True while the server's socket listens.
bool Zorn_PrnDataServerListening();
// The port the listening socket is bound to (the setting's, or the one the
// system chose for port 0); 0 while not listening.
uint16_t Zorn_PrnDataServerPort();
// Connections accepted and waiting for their header (at most 16).
uint32_t Zorn_PrnDataPendingConnections();
// Plane rows the last pushed job's print thread passed to the job.
uint64_t Zorn_PrnDataPrintedRows();

// Waits of the server and its print threads, in milliseconds.
struct PrnDataTiming {
  uint32_t busyPollMs = 1000;          // while a pushed job prints
  uint32_t acceptWaitMs = 1000;        // one wait for a connection
  uint32_t headerTimeoutMs = 3000;     // the 48 header bytes must come within, from the connect (a RIP sends them at once)
  uint32_t dataIdleTimeoutMs = 60000;  // no whole plane row this long: the stream has ended
  uint32_t paceStepMs = 50;            // print thread waiting for rows
  uint32_t deleteRetryMs = 1000;       // before each try to delete tmp.prt
  int deleteTries = 30;
};
const PrnDataTiming& Zorn_PrnDataTiming();
// Tests only: divides every wait by `divisor` (1 restores the standard
// waits); the header wait stays at least 500 ms.
void Zorn_ScalePrnDataTimingForTests(uint32_t divisor);
// Tests only: called by the server before each wait for connections and
// header bytes (nullptr: nothing), so a test can let several things happen
// before one wait.
void Zorn_SetPrnDataWaitHookForTests(void (*hook)());
