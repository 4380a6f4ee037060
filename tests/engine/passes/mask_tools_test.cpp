// The random pass-mask tools and the seam-mask dumps.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/passes/pass_masks.h"
#include "engine/passes/seam_masks.h"
#include "engine/settings/log.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace {

// Reads the whole log file again on every call, so each test sees everything written since its
// InitLog.
std::string Log() { return testenv::ReadFile(LogFilePath()); }

// Reads back a 360-row table of `rowBytes` bytes dumped as "0x..," lines
// after `head` in the log.
std::vector<uint8_t> ParseDump(const std::string& log, const std::string& head, int rowBytes) {
  std::vector<uint8_t> t;
  size_t pos = log.find(head);
  if (pos == std::string::npos) return t;
  pos += head.size();
  for (int r = 0; r < 360; ++r) {
    for (int i = 0; i < rowBytes; ++i) {
      // A value written with one hex digit puts something other than a comma at pos + 4 and ends
      // the parse here.
      if (log.compare(pos, 2, "0x") != 0 || log[pos + 4] != ',') return {};
      t.push_back(static_cast<uint8_t>(std::stoi(log.substr(pos + 2, 2), nullptr, 16)));
      pos += 5;
    }
    if (log[pos++] != '\n') return {};
  }
  return t;
}

}  // namespace

TEST(RandomPassMask, ComplementaryHalvesAndTheirNumbersInTtBin) {
  InitLog();
  ASSERT_TRUE(WriteRandomPassMaskFile());
  const std::string log = Log();
  // The dump must sit under this exact header, with 360 rows of 16 bytes.
  const std::vector<uint8_t> mask = ParseDump(log, "\n\n\n/*\nUint8 pass2mask()\n*/\nUint8 pass2mask[] =\n{\n", 16);
  ASSERT_EQ(mask.size(), 360u * 16);
  EXPECT_NE(log.find("};\n\n\n"), std::string::npos);
  std::string expect;
  int distinct = 0;
  for (int i = 0; i < 180; ++i) {
    unsigned sum = 0;
    for (int j = 0; j < 16; ++j) {
      const uint8_t b = mask[i * 16 + j];
      // Row i and row i + 180 are bytewise complements, so the two halves together print every dot
      // exactly once.
      ASSERT_EQ(b ^ mask[(i + 180) * 16 + j], 0xFF) << i;
      for (int k = 0; k < 4; ++k) {
        const int c = (b >> (2 * k)) & 3;
        // Each 2-bit cell is either fully off (0) or fully on (3); partial dot sizes never appear.
        ASSERT_TRUE(c == 0 || c == 3);
      }
      sum += b;
      // This counts the bytes that differ from row 0's bytes, so a table of one repeated row
      // leaves it at zero.
      distinct += b != mask[j];
    }
    // tt.bin must hold, for each of the first 180 rows, as many decimal entries as the row's byte
    // sum, cycling through its 16 bytes. A row summing to 20 gives bytes 0..15, then bytes 0..3.
    for (unsigned k = 0; k < sum; ++k) expect += std::to_string(mask[i * 16 + k % 16]) + ",";
  }
  EXPECT_GT(distinct, 0);  // not one row repeated
  EXPECT_EQ(testenv::ReadFile("tt.bin"), expect);
  EXPECT_FALSE(platform::FileExists("tt.bin.tmp"));
}

TEST(RandomPassMask, UnwritableFileIsReported) {
  InitLog();
  // With a folder in its place, the file cannot be written.
  ASSERT_EQ(mkdir("tt.bin", 0755), 0);  // a folder where the file should go
  EXPECT_FALSE(WriteRandomPassMaskFile());
  EXPECT_NE(Log().find("WriteRandomPassMaskFile: cannot write tt.bin\n"), std::string::npos);
  EXPECT_FALSE(platform::FileExists("tt.bin.tmp"));
}

TEST(RandomPassMask, LevelTableHoldsLevelsBelowForty) {
  // The 0xEE fill lies above 39, so any entry the fill leaves unwritten fails the range check.
  std::memset(gRandomLevelTable, 0xEE, sizeof gRandomLevelTable);
  EXPECT_EQ(FillRandomPassTable(), 360);
  std::vector<int> seen(40, 0);
  for (uint8_t v : gRandomLevelTable) {
    ASSERT_LT(v, 40);
    ++seen[v];
  }
  const int expected = kRandomLevelRows * kRandomLevelRowBytes / 40;
  // Each of the 40 levels must appear within a fifth of an even share of all entries.
  for (int v = 0; v < 40; ++v) EXPECT_NEAR(seen[v], expected, expected / 5) << v;
}

TEST(SeamMaskDump, PacksDotsAndWritesTheCArrays) {
  InitLog();
  // Dots of PassT1 itself (3 for a cell that passes), and their opposite.
  std::vector<uint8_t> dots(360 * 92), inverse(dots.size());
  for (int i = 0; i < 360 * 92; ++i) {
    // PassT1 packs four 2-bit cells per byte, with the highest cell first. For example, i = 5
    // reads byte 1 at shift 4.
    const int cell = (PassT1[i / 4] >> (6 - 2 * (i % 4))) & 3;
    dots[i] = cell ? 3 : 0;
    inverse[i] = cell ? 0 : 1;  // any nonzero dot passes
  }
  // The 0x5A fill makes any byte the dump skips show up in the comparisons below.
  std::vector<uint8_t> t1(360 * 23, 0x5A), t2(360 * 23, 0x5A);
  gSeamWidth = 12;
  Zorn_DumpPassT1(dots.data(), t1.data());
  // Dumping PassT1 sets the seam width to 23 bytes per row: 92 dots at four per byte.
  EXPECT_EQ(gSeamWidth, 23);
  Zorn_DumpPassT2(inverse.data(), t2.data());
  EXPECT_EQ(0, std::memcmp(t1.data(), PassT1, t1.size()));
  // Repacking the inverse dots (value 1) must reproduce PassT2 byte for byte.
  EXPECT_EQ(0, std::memcmp(t2.data(), PassT2, t2.size()));
  const std::string log = Log();
  // First row's source dots beside the byte they make: row 0 byte 6 is CF.
  EXPECT_NE(log.find("\n6 0x3,0x0,0x3,0x3,--0xcf"), std::string::npos);
  EXPECT_EQ(ParseDump(log, "\nUint8 PassT1[23*360]={\n", 23), t1);
  EXPECT_EQ(ParseDump(log, "\nUint8 PassT2[23*360]={\n", 23), t2);
  const size_t end = log.find("\nUint8 PassT2[23*360]={\n");
  // The PassT1 array's closing "};" and a blank line come directly before the PassT2 header.
  EXPECT_EQ(log.compare(end - 4, 4, "};\n\n"), 0);
}
