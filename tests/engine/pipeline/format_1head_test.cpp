// One-head format processes: the byte layout, the channel numbers of head
// selection 1, the configuration-3 nozzle ranges, the DX5 row plan and the
// extent adjustment of the UV offset.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/passes/strip_buffers.h"
#include "engine/pipeline/channel_map.h"
#include "engine/pipeline/format_1head.h"
#include "engine/pipeline/format_2head.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/job_record.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

namespace {

constexpr uint32_t kBpl = 4;
constexpr uint32_t kRows = 360;

class OneHeadFormat : public ::testing::Test {
 protected:
  // sel: head selection (1 or 2) on a board with two heads.
  void Setup(uint8_t sel, uint8_t colors) {
    ResetWhiteFuncForTest();
    ResetSettingsForTest();
    uint8_t* raw = reinterpret_cast<uint8_t*>(&UI_CurSetting);
    raw[64] = 32;    // two heads on the board
    raw[232] = 200;
    raw[105] = sel;
    gJobProp.XDPI = 720;
    std::memset(&info_, 0, sizeof info_);
    info_.bytesperline = kBpl;
    info_.colors = colors;
    info_.bits = 2;
    for (int k = 0; k < 8; ++k) info_.head1chan[k] = static_cast<uint8_t>(k), info_.head2chan[k] = static_cast<uint8_t>(k);
    std::memcpy(info_.chanbit, kDefaultChanBit, 16);
    info_.layerpass = 1;
    int32_t maxOff = 0;
    for (uint32_t c = 0; c < 16; ++c)
      for (uint32_t d = 0; d < 2; ++d) maxOff = std::max(maxOff, Zorn_GetChanOffset(c, 720, d, &UI_CurSetting));
    info_.swathsize = static_cast<uint32_t>(maxOff + 64) * 360;
    gSwathImageBytes = info_.swathsize;
    gPassBufBytes = kRows * kBpl;
    image_.assign(info_.swathsize, 0xEE);
    for (auto& b : bufs_) b.assign(gPassBufBytes, 0);
  }
  uint8_t* Row(int buf, uint32_t row) { return bufs_[buf].data() + row * kBpl; }
  void Run(void (*fn)(uint8_t* const*, uint8_t*, const FormatInfo*, uint32_t*, uint32_t*)) {
    uint8_t* pass[8];
    for (int i = 0; i < 8; ++i) pass[i] = bufs_[i].data();
    testjob::JobUsesSettingsAsTheyStand();
    fn(pass, image_.data(), &info_, &start_, &end_);
  }
  int32_t Off(int c, int dir = 0) { return Zorn_GetChanOffset(c, 720, dir, &UI_CurSetting); }
  uint8_t At(int32_t column, int plane, int nozzle) { return image_[column * 360 + plane * 180 + nozzle]; }
  size_t NonZero() {
    size_t n = 0;
    for (uint8_t b : image_) n += b != 0;
    return n;
  }

