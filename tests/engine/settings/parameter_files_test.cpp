// Parameter files, the new-parameter file, the table file and checked files:
// bytes from the files' layouts, round trips, and refusal of truncated,
// foreign and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/link/second_channel.h"
#include "engine/settings/board_reply.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The tests expect these 16-byte signatures at fixed offsets: kSigA at 4 and kSigB at 4312 in a
// parameter file, kSigD at 60 and kSigC at 76 in a new-parameter file, and kSigA at 0 and kSigB at
// 200 in the table file.
const Bytes kSigA = {0xDC, 0x03, 0x11, 0x22, 0xFE, 0x02, 0x01, 0x00, 0xD2, 0x11, 0x2F, 0x00, 0xF6, 0x02, 0x3D, 0x22};
const Bytes kSigB = {0x05, 0x87, 0x38, 0x00, 0x33, 0x02, 0x3D, 0x22, 0xD0, 0x0D, 0x22, 0x00, 0x64, 0x01, 0x21, 0x01};
const Bytes kSigD = {0x05, 0x87, 0x38, 0x00, 0x33, 0x02, 0x3D, 0x22, 0xD0, 0x0D, 0x22, 0x00, 0x64, 0x01, 0xE7, 0x03};
const Bytes kSigC = {0x6F, 0x00, 0x11, 0x22, 0xFE, 0x02, 0x01, 0x00, 0xD2, 0x11, 0x2F, 0x00, 0xF6, 0x02, 0x3D, 0x22};

// Builds a zero-filled image of the given size with each piece copied at its offset, so an
// expected file lists only its non-zero bytes; each piece must end within size.
Bytes Image(size_t size, std::initializer_list<std::pair<size_t, Bytes>> pieces) {
  Bytes r(size, 0);
  for (const auto& [at, b] : pieces) std::copy(b.begin(), b.end(), r.begin() + at);
  return r;
}
std::string Path(const char* name) { return testenv::TempDir() + "/" + name; }
Bytes Load(const std::string& path) {
  std::string s = testenv::ReadFile(path);
  return Bytes(s.begin(), s.end());
}
void Save(const std::string& path, const Bytes& b) { testenv::WriteFile(path, std::string(b.begin(), b.end())); }

class ParamFiles : public ::testing::Test {
 protected:
  // Each module the files touch starts from reset so no test sees another's records; the
  // round-trip test calls SetUp again mid-test to wipe the live records before reading its file
  // back.
  void SetUp() override {
    ResetSettingsForTest();
    ResetBoardReplyForTest();
    ResetWhiteFuncForTest();
    ResetParameterFilesForTest();
    g_DevNewPara = DevNewParaBlock{};
  }
};

// ---------------------------------------------------------------------------
// Checked files (the nozzle makeup record)

TEST_F(ParamFiles, MakeupRecordBytes) {
  // The checked file has the record's own size, and its final two bytes hold the sum low byte
  // first; an all-zero record stores 0xACCC.
  Bytes rec(kMakeupRecordSize, 0);
  ASSERT_EQ(Zorn_WriteCheckedFile(kMakeupFile, rec.data(), kMakeupRecordSize), 1);
  const std::string path = platform::MapPath(kMakeupFile);
  Bytes file = Load(path);
  ASSERT_EQ(file.size(), kMakeupRecordSize);
  EXPECT_EQ(file[16407], 0xCC);
  EXPECT_EQ(file[16408], 0xAC);

  // Masking nozzle 5 of M2 on the left head sets byte 4501.
  rec.assign(kMakeupRecordSize, 0);
  rec[4501] = 1;
  // Setting odd byte 4501 to 1 raises the stored sum by 0x100, from 0xACCC to 0xADCC, which the
  // file shows as 0xCC 0xAD.
  ASSERT_EQ(Zorn_WriteCheckedFile(kMakeupFile, rec.data(), kMakeupRecordSize), 1);
  file = Load(path);
  EXPECT_EQ(file, Image(kMakeupRecordSize, {{4501, {1}}, {16407, {0xCC, 0xAD}}}));

  // The 0x55 fill would show any byte the read skipped; the read returns the whole file, sum bytes
  // included.
  Bytes back(kMakeupRecordSize, 0x55);
  ASSERT_EQ(Zorn_ReadCheckedFile(kMakeupFile, back.data(), kMakeupRecordSize), 1);
  EXPECT_EQ(back, file);
}

