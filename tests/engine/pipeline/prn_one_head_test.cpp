// A one-head job printed end to end from a print file: every plane's dots
// reach the simulated board exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/channel_map.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/prn_file.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/sim_board.h"
#include "tests/support/sim_swath.h"
#include "tests/support/test_env.h"

namespace {

constexpr uint32_t kOneHeadH = 120, kOneHeadC = 6, kOneHeadBpl = 200, kOneHeadW = 800;

void OneHeadPut32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// The 48-byte native header ("zelk"): resolutions, line bytes, height,
// width, colours, bits and passes.
std::string OneHeadHeader() {
  std::string s(48, '\0');
  std::memcpy(&s[0], "zelk", 4);
  OneHeadPut32(s, 4, 360);
  OneHeadPut32(s, 8, 720);
  OneHeadPut32(s, 12, kOneHeadBpl);
  OneHeadPut32(s, 16, kOneHeadH);
  OneHeadPut32(s, 20, kOneHeadW);
  s[28] = static_cast<char>(kOneHeadC);
  s[30] = 2;
  OneHeadPut32(s, 32, 2);
  return s;
}

uint32_t OneHeadDots(uint8_t b) {
  uint32_t n = 0;
  for (int d = 0; d < 4; ++d) n += ((b >> (2 * d)) & 3) != 0;
  return n;
}

class OneHeadEntry final : public PrnPrintEntry {
 public:
  std::string path;
  std::string getFilePath() override { return path; }
  int32_t readHCount() override { return 1; }
  double readHSpacing() override { return 0; }
  void setProgress(int) override {}
};

TEST(PrnOneHead, EveryPlanesDotsReachTheBoardOnce) {
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  RestoreLinkDeadlinesForTests();  // late answers on a loaded machine bring no resends
  Zorn_ScaleBoardJobTimingForTests(100);
  ResetWhiteFuncForTest();
  ResetSettingsForTest();
  {
    SetupRecordGuard guard;
    UI_CurSetting.headnum = 32;
    UI_CurSetting.b1Rev2 = 200;
    UI_CurSetting.d4c = 1;  // one head prints
    UI_CurSetting.PrintDir = 10;
    UI_CurSetting.vertch1 = 10000;
  }
  simboard::SimBoard board("127.0.229.25");
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());

  std::mt19937 rng(29);
  std::string planes(size_t{kOneHeadH} * kOneHeadC * kOneHeadBpl, '\0');
  // Input planes Y, M, C, K fill the buffer planes K, C, M, Y; the light
  // planes stay blank (the white layer mask would thin them).
  uint64_t inputDots[kOneHeadC] = {};
  for (size_t i = 0; i < planes.size(); ++i) {
    const uint32_t p = (i / kOneHeadBpl) % kOneHeadC;
    if (p >= 4) continue;
    planes[i] = (rng() % 3 == 0) ? static_cast<char>(rng()) : 0;
    inputDots[3 - p] += OneHeadDots(static_cast<uint8_t>(planes[i]));
  }

  OneHeadEntry e;
  e.path = testenv::TempDir() + "/one_head.prn";
  testenv::WriteFile(e.path, OneHeadHeader() + planes);
  g_taskRowsFed = 0;
  ASSERT_EQ(Zorn_LockPrintPrnFile(&e), 1);
  ASSERT_EQ(Zorn_GetHeadCount(), 1);
  const FormatInfo fi = gFormatInfo;

  const auto swaths = simboard::ReceivedSwaths(board, 1);
  ASSERT_FALSE(swaths.empty());
  simboard::DotTally total;
  for (const auto& s : swaths) {
    EXPECT_EQ(s.dataSize, s.head.len);
    EXPECT_EQ(s.tally.paddingInk, 0u);
    total.Add(s.tally);
  }
  // Channel ch carries the buffer plane the head's channel list names, in
  // bit chanbit[ch] & 7 of each nozzle byte.
  uint64_t got[kOneHeadC] = {};
  for (int ch = 0; ch < 6; ++ch) {
    int plane = -1;
    for (uint32_t k = 0; k < kOneHeadC; ++k)
      if (fi.head1chan[k] == ch) plane = static_cast<int>(k);
    const uint64_t n = total.dots[fi.chanbit[ch] & 7];
    if (plane < 0) {
      EXPECT_EQ(n, 0u) << "channel " << ch << " prints no plane";
      continue;
    }
    got[plane] += n;
  }
  EXPECT_GT(inputDots[0], 0u);
  for (uint32_t p = 0; p < kOneHeadC; ++p) EXPECT_EQ(got[p], inputDots[p]) << "plane " << p;
}

}  // namespace
