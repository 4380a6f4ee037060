#include "engine/link/swath_queue.h"

#include "engine/settings/log.h"

SwathQueue gSwathQueue;
std::atomic<uint32_t> gSwathSendStart{0};
std::atomic<uint32_t> gSwathJobEnd{0};

namespace {
// The overflow message is logged once until a slot is free again.
std::atomic<bool> g_overflowLogged{false};

uint8_t Next(uint8_t index) { return static_cast<uint8_t>((index + 1) % kSwathSlots); }
}  // namespace

void ResetSwathQueue() {
  for (SwathSlot& slot : gSwathQueue.Slot) slot.State.store(kSwathFree, std::memory_order_relaxed);
  gSwathQueue.QHead.store(0, std::memory_order_relaxed);
  gSwathQueue.QTail.store(0, std::memory_order_release);
  g_overflowLogged.store(false, std::memory_order_relaxed);
}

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
  return (tail - head + kSwathSlots) % kSwathSlots;
}

void MarkSwathReady(SwathSlot* slot) {
  if (!slot) return;
  slot->State.store(kSwathReady, std::memory_order_release);
  const int tail = gSwathQueue.QTail.load(std::memory_order_relaxed);
  const int head = gSwathQueue.QHead.load(std::memory_order_acquire);
  const int count = tail > head ? tail - head : kSwathSlots - head + tail;
  if (count >= 2 || gSwathJobEnd.load(std::memory_order_acquire))
    gSwathSendStart.store(1, std::memory_order_release);
  LogPrintf("Queue  Ready Swathnum %d, %d - %d\r\n", count - 1, head, tail);
}

SwathSlot* GetReadySwath() {
  const uint8_t head = gSwathQueue.QHead.load(std::memory_order_relaxed);
  if (head == gSwathQueue.QTail.load(std::memory_order_acquire)) return nullptr;
  if (!gSwathSendStart.load(std::memory_order_acquire)) return nullptr;
  SwathSlot* slot = &gSwathQueue.Slot[head];
  return slot->State.load(std::memory_order_acquire) == kSwathReady ? slot : nullptr;
}

void FreeSwath(SwathSlot* slot) {
  if (!slot) return;
  slot->State.store(kSwathFree, std::memory_order_release);
  const uint8_t head = Next(gSwathQueue.QHead.load(std::memory_order_relaxed));
  gSwathQueue.QHead.store(head, std::memory_order_release);
  LogPrintf("Queue free %d - %d\r\n", head, gSwathQueue.QTail.load(std::memory_order_relaxed));
}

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
