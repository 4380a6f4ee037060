// The dispatcher's choice, its log lines, the pass counter, the row
// reversal for paper-reverse printing and the job set-up check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/passes/pass_dispatch.h"
#include "engine/passes/pass_tables.h"
#include "engine/passes/soften_tables.h"
#include "engine/passes/two_pass_masks.h"
#include "engine/settings/log.h"
#include "tests/engine/passes/pass_test_util.h"

namespace {

using passtest::PassBuffers;

// One dispatcher case. mode and pass go into passmode and pass count; config goes to the settings;
// layers is the number of layer sub-passes run; process is the expected chosen name; seqAfter is
// gPassSeq after one pass from 0.
struct DispatchCase {
  uint8_t mode;
  uint8_t pass;
  uint8_t rowpasses;
  uint8_t config;
  uint8_t colors;
  int layers;
  const char* process;
  std::vector<std::string> lines;  // log lines after "QT g_passnum", per call
  uint32_t seqAfter;
};

// Builds a small fixed geometry: 4 nozzles of 8 bytes at 360 rows per inch both ways, a soften
// step of 2 and soften mode 3. Only the mode, pass counts and colours vary between cases.
PassInfo SmallInfo(uint8_t mode, uint8_t pass, uint8_t rowpasses, uint8_t colors) {
  PassInfo info{};
  info.pass = pass;
  info.rowpasses = rowpasses;
  info.colors = colors;
  info.passsec = 1;
  info.bytesperline = 8;
  info.nozzles = 4;
  info.ydpi = 360;
  info.nozzledpi = 360;
  info.softendots = 2;
  info.softenmode = 3;
  info.passmode = mode;
  passtest::JobSettingsInto(info);
  return info;
}

// One pass of `layers` layer sub-passes, as the line writer runs it.
void RunPass(PassBuffers& bufs, PassInfo& info, int layers, uint8_t* table = nullptr) {
  // Layers count down. Only the last sub-pass (s == 1) gets lastlayer 2, which the mode 2,
  // three-layer case relies on to advance gPassSeq only once.
  for (int s = layers; s >= 1; --s) {
    info.lastlayer = s == 1 ? 2 : 0;
    info.secondhalf = 0;
    bufs.Dispatch(table, &info);
    // Modes 5, 6 and 9 print each layer in two calls, the second with secondhalf set.
    if (info.passmode == 5 || info.passmode == 6 || info.passmode == 9) {
      info.secondhalf = 1;
      bufs.Dispatch(table, &info);
    }
  }
}

class DispatchTable : public testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchTable, ChoosesLogsAndCounts) {
  const DispatchCase& c = GetParam();
  InitLog();
  passtest::SetSettings(c.config);
  passtest::StripModel strips(8, 16, 64, 0, 0);
  // The second strip set aliases the first, so the two-head modes read valid rows.
  for (int k = 0; k < 8; ++k) pSrc2[k] = pSrc[k];  // the second set of the two-head modes
  PassInfo info = SmallInfo(c.mode, c.pass, c.rowpasses, c.colors);
  EXPECT_STREQ(Zorn_SelectPassProcess(&info).name, c.process);

  // Room for two calls of 4 nozzles by 8 bytes in each buffer.
  PassBuffers bufs(2 * 4 * 8);
  gPassSeq = 0;
  // g_passnum is never reset between tests, so the expected log headers are numbered from its
  // value here.
  const uint32_t first = g_passnum;
  // An all-0xFF soften table lets every dot through.
  std::vector<uint8_t> table(4 * 8, 0xFF);
  g_SoftWid = 8;
  g_softenlines = 0;
  RunPass(bufs, info, c.layers, table.data());
  EXPECT_EQ(gPassSeq, c.seqAfter);

