// Change checks, applies and backups over the three records, and the saves
// end to end against the simulated mainboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/link/keypad.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/white_func.h"
#include "tests/engine/link/link_fixture.h"

namespace {

using simboard::Reply;
using Bytes = std::vector<uint8_t>;

// U(), B() and P() expose the raw bytes of the current record, its backup and the page record.
// Tests can then write at the same byte offsets the board frames and record layout use, and those
// writes change the globals directly.
uint8_t* U() { return reinterpret_cast<uint8_t*>(&UI_CurSetting); }
uint8_t* B() { return reinterpret_cast<uint8_t*>(&UI_BakSetting); }
uint8_t* P() { return reinterpret_cast<uint8_t*>(&PcAlignPara); }
// Copies n bytes starting at index `at`; there is no bounds check, so the caller must keep at + n
// within f.
Bytes Slice(const std::vector<uint8_t>& f, size_t at, size_t n) { return Bytes(f.begin() + at, f.begin() + at + n); }

// Each test starts from the link fixture, with the parameter files and the change state reset.
// Before returning, SetUp copies the current record into the backup, so only a test's own edits
// count as changes.
class SettingsChanges : public LinkFixture {
 protected:
  void SetUp() override {
    LinkFixture::SetUp();
    ResetParameterFilesForTest();
    ResetSettingsChangesForTest();
    // The save waits are scaled by 0.01 and the keypad delays by 0.001 so the end-to-end saves
    // finish quickly. TearDown puts both back to 1.0 before the link fixture closes, so later
    // suites see normal timing.
    ScaleSettingsSaveTimingForTests(0.01);
    ScaleKeyPadTimingForTests(0.001);
    PutLe16(U() + 134, 400);  // a current board: sub-mode 3 for the step save
    // The backup is copied after the byte poke above, so record and backup start equal, including
    // bytes 134-135.
    UI_BakSetting = UI_CurSetting;
  }
  void TearDown() override {
    ScaleSettingsSaveTimingForTests(1.0);
    ScaleKeyPadTimingForTests(1.0);
    LinkFixture::TearDown();
  }
  // A record that equals its backup and its page values.
  static void InSync() {
    UI_BakSetting = UI_CurSetting;
    ApplyBoardToPage();
  }
  // Each pair maps a record byte to a page byte. For example, record 177 goes to page byte 7 and
  // record 206 to page byte 4. Record bytes 208 and 209 go to page bytes 10 and 11. After this,
  // page bytes 0-11 mirror the record and the head comparison finds no difference.
  static void ApplyBoardToPage() {
    const uint8_t* u = U();
    uint8_t* p = P();
    const size_t head[10][2] = {{164, 0}, {165, 1}, {163, 2}, {161, 3}, {206, 4}, {207, 5},
                                {176, 6}, {177, 7}, {175, 8}, {173, 9}};
    for (const auto& h : head) p[h[1]] = u[h[0]];
    p[10] = u[208];
    p[11] = u[209];
  }
};

// ---------------------------------------------------------------------------
// Checks, applies and backups

TEST_F(SettingsChanges, SpitSwitchNeedsTheBoardsSpitBlock) {
  // The flush points are only copied when the board reports a spit block (SpitPresent, record byte
  // 692). While it is 0, the check reports 0 and the apply returns 1 without copying. After the
  // apply, the check still reports 1 because it also compares with the backup, and only
  // BackupSpitSwitch clears it.
  PcAlignPara.printingSpitPoints = 300;
  UI_CurSetting.FlushPoints = 100;
  EXPECT_EQ(IsSpitSwitchChanged(), 0);  // byte 692 is 0
  EXPECT_EQ(ApplySpitSwitch(), 1);
  EXPECT_EQ(UI_CurSetting.FlushPoints, 100);
  UI_CurSetting.SpitPresent = 1;
  UI_BakSetting.SpitPresent = 1;
  EXPECT_EQ(IsSpitSwitchChanged(), 1);
  ApplySpitSwitch();
  EXPECT_EQ(UI_CurSetting.FlushPoints, 300);
  EXPECT_EQ(IsSpitSwitchChanged(), 1);  // the backup is old
  BackupSpitSwitch();
  EXPECT_EQ(IsSpitSwitchChanged(), 0);
}

TEST_F(SettingsChanges, MoisturisingComparesWithTheBackupOnly) {
  P()[698 - 300] = 1;  // any page byte: there is no page field
  // The page byte was poked, yet the check stays 0; it compares only the record with its backup,
  // so only the record edit below registers.
  EXPECT_EQ(IsMoisturizingParaChanged(), 0);
  UI_CurSetting.MoistInterval = 7;
  EXPECT_EQ(IsMoisturizingParaChanged(), 1);
  BackupMoisturizingPara();
  EXPECT_EQ(IsMoisturizingParaChanged(), 0);
}

TEST_F(SettingsChanges, StepTypeBitsAreNotPartOfThePrintSetUp) {
  PcAlignPara.rev0 = 0x02;  // record 0: only bits 0-3 differ
  EXPECT_EQ(IsPrintSetupChanged(), 0);
  EXPECT_EQ(IsVertParaTypeChanged(), 1);
  EXPECT_EQ(IsVertParaChanged(), 1);
  // 0x20 sets a bit above bits 0-3 of rev0, which the print set-up comparison does take into
  // account.
  PcAlignPara.rev0 = 0x20;
  EXPECT_EQ(IsPrintSetupChanged(), 1);
}

TEST_F(SettingsChanges, ChantableByteSixBelongsToBothGroups) {
  // chantable[6] is compared by both the print set-up and the advanced checks. BackupAdvancedPara
  // does not copy byte 6, so only BackupPrintSetup clears the advanced difference.
  PcAlignPara.chantable[6] = 0x14;
  EXPECT_EQ(IsPrintSetupChanged(), 1);
  EXPECT_EQ(IsAdvancedParaChanged(), 1);
  ApplyVoltagePara();
  BackupAdvancedPara();
  EXPECT_EQ(IsAdvancedParaChanged(), 1);  // the backup's byte 6 is still old
  BackupPrintSetup();
  EXPECT_EQ(IsAdvancedParaChanged(), 0);
}

TEST_F(SettingsChanges, VertOffsetHighBytesAreAdvancedOnly) {
  // vertoffset[5] registers as an advanced change only; vertoffset[2] below registers as both a
  // channel alignment change and a vertical offset change.
  PcAlignPara.vertoffset[5] = 0x31;
  EXPECT_EQ(IsAdvancedParaChanged(), 1);
  EXPECT_EQ(IsChanAlignChanged(), 0);
  PcAlignPara.vertoffset[2] = 0x11;
  EXPECT_EQ(IsChanAlignChanged(), 1);
  EXPECT_EQ(IsVertOffsetChanged(), 1);
}

// Rows 1-3 get In = hori1ch1 × k / 600 and Out = hori1ch2 × k / 600, with k = 300, 450 and 600.
// For example, 120 × 450 / 600 = 90. Row r starts at record byte 154 + 6r, with In at +0 and Out
// at +2, so row 1 is 160/162 and row 3 is 172/174. chantable[0] keeps bits 0-5 of 0x15 and takes
// bits 6-7 of 0xC0, giving 0xD5.
TEST_F(SettingsChanges, VoltageApplyDerivesTheGroupDistancesOfRowsOneToThree) {
  PcAlignPara.hori1ch1 = 120;
  PcAlignPara.hori1ch2 = 200;
  PcAlignPara.waveType = 'U';
  PcAlignPara.chantable[0] = 0xC0;
  UI_CurSetting.chantable[0] = 0x15;
  U()[154] = 99;  // row 0 untouched
  EXPECT_EQ(IsGroupDistanceChanged(), 1);
  ASSERT_EQ(ApplyVoltagePara(), 1);
  const uint8_t* u = U();
  EXPECT_EQ(u[154], 99);
  EXPECT_EQ(u[160], 60);   // row 1 In: 120 x 300 / 600
  EXPECT_EQ(u[162], 100);  // row 1 Out
  EXPECT_EQ(u[166], 90);   // row 2: x 450 / 600
  EXPECT_EQ(u[168], 150);
  EXPECT_EQ(u[172], 120);  // row 3: x 600 / 600
  EXPECT_EQ(u[174], 200);
  EXPECT_EQ(u[67], 0xD5);  // bits 6-7 from the page, 0-5 kept
  EXPECT_EQ(u[74], 'U');
  EXPECT_EQ(gWaveType.load(), 'U');
  EXPECT_EQ(IsVoltageTypeChanged(), 1);  // against the board's last type
  BackupAdvancedPara();
  EXPECT_EQ(IsAdvancedParaChanged(), 0);
  EXPECT_EQ(B()[172], 120);
  EXPECT_EQ(B()[67], 0xC0);  // only bits 6-7 backed up
}

TEST_F(SettingsChanges, HeadParametersApplyAndBackup) {
  // InSync makes record, backup and page agree. res3Bidi[1] is page byte 7, which the apply writes
  // to record byte 177. The check stays 1 after the apply until the backup catches up.
  InSync();
  EXPECT_EQ(IsHeadParaChanged(), 0);
  PcAlignPara.res3Bidi[1] = 44;  // row 3 L, record byte 177
  PcAlignPara.twoheadoffset1 = -3;
  EXPECT_EQ(IsHeadParaChanged(), 1);
  ApplyHeadPara();
  EXPECT_EQ(U()[177], 44);
  EXPECT_EQ(UI_CurSetting.twoheadoffset[1], -3);
  EXPECT_EQ(IsHeadParaChanged(), 1);
  BackupHeadPara();
  EXPECT_EQ(IsHeadParaChanged(), 0);
  PcAlignPara.ChanAlign[1].x720_ralign[1] = 5;  // compared with the page only
  EXPECT_EQ(IsHeadParaChanged(), 1);
}

TEST_F(SettingsChanges, StepsAndFlags) {
  // The result is value × measured / nominal, where the nominal is gPatternRequest.stepDistance.
  // So 4000000 × 2000 / 1016 = 7874015. The product, 8000000000, exceeds 32 bits. With
  // stepDistance 0, the call still returns 1000, the same as with 1016.
  EXPECT_EQ(CalcStepByMeasure(1000, 1016), 1000u);
  EXPECT_EQ(CalcStepByMeasure(4000000, 2000), 7874015u);  // no 32-bit overflow
  // The step page's nominal height is the one the measurement divides by.
  gPatternRequest.stepDistance = 2032;
  EXPECT_EQ(CalcStepByMeasure(1000, 2032), 1000u);
  gPatternRequest.stepDistance = 0;
  EXPECT_EQ(CalcStepByMeasure(1000, 1016), 1000u);
  gPatternRequest.stepDistance = 1016;
  // A fine-tune of 1.0 adds 100 to 13500. -200 would take the step below zero, and the result is
  // 0.
  EXPECT_EQ(CalcStepFinetune(13500, 0.0), 13500u);
  EXPECT_EQ(CalcStepFinetune(13500, 1.0), 13600u);
  EXPECT_EQ(CalcStepFinetune(13500, -200.0), 0u);
  UI_CurSetting.vertch3 = 1000;
  // vertch3 is the divisor: 7200 × 4 × 30000 / 1000 = 864000.
  EXPECT_EQ(Zorn_GetStepForMM(254), 7200u * 4 * 30000 / 1000);  // the step of 7200 dots
  EXPECT_EQ(IsStepAndRepeatEnabled(), 1);
  // Step-and-repeat reports enabled until the settings block's NoStepAndRepeat is set.
  g_SettingsBlock.NoStepAndRepeat = 1;
  EXPECT_EQ(IsStepAndRepeatEnabled(), 0);
  SetSave2Pending(5);
  EXPECT_EQ(GetSave2Pending(), 5);
}

// ---------------------------------------------------------------------------
// Saves against the simulated board

TEST_F(SettingsChanges, ChangedAlignmentBlockGoesOutWithItsSubMode) {
  // The alignment frame carries command byte 205 and a sub-mode at byte 5: 235 for head 1 and 251
  // for head 2. Then come four 8-byte arrays from byte 6. Negative int8 values go out as two's
  // complement, so -1 becomes 0xFF and -8 becomes 0xF8.
  auto& board = Board(171);
  for (int i = 0; i < 8; ++i) {
    PcAlignPara.ChanAlign[0].x360_lalign[i] = static_cast<int8_t>(i + 1);
    PcAlignPara.ChanAlign[0].x720_lalign[i] = static_cast<int8_t>(-(i + 1));
  }
  PcAlignPara.ChanAlign[0].x720_ralign[7] = 77;
  // Only head 1's block differs, so the head-2 check reports no change.
  EXPECT_EQ(IsHead2ChanAlignChanged(), 0);
  ASSERT_EQ(SaveChanAlignPara(), 1);
  auto frames = board.FramesWithCode(7);
  ASSERT_EQ(frames.size(), 1u);
  const auto& f = frames[0].head;
  EXPECT_EQ(f[4], 205);
  EXPECT_EQ(f[5], 235);  // head 1
  EXPECT_EQ(Slice(f, 6, 8), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));                          // 360 left
  EXPECT_EQ(Slice(f, 14, 8), (Bytes{0xFF, 0xFE, 0xFD, 0xFC, 0xFB, 0xFA, 0xF9, 0xF8}));  // 720 left
  EXPECT_EQ(Slice(f, 22, 8), Bytes(8, 0));                                             // 360 right
  EXPECT_EQ(Slice(f, 30, 8), (Bytes{0, 0, 0, 0, 0, 0, 0, 77}));                        // 720 right
  BackupChanAlignPara();
  EXPECT_EQ(IsChanAlignChanged(), 0);
  // After BackupChanAlignPara the save is gated by the change check: it still returns 1 but sends
  // no frame.
  ASSERT_EQ(SaveChanAlignPara(), 1);
  EXPECT_EQ(board.CountFrames(7), 1u);  // nothing changed: nothing sent

