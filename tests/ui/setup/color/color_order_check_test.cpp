// The double-head colour order check with its exact log lines, the stored
// order question and the apply step of a parameter-file import.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"
#include "tests/support/test_env.h"
#include "ui/setup/color_order_check.h"

namespace {

std::string Log() { return testenv::ReadFile(LogFilePath()); }

void StartLog() {
  std::filesystem::create_directories(testenv::TempDir() + "/Prnlog");
  InitLog();
}

struct OrderCase {
  const char* name;
  uint8_t bytes[6];  // channel 2i in the low nibble of byte i
  bool accepted;
  const char* log;   // everything the check writes
};

// Each row's bytes and log written out by hand from the channel letters
// (K 1, C 2, M 3, Y 4).
const OrderCase kOrders[] = {
    {"KKCCMMYYCCMM", {0x11, 0x22, 0x33, 0x44, 0x22, 0x33}, true,
     "0x11-0x22-0x33-0x44 \n"
     "ch0-1, ch1-1, ch2-2, ch3-2, ch4-3, ch5-3, ch6-4, ch7-4, ch8-2, ch9-2, ch10-3, ch11-3, \n"},
    {"CCCCMMMMKKYY", {0x22, 0x22, 0x33, 0x33, 0x11, 0x44}, true,
     "0x22-0x22-0x33-0x33 \n"
     "ch0-2, ch1-2, ch2-2, ch3-2, ch4-3, ch5-3, ch6-3, ch7-3, ch8-1, ch9-1, ch10-4, ch11-4, \n"},
    // Positions are not checked: any arrangement of the right counts.
    {"YCMKCMCMKYCM", {0x24, 0x13, 0x32, 0x32, 0x41, 0x32}, true,
     "0x24-0x13-0x32-0x32 \n"
     "ch0-4, ch1-2, ch2-3, ch3-1, ch4-2, ch5-3, ch6-2, ch7-3, ch8-1, ch9-4, ch10-2, ch11-3, \n"},
    {"KKKCCCMMMYYY", {0x11, 0x21, 0x22, 0x33, 0x43, 0x44}, false,
     "0x11-0x21-0x22-0x33 \n"
     "ch0-1, ch1-1, ch2-1, ch3-2, ch4-2, ch5-2, ch6-3, ch7-3, ch8-3, ch9-4, ch10-4, ch11-4, \n"},
    {"AllZero", {0, 0, 0, 0, 0, 0}, false,
     "0x0-0x0-0x0-0x0 \n"
     "ch0-0, ch1-0, ch2-0, ch3-0, ch4-0, ch5-0, ch6-0, ch7-0, ch8-0, ch9-0, ch10-0, ch11-0, \n"},
    // KKCCMMYYCCM and a 5 in the last channel: one M short.
    {"LastIsFive", {0x11, 0x22, 0x33, 0x44, 0x22, 0x53}, false,
     "0x11-0x22-0x33-0x44 \n"
     "ch0-1, ch1-1, ch2-2, ch3-2, ch4-3, ch5-3, ch6-4, ch7-4, ch8-2, ch9-2, ch10-3, ch11-5, \n"},
    // A light cyan (6) in place of the first C.
    {"FirstCIsSix", {0x11, 0x26, 0x33, 0x44, 0x22, 0x33}, false,
     "0x11-0x26-0x33-0x44 \n"
     "ch0-1, ch1-1, ch2-6, ch3-2, ch4-3, ch5-3, ch6-4, ch7-4, ch8-2, ch9-2, ch10-3, ch11-3, \n"},
    // Bytes 4 and 5 never reach the first line; high codes log in decimal.
    {"HighNibblesLate", {0x11, 0x22, 0x33, 0x44, 0xAB, 0xFC}, false,
     "0x11-0x22-0x33-0x44 \n"
     "ch0-1, ch1-1, ch2-2, ch3-2, ch4-3, ch5-3, ch6-4, ch7-4, ch8-11, ch9-10, ch10-12, ch11-15, \n"},
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class DoubleHeadOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DoubleHeadOrder, AnswersAndLogsEveryChannel) {
  const OrderCase& c = GetParam();
  StartLog();
  const std::vector<uint8_t> before(c.bytes, c.bytes + 6);
  std::vector<uint8_t> order = before;
  EXPECT_EQ(Zorn_CheckColorArrayDX51(order.data()), c.accepted);
  EXPECT_EQ(Log(), c.log);
  EXPECT_EQ(order, before);  // reads only
}

INSTANTIATE_TEST_SUITE_P(Orders, DoubleHeadOrder, ::testing::ValuesIn(kOrders),
                         [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST(DoubleHeadOrderCheck, AskedTwiceLogsTwiceAndANullOrderIsRefusedSilently) {
  StartLog();
  const uint8_t refused[6] = {0x11, 0x21, 0x22, 0x33, 0x43, 0x44};
  EXPECT_FALSE(Zorn_CheckColorArrayDX51(refused));
  EXPECT_FALSE(Zorn_CheckColorArrayDX51(refused));
  const std::string once =
      "0x11-0x21-0x22-0x33 \n"
      "ch0-1, ch1-1, ch2-1, ch3-2, ch4-2, ch5-2, ch6-3, ch7-3, ch8-3, ch9-4, ch10-4, ch11-4, \n";
  EXPECT_EQ(Log(), once + once);
  EXPECT_FALSE(Zorn_CheckColorArrayDX51(nullptr));
  EXPECT_EQ(Log(), once + once);
}

TEST(StoredColorOrder, AlwaysShowsTheStoredOrder) {
  const uint8_t zeros[6] = {};
  const uint8_t kkcc[6] = {0x11, 0x22, 0x33, 0x44, 0x22, 0x33};
  const uint8_t junk[6] = {0xFF, 0x5A, 0x00, 0x66, 0x12, 0x34};
  for (const uint8_t* order : {zeros, kkcc, junk}) EXPECT_EQ(CheckStoredColorOrder(order), 0);
  EXPECT_EQ(CheckStoredColorOrder(nullptr), 0);  // the order is never read
}

// Page value bytes (PcAlignPara) and where the apply puts them in
// UI_CurSetting, written out from the record layouts.
struct Moved {
  size_t page;
  size_t record;
};
const Moved kApplied[] = {
    // head group
    {0, 164}, {1, 165}, {2, 163}, {3, 161}, {4, 206}, {5, 207}, {6, 176}, {7, 177}, {8, 175}, {9, 173},
    {10, 208}, {11, 209}, {36, 231},
    // step values by pass count and the step type
    {122, 46}, {123, 47}, {124, 40}, {126, 42}, {128, 44}, {130, 36}, {132, 38}, {134, 100}, {136, 102},
    {137, 103}, {35, 230},
    // print set-up
    {12, 50}, {13, 49}, {14, 2}, {15, 90}, {17, 64}, {18, 104}, {16, 105},
    {19, 67}, {20, 68}, {21, 69}, {22, 70}, {23, 71}, {24, 72}, {25, 73}, {26, 74},
};
// Page values the apply leaves alone: voltage base, channel alignment,
// vertical offsets, the second block's bytes 24-25.
const Moved kNotApplied[] = {{28, 204}, {56, 234}, {138, 222}, {112, 290}, {113, 291}};

TEST(ImportedAlignPara, AppliesHeadStepAndPrintSetupValuesAndReturnsOne) {
  ResetSettingsForTest();
  {
    SetupRecordGuard guard;
    std::memset(&UI_CurSetting, 0, sizeof UI_CurSetting);
    auto* page = reinterpret_cast<uint8_t*>(&PcAlignPara);
    for (const Moved& m : kApplied) page[m.page] = static_cast<uint8_t>(0x40 + m.page % 64);
    for (const Moved& m : kNotApplied) page[m.page] = 0x77;
  }
  EXPECT_EQ(ApplyImportedAlignPara(), 1);
  SetupRecordGuard guard;
  const auto* record = reinterpret_cast<const uint8_t*>(&UI_CurSetting);
  for (const Moved& m : kApplied)
    EXPECT_EQ(record[m.record], 0x40 + m.page % 64) << "page byte " << m.page << " to record byte " << m.record;
  for (const Moved& m : kNotApplied) EXPECT_EQ(record[m.record], 0) << "record byte " << m.record;
  ResetSettingsForTest();
}

TEST(ImportedAlignPara, IsTheRoutineThePageApplyNameCalls) {
  EXPECT_EQ(&ApplyPageAlignPara, &ApplyImportedAlignPara);
}

}  // namespace