  std::string expected;
  // For example, mode 6 with 2 layers makes 4 calls, with headers numbered first to first + 3.
  const int calls = c.layers * ((c.mode == 5 || c.mode == 6 || c.mode == 9) ? 2 : 1);
  const std::string log = passtest::LogText();
  for (int k = 0; k < calls; ++k) {
    const std::string head = "QT g_passnum = " + std::to_string(first + k) + "\n";
    const size_t at = log.find(head);
    ASSERT_NE(at, std::string::npos) << head;
    std::string want = head;
    for (const auto& l : c.lines) want += l;
    // Each call's block must start with its header followed by the case's lines joined together. A
    // line such as "pmsg->shiftdots:" is a prefix, so its value is not checked.
    EXPECT_EQ(log.compare(at, want.size(), want), 0) << "call " << k << ":\n" << log.substr(at, 300);
  }
  // Clears the alias so later tests do not read the first set through pSrc2.
  for (auto& p : pSrc2) p = nullptr;
  CloseLog();
}

const char* kRw = "@@Zorn_HighResolutionTrue1PassProcess_RW\n";

// seqAfter is 2 only for mode 9, which advances the pass sequence once per call. The mode 2 case
// with three layers still ends at 1.
std::vector<DispatchCase> Cases() {
  return {
      {0, 1, 1, 5, 6, 1, "ZornTrue1PassProcess", {"ENTER-777-ZornTrue1PassProcess\n"}, 1},
      {0, 1, 1, 1, 4, 1, "ZornTrue1PassProcess", {"ENTER-777-ZornTrue1PassProcess\n"}, 1},
      {0, 4, 1, 1, 4, 1, "Zorn_HighResolutionTrue1PassProcess_DX5", {kRw, "pmsg->shiftdots:"}, 1},
      {0, 4, 1, 2, 6, 1, "Zorn_HighResolutionTrue1PassProcess_Normal",
       {kRw, "ENTER-222-Zorn_HighResolutionTrue1PassProcess_Normal\n", "startlines:0\n"}, 1},
      {0, 4, 1, 0, 4, 1, "Zorn_HighResolutionTrue1PassProcess_Table",
       {kRw, "ENETR-333-Zorn_HighResolutionTrue1PassProcess_Table\n", "line:0,pObjLineK:"}, 1},
      {0, 4, 1, 0, 6, 1, "Zorn_HighResolutionTrue1PassProcess_Normal",
       {kRw, "ENTER-555-Zorn_HighResolutionTrue1PassProcess_Normal\n", "startlines:0\n"}, 1},
      {0, 4, 2, 0, 4, 1, "Zorn_HighResolutionTrue2PassProcess",
       {"ENTER-666-Zorn_HighResolutionTrue2PassProcess\n", "Zorn_HighResolutionTrue2PassProcess\n"}, 1},
      {2, 4, 2, 0, 4, 1, "Zorn_HighResolutionTrue2PassProcess", {"Zorn_HighResolutionTrue2PassProcess\n"}, 1},
      {2, 4, 2, 0, 4, 3, "Zorn_HighResolutionTrue2PassProcess", {"Zorn_HighResolutionTrue2PassProcess\n"}, 1},
      {5, 2, 1, 0, 4, 1, "Zorn_HighXDPIResolution1PassProcess_Table_DX5",
       {"ENTER-888-Zorn_HighXDPIResolution1PassProcess_Table_DX5HighXDPIResolution_DX5 N2pass"}, 1},
      {5, 2, 1, 0, 6, 1, "Zorn_HighXDPIResolution1PassProcess_Normal",
       {"ENTER-999-Zorn_HighXDPIResolution1PassProcess_Normallineindex:0\n"}, 1},
      {6, 2, 1, 0, 4, 1, "Zorn_HighYDPIResolutionTrue1PassProcess_Table_DX5",
       {"ENTER-101010-Zorn_HighYDPIResolutionTrue1PassProcess_Table_DX5 \n", "pmsg->shiftdots:"}, 1},
      {6, 2, 1, 0, 6, 2, "Zorn_HighYDPIResolutionTrue1PassProcess",
       {"ENTER-111111-Zorn_HighYDPIResolutionTrue1PassProcess \n", "Zorn_HighYDPIResolutionTrue1PassProcess N2pass lineindex:"}, 1},
      {9, 2, 1, 0, 4, 1, "Zorn_High_YDPI_High_PassProcess", {"Zorn_High_YDPI_High_PassProcess\n", "start1:4, 4\n"}, 2},
      {10, 2, 1, 0, 4, 1, "Zorn_HighSpeedPassProcess_RW", {"Zorn_HighSpeedPassProcess_RW: pass count below 4, pass left blank\n"}, 1},
      {1, 2, 1, 1, 4, 1, "Zorn_HighSpeedTrue1PassProcess_White", {"lineindex:0\n"}, 1},
      {1, 2, 1, 2, 6, 1, "Zorn_HighSpeedTrue1PassProcess_Normal",
       {"ENTER-131313-Zorn_HighSpeedTrue1PassProcess_Normallineindex:0\n"}, 1},
      {1, 2, 1, 0, 4, 1, "Zorn_HighSpeedTrue1PassProcess_Table",
       {"ENTER-151515-Zorn_HighSpeedTrue1PassProcess_Tablelineindex:0\n"}, 1},
      {1, 2, 1, 0, 6, 1, "Zorn_HighSpeedTrue1PassProcess_Normal",
       {"ENTER-161616-Zorn_HighSpeedTrue1PassProcess_Normallineindex:0\n"}, 1},
  };
}

