// The engine's file writers on a full disk and with a write that fails:
// every one reports failure and leaves the file it would have replaced
// byte for byte, with no temporary file beside it; the failure is logged
// with the path and the reason. The log itself on a full disk loses its
// lines, nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/settings/log.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/print_cfg_file.h"
#include "engine/settings/rip_folder.h"
#include "engine/settings/white_func.h"
#include "platform/checked_write.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "tests/support/full_folder.h"
#include "tests/support/test_env.h"

namespace {
namespace fs = std::filesystem;

struct Writer {
  const char* name;
  const char* file;                 // design path of the file written
  std::function<void()> prepare;    // puts the old file in place
  std::function<bool()> write;      // the writer: true when it reports success
};

uint8_t g_makeup[64];

std::vector<Writer> Writers() {
  return {
      {"PrintCfg", "c:\\Prnlog\\printcfg.cfg",
       [] {
         PrintCfgFile record{};
         ASSERT_EQ(loadPrintCfg(&record), 1);
       },
       [] {
         const uint32_t pc = 0x0A000001, printer = 0x0A000002;
         return writePrintCfgIp(&pc, &printer) == 1;
       }},
      {"Pfg", "c:\\Prnlog\\machine.pfg", [] { ASSERT_EQ(StorePfgFile("c:\\Prnlog\\machine.pfg"), 1); },
       [] {
         g_SettingsBlock.Port = 9300;
         return StorePfgFile("c:\\Prnlog\\machine.pfg") == 1;
       }},
      {"NewPara", "c:\\Prnlog\\new.para", [] { ASSERT_EQ(StoreNewParaFile("c:\\Prnlog\\new.para"), 1); },
       [] { return StoreNewParaFile("c:\\Prnlog\\new.para") == 1; }},
      {"NozzleMask", kMakeupFile,
       [] {
         std::fill(std::begin(g_makeup), std::end(g_makeup), 0x11);
         ASSERT_EQ(Zorn_WriteCheckedFile(kMakeupFile, g_makeup, sizeof g_makeup), 1);
       },
       [] {
         std::fill(std::begin(g_makeup), std::end(g_makeup), 0x22);
         return Zorn_WriteCheckedFile(kMakeupFile, g_makeup, sizeof g_makeup) == 1;
       }},
      {"WhiteFunc", kWhiteFuncFile, [] { Zorn_LoadWhiteFuncConfig(); },
       [] { return SaveWhiteFuncConfig() == 1; }},
      {"LanguageIni", ".\\language.ini",
       [] { ASSERT_TRUE(platform::WritePrivateProfileString("Config", "Language", "1", ".\\language.ini")); },
       [] { return platform::WritePrivateProfileString("Config", "Language", "0", ".\\language.ini"); }},
      {"RipCopy", "c:\\RIP\\copy.ini",
       [] {
         platform::EnsureDir(platform::MapPath("c:\\RIP"));
         testenv::WriteFile(platform::MapPath("c:\\RIP\\source.ini"), std::string(3000, 's'));
         testenv::WriteFile(platform::MapPath("c:\\RIP\\copy.ini"), "old copy");
       },
       [] { return CopyFileBytes("c:\\RIP\\source.ini", "c:\\RIP\\copy.ini") == 1; }},
  };
}

std::vector<std::string> Leftovers(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.path().filename().string().find(".tmp") != std::string::npos) names.push_back(e.path().string());
  return names;
}

TEST(FileWritersFullDisk, EveryWriterLeavesItsFileAndReportsFailure) {
  testenv::FullFolder full(testenv::TempDir() + "/full");
  if (!full.mounted()) GTEST_SKIP() << full.skipReason();
  // The system root and the working folder on the full file system, the
  // log included.
  ::setenv("LUMORA_SYSTEM_ROOT", full.path().c_str(), 1);
  ASSERT_EQ(::chdir(full.path().c_str()), 0);
  platform::EnsureDir(platform::MapPath("c:\\Prnlog"));
  InitLog();
  const std::vector<Writer> writers = Writers();
  std::vector<std::string> before;
  for (const Writer& w : writers) {
    w.prepare();
    before.push_back(testenv::ReadFile(platform::MapPath(w.file)));
    ASSERT_FALSE(before.back().empty()) << w.name;
  }
  ASSERT_TRUE(full.Fill());
  for (size_t i = 0; i < writers.size(); ++i) {
    SCOPED_TRACE(writers[i].name);
    EXPECT_FALSE(writers[i].write());
    EXPECT_EQ(testenv::ReadFile(platform::MapPath(writers[i].file)), before[i]);
  }
  EXPECT_EQ(Leftovers(full.path()), std::vector<std::string>{});
  // The log could not take these lines; it went on without harm.
  LogPrintf("a line for a full disk\n");
  CloseLog();
}

TEST(FileWritersFullDisk, AFailedWriteLeavesTheFileAndLogsPathAndReason) {
  InitLog();
  platform::EnsureDir(platform::MapPath("c:\\Prnlog"));
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.name);
    w.prepare();
    const std::string path = platform::MapPath(w.file);
    const std::string before = testenv::ReadFile(path);
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // The device takes 10 bytes, then reports itself full.
    platform::SetWriteFaultForTests({platform::WriteFaultForTests::Step::Write, 10, ENOSPC, "/" + name});
    const bool written = w.write();
    platform::ClearWriteFaultForTests();
    EXPECT_FALSE(written);
    EXPECT_EQ(testenv::ReadFile(path), before);
    const std::string log = testenv::ReadFile(LogFilePath());
    EXPECT_NE(log.find(path + ": No space left on device (write)"), std::string::npos) << log;
  }
  EXPECT_EQ(Leftovers(testenv::TempDir()), std::vector<std::string>{});
}

}  // namespace
