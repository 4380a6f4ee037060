// The print buffers' allocator: every block reads as zero, whatever the
// block of the same size before it held, large blocks are made without
// being written, and a freed large block is handed out again for the next
// one of its size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/memory.h"
#include "tests/support/test_env.h"

namespace {

bool AllZero(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i]) return false;
  return true;
}

class Memory : public ::testing::Test {
 protected:
  void SetUp() override { platform::DropKeptBlocks(); }
  void TearDown() override { platform::DropKeptBlocks(); }
};

TEST_F(Memory, EveryBlockReadsZeroAndIsAligned) {
  for (size_t bytes : {size_t{1}, size_t{1000}, size_t{64} << 10, (size_t{1} << 20) - 1, size_t{1} << 20,
                       size_t{3} << 20, (size_t{9} << 20) + 5}) {
    SCOPED_TRACE(bytes);
    auto* block = static_cast<uint8_t*>(platform::AllocZeroed(bytes));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u);
    EXPECT_TRUE(AllZero(block, bytes));
    std::memset(block, 0xA5, bytes);  // every byte is the caller's
    platform::FreeZeroed(block);
  }
  platform::FreeZeroed(nullptr);
}

// A block of the size a job just freed, written all over or in places, is
// handed out again (where the allocator keeps freed blocks) and reads as
// zero everywhere: cleared as it is taken, or ahead (a job start clears the
// kept blocks while it waits for the board), and a block freed after that
// clearing is cleared again.
TEST_F(Memory, AReusedBlockReadsZeroWhereverTheLastOneWrote) {
  const size_t bytes = (size_t{24} << 20) + 100;
  struct Written {
    const char* name;
    size_t from, to;
  };
  const Written cases[] = {
      {"everything", 0, bytes},
      {"the first byte", 0, 1},
      {"the last byte", bytes - 1, bytes},
      {"a middle run across pages", (size_t{7} << 20) + 4000, (size_t{9} << 20) + 123},
  };
  for (const bool ahead : {false, true}) {
    for (const Written& w : cases) {
      SCOPED_TRACE(std::string(w.name) + (ahead ? ", cleared ahead" : ""));
      auto* first = static_cast<uint8_t*>(platform::AllocZeroed(bytes));
      ASSERT_NE(first, nullptr);
      std::memset(first + w.from, 0x5A, w.to - w.from);
      platform::FreeZeroed(first);
      if (ahead) platform::ClearKeptBlocks();
      const bool keeps = platform::KeptBlockBytes() > 0;
      auto* again = static_cast<uint8_t*>(platform::AllocZeroed(bytes));
      ASSERT_NE(again, nullptr);
      if (keeps) {
        EXPECT_EQ(again, first) << "the freed block is handed out again";
        EXPECT_EQ(platform::KeptBlockBytes(), 0u);
      }
      EXPECT_TRUE(AllZero(again, bytes));
      if (ahead) {
        // Written and freed after the clearing: cleared when taken again.
        std::memset(again + w.from, 0xC3, w.to - w.from);
        platform::FreeZeroed(again);
        again = static_cast<uint8_t*>(platform::AllocZeroed(bytes));
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(AllZero(again, bytes));
      }
      platform::FreeZeroed(again);
    }
  }
}

// A large block is not written when it is made: a job start that takes
// hundreds of megabytes makes none of their pages.
TEST_F(Memory, ALargeBlockMakesNoPagesUntilTouched) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator decides";
#endif
  const size_t bytes = size_t{256} << 20;
  const uint64_t before = testenv::ResidentBytes();
  auto* block = static_cast<uint8_t*>(platform::AllocZeroed(bytes));
  ASSERT_NE(block, nullptr);
  const uint64_t grown = testenv::ResidentBytes() - before;
  EXPECT_LT(grown, uint64_t{16} << 20) << "a 256 MB block made " << (grown >> 20) << " MB of pages";
  EXPECT_EQ(block[bytes / 2], 0);
  platform::FreeZeroed(block);
}

// Blocks of another size are not taken; dropping gives all kept blocks back.
TEST_F(Memory, OnlyTheSameSizeIsReusedAndDropGivesBlocksBack) {
  auto* a = static_cast<uint8_t*>(platform::AllocZeroed(size_t{8} << 20));
  ASSERT_NE(a, nullptr);
  std::memset(a, 1, size_t{8} << 20);
  platform::FreeZeroed(a);
  const size_t kept = platform::KeptBlockBytes();
  auto* b = static_cast<uint8_t*>(platform::AllocZeroed(size_t{6} << 20));
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  EXPECT_TRUE(AllZero(b, size_t{6} << 20));
  EXPECT_EQ(platform::KeptBlockBytes(), kept);
  platform::DropKeptBlocks();
  EXPECT_EQ(platform::KeptBlockBytes(), 0u);
  platform::FreeZeroed(b);
}

}  // namespace
