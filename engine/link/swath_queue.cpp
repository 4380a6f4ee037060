/*
 * Runs the three-slot swath ring between the fill thread and the transmit thread, and sends the
 * head swath to the board. The fill reserves a slot, fills it and marks it ready; once two swaths
 * are reserved or the job end is flagged, sending is switched on, and the transmit side takes the
 * ready head slot, frames it, sends frame and data, waits for the board's answer and frees the
 * slot. One slot always stays unused so that head equal to tail means empty, which caps the ring
 * at two reserved swaths. Head, tail and slot states are published with release stores and read
 * with acquire loads, so a slot's fields are seen before it changes hands.
 */
#include "engine/link/swath_queue.h"

#include <algorithm>
#include <cerrno>

#include "engine/settings/le_bytes.h"
#include "engine/settings/log.h"

SwathQueue gSwathQueue;
// In this file it is set only by MarkSwathReady and cleared only by ResetTxQueueState, so once
// sending starts every ready swath is taken without waiting for a second one.
std::atomic<uint32_t> gSwathSendStart{0};
std::atomic<uint32_t> gSwathJobEnd{0};

namespace {
// The overflow message is logged once until a slot is free again.
std::atomic<bool> g_overflowLogged{false};

// Ring step: with 3 slots, index 2 wraps to 0.
uint8_t Next(uint8_t index) { return static_cast<uint8_t>((index + 1) % kSwathSlots); }
}  // namespace

void ResetSwathQueue() {
  for (SwathSlot& slot : gSwathQueue.Slot) slot.State.store(kSwathFree, std::memory_order_relaxed);
  gSwathQueue.QHead.store(0, std::memory_order_relaxed);
  // Tail is stored last with release, so a thread that acquires it sees head and the slot states
  // already reset.
  gSwathQueue.QTail.store(0, std::memory_order_release);
  g_overflowLogged.store(false, std::memory_order_relaxed);
}

// Tells whether GetEmptySwath would succeed. A full ring logs the overflow once; the first call
// that finds room clears the flag, so the next overflow is logged again.
int HasEmptySwath() {
  const uint8_t tail = gSwathQueue.QTail.load(std::memory_order_relaxed);
  const uint8_t head = gSwathQueue.QHead.load(std::memory_order_acquire);
  if (Next(tail) != head) {
    g_overflowLogged.store(false, std::memory_order_relaxed);
    return 1;
  }
  if (!g_overflowLogged.exchange(true, std::memory_order_relaxed))
    LogPrintf("Queue Data Buffer is Overflow!!!! tmpTail = QHead = %d\r\n", head);
  return 0;
}

// Advances tail and returns the slot at the old tail: from head 0 and tail 0 the first call
// returns slot 0 with tail 1, the second slot 1 with tail 2, and a third gives null because
// Next(2) = 0 = head.
SwathSlot* GetEmptySwath() {
  const uint8_t tail = gSwathQueue.QTail.load(std::memory_order_relaxed);
  const uint8_t newTail = Next(tail);
  if (newTail == gSwathQueue.QHead.load(std::memory_order_acquire)) {
    LogPrintf("Queue Error.........None EmptySwath!!!!\r\n");
    return nullptr;
  }
  gSwathQueue.QTail.store(newTail, std::memory_order_release);
  gSwathQueue.Slot[newTail].State.store(kSwathFilling, std::memory_order_relaxed);
  LogPrintf("Get empty swath = %d\r\n", newTail);
  return &gSwathQueue.Slot[tail];
}

int SwathQueueCount() {
  const int tail = gSwathQueue.QTail.load(std::memory_order_acquire);
  const int head = gSwathQueue.QHead.load(std::memory_order_acquire);
  // Adding kSwathSlots keeps the difference non-negative once tail has wrapped: head 2, tail 1
  // gives (1 - 2 + 3) % 3 = 2.
  return (tail - head + kSwathSlots) % kSwathSlots;
}

void MarkSwathReady(SwathSlot* slot) {
  if (!slot) return;
  // The release store of Ready publishes the slot's fields to the transmit thread, which loads
  // State with acquire in GetReadySwath.
  slot->State.store(kSwathReady, std::memory_order_release);
  const int tail = gSwathQueue.QTail.load(std::memory_order_relaxed);
  const int head = gSwathQueue.QHead.load(std::memory_order_acquire);
  // Reserved slots, this one included: head 0, tail 2 gives 2 and switches sending on, while a
  // lone swath waits until a second is reserved or the job end is flagged.
  const int count = tail > head ? tail - head : kSwathSlots - head + tail;
  if (count >= 2 || gSwathJobEnd.load(std::memory_order_acquire))
    gSwathSendStart.store(1, std::memory_order_release);
  LogPrintf("Queue  Ready Swathnum %d, %d - %d\r\n", count - 1, head, tail);
}

