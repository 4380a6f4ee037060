/*
 * Runs a crash probe program once per signal and checks what its crash handler leaves. A run
 * should leave exactly one .dmp report under the test's temporary crashes folder, holding the
 * signal, fault address and back-trace. The probe's standard output should say whether the handler
 * was installed, and its standard error whether the report was written. Two further tests cover a
 * crashes path that cannot be made into a folder and a folder with no room.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "tests/app/probe_runner.h"
#include "tests/support/full_folder.h"
#include "tests/support/test_env.h"

namespace {
namespace fs = std::filesystem;

// The .dmp files in the crashes folder; empty when the folder does not exist.
std::vector<fs::path> Dumps() {
  std::vector<fs::path> dumps;
  const fs::path folder = fs::path(testenv::TempDir()) / "crashes";
  if (!fs::is_directory(folder)) return dumps;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".dmp") dumps.push_back(entry.path());
  return dumps;
}

struct CrashCase {
  const char* how;
  int signal;
  const char* name;
};

class CrashHook : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashHook, WritesOneReportNamingTheSignalAndDiesByIt) {
  const CrashCase c = GetParam();
  const probe::Result r = probe::Run(LUMORA_CRASH_PROBE, {c.how});
  EXPECT_EQ(r.signal, c.signal) << r.out << r.err;
  EXPECT_NE(r.out.find("installed=1"), std::string::npos);
  const auto dumps = Dumps();
  ASSERT_EQ(dumps.size(), 1u);
  const std::string report = testenv::ReadFile(dumps[0].string());
  // rfind at position 0 checks that the report begins with the signal line, such as "signal <n>
  // (SIGSEGV)" where n is the probe's exit signal.
  EXPECT_EQ(report.rfind("signal " + std::to_string(c.signal) + " (" + c.name + ")\n", 0), 0u) << report;
  EXPECT_NE(report.find("fault address 0x"), std::string::npos);
  EXPECT_NE(report.find("back-trace:\n"), std::string::npos);
  // The dump's file name without its extension is the id that the standard error line must end
  // with.
  const std::string id = dumps[0].stem().string();
  EXPECT_NE(r.err.find("Succeed to write minidump, dump path: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("/crashes/" + id + "\n"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashHook,
                         ::testing::Values(CrashCase{"segv", SIGSEGV, "SIGSEGV"},
                                           CrashCase{"segv-thread", SIGSEGV, "SIGSEGV"},
                                           CrashCase{"abort", SIGABRT, "SIGABRT"},
                                           CrashCase{"fpe", SIGFPE, "SIGFPE"}),
                         [](const auto& info) {
                           // Test names may not contain '-', so "segv-thread" becomes
                           // "segv_thread".
                           std::string n = info.param.how;
                           for (char& ch : n)
                             if (ch == '-') ch = '_';
                           return n;
                         });

TEST(CrashHookFolder, WhenTheFolderCannotBeMadeThereIsALineAndNoHandler) {
  // A plain file where the folder should be (also refuses root).
  std::ofstream(testenv::TempDir() + "/crashes") << "x";
  const probe::Result r = probe::Run(LUMORA_CRASH_PROBE, {"segv"});
  EXPECT_EQ(r.signal, SIGSEGV);
  EXPECT_NE(r.out.find("installed=0"), std::string::npos);
  EXPECT_NE(r.err.find("Failed to set dump path which not exists: " + testenv::TempDir() + "/crashes"),
            std::string::npos)
      << r.err;
  // No minidump line of either kind appears, because no handler was installed to claim or deny
  // one.
  EXPECT_EQ(r.err.find("minidump"), std::string::npos);
}

TEST(CrashHookFolder, AReportThatCannotBeWrittenIsNotClaimed) {
  testenv::FullFolder full(testenv::TempDir() + "/crashes");
  if (!full.mounted()) GTEST_SKIP() << full.skipReason();
  ASSERT_TRUE(full.Fill());
  const probe::Result r = probe::Run(LUMORA_CRASH_PROBE, {"segv"});
  EXPECT_EQ(r.signal, SIGSEGV);
  EXPECT_NE(r.out.find("installed=1"), std::string::npos);
  EXPECT_NE(r.err.find("Failed to write minidump, dump path: "), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Succeed"), std::string::npos) << r.err;
  // A failed write must also remove its partial file, not just report the failure.
  EXPECT_TRUE(Dumps().empty()) << "no empty report left behind";
}

}  // namespace
