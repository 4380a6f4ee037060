// Seam masks, row-to-column tables, hex byte text and the pass-mask tables.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/passes/pass_masks.h"
#include "engine/passes/seam_masks.h"
#include "engine/settings/log.h"
#include "tests/support/test_env.h"

namespace {
// Returns 2-bit cell x of a row, four cells per byte, cell 0 in the top bits: x = 5 reads byte 1
// at shift 4.
int Cell(const uint8_t* row, int x) { return (row[x >> 2] >> (6 - 2 * (x & 3))) & 3; }
std::string SeamLog() { return testenv::ReadFile(LogFilePath()); }
}  // namespace

// Output is "0x" plus two lower-case digits and a terminator, five chars; single digits get a
// leading zero.
TEST(HexByteText, LowerCaseTwoDigits) {
  char out[5];
  Zorn_MakeHexByteText(171, out);
  EXPECT_STREQ(out, "0xab");
  Zorn_MakeHexByteText(9, out);
  EXPECT_STREQ(out, "0x09");
  Zorn_MakeHexByteText(255, out);
  EXPECT_STREQ(out, "0xff");
}

TEST(SeamMasks, PassT1SampleRowComplementAndRamp) {
  const uint8_t row0[23] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xCF, 0xFC, 0xFC, 0xF3, 0x33, 0xCC,
                            0x03, 0x30, 0x33, 0x30, 0x30, 0x33, 0x00, 0x00, 0x00, 0x00, 0x0C};
  // PassT1 rows are 23 bytes, 92 cells; 360 rows are checked.
  EXPECT_EQ(0, std::memcmp(PassT1, row0, 23));
  EXPECT_EQ(gSeamWidth, 23);
  int colOn[92] = {};
  for (int r = 0; r < 360; ++r) {
    int on = 0;
    for (int x = 0; x < 92; ++x) {
      const int c = Cell(&PassT1[r * 23], x);
      // Every cell is fully on or fully off.
      ASSERT_TRUE(c == 0 || c == 3);
      on += c == 3;
      colOn[x] += c == 3;
    }
    // Each row has between about 45% and 58% of its 92 cells on, with one cell of slack either
    // way.
    EXPECT_GE(on, 0.45 * 92 - 1) << r;
    EXPECT_LE(on, 0.58 * 92 + 1) << r;
  }
  // The first four columns print on every row, the middle about half, the last almost never: a
  // ramp across the seam.
  for (int x = 0; x < 4; ++x) EXPECT_EQ(colOn[x], 360);
  EXPECT_NEAR(colOn[46] / 360.0, 0.5, 0.08);
  EXPECT_LT(colOn[91] / 360.0, 0.05);
  // PassT2 is the byte-wise complement, so each cell is on in exactly one of the two tables.
  for (int i = 0; i < 360 * 23; ++i) ASSERT_EQ(PassT1[i] ^ PassT2[i], 0xFF);
}

TEST(SeamMasks, SelectRowToColTableBuildsComplementaryTransposes) {
  // The log is opened first so the selection messages land in the file SeamLog reads.
  InitLog();
  SelectRowToColTable();
  // 12 bytes per row, 48 cells, matching pixwid in the log line.
  EXPECT_EQ(g_maxfidwid, 12);
  const uint8_t row0[12] = {0x00, 0x30, 0x00, 0x0C, 0xFC, 0x30, 0xC3, 0xCF, 0x3F, 0xF3, 0xFC, 0xFF};
  EXPECT_EQ(0, std::memcmp(g_RowToColTableA, row0, 12));
  // For bytes, a + b = 255 means b = ~a, so A and B are exact complements.
  for (int i = 0; i < kRowToColLines * 12; ++i) ASSERT_EQ(g_RowToColTableA[i] + g_RowToColTableB[i], 255) << i;
  // Row j of A holds source column j, source row 0 first.
  for (int j : {1, 100, 511})
    for (int r = 0; r < 48; ++r)
      ASSERT_EQ(Cell(&g_RowToColTableA[j * 12], r), Cell(&kRowToColSrc48A[r * 128], j));
  const std::string log = SeamLog();
  EXPECT_NE(log.find("TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT sel:12 pixwid:48  maxfidwid:12\n"
                     "CheckRowToColTable  ok *************\n"),
            std::string::npos);
}