  // A change in head 2's 360 right array alone sends one more frame, with that head's sub-mode.
  PcAlignPara.ChanAlign[1].x360_ralign[0] = 9;
  ASSERT_EQ(SaveChanAlignPara(), 1);
  frames = board.FramesWithCode(7);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1].head[5], 251);  // head 2
  EXPECT_EQ(frames[1].head[22], 9);
}

// rev0 = 2 in the record selects type 2's table entry. vertch1 = 4001 is 0x0FA1 and vertch5 = 4005
// is 0x0FA5, both little-endian. Two table frames with index bytes 0 and 1 go out first. The
// settings write (205/254) follows with the page's values: 5000 = 0x1388 and 5001 = 0x1389. After
// it is accepted, the backup holds the page values and the pending flag is cleared.
TEST_F(SettingsChanges, StepSaveSendsTheTypeTableThenTheSettings) {
  auto& board = Board(172);
  UI_CurSetting.tag1 = 13343;
  UI_CurSetting.tag2 = 61763;
  UI_CurSetting.rev0 = 2;
  UI_CurSetting.vertch1 = 4001;
  UI_CurSetting.vertch5 = 4005;
  UI_BakSetting = UI_CurSetting;
  PcAlignPara.rev0 = 3;
  for (int i = 0; i < 8; ++i) PcAlignPara.vertch[i] = static_cast<uint16_t>(5000 + i);
  ASSERT_EQ(SaveVertPara(), 1);

  auto frames = board.FramesWithCode(7);
  ASSERT_EQ(frames.size(), 3u);
  // Type 2's entry (table words 10-14, frame bytes 27-36) took vertch1..5.
  EXPECT_EQ(frames[0].head[4], 221);
  EXPECT_EQ(frames[0].head[5], 171);
  EXPECT_EQ(frames[0].head[6], 0);
  EXPECT_EQ(Slice(frames[0].head, 27, 10), (Bytes{0xA1, 0x0F, 0, 0, 0, 0, 0, 0, 0xA5, 0x0F}));
  EXPECT_EQ(frames[1].head[6], 1);
  // Then the settings write with the page's step values.
  EXPECT_EQ(frames[2].head[4], 205);
  EXPECT_EQ(frames[2].head[5], 254);
  EXPECT_EQ(Slice(frames[2].head, 6, 4), (Bytes{0x88, 0x13, 0x89, 0x13}));  // vertch0, vertch1
  EXPECT_EQ(frames[2].head[62], 3);  // rev0
  EXPECT_EQ(GetStepTablePending(), 0);
  EXPECT_EQ(UI_BakSetting.vertch1, 5001);
  EXPECT_EQ(IsVertParaChanged(), 0);
}