TEST_F(ParamFiles, CheckedFileRefusals) {
  const std::string path = Path("rec.cfg");
  Bytes good = Image(100, {{98, {0xCC, 0xAC}}});  // all zero with its sum
  Save(path, good);
  Bytes buf(100, 0x55);
  ASSERT_EQ(Zorn_ReadCheckedFile(path.c_str(), buf.data(), 100), 1);

  struct Case {
    const char* name;
    Bytes file;
  };
  Bytes flipped = good;
  flipped[37] ^= 0x01;
  // The cases are one byte short, one body bit flipped, and a zero body carrying another seed's
  // sum.
  const Case cases[] = {{"truncated", Bytes(good.begin(), good.begin() + 99)},
                        {"flipped", flipped},
                        {"wrongSeed", Image(100, {{98, {0x00, 0x78}}})}};
  for (const Case& c : cases) {
    Save(path, c.file);
    Bytes b(100, 0x55);
    EXPECT_EQ(Zorn_ReadCheckedFile(path.c_str(), b.data(), 100), 0) << c.name;
    // A refused read must leave the caller's buffer as it was.
    EXPECT_EQ(b, Bytes(100, 0x55)) << c.name << ": buffer changed";
  }
  EXPECT_EQ(Zorn_ReadCheckedFile(Path("missing").c_str(), buf.data(), 100), 0);
  EXPECT_EQ(Zorn_WriteCheckedFile(path.c_str(), buf.data(), 2), 0);  // no room for the sum
  EXPECT_EQ(Zorn_WriteCheckedFile((Path("no/such/dir") + "/x").c_str(), buf.data(), 100), 1)
      << "the folder is created";
}

// ---------------------------------------------------------------------------
// Parameter file

void FillRecords() {
  SetupRecordGuard guard;
  // Each value set here is traced to a file offset: page byte 0 to 20, channel to 3092 + 60,
  // CarDefConfig[0] to 4196, stb to 4248 and print2 to 4256.
  reinterpret_cast<uint8_t*>(&PcAlignPara)[0] = 0x11;
  // VoltageSetup sits at page offset 32 (file 52); the store keeps its low byte and writes
  // gWaveType into the high byte, so the file shows 0x03 'U' and then waveType.
  PcAlignPara.VoltageSetup = 0x4703;  // 'G' type
  PcAlignPara.waveType = 'U';
  gWaveType = 'U';
  g_WhiteFunc.channel = 2;
  CarDefConfig[0] = 0x7F;
  UI_CurSetting.stb = 0x1111;
  UI_CurSetting.print2 = 0x2222;
}

TEST_F(ParamFiles, PfgFileBytes) {
  FillRecords();
  const std::string path = Path("a.pfg");
  ASSERT_EQ(StorePfgFile(path.c_str()), 1);
  // The image gives the layout: a four-byte head, kSigA, the 2,048-byte page block from 20,
  // settings from 2068, white-function values from 3092, CarDefConfig from 4196, the UI settings,
  // then kSigB at 4312.
  const Bytes want = Image(kPfgFileSize, {{0, {0x13, 0x51, 0, 0}},
                                          {4, kSigA},
                                          {20, {0x11}},
                                          {52, {0x03, 'U', 'U'}},  // type character in the high byte
                                          {2068 + 28, {1, 0, 0, 0, 0x68, 0x01}},  // DPI flag 1, DPI 360
                                          {3092 + 60, {2}},
                                          {4196, {0x7F}},
                                          {4248, {0x11, 0x11}},
                                          {4256, {0x22, 0x22}},
                                          {4312, kSigB}});
  EXPECT_EQ(Load(path), want);
}