TEST(SeamMasks, CheckReportsTheFirstBadByte) {
  InitLog();
  std::vector<uint8_t> a(2 * 12, 0x0F), b(2 * 12, 0xF0);
  // Row 1, byte 5 of b breaks the complement; the log must name that line and byte.
  b[12 + 5] = 0x00;
  CheckRowToColTable(a.data(), b.data(), 48, 2);
  EXPECT_NE(SeamLog().find("CheckRowToColTable fail Line:1 row:5 result:0xf....\n"), std::string::npos);
}

TEST(SeamMasks, OddSeamWidthStartsWithAFillCell) {
  std::vector<uint8_t> src(31 * 2, 0xFF), a(8 * 8), b(8 * 8);
  // 31 cells need one more to fill 8 bytes; the last argument chooses how the extra cell is
  // filled.
  BuildRowToColTable(src.data(), a.data(), 31, 2, false);
  BuildRowToColTable(src.data(), b.data(), 31, 2, true);
  for (int j = 0; j < 8; ++j) {
    EXPECT_EQ(a[j * 8], 0x3F) << j;  // fill cell 00, then source cells
    EXPECT_EQ(b[j * 8], 0xFF) << j;
  }
}

namespace {

// Each table paired with its pass count.
struct MaskRef { uint8_t* t; int pass; };
const MaskRef kMasks[] = {{pass2mask, 2}, {pass3mask, 3}, {pass4mask, 4}, {pass6mask, 6}, {pass8mask, 8}};

// Saves the five tables and puts them back, since the rebuild rewrites them.
class PassMaskTables : public ::testing::Test {
 protected:
  // The tests rewrite these tables in place, so SetUp copies them and TearDown restores them.
  void SetUp() override {
    for (int i = 0; i < 5; ++i) std::memcpy(saved_[i], kMasks[i].t, kPassMaskBytes);
  }
  void TearDown() override {
    for (int i = 0; i < 5; ++i) std::memcpy(kMasks[i].t, saved_[i], kPassMaskBytes);
  }
  uint8_t saved_[5][kPassMaskBytes];
};

}  // namespace

// Each row is 16 bytes with the second 8 repeating the first 8 (32 cells). Rows r, r + s, ..., one
// per pass, form a group in which each cell is on exactly once: with 4 passes, s = 90 and rows r,
// r + 90, r + 180, r + 270.
TEST_F(PassMaskTables, EveryDotOnceAcrossThePassesOfAGroup) {
  for (const MaskRef& m : kMasks) {
    const int s = 360 / m.pass;
    int total = 0;
    for (int r = 0; r < 360; ++r) ASSERT_EQ(0, std::memcmp(&m.t[r * 16], &m.t[r * 16 + 8], 8));
    for (int r = 0; r < s; ++r) {
      for (int x = 0; x < 32; ++x) {
        int on = 0;
        for (int j = 0; j < m.pass; ++j) {
          const int c = Cell(&m.t[(r + j * s) * 16], x);
          ASSERT_TRUE(c == 0 || c == 3);
          on += c == 3;
        }
        ASSERT_EQ(on, 1) << m.pass << " row " << r << " cell " << x;
        total += on;
      }
    }
    EXPECT_EQ(total, 32 * s);
  }
  // In the 8-pass table each row has 32 / 8 = 4 cells on.
  for (int r = 0; r < 360; ++r) {
    int on = 0;
    for (int x = 0; x < 32; ++x) on += Cell(&pass8mask[r * 16], x) == 3;
    ASSERT_EQ(on, 4) << r;
  }
}

