// Command jobs: the command slot the caller hands a command through, the
// wait for its outcome, and the open-use-close wrappers the pages call.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "engine/link/frames.h"
#include "engine/link/link.h"

constexpr size_t kCommandSlotSize = 1404;

// Slot states.
enum : uint32_t {
  NET_COMMAND_EMPTY = 0,
  NET_COMMAND_READY = 1,
  NET_COMMAND_END_ERROR = 2,
  NET_COMMAND_DONE = 3,
};

// The one command slot. `frame` holds the 64-byte command frame and the
// extension area behind it; builders and the transmit thread touch it only
// under `lock`, so a frame is never sent half rebuilt. `serial` counts the
// builds, so the sender marks done only the frame it actually sent.
struct CommandSlot {
  uint8_t frame[kCommandSlotSize];
  std::atomic<uint32_t> status{NET_COMMAND_EMPTY};
  std::atomic<uint32_t> serial{0};      // bumped by every build
  std::atomic<uint32_t> doneSerial{0};  // serial of the last frame accepted
  std::atomic<uint32_t> takenSerial{0}; // serial of the last frame the sender took
  std::recursive_mutex lock;
};
extern CommandSlot g_CommandSlot;

// Copies the pending frame (status ready) into `out` with its serial;
// returns false when nothing is pending.
bool GetPendingCommand(uint8_t out[kNetCmdFrameSize], uint32_t* serial);
// Marks the frame with `serial` done, unless a newer build replaced it.
void MarkCommandDone(uint32_t serial);
// Slot back to empty, DEBUG sub-command word preset to sync (job reset).
void ResetCommandSlot();

uint8_t Kq_WaveInfoSelector(uint8_t value, int set);

// Runs one command on the open link and waits for its outcome: 1 accepted,
// 0 failed (refused, no frame for the command, or no answer in time).
int Kq_ExcuseCommand(uint8_t command, LinkRecord* link);
int UL_CommStart();
int UL_CommEnd();
void UL_LogTime(const char* text);

// Job wrappers: 1 success, 0 failure with g_sock.ErrorCode 5 (no
// connection) or 6 (command failed). While a print job holds the link a
// wrapper is refused (0) without touching the link record.
//
// The outcome of the last command job: 0, 5 (no connection, or refused
// because a print job holds the link) or 6 (command failed).
extern std::atomic<int32_t> gCommandJobError;

// Abandoning command jobs, for a window that closes while one runs: the
// command job running ends at its next poll (failed, as a command the board
// did not accept) and every command job started afterwards is refused
// without touching the link (0, gCommandJobError 5), until they are allowed
// again. Print jobs are not affected.
void UL_AbandonCommandJobs();
void UL_AllowCommandJobs();
bool UL_CommandJobsAbandoned();

// How many command jobs have failed because the board's replies could not
// be read: replies came, but none of them answered the command (each was
// shorter than a reply's header or named another command). A board that is
// silent, late, refuses the command or answers with a record the reader
// refuses does not count.
uint32_t UL_UnreadableCommandJobs();
int UL_AbortPrint();
int UL_PausePrint();
int UL_ContinuePrint();
int UL_UpdatePara();
int UL_UpdateParaMode(uint8_t subMode);
int UL_GetPara();
int UL_ReadWaveTable();
int UL_GetWaveInfo(int flag);
int SaveOrGetMulHeadPara(uint8_t subMode, uint8_t item);
int UL_ReadParaAlt();
int SaveHeadPara(uint8_t subMode);
int UL_IsAlignParaChanged();
