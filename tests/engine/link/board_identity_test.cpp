// The board rules read the identity the link keeps ("GW", code 0x4757,
// until told otherwise); each rule answers for exactly its boards.
#include <gtest/gtest.h>

#include "engine/link/link.h"
#include "engine/pipeline/pass_geometry.h"

namespace {

// Runs on the identity the link starts with. The expected code 0x4757 is 'G' in the high byte and
// 'W' in the low byte.
TEST(BoardIdentity, StartsAsGWWithNoRuleOfAnotherBoard) {
  EXPECT_EQ(Zorn_GetBoardTag(), 'G');
  EXPECT_EQ(Zorn_GetBoardSubTag(), 'W');
  EXPECT_EQ(Zorn_GetBoardCode(), 0x4757);
  EXPECT_FALSE(Zorn_IsBoardV() || Zorn_IsBoardQX() || Zorn_IsBoardPM() || Zorn_IsBoardEX() ||
               Zorn_IsFast360BoardCode(Zorn_GetBoardCode()));
}

TEST(BoardIdentity, EachRuleAnswersForItsBoardsOnly) {
  const struct {
    uint8_t tag, subTag;
    bool v, qx, pm, ex, fast360;
    uint8_t ips360;  // 360 dpi, high speed, configuration 1
  } cases[] = {
      {'G', 0, false, false, false, false, false, 44},
      {'V', 0, true, false, false, false, false, 44},
      {'V', 'X', true, false, false, false, false, 44},
      {'Q', 'X', false, true, false, false, false, 44},
      {'P', 'M', false, false, true, false, false, 44},
      {'E', 'X', false, false, false, true, false, 44},
      {0x54, 0x4A, false, false, false, false, true, 40},  // 21578
      {0x75, 0x71, false, false, false, false, true, 40},  // 30065
      {'Q', 'Y', false, false, false, false, false, 44},
  };
  // Each row sets a tag and sub-tag, then checks every board rule against it. Only the two
  // fast-360 codes get 40 ips at 360 dpi; every other row gets 44. 'Q','Y' matches no rule, and
  // 'V' matches with or without its 'X'.
  for (const auto& c : cases) {
    Zorn_SetBoardIdentity(c.tag, c.subTag);
    SCOPED_TRACE(Zorn_GetBoardCode());
    EXPECT_EQ(Zorn_IsBoardV(), c.v);
    EXPECT_EQ(Zorn_IsBoardQX(), c.qx);
    EXPECT_EQ(Zorn_IsBoardPM(), c.pm);
    EXPECT_EQ(Zorn_IsBoardEX(), c.ex);
    EXPECT_EQ(Zorn_IsFast360BoardCode(Zorn_GetBoardCode()), c.fast360);
    EXPECT_EQ(Zorn_CarriageSpeedIps(360, 7, 0, 0, 1, Zorn_GetBoardCode()), c.ips360);
  }
  // The identity stays set after the loop, so it is put back to 'G','W' for any test that runs
  // after this one.
  Zorn_SetBoardIdentity('G', 'W');
}

}  // namespace
