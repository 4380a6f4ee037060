#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/link/swath_queue.h"
#include "engine/settings/setup_record.h"

namespace {

class SwathQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSwathQueue();
    gSwathSendStart = 0;
    gSwathJobEnd = 0;
  }
};

TEST_F(SwathQueueTest, HoldsAtMostTwoSlotsAndHandsThemOverInOrder) {
  ASSERT_TRUE(HasEmptySwath());
  SwathSlot* a = GetEmptySwath();
  ASSERT_EQ(a, &gSwathQueue.Slot[0]);
  EXPECT_EQ(gSwathQueue.QTail, 1);
  EXPECT_EQ(gSwathQueue.Slot[1].State, kSwathFilling);  // the new tail's slot
  a->SeqNo = 10;
  MarkSwathReady(a);
  // One ready swath alone is not sent until a second is ready or the job ends.
  EXPECT_EQ(GetReadySwath(), nullptr);
  EXPECT_EQ(gSwathSendStart, 0u);

  ASSERT_TRUE(HasEmptySwath());
  SwathSlot* b = GetEmptySwath();
  ASSERT_EQ(b, &gSwathQueue.Slot[1]);
  EXPECT_FALSE(HasEmptySwath());  // tail + 1 == head: full
  EXPECT_EQ(GetEmptySwath(), nullptr);
  EXPECT_EQ(GetReadySwath(), nullptr);  // b reserved, not ready, and sending not started
  b->SeqNo = 11;
  MarkSwathReady(b);
  EXPECT_EQ(gSwathSendStart, 1u);

  SwathSlot* r = GetReadySwath();
  ASSERT_EQ(r, a);
  FreeSwath(r);
  EXPECT_EQ(a->State, kSwathFree);
  EXPECT_EQ(gSwathQueue.QHead, 1);
  EXPECT_TRUE(HasEmptySwath());
  ASSERT_EQ(GetReadySwath(), b);
  FreeSwath(b);
  EXPECT_EQ(GetReadySwath(), nullptr);  // empty
  EXPECT_EQ(SwathQueueCount(), 0);
}

TEST_F(SwathQueueTest, JobEndSendsASingleReadySwathAtOnce) {
  gSwathJobEnd = 1;
  SwathSlot* a = GetEmptySwath();
  MarkSwathReady(a);
  EXPECT_EQ(GetReadySwath(), a);
}

TEST_F(SwathQueueTest, UnreserveStepsTheTailBackOnlyForTheLastSlot) {
  SwathSlot* a = GetEmptySwath();
  SwathSlot* b = GetEmptySwath();
  UnreserveLastSwath(a);  // not the last one: logged, nothing changes
  EXPECT_EQ(gSwathQueue.QTail, 2);
  UnreserveLastSwath(b);
  EXPECT_EQ(gSwathQueue.QTail, 1);
}

// One producer, one consumer, thousands of swaths: every one arrives once,
// in order, with the fields written before it was marked ready.
TEST_F(SwathQueueTest, ProducerAndConsumerThreadsAgreeOnEverySlot) {
  constexpr uint32_t kSwaths = 3000;
  gSwathJobEnd = 1;
  std::vector<uint32_t> seen;
  seen.reserve(kSwaths);
  std::atomic<bool> stop{false};
  std::thread consumer([&] {
    while (!stop.load() || SwathQueueCount() > 0) {
      SwathSlot* s = GetReadySwath();
      if (!s) {
        std::this_thread::yield();
        continue;
      }
      // fields consistent with each other
      if (s->StartPos != s->SeqNo * 3 || s->EndPos != s->SeqNo * 3 + 1) seen.push_back(~0u);
      seen.push_back(s->SeqNo);
      FreeSwath(s);
    }
  });
  for (uint32_t i = 0; i < kSwaths; ++i) {
    while (!HasEmptySwath()) std::this_thread::yield();
    SwathSlot* s = GetEmptySwath();
    ASSERT_NE(s, nullptr);
    s->SeqNo = i;
    s->StartPos = i * 3;
    s->EndPos = i * 3 + 1;
    MarkSwathReady(s);
  }
  stop = true;
  consumer.join();
  ASSERT_EQ(seen.size(), kSwaths);
  for (uint32_t i = 0; i < kSwaths; ++i) ASSERT_EQ(seen[i], i);
}

// The frame is built from the set-up record under the settings lock: while
// another thread (the settings dialog, a reply) holds the lock to change the
// record, the frame waits and then carries the finished record's values.
TEST_F(SwathQueueTest, FrameReadsTheSetupRecordUnderTheSettingsLock) {
  ResetSettingsForTest();
  SwathSlot slot;
  slot.SwathLen = 320;
  uint8_t frame[64] = {};
  std::thread builder;
  {
    SetupRecordGuard guard;
    UI_CurSetting.SpeedIps = 20;
    UI_CurSetting.CarVersion = 400;
    builder = std::thread([&] { Kq_BuildSwathFrame(frame, &slot, 1); });
    // Room for the builder to run ahead if it did not take the lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    UI_CurSetting.SpeedIps = 30;
  }
  builder.join();
  EXPECT_EQ(frame[36] | frame[37] << 8, 30 * 600);
}

}  // namespace
