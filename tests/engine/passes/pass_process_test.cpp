// The one-pass and two-pass processes on their own: rows, steps, cycle
// values and what they do with lines that are not in the strips.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/passes/pass_dispatch.h"
#include "engine/passes/soften_tables.h"
#include "engine/passes/two_pass_masks.h"
#include "engine/settings/log.h"
#include "tests/engine/passes/pass_test_util.h"

namespace {

using passtest::PassBuffers;
using passtest::StripModel;

// Builds a PassInfo for the tests. Lines per pass are d × ydpi / nozzledpi, so d = 3 at 720 over
// 360 gives 6. rowpasses is the pass count divided by that same ratio, so P = 4 gives 2. A single
// pass always gets rowpasses 1. Softening mode is fixed at 3 and passsec at 1; a test that wants
// another mode overwrites the field afterwards.
PassInfo Info(uint8_t mode, uint8_t pass, uint32_t nozzles, uint32_t bytes, uint8_t colors, uint32_t ydpi,
              uint32_t nozzledpi, uint16_t d) {
  PassInfo info{};
  info.pass = pass;
  info.rowpasses = pass == 1 ? 1 : static_cast<uint8_t>(pass / (ydpi / nozzledpi));
  info.colors = colors;
  info.passsec = 1;
  info.bytesperline = bytes;
  info.nozzles = nozzles;
  info.ydpi = ydpi;
  info.nozzledpi = nozzledpi;
  info.softendots = d;
  info.softenmode = 3;
  info.passmode = mode;
  info.linesperpass = d * ydpi / nozzledpi;
  return info;
}

// The one-pass process takes six plane buffers and the two-pass process takes eight; both get
// nullptr in the slot after the buffers.
void Run1(PassBuffers& b, PassInfo& info) {
  ZornTrue1PassProcess(b.p(0), b.p(1), b.p(2), b.p(3), b.p(4), b.p(5), nullptr, &info);
}
void Run2(PassBuffers& b, PassInfo& info) {
  Zorn_HighResolutionTrue2PassProcess(b.p(0), b.p(1), b.p(2), b.p(3), b.p(4), b.p(5), b.p(6), b.p(7), nullptr,
                                      &info);
}

// The step is the pass step's lines, what the line input moves on by after
// the pass, with one head or two.
TEST(OnePassTest, CopiesTheLinesUnchangedAndStepsByThePassStep) {
  // The same expectations must hold for one head and for two.
  for (uint8_t heads : {1, 2}) {
    passtest::SetSettings(0, heads);
    StripModel strips(4, 24, 0, 16, 0);
    strips.Fill(true, heads);
    strips.Collect(16);
    PassBuffers bufs(16 * 24);
    // One pass, 16 nozzles of 24 bytes and four colours, so the step should equal the 16 lines per
    // pass whatever gPassSeq holds.
    PassInfo info = Info(0, 1, 16, 24, 4, 360, 360, 16);
    gPassSeq = 5;
    const uint8_t passsec = info.passsec;
    Run1(bufs, info);
    EXPECT_EQ(info.shiftdots, 16u);
    EXPECT_EQ(info.passsec, passsec);
    // Planes land in the buffers in reverse order: plane 0 goes to buffer 3.
    for (int plane = 0; plane < 4; ++plane)
      for (uint32_t n = 0; n < 16; ++n)
        ASSERT_EQ(std::memcmp(bufs.p(3 - plane) + n * 24, strips.Row(plane, n), 24), 0);
    EXPECT_TRUE(bufs.Untouched(4, 0));  // LC and LM of a four-colour job
    EXPECT_TRUE(bufs.Untouched(5, 0));
    // Nothing may be written past the 16 rows of 24 bytes.
    for (int b = 0; b < 4; ++b) EXPECT_TRUE(bufs.Untouched(b, 16 * 24));
  }
}

TEST(OnePassTest, InterleavesByPassCounterAndCorrectsOncePerCycle) {
  passtest::SetSettings(0, 1);
  StripModel strips(1, 4, 0, 64, 0);
  // Each row's bytes hold its own row number, so a byte read back shows which line a nozzle
  // printed.
  for (uint32_t r = 0; r < 64; ++r) std::memset(strips.Row(0, r), static_cast<int>(r), 4);
  strips.Collect(64);
  PassBuffers bufs(8 * 4);
  PassInfo info = Info(0, 3, 8, 4, 1, 360, 360, 8);
  // With three passes of 8 lines, one cycle must advance 3 × 8 = 24 lines: 9 + 9 + 6, with the
  // shorter step on the third pass.
  const uint32_t steps[] = {9, 9, 6, 9};
  for (uint32_t seq = 0; seq < 4; ++seq) {
    gPassSeq = seq;
    Run1(bufs, info);
    EXPECT_EQ(info.shiftdots, steps[seq]) << seq;
    for (uint32_t n = 0; n < 8; ++n) EXPECT_EQ(bufs.buf[3][n * 4], (seq % 3) + 3 * n);
  }
}

TEST(OnePassTest, SevenColoursNeverReachBeyondTheSixBuffers) {
  // The log is opened so the warning below can be read back and closed after the check.
  InitLog();
  passtest::SetSettings(0, 1);
  StripModel strips(8, 8, 0, 4, 0);
  strips.Fill(false, 0);
  strips.Collect(4);
  PassBuffers bufs(4 * 8);
  PassInfo info = Info(0, 1, 4, 8, 7, 360, 360, 4);
  gPassSeq = 0;
  Run1(bufs, info);
  // Only the 32 bytes sized for the job are written in the six colour buffers, and the two extra
  // buffers are never touched.
  for (int b = 0; b < 6; ++b) EXPECT_TRUE(bufs.Untouched(b, 32));
  EXPECT_TRUE(bufs.Untouched(6, 0));
  EXPECT_TRUE(bufs.Untouched(7, 0));
  EXPECT_NE(passtest::LogText().find("ZornTrue1PassProcess: 7 colours, planes beyond LM left out"),
            std::string::npos);
  CloseLog();
}

TEST(TwoPassTest, FourPassCycleOffsetsMapsShiftsAndSteps) {
  // P = 4 at twice the nozzle pitch: offsets 1, 1, 0, 0; ramp column shifts
  // 0, 0, W / 2, W / 2; steps S, S - 1, S, S + 1; maps as the lead-in band
  // borrowing the lead-out rows.
  passtest::SetSettings(0);
  const uint32_t N = 20, B = 200, W = 8, d = 3, SL = 4, P = 4;
  // Z = 20 − (3 × 4 + 4) = 4 leading rows print blank.
  const uint32_t Z = N - (d * P + SL);
  std::vector<uint8_t> in(SL * W, 0xFF), out(SL * W, 0xFF);
  for (uint32_t k = 0; k < SL; ++k) {
    in[k * W + k] = 0x00;       // ramp-in row k drops column k
    out[k * W + 7 - k] = 0x3C;  // ramp-out row k thins column 7 - k
  }
  g_SoftWid = W;
  g_SoftenRampIn = in.data();
  g_SoftenRampOut = out.data();
  g_softenlines = SL;
  StripModel strips(1, B, 0, 2 * N, 0);
  for (uint32_t r = 0; r < 2 * N; ++r) std::memset(strips.Row(0, r), static_cast<int>(r + 1), B);
  strips.Collect(2 * N);
  PassInfo info = Info(2, P, N, B, 1, 720, 360, d);
  info.softenmode = 0;
  // S = 6, the lines per pass, and each four-step cycle adds to 24 = 4 × 6.
  const uint32_t S = d * 2;
  const uint32_t steps[] = {S, S - 1, S, S + 1, S, S - 1};
  const int offsets[] = {1, 1, 0, 0, 1, 1};
  uint32_t m0[N], m1[N];
  // Rows 4 to 7 take mask rows 16 to 19, the last four of the band, and later rows take their own
  // index.
  for (uint32_t n = 0; n < N; ++n) m0[n] = n < Z ? 0 : n < Z + SL ? N - SL + (n - Z) : n;
  // Odd passes read the even map shifted by d, so m1[4] = m0[7] = 19; the last d rows take mask
  // rows 8, 9 and 10.
  for (uint32_t n = 0; n < N; ++n) m1[n] = n < Z ? 0 : n < N - d ? m0[n + d] : Z + SL + (n - (N - d));
  for (uint32_t seq = 0; seq < 6; ++seq) {
    // Buffers are fresh on every pass, so each check sees only that pass's output.
    PassBuffers bufs(N * B);
    gPassSeq = seq;
    Run2(bufs, info);
    EXPECT_EQ(info.shiftdots, steps[seq]) << seq;
    const uint32_t cs = (seq % 4) >= 2 ? W / 2 : 0;
    const bool odd = seq & 1;
    for (uint32_t n = 0; n < N; ++n) {
      for (uint32_t c = 0; c < B; ++c) {
        uint8_t want = 0;
        if (n >= Z) {
          const uint8_t* mask = odd ? TwoPassMaskB : TwoPassMaskA;
          const uint32_t m = odd ? m1[n] : m0[n];
          want = static_cast<uint8_t>((2 * n + offsets[seq] + 1) & mask[m * 128 + c % 128]);
          // The ramps cover the first SL printing rows and the last SL rows, read W wide from the
          // shifted column.
          if (n < Z + SL) want &= in[(n - Z) * W + (cs + c) % W];
          if (n >= N - SL) want &= out[(n - (N - SL)) * W + (cs + c) % W];
        }
        ASSERT_EQ(bufs.buf[3][n * B + c], want) << "seq " << seq << " row " << n << " byte " << c;
      }
    }
    EXPECT_TRUE(bufs.Untouched(3, N * B));
  }
}

TEST(TwoPassTest, OddPassCountReadsABlankRowForTheMissingLine) {
  // P = 3, no feathering, N divisible by P: no blank rows, so the last pass of
  // the cycle has offset -1 and its first nozzle row has no line.
  InitLog();
  passtest::SetSettings(0);
  StripModel strips(4, 16, 0, 64, 0);
  strips.Fill(false, 0);
  strips.Collect(30);
  PassBuffers bufs(30 * 16);
  PassInfo info = Info(0, 3, 30, 16, 4, 360, 360, 10);
  // gPassSeq = 2 is the last pass of the three-pass cycle, whose offset −1 leaves nozzle row 0
  // without a line.
  gPassSeq = 2;
  Run2(bufs, info);
  for (int b = 0; b < 4; ++b) {
    // Only the first 16-byte row of each plane is checked here, and it must be zero.
    for (int i = 0; i < 16; ++i) ASSERT_EQ(bufs.buf[b][i], 0);
    EXPECT_TRUE(bufs.Untouched(b, 30 * 16));
  }
  // The count of 4 matches one missing row in each of the four colours.
  EXPECT_NE(passtest::LogText().find("Zorn_HighResolutionTrue2PassProcess: 4 rows outside the strips printed blank"),
            std::string::npos);
  CloseLog();
}

TEST(TwoPassTest, LinesBeyondTheListOrTheStripReadBlank) {
  InitLog();
  passtest::SetSettings(0);
  StripModel strips(2, 16, 0, 8, 0);
  strips.Fill(false, 0);
  strips.Collect(8);
  // This adds an index past the 8 collected rows, so the nozzles from row 8 on read blank.
  Zorn_AddLineIndex(500);  // a strip row the strip does not have
  PassBuffers bufs(16 * 16);
  PassInfo info = Info(2, 2, 16, 16, 2, 360, 360, 8);
  gPassSeq = 0;
  Run2(bufs, info);
  for (int b : {2, 3}) {
    for (uint32_t n = 0; n < 16; ++n) {
      bool any = false;
      for (uint32_t i = 0; i < 16; ++i) any |= bufs.buf[b][n * 16 + i] != 0;
      // The expected count of 16 blank rows is 8 rows in each of the two planes, which land in
      // buffers 3 and 2.
      EXPECT_EQ(any, n < 8) << "row " << n;
    }
    EXPECT_TRUE(bufs.Untouched(b, 16 * 16));
  }
  EXPECT_NE(passtest::LogText().find("16 rows outside the strips printed blank"), std::string::npos);
  CloseLog();
}

TEST(TwoPassTest, GeometryItCannotServeLeavesThePassBlank) {
  InitLog();
  passtest::SetSettings(0);
  StripModel strips(4, 8, 0, 8, 0);
  PassBuffers bufs(8 * 8);
  // The strips are created but never filled or collected, so any output would have to come from
  // somewhere else.
  PassInfo info = Info(2, 1, 8, 8, 4, 360, 360, 8);  // one pass: no pair to share rows
  gPassSeq = 0;
  Run2(bufs, info);
  for (int b = 0; b < 4; ++b) {
    for (int i = 0; i < 64; ++i) ASSERT_EQ(bufs.buf[b][i], 0);
    EXPECT_TRUE(bufs.Untouched(b, 64));
  }
  // Even a blank pass still steps by the 8 lines per pass.
  EXPECT_EQ(info.shiftdots, 8u);
  EXPECT_NE(passtest::LogText().find("pass count below 2, pass left blank"), std::string::npos);
  CloseLog();
}

}  // namespace
