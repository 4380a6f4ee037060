// One tiny pass, formatted and filled into a swath slot, compared byte for
// byte with bytes worked out by hand. Configuration 0 with two heads, six
// colours, 360 dpi, forward, strip off, no up-conversion: the pass buffer
// holds a single large dot.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/link/link.h"
#include "engine/link/swath_queue.h"
#include "engine/passes/strip_buffers.h"
#include "engine/pipeline/channel_map.h"
#include "engine/pipeline/format_2head.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/job_plan.h"
#include "engine/pipeline/line_input.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/pipeline/swath_fill.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

namespace {

// Configuration 0, 360 x 720 dpi, six colours, one direction; head
// selection d4c (0: both heads).
void SetUpJob(uint8_t d4c) {
  ResetWhiteFuncForTest();
  ResetSettingsForTest();
  g_WhiteFunc.channel = 0;
  {
    SetupRecordGuard guard;
    UI_CurSetting.headnum = 32;
    UI_CurSetting.b1Rev2 = 200;
    UI_CurSetting.d4c = d4c;
    UI_CurSetting.PrintDir = 10;  // one direction
    Zorn_SetSoftenMode(&UI_CurSetting, 3);
  }
  gJobProp = JobProp{};
  gJobProp.XDPI = 360;
  gJobProp.YDPI = 720;
  gJobProp.Colors = 6;
}

// The swath fill's state as at a job's first swath, its slots empty. No
// job, no transmit thread: nothing an earlier test left may end the wait
// for a slot.
void ResetSwathFill() {
  gPrintSwath.XDPI = 360;
  gPrintSwath.YDPI = 720;
  gPrintSwath.gHeldSwath = nullptr;
  gSwathSeqNo = 0;
  gPendingEmptySwaths = 0;
  gPendingEmptySteps = 0;
  ResetTxQueueState();
  ResetSwathQueue();
  g_sock.PrintEndFlag.store(0);
  g_sock.PrintStopFlag.store(0);
  g_sock.pCancelWord.store(nullptr);
  g_sock.TxEnable.store(0);
  g_sock.TxDone.store(0);
}

TEST(SwathGolden, OneDotFormattedPackedAndPlacedByHand) {
  SetUpJob(0);  // both heads
  testjob::JobUsesSettingsAsTheyStand();  // the job formats and fills with the settings above
  ResetSwathFill();

  // The channel maps as the job set-up leaves them with a blank record:
  // plane k on head channel 5 - k, channel 0 in word bit 5.
  FormatInfo fi{};
  fi.bytesperline = 2;
  fi.colors = 6;
  const uint8_t map[8] = {5, 4, 3, 2, 1, 0, 0, 0};
  std::memcpy(fi.head1chan, map, 8);
  std::memcpy(fi.head2chan, map, 8);
  const uint8_t bits[16] = {5, 1, 0, 4, 3, 2, 0, 0, 13, 9, 8, 12, 11, 10, 0, 0};
  std::memcpy(fi.chanbit, bits, 16);
  fi.dir = 0;
  fi.layerpass = 1;

  // The head channel offset with zero alignment values: 1350 dot columns.
  ASSERT_EQ(Zorn_GetChanOffset(0, 360, 0, &UI_CurSetting), 1350);

  constexpr uint32_t kImage = 4000 * 720;
  std::vector<uint8_t> image(kImage + 64, 0xEE);  // the format clears what it uses
  fi.swathsize = kImage;
  gSwathImageBytes = kImage;
  gPassBufBytes = 360 * 2;  // the pass buffers below
  std::vector<uint8_t> passBufs[6];
  uint8_t* pass[6];
  for (int k = 0; k < 6; ++k) {
    passBufs[k].assign(360 * 2, 0);
    pass[k] = passBufs[k].data();
  }
  passBufs[5][0] = 0xC0;  // plane 5 (channel 0): first dot of byte 0, row 0, large

  uint32_t st = 0, ed = 0;
  Zorn_FormatProcess2H180(pass, image.data(), &fi, &st, &ed);
  EXPECT_EQ(st, 1350u);
  EXPECT_EQ(ed, 1350u);
  // Dot column 1350: word 0 of the high block and of the low block carry bit 5.
  for (uint32_t i = 0; i < kImage; ++i) {
    const uint8_t want = (i == 1350 * 720 || i == 1350 * 720 + 360) ? 0x20 : 0;
    ASSERT_EQ(image[i], want) << "byte " << i;
  }

  std::vector<uint8_t> slotBufs[kSwathSlots];
  for (int i = 0; i < kSwathSlots; ++i) {
    slotBufs[i].assign(64 * 1024, 0xEE);
    gSwathQueue.Slot[i].Buffer = slotBufs[i].data();
    gSwathQueue.Slot[i].BufferSize = static_cast<uint32_t>(slotBufs[i].size());
  }
  // The line input's rounding: start down to 16 (1344), end (1350 + 16) down
  // to 16 (1360).
  ASSERT_EQ(Zorn_FillPrintSwath(image.data(), 0, 1344, 1360, 4000, 500, 1), 1);
  SwathSlot* s = gPrintSwath.gHeldSwath;
  ASSERT_NE(s, nullptr);
  // 360 dpi: two columns a position. Start 1344 / 2 = 672, minus 1 = 671,
  // even 670. End (1360 + 1) / 2 = 680, plus 1 = 681, even up 682.
  EXPECT_EQ(s->StartPos, 670u);
  EXPECT_EQ(s->EndPos, 682u);
  EXPECT_EQ(s->NextStart, 682u);
  EXPECT_EQ(s->Step, 500);
  EXPECT_EQ(s->Dir, 0);
  EXPECT_EQ(s->Mode, 0);
  EXPECT_EQ(s->SeqNo, 0u);
  // (682 - 670 + 1) x 2 = 26 columns of 720 bytes from column 1340: 18,720
  // bytes, packed to 14,040, padded to 14,080. The dot's column is the 11th
  // (1350 - 1340 = 10): its bytes 7,200 and 7,560 are the first of their
  // 8-byte groups 900 and 945, so they pack into bytes 5,400 and 5,670.
  ASSERT_EQ(s->SwathLen, 14080u);
  for (uint32_t i = 0; i < 14080; ++i) {
    const uint8_t want = (i == 5400 || i == 5670) ? 0x20 : 0;
    ASSERT_EQ(s->Buffer[i], want) << "byte " << i;
  }
  EXPECT_EQ(gSwathSeqNo, 1u);
  for (SwathSlot& slot : gSwathQueue.Slot) slot.Buffer = nullptr, slot.BufferSize = 0;
  gPrintSwath.gHeldSwath = nullptr;
  gPassBufBytes = 0;
  gSwathImageBytes = 0;
  ResetSwathQueue();
}

// One head, the image held packed as its format writes it: the swath of
// columns 1340 to 1365 (the positions of the test above) is the packed
// image's bytes from 3/4 of the part's offset, sent from the slot's own
// buffer (copied) or from inside the image's block (traded, the slot's old
// block becoming the next image), padded with zeros to 320 bytes.
TEST(SwathGolden, OneHeadPackedImagePartCopiedOrTraded) {
  SetUpJob(1);  // head 1 alone
  gJobProp.Width = 4000;
  gJobProp.Height = 100;
  gJobProp.BytesPerLine = 1000;
  Zorn_SetJobPlan(Zorn_PlanJob(gJobProp, Zorn_TakeJobSettings()));
  ASSERT_EQ(Zorn_HeadCountOf(Zorn_JobView()), 1);
  ASSERT_EQ(Zorn_GetColumnBlockSize(), 360);
  ASSERT_EQ(Zorn_AllocPrintBuffers(360, 720, gJobProp.Width), 1);
  ResetSwathFill();
  gFormatInfo.swathsize = gSwathImageBytes;
  // 26 columns of 360 bytes from column 1340: plain bytes 482,400 to
  // 491,760, packed bytes 361,800 to 368,820 (7,020), padded to 7,040.
  constexpr uint32_t kAt = 361800, kLen = 7020, kPadded = 7040;
  ASSERT_GE(PackedSize8To6bit(gSwathImageBytes), kAt + kPadded);
  auto pattern = [](uint32_t i) { return static_cast<uint8_t>(i * 7 + i / 251 + 1); };
  for (const bool traded : {false, true}) {
    uint8_t* const image = gSwathArea;
    for (uint32_t i = 0; i < kAt + kPadded + 64; ++i) image[i] = pattern(i);
    gSwathImagePacked = true;
    gSwathImageTraded = traded;
    ASSERT_EQ(Zorn_FillPrintSwath(image, 0, 1344, 1360, 4000, 500, 1), 1) << traded;
    const SwathSlot* s = gPrintSwath.gHeldSwath;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->StartPos, 670u);
    EXPECT_EQ(s->EndPos, 682u);
    ASSERT_EQ(s->SwathLen, kPadded) << traded;
    EXPECT_EQ(s->Data, traded ? image + kAt : s->Buffer) << traded;
    EXPECT_EQ(gSwathArea != image, traded);
    for (uint32_t j = 0; j < kPadded; ++j)
      ASSERT_EQ(s->Data[j], j < kLen ? pattern(kAt + j) : 0) << "byte " << j << ", traded " << traded;
  }
  EXPECT_EQ(gSwathSeqNo, 2u);
  gPrintSwath.gHeldSwath = nullptr;
  Zorn_FreePrintBuffers();
  ResetSwathQueue();
}

}  // namespace
