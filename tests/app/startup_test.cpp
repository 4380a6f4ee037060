// Start-up, each case in a probe process of its own.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/probe_runner.h"
#include "tests/support/test_env.h"

namespace {
namespace fs = std::filesystem;

std::string Dir() { return testenv::TempDir(); }
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(StartUp, RefusedLanguageDialogEndsWithZeroAndWritesNoFiles) {
  const probe::Result r =
      probe::Run(LUMORA_STARTUP_PROBE, {}, {"LUMORA_PROBE_ANSWER=refuse", "LUMORA_PROBE_EXIT=9"});
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(Has(r.out, "language dialog"));
  EXPECT_FALSE(Has(r.out, "g_language="));
  EXPECT_FALSE(fs::exists(Dir() + "/language.ini"));
  EXPECT_FALSE(fs::exists(Dir() + "/LumoraSetting.json"));
  // Only the probe itself, the log's folder and the crash folder.
  EXPECT_EQ(FilesIn(Dir()), (std::vector<std::string>{"Prnlog", "crashes", "lumora_startup_probe"}));
}

// The processor level the kernels are held to: a name the program does
// not know ends the start before anything is opened, saying why; a known
// one (here the lowest) starts as usual.
TEST(StartUp, AnUnknownProcessorLevelIsRefusedBeforeAnythingStarts) {
  const probe::Result r = probe::Run(LUMORA_STARTUP_PROBE, {}, {"LUMORA_PROBE_ANSWER=refuse", "LUMORA_CPU_LEVEL=avx3"});
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(Has(r.err, "LUMORA_CPU_LEVEL=\"avx3\" names no processor level")) << r.err;
  EXPECT_EQ(r.err.find("names no processor level"), r.err.rfind("names no processor level")) << "said once: " << r.err;
  EXPECT_FALSE(Has(r.err, "baseline")) << "refused, not run at the baseline: " << r.err;
  EXPECT_FALSE(Has(r.out, "language dialog"));
  EXPECT_EQ(FilesIn(Dir()), (std::vector<std::string>{"lumora_startup_probe"}));

  const probe::Result known =
      probe::Run(LUMORA_STARTUP_PROBE, {}, {"LUMORA_PROBE_ANSWER=refuse", "LUMORA_CPU_LEVEL=sse2"});
  EXPECT_TRUE(known.exited);
  EXPECT_EQ(known.exitCode, 0);
  EXPECT_TRUE(Has(known.out, "language dialog"));
}

TEST(StartUp, EnglishIsStoredAndShownAndTheLoopResultIsTheExitCode) {
  fs::create_directory(Dir() + "/FunctionDescription");
  const probe::Result r =
      probe::Run(LUMORA_STARTUP_PROBE, {}, {"LUMORA_PROBE_ANSWER=english", "LUMORA_PROBE_EXIT=7"});
  EXPECT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_TRUE(Has(r.out, "language dialog"));
  EXPECT_TRUE(Has(r.out, "g_language=1\n"));
  EXPECT_TRUE(Has(r.out, "title=Lumora\n"));
  EXPECT_TRUE(Has(r.out, "visible=1\n"));
  EXPECT_TRUE(Has(r.out, "translated=Choose nozzle\n"));
  EXPECT_TRUE(Has(r.out, "help0=empty\n"));  // the English file has no default text
  EXPECT_TRUE(Has(r.out, "teardown\n"));
  EXPECT_EQ(testenv::ReadFile(Dir() + "/language.ini"), "[Config]\r\nLanguage=1\r\n");
  EXPECT_TRUE(fs::is_directory(Dir() + "/crashes"));
  EXPECT_TRUE(fs::exists(Dir() + "/LumoraSetting.json"));
  EXPECT_TRUE(fs::exists(Dir() + "/FunctionDescription/FunctionDescription.json"));
}

TEST(StartUp, StoredLanguageTwoShowsNoDialogChineseTextsAndNoHelpTexts) {
  fs::create_directory(Dir() + "/FunctionDescription");
  testenv::WriteFile(Dir() + "/language.ini", "[Config]\r\nLanguage=2\r\n");
  const probe::Result r = probe::Run(LUMORA_STARTUP_PROBE, {}, {"LUMORA_PROBE_EXIT=0"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(Has(r.out, "language dialog"));
  EXPECT_TRUE(Has(r.out, "g_language=2\n"));
  EXPECT_TRUE(Has(r.out, "translated=选择喷头\n"));
  EXPECT_TRUE(Has(r.out, "help0=empty\n"));
  EXPECT_EQ(testenv::ReadFile(Dir() + "/language.ini"), "[Config]\r\nLanguage=2\r\n");
}

TEST(StartUp, StoredChineseGetsTheDefaultStepHelpText) {
  fs::create_directory(Dir() + "/FunctionDescription");
  testenv::WriteFile(Dir() + "/language.ini", "[Config]\r\nLanguage=0\r\n");
  const probe::Result r = probe::Run(LUMORA_STARTUP_PROBE, {}, {"LUMORA_PROBE_EXIT=3"});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_TRUE(Has(r.out, "g_language=0\n"));
  EXPECT_TRUE(Has(r.out, "help0=set\n"));
}

TEST(StartUp, UnwritableLanguageFileLeavesTheLanguageUnset) {
  // A folder where the file should be: neither read nor written (also as root).
  fs::create_directory(Dir() + "/language.ini");
  const probe::Result r =
      probe::Run(LUMORA_STARTUP_PROBE, {}, {"LUMORA_PROBE_ANSWER=english", "LUMORA_PROBE_EXIT=0"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "language dialog"));
  EXPECT_TRUE(Has(r.out, "g_language=3\n"));
  EXPECT_TRUE(Has(r.out, "translated=Choose nozzle\n"));
}

TEST(StartUp, ASettingsFileResetByTheDefaultsIsToldOnceWithWhereTheOldTextIs) {
  testenv::WriteFile(Dir() + "/language.ini", "[Config]\r\nLanguage=1\r\n");
  testenv::WriteFile(Dir() + "/LumoraSetting.json", "{\"config\": 300");
  probe::Result r = probe::Run(LUMORA_STARTUP_PROBE, {}, {"LUMORA_PROBE_EXIT=0"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string file = Dir() + "/LumoraSetting.json";
  EXPECT_TRUE(Has(r.out, "box=Notice|The settings file could not be read and has been reset to the defaults:\n" +
                             file + "\nThe old file is kept as:\n" + file + ".bak\n"))
      << r.out;
  EXPECT_EQ(testenv::ReadFile(file + ".bak"), "{\"config\": 300");
  // Before the main window: the box comes first.
  EXPECT_LT(r.out.find("box="), r.out.find("g_language="));

  // The next start finds the defaults it wrote and says nothing.
  r = probe::Run(LUMORA_STARTUP_PROBE, {}, {"LUMORA_PROBE_EXIT=0"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(Has(r.out, "box=")) << r.out;

  // In Chinese, and for members of the wrong type too; the first reset's
  // copy stays and this one gets a name of its own.
  testenv::WriteFile(Dir() + "/language.ini", "[Config]\r\nLanguage=0\r\n");
  testenv::WriteFile(file, "{\"config\": [], \"ipconfig\": {\"IP\": \"10.0.0.5\", \"Port\": 9200}}");
  r = probe::Run(LUMORA_STARTUP_PROBE, {}, {"LUMORA_PROBE_EXIT=0"});
  EXPECT_TRUE(Has(r.out, "box=提示|设置文件无法读取，已恢复为默认设置：\n" + file + "\n原文件已保存为：\n" + file + ".bak.1\n"))
      << r.out;
  EXPECT_EQ(testenv::ReadFile(file + ".bak.1"), "{\"config\": [], \"ipconfig\": {\"IP\": \"10.0.0.5\", \"Port\": 9200}}");
  EXPECT_EQ(testenv::ReadFile(file + ".bak"), "{\"config\": 300");
}

// Writes a crash cut off leave their temporary files; the next start
// removes those of the folders the program writes. Other names, files of a
// process that still runs (pid 1) and other folders stay.
TEST(StartUp, TemporaryFilesLeftByACrashGoAtTheNextStart) {
  for (const char* folder : {"FunctionDescription", "Prnlog", "jobs"}) fs::create_directory(Dir() + "/" + folder);
  testenv::WriteFile(Dir() + "/language.ini", "[Config]\r\nLanguage=1\r\n");
  const std::vector<std::string> left = {"LumoraSetting.json.tmp99999999.0",
                                         "FunctionDescription/FunctionDescription.json.tmp99999999.3",
                                         "Prnlog/printcfg.cfg.tmp99999999.12"};
  const std::vector<std::string> kept = {"language.ini.tmp1.0", "notes.tmp99999999", "jobs/a.prn.tmp99999999.0"};
  for (const std::string& name : left) testenv::WriteFile(Dir() + "/" + name, "cut off");
  for (const std::string& name : kept) testenv::WriteFile(Dir() + "/" + name, "other");
  const probe::Result r = probe::Run(LUMORA_STARTUP_PROBE, {}, {"LUMORA_PROBE_EXIT=0"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string log = testenv::ReadFile(Dir() + "/Prnlog/lumora.log");
  for (const std::string& name : left) {
    EXPECT_FALSE(fs::exists(Dir() + "/" + name)) << name;
    EXPECT_TRUE(Has(log, name + ": removed, a temporary file left by a write that never ended\n")) << name << "\n" << log;
  }
  for (const std::string& name : kept) EXPECT_EQ(testenv::ReadFile(Dir() + "/" + name), "other") << name;
}

// The help-text folder is the installation's: without it nothing is
// written and no failed write is logged.
TEST(StartUp, AMissingHelpTextFolderIsNoFailedWrite) {
  testenv::WriteFile(Dir() + "/language.ini", "[Config]\r\nLanguage=0\r\n");
  const probe::Result r = probe::Run(LUMORA_STARTUP_PROBE, {}, {"LUMORA_PROBE_EXIT=0"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "help0=set\n"));
  EXPECT_FALSE(fs::exists(Dir() + "/FunctionDescription"));
  ASSERT_TRUE(fs::exists(Dir() + "/Prnlog/lumora.log"));
  const std::string log = testenv::ReadFile(Dir() + "/Prnlog/lumora.log");
  EXPECT_FALSE(Has(log, "FunctionDescription")) << log;
}

}  // namespace