// Null when the ring is empty, before sending is switched on, or while the head slot is not yet
// ready; only the head slot is offered, so swaths go out in reservation order.
SwathSlot* GetReadySwath() {
  const uint8_t head = gSwathQueue.QHead.load(std::memory_order_relaxed);
  if (head == gSwathQueue.QTail.load(std::memory_order_acquire)) return nullptr;
  if (!gSwathSendStart.load(std::memory_order_acquire)) return nullptr;
  SwathSlot* slot = &gSwathQueue.Slot[head];
  return slot->State.load(std::memory_order_acquire) == kSwathReady ? slot : nullptr;
}

void FreeSwath(SwathSlot* slot) {
  if (!slot) return;
  // The slot is marked free before head moves and head is stored with release, so the fill thread
  // sees the slot free once it sees the new head. Head advances by one whatever slot is passed;
  // Kq_TxSendSwath passes the head slot.
  slot->State.store(kSwathFree, std::memory_order_release);
  const uint8_t head = Next(gSwathQueue.QHead.load(std::memory_order_relaxed));
  gSwathQueue.QHead.store(head, std::memory_order_release);
  LogPrintf("Queue free %d - %d\r\n", head, gSwathQueue.QTail.load(std::memory_order_relaxed));
}

// Gives back only the latest reservation, the slot just before tail, stepping tail back with wrap:
// slot 2 with tail 0 sets tail to 2. Any other slot is logged and stays reserved.
void UnreserveLastSwath(SwathSlot* slot) {
  const int index = static_cast<int>(slot - gSwathQueue.Slot);
  const uint8_t tail = gSwathQueue.QTail.load(std::memory_order_relaxed);
  if (index >= 0 && index < kSwathSlots && Next(static_cast<uint8_t>(index)) == tail) {
    gSwathQueue.QTail.store(static_cast<uint8_t>(tail == 0 ? kSwathSlots - 1 : tail - 1),
                            std::memory_order_release);
  } else {
    LogPrintf("Last Queue(%d != %d(QTail)) error\n", index, tail);
  }
}

// ---- transmission ------------------------------------------------------------

#include <chrono>
#include <cstring>

#include "engine/link/command_jobs.h"
#include "engine/link/frames.h"
#include "engine/link/job_values.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/link/reply_parser.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/setup_record.h"
#include "platform/tick.h"

// Head and tail return to 0 but slot states are left as they are; sending stays off until a swath
// is marked ready again.
void ResetTxQueueState() {
  gSwathSendStart.store(0, std::memory_order_release);
  ResetCommandSlot();
  gSwathQueue.QHead.store(0, std::memory_order_relaxed);
  gSwathQueue.QTail.store(0, std::memory_order_release);
}