TEST_F(SettingsChanges, RefusedSaveLeavesTheBackupAsItWas) {
  // A refused step save returns 0, leaves the backup byte for byte as it was and keeps the change
  // pending. The XYZ and alignment saves against the same refusing board also return 0 and leave
  // the backup unchanged.
  auto& board = Board(173);
  board.Script({7}, Reply::Refuse(2), -1);  // status 1 counts as accepted
  PcAlignPara.vertch[1] = 4200;
  const UISetupPara before = UI_BakSetting;
  EXPECT_EQ(SaveVertPara(), 0);
  EXPECT_GE(board.CountFrames(7), 1u);
  EXPECT_EQ(0, std::memcmp(&UI_BakSetting, &before, sizeof before));
  EXPECT_EQ(IsVertParaChanged(), 1);

  std::memset(PcAlignPara.m_XYZPara, 0x3F, sizeof PcAlignPara.m_XYZPara);
  EXPECT_EQ(SaveXYZPara(), 0);
  PcAlignPara.ChanAlign[0].x360_lalign[0] = 3;
  EXPECT_EQ(SaveChanAlignPara(), 0);
  EXPECT_EQ(0, std::memcmp(&UI_BakSetting, &before, sizeof before));
}

TEST_F(SettingsChanges, SaveWithoutABoardFails) {
  // With no board at the address, the step save returns 0 and the backup is left untouched.
  UpdateIPAddr("127.0.174.25");  // nothing listens there
  UpdateLocalIPAddr("127.0.0.1");
  PcAlignPara.vertch[0] = 4100;
  const UISetupPara before = UI_BakSetting;
  EXPECT_EQ(SaveVertPara(), 0);
  EXPECT_EQ(0, std::memcmp(&UI_BakSetting, &before, sizeof before));
}