INSTANTIATE_TEST_SUITE_P(Modes, DispatchTable, testing::ValuesIn(Cases()));

// Every dispatched call counts: one layer plus two layers makes 3. Resetting gPassSeq for a new
// job leaves g_passnum running.
TEST(PassDispatchTest, PassnumCountsEveryCallAcrossJobs) {
  passtest::SetSettings(0);
  passtest::StripModel strips(4, 8, 16, 0, 0);
  PassBuffers bufs(4 * 8);
  PassInfo info = SmallInfo(2, 2, 2, 4);
  const uint32_t before = g_passnum;
  RunPass(bufs, info, 1);
  gPassSeq = 0;  // a new job
  RunPass(bufs, info, 2);
  EXPECT_EQ(g_passnum, before + 3);
}

TEST(PassDispatchTest, ModeOneWithSeveralPassesPerRowBlanksThePass) {
  InitLog();
  passtest::SetSettings(0);
  PassBuffers bufs(4 * 8);
  PassInfo info = SmallInfo(1, 8, 2, 4);
  gPassSeq = 0;  // earlier tests of this program leave the counter advanced
  // Mode 1 with two passes per row has no process, so the selection reports no name.
  EXPECT_EQ(Zorn_SelectPassProcess(&info).name, nullptr);
  RunPass(bufs, info, 1);
  for (int b = 0; b < 4; ++b) {
    // The blanked pass leaves zeros in the first 4 rows of 8 bytes of K, C, M and Y and writes
    // nothing beyond them.
    for (int i = 0; i < 32; ++i) ASSERT_EQ(bufs.buf[b][i], 0) << b;
    EXPECT_TRUE(bufs.Untouched(b, 32));
  }
  // Buffer 4 may not be written at all.
  EXPECT_TRUE(bufs.Untouched(4, 0));
  // The sequence still advances, so later passes keep their phase.
  EXPECT_EQ(gPassSeq, 1u);
  EXPECT_NE(passtest::LogText().find("no pass process for mode 1 with 2 passes per row"), std::string::npos);
  CloseLog();
}

TEST(PassDispatchTest, PassTooLargeForTheBuffersIsNeverWritten) {
  InitLog();
  passtest::SetSettings(0);
  passtest::StripModel strips(4, 64, 512, 0, 0);
  // 4 rows of 64 bytes need 256 bytes per buffer, and only 100 are given.
  PassBuffers bufs(100);  // 4 rows of 64 bytes do not fit
  PassInfo info = SmallInfo(2, 2, 2, 4);
  info.bytesperline = 64;
  RunPass(bufs, info, 1);
  for (int b = 0; b < 8; ++b) {
    for (int i = 0; i < 100; ++i) ASSERT_EQ(bufs.buf[b][i], 0);
    EXPECT_TRUE(bufs.Untouched(b, 100));
  }
  EXPECT_NE(passtest::LogText().find("exceeds the pass buffers (100 bytes), left blank"), std::string::npos);
  CloseLog();
}

