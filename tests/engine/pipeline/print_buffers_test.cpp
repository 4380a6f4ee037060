// The print buffers of a job are kept for the next job of the same shape:
// each buffer must get back the very block it had, whose pages the last job
// made. A buffer handed a block of the same size that stayed unwritten
// (the inverse buffer beside the swath slots) has its pages made one by one
// as the job first writes them, which costs the job its time.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/link/swath_queue.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/swath_fill.h"
#include "platform/memory.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

extern "C" int32_t PrintALine(const unsigned char* plane, int32_t len);

namespace {

struct Blocks {
  std::array<const uint8_t*, kSwathSlots> slotBuffers{};
  const uint8_t* inverse = nullptr;
};

Blocks Current() {
  Blocks b;
  for (int i = 0; i < kSwathSlots; ++i) b.slotBuffers[i] = gSwathQueue.Slot[i].Buffer;
  b.inverse = gPrintSwath.inverse;
  return b;
}

// Starts the job, prints a few dense lines, notes its buffers, ends it.
Blocks BuffersRunJob(JobProp job, uint32_t lines) {
  API_InitPrinter();
  EXPECT_EQ(API_StartPrint(&job), 1);
  const Blocks blocks = Current();
  std::vector<unsigned char> plane(job.BytesPerLine, 0x5A);
  const int32_t len = static_cast<int32_t>(plane.size());
  for (uint32_t l = 0; l < lines; ++l)
    for (uint32_t p = 0; p < job.Colors; ++p) EXPECT_EQ(PrintALine(plane.data(), len), len);
  EXPECT_EQ(API_EndPrint(), 1);
  EXPECT_EQ(API_ClosePrint(), 1);
  return blocks;
}

TEST(PrintBuffers, AJobOfTheSameShapeGetsBackEachBufferItsOwnBlock) {
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  Zorn_ScaleBoardJobTimingForTests(100);
  testjob::Machine(0, 0, 2);
  simboard::SimBoard board("127.100.1.25");
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());
  platform::DropKeptBlocks();

  // Wide enough that the slotBuffers are blocks of their own (a megabyte and up).
  const JobProp job = testjob::Job(360, 720, 20000, 5000, 60, 6, 2);
  const Blocks first = BuffersRunJob(job, 40);
  if (platform::KeptBlockBytes() == 0) GTEST_SKIP() << "blocks come from the heap here (sanitizer build)";
  for (const uint8_t* slot : first.slotBuffers) ASSERT_NE(slot, nullptr);
  ASSERT_NE(first.inverse, nullptr);

  const Blocks second = BuffersRunJob(job, 40);
  for (int i = 0; i < kSwathSlots; ++i) EXPECT_EQ(second.slotBuffers[i], first.slotBuffers[i]) << "slot " << i;
  EXPECT_EQ(second.inverse, first.inverse);
  platform::DropKeptBlocks();
}

}  // namespace