// Only each row's first 8 bytes are compared; the rest repeat them.
TEST_F(PassMaskTables, SampleRows) {
  const uint8_t p2r0[8] = {0xCF, 0x3C, 0xCF, 0x3C, 0xC3, 0xCF, 0x33, 0x3F};
  const uint8_t p2r180[8] = {0x30, 0xC3, 0x30, 0xC3, 0x3C, 0x30, 0xCC, 0xC0};
  const uint8_t p8r0[8] = {0x00, 0x00, 0x00, 0xF0, 0x00, 0x30, 0xC0, 0x00};
  const uint8_t p8r45[8] = {0x03, 0x30, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x0C};
  const uint8_t p8r180[8] = {0x00, 0x03, 0x30, 0x00, 0x00, 0x0C, 0x0C, 0x00};
  EXPECT_EQ(0, std::memcmp(&pass2mask[0], p2r0, 8));
  EXPECT_EQ(0, std::memcmp(&pass2mask[180 * 16], p2r180, 8));
  EXPECT_EQ(0, std::memcmp(&pass8mask[0], p8r0, 8));
  EXPECT_EQ(0, std::memcmp(&pass8mask[45 * 16], p8r45, 8));
  EXPECT_EQ(0, std::memcmp(&pass8mask[180 * 16], p8r180, 8));
}

TEST_F(PassMaskTables, PackUnpackAndRepack) {
  InitLog();
  std::vector<uint8_t> before(pass2mask, pass2mask + kPassMaskBytes);
  // Packing leaves 4 bytes repeated four times per row; unpacking must give back the original
  // table byte for byte.
  PassMask2in1(pass2mask, 2);
  const uint8_t packed[4] = {0x6B, 0x6B, 0xB9, 0x75};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(0, std::memcmp(&pass2mask[4 * k], packed, 4));
  PassMask1to2(pass2mask, 2);
  EXPECT_EQ(std::vector<uint8_t>(pass2mask, pass2mask + kPassMaskBytes), before);
  // A second pack on packed data gives new bytes, so packing twice is not idempotent.
  PassMask2in1(pass2mask, 2);
  PassMask2in1(pass2mask, 2);
  const uint8_t twice[4] = {0x11, 0x44, 0x11, 0x44};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(0, std::memcmp(&pass2mask[4 * k], twice, 4));
}

TEST_F(PassMaskTables, RebuildDumpsEveryTableAsSourceThroughOneLogOpen) {
  InitLog();
  // Every open of the log file while the tables are dumped, as the system
  // reports it: one for the whole dump, not one per line.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // An overflow event counts as well, so lost open events cannot leave the count at exactly one.
  ASSERT_GE(::inotify_add_watch(watch, LogFilePath().c_str(), IN_OPEN | IN_Q_OVERFLOW), 0);
  RebuildAll2in1PassTable();
  int opens = 0;
  alignas(inotify_event) char events[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
  // Each event is its header plus len name bytes; reading stops when no events remain.
  for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
    for (char* p = events; p < events + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
      opens += (reinterpret_cast<inotify_event*>(p)->mask & (IN_OPEN | IN_Q_OVERFLOW)) != 0;
  ::close(watch);
  EXPECT_EQ(opens, 1);
  const std::string log = SeamLog();
  for (const MaskRef& m : kMasks) {
    const std::string head = "/*\nUint8 pass" + std::to_string(m.pass) + "mask()\n*/\nUint8 pass" +
                             std::to_string(m.pass) + "mask[] =\n{\n";
    const size_t at = log.find(head);
    ASSERT_NE(at, std::string::npos) << m.pass;
    size_t pos = at + head.size();
    // Each of the 360 rows is 16 hex bytes, each followed by a comma, then a newline, and rows
    // must follow one another with nothing between, ending with the closing brace.
    for (int r = 0; r < 360; ++r) {
      std::string line;
      for (int i = 0; i < 16; ++i) {
        char hex[5];
        Zorn_MakeHexByteText(m.t[r * 16 + i], hex);
        line += std::string(hex) + ",";
      }
      line += "\n";
      ASSERT_EQ(log.compare(pos, line.size(), line), 0) << m.pass << " row " << r;
      pos += line.size();
    }
    ASSERT_EQ(log.compare(pos, 5, "};\n\n\n"), 0);
  }
  // After the dump every table is left in packed form.
  EXPECT_NE(log.find("\nRebuildAll2in1PassTable\n"), std::string::npos);
  // Packed form: 4 bytes repeated four times in every row.
  for (const MaskRef& m : kMasks)
    for (int r = 0; r < 360; ++r)
      for (int k = 1; k < 4; ++k) ASSERT_EQ(0, std::memcmp(&m.t[r * 16], &m.t[r * 16 + 4 * k], 4));
}
