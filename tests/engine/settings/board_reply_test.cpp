/*
 * Tests the readers that turn a board's parameter reply into a UISetupPara record, in both the new
 * and old layouts, and the length checks that refuse short replies while leaving the record
 * unchanged. Also covered are StoreParaReply, which fills both setting copies, the
 * wave-information block with its listing into text slots, and ParseIdAndNumber. Besides the
 * record, the readers write shared globals such as the wave type, the print mode and the user
 * wave, so the fixture resets them before and after each test. NewReply builds a reply field by
 * field, and the checks read the record both by field and as raw bytes at fixed offsets.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/settings/board_reply.h"
#include "engine/settings/setup_record.h"

namespace {

// Writes the word little-endian, low byte first: 0x3839 puts 0x39 at `at` and 0x38 at `at + 1`.
// The vector must already hold `at + 2` bytes.
void Put16(std::vector<uint8_t>& r, size_t at, uint16_t v) {
  r[at] = static_cast<uint8_t>(v);
  r[at + 1] = static_cast<uint8_t>(v >> 8);
}

class BoardReplyTest : public ::testing::Test {
 protected:
  // Resetting here, and again in TearDown, keeps one test's wave type, print mode and user wave
  // from leaking into the next.
  void SetUp() override {
    ResetSettingsForTest();
    ResetBoardReplyForTest();
  }
  void TearDown() override {
    ResetSettingsForTest();
    ResetBoardReplyForTest();
  }

  // A new-format reply (job value 1) of firmware `version`, every field
  // written at its reply byte.
  static std::vector<uint8_t> NewReply(uint16_t version, uint8_t b1Rev2 = 160,
                                       size_t length = 765) {
    // The buffer is built at 765 bytes or more so every write below stays in range, then cut to
    // `length` at the end. A shorter length keeps only the leading fields, which is how the
    // short-reply cases get their input.
    std::vector<uint8_t> r(length < 765 ? 765 : length, 0);
    r[0] = 3;
    r[1] = 1;       // job value: new format
    r[6] = 0x61;    // header flags
    r[7] = 10;      // PrintDir
    r[10] = 0x22;
    r[13] = 7;      // high speed
    r[17] = 2;      // Resolution
    // hori1 ch0..7 and hori2 ch0..7
    const size_t h1[8] = {16, 18, 20, 22, 24, 30, 32, 42};
    const size_t h2[8] = {46, 52, 54, 56, 60, 64, 68, 70};
    for (int c = 0; c < 8; ++c) {
      Put16(r, h1[c], static_cast<uint16_t>(0x0100 + 0x11 * c));
      Put16(r, h2[c], static_cast<uint16_t>(0x0200 + 0x11 * c));
    }
    Put16(r, 26, 999);  // old-format in-group distance: overwritten
    Put16(r, 36, 4002);   // vertch2
    Put16(r, 38, 0x3839);  // word 128
    Put16(r, 40, 4001);   // vertch1
    Put16(r, 44, 0x5123);  // encoder word
    Put16(r, 48, 4007);   // vertch7
    Put16(r, 62, 0x4736);  // VoltageSetup
    Put16(r, 66, 4000);   // vertch0
    r[73] = 0x12;         // Language
    Put16(r, 74, 0x0A0B);
    Put16(r, 76, 0x0C0D);
    Put16(r, 78, 0x0E0F);
    Put16(r, 96, 0x1011);
    Put16(r, 98, 0x1213);
    Put16(r, 100, 0x1415);
    Put16(r, 80, 410);     // MainVersion
    Put16(r, 82, 1234);    // MainCode
    // The version is split across bytes 84 and 85. For 346 (0x15A), byte 84 holds 0x5A and byte 85
    // holds 0xC1. The reader must mask off bits 6-7 to read 346 back.
    r[84] = static_cast<uint8_t>(version);
    r[85] = static_cast<uint8_t>(0xC0 | (version >> 8));  // bits 6-7 not part of it
    r[86] = 'C';
    Put16(r, 88, 2345);    // CarCode
    Put16(r, 90, 162);     // FPGAVersion
    r[92] = 'B';
    r[93] = 0x30;          // print mode nibble 0: 1
    Put16(r, 102, static_cast<uint16_t>(-5));
    Put16(r, 104, 7);
    const uint8_t chantable[8] = {0xC1, 2, 0x21, 0x43, 0x65, 1, 0x08, 'U'};
    std::memcpy(&r[106], chantable, 8);
    r[114] = 1;            // d4c
    r[115] = 0x35;         // colors
    Put16(r, 116, 0x0142);
    Put16(r, 118, 0x0160);
    r[120] = 16;           // headnum
    Put16(r, 123, 4003);   // vertch3
    Put16(r, 130, 4004);
    Put16(r, 132, 4005);
    Put16(r, 134, 4006);
    for (int i = 0; i < 8; ++i) r[148 + i] = static_cast<uint8_t>(0x90 + i);
    r[156] = 0x13;
    r[157] = 0x24;
    r[158] = b1Rev2;
    r[159] = 0x46;
    for (int i = 0; i < 8; ++i) r[160 + i] = static_cast<uint8_t>(0x70 + i);
    r[169] = 4;            // ColorLayer
    // Table bytes 186-235 hold 1 to 50, except that row 3's In and Out are replaced by 200 and
    // 100. These are the values row 2 is derived from.
    for (int i = 0; i < 50; ++i) r[186 + i] = static_cast<uint8_t>(i + 1);
    r[186 + 18] = 200;     // row 3 In
    r[186 + 20] = 100;     // row 3 Out
    for (int i = 0; i < 100; ++i) r[236 + i] = static_cast<uint8_t>(0xA0 + i);
    Put16(r, 336, 500);
    for (int i = 0; i < 6; ++i) Put16(r, 338 + 2 * i, static_cast<uint16_t>(0x300 + i));
    const uint8_t para[4] = {1, 2, 3, 4};
    std::memcpy(&r[382], para, 4);
    Put16(r, 386, 13343);
    for (int i = 0; i < 110; ++i) r[388 + i] = static_cast<uint8_t>(i);
    Put16(r, 498, 61763);
    r[548] = 1;            // funcFlg
    r[652] = 5;
    r[653] = 6;
    r[746] = 0x53;
    r[747] = 0x50;
    r[748] = 1;
    Put16(r, 749, 321);
    r[751] = 1;
    r[752] = 9;
    for (int i = 0; i < 8; ++i) r[757 + i] = static_cast<uint8_t>(0xE0 + i);
    r.resize(length);
    return r;
  }
};

TEST_F(BoardReplyTest, NewFormatFillsTheRecord) {
  const std::vector<uint8_t> r = NewReply(346);
  UISetupPara s = {};
  ASSERT_EQ(ReadUISetupPara(&s, r.data(), static_cast<uint32_t>(r.size())), 1);
  // Viewing the record as bytes lets the offsets below check fields that have no names.
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&s);
  EXPECT_EQ(b[0], 85);
  EXPECT_EQ(b[1], 73);
  EXPECT_EQ(s.LinePass, 1);
  EXPECT_EQ(s.PrintDir, 10);
  EXPECT_EQ(s.PrintSpeed, 7);
  EXPECT_EQ(s.SpeedIps, 25);
  // Put16 at 16 wrote 0x0100 after r[17] = 2 was set, so byte 17 now holds 1. The check compares
  // against r[17] rather than 2.
  EXPECT_EQ(s.Resolution, r[17]);  // shares its byte with hori1 channel 0
  EXPECT_EQ(s.ColorLayer, 4);
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(Hori1ByChan(s, c), 0x0100 + 0x11 * c) << c;
    EXPECT_EQ(Hori2ByChan(s, c), 0x0200 + 0x11 * c) << c;
    EXPECT_EQ(VertByChan(s, c), 4000 + c) << c;
  }
  EXPECT_EQ(s.word128, 0x3839);
  EXPECT_EQ(s.VoltageSetup, 0x4736);
  EXPECT_EQ(s.Language, 0x12);
  EXPECT_EQ(s.MainVersion, 410);
  EXPECT_EQ(s.MainCode, 1234u);
  EXPECT_EQ(s.CarVersion, 346);
  EXPECT_EQ(s.CarCode, 2345u);
  EXPECT_EQ(s.FPGAVersion, 162);
  EXPECT_EQ(s.VersionLetters, ('C' << 8) | 'B');
  EXPECT_EQ(gBoardPrintMode.load(), 1);
  EXPECT_EQ(gBoardModeByte.load(), 1);
  const uint16_t words76[6] = {0x0A0B, 0x0C0D, 0x0E0F, 0x1011, 0x1213, 0x1415};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.words76[i], words76[i]);
  EXPECT_EQ(s.twoheadoffset[0], -5);
  EXPECT_EQ(s.twoheadoffset[1], 7);
  EXPECT_EQ(s.word142, 0x0142);
  EXPECT_EQ(s.word60, 0x0160);
  EXPECT_EQ(s.word62, 16);
  EXPECT_EQ(s.headnum, 16);
  EXPECT_EQ(b[67], 0xC1);
  EXPECT_EQ(b[74], 'U');
  EXPECT_EQ(s.d4c, 1);
  EXPECT_EQ(s.colors, 0x35);
  EXPECT_EQ(b[230], 0x13);
  EXPECT_EQ(b[231], 0x24);
  EXPECT_EQ(b[232], 160);
  EXPECT_EQ(b[233], 0x46);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b[222 + i], 0x70 + i);
  EXPECT_EQ(s.EncoderWord, 0x5123);

  // Head-spacing table from reply 186-235, row 2 derived from row 3.
  for (int i = 0; i < 50; ++i) {
    // Row 2 (table bytes 12-17) is skipped here because the reader derives it rather than copying
    // it; it is checked below.
    if (i >= 12 && i < 18) continue;  // row 2
    if (i == 18) EXPECT_EQ(b[154 + i], 200);
    else if (i == 20) EXPECT_EQ(b[154 + i], 100);
    else EXPECT_EQ(b[154 + i], i + 1) << "table byte " << i;
  }
  // Row 2's In and Out are three quarters of row 3's: 200 gives 150 and 100 gives 75. Its other
  // bytes copy row 3's, at record bytes 173 and later.
  EXPECT_EQ(b[166], 150);       // In
  EXPECT_EQ(b[168], 75);        // Out
  EXPECT_EQ(b[167], b[173]);    // vsd4
  EXPECT_EQ(b[169], b[175]);    // vsd3
  EXPECT_EQ(b[170], b[176]);    // H
  EXPECT_EQ(b[171], b[177]);    // L

  // Head 1's channel alignment from the reply.
  const size_t h1[32] = {16, 17, 148, 149, 150, 151, 22, 23, 152, 153, 52, 53, 54, 55, 154, 155,
                         24, 25, 30, 31, 32, 33, 42, 43, 60, 61, 64, 65, 68, 69, 70, 71};
  // Each of the 32 bytes comes from the reply offset listed for it. The list mixes the hori words
  // with reply bytes 148-155.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(b[234 + i], r[h1[i]]) << "head 1 byte " << i;
  // Head 2's from record bytes (the table as read from reply byte n + 32).
  const size_t h2[32] = {76, 77, 78, 79, 80, 81, 82, 83, 158, 159, 196, 198, 197, 199, 200, 201,
                         84, 85, 86, 87, 154, 156, 155, 157, 182, 183, 190, 192, 191, 193, 194, 195};
  for (int i = 0; i < 32; ++i) {
    // Offsets under 100 are record bytes the reader has already filled. Larger ones are record
    // offsets into the spacing table, whose reply source lies 32 bytes later, because the table
    // starts at reply byte 186 and record byte 154.
    const uint8_t expected = h2[i] < 100 ? b[h2[i]] : r[h2[i] + 32];
    EXPECT_EQ(b[266 + i], expected) << "head 2 byte " << i;
  }
  // The word 0x0A0B at record byte 76 is stored low byte first, so 0x0B comes first.
  EXPECT_EQ(b[266], 0x0B);  // low byte of the word at 76

  // Firmware above 341.
  EXPECT_EQ(gWaveType.load(), 'U');
  EXPECT_EQ(gWaveTypeBak.load(), 'U');
  EXPECT_EQ(gUserWaveValid.load(), 1);
  EXPECT_EQ(gUserWave[0], 0xA1A0);
  // Entry 49 reads reply bytes 334 and 335, which hold 0xA0+98 and 0xA0+99 truncated to a byte.
  // That gives 0x02 and 0x03, so the expected word is 0x0302.
  EXPECT_EQ(gUserWave[49], 0x0302);  // reply bytes 334, 335
  EXPECT_EQ(s.WaveBase, 500);
  EXPECT_EQ(s.stb, 0x300);
  EXPECT_EQ(s.print2, 0x305);
  EXPECT_EQ(b[493], 1);
  EXPECT_EQ(b[496], 4);
  EXPECT_EQ(s.tag1, 13343);
  EXPECT_EQ(s.tag2, 61763);
  for (int i = 0; i < 110; ++i) EXPECT_EQ(b[376 + i], i);
  EXPECT_EQ(s.m_headType, 5);
  EXPECT_EQ(b[573], 6);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b[562 + i], 0xE0 + i);
  EXPECT_EQ(s.SpitPresent, 1);
  EXPECT_EQ(s.FlushPoints, 321);
  EXPECT_EQ(s.printingSpitSwitch, 1);
  EXPECT_EQ(s.NullFlushSpacing, 9);
  EXPECT_EQ(s.funcFlg, 1);
}

TEST_F(BoardReplyTest, FirmwareBelow342StopsAfterTheWaveType) {
  // 236 bytes is the shortest length accepted for this firmware, as the short-reply cases show for
  // version 336.
  const std::vector<uint8_t> r = NewReply(340, 160, 236);  // 236 bytes suffice
  UISetupPara s;
  // The 0xCC fill marks untouched bytes. Every listed offset keeps the fill because reading stops
  // after the wave type.
  std::memset(&s, 0xCC, sizeof s);
  ASSERT_EQ(ReadUISetupPara(&s, r.data(), 236), 1);
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&s);
  EXPECT_EQ(s.CarVersion, 340);
  EXPECT_EQ(s.d4c, 1);
  EXPECT_EQ(gWaveType.load(), 'U');
  EXPECT_EQ(gUserWaveValid.load(), 0);
  for (size_t at : {204u, 110u, 120u, 376u, 485u, 486u, 488u, 493u, 497u, 562u, 569u, 572u,
                    573u, 692u, 694u, 696u, 697u})
    EXPECT_EQ(b[at], 0xCC) << "byte " << at;
}

TEST_F(BoardReplyTest, AlignmentOnlyAbove159) {
  // Reply byte 158 carries this value. With 159, bytes 234 and 297, the first and last of head 1's
  // and head 2's alignment, keep the fill; with 160 both are written.
  for (uint8_t rev : {159, 160}) {
    const std::vector<uint8_t> r = NewReply(346, rev);
    UISetupPara s;
    std::memset(&s, 0xCC, sizeof s);
    ASSERT_EQ(ReadUISetupPara(&s, r.data(), 765), 1);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&s);
    EXPECT_EQ(b[234] == 0xCC && b[297] == 0xCC, rev == 159) << int(rev);
  }
}

TEST_F(BoardReplyTest, OldFormatAndItsDefaults) {
  std::vector<uint8_t> r(170, 0);
  r[7] = 11;
  r[13] = 3;    // not 7: speed 5
  r[17] = 1;
  r[73] = 0x12; // Language: low nibble
  r[84] = 0x50; // version 336, capped at 332
  r[85] = 0x01;
  Put16(r, 62, 0x4737);
  r[169] = 6;
  UISetupPara s = {};
  ASSERT_EQ(ReadUISetupParaOld(&s, r.data(), 170), 1);
  EXPECT_EQ(s.hori1ch1, 53);
  EXPECT_EQ(s.hori1ch2, 180);
  EXPECT_EQ(s.hori2ch0, 22);
  EXPECT_EQ(s.hori2ch3, 26);
  EXPECT_EQ(s.Value1M_Steps, 4800);
  EXPECT_EQ(s.CarVersion, 332);
  // Only the low nibble of 0x12 is kept, giving 2.
  EXPECT_EQ(s.Language, 2);
  EXPECT_EQ(s.PrintSpeed, 5);
  EXPECT_EQ(s.PrintDir, 11);
  EXPECT_EQ(s.ColorLayer, 6);
  EXPECT_EQ(gBoardPrintMode.load(), 0);
  EXPECT_EQ(gWaveType.load(), 0);

  // Head-spacing rows from the distances; H and L the low bytes of hori2.
  Put16(r, 26, 100);
  Put16(r, 28, 300);
  Put16(r, 34, 0x0133);
  Put16(r, 125, 0x0244);
  Put16(r, 50, 4100);
  ASSERT_EQ(ReadUISetupParaOld(&s, r.data(), 170), 1);
  // Each row scales a distance by k/600 and truncates to a byte. Row 0 gives In 100*225/600 = 37
  // and Out 112; row 7's Out is 1200, which the byte cast turns into 176.
  const uint16_t k[8] = {225, 300, 450, 600, 900, 1200, 1800, 2400};
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(s.HeadSpacing[row].In, static_cast<uint8_t>(100 * k[row] / 600));
    EXPECT_EQ(s.HeadSpacing[row].Out, static_cast<uint8_t>(300 * k[row] / 600));
    // H and L are the low bytes of the words at 34 and 125, 0x0133 and 0x0244.
    EXPECT_EQ(s.HeadSpacing[row].H, 0x33);
    EXPECT_EQ(s.HeadSpacing[row].L, 0x44);
  }
  EXPECT_EQ(s.Value1M_Steps, 4100);
}

TEST_F(BoardReplyTest, ShortRepliesAreRefusedAndTheRecordKept) {
  struct ShortCase {
    bool newFormat;
    uint16_t version;
    uint32_t length;
    int result;
  };
  // Both readers need 170 bytes for older firmware. Version 336 needs 236 and version 346 needs
  // 765, so 236 is refused for 346. A zero length is refused.
  const ShortCase cases[] = {
      {false, 300, 169, 0}, {false, 300, 170, 1}, {true, 300, 169, 0}, {true, 300, 170, 1},
      {true, 336, 235, 0},  {true, 336, 236, 1},  {true, 346, 764, 0}, {true, 346, 236, 0},
      {true, 346, 765, 1},  {false, 346, 0, 0},
  };
  for (const ShortCase& c : cases) {
    ResetBoardReplyForTest();
    // The 800-byte buffer ensures that only the length argument, not the vector, limits what is
    // read.
    std::vector<uint8_t> r = NewReply(c.version, 160, 800);
    UISetupPara s;
    std::memset(&s, 0xCC, sizeof s);
    const UISetupPara before = s;
    const int got = c.newFormat ? ReadUISetupPara(&s, r.data(), c.length)
                                : ReadUISetupParaOld(&s, r.data(), c.length);
    EXPECT_EQ(got, c.result) << c.version << "/" << c.length;
    if (got == 0) {
      // A refused reply must leave the record byte-identical and must not set the wave type.
      EXPECT_EQ(0, std::memcmp(&s, &before, sizeof s)) << c.version << "/" << c.length;
      EXPECT_EQ(gWaveType.load(), 0);
    }
  }
  EXPECT_EQ(ReadUISetupPara(nullptr, nullptr, 1000), 0);
}

TEST_F(BoardReplyTest, StoringAParameterReplyUpdatesBothCopies) {
  // Machine defaults and the initial setup give StoreParaReply a baseline to write over.
  LoadMachineTypeDefaults(&gMachineDefaults, 0);
  InitUISetupPara();
  const std::vector<uint8_t> r = NewReply(346);
  ASSERT_EQ(StoreParaReply(r.data(), 765), 1);
  EXPECT_EQ(UI_CurSetting.BoardFlags, 0x61);
  EXPECT_EQ(0, std::memcmp(&UI_CurSetting, &UI_BakSetting, sizeof(UISetupPara)));
  // Both values come from the VoltageSetup word 0x4736 written by NewReply.
  EXPECT_EQ(gVoltType.load(), 0x47);
  EXPECT_EQ(gVoltLevel.load(), 6);
  EXPECT_EQ(gCarVersion.load(), 346);
  EXPECT_STREQ(gCarCodeText, "N345");

  const UISetupPara before = UI_CurSetting;
  // At 700 bytes the reply is shorter than version 346 needs, so it is refused and the current
  // copy is left alone.
  EXPECT_EQ(StoreParaReply(r.data(), 700), 0);
  EXPECT_EQ(0, std::memcmp(&UI_CurSetting, &before, sizeof before));
}

// Builds a block with the size (little-endian) at bytes 2-3 and the count at byte 4. Twelve-byte
// entries follow from byte 6, each holding its type, its index, then 0x0A 0x0B 0x0C and 0x0D plus
// the index. Entries that would run past `length` are left out.
std::vector<uint8_t> WaveBlock(uint8_t count, uint16_t size, const std::vector<uint8_t>& types,
                               size_t length) {
  std::vector<uint8_t> b(length, 0);
  if (length >= 5) {
    b[2] = static_cast<uint8_t>(size);
    b[3] = static_cast<uint8_t>(size >> 8);
    b[4] = count;
  }
  for (size_t i = 0; i < types.size() && 6 + 12 * i + 12 <= length; ++i) {
    uint8_t* e = &b[6 + 12 * i];
    e[0] = types[i];
    e[1] = static_cast<uint8_t>(i);
    e[2] = 0x0A;
    e[3] = 0x0B;
    e[4] = 0x0C;
    e[5] = static_cast<uint8_t>(0x0D + i);
  }
  return b;
}

TEST_F(BoardReplyTest, WaveInformationBlock) {
  struct WaveCase {
    uint8_t count;
    uint16_t size;
    int32_t length;
    int stored;
    uint8_t valid;  // after the call (previous block valid)
  };
  // A block is marked valid when its size equals 6 plus 12 per entry and the count is not zero. So
  // 30 = 6 + 2*12 is valid, while 31 and a count of 0 are stored but not valid. 3066 = 6 + 255*12
  // is accepted, and 3073 is refused.
  const WaveCase cases[] = {
      {2, 30, 30, 1, 1},   {2, 31, 31, 1, 0},   {0, 6, 6, 1, 0},
      {2, 30, 40, 1, 1},   // trailing bytes
      {2, 40, 30, 0, 1},   // size larger than received: refused, previous kept
      {1, 18, 5, 0, 1},    // shorter than the header
      {1, 18, -3, 0, 1},   // received length below 8
      {255, 3066, 3066, 1, 1},
      {1, 18, 3073, 0, 1},  // more than the block holds
  };
  for (const WaveCase& c : cases) {
    const std::vector<uint8_t> good = WaveBlock(2, 30, {'A', 'G'}, 30);
    // Each case first stores a known good block, so a refused block can be checked against it.
    ASSERT_EQ(StoreWaveInfo(good.data(), 30), 1);
    const std::vector<uint8_t> block =
        WaveBlock(c.count, c.size, {'A', 'G'}, c.length > 0 ? static_cast<size_t>(c.length) : 8);
    EXPECT_EQ(StoreWaveInfo(block.data(), c.length), c.stored) << c.count << "/" << c.size;
    EXPECT_EQ(gWaveInfoValid.load(), c.valid) << c.count << "/" << c.size << "/" << c.length;
    if (c.stored == 0) {
      EXPECT_EQ(0, std::memcmp(gWaveInfo, good.data(), 30));
    }
  }
}

TEST_F(BoardReplyTest, WaveListSkipsUnprintableTypes) {
  char slots[48][kWaveSlotBytes] = {};
  EXPECT_EQ(ListWaveInfo(slots), 0);  // nothing valid yet
  // The 0x1F and 0x80 types are skipped and 0x7F is listed. Each slot holds the type, a space, and
  // entry bytes 5 down to 2 in hex: entry 2 gives "0f0c0b0a" and entry 4 gives "110c0b0a".
  const std::vector<uint8_t> b = WaveBlock(5, 66, {'A', 0x1F, 'G', 0x80, 0x7F}, 66);
  ASSERT_EQ(StoreWaveInfo(b.data(), 66), 1);
  ASSERT_EQ(ListWaveInfo(slots), 3);
  EXPECT_STREQ(slots[0], "A 0d0c0b0a");
  EXPECT_STREQ(slots[1], "G 0f0c0b0a");
  EXPECT_STREQ(slots[2], "\x7f 110c0b0a");
  EXPECT_EQ(slots[3][0], 0);
}

TEST_F(BoardReplyTest, WaveListNeverOverrunsTheSlots) {
  std::vector<uint8_t> types(48, 'W');
  const std::vector<uint8_t> b = WaveBlock(48, 48 * 12 + 6, types, 48 * 12 + 6);
  ASSERT_EQ(StoreWaveInfo(b.data(), static_cast<int32_t>(b.size())), 1);
  char slots[49][kWaveSlotBytes] = {};
  // With no count given, ListWaveInfo offers 47 slots. Forty-eight entries then yield 0 with
  // nothing written, while an explicit 48 lists them all.
  EXPECT_EQ(ListWaveInfo(slots), 0);  // 48 do not fit the 47 the dialog offers
  EXPECT_EQ(slots[0][0], 0);
  EXPECT_EQ(ListWaveInfo(slots, 48), 48);
  types.resize(47);
  const std::vector<uint8_t> b47 = WaveBlock(47, 47 * 12 + 6, types, 47 * 12 + 6);
  ASSERT_EQ(StoreWaveInfo(b47.data(), static_cast<int32_t>(b47.size())), 1);
  EXPECT_EQ(ListWaveInfo(slots), 47);
}

TEST_F(BoardReplyTest, ParseIdAndNumber) {
  struct ParseCase {
    const char* text;
    bool ok;
    char id;
    uint8_t number;
  };
  // An id may be followed by '$' and up to three digits, whose value is kept as a byte, so 300
  // gives 44. Four digits, a leading space, 0x7F, 0x80 and the empty string are refused. Digits
  // stop at the first non-digit, and text without '$' gives 0.
  const ParseCase cases[] = {
      {"A$12", true, 'A', 12},  {"A", true, 'A', 0},      {"A$1234", false, 'A', 0},
      {"A$300", true, 'A', 44}, {" A$1", false, 0, 0},     {"\x7f$1", false, 0, 0},
      {"\x80", false, 0, 0},    {"G 0d0c0b0a", true, 'G', 0}, {"U$", true, 'U', 0},
      {"S$7x9", true, 'S', 7},  {"!", true, '!', 0},       {"~$255", true, '~', 255},
      {"", false, 0, 0},
  };
  for (const ParseCase& c : cases) {
    char id = 0;
    uint8_t number = 99;
    EXPECT_EQ(ParseIdAndNumber(c.text, &id, &number), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(id, c.id) << c.text;
      EXPECT_EQ(number, c.number) << c.text;
    } else if (c.id == 0) {
      EXPECT_EQ(id, 0) << "nothing written for " << c.text;
      EXPECT_EQ(number, 99) << c.text;
    }
  }
}

}  // namespace
