// The window's own files (./LumoraSetting.json and its .bak, the help-text
// files, the print list and the chooser's folder list) with the working
// folder on a full disk and with a write that fails: nothing the operator
// had is lost, nothing half-written appears, and the failure is logged.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/app_settings.h"
#include "app/help_texts.h"
#include "app/ini_list_file.h"
#include "engine/link/reply_parser.h"
#include "engine/settings/log.h"
#include "engine/settings/parameter_files.h"
#include "platform/checked_write.h"
#include "tests/support/full_folder.h"
#include "tests/support/test_env.h"

namespace {
namespace fs = std::filesystem;

// Complete but for Hori_Double: start-up rewrites it with that key added.
const char kIncomplete[] =
    "{\"config\":{\"DPI\":300,\"Hori_L_R_Flag\":1,\"Hori_Bidi_Double\":0,\"UVMode\":1},"
    "\"ipconfig\":{\"IP\":\"10.0.0.5\",\"Port\":9200}}";
const char kPrintList[] = "[General]\nprintList=/jobs/a.prn, /jobs/b.prn\n";

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    names.push_back(fs::relative(e.path(), dir).string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each writer of this family once, as the program runs them.
void RunWriters() {
  const AppSettingsReset reset = LoadAppSettings();
  EXPECT_FALSE(reset.happened()) << "nothing was replaced, so nothing is told";
  EXPECT_FALSE(WriteAppSettings({{"config", "itemDelete", 1}}));
  g_language = 0;
  LoadHelpTexts();
  EXPECT_FALSE(WriteIniStringList("./printHistory2H.ini", "printList", {"/jobs/c.prn"}));
  EXPECT_FALSE(WriteIniStringList("./OPENHISTORY.ini", "openFilesRecoder", {"/home"}));
}

TEST(AppFilesFullDisk, NothingIsEmptiedOrHalfWritten) {
  testenv::FullFolder full(testenv::TempDir() + "/work");
  if (!full.mounted()) GTEST_SKIP() << full.skipReason();
  ASSERT_EQ(::chdir(full.path().c_str()), 0);
  testenv::WriteFile("LumoraSetting.json", kIncomplete);
  testenv::WriteFile("printHistory2H.ini", kPrintList);
  fs::create_directory("FunctionDescription");
  ASSERT_TRUE(full.Fill());

  RunWriters();
  EXPECT_EQ(testenv::ReadFile("LumoraSetting.json"), kIncomplete);
  EXPECT_EQ(testenv::ReadFile("printHistory2H.ini"), kPrintList);
  // The settings in force are the file's all the same.
  EXPECT_EQ(g_SettingsBlock.Port, 9200u);
  EXPECT_EQ(g_SettingsBlock.UVMode, 1u);

  // Text that is no JSON: neither it nor a .bak is touched while the .bak
  // cannot be written.
  full.Unfill();
  testenv::WriteFile("LumoraSetting.json", "DPI=300\n");
  ASSERT_TRUE(full.Fill());
  EXPECT_FALSE(LoadAppSettings().happened());
  EXPECT_EQ(testenv::ReadFile("LumoraSetting.json"), "DPI=300\n");
  EXPECT_EQ(g_SettingsBlock.Port, 9100u);

  full.Unfill();
  EXPECT_EQ(Names("."), (std::vector<std::string>{"FunctionDescription", "LumoraSetting.json",
                                                  "printHistory2H.ini"}))
      << "no empty help-text file, no .bak, no temporary file";
}

// Room for a little (Qt's own store would take it for its lock file and
// then find none for the list): a long print list is not cut to nothing.
TEST(AppFilesFullDisk, ALongPrintListOnANearlyFullDiskKeepsTheOldList) {
  testenv::FullFolder full(testenv::TempDir() + "/work");
  if (!full.mounted()) GTEST_SKIP() << full.skipReason();
  ASSERT_EQ(::chdir(full.path().c_str()), 0);
  testenv::WriteFile("printHistory2H.ini", kPrintList);
  ASSERT_TRUE(full.Fill(4096));
  QStringList jobs;
  for (int i = 0; i < 200; ++i) jobs << QString("/jobs/a long folder name for the job/job %1.prn").arg(i);
  EXPECT_FALSE(WriteIniStringList("./printHistory2H.ini", "printList", jobs));
  EXPECT_EQ(testenv::ReadFile("printHistory2H.ini"), kPrintList);
  full.Unfill();
  EXPECT_EQ(Names("."), std::vector<std::string>{"printHistory2H.ini"});
}

TEST(AppFilesFullDisk, AFailedWriteLeavesEveryFileAndIsLogged) {
  InitLog();
  testenv::WriteFile("LumoraSetting.json", kIncomplete);
  testenv::WriteFile("printHistory2H.ini", kPrintList);
  fs::create_directory("FunctionDescription");
  // Every file takes 3 bytes, then the device reports an error.
  platform::SetWriteFaultForTests({platform::WriteFaultForTests::Step::Write, 3, EIO, ""});
  RunWriters();
  platform::ClearWriteFaultForTests();

  EXPECT_EQ(testenv::ReadFile("LumoraSetting.json"), kIncomplete);
  EXPECT_EQ(testenv::ReadFile("printHistory2H.ini"), kPrintList);
  for (const auto& e : fs::recursive_directory_iterator("."))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  EXPECT_FALSE(fs::exists("LumoraSetting.json.bak"));
  EXPECT_FALSE(fs::exists("OPENHISTORY.ini"));
  EXPECT_TRUE(fs::is_empty("FunctionDescription"));
  const std::string log = testenv::ReadFile(LogFilePath());
  for (const char* path : {"./LumoraSetting.json", "./FunctionDescription/功能说明.json",
                           "./FunctionDescription/FunctionDescription.json", "./printHistory2H.ini",
                           "./OPENHISTORY.ini"})
    EXPECT_NE(log.find(std::string(path) + ": Input/output error (write)"), std::string::npos) << path << "\n" << log;
}

// A settings file that cannot be read is moved aside before the defaults
// replace it; when the defaults then cannot be written either, the
// operator is still told where the old file went.
TEST(AppFilesFullDisk, AMovedSettingsFileIsToldEvenWhenTheDefaultsCannotBeWritten) {
  InitLog();
  fs::create_directory("LumoraSetting.json");
  platform::SetWriteFaultForTests({platform::WriteFaultForTests::Step::Write, 3, EIO, ""});
  const AppSettingsReset reset = LoadAppSettings();
  platform::ClearWriteFaultForTests();
  EXPECT_TRUE(fs::is_directory("LumoraSetting.json.bak"));
  EXPECT_EQ(reset.backup.toStdString(), fs::absolute("LumoraSetting.json.bak").string());
}

}  // namespace
