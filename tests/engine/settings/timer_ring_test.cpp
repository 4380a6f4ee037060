#include <gtest/gtest.h>
#include <cstring>
#include <thread>

#include "engine/settings/byte_ring.h"
#include "engine/settings/timer_lock.h"
#include "platform/tick.h"

namespace {

uint32_t g_now = 0;
uint32_t Now() { return g_now; }

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetTickSourceForTests(&Now); }
  void TearDown() override { platform::SetTickSourceForTests(nullptr); }
};

TEST_F(TimerTest, ExpiresOnlyAfterMoreThanTheInterval) {
  g_now = 1000;
  MyTimer timer(500);
  EXPECT_EQ(timer.startTick(), 1000u);
  g_now = 1500;
  EXPECT_FALSE(timer.Timeout());
  g_now = 1501;
  EXPECT_TRUE(timer.Timeout());
  EXPECT_EQ(timer.startTick(), 1000u);  // no wrap: the start stays
  g_now = 4000;
  EXPECT_EQ(timer.Restart(), 4000u);
  EXPECT_FALSE(timer.Timeout());
}

TEST_F(TimerTest, AcrossTheTickWrap) {
  g_now = 0xFFFFFF00u;  // 256 ms before the wrap
  MyTimer timer(500);
  g_now = 0x00000010u;  // 272 ms later, past the wrap: elapsed less one is 271
  EXPECT_FALSE(timer.Timeout());
  g_now = 0x000000F4u;  // elapsed 500, less one 499: still within the interval
  EXPECT_FALSE(timer.Timeout());
  g_now = 0x000000F5u;  // elapsed less one 500: interval 500 is still >= it
  EXPECT_FALSE(timer.Timeout());
  g_now = 0x000000F6u;  // elapsed less one 501
  EXPECT_TRUE(timer.Timeout());
  EXPECT_EQ(timer.startTick(), 0xFFFFFF00u);  // now (246) is below the interval
  g_now = 0x00000300u;
  EXPECT_TRUE(timer.Timeout());
  EXPECT_EQ(timer.startTick(), 0u);  // now (768) reaches the interval: start reset
  EXPECT_TRUE(timer.Timeout());      // 768 > 500 since tick 0
}

TEST(ThreadLockTest, IsReentrantAndExcludesOthers) {
  CThreadLock lock;
  lock.Lock();
  lock.Lock();  // the owner may take it again
  bool entered = false;
  std::thread other([&] {
    lock.Lock();
    entered = true;
    lock.Unlock();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(entered);
  lock.Unlock();
  lock.Unlock();
  other.join();
  EXPECT_TRUE(entered);
}

TEST(ByteRingTest, CapacityTenHoldsTenBytes) {
  ByteRing* ring = ByteRingCreate(10);
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ByteRingCapacity(ring), 10u);
  EXPECT_TRUE(ByteRingIsEmpty(ring));
  const uint8_t data[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  EXPECT_EQ(ByteRingWrite(ring, data, 10), 10u);
  EXPECT_TRUE(ByteRingIsFull(ring));
  EXPECT_EQ(ByteRingWrite(ring, data + 10, 1), 0u);
  EXPECT_EQ(ByteRingSpace(ring), 0u);
  EXPECT_EQ(ByteRingWrite(ring, data, 0), 0u);
  ByteRingDestroy(ring);
}

TEST(ByteRingTest, WrapsAndReadsInOrder) {
  ByteRing* ring = ByteRingCreate(10);
  uint8_t in[16], out[16] = {};
  for (int i = 0; i < 16; ++i) in[i] = static_cast<uint8_t>(i + 1);
  EXPECT_EQ(ByteRingWrite(ring, in, 8), 8u);
  EXPECT_EQ(ByteRingRead(ring, out, 6), 6u);
  EXPECT_EQ(ByteRingWrite(ring, in + 8, 7), 7u);  // crosses the end of the block
  EXPECT_EQ(ByteRingUsed(ring), 9u);
  EXPECT_EQ(ByteRingRead(ring, out, 9), 9u);
  const uint8_t expected[9] = {7, 8, 9, 10, 11, 12, 13, 14, 15};
  EXPECT_EQ(std::memcmp(out, expected, 9), 0);
  EXPECT_TRUE(ByteRingIsEmpty(ring));
  EXPECT_EQ(ByteRingRead(ring, out, 1), 0u);
  ByteRingDestroy(ring);
}

TEST(ByteRingTest, UnreadMakesTheLastBytesReadableAgain) {
  ByteRing* ring = ByteRingCreate(10);
  const uint8_t in[5] = {10, 20, 30, 40, 50};
  uint8_t out[5] = {};
  ByteRingWrite(ring, in, 5);
  EXPECT_EQ(ByteRingRead(ring, out, 5), 5u);
  ByteRingUnread(ring, 3);
  EXPECT_EQ(ByteRingRead(ring, out, 5), 3u);
  EXPECT_EQ(out[0], 30);
  EXPECT_EQ(out[2], 50);
  // Unread across the start of the block.
  ByteRingClear(ring);
  ring->read = ring->write = 1;
  ByteRingUnread(ring, 3);
  EXPECT_EQ(ring->read, 9u);
  ByteRingDestroy(ring);
}

}  // namespace
