/*
 * Checks that the setup record (UISetupPara) and the page record (PcAlignParaRecord) place each
 * named field at a fixed byte offset in little-endian order. Each check builds a raw byte image,
 * memcpys it into the struct and reads the field. Further tests cover the per-channel order views,
 * the machine-type defaults rows and how InitUISetupPara seeds the record from them. The remaining
 * tests cover how ApplyBoardPara spreads board values into the PC-side atomics, and the code-text
 * formatting. The fixture resets the settings before and after each test, so globals set by one
 * case do not reach the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/settings/setup_record.h"

namespace {

class SetupRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSettingsForTest(); }
  void TearDown() override { ResetSettingsForTest(); }
};

// One layout check: a label for the failure message, the byte offset, a width of 1, 2 or 4 bytes,
// and a reader that widens the field to uint32_t. Signed fields are masked (& 0xFF or & 0xFFFF) so
// sign extension does not break the comparison.
struct FieldCase {
  const char* name;
  size_t offset;
  int width;  // bytes
  std::function<uint32_t(const UISetupPara&)> read;
};

// Builds a FieldCase whose capture-free lambda evaluates expr with the record bound to s.
#define F(name, off, width, expr) \
  FieldCase { name, off, width, [](const UISetupPara& s) { return static_cast<uint32_t>(expr); } }

// Fields at the byte offsets the board and the files use.
const std::vector<FieldCase>& UISetupFields() {
  // A function-local static, built on the first call; every later call returns the same vector.
  // Fields read through helpers follow the same rule. For example, the UV lamp entry reads
  // m_CarConfig + 42, which is 608 + 42 = 650.
  static const std::vector<FieldCase> cases = {
      F("LinePass", 2, 1, s.LinePass),
      F("hori1ch1", 4, 2, s.hori1ch1), F("hori1ch4", 6, 2, s.hori1ch4),
      F("hori1ch2", 8, 2, s.hori1ch2), F("hori1ch5", 10, 2, s.hori1ch5),
      F("hori1ch3", 12, 2, s.hori1ch3), F("hori1ch6", 14, 2, s.hori1ch6),
      F("hori1ch0", 16, 2, s.hori1ch0), F("hori1ch7", 18, 2, s.hori1ch7),
      F("hori2ch1", 20, 2, s.hori2ch1), F("hori2ch4", 22, 2, s.hori2ch4),
      F("hori2ch2", 24, 2, s.hori2ch2), F("hori2ch5", 26, 2, s.hori2ch5),
      F("hori2ch3", 28, 2, s.hori2ch3), F("hori2ch6", 30, 2, s.hori2ch6),
      F("hori2ch0", 32, 2, s.hori2ch0), F("hori2ch7", 34, 2, s.hori2ch7),
      F("vertch4", 36, 2, s.vertch4), F("vertch5", 38, 2, s.vertch5),
      F("vertch1", 40, 2, s.vertch1), F("vertch2", 42, 2, s.vertch2),
      F("vertch3", 44, 2, s.vertch3), F("vertch0", 46, 2, s.vertch0),
      F("PrintSpeed", 49, 1, s.PrintSpeed), F("PrintDir", 50, 1, s.PrintDir),
      F("ColorLayer", 53, 1, s.ColorLayer), F("speed ips", 56, 1, s.SpeedIps),
      F("word60", 60, 2, s.word60), F("word62", 62, 2, s.word62),
      F("headnum", 64, 1, s.headnum), F("chantable[0]", 67, 1, s.chantable[0]),
      F("chantable[7]", 74, 1, s.chantable[7]), F("word76", 76, 2, s.words76[0]),
      F("word86", 86, 2, s.words76[5]), F("Value1M_Steps", 88, 2, s.Value1M_Steps),
      F("Resolution", 90, 1, s.Resolution), F("Language", 91, 1, s.Language),
      F("FPGAVersion", 92, 2, s.FPGAVersion), F("MainVersion", 94, 2, s.MainVersion),
      F("CarCode", 96, 4, s.CarCode), F("vertch6", 100, 2, s.vertch6),
      F("vertch7", 102, 2, s.vertch7), F("colors", 104, 1, s.colors), F("d4c", 105, 1, s.d4c),
      F("stb", 110, 2, s.stb), F("maint", 112, 2, s.maint), F("maint2", 114, 2, s.maint2),
      F("wave3", 116, 2, s.wave3), F("print", 118, 2, s.print), F("print2", 120, 2, s.print2),
      F("VoltageSetup", 126, 2, s.VoltageSetup), F("word128", 128, 2, s.word128),
      F("CarVersion", 134, 2, s.CarVersion), F("MainCode", 136, 4, s.MainCode),
      F("word142", 142, 2, s.word142), F("encoder word", 146, 2, s.EncoderWord),
      F("version letters", 150, 2, s.VersionLetters),
      F("row0 In", 154, 1, s.HeadSpacing[0].In), F("row0 vsd4", 155, 1, s.HeadSpacing[0].vsd4),
      F("row0 Out", 156, 1, s.HeadSpacing[0].Out), F("row0 vsd3", 157, 1, s.HeadSpacing[0].vsd3),
      F("row0 H", 158, 1, s.HeadSpacing[0].H), F("row0 L", 159, 1, s.HeadSpacing[0].L),
      F("row1 H", 164, 1, s.HeadSpacing[1].H), F("row3 vsd4", 173, 1, s.HeadSpacing[3].vsd4),
      F("row7 L", 201, 1, s.HeadSpacing[7].L), F("flags", 202, 2, s.HeadSpacingFlags),
      F("wave base", 204, 2, s.WaveBase), F("2headoffset[0]", 206, 2, s.twoheadoffset[0] & 0xFFFF),
      F("2headoffset[1]", 208, 2, s.twoheadoffset[1] & 0xFFFF),
      F("vertoffset[0]", 222, 1, s.vertoffset[0]), F("vertoffset[7]", 229, 1, s.vertoffset[7]),
      F("rev0", 230, 1, s.rev0), F("rev1", 231, 1, s.rev1), F("b1Rev2", 232, 1, s.b1Rev2),
      F("rev3", 233, 1, s.rev3),
      F("h1 x360_lalign[0]", 234, 1, s.ChanAlign[0].x360_lalign[0] & 0xFF),
      F("h1 x360_ralign[0]", 242, 1, s.ChanAlign[0].x360_ralign[0] & 0xFF),
      F("h1 x720_lalign[0]", 250, 1, s.ChanAlign[0].x720_lalign[0] & 0xFF),
      F("h1 x720_ralign[7]", 265, 1, s.ChanAlign[0].x720_ralign[7] & 0xFF),
      F("h2 x360_lalign[0]", 266, 1, s.ChanAlign[1].x360_lalign[0] & 0xFF),
      F("h2 x720_ralign[0]", 290, 1, s.ChanAlign[1].x720_ralign[0] & 0xFF),
      F("h2 x720_ralign[7]", 297, 1, s.ChanAlign[1].x720_ralign[7] & 0xFF),
      F("MulParas[0]", 376, 1, s.MulParas[0]), F("MulParas[109]", 485, 1, s.MulParas[109]),
      F("tag1", 486, 2, s.tag1), F("tag2", 488, 2, s.tag2),
      F("board flags", 492, 1, s.BoardFlags), F("para[0]", 493, 1, s.para[0]),
      F("para[3]", 496, 1, s.para[3]), F("funcFlg", 497, 1, s.funcFlg),
      F("item 0 block", 498, 1, s.Item0Block[0]), F("m_vPara", 530, 1, s.m_vPara[0]),
      F("flagData[0]", 562, 1, s.flagData[0]), F("temp", 565, 1, s.flagData[3]),
      F("m_headType", 572, 1, s.m_headType), F("head type 2", 573, 1, s.m_headType2),
      F("m_CarConfig[0]", 608, 1, s.m_CarConfig[0]),
      F("UVLampLeftStartOffset", 650, 2, GetLe16(s.m_CarConfig + 42)),
      F("m_CarConfig[51]", 659, 1, s.m_CarConfig[51]),
      F("multi-head block", 660, 1, s.MulHeadBlock[0]), F("spit present", 692, 1, s.SpitPresent),
      F("flush points", 694, 2, s.FlushPoints), F("printingSpitSwitch", 696, 1, s.printingSpitSwitch),
      F("null-flush spacing", 697, 1, s.NullFlushSpacing), F("moist mode", 698, 1, s.MoistMode),
      F("moist interval", 700, 2, s.MoistInterval), F("moist time", 702, 1, s.MoistTime),
      F("print-clean enable", 703, 1, s.PrintCleanEnable),
      F("print-clean kind", 704, 1, s.PrintCleanUnit),
      F("print-clean interval", 706, 2, s.PrintCleanInterval),
      F("soft percent", 708, 2, s.SoftPercent),
  };
  return cases;
}
#undef F

// Each field is checked in its own zeroed image, so a wrong offset reads zeros or other bytes, not
// the marker. Byte b of field i is 0x11 × (b + 1) + i. For example, hori1ch1 (i = 1) gets 0x12 and
// 0x23 at bytes 4 and 5, and the expected value is 0x2312.
TEST_F(SetupRecordTest, EveryFieldReadsFromItsByteOffset) {
  for (size_t i = 0; i < UISetupFields().size(); ++i) {
    const FieldCase& c = UISetupFields()[i];
    uint8_t bytes[712] = {};
    // A distinct little-endian value per field: 0xA1, 0xB2, ... upward.
    uint32_t value = 0;
    for (int b = 0; b < c.width; ++b) {
      bytes[c.offset + b] = static_cast<uint8_t>(0x11 * (b + 1) + i);
      value |= static_cast<uint32_t>(bytes[c.offset + b]) << (8 * b);
    }
    UISetupPara s;
    std::memcpy(&s, bytes, sizeof bytes);
    EXPECT_EQ(c.read(s), value) << c.name << " at byte " << c.offset;
  }
  UISetupPara f = {};
  // m_XYZPara starts at record byte 576; only bytes 578 and 579 need setting for 1.0f.
  reinterpret_cast<uint8_t*>(&f)[576 + 3] = 0x3F;  // 1.0f little-endian: 00 00 80 3F
  reinterpret_cast<uint8_t*>(&f)[576 + 2] = 0x80;
  EXPECT_EQ(f.m_XYZPara[0], 1.0f);
}

// Channel c of each view reads the record offset at index c. hori1 channel 0 is at byte 16 and
// channel 1 at byte 4. The vertical channels 6 and 7 sit at 100 and 102, away from the block at
// 36-46. Only the low byte is set, so the expected value is 10 + c, 20 + c or 30 + c.
TEST_F(SetupRecordTest, ChannelOrderViews) {
  uint8_t bytes[712] = {};
  const size_t hori1[8] = {16, 4, 8, 12, 6, 10, 14, 18};
  const size_t hori2[8] = {32, 20, 24, 28, 22, 26, 30, 34};
  const size_t vert[8] = {46, 40, 42, 44, 36, 38, 100, 102};
  for (int c = 0; c < 8; ++c) {
    bytes[hori1[c]] = static_cast<uint8_t>(10 + c);
    bytes[hori2[c]] = static_cast<uint8_t>(20 + c);
    bytes[vert[c]] = static_cast<uint8_t>(30 + c);
  }
  UISetupPara s;
  std::memcpy(&s, bytes, sizeof bytes);
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(Hori1ByChan(s, c), 10 + c);
    EXPECT_EQ(Hori2ByChan(s, c), 20 + c);
    EXPECT_EQ(VertByChan(s, c), 30 + c);
  }
}

// Each case writes the marker 0x5A into one byte of a zeroed image and reads the field expected
// there. Wider fields are masked to their low byte, the one the marker sits in.
TEST_F(SetupRecordTest, PageRecordOffsets) {
  struct PageField {
    size_t offset;
    std::function<uint32_t(const PcAlignParaRecord&)> read;
  };
  const std::vector<PageField> cases = {
      {0, [](const PcAlignParaRecord& p) { return p.res1Bidi[0]; }},
      {4, [](const PcAlignParaRecord& p) { return p.twoheadoffset0 & 0xFF; }},
      {6, [](const PcAlignParaRecord& p) { return p.res3Bidi[0]; }},
      {10, [](const PcAlignParaRecord& p) { return p.twoheadoffset1 & 0xFF; }},
      {12, [](const PcAlignParaRecord& p) { return p.PrintDir; }},
      {13, [](const PcAlignParaRecord& p) { return p.PrintSpeed; }},
      {14, [](const PcAlignParaRecord& p) { return p.LinePass; }},
      {15, [](const PcAlignParaRecord& p) { return p.Resolution; }},
      {16, [](const PcAlignParaRecord& p) { return p.d4cmode; }},
      {17, [](const PcAlignParaRecord& p) { return p.headnum; }},
      {18, [](const PcAlignParaRecord& p) { return p.colors; }},
      {26, [](const PcAlignParaRecord& p) { return p.chantable[7]; }},
      {28, [](const PcAlignParaRecord& p) { return p.voltageBase & 0xFF; }},
      {30, [](const PcAlignParaRecord& p) { return p.voltageWave & 0xFF; }},
      {32, [](const PcAlignParaRecord& p) { return p.VoltageSetup & 0xFF; }},
      {34, [](const PcAlignParaRecord& p) { return p.waveType; }},
      {35, [](const PcAlignParaRecord& p) { return p.rev0; }},
      {36, [](const PcAlignParaRecord& p) { return p.rev1; }},
      {56, [](const PcAlignParaRecord& p) { return p.ChanAlign[0].x360_lalign[0] & 0xFF; }},
      {112, [](const PcAlignParaRecord& p) { return p.ChanAlign[1].x720_ralign[0] & 0xFF; }},
      {120, [](const PcAlignParaRecord& p) { return p.hori1ch1; }},
      {121, [](const PcAlignParaRecord& p) { return p.hori1ch2; }},
      {136, [](const PcAlignParaRecord& p) { return p.vertch[7] & 0xFF; }},
      {138, [](const PcAlignParaRecord& p) { return p.vertoffset[0]; }},
      {218, [](const PcAlignParaRecord& p) { return p.Item0Block[0]; }},
      {250, [](const PcAlignParaRecord& p) { return p.m_vPara[0]; }},
      {324, [](const PcAlignParaRecord& p) { return p.m_CarConfig[42]; }},
      {384, [](const PcAlignParaRecord& p) { return p.mulHeadPara[0]; }},
      {416, [](const PcAlignParaRecord& p) { return p.printingSpitPoints & 0xFF; }},
      {418, [](const PcAlignParaRecord& p) { return p.printingSpitSwitch; }},
      {419, [](const PcAlignParaRecord& p) { return p.emptySpitSpacing; }},
  };
  for (const PageField& c : cases) {
    // The static buffer is reused; the memset clears the previous case's marker before the next
    // one is set.
    static uint8_t bytes[2048];
    std::memset(bytes, 0, sizeof bytes);
    bytes[c.offset] = 0x5A;
    PcAlignParaRecord p;
    std::memcpy(&p, bytes, sizeof bytes);
    EXPECT_EQ(c.read(p), 0x5Au) << "PcAlignPara byte " << c.offset;
  }
}

// The built-in rows by channel, as the default table lists them.
struct RowCase {
  uint8_t type;
  uint16_t pid;
  uint16_t model;
  uint8_t channels;
  uint8_t colors[8];
  int32_t hori1[8];
  int32_t hori2[8];
  int32_t vert[8];
};

const RowCase kRows[] = {
    {0, 1003, 2649, 4, {1, 2, 3, 4, 0, 0, 0, 0}, {128, 883, 1638, 2393, 0, 0, 0, 0},
     {48, 48, 48, 48, 0, 0, 0, 0}, {384, 64, 384, 64, 0, 0, 0, 0}},
    {1, 1101, 3147, 4, {1, 2, 3, 4, 0, 0, 0, 0}, {128, 1049, 1970, 2891, 0, 0, 0, 0},
     {48, 48, 48, 48, 0, 0, 0, 0}, {388, 280, 172, 64, 0, 0, 0, 0}},
    {2, 2111, 4159, 6, {1, 2, 3, 4, 5, 6, 0, 0}, {1638, 2393, 3148, 3903, 883, 128, 0, 0},
     {48, 48, 48, 48, 48, 48, 0, 0}, {384, 64, 384, 64, 64, 384, 0, 0}},
    {3, 2120, 5669, 8, {1, 2, 10, 5, 4, 3, 9, 6}, {3148, 3903, 4658, 5413, 2393, 1638, 883, 128},
     {48, 48, 48, 48, 48, 48, 48, 48}, {384, 64, 384, 64, 64, 384, 64, 384}},
    {4, 2121, 5669, 8, {1, 2, 3, 4, 5, 6, 0, 0}, {3148, 3903, 4658, 5413, 2393, 1638, 883, 128},
     {48, 48, 48, 48, 48, 48, 48, 48}, {384, 64, 384, 64, 64, 384, 64, 384}},
    {5, 2122, 5669, 8, {0, 0, 0, 0, 4, 3, 2, 1}, {3148, 3903, 4658, 5413, 2393, 1638, 883, 128},
     {48, 48, 48, 48, 48, 48, 48, 48}, {384, 64, 384, 64, 64, 384, 64, 384}},
    {6, 2123, 5669, 8, {1, 2, 3, 4, 0, 0, 0, 0}, {3148, 3903, 4658, 5413, 2393, 1638, 883, 128},
     {48, 48, 48, 48, 48, 48, 48, 48}, {384, 64, 384, 64, 64, 384, 64, 384}},
};

// The row is pre-filled with 0xEE so that bytes the loader leaves alone stay 0xEE, as bytes 78 and
// 79 do. The loader also points gCurMachineRow at the row it filled. Row bytes 20 + 2k hold the
// value of record byte 4 + 2k, so record 16 maps to 32 and record 46 to 62. vertch6 and vertch7
// follow at 64 and 66. Bytes 68-76 hold the same five values for every type.
TEST_F(SetupRecordTest, MachineTypeRowsLoadAsTheTableLists) {
  for (const RowCase& c : kRows) {
    MachineDefaultsRow row;
    std::memset(&row, 0xEE, sizeof row);
    LoadMachineTypeDefaults(&row, c.type);
    EXPECT_EQ(gCurMachineRow, &row);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&row);
    EXPECT_EQ(GetLe16(b + 0), c.pid) << int(c.type);
    EXPECT_EQ(GetLe16(b + 2), c.model) << int(c.type);
    EXPECT_EQ(b[4], c.type);
    EXPECT_EQ(b[5], c.channels);
    EXPECT_EQ(0, std::memcmp(b + 8, c.colors, 8)) << int(c.type);
    // Record order: bytes 20.. hold the values of record bytes 4, 6, 8 ...
    EXPECT_EQ(GetLe16(b + 20), c.hori1[1]);  // record byte 4: channel 1
    EXPECT_EQ(GetLe16(b + 32), c.hori1[0]);  // record byte 16: channel 0
    EXPECT_EQ(GetLe16(b + 48), c.hori2[0]);  // record byte 32: channel 0
    EXPECT_EQ(GetLe16(b + 52), c.vert[4]);   // record byte 36: vertch4
    EXPECT_EQ(GetLe16(b + 62), c.vert[0]);   // record byte 46: vertch0
    EXPECT_EQ(GetLe16(b + 66), c.vert[7]);   // record byte 102: vertch7
    EXPECT_EQ(GetLe16(b + 68), 4000);
    EXPECT_EQ(GetLe16(b + 70), 256);
    EXPECT_EQ(GetLe16(b + 72), 48);
    EXPECT_EQ(GetLe16(b + 74), 256);
    EXPECT_EQ(GetLe16(b + 76), 800);
    EXPECT_EQ(b[78], 0xEE);  // not copied
    EXPECT_EQ(b[79], 0xEE);

    // InitUISetupPara picks up the row just loaded, and the per-channel atomics then hold that
    // row's hori1, hori2 and vert values.
    InitUISetupPara();
    for (int ch = 0; ch < 8; ++ch) {
      EXPECT_EQ(gHori1ByChan[ch].load(), c.hori1[ch]) << int(c.type) << " ch" << ch;
      EXPECT_EQ(gHori2ByChan[ch].load(), c.hori2[ch]) << int(c.type) << " ch" << ch;
      EXPECT_EQ(gVertByChan[ch].load(), c.vert[ch]) << int(c.type) << " ch" << ch;
    }
  }
}

// Both 7 and 255 yield the type-0 row (pid 1003, machineType 0).
TEST_F(SetupRecordTest, TypesAboveSixLoadTypeZero) {
  for (uint8_t type : {7, 255}) {
    MachineDefaultsRow row = {};
    LoadMachineTypeDefaults(&row, type);
    EXPECT_EQ(row.pid, 1003);
    EXPECT_EQ(row.machineType, 0);
  }
}

// After type 0 is loaded and the record initialised, current and backup match byte for byte.
// hori1ch0 and hori1ch3 hold the row's channel 0 and 3 values, 128 and 2393. hori1ch1 and hori1ch2
// do not hold the row's 883 and 1638. Every vertical channel reads 4800, unlike the row's vert
// values, and gStepValue equals the 4000 the row holds at byte 68.
TEST_F(SetupRecordTest, StartUpDefaults) {
  LoadMachineTypeDefaults(&gMachineDefaults, 0);
  InitUISetupPara();
  EXPECT_EQ(0, std::memcmp(&UI_CurSetting, &UI_BakSetting, sizeof(UISetupPara)));
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&UI_CurSetting);
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(b[1], 0);
  const UISetupPara& s = UI_CurSetting;
  EXPECT_EQ(s.hori1ch1, 53);
  EXPECT_EQ(s.hori1ch2, 180);
  EXPECT_EQ(s.hori1ch0, 128);   // row values
  EXPECT_EQ(s.hori1ch3, 2393);
  EXPECT_EQ(s.hori2ch0, 22);
  EXPECT_EQ(s.hori2ch3, 26);
  EXPECT_EQ(s.hori2ch1, 48);
  EXPECT_EQ(s.hori2ch4, 0);
  for (int c = 0; c < 8; ++c) EXPECT_EQ(VertByChan(s, c), 4800);
  EXPECT_EQ(s.Value1M_Steps, 4800);
  EXPECT_EQ(gStepValue.load(), 4000);
  EXPECT_EQ(s.PrintDir, 11);
  EXPECT_EQ(s.PrintSpeed, 7);
  // Bytes 126-127 make VoltageSetup 0x4737, little-endian.
  EXPECT_EQ(b[126], 0x37);
  EXPECT_EQ(b[127], 0x47);
  const uint8_t in[8] = {19, 26, 39, 53, 79, 106, 159, 212};
  const uint8_t out[8] = {67, 90, 135, 180, 14, 104, 28, 208};
  // There are eight 6-byte rows from byte 154: In, 0, Out, 0, then 22 and 26 in the H and L bytes
  // of every row.
  for (int r = 0; r < 8; ++r) {
    const uint8_t* row = b + 154 + 6 * r;
    EXPECT_EQ(row[0], in[r]) << "row " << r;
    EXPECT_EQ(row[1], 0);
    EXPECT_EQ(row[2], out[r]) << "row " << r;
    EXPECT_EQ(row[3], 0);
    EXPECT_EQ(row[4], 22);
    EXPECT_EQ(row[5], 26);
  }
}

TEST_F(SetupRecordTest, BoardValuesReachThePcCopies) {
  struct SpeedCase {
    uint8_t board;
    uint8_t page;
  };
  // 7 and 15 pass through. 16 and 38 give 5, 39 and 40 give 6, and 44 gives 7. 45 and 48 give 14,
  // and 49 and 200 give 15.
  const SpeedCase speeds[] = {{7, 7}, {15, 15}, {16, 5}, {38, 5}, {39, 6}, {40, 6},
                              {44, 7}, {45, 14}, {48, 14}, {49, 15}, {200, 15}};
  for (const SpeedCase& c : speeds) {
    {
      // The record is written inside the guard's scope, and the guard is released before
      // ApplyBoardPara runs.
      SetupRecordGuard guard;
      UI_CurSetting.PrintSpeed = c.board;
    }
    ApplyBoardPara();
    EXPECT_EQ(gPcSpeed.load(), c.page) << int(c.board);
  }
  {
    SetupRecordGuard guard;
    UISetupPara& s = UI_CurSetting;
    // 0x5536 splits into the high byte 0x55 as the type, and the nibbles of the low byte 0x36 as 3
    // and 6. VersionLetters' low byte (0x41) becomes the FPGA letter and its high byte (0x42) the
    // carriage letter.
    s.VoltageSetup = 0x5536;
    s.Language = 0x12;
    s.MainVersion = 410;
    s.CarVersion = 367;
    s.FPGAVersion = 162;
    s.VersionLetters = 0x4241;  // carriage 'B', FPGA 'A'
    s.MainCode = 1234;
    s.CarCode = 1234;
    s.PrintDir = 10;
    s.LinePass = 2;
    s.ColorLayer = 5;
    s.Value1M_Steps = 4321;
    s.hori1ch0 = 11;
    s.hori2ch7 = 77;
    s.vertch6 = 66;
  }
  ApplyBoardPara();
  // The code texts come out as FormatMainCode and FormatCarCode give them for 1234.
  EXPECT_EQ(gVoltStband.load(), 3);
  EXPECT_EQ(gVoltLevel.load(), 6);
  EXPECT_EQ(gVoltType.load(), 0x55);
  EXPECT_EQ(gBoardLanguage.load(), 0);  // the whole byte is compared with 2
  EXPECT_EQ(gMainVersion.load(), 410);
  EXPECT_EQ(gCarVersion.load(), 367);
  EXPECT_EQ(gFpgaVersion.load(), 162);
  EXPECT_EQ(gCarVersionLetter.load(), 'B');
  EXPECT_EQ(gFpgaVersionLetter.load(), 'A');
  EXPECT_STREQ(gMainCodeText, "P234");
  EXPECT_STREQ(gCarCodeText, "O234");
  EXPECT_EQ(gPcDir.load(), 10);
  EXPECT_EQ(gPcPass.load(), 2);
  EXPECT_EQ(gPcColorLayer.load(), 5);
  EXPECT_EQ(gStepValue.load(), 4321);
  EXPECT_EQ(gHori1ByChan[0].load(), 11);
  EXPECT_EQ(gHori2ByChan[7].load(), 77);
  EXPECT_EQ(gVertByChan[6].load(), 66);
  {
    // Only a whole byte of exactly 2 reaches gBoardLanguage.
    SetupRecordGuard guard;
    UI_CurSetting.Language = 2;
  }
  ApplyBoardPara();
  EXPECT_EQ(gBoardLanguage.load(), 2);
}

// Each text is four characters and a terminator, which fits the 5-byte buffer. A letter is
// followed by the value's last three digits, so 12345 gives "345" and 0 gives "000". The letter
// depends on the value and differs between the main and carriage forms, as in "P234" and "O234".
TEST_F(SetupRecordTest, CodeTexts) {
  struct CodeCase {
    uint16_t value;
    const char* main;
    const char* car;
  };
  const CodeCase cases[] = {{1234, "P234", "O234"}, {0, "O000", "P000"},
                            {12345, "Q345", "N345"}, {9999, "X999", "G999"}};
  for (const CodeCase& c : cases) {
    char text[5];
    FormatMainCode(text, c.value);
    EXPECT_STREQ(text, c.main) << c.value;
    FormatCarCode(text, c.value);
    EXPECT_STREQ(text, c.car) << c.value;
  }
}

}  // namespace