// Row j of buffer b holds the value j + 16 b in every byte.
void Stamp(PassBuffers& bufs, uint32_t rows, uint32_t bytes) {
  for (int b = 0; b < 8; ++b)
    for (uint32_t j = 0; j < rows; ++j) std::memset(bufs.p(b) + j * bytes, static_cast<int>(j + 16 * b), bytes);
}

struct InverseCase {
  uint8_t colors;
  uint8_t reversedBuffers;  // bit b: buffer b (K, C, M, Y, LC, LM, W, V) reversed
};

class InverseTable : public testing::TestWithParam<InverseCase> {};

TEST_P(InverseTable, ReversesTheJobsBuffers) {
  const InverseCase c = GetParam();
  PassBuffers bufs(5 * 4);
  Stamp(bufs, 5, 4);
  // With this layout, colours decide which buffers are reversed.
  PassInfo info = SmallInfo(0, 1, 1, c.colors);
  info.nozzles = 5;  // odd: the middle row stays
  info.bytesperline = 4;
  // The last byte of each row is enough to check, since Stamp fills whole rows.
  Zorn_ProcessInverseData(bufs.p(0), bufs.p(1), bufs.p(2), bufs.p(3), bufs.p(4), bufs.p(5), bufs.p(6),
                          bufs.p(7), &info);
  for (int b = 0; b < 8; ++b) {
    const bool rev = (c.reversedBuffers >> b) & 1;
    for (uint32_t j = 0; j < 5; ++j)
      EXPECT_EQ(bufs.buf[b][j * 4 + 3], (rev ? 4 - j : j) + 16 * b) << "buffer " << b << " row " << j;
  }
}

// 4 colours reverse only K, C, M and Y (0x0F). 7 colours reverse all but V (0x7F). 5, 6 and 8
// colours reverse all eight buffers.
INSTANTIATE_TEST_SUITE_P(Colours, InverseTable,
                         testing::Values(InverseCase{4, 0x0F}, InverseCase{5, 0xFF}, InverseCase{6, 0xFF},
                                         InverseCase{7, 0x7F}, InverseCase{8, 0xFF}));

TEST(PassDispatchTest, PaperReverseInTwoCallModesReversesEachHalfOnce) {
  // The fourth setting turns row reversal on. The next test flips it between 0 and 1.
  passtest::SetSettings(0, 2, 1, 1);
  passtest::StripModel strips(4, 4, 16, 0, 0);
  for (uint8_t mode : {5, 6, 9}) {
    PassBuffers bufs(2 * 4 * 4);
    Stamp(bufs, 8, 4);
    PassInfo info = SmallInfo(mode, 2, 1, 4);
    info.bytesperline = 4;
    // Reversal alone: the process of these modes is left out of this test by
    // running the inverse step the dispatcher runs after each call.
    for (uint8_t half : {0, 1}) {
      info.secondhalf = half;
      Zorn_ProcessInverseData(bufs.p(0), bufs.p(1), bufs.p(2), bufs.p(3), bufs.p(4), bufs.p(5), bufs.p(6),
                              bufs.p(7), &info, half ? 4 : 0);
    }
    for (uint32_t j = 0; j < 8; ++j) {
      // Rows 0..3 end up holding 3 - j, and rows 4..7 holding 11 - j. For example, row 5 holds 6.
      const uint32_t want = j < 4 ? 3 - j : 11 - j;
      EXPECT_EQ(bufs.buf[0][j * 4], want) << "mode " << int(mode) << " row " << j;
    }
  }
}

