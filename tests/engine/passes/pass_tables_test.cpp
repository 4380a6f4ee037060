// Worked rows and tables: dot-split and colour tables, the row phases and
// feeds of the fixed 180-row processes, the mode-1 feeds, the job check for
// what the processes cannot print, and the blank pass of the skip path.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/passes/pass_dispatch.h"
#include "engine/passes/pass_tables.h"
#include "engine/passes/soften_tables.h"
#include "engine/passes/unselected_passes.h"
#include "tests/engine/passes/pass_test_util.h"

namespace {

using passtest::PassBuffers;
using passtest::StripModel;

TEST(PassTables, DotSplitAndColourTables) {
  // first 0b11'10'01'00, second 0b00'01'10'11: even dots 3, 1, 0, 2; odd 2, 0, 1, 3.
  const unsigned v = 0xE4 | 0x1B << 8;
  // The pair index puts the first byte in the low eight bits and the second in the high; a pair
  // with every dot set gives every dot set in both halves.
  EXPECT_EQ(gEvenDotTable[v], 0xD2);
  EXPECT_EQ(gOddDotTable[v], 0x87);
  EXPECT_EQ(gEvenDotTable[0xFFFF], 0xFF);
  EXPECT_EQ(gOddDotTable[0xFFFF], 0xFF);
  EXPECT_EQ(LightDotTable[0xE4], 0xD0);        // 3 2 1 0 -> 3 1 0 0
  EXPECT_EQ(CompositeBlackTable[0xE4], 0x80);  // 3 2 1 0 -> 2 0 0 0
  // Pure black passes every byte through unchanged.
  for (unsigned b = 0; b < 256; ++b) ASSERT_EQ(PureBlackTable[b], b);
}

// phases holds the line each of eight successive passes starts on, and shiftdots the feed each
// pass reports.
struct FixedCase {
  uint32_t ydpi;
  uint32_t pass;
  uint32_t phases[8];
  uint32_t shiftdots;
};

TEST(FixedPasses, RowPhasesFeedsAndLastRowTable) {
  const FixedCase cases[] = {
      {540, 3, {0, 2, 1, 0, 2, 1, 0, 2}, 138},
      {720, 4, {3, 2, 1, 0, 3, 2, 1, 0}, 120},
      {1080, 6, {5, 4, 3, 2, 1, 0, 5, 4}, 138},
      {1440, 8, {3, 6, 1, 4, 7, 2, 5, 0}, 176},
  };
  passtest::SetSettings(0, 1);
  for (const FixedCase& c : cases) {
    const uint32_t B = 8;
    // Row r is filled with r % 251 + 1, never zero, so an output byte names its source line modulo
    // 251; e.g. row 300 reads 50.
    StripModel strips(4, B, 0, 180 * 8 + 8, 0);
    for (uint32_t r = 0; r < 180 * 8 + 8; ++r) std::memset(strips.Row(0, r), static_cast<int>(r % 251 + 1), B);
    // Every row joins the line list up front, so each pass finds its lines.
    strips.Collect(180 * 8 + 8);
    PassInfo info{};
    info.pass = static_cast<uint8_t>(c.pass);
    info.colors = 4;
    info.bytesperline = B;
    info.nozzles = 180;
    info.ydpi = c.ydpi;
    info.nozzledpi = 180;
    info.lastlayer = 2;
    const uint8_t* table = Zorn_Fixed180Table(c.ydpi);
    for (uint32_t seq = 0; seq < 8; ++seq) {
      PassBuffers bufs(180 * B);
      // Setting gPassSeq directly tests each step of the cycle alone; the dispatcher returns the
      // next sequence number.
      gPassSeq = seq;
      EXPECT_EQ(Zorn_Fixed180PassDispatch(bufs.p(0), bufs.p(1), bufs.p(2), bufs.p(3), bufs.p(4), bufs.p(5), nullptr,
                                          &info),
                seq + 1);
      EXPECT_EQ(info.shiftdots, c.shiftdots);
      // Y buffer: row n prints line phase + n x pass; an unmasked middle row
      // shows the line unchanged, row 179 is blank.
      const uint32_t n = 100;
      // Example: 720 dpi, seq 0: phase 3 + 100 x 4 = 403, and 403 % 251 + 1 = 153.
      EXPECT_EQ(bufs.buf[3][n * B], (c.phases[seq] + n * c.pass) % 251 + 1) << c.ydpi << " seq " << seq;
      for (uint32_t x = 0; x < B; ++x) ASSERT_EQ(bufs.buf[3][179 * B + x], 0);
      EXPECT_TRUE(bufs.Untouched(4, 0));  // a four-colour job: LC and LM untouched
      // Y buffer past its 180 rows: the guard is intact.
      EXPECT_TRUE(bufs.Untouched(3, 180 * B));
      // Only the other three ydpi values are checked against the mask table.
      if (c.ydpi != 1440) {
        // Masked rows: row 0 is ANDed with the table's first row.
        for (uint32_t x = 0; x < B; ++x)
          ASSERT_EQ(bufs.buf[3][x], strips.Row(0, c.phases[seq])[x] & table[x]);
      }
    }
  }
}

TEST(HighSpeedFeeds, FourPassCycleWalksThePhasesBothWays) {
  // pass 4 at 720 x 360: Normal prints phases 1, 0, 1, 0 with feeds d - 1,
  // d + 1; White walks 0, 1 with d + 1, d - 1.
  passtest::SetSettings(2, 1);
  // Row r holds the value r, so an output byte shows which line it came from.
  StripModel strips(1, 8, 0, 64, 0);
  for (uint32_t r = 0; r < 64; ++r) std::memset(strips.Row(0, r), static_cast<int>(r), 8);
  strips.Collect(64);
  // An all-on mask of 16 bytes per nozzle row leaves the split result unmasked.
  std::vector<uint8_t> table(8 * 16, 0xFF);
  g_SoftWid = 16;
  PassInfo info{};
  info.pass = 4;
  info.colors = 1;
  info.bytesperline = 4;
  info.nozzles = 8;
  info.ydpi = 720;
  info.nozzledpi = 360;
  info.softendots = 2;
  // The base feed is four, and the cycle alternates one less and one more.
  const uint32_t d = 4;
  const uint32_t normal[4] = {d - 1, d + 1, d - 1, d + 1}, white[4] = {d + 1, d - 1, d + 1, d - 1};
  const uint32_t normalPhase[4] = {1, 0, 1, 0}, whitePhase[4] = {0, 1, 0, 1};
  for (uint32_t seq = 0; seq < 4; ++seq) {
    PassBuffers bufs(8 * 4);
    gPassSeq = seq;
    Zorn_HighSpeedTrue1PassProcess_Normal(bufs.p(0), bufs.p(1), bufs.p(2), bufs.p(3), bufs.p(4), bufs.p(5),
                                          bufs.p(6), bufs.p(7), table.data(), &info);
    EXPECT_EQ(info.shiftdots, normal[seq]);
    // Row 1 reads line 2 + phase; a byte pair of equal bytes v splits to v's
    // even (or odd) dots twice over.
    const uint8_t line = static_cast<uint8_t>(2 + normalPhase[seq]);
    // The first half of the four-pass cycle takes the even dots, the second half the odd.
    const uint8_t* split = seq >= 2 ? gOddDotTable : gEvenDotTable;
    // With 4 bytes per row, byte 4 of buffer 3 is the first byte of Y row 1.
    EXPECT_EQ(bufs.buf[3][4], split[line | line << 8]);
    // White overwrites the same buffers, so its row 1 is checked on its own.
    Zorn_HighSpeedTrue1PassProcess_White(bufs.p(0), bufs.p(1), bufs.p(2), bufs.p(3), bufs.p(4), bufs.p(5),
                                         table.data(), &info);
    EXPECT_EQ(info.shiftdots, white[seq]);
    const uint8_t wline = static_cast<uint8_t>(2 + whitePhase[seq]);
    EXPECT_EQ(bufs.buf[3][4], split[wline | wline << 8]);
  }
}

TEST(SkipPath, BlankPassWritesNothingAndKeepsTheFlag) {
  passtest::SetSettings(0, 1);
  StripModel strips(4, 16, 0, 64, 0);
  strips.Collect(64);
  // Eight 64-byte output regions, one per gPassOutBuf pointer.
  std::vector<uint8_t> out(8 * 8 * 8);
  uint8_t* ptrs[8];
  for (int b = 0; b < 8; ++b) ptrs[b] = out.data() + b * 64;
  gPassOutBuf_K = ptrs[0], gPassOutBuf_C = ptrs[1], gPassOutBuf_M = ptrs[2], gPassOutBuf_Y = ptrs[3];
  gPassOutBuf_LC = ptrs[4], gPassOutBuf_LM = ptrs[5], gPassOutBuf_W = ptrs[6], gPassOutBuf_V = ptrs[7];
  gPassOutBufBytes = 64;
  PassInfo info{};
  info.pass = 8;
  info.colors = 4;
  info.bytesperline = 8;
  info.nozzles = 8;
  info.ydpi = 720;
  info.nozzledpi = 360;
  info.softendots = 1;
  info.softenmode = 3;
  PassBuffers bufs(64);
  // The strips hold no dots, so the pass is blank: it sets the flag and writes nothing.
  gPassSeq = 1;
  gPassBlankFlag = 0;
  Zorn_HighSpeedPassProcess_RW(bufs.p(0), bufs.p(1), bufs.p(2), bufs.p(3), bufs.p(4), bufs.p(5), bufs.p(6),
                               bufs.p(7), nullptr, &info);
  EXPECT_EQ(gPassBlankFlag, 1);
  for (int b = 0; b < 8; ++b) EXPECT_TRUE(bufs.Untouched(b, 0));
  EXPECT_EQ(info.shiftdots, 2u + 1u);  // odd pass inside the half cycle
  // Plane 2 maps to buffer 1, which the next call must write.
  strips.Row(2, 8)[3] = 0xC0;          // one dot in the C plane, line 8
  gPassSeq = 0;
  Zorn_HighSpeedPassProcess_RW(bufs.p(0), bufs.p(1), bufs.p(2), bufs.p(3), bufs.p(4), bufs.p(5), bufs.p(6),
                               bufs.p(7), nullptr, &info);
  EXPECT_EQ(gPassBlankFlag, 0);
  EXPECT_FALSE(bufs.Untouched(1, 0));
  // The pointers and size are cleared so no later test reaches the vector freed at scope end.
  for (uint8_t** p : {&gPassOutBuf_K, &gPassOutBuf_C, &gPassOutBuf_M, &gPassOutBuf_Y, &gPassOutBuf_LC,
                      &gPassOutBuf_LM, &gPassOutBuf_W, &gPassOutBuf_V})
    *p = nullptr;
  gPassOutBufBytes = 0;
}

TEST(PassJobCheckTest, RefusesColoursAndPassCountsTheProcessesCannotServe) {
  struct Case {
    uint8_t mode, config;
    uint32_t pass, ydpi, nozzledpi, colors;
    bool ok;
  };
  const Case cases[] = {
      {9, 0, 2, 720, 360, 5, false}, {9, 0, 3, 1080, 360, 4, false}, {9, 10, 4, 1440, 360, 4, true},
      {5, 0, 2, 720, 360, 7, false}, {5, 0, 2, 720, 360, 6, true},   {6, 0, 1, 720, 360, 8, false},
      {6, 0, 0, 360, 360, 4, false}, {1, 0, 1, 360, 360, 4, false},  {1, 1, 4, 720, 360, 7, false},
      {1, 0, 4, 720, 360, 8, true},  {0, 1, 2, 720, 360, 8, false},  {0, 0, 2, 720, 360, 8, true},
      {10, 0, 2, 720, 360, 4, false}, {10, 0, 8, 720, 360, 8, true},
  };
  // A refused job returns 0 and logs exactly one message; an accepted one returns 1 and logs
  // nothing.
  for (const Case& c : cases) {
    passtest::SetSettings(c.config);
    testenv::ClearMessages();
    EXPECT_EQ(Zorn_CheckPassJob(c.mode, c.pass, c.ydpi, c.nozzledpi, 180, c.colors), c.ok ? 1 : 0)
        << "mode " << int(c.mode) << " pass " << c.pass << " colours " << c.colors;
    EXPECT_EQ(testenv::Messages().size(), c.ok ? 0u : 1u);
  }
  // Channel configuration 0 is restored for later tests.
  passtest::SetSettings(0);
}

}  // namespace