TEST_F(SettingsChanges, XyzBlockGoesOutOnlyWhenChanged) {
  // Unchanged XYZ values send nothing. After one float changes, the frame reads 221, 172, 1, 3,
  // then the float's four bytes.
  auto& board = Board(175);
  ASSERT_EQ(SaveXYZPara(), 1);
  EXPECT_EQ(board.CountFrames(7), 0u);
  PcAlignPara.m_XYZPara[0] = 1.0f;  // 00 00 80 3F
  ASSERT_EQ(SaveXYZPara(), 1);
  auto frames = board.FramesWithCode(7);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(Slice(frames[0].head, 4, 8), (Bytes{221, 172, 1, 3, 0x00, 0x00, 0x80, 0x3F}));
  BackupXYZPara();
  EXPECT_EQ(IsXYZParaChanged(), 0);
}

TEST_F(SettingsChanges, CarriageRegistersGoOutAsKeypadCommands) {
  // Page bytes 316, 320 and 322 become registers 0x4000, 0x8000 and 0xA000 in group 512. Nothing
  // goes out until UVMode is set to 1. Each sent value is stored in the record at the page offset
  // + 326: 316 → 642 and 322 → 648.
  auto& board = Board(176);
  PutLe16(P() + 316, 0x0111);  // group 512, register 0x4000
  PutLe16(P() + 320, 0x0222);  // 0x8000
  PutLe16(P() + 322, 0x0333);  // 0xA000
  ASSERT_EQ(SaveCarConfigRegs(), 1);  // UV mode 1: nothing
  EXPECT_EQ(board.CountFrames(11), 0u);

  g_SettingsBlock.UVMode = 1;
  ASSERT_EQ(SaveCarConfigRegs(), 1);
  ASSERT_TRUE(board.WaitFor([](const auto& f) {
    size_t n = 0;
    for (const auto& x : f) n += x.code() == 11;
    return n == 3;
  }, testenv::kLiveness));
  // One connection each: the board may record them in any order.
  std::vector<std::array<uint16_t, 3>> got;  // register, group, value
  // In each keypad frame, the register is at byte 38, the group at 22 and the value at 18, all
  // little-endian.
  for (const auto& f : board.FramesWithCode(11))
    got.push_back({GetLe16(f.head.data() + 38), GetLe16(f.head.data() + 22), GetLe16(f.head.data() + 18)});
  std::sort(got.begin(), got.end());
  const std::vector<std::array<uint16_t, 3>> want = {
      {0x4000, 512, 0x0111}, {0x8000, 512, 0x0222}, {0xA000, 512, 0x0333}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(GetLe16(U() + 642), 0x0111);
  EXPECT_EQ(GetLe16(U() + 648), 0x0333);
  // With every value now stored in the record, a further save sends nothing.
  ASSERT_EQ(SaveCarConfigRegs(), 1);
  EXPECT_EQ(board.CountFrames(11), 3u);  // all stored: nothing more to send
}

TEST_F(SettingsChanges, CarriageRegisterNotSentIsNotStored) {
  // The send fails, so record byte 650 (page 324 + 326) keeps 0; a value is stored only after it
  // has gone out.
  UpdateIPAddr("127.0.177.25");  // nothing listens there
  g_SettingsBlock.UVMode = 1;
  PutLe16(P() + 324, 0x0005);  // left lamp start offset
  EXPECT_EQ(SaveCarConfigRegs(), 0);
  EXPECT_EQ(GetLe16(U() + 650), 0);
}

TEST_F(SettingsChanges, VoltageTableGoesOutInTwoHalves) {
  // Two code-240 frames are checked, with half indices 0 and 12. 625 is split into a high byte at
  // 7 and a low byte at 56. Table values are little-endian pairs, with the pair's second value at
  // 8-9 and its first at 20-21.
  auto& board = Board(178);
  ASSERT_EQ(SendVoltageDataByType('X'), 1);
  ASSERT_EQ(SendVoltageDataByType('G'), 1);
  // Keypad frames get no reply: wait until the board has read both.
  ASSERT_TRUE(board.WaitFor([](const auto& fs) {
    int n = 0;
    for (const auto& f : fs) n += f.code() == 240;
    return n >= 2;
  }, testenv::kLiveness));
  auto frames = board.FramesWithCode(240);
  ASSERT_EQ(frames.size(), 2u);
  const auto& a = frames[0].head;
  EXPECT_EQ(a[6], 0);                         // half 0
  EXPECT_EQ(a[7], 0x02);                      // 625 >> 8
  EXPECT_EQ(Slice(a, 8, 2), (Bytes{0x26, 0x01}));  // pair 0 second: 294
  EXPECT_EQ(Slice(a, 20, 2), (Bytes{0x00, 0x00}));  // pair 0 first: 0
  EXPECT_EQ(a[56], 0x71);                     // 625 & 0xFF
  EXPECT_EQ(a[62], 23);
  EXPECT_EQ(frames[1].head[6], 12);           // half 12
}

}  // namespace