TEST(PassDispatchTest, DispatcherReversesTheTwoPassResultWithPaperReverseAndSameY) {
  passtest::SetSettings(0, 2, 1, 1);
  passtest::StripModel strips(4, 8, 8, 8, 8);
  strips.Fill(true, 3);
  PassInfo info = SmallInfo(2, 2, 2, 4);
  info.softendots = 2;
  strips.Collect(2);
  // The same collected strips are dispatched twice, once with reversal off and once with it on,
  // each from sequence 0.
  PassBuffers plain(4 * 8), reversed(4 * 8);
  gPassSeq = 0;
  info.lastlayer = 2;
  passtest::SetSettings(0, 2, 1, 0);
  plain.Dispatch(nullptr, &info);
  gPassSeq = 0;
  passtest::SetSettings(0, 2, 1, 1);
  reversed.Dispatch(nullptr, &info);
  for (int b = 0; b < 4; ++b)
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(std::memcmp(plain.p(b) + j * 8, reversed.p(b) + (3 - j) * 8, 8), 0);
}

struct CheckCase {
  uint8_t mode;
  uint32_t pass, ydpi, nozzledpi, nozzles, colors;
  bool ok;
};

TEST(PassJobCheckTest, RefusesWhatThePassProcessesCannotPrint) {
  passtest::SetSettings(10);  // four colours on channel pairs have their own test below
  // The interleave is ydpi / nozzledpi. For mode 1 at 720 on 360 it is 2, so only 4 passes are
  // accepted. Mode 6 at 1080 on 360 has an odd interleave of 3 and is refused. Mode 5 with 3
  // passes is refused for 4 colours and accepted for 6.
  const CheckCase cases[] = {
      {0, 4, 720, 360, 360, 4, true},   {2, 4, 720, 360, 180, 6, true},  {0, 1, 360, 360, 360, 6, true},
      {9, 2, 720, 360, 180, 4, true},   {0, 0, 720, 360, 360, 4, false}, {6, 0, 360, 360, 180, 4, false},
      {2, 1, 360, 360, 180, 4, false},  {9, 1, 360, 360, 180, 4, false}, {2, 2, 180, 360, 180, 4, false},
      {0, 1, 360, 360, 360, 7, false},  {0, 1, 360, 360, 360, 8, false}, {0, 4, 720, 360, 720, 4, false},
      {0, 4, 720, 0, 360, 4, false},    {0, 4, 720, 360, 360, 9, false},
      // Print mode 1 prints two passes per row phase: 2 x interleave only.
      {1, 4, 720, 360, 180, 6, true},   {1, 5, 720, 360, 180, 6, false}, {1, 6, 720, 360, 180, 6, false},
      {1, 8, 720, 360, 180, 6, false},  {1, 2, 360, 360, 180, 6, true},
      // Print mode 5's four-colour member pairs the heads' dot halves over
      // two passes: an even pass count only.
      {5, 2, 720, 360, 180, 4, true},   {5, 3, 1080, 360, 180, 4, false}, {5, 1, 360, 360, 180, 4, false},
      {5, 3, 1080, 360, 180, 6, true},
      // Print mode 6 gives each head every other row phase: an even interleave.
      {6, 1, 720, 360, 180, 4, true},   {6, 1, 1080, 360, 180, 4, false}, {6, 2, 1440, 360, 180, 6, true},
  };
  for (const CheckCase& c : cases) {
    testenv::ClearMessages();
    EXPECT_EQ(Zorn_CheckPassJob(c.mode, c.pass, c.ydpi, c.nozzledpi, c.nozzles, c.colors), c.ok ? 1 : 0)
        << "mode " << int(c.mode) << " pass " << c.pass << " colours " << c.colors;
    const auto msgs = testenv::Messages();
    // A refused job raises exactly one message, and an accepted one raises none.
    ASSERT_EQ(msgs.size(), c.ok ? 0u : 1u);
    if (!c.ok) {
      EXPECT_EQ(msgs[0].caption, "Error");
      // In the engine's own words (the program's lookup translates them).
      EXPECT_EQ(msgs[0].text.rfind("作业被拒绝：", 0), 0u) << msgs[0].text;
    }
  }
  // Restores the default settings that the later tests assume.
  passtest::SetSettings(0);
}