TEST_F(ParamFiles, PfgFileRoundTripsEveryBlock) {
  FillRecords();
  {
    SetupRecordGuard guard;
    // Each page byte from 1 on is XORed with its index times 7, so any byte moved or dropped would
    // show; the voltage word and wave type are then set back because the store rewrites the word.
    for (int i = 1; i < 2048; ++i) reinterpret_cast<uint8_t*>(&PcAlignPara)[i] ^= static_cast<uint8_t>(i * 7);
    PcAlignPara.VoltageSetup = 0x4703;
    PcAlignPara.waveType = 'U';
    std::strcpy(g_SettingsBlock.IP, "10.1.2.3");
    g_SettingsBlock.UVMode = 1;
    g_SettingsBlock.reserved[900] = 9;
    g_WhiteFunc.xoffset = -1234;
    g_WhiteFunc.reserved[991] = 0xEE;
    for (size_t i = 0; i < kCarDefConfigSize; ++i) CarDefConfig[i] = static_cast<uint8_t>(200 - i);
    UI_CurSetting.maint = 3;
    UI_CurSetting.maint2 = 4;
    UI_CurSetting.print = 5;
  }
  // Snapshots are taken before the store because SetUp will wipe the live records.
  const PcAlignParaRecord page = PcAlignPara;
  const SettingsBlock settings = g_SettingsBlock;
  const WhiteFuncSettings white = g_WhiteFunc;
  uint8_t car[kCarDefConfigSize];
  std::memcpy(car, CarDefConfig, sizeof car);
  const UISetupPara cur = UI_CurSetting;

  const std::string path = Path("round.pfg");
  ASSERT_EQ(StorePfgFile(path.c_str()), 1);
  SetUp();  // every record back to its start
  ASSERT_EQ(ReadPfgFile(path.c_str(), &gPfgRecord), PFG_OK);
  ApplyPfgFile(gPfgRecord);

  PcAlignParaRecord wantPage = page;
  wantPage.VoltageSetup = 0x4703;  // 'U' in the file goes back into gWaveType, 'G' into the word
  EXPECT_EQ(0, std::memcmp(&PcAlignPara, &wantPage, sizeof wantPage));
  EXPECT_EQ(gWaveType.load(), 'U');
  EXPECT_EQ(0, std::memcmp(&g_SettingsBlock, &settings, sizeof settings));
  // Applied white-function values land in g_WhiteFuncTemp, not in g_WhiteFunc.
  EXPECT_EQ(0, std::memcmp(&g_WhiteFuncTemp, &white, sizeof white));
  EXPECT_EQ(0, std::memcmp(CarDefConfig, car, sizeof car));
  EXPECT_EQ(UI_CurSetting.stb, cur.stb);
  EXPECT_EQ(UI_CurSetting.maint, cur.maint);
  EXPECT_EQ(UI_CurSetting.maint2, cur.maint2);
  EXPECT_EQ(UI_CurSetting.print, cur.print);
  EXPECT_EQ(UI_CurSetting.print2, cur.print2);
}

TEST_F(ParamFiles, PfgFileRefusalsAndSumMismatch) {
  FillRecords();
  const std::string path = Path("b.pfg");
  ASSERT_EQ(StorePfgFile(path.c_str()), 1);
  const Bytes good = Load(path);

  PfgFile rec;
  std::memset(&rec, 0x5A, sizeof rec);
  // A file one byte short, a changed signature byte and a missing file are each refused, and the
  // 0x5A fill shows that a refusal writes nothing.
  Save(path, Bytes(good.begin(), good.end() - 1));
  EXPECT_EQ(ReadPfgFile(path.c_str(), &rec), PFG_REFUSED);
  Bytes foreign = good;
  foreign[4312 + 15] ^= 1;  // last signature word
  Save(path, foreign);
  EXPECT_EQ(ReadPfgFile(path.c_str(), &rec), PFG_REFUSED);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&rec)[100], 0x5A) << "a refused file fills nothing";
  EXPECT_EQ(ReadPfgFile(Path("none.pfg").c_str(), &rec), PFG_REFUSED);

  // A changed page byte: the signatures hold, the sum does not.
  Bytes damaged = good;
  // Record offsets equal file offsets, and a sum mismatch still fills the record: damaged byte 500
  // reaches rec[500].
  damaged[500] ^= 0x40;
  Save(path, damaged);
  EXPECT_EQ(ReadPfgFile(path.c_str(), &rec), PFG_SUM_MISMATCH);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&rec)[500], damaged[500]);
}

