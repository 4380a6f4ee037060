// The log-only command runner and how the program chooses it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/settings/log.h"
#include "platform/command_runner.h"
#include "tests/support/test_env.h"

namespace {

using Argv = std::vector<std::string>;

// Plain arguments are joined by single spaces; an argument that is empty or holds a space, a shell
// character, a quote or a non-ASCII character is put in single quotes, so each argument in the
// line can be told apart.
TEST(LogOnlyRunnerTest, DescribesEachArgumentUnambiguously) {
  const struct {
    Argv argv;
    // The expected log text for that argv.
    const char* line;
  } cases[] = {
      {{"ip", "neigh", "replace", "192.168.1.3", "lladdr", "00:1a:2b:3c:4d:5e", "dev", "eth0", "nud", "permanent"},
       "ip neigh replace 192.168.1.3 lladdr 00:1a:2b:3c:4d:5e dev eth0 nud permanent"},
      {{"ip", "addr", "replace", "192.168.1.100/24", "dev", "enp3s0"}, "ip addr replace 192.168.1.100/24 dev enp3s0"},
      {{"sh", "-c", "echo a; rm -rf /"}, "sh -c 'echo a; rm -rf /'"},
      {{"x", ""}, "x ''"},
      {{"it's"}, "'it'\\''s'"},
      {{"a\nb", "a\\b", "tab\there"}, "'a\\x0ab' 'a\\x5cb' 'tab\\x09here'"},
      {{"以太网"}, "'以太网'"},
      {{}, ""},
  };
  // Describe is static, so no runner or log is needed; an empty argv gives an empty line.
  for (const auto& c : cases) EXPECT_EQ(platform::LogOnlyRunner::Describe(c.argv), c.line);
}

// InitLog must come before the runs so the lines also reach the engine log file, and CloseLog
// before that file is read back.
TEST(LogOnlyRunnerTest, RunsNothingAnswersZeroAndWritesTheEngineLog) {
  InitLog();
  const std::string marker = testenv::TempDir() + "/ran";
  platform::LogOnlyRunner runner;
  // Starts non-empty so the test proves Run clears the output rather than leaving it alone.
  std::string out = "stale";
  testing::internal::CaptureStderr();
  EXPECT_EQ(runner.Run({"touch", marker}, &out), 0);
  EXPECT_EQ(runner.Run({"ip", "link", "set", "dev", "eth 0", "mtu", "1500"}, nullptr), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  CloseLog();
  EXPECT_EQ(out, "");
  // The marker file is the proof: had touch really run, it would exist.
  EXPECT_NE(::access(marker.c_str(), F_OK), 0) << "the command ran";
  const std::string first = "not run (LUMORA_COMMAND_RUNNER=log): touch " + marker;
  // The argument "eth 0" holds a space, so Describe quotes it.
  const std::string second = "not run (LUMORA_COMMAND_RUNNER=log): ip link set dev 'eth 0' mtu 1500";
  // Each skipped command gives one stderr line with the "[Command runner]" prefix.
  EXPECT_EQ(err, "[Command runner] " + first + "\n[Command runner] " + second + "\n");
  // The same two lines reach the engine log under Prnlog, with "Command runner: " as their prefix.
  EXPECT_EQ(testenv::ReadFile(testenv::TempDir() + "/Prnlog/lumora.log"),
            "Command runner: " + first + "\nCommand runner: " + second + "\n");
}

// Runner() reads the variable once, so each case runs in a fresh copy of
// this test program (the death-test child), which exits with the status
// the runner answered: 7 from the real shell, 0 from the log-only runner.
[[noreturn]] void ExitWith(int status) {
  ::rmdir(testenv::TempDir().c_str());  // the child never reaches the test's clean-up
  // std::_Exit skips destructors and atexit handlers, so the status the runner answered reaches
  // EXPECT_EXIT unchanged.
  std::_Exit(status);
}

// The variable is set or cleared before this child's first Runner() call; exit code 7 shows the
// shell really ran the command, and 0 shows it was only logged.
void RunExitSevenUnder(const char* value) {
  if (value)
    ::setenv("LUMORA_COMMAND_RUNNER", value, 1);
  else
    ::unsetenv("LUMORA_COMMAND_RUNNER");
  ExitWith(platform::Runner().Run({"sh", "-c", "exit 7"}, nullptr));
}

TEST(CommandRunnerChoiceTest, OnlyTheValueLogChoosesTheLogOnlyRunner) {
  // The threadsafe style starts the child as a fresh run of this program, so no runner has been
  // chosen in it yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunExitSevenUnder("log"), testing::ExitedWithCode(0),
              "\\[Command runner\\] not run \\(LUMORA_COMMAND_RUNNER=log\\): sh -c 'exit 7'");
  // Only the exact value "log" counts: the unset variable, empty text, another case, a trailing
  // space and other words all pick the real runner; the empty pattern accepts any stderr.
  for (const char* value : {static_cast<const char*>(nullptr), "", "LOG", "log ", "process", "0"})
    EXPECT_EXIT(RunExitSevenUnder(value), testing::ExitedWithCode(7), "") << (value ? value : "(unset)");
}

void RecorderOverridesLog() {
  ::setenv("LUMORA_COMMAND_RUNNER", "log", 1);
  platform::RecordingRunner recorder;
  // The test runner is set while the variable says "log", so the first Run must go to the
  // recorder.
  platform::SetRunnerForTests(&recorder);
  const int first = platform::Runner().Run({"ip", "link", "show"}, nullptr);
  platform::SetRunnerForTests(nullptr);
  const bool recorded = recorder.calls == std::vector<Argv>{{"ip", "link", "show"}};
  // Without the recorder the variable's choice is back.
  const bool logOnly = dynamic_cast<platform::LogOnlyRunner*>(&platform::Runner()) != nullptr;
  // The parent sees only the exit status, so all three checks fold into 0 for success and 3 for
  // any failure.
  ExitWith(first == 0 && recorded && logOnly ? 0 : 3);
}

TEST(CommandRunnerChoiceTest, TestRunnerStillOverridesTheVariable) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RecorderOverridesLog(), testing::ExitedWithCode(0), "");
}

}  // namespace
