// The question before a board action that must not meet a running job:
// asked only while printcfg.cfg holds the busy marker; OK clears it.
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/message_box.h"
#include "engine/settings/print_cfg_file.h"
#include "tests/support/test_env.h"

namespace {

enum class CfgFile { Missing, Idle, Busy, Damaged };

struct QuestionCase {
  const char* name;
  CfgFile file;
  int answer;      // what the operator presses, if asked
  bool asked;
  bool goesOn;
  int stateAfter;  // checkPrintCfgIdle afterwards
};

const QuestionCase kCases[] = {
    {"BusyOk", CfgFile::Busy, 1, true, true, 1},
    {"BusyCancel", CfgFile::Busy, 0, true, false, 0},
    {"Idle", CfgFile::Idle, 0, false, true, 1},
    {"Missing", CfgFile::Missing, 0, false, true, -1},
    {"Damaged", CfgFile::Damaged, 0, false, true, -2},
};

void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }

std::string CfgPath() { return testenv::TempDir() + "/Prnlog/printcfg.cfg"; }

class PrintCfgQuestion : public ::testing::TestWithParam<QuestionCase> {
 protected:
  void TearDown() override { SetMessageBoxHookForTests(nullptr); }
};

TEST_P(PrintCfgQuestion, AsksOnlyOnTheBusyMarker) {
  const QuestionCase& c = GetParam();
  std::filesystem::create_directories(testenv::TempDir() + "/Prnlog");
  if (c.file != CfgFile::Missing) {
    ASSERT_EQ(writePrintCfgBusy(), 1);
  }
  if (c.file == CfgFile::Idle) {
    ASSERT_EQ(markPrintCfgIdle(), 1);
  }
  if (c.file == CfgFile::Damaged) {
    std::string bytes = testenv::ReadFile(CfgPath());
    bytes[40] = static_cast<char>(bytes[40] ^ 0x5A);  // inside the sum, so the sum fails
    testenv::WriteFile(CfgPath(), bytes);
  }
  const std::string before = testenv::ReadFile(CfgPath());

  std::vector<std::pair<QString, QString>> asked;
  SetMessageBoxHookForTests([&](const QString& message, const QString& title) {
    asked.emplace_back(message, title);
    return c.answer;
  });
  EXPECT_EQ(ConfirmPrintCfgIdle(QStringLiteral("no job runs?")), c.goesOn);

  ASSERT_EQ(asked.size(), c.asked ? 1u : 0u);
  if (c.asked) {
    EXPECT_EQ(asked[0].first, "no job runs?");
    EXPECT_TRUE(asked[0].second.isEmpty());
  }
  EXPECT_EQ(checkPrintCfgIdle(), c.stateAfter);
  // Only an OK on the busy marker rewrites the file.
  if (!(c.asked && c.answer == 1)) {
    EXPECT_EQ(testenv::ReadFile(CfgPath()), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, PrintCfgQuestion, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<QuestionCase>& info) { return std::string(info.param.name); });

}  // namespace
