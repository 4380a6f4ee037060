// Command frames, sums and CRC against bytes written out from the frame
// tables (never against the builder itself).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/link/command_jobs.h"
#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/board_address.h"
#include "engine/link/swath_queue.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_plan.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/board_reply.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/setup_record.h"
#include "tests/support/ref_crc.h"

namespace {

// Copies only the 64-byte command head; bytes past 64, such as PRINT_START's extension, are
// checked separately.
std::vector<uint8_t> Built() { return std::vector<uint8_t>(g_CommandSlot.frame, g_CommandSlot.frame + 64); }

class FramesTest : public ::testing::Test {
 protected:
  // Every test starts from reset settings, an empty command slot and JobId 0x1234. That is why
  // frames carrying the job id show 0x34 then 0x12 at bytes 4 and 5, or at 6 and 7.
  void SetUp() override {
    ResetSettingsForTest();
    ResetPatternRequestForTest();
    ResetCommandSlot();
    g_sock.JobId = 0x1234;
    u = reinterpret_cast<uint8_t*>(&UI_CurSetting);
    // Fills the 712-byte settings record with n*7+3 (mod 256), so a copied byte shows its source
    // offset: offset 0 holds 3 and offset 37 holds 6. Because 7 is odd, the 256 values of one lap
    // are distinct, but offsets 256 apart hold the same value.
    for (int n = 0; n < 712; ++n) u[n] = static_cast<uint8_t>(n * 7 + 3);
    gWaveType = 'G';
    // The job commands carry the open job's plan: head 2 alone.
    JobPlan plan;
    // Frames that carry the head choice show 2 at byte 7 because of this plan; the PRINT_START
    // cases install their own plan with head 1.
    plan.headSel = 2;
    Zorn_SetJobPlan(plan);
  }
  // Clears the clock override and installs an empty plan, so no later test builds with this test's
  // time or heads.
  void TearDown() override {
    SetLinkClockForTests(nullptr);
    Zorn_SetJobPlan(JobPlan{});
  }
  uint8_t* u = nullptr;
};

TEST(SumsTest, FrameSum16StartValueAndFolding) {
  const uint8_t none[1] = {0};
  // With zero length only the start value counts: 0 gives 0x7800, and a small start value such as
  // 3 gives 0x7800 minus 255 for each unit.
  EXPECT_EQ(FrameSum16(none, 0, 0xABCC), 0xACCC);
  EXPECT_EQ(FrameSum16(none, 0, 0), 0x7800);
  EXPECT_EQ(FrameSum16(none, 0, 3), 0x7800 - 3 * 255);
  // Odd length: the last byte is added unshifted.
  const uint8_t odd[3] = {0x01, 0x02, 0x80};
  // Bytes pair as little-endian words, so 01 02 gives 0x0201, and the odd trailing 0x80 is added
  // as it stands.
  EXPECT_EQ(FrameSum16(odd, 3, 0), 0x7800 + 0x0201 + 0x80);
  // Carries fold back: 0x7800 + 0xFFFF + 0xFFFF = 0x277FE -> 0x77FE + 2.
  const uint8_t ff[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(FrameSum16(ff, 4, 0), 0x7800);
  // PlainSum16 has no 0x7800 base. 0xFFFF + 0xFFFF = 0x1FFFE folds to 0xFFFF, and the words 0x1234
  // and 0x0001 sum to 0x1235.
  EXPECT_EQ(PlainSum16(ff, 4), 0xFFFF);
  const uint8_t words[4] = {0x34, 0x12, 0x01, 0x00};
  EXPECT_EQ(PlainSum16(words, 4), 0x1235);
}

TEST(SumsTest, Crc16ModbusKnownVectorsHighByteFirst) {
  struct Case {
    const char* text;
    uint8_t first, second;
  } cases[] = {{"123456789", 0x4B, 0x37}, {"abc", 0x57, 0x49}};
  for (const auto& c : cases) {
    // The CRC-16/MODBUS value of "123456789" is 0x4B37. The returned word holds 0x4B in its low
    // byte, so storing it little-endian puts the CRC's high byte first.
    uint16_t w = Crc16Modbus(c.text, std::strlen(c.text));
    EXPECT_EQ(static_cast<uint8_t>(w), c.first) << c.text;
    EXPECT_EQ(static_cast<uint8_t>(w >> 8), c.second) << c.text;
  }
}

TEST(JobIdTest, FromLocalTimeAndNeverZero) {
  LinkLocalTime t{2024, 5, 6, 7, 8, 9};
  // The id is the sum of four 16-bit words of the time: minute and second 0x0809, hour 0x0007,
  // month and day 0x0506, and year 0x07E8, giving 0x14FE. An all-zero time would sum to 0 and
  // yields 1 instead.
  EXPECT_EQ(MakeJobId(t), 0x0809 + 0x0007 + 0x0506 + 0x07E8);
  EXPECT_EQ(MakeJobId(LinkLocalTime{}), 1);
}

struct SimpleCase {
  uint8_t command;
  std::vector<std::pair<int, uint8_t>> bytes;  // every non-zero byte
};

class SimpleFrames : public FramesTest, public ::testing::WithParamInterface<SimpleCase> {};

// Builds each command into the shared slot, expects it marked ready, and compares all 64 bytes. A
// stray non-zero byte therefore fails as surely as a missing one.
TEST_P(SimpleFrames, EveryListedByteAndZeroElsewhere) {
  const SimpleCase& c = GetParam();
  BuildNetCommand(&g_sock, c.command);
  EXPECT_EQ(g_CommandSlot.status.load(), NET_COMMAND_READY);
  std::vector<uint8_t> want(64, 0);
  for (auto [at, v] : c.bytes) want[at] = v;
  if (c.command == NET_CMD_PRINT_END) want[7] = 2;  // the job's head choice
  EXPECT_EQ(Built(), want);
}

// Commands 20 to 23 all go out as frame code 1, with their own number at byte 4 and the job id at
// bytes 6 and 7. Command 18 carries the job id at bytes 4 and 5, and 205 is its code alone.
INSTANTIATE_TEST_SUITE_P(
    Commands, SimpleFrames,
    ::testing::Values(SimpleCase{3, {{0, 3}, {4, 237}, {5, 185}, {30, 101}}},
                      SimpleCase{9, {{0, 9}, {46, 0xE8}, {47, 0x83}}},
                      SimpleCase{16, {{0, 16}, {4, 237}, {5, 185}}},
                      SimpleCase{18, {{0, 18}, {4, 0x34}, {5, 0x12}, {6, 3}, {30, 101}}},
                      SimpleCase{19, {{0, 1}, {6, 20}, {52, 1}}},
                      SimpleCase{20, {{0, 1}, {4, 20}, {6, 0x34}, {7, 0x12}}},
                      SimpleCase{21, {{0, 1}, {4, 21}, {6, 0x34}, {7, 0x12}}},
                      SimpleCase{22, {{0, 1}, {4, 22}, {6, 0x34}, {7, 0x12}}},
                      SimpleCase{23, {{0, 1}, {4, 23}, {6, 0x34}, {7, 0x12}}},
                      SimpleCase{205, {{0, 205}}}));

TEST_F(FramesTest, CommandWithoutCaseBuildsNothing) {
  g_CommandSlot.status = NET_COMMAND_EMPTY;
  // GET_WAVEINFO and command 4 return 0 and leave the slot's status untouched, so nothing is
  // marked for sending.
  EXPECT_EQ(BuildNetCommandEx(&g_sock, NET_CMD_GET_WAVEINFO, nullptr), 0);
  EXPECT_EQ(BuildNetCommandEx(&g_sock, 4, nullptr), 0);
  EXPECT_EQ(g_CommandSlot.status.load(), NET_COMMAND_EMPTY);
}

TEST_F(FramesTest, JobCreateCarriesTheNewJobId) {
  // A fixed clock makes the new job id predictable. Building JOB_CREATE stores that id in
  // g_sock.JobId and writes it into bytes 4 and 5.
  SetLinkClockForTests([](bool) { return LinkLocalTime{2024, 5, 6, 7, 8, 9}; });
  BuildNetCommand(&g_sock, NET_CMD_JOB_CREATE);
  const uint16_t id = 0x0809 + 0x0007 + 0x0506 + 0x07E8;
  EXPECT_EQ(g_sock.JobId.load(), id);
  std::vector<uint8_t> want(64, 0);
  want[0] = 2;
  want[4] = id & 0xFF;
  want[5] = id >> 8;
  want[6] = 3;
  want[7] = 2;  // the job's head choice
  want[28] = 162;
  want[30] = 102;
  want[10] = 0x3C;
  want[11] = 0x2B;
  want[12] = 0;  // resolution codes and pass count of an idle job
  // The word is read back from the accessor because only its placement at bytes 14 and 15 is
  // checked here.
  const uint16_t vsd = Zorn_GetVsdCode();  // the job set-up's VSD word
  want[14] = vsd & 0xFF;
  want[15] = vsd >> 8;
  want[8] = 0x80;  // command flag clear: bit 7 set
  EXPECT_EQ(Built(), want);
}

TEST_F(FramesTest, PrintStartFirmwareByteAllStepsAndExtension) {
  // The firmware byte, the feed word and the step parameter are the job's
  // plan's: the live record says firmware 249 and no pattern throughout.
  PutLe16(u + 134, 249);
  // Ends any pattern request, so the live state says no pattern; the 0x40 in byte 19 of the third
  // case can then come only from the plan's step word.
  PatternRequestEnd();
  struct Case {
    uint16_t carVersion;
    bool ySame;
    uint8_t wcSeq;
    uint32_t feed, word;
    uint8_t byte32;
    uint8_t steps[4];  // bytes 16-19
  } cases[] = {{249, false, 0, 0, 0, 4, {0, 0, 0, 0}},
               {250, false, 0, 0, 0, 6, {0, 0, 0, 0}},
               {250, false, 0, 0, 0x40000000u, 6, {0, 0, 0, 0x40}},                     // a pattern
               {300, true, 1, 51997, 51997u | 0xC0000000u, 6, {0x1D, 0xCB, 0x00, 0xC0}}};  // reverse, home
  // Byte 32 is 4 for car version 249 and 6 for versions 250 and 300. The step word goes to bytes
  // 16 to 19 little-endian: 51997 is 0xCB1D, and with the top bits 0xC0000000 set it becomes 1D CB
  // 00 C0.
  for (const auto& c : cases) {
    JobPlan plan;
    plan.headSel = 1;
    plan.settings.setup.CarVersion = c.carVersion;
    plan.ySame = c.ySame;
    plan.wcSeq = c.wcSeq;
    plan.feedSteps = c.feed;
    plan.allSteps = c.word;
    plan.stepPara = 4840;
    Zorn_SetJobPlan(plan);
    BuildNetCommand(&g_sock, NET_CMD_PRINT_START);
    const uint8_t* f = g_CommandSlot.frame;
    EXPECT_EQ(f[0], 8);
    EXPECT_EQ(f[4], 0x34);
    EXPECT_EQ(f[5], 0x12);
    EXPECT_EQ(f[6], 3);
    EXPECT_EQ(f[7], 1) << "the job's head choice";
    EXPECT_EQ(f[30], 104);
    EXPECT_EQ(f[32], c.byte32) << c.carVersion;
    EXPECT_EQ(f[33], 0x32);
    EXPECT_EQ(0, std::memcmp(f + 16, c.steps, 4)) << c.word;
    EXPECT_EQ(f[20], 0x14);
    EXPECT_EQ(f[21], 0x8C);
    EXPECT_EQ(f[28], 162);
    EXPECT_EQ(f[10], 0x3C);
    EXPECT_EQ(f[11], 0x2B);
    EXPECT_EQ(f[36], 0xE8);  // step parameter 4840
    EXPECT_EQ(f[37], 0x12);
    // Extension block behind the frame: 3D C4, length 12, command 4, word 1.
    const uint8_t ext[10] = {0x3D, 0xC4, 12, 0, 4, 0, 0, 0, 1, 0};
    EXPECT_EQ(0, std::memcmp(f + 64, ext, 10));
    // The CRC is computed by the reference implementation over the ten extension bytes, never by
    // the builder. It is stored high byte at 74 and low byte at 75.
    uint16_t crc = testref::RefCrc(ext, 10);
    EXPECT_EQ(f[74], crc >> 8);
    EXPECT_EQ(f[75], crc & 0xFF);
  }
}

// UPDATE_PARA sub-modes: the expected bytes as (frame byte, record byte).
struct SubModeCase {
  // Selects the UPDATE_PARA layout; key4 and key5 are the bytes expected at frame positions 4 and
  // 5.
  uint8_t subMode;
  uint8_t key4, key5;
  std::vector<std::pair<int, int>> fromRecord;      // frame byte <- U+n
  std::vector<std::pair<int, uint8_t>> constants;   // frame byte = value
};

class UpdateParaFrames : public FramesTest, public ::testing::WithParamInterface<SubModeCase> {};

// Maps n consecutive frame bytes onto n consecutive record bytes: Range(6, 154, 50) expects frame
// bytes 6 to 55 to hold record bytes 154 to 203.
std::vector<std::pair<int, int>> Range(int frame, int rec, int n) {
  std::vector<std::pair<int, int>> v;
  for (int i = 0; i < n; ++i) v.push_back({frame + i, rec + i});
  return v;
}
// Concatenates the pieces in order; when two pairs name the same frame byte, the later one wins
// while the expectation is filled.
std::vector<std::pair<int, int>> Join(std::initializer_list<std::vector<std::pair<int, int>>> parts) {
  std::vector<std::pair<int, int>> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

TEST_P(UpdateParaFrames, BytesWhereTheTablePutsThem) {
  const SubModeCase& c = GetParam();
  gUpdateParaSubMode = c.subMode;
  gMoistureSelector = 1;
  // The 0x5A expected at byte 7 of sub-mode 42 comes from this setting.
  ExternalSettingByte = 0x5A;
  SetMulHeadItem(3);
  // The wave type goes into chantable byte 7 before anything is copied.
  const uint8_t rec74 = static_cast<uint8_t>((u[74] & 0x80) | ('G' & 0x7F));
  // The snapshot is patched at 74 because the build writes the wave type before it copies
  // anything, so copied bytes must match the record as the builder saw it.
  std::vector<uint8_t> snapshot(u, u + 712);
  snapshot[74] = rec74;
  BuildNetCommand(&g_sock, NET_CMD_UPDATE_PARA);
  std::vector<uint8_t> want(64, 0);
  want[0] = 7;
  want[4] = c.key4;
  want[5] = c.key5;
  for (auto [f, n] : c.fromRecord) want[f] = snapshot[n];
  for (auto [f, v] : c.constants) want[f] = v;
  EXPECT_EQ(Built(), want) << "sub-mode " << int(c.subMode);
  // The write to record byte 74 remains in the record after the build.
  EXPECT_EQ(u[74], rec74);
}

// Each sub-mode has its own key bytes. Sub-modes 2, 8, 9, 14, 21, 42 and 43 copy no record bytes
// and carry only constants, while 3, 40 and 41 pick record bytes singly and out of order.
INSTANTIATE_TEST_SUITE_P(
    SubModes, UpdateParaFrames,
    ::testing::Values(
        SubModeCase{1, 173, 171, Join({Range(6, 154, 50), Range(56, 76, 8)}), {}},
        SubModeCase{2, 205, 203, {}, {}},
        SubModeCase{3, 205, 254,
                    Join({{{6, 46}, {7, 47}, {8, 40}, {9, 41}, {10, 42}, {11, 43}, {12, 44}, {13, 45},
                           {14, 36}, {15, 37}, {16, 38}, {17, 39}, {18, 100}, {19, 101}, {20, 102},
                           {21, 103}, {22, 128}},
                          Range(24, 222, 8),
                          {{32, 32}, {33, 28}, {34, 4}, {35, 8}, {36, 164}, {37, 165}, {38, 163},
                           {39, 161}, {40, 176}, {41, 177}, {42, 175}, {43, 173}, {44, 206}, {45, 207},
                           {46, 208}, {47, 209}},
                          Range(48, 67, 8),
                          {{56, 50}, {57, 49}, {58, 90}, {59, 105}, {60, 64}, {61, 104}, {62, 230},
                           {63, 231}}}),
                    {}},
        SubModeCase{4, 205, 235, Join({Range(6, 234, 8), Range(14, 250, 8), Range(22, 242, 8), Range(30, 258, 8)}),
                    {}},
        SubModeCase{5, 205, 251, Join({Range(6, 266, 8), Range(14, 282, 8), Range(22, 274, 8), Range(30, 290, 8)}),
                    {}},
        SubModeCase{6, 221, 171, Range(7, 376, 50), {{6, 0}}},
        SubModeCase{7, 221, 171, Range(7, 426, 50), {{6, 1}}},
        SubModeCase{8, 186, 102, {}, {{6, 1}}},
        SubModeCase{9, 186, 102, {}, {{6, 2}}},
        SubModeCase{14, 237, 171, {}, {{6, 3}}},
        SubModeCase{20, 221, 172, Range(8, 576, 32), {{6, 1}, {7, 3}}},
        SubModeCase{21, 221, 172, {}, {{6, 0}, {7, 3}}},
        SubModeCase{40, 236, 83, {{6, 694}, {7, 695}, {8, 696}, {9, 697}}, {}},
        SubModeCase{41, 236, 128, {{7, 698}, {8, 700}, {9, 701}, {10, 702}}, {{6, 1}}},
        SubModeCase{42, 236, 129, {}, {{6, 1}, {7, 0x5A}}},
        SubModeCase{43, 236, 129, {}, {{6, 2}}}));

TEST_F(FramesTest, FullWriteSubModeZeroLimitsTheSpeed) {
  gUpdateParaSubMode = 0;
  // Puts the speed byte above what the builder allows, so the clamped value can be seen in byte
  // 53.
  u[49] = 15;
  BuildNetCommand(&g_sock, NET_CMD_UPDATE_PARA);
  // Sub-mode 0 rewrites the record before copying from it, so the expectation is taken from the
  // record after the build, not from the fill pattern.
  std::vector<uint8_t> rec(u, u + 712);
  // The record itself: hori2ch7 = wave type << 8, chantable byte 7 = wave bits.
  EXPECT_EQ(u[34], 0);
  EXPECT_EQ(u[35], 'G');
  std::vector<uint8_t> want(64, 0);
  want[0] = 7;
  want[4] = 237;
  want[5] = 185;
  // Frame bytes 8 to 51 are a straight copy of record bytes 4 to 47; the remaining bytes are
  // placed one at a time.
  for (int i = 0; i < 44; ++i) want[8 + i] = rec[4 + i];
  want[60] = rec[100]; want[61] = rec[101];
  want[58] = rec[102]; want[59] = rec[103];
  want[62] = rec[88]; want[63] = rec[89];
  want[7] = rec[105];
  want[6] = rec[2];
  want[52] = rec[48];
  want[53] = 7;  // 15 is over the limit
  want[54] = rec[50];
  want[55] = rec[67];
  want[56] = rec[69];
  want[30] = rec[70];
  want[31] = rec[68];
  want[34] = rec[71];
  want[35] = rec[72];
  // Byte 38 ORs together record byte 34 (zero after the build), the low seven bits of record byte
  // 73 and a forced bit 7.
  want[38] = static_cast<uint8_t>(rec[34] | (rec[73] & 0x7F) | 0x80);
  want[57] = 0xFF;
  EXPECT_EQ(Built(), want);
}

TEST_F(FramesTest, UnknownSubModeSendsOnlyTheCode) {
  // Sub-mode 99 matches no layout. Only the code byte is written, and the slot reset in SetUp
  // leaves the other 63 bytes at zero.
  gUpdateParaSubMode = 99;
  BuildNetCommand(&g_sock, NET_CMD_UPDATE_PARA);
  std::vector<uint8_t> want(64, 0);
  want[0] = 7;
  EXPECT_EQ(Built(), want);
}

TEST(ReplyChecks, SumAndStatusWordsNeedTheirLength) {
  std::vector<uint8_t> r(14, 0);
  r[0] = 7;
  // For command 7 the expected sum equals FrameSum16 with start value 7 over bytes 0 to 11: 0x7800
  // - 7*255 plus the single non-zero word, the 7 in byte 0. It is stored little-endian at bytes 12
  // and 13.
  uint16_t s = static_cast<uint16_t>(0x7800 - 7 * 255 + 7);
  r[12] = s & 0xFF;
  r[13] = s >> 8;
  EXPECT_EQ(CheckReplySum(7, r.data(), r.size()), 1);
  // With 13 bytes the sum word is incomplete, so the check returns 0.
  EXPECT_EQ(CheckReplySum(7, r.data(), 13), 0);
  uint16_t st = 0, sw = 0;
  // The status bytes are set only after the sum checks, because they would otherwise change the
  // sum. They are read as little-endian words at bytes 8 and 10.
  r[8] = 5;
  r[10] = 0x80;
  EXPECT_EQ(GetReplyStatusWords(7, r.data(), r.size(), &st, &sw), 1);
  EXPECT_EQ(st, 5);
  EXPECT_EQ(sw, 0x80);
  // The same reply yields 0 when it is checked as command 3.
  EXPECT_EQ(GetReplyStatusWords(3, r.data(), r.size(), &st, &sw), 0);
}

}  // namespace