// Fills a zeroed 64-byte frame, little-endian: command 0-1, swath length 4-7, area 8-11, print
// length 12-15, step 32-35, mode byte 29 (1 unless the low three mode bits pick another code),
// direction 30, hold fields 28, 31, 42, 43 and 56-59, speed 36-37, start, end and next start at
// 38, 40 and 44, delay 46-47, step value 48-49, swath count 52-55.
void Kq_BuildSwathFrame(uint8_t frame[64], const SwathSlot* slot, uint32_t swathCount) {
  std::memset(frame, 0, 64);
  PutLe16(frame, NET_CMD_SWATH_CREATE);
  frame[29] = 1;
  uint16_t delay = 0;
  switch (slot->Mode & 7) {
    case 1: frame[29] = 0xBB; delay = 5; LogPrintf("OOOOOOOLD AB :%d\n", slot->PassSeq); break;
    case 2: frame[29] = 0xBD; delay = 0x0605; LogPrintf("EEEEEEEEEEEEEEEE AD :%d\n", slot->PassSeq); break;
    case 3: frame[29] = 0xBF; delay = 5; LogPrintf("FFFFFFFFFFF AD :%d\n", slot->PassSeq); break;
    default: break;
  }
  // The record may change under the settings lock on another thread.
  uint16_t version;
  uint8_t speedIps;
  {
    // Version and speed are copied once under the guard, so every later use in this frame sees the
    // same pair.
    SetupRecordGuard guard;
    version = UI_CurSetting.CarVersion;
    speedIps = UI_CurSetting.SpeedIps;
  }
  if (slot->Mode & 8) {
    frame[28] = 0xCB;
    delay = 5;
    // Boards below version 669 get raw hold positions: slot 2's start split over bytes 31 and 43,
    // slots 0 and 1 packed into 56-59, and slot 3's start later in 48-49.
    if (version < 669) {
      frame[29] = 0xCF;
      frame[31] = static_cast<uint8_t>(slot->HoldPos[2].start);
      frame[43] = static_cast<uint8_t>(slot->HoldPos[2].start >> 8);
      PutLe32(frame + 56, uint32_t{slot->HoldPos[1].start} << 16 | slot->HoldPos[0].start);
      frame[42] = static_cast<uint8_t>(slot->HoldFlag << 1);
      LogPrintf("668 AB :%d pos:0x%x holdfire2spos:0x%x version:%d\n", slot->PassSeq, slot->HoldPos[0].start,
                slot->HoldPos[2].start, version);
    } else {
      frame[29] = 0xDF;
      // Newer boards get a mask of how many hold starts are set, the smallest start and the gap to
      // the next larger one. Starts 100 and 300 give n = 2, mask 0x03, width 200 and bytes 56-59 =
      // 200 << 16 | 100; a single start of 100 gives mask 0x01 and width 65535 - 100 = 65435.
      uint32_t n = 0, minStart = 0xFFFF;
      for (const SwathHoldPos& h : slot->HoldPos)
        if (h.start) {
          ++n;
          minStart = std::min<uint32_t>(minStart, h.start);
        }
      uint32_t next = 0xFFFF;
      for (const SwathHoldPos& h : slot->HoldPos)
        if (h.start > minStart) next = std::min<uint32_t>(next, h.start);
      const uint32_t width = next != 0xFFFF ? next - minStart : 65535 - minStart;
      // Zero starts are not counted and there are eight positions, so n is at most 8 and the mask
      // fits a byte.
      frame[43] = static_cast<uint8_t>((1u << n) - 1);
      frame[42] = static_cast<uint8_t>(slot->HoldFlag << 1);
      PutLe32(frame + 56, width << 16 | (minStart & 0xFFFF));
      LogPrintf("MaxHoldFirePos:%d mask:0x%x startoffset:0x%x min:0x%x incwdd:0x%x\n", n, frame[43],
                minStart, minStart, width);
      LogPrintf("OOOOOOOLD AB :%d startoffset:%d incwid:%d holdmask:0x%x version:%d\n", slot->PassSeq, minStart,
                width, frame[43], version);
    }
  }
  LogPrintf(" Pstart:0x%x PEnd:0x%x Mode:%d mode:0x%x delay:0x%x holdst:0x%x holdE:0x%x\n", slot->StartPos,
            slot->EndPos, slot->Mode, frame[29], delay, slot->HoldPos[0].start, slot->HoldPos[0].end);
  // Speed times 600: 40 gives 24000.
  PutLe16(frame + 36, uint32_t{speedIps} * 600);
  PutLe32(frame + 4, slot->SwathLen);
  frame[30] = slot->Dir ? 1 : 0;
  // Forward swaths set bit 0 of byte 42, below the hold flag that was shifted into bit 1 and up.
  if (slot->Dir == 0) frame[42] = static_cast<uint8_t>(frame[42] | 1);
  // Versions 670 and up or 365-368 get the step value; otherwise only the old hold-fire layout
  // fills bytes 48-49, so a version 669 hold-fire frame leaves them 0.
  if (version >= 670 || (version >= 365 && version <= 368)) PutLe16(frame + 48, slot->StepValue);
  else if ((slot->Mode & 8) && version < 669) PutLe16(frame + 48, slot->HoldPos[3].start);
  PutLe16(frame + 38, slot->StartPos);
  PutLe16(frame + 40, slot->EndPos);
  PutLe16(frame + 44, slot->NextStart);
  PutLe16(frame + 46, delay);
  LogPrintf("记录位置扩展值start:%X %X comp:0x%x\n\n", slot->StartPos, slot->EndPos, slot->HoldPos[0].start);
  PutLe32(frame + 52, swathCount);
  // The swath's own pass: the fill has moved on by the time it is sent.
  const uint32_t area = JobValues().printArea(slot->PassSeq);
  const uint32_t length = JobValues().printLength(slot->PassSeq);
  LogPrintf("area:%d\n", area);
  LogPrintf("length:%d\n", length);
  PutLe32(frame + 8, area);
  // Only the low 16 bits of the print length are sent.
  PutLe32(frame + 12, length & 0xFFFF);
  PutLe32(frame + 32, slot->Step);
}