// Four colours at the 360-row pitch need both channels of a pair per
// colour: one six-channel head has them on no layout but the ones with
// their own four-colour plan.
TEST(PassJobCheckTest, RefusesFourColoursThatWouldPrintHalfTheirLines) {
  struct Case {
    int heads;
    uint8_t config;
    uint32_t nozzledpi, colors;
    bool ok;
  };
  // One head with four colours at 360 is refused on configurations 0, 2 and 9 and accepted on 10
  // and 3. Six colours, or a 180 nozzle pitch, is always accepted here.
  const Case cases[] = {
      {1, 0, 360, 4, false}, {1, 2, 360, 4, false}, {1, 9, 360, 4, false}, {1, 10, 360, 4, true},
      {1, 3, 360, 4, true},  {1, 0, 360, 6, true},  {1, 0, 180, 4, true},
  };
  for (const Case& c : cases) {
    passtest::SetSettings(c.config, static_cast<uint8_t>(c.heads));
    testenv::ClearMessages();
    EXPECT_EQ(Zorn_CheckPassJob(0, 2, 720, c.nozzledpi, 180, c.colors), c.ok ? 1 : 0)
        << c.heads << " heads, configuration " << int(c.config) << ", " << c.nozzledpi << " rows per inch";
    const auto msgs = testenv::Messages();
    ASSERT_EQ(msgs.size(), c.ok ? 0u : 1u);
    if (!c.ok) {
      EXPECT_NE(msgs[0].text.find("单喷头以每英寸 360 行喷嘴打印四色"), std::string::npos) << msgs[0].text;
    }
  }
  // The job start checks with its own configuration and head count (from
  // its copy of the settings): the live settings, two heads of
  // configuration 0 here, change nothing of the answer.
  passtest::SetSettings(0, 2);
  for (const Case& c : cases) {
    testenv::ClearMessages();
    // Configuration and head count come from the arguments, not the live settings.
    EXPECT_EQ(Zorn_CheckPassJobOf(0, 2, 720, c.nozzledpi, 180, c.colors, c.config, static_cast<uint8_t>(c.heads)),
              c.ok ? 1 : 0)
        << c.heads << " heads, configuration " << int(c.config) << ", " << c.nozzledpi << " rows per inch";
    EXPECT_EQ(testenv::Messages().size(), c.ok ? 0u : 1u);
  }
  passtest::SetSettings(0);
}