TEST_F(ParamFiles, OlderFormatTakesWhiteValuesFromThePageBlock) {
  // The white-function values come from the page block at file offsets 30 to 425 (page offsets 10
  // to 405), packed as the comments beside each piece give.
  Bytes f = Image(kPfgFileSize, {{4, kSigA},
                                 {30, {0xFB, 0xFF}},          // twoheadv -5
                                 {52, {0x01, 'E'}},           // 'E': wave type untouched
                                 {56, {0xC0}},                // printmode, HighPass
                                 {372, {0x10, 0x27, 0, 0}},   // xoffset 10000
                                 {376, {0xFF, 0xFF, 0xFF, 0xFF}},  // yoffset -1
                                 {404, {0x0A, 4}},            // wcseq, ysame; emptypass 4
                                 {410, {2, 30}},              // wmulpass, whiteper
                                 {413, {3, 40}},              // vmulpass, varnishper
                                 {417, {5, 50}},              // gmulpass, glueper
                                 {420, {6}},                  // printmode_2
                                 {422, {7, 0xFE, 0x03, 1}},   // channel, Head1 -2, Head2 3, wcset
                                 {2068 + 4, Bytes(20, 'A')},  // an address text without its end
                                 {3092, Bytes(1104, 0x77)},   // not used
                                 {4258, {1, 0}},
                                 {4312, kSigB}});
  const std::string path = Path("old.pfg");
  Save(path, f);
  ASSERT_NE(ReadPfgFile(path.c_str(), &gPfgRecord), PFG_REFUSED);
  // Both values are set first to show what the apply leaves and what it overwrites: 'Q' survives,
  // and yhome goes to 0.
  gWaveType = 'Q';
  reinterpret_cast<uint8_t*>(&UI_CurSetting)[660] = 0x2F;
  g_WhiteFuncTemp.yhome = 9;
  ApplyPfgFile(gPfgRecord);
  const WhiteFuncSettings& w = g_WhiteFuncTemp;
  EXPECT_EQ(w.twoheadv, -5);
  EXPECT_EQ(w.printmode, 1);
  EXPECT_EQ(w.HighPass, 1);
  EXPECT_EQ(w.xoffset, 10000);
  EXPECT_EQ(w.yoffset, -1);
  EXPECT_EQ(w.wcseq, 1);
  EXPECT_EQ(w.ysame, 1);
  EXPECT_EQ(w.emptypass, 4);
  EXPECT_EQ(w.wmulpass, 2);
  EXPECT_EQ(w.whiteper, 30);
  EXPECT_EQ(w.vmulpass, 3);
  EXPECT_EQ(w.varnishper, 40);
  EXPECT_EQ(w.gmulpass, 5);
  EXPECT_EQ(w.glueper, 50);
  EXPECT_EQ(w.printmode_2, 6);
  EXPECT_EQ(w.channel, 7);
  EXPECT_EQ(w.Head1InsideVertoffset, -2);
  EXPECT_EQ(w.Head2InsideVertoffset, 3);
  EXPECT_EQ(w.wcset, 1);
  EXPECT_EQ(w.yhome, 0);
  // cutdots 2 and the all-ones colour array are not among the file's pieces, so they come from the
  // apply itself.
  EXPECT_EQ(w.cutdots, 2);
  for (int c : w.w_colorarr) EXPECT_EQ(c, 1);
  // Page byte 392 (file 412) is zero in the file, yet it ends with bit 0 set.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&PcAlignPara)[392] & 1, 1);
  EXPECT_EQ(w.reserved[0], 0) << "the file's white block is not used";
  EXPECT_EQ(gWaveType.load(), 'Q');
  // The voltage word takes both file bytes unchanged, 0x01 low and 0x45 high.
  EXPECT_EQ(PcAlignPara.VoltageSetup, 0x4501);
  // The 20 address bytes carry no terminator; the applied address is cut to 19 characters so that
  // it ends in one.
  EXPECT_EQ(std::strlen(g_SettingsBlock.IP), 19u);
}

// ---------------------------------------------------------------------------
// New-parameter files and the table file