int SendSwathFrame(LinkRecord* link, SwathSlot* slot) {
  // Every wait below may outlast the link's close; a transmit thread the
  // close gave up on stops at once, touching nothing (the record, the queue
  // and the socket are a later job's).
  if (Kq_TxThreadOrphaned(link)) return 0;
  // Sends until the board reports ReplyOk; a send or read failure, or seven unanswered rounds in a
  // row, leads to a reconnect, and a failed reconnect, cancel word 1, print end or print stop
  // gives 0.
  const LinkTiming& t = LinkTimes();
  uint8_t* const reply = Kq_ReplyBuffer();
  uint8_t frame[64];
  LogPrintf("Tx Swath(%d)\r\n", link->SwathCount.load());
  // The swath number is SwathCount before the increment; it goes into the frame and SwathInFlight
  // and is how stale replies are told apart.
  const uint32_t count = static_cast<uint32_t>(link->SwathCount.fetch_add(1));
  Kq_BuildSwathFrame(frame, slot, count);
  const uint32_t begin = platform::GetTickCount();
  link->CurCommand.store(NET_CMD_SWATH_CREATE);
  link->ReplyOk.store(0);
  link->SwathInFlight.store(count);
  // Every way out clears the swath in flight.
  struct InFlightClear {
    LinkRecord* l;
    ~InFlightClear() {
      if (!Kq_TxThreadOrphaned(l)) l->SwathInFlight.store(0);
    }
  } inFlightClear{link};
  int retry = 0;
  for (;;) {
    if (Kq_TxThreadOrphaned(link)) return 0;
    link->ReplyFail.store(0);
    bool reconnect = false;
    while (link->ReplyOk.load() == 0) {
      if (!Kq_WaitReconnect(link)) return 0;
      LogPrintf("Sendwath:%d retry:%d", link->SwathCount.load() - 1, retry);
      LogPrintf("Send cmd NET_CMD_SWATH_CREATE\n");
      // On the V board, even-numbered swaths of patterns 23 and 25, or of 18 and 19 with head
      // selection 2, wait replyWait before each send.
      if (Zorn_IsBoardV() && ((link->SwathCount.load() - 1) & 1) == 0 && IsPatternPrinting()) {
        const uint8_t id = GetCurrentPatternId();
        if (id == 23 || id == 25 || ((id == 18 || id == 19) && Zorn_GetPatternHeadSel() == 2))
          LinkSleep(t.replyWait);
      }
      uint8_t wire[64];
      // Each attempt sends a fresh copy, so every resend starts from the bytes Kq_BuildSwathFrame
      // wrote.
      std::memcpy(wire, frame, 64);
      const int sock = Kq_LinkSocket(link);
      if (Kq_SendData(sock, wire, 64, 0) != 64) {
        LogErrorHook("NET_CMD_SWATH_CREATE Fail, WSAGetLastError=%d\r\n", errno);
        LogPrintf("Tx Error, NET_CMD_SWATH_CREATE\r\n");
        retry = 0;
        reconnect = true;
        break;
      }
      LogPrintf("Send cmd NET_CMD_SWATH_CREATE OK\n");
      const uint32_t t1 = platform::GetTickCount();
      // An empty swath (SwathLen 0) sends only the frame.
      if (slot->SwathLen && Kq_SendData2(sock, slot->Data, slot->SwathLen, 0) != static_cast<int>(slot->SwathLen)) {
        LogPrintf("send data fail, WSAGetLastError=%d\r\n", errno);
        LogPrintf("Tx Error, NET_CMD_SWATH_DATA\r\n");
        retry = 0;
        reconnect = true;
        break;
      }
      LogPrintf("Send cmd NET_CMD_SWATH_CREATE data OK\n");
      LogPrintf("tick1:%d\n", platform::GetTickCount() - t1);
      // Replies to earlier sends of this or the previous swath may still
      // be on the way: they are read and passed over, and the wait goes on
      // for this send's answer.
      const auto waitEnd = std::chrono::steady_clock::now() + t.replyWait;
      int ready = 0;
      bool readFailed = false;
      for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
            waitEnd - std::chrono::steady_clock::now());
        ready = Kq_WaitReadable(sock, left.count() > 0 ? left : std::chrono::microseconds(0));
        // Timeout (0) or error (negative) ends the wait; both are handled after the loop.
        if (ready <= 0) break;
        const int n = Kq_RecvNetReply(sock, reply, kReplyAssemblyBytes, kSwathReplyLength, waitEnd);
        LogPrintf("RecvTime:%d\n", platform::GetTickCount() - t1);
        if (Kq_TxThreadOrphaned(link)) return 0;
        // Fewer than 12 bytes counts as a broken read and forces a reconnect.
        if (n < 12) {
          readFailed = true;
          break;
        }
        ParseNetReply(reply, link, static_cast<size_t>(n));
        if (Kq_TxThreadOrphaned(link)) return 0;
        // Only a SWATH_CREATE reply with another swath number is stale; any other reply ends the
        // wait, as do the result and stop flags.
        const bool stale = reply[0] == NET_CMD_SWATH_CREATE &&
                           ReadReplyHeader(reply, static_cast<size_t>(n)).swathNumber != count;
        if (!stale || link->ReplyOk.load() || link->ReplyFail.load() || link->PrintEndFlag.load() ||
            link->PrintStopFlag.load())
          break;
      }
      if (Kq_TxThreadOrphaned(link)) return 0;
      if (readFailed) {
        LogErrorHook("send data fail, WSAGetLastError=%d\r\n", errno);
        LogPrintf("Tx Error, NET_CMD_SWATH_DATA\r\n");
        retry = 0;
        reconnect = true;
        break;
      }
      if (ready < 0) {
        LogErrorHook("rect data fail, WSAGetLastError=%d\r\n", errno);
        LogPrintf("rect Error, NET_CMD_SWATH_DATA\r\n");
        retry = 0;
        reconnect = true;
        break;
      } else if (ready == 0) {
        // A timeout is not a failure here: the poll below can still see ReplyOk.
        LogPrintf("recv timeout\n");
      }
      LogPrintf("tick3:%d\n", platform::GetTickCount() - t1);
      // Polls up to 10 times, replyPoll apart; ReplyFail restarts the round count and resends
      // after beforeCommandSend.
      for (int i = 0; i < 10; ++i) {
        if (Kq_TxThreadOrphaned(link) || link->PrintEndFlag.load() || link->PrintStopFlag.load()) return 0;
        if (link->ReplyFail.load()) {
          link->ReplyFail.store(0);
          retry = 0;
          LinkSleep(t.beforeCommandSend);
          break;
        }
        if (link->ReplyOk.load()) {
          LogPrintf("Swath(%d) Sendend. size=%d\n", count, slot->SwathLen);
          break;
        }
        LinkSleep(t.replyPoll);
      }
      if (Kq_TxThreadOrphaned(link)) return 0;
      if (link->ReplyOk.load()) break;
      if (Kq_CancelWord(link) == 1) return 0;
      if (retry > 0) LogPrintf("Resend %d\n", retry);
      // retry counts rounds ended without any answer: the round that finds it already at 6, the
      // seventh in a row, reconnects instead of resending.
      const int before = retry++;
      if (before > 5) {
        retry = 0;
        reconnect = true;
        break;
      }
    }
    if (Kq_TxThreadOrphaned(link)) return 0;
    if (link->ReplyOk.load() == 1) break;
    // Every reconnecting path has set retry to 0, so a failed Kq_ReconnectLink ends the send with
    // 0.
    if (reconnect && retry == 0 && !Kq_ReconnectLink(link)) return 0;
    if (Kq_CancelWord(link) == 1 || link->PrintEndFlag.load() || link->PrintStopFlag.load()) return 0;
  }
  // Swaths under 10240 bytes pause 2 × replyPoll.count() microseconds after success: 100000 × c /
  // 50000, which for c = 50000 is 0.1 s.
  if (slot->SwathLen < 10240) LinkSleep(std::chrono::microseconds(100000) * t.replyPoll.count() / 50000);
  LogPrintf("tickSend:%d\n", platform::GetTickCount() - begin);
  return 1;
}

int Kq_TxSendSwath(LinkRecord* link) {
  SwathSlot* slot = GetReadySwath();
  if (!slot) return 0;
  const uint32_t begin = platform::GetTickCount();
  const int ok = SendSwathFrame(link, slot);
  LogPrintf("SendSwath:%d\n", platform::GetTickCount() - begin);
  // A slot of a thread the close gave up on may be a later job's by now.
  if (!ok || Kq_TxThreadOrphaned(link)) return 2;
  FreeSwath(slot);
  return 1;
}