  FormatInfo info_{};
  std::vector<uint8_t> image_;
  std::vector<uint8_t> bufs_[8];
  uint32_t start_ = 7, end_ = 7;
};

TEST_F(OneHeadFormat, HeadOneAloneUsesTheOffsetsOfChannels8To13) {
  Setup(1, 6);
  Row(2, 0)[0] = 0xC0;  // dot 0 of byte 0, value 3, plane 2
  Run(Zorn_FormatProcess180);
  const uint8_t bit = static_cast<uint8_t>(1u << kDefaultChanBit[2]);
  EXPECT_EQ(At(Off(10), 0, 0), bit);
  EXPECT_EQ(At(Off(10), 1, 0), bit);
  EXPECT_EQ(NonZero(), 2u);
  EXPECT_EQ(start_, static_cast<uint32_t>(Off(10)));
  EXPECT_EQ(end_, static_cast<uint32_t>(Off(10)));
}

TEST_F(OneHeadFormat, DotValuesPickThePlanes) {
  Setup(2, 6);
  Row(0, 0)[0] = 0x02;  // fourth dot, value 2: high plane only
  Row(1, 0)[0] = 0x40;  // first dot, value 1: low plane only
  Run(Zorn_FormatProcess180);
  EXPECT_EQ(At(Off(0) + 3, 0, 0), 1u << kDefaultChanBit[0]);
  EXPECT_EQ(At(Off(1), 1, 0), 1u << kDefaultChanBit[1]);
  EXPECT_EQ(NonZero(), 2u);
  EXPECT_EQ(start_, static_cast<uint32_t>(std::min(Off(0), Off(1))));
}

TEST_F(OneHeadFormat, ConfigurationThreeSplitsTheNozzlesByCut) {
  Setup(2, 6);
  g_WhiteFunc.channel = 3;
  g_WhiteFunc.cutdots = 1;
  g_WhiteFunc.wcset = 0;
  g_WhiteFunc.wcseq = 0;
  for (uint32_t r = 0; r < 46; ++r) {
    Row(0, r)[0] = 0xC0;  // a colour plane
    Row(4, r)[0] = 0xC0;  // a further plane
  }
  Run(Zorn_FormatProcess180);
  const uint8_t b0 = static_cast<uint8_t>(1u << kDefaultChanBit[0]), b4 = static_cast<uint8_t>(1u << kDefaultChanBit[4]);
  for (int n = 0; n < 180; ++n) {
    EXPECT_EQ((At(Off(0), 0, n) & b0) != 0, n >= 45 && n < 90) << n;
    EXPECT_EQ((At(Off(4), 0, n) & b4) != 0, n >= 90 && n < 135) << n;
  }
  // A white/colour set of 3 prints nothing in this configuration.
  g_WhiteFunc.wcset = 3;
  Run(Zorn_FormatProcess180);
  EXPECT_EQ(end_, 0u);
  EXPECT_EQ(start_, 0u);
  EXPECT_EQ(NonZero(), 0u);
}

TEST_F(OneHeadFormat, Dx5ReadsEveryOtherRow) {
  Setup(2, 4);
  Row(0, 1)[0] = 0xC0;  // channel 0 (even): nozzle 0 reads row 1
  Row(0, 3)[0] = 0x30;  //                   nozzle 1 reads row 3
  Row(0, 0)[0] = 0x03;  // row 0 is the odd channel's: not printed here
  Row(1, 0)[0] = 0xC0;  // channel 1 (odd): nozzle 0 reads row 0
  Row(1, 2)[0] = 0x30;  //                  nozzle 1 reads row 2
  Run(Zorn_FormatProcess360_DX5);
  const uint8_t b0 = static_cast<uint8_t>(1u << kDefaultChanBit[0]), b1 = static_cast<uint8_t>(1u << kDefaultChanBit[1]);
  EXPECT_EQ(At(Off(0), 0, 0) & b0, b0);
  EXPECT_EQ(At(Off(0) + 1, 0, 1) & b0, b0);
  EXPECT_EQ(At(Off(1), 0, 0) & b1, b1);
  EXPECT_EQ(At(Off(1) + 1, 0, 1) & b1, b1);
  EXPECT_EQ(At(Off(0) + 3, 0, 0) & b0, 0u);
  // An empty band: end 0, the member's empty start.
  for (auto& b : bufs_) std::fill(b.begin(), b.end(), 0);
  Run(Zorn_FormatProcess360_DX5);
  EXPECT_EQ(end_, 0u);
  EXPECT_EQ(start_, 0xFFFFFFFFu);
  Run(Zorn_FormatProcess180);
  EXPECT_EQ(start_, 0u);
}

// Configuration 10 keeps one 180-row band: an even channel reads it from
// row 0 like an odd one (a row down it lost row 0 and read past the band).
TEST_F(OneHeadFormat, Dx5InConfigurationTenReadsRowByRowFromTheTop) {
  Setup(2, 4);
  g_WhiteFunc.channel = 10;
  Row(0, 0)[0] = 0xC0;    // channel 0 (even): nozzle 0 reads row 0
  Row(0, 179)[0] = 0x30;  //                   nozzle 179 reads row 179
  Row(0, 180)[0] = 0x0C;  // past the band: never printed
  Run(Zorn_FormatProcess360_DX5);
  const uint8_t b0 = static_cast<uint8_t>(1u << kDefaultChanBit[0]);
  EXPECT_EQ(At(Off(0), 0, 0) & b0, b0);
  EXPECT_EQ(At(Off(0) + 1, 0, 179) & b0, b0);
  EXPECT_EQ(At(Off(0) + 2, 0, 179) & b0, 0u);
}

TEST_F(OneHeadFormat, UvOffsetMovesTheExtentOnATwoHeadBoard) {
  Setup(2, 6);
  g_WhiteFunc.uvoffset = 1;
  InitLog();
  Row(0, 0)[1] = 0xC0;  // byte 1: columns 4.. of channel 0
  Run(Zorn_FormatProcess180);
  const uint32_t s = 4 + static_cast<uint32_t>(Off(13)), e = 4 + static_cast<uint32_t>(Off(0));
  EXPECT_EQ(start_, s);
  EXPECT_EQ(end_, e);
  EXPECT_NE(testenv::ReadFile(LogFilePath()).find("Zorn_FormatProcess180:" + std::to_string(s) + "," + std::to_string(e) + "\n"),
            std::string::npos);
}

}  // namespace