TEST_F(ParamFiles, NewParaFileBytesAndChecks) {
  const std::string path = Path("new.pfg");
  // With g_DevNewPara zeroed by SetUp, the file still holds 16, 12, 4 and 8 at offsets 4, 24, 40
  // and 48.
  ASSERT_EQ(StoreNewParaFile(path.c_str()), 1);
  const Bytes want = Image(kNewParaFileSize, {{0, {0x92, 0xC8, 0, 0}},
                                              {4, {16}},
                                              {24, {12}},
                                              {40, {4}},
                                              {48, {8}},
                                              {60, kSigD},
                                              {76, kSigC}});
  const Bytes file = Load(path);
  EXPECT_EQ(file, want);

  uint8_t rec[kNewParaFileSize];
  std::memset(rec, 0x5A, sizeof rec);
  EXPECT_TRUE(ReadNewParaFile(path.c_str(), rec));
  EXPECT_EQ(0, std::memcmp(rec, want.data(), sizeof rec));

  // The older 1,032-byte layout, a changed byte, a truncated file.
  const uint8_t legacy[kLegacySpitParaSize] = {1, 2, 3};
  const std::string old = Path("old.pfg");
  // The older layout puts both signatures 16 bytes earlier and its legacy bytes from offset 4, so
  // legacy[2] lands in oldRec[6]; the current reader refuses it.
  ASSERT_EQ(StoreNewParaFileOld(old.c_str(), legacy), 1);
  const Bytes oldFile = Load(old);
  ASSERT_EQ(oldFile.size(), kNewParaFileOldSize);
  EXPECT_EQ(Bytes(oldFile.begin() + 44, oldFile.begin() + 60), kSigD);
  EXPECT_EQ(Bytes(oldFile.begin() + 60, oldFile.begin() + 76), kSigC);
  EXPECT_FALSE(ReadNewParaFile(old.c_str(), rec));
  uint8_t oldRec[kNewParaFileOldSize];
  EXPECT_TRUE(ReadNewParaFileOld(old.c_str(), oldRec));
  EXPECT_EQ(oldRec[6], 3);

  Bytes changed = file;
  // Byte 900 lies past both signatures, so the check covers the body too.
  changed[900] = 1;
  Save(path, changed);
  EXPECT_FALSE(ReadNewParaFile(path.c_str(), rec));
  Save(path, Bytes(file.begin(), file.end() - 1));
  EXPECT_FALSE(ReadNewParaFile(path.c_str(), rec));
}

TEST_F(ParamFiles, ParaTableFile) {
  // Entries start at 16, eight bytes each; bytes 0-1 and 4-5 of an entry are read as little-endian
  // words, so entry 0 gives 0x0102 and 0x0304. Two check bytes follow kSigB at 216.
  Bytes t = Image(kParaTableFileSize, {{0, kSigA},
                                       {16, {0x02, 0x01, 0, 0, 0x04, 0x03}},
                                       {16 + 8 * 22, {0xAA, 0xAA, 0, 0, 0x55, 0x55}},
                                       {200, kSigB},
                                       {216, {0x17, 0xCD}}});
  const std::string path = Path("table.bin");
  Save(path, t);
  uint16_t out[kParaTableEntries][2] = {};
  ASSERT_EQ(ReadParaTableFile(path.c_str(), out), 1);
  EXPECT_EQ(out[0][0], 0x0102);
  EXPECT_EQ(out[0][1], 0x0304);
  EXPECT_EQ(out[22][0], 0xAAAA);
  EXPECT_EQ(out[22][1], 0x5555);

  Bytes bad = t;
  // Flipping one check bit, or cutting the file to 219 bytes, makes the read return 0.
  bad[216] ^= 1;
  Save(path, bad);
  EXPECT_EQ(ReadParaTableFile(path.c_str(), out), 0);
  Save(path, Bytes(t.begin(), t.begin() + 219));
  EXPECT_EQ(ReadParaTableFile(path.c_str(), out), 0);
}

TEST_F(ParamFiles, CarriageReadBackStoresCarDefConfig) {
  uint8_t bytes[kCarDefConfigSize];
  for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
  StoreCarDefConfig(bytes);
  EXPECT_EQ(0, std::memcmp(CarDefConfig, bytes, sizeof bytes));
}

}  // namespace