// Mask rows are 128 bytes, so row 1 starts at offset 128.
TEST(TwoPassMaskTest, ComplementaryHalfMasksWithTheKnownFirstRows) {
  const uint8_t a0[16] = {0xcf, 0x0f, 0xf3, 0x3c, 0xc0, 0xcf, 0xcc, 0xcf, 0x30, 0xf0, 0x33, 0xfc, 0xf3, 0xcc, 0xcf, 0x0f};
  const uint8_t b0[16] = {0x30, 0xf0, 0x0c, 0xc3, 0x3f, 0x30, 0x33, 0x30, 0xcf, 0x0f, 0xcc, 0x03, 0x0c, 0x33, 0x30, 0xf0};
  const uint8_t a1[16] = {0xc0, 0xcc, 0x30, 0xc3, 0x3f, 0x30, 0xc3, 0xc0, 0xf3, 0x0f, 0xc0, 0x03, 0x30, 0x3f, 0x0c, 0x3c};
  const uint8_t b1[16] = {0x3f, 0x33, 0xcf, 0x3c, 0xc0, 0xcf, 0x3c, 0x3f, 0x0c, 0xf0, 0x3f, 0xfc, 0xcf, 0xc0, 0xf3, 0xc3};
  EXPECT_EQ(std::memcmp(TwoPassMaskA, a0, 16), 0);
  EXPECT_EQ(std::memcmp(TwoPassMaskB, b0, 16), 0);
  EXPECT_EQ(std::memcmp(TwoPassMaskA + 128, a1, 16), 0);
  EXPECT_EQ(std::memcmp(TwoPassMaskB + 128, b1, 16), 0);
  for (uint32_t r = 0; r < kTwoPassMaskRows; ++r) {
    int on = 0;
    for (uint32_t c = 0; c < 128; ++c) {
      const uint8_t a = TwoPassMaskA[r * 128 + c];
      // Mask B is the bitwise complement of mask A on every byte.
      ASSERT_EQ(static_cast<uint8_t>(~a), TwoPassMaskB[r * 128 + c]);
      if (r >= 360) {
        // Rows from 360 on repeat the row 360 earlier.
        ASSERT_EQ(a, TwoPassMaskA[(r - 360) * 128 + c]);
      }
      for (int k = 0; k < 4; ++k) {
        const int cell = (a >> (2 * k)) & 3;
        ASSERT_TRUE(cell == 0 || cell == 3);
        on += cell ? 1 : 0;
      }
    }
    // A row has 512 cells. Its on count must lie between 44.9% and 55.1%, which is 230 to 282
    // cells.
    EXPECT_GE(on * 1000, 512 * 449) << r;
    EXPECT_LE(on * 1000, 512 * 551) << r;
  }
}

}  // namespace

// The one-pass Normal process counts the dots of every row it writes by
// size: the counts equal a count over the pass buffers afterwards, random
// strips through a soften table that masks some dots; a pass of blank
// lines counts only empty dots.
TEST(PassDispatchTest, NormalProcessCountsTheDotsItWrites) {
  InitLog();
  passtest::SetSettings(2);
  passtest::StripModel strips(8, 40, 0, 64, 0);
  strips.Fill(true, 21);
  PassInfo info = SmallInfo(0, 4, 1, 6);
  info.bytesperline = 40;
  info.nozzles = 8;
  ASSERT_STREQ(Zorn_SelectPassProcess(&info).name, "Zorn_HighResolutionTrue1PassProcess_Normal");
  PassBuffers bufs(8 * 40);
  std::vector<uint8_t> table(8 * 40);
  // The table bytes are 0xFF ^ (i * 29) truncated to a byte, which masks some dots. For example, i
  // = 1 gives 0xE2.
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(0xFF ^ (i * 29));
  g_SoftWid = 40;
  g_softenlines = 0;
  strips.Collect(64);
  for (const bool blank : {false, true}) {
    std::memset(gDotSizeCount, 0, sizeof gDotSizeCount);
    // Both rounds start from sequence 1, so both print the same phase.
    gPassSeq = 1;
    // The blank round marks its lines blank and zeroes the buffers first.
    gPassLinesBlank = blank ? 1 : 0;
    if (blank)
      for (int k = 0; k < 8; ++k) std::memset(bufs.p(k), 0, bufs.size);
    RunPass(bufs, info, 1, table.data());
    gPassLinesBlank = 0;
    ASSERT_NE(passtest::LogText().find("startlines:0\n"), std::string::npos);
    for (uint32_t j = 0; j < 6; ++j) {
      // Planes 0..3 land in buffers 3..0 (reversed), and planes 4 and 5 in their own buffers.
      const uint8_t* buf = bufs.p(j < 4 ? 3 - static_cast<int>(j) : static_cast<int>(j));
      uint32_t want[4] = {};
      for (uint32_t i = 0; i < 8 * 40; ++i)
        for (int q = 0; q < 4; ++q) ++want[(buf[i] >> (2 * q)) & 3];
      if (blank) EXPECT_EQ(want[0], 4u * 8 * 40);
      else EXPECT_GT(want[3], 0u);
      for (int q = 0; q < 4; ++q) EXPECT_EQ(gDotSizeCount[j][q], want[q]) << "plane " << j << " size " << q;
    }
  }
  CloseLog();
}
