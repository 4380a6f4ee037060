// The shared printer configuration file: record bytes from the file's
// layout, markers, address and mode blocks, damaged and missing files, and
// the request/reply counters.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/settings/print_cfg_file.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Two 16-byte markers for record offset 0 that share their first two bytes; checkPrintCfgIdle
// returns 1 for kIdle and 0 for kBusy.
const Bytes kIdle = {0x63, 0x26, 0x09, 0x08, 0x57, 0x08, 0x62, 0x4B, 0x4A, 0x22, 0x43, 0x00, 0x05, 0x30, 0x03, 0x2A};
const Bytes kBusy = {0x63, 0x26, 0x04, 0x1C, 0x03, 0x05, 0x09, 0x2D, 0x04, 0x20, 0x09, 0x04, 0x03, 0x5E, 0x02, 0x03};
// Address block with the default addresses (marker, PC, printer).
const Bytes kAddrBlock = {0x68, 0x99, 0xCF, 0xA6, 0xBC, 0x00, 0x0C, 0xC4, 0x19, 0x00, 0x0C, 0xC4};
// Mode block with colour code 2 and dot code 1.
const Bytes kModeBlock = {0x4E, 0x83, 0xC7, 0x1A, 0x02, 0x01};

std::string CfgPath() { return platform::MapPath("c:\\Prnlog\\printcfg.cfg"); }

// A 288-byte record: the given pieces at their offsets and the given sum.
Bytes Record(std::initializer_list<std::pair<size_t, Bytes>> pieces, uint16_t sum) {
  Bytes r(288, 0);
  for (const auto& [at, b] : pieces) std::copy(b.begin(), b.end(), r.begin() + at);
  r[284] = sum & 0xFF;
  r[285] = sum >> 8;
  return r;
}

Bytes Truncated(Bytes b, size_t n) {
  b.resize(n);
  return b;
}

void WriteCfg(const Bytes& b) {
  platform::EnsureDir(platform::DirName(CfgPath()));
  testenv::WriteFile(CfgPath(), std::string(b.begin(), b.end()));
}
Bytes ReadCfg() {
  std::string s = testenv::ReadFile(CfgPath());
  return Bytes(s.begin(), s.end());
}

class PrintCfg : public ::testing::Test {
 protected:
  void SetUp() override { ResetPrintCfgCountersForTest(); }
};

TEST_F(PrintCfg, MissingFileIsNotCreatedByTheStateChecksButByTheAddressRead) {
  // The state checks return -1 on a missing file and leave it absent; the address read creates an
  // all-zero record and returns the default addresses.
  EXPECT_EQ(checkPrintCfgIdle(), -1);
  EXPECT_EQ(markPrintCfgIdle(), -1);
  EXPECT_FALSE(platform::FileExists(CfgPath()));

  uint32_t pc = 0, printer = 0;
  EXPECT_EQ(readPrintCfgIp(&pc, &printer), 1);
  EXPECT_EQ(pc, 0xC40C00BCu);       // 196.12.0.188
  EXPECT_EQ(printer, 0xC40C0019u);  // 196.12.0.25
  // An all-zero body sums to 0x7800.
  EXPECT_EQ(ReadCfg(), Record({}, 0x7800));
  EXPECT_EQ(checkPrintCfgIdle(), -2);  // neither marker
}

TEST_F(PrintCfg, AddressBlockBytesAndRoundTrip) {
  const uint32_t pc = 0xC40C00BC, printer = 0xC40C0019;
  ASSERT_EQ(writePrintCfgIp(&pc, &printer), 1);
  // The 12-byte address block at 156 holds a four-byte lead, then the PC and printer addresses as
  // little-endian words, so 0xC40C00BC is stored as BC 00 0C C4.
  EXPECT_EQ(ReadCfg(), Record({{156, kAddrBlock}}, 0x4127));

  const uint32_t pc2 = 0x0A000001, printer2 = 0x0A0000FE;  // 10.0.0.1, 10.0.0.254
  ASSERT_EQ(writePrintCfgIp(&pc2, &printer2), 1);
  uint32_t a = 0, b = 0;
  EXPECT_EQ(readPrintCfgIp(&a, &b), 1);
  EXPECT_EQ(a, pc2);
  EXPECT_EQ(b, printer2);
  EXPECT_EQ(ReadCfg()[160], 0x01);  // last octet in the low byte
  EXPECT_EQ(ReadCfg()[163], 0x0A);
}

struct StateCase {
  const char* name;
  Bytes file;
  int want;
};

class PrintCfgState : public PrintCfg, public ::testing::WithParamInterface<StateCase> {};

TEST_P(PrintCfgState, CheckIdle) {
  WriteCfg(GetParam().file);
  EXPECT_EQ(checkPrintCfgIdle(), GetParam().want);
}

