// The swath queue: three slots handed from the thread that prints (the
// swath fill, the only producer) to the transmit thread (the only consumer).
//
// Hand-over: the producer writes QTail, a slot's fields and its state 5 and
// 2; the consumer writes QHead and state 1. A slot becomes visible to the
// consumer by its state turning 2 (release) after all its fields are
// written; the consumer gives it back by state 1 and then QHead (release).
#pragma once
#include <atomic>
#include <cstdint>

enum SwathSlotState : uint8_t {
  kSwathFree = 1,
  kSwathReady = 2,
  kSwathFilling = 5,
};

struct SwathHoldPos {
  uint16_t start;
  uint16_t end;
};

struct SwathSlot {
  uint32_t SwathLen = 0;       // bytes to send: a multiple of 320, 0 for an empty swath
  uint32_t StartPos = 0;       // 180-dpi units, job origin added
  uint32_t EndPos = 0;
  uint32_t NextStart = 0;      // start of the following swath; 0 for the last one
  uint16_t Step = 0;           // paper step after this swath
  std::atomic<uint8_t> State{kSwathFree};
  uint8_t Dir = 0;             // 0 forward, 1 reverse
  uint8_t* Data = nullptr;     // the bytes to send
  uint8_t* Buffer = nullptr;   // the slot's own data buffer (per job)
  uint32_t BufferSize = 0;     // its capacity in bytes
  uint16_t Mode = 0;           // 0 normal, 1, 2 alternative; bit 3 hold-fire
  SwathHoldPos HoldPos[8] = {};
  uint16_t HoldFlag = 0;
  uint16_t StepValue = 0;
  uint32_t ExtValue[2] = {0, 0};
  uint32_t Compensation = 0;
  uint32_t ExtValue3 = 0;
  uint32_t SeqNo = 0;
  uint32_t PassSeq = 0;        // pass the swath belongs to (its printed area and length)
};

constexpr int kSwathSlots = 3;

struct SwathQueue {
  SwathSlot Slot[kSwathSlots];
  std::atomic<uint8_t> QHead{0};  // next slot to send (consumer's)
  std::atomic<uint8_t> QTail{0};  // next slot to reserve (producer's)
};

extern SwathQueue gSwathQueue;
// The transmit thread may take swaths.
extern std::atomic<uint32_t> gSwathSendStart;
// The job's end has been signalled: every ready swath goes out at once.
extern std::atomic<uint32_t> gSwathJobEnd;

// Every slot free, queue empty, command slot status 0.
void ResetSwathQueue();
// Sending off, command slot status 0 and its bytes 4-5 = 23, queue empty.
void ResetTxQueueState();

int HasEmptySwath();
SwathSlot* GetEmptySwath();
void MarkSwathReady(SwathSlot* slot);
SwathSlot* GetReadySwath();
void FreeSwath(SwathSlot* slot);
void UnreserveLastSwath(SwathSlot* slot);
// Slots between head and tail (0 to 2).
int SwathQueueCount();

struct LinkRecord;
// Sends the ready swath at the head of the queue: 0 nothing ready, 1 sent
// and freed, 2 failed (the slot stays).
int Kq_TxSendSwath(LinkRecord* link);
// 1 when the board accepted the swath, 0 when the job ended, stopped or was
// cancelled first.
int SendSwathFrame(LinkRecord* link, SwathSlot* slot);
// Builds the 64-byte SWATH_CREATE frame for a slot (SwathCount taken as
// given).
void Kq_BuildSwathFrame(uint8_t frame[64], const SwathSlot* slot, uint32_t swathCount);