// A sum one off, or a record cut to 200 bytes, counts as neither marker, just like an all-zero
// record.
INSTANTIATE_TEST_SUITE_P(
    Markers, PrintCfgState,
    ::testing::Values(StateCase{"idle", Record({{0, kIdle}}, 0x76BB), 1},
                      StateCase{"busy", Record({{0, kBusy}}, 0x7186), 0},
                      StateCase{"unknown", Record({}, 0x7800), -2},
                      StateCase{"wrongSum", Record({{0, kIdle}}, 0x76BC), -2},
                      StateCase{"short", Truncated(Record({{0, kIdle}}, 0x76BB), 200), -2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintCfg, MarkIdleKeepsAddressesAndModeAndClearsTheRequestFlag) {
  // Byte 20 holds the request flag; marking idle swaps the marker, clears that flag and keeps the
  // address and mode blocks, with a fresh sum.
  WriteCfg(Record({{0, kBusy}, {20, {1}}, {156, kAddrBlock}, {168, kModeBlock}}, 0xD9C5));
  EXPECT_EQ(checkPrintCfgIdle(), 0);
  ASSERT_EQ(markPrintCfgIdle(), 1);
  EXPECT_EQ(ReadCfg(), Record({{0, kIdle}, {156, kAddrBlock}, {168, kModeBlock}}, 0xDEF9));
  EXPECT_EQ(checkPrintCfgIdle(), 1);
}

TEST_F(PrintCfg, DamagedRecord) {
  // Busy with addresses, but a wrong sum.
  const Bytes damaged = Record({{0, kBusy}, {156, kAddrBlock}}, 0x1234);
  WriteCfg(damaged);
  uint32_t pc = 1, printer = 1;
  // Reading addresses from a record with a bad sum returns 0 but still fills in the defaults, and
  // writing is refused with the file left as it was.
  EXPECT_EQ(readPrintCfgIp(&pc, &printer), 0);
  EXPECT_EQ(pc, 0xC40C00BCu);
  const uint32_t other = 0x01020304;
  EXPECT_EQ(writePrintCfgIp(&other, &other), 0);
  EXPECT_EQ(ReadCfg(), damaged);  // untouched

  uint8_t mode[2] = {0, 0};
  EXPECT_EQ(readPrintCfgMode(mode), 0);
  // The mode read also returns 0 and falls back to 3 for both codes.
  EXPECT_EQ(mode[0], 3);
  EXPECT_EQ(mode[1], 3);

  // The idle mark starts a damaged record from zeros.
  ASSERT_EQ(markPrintCfgIdle(), 1);
  EXPECT_EQ(ReadCfg(), Record({{0, kIdle}}, 0x76BB));
}

TEST_F(PrintCfg, ModeBlock) {
  uint8_t mode[2] = {0, 0};
  EXPECT_EQ(readPrintCfgMode(mode), 1);  // created, no block: defaults
  EXPECT_EQ(mode[0], 3);
  EXPECT_EQ(mode[1], 3);
  const uint8_t set[2] = {2, 1};
  ASSERT_EQ(writePrintCfgMode(set), 1);
  // The mode block at 168 is a four-byte lead followed by the colour code and then the dot code.
  EXPECT_EQ(ReadCfg(), Record({{168, kModeBlock}}, 0x1718));
  EXPECT_EQ(readPrintCfgMode(mode), 1);
  EXPECT_EQ(mode[0], 2);
  EXPECT_EQ(mode[1], 1);
}

TEST_F(PrintCfg, ReadOnlyFileIsMadeWritableAndKept) {
  WriteCfg(Record({{0, kIdle}}, 0x76BB));
  // The state check clears the read-only bit and leaves the file in place.
  ASSERT_EQ(::chmod(CfgPath().c_str(), 0444), 0);
  EXPECT_EQ(checkPrintCfgIdle(), 1);
  struct stat st {};
  ASSERT_EQ(::stat(CfgPath().c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
}

TEST_F(PrintCfg, RequestAndReplyExchange) {
  PrintCfgFile rec{};
  rec.requestFlag = 1;
  rec.replyFlag = 1;
  // With the counters reset, a request writes the busy marker, the passed job value little-endian
  // at 16 and 17, and 1, 0 at 18 and 19.
  ASSERT_EQ(writePrintCfgRequest(&rec, 0x1234), 1);
  const Bytes file = ReadCfg();
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 16), kBusy);
  EXPECT_EQ(file[16], 0x34);
  EXPECT_EQ(file[17], 0x12);
  EXPECT_EQ(file[18], 1);
  EXPECT_EQ(file[19], 0);

  PrintCfgFile seen{};
  EXPECT_EQ(checkPrintCfgRequest(&seen), 1);
  // A second check of the same unchanged request returns 0.
  EXPECT_EQ(checkPrintCfgRequest(&seen), 0);  // the same request again

  ASSERT_EQ(writePrintCfgReply(&rec), 1);
  // A reply is reported only when its job value matches, and only once.
  EXPECT_EQ(checkPrintCfgReply(&seen, 0x9999), 0);  // another job
  EXPECT_EQ(checkPrintCfgReply(&seen, 0x1234), 1);
  EXPECT_EQ(checkPrintCfgReply(&seen, 0x1234), 0);
}

TEST_F(PrintCfg, RequestCounterWrapsToOne) {
  // From 65535 the request counter steps to 1, skipping 0.
  ResetPrintCfgCountersForTest(65535);
  PrintCfgFile rec{};
  ASSERT_EQ(writePrintCfgRequest(&rec, 1), 1);
  EXPECT_EQ(rec.requestCounter, 1);
}

}  // namespace
