// Runs external commands as argument vectors, never through a shell, so no
// address or adapter name can change what runs. Tests swap in a recorder.
#pragma once
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // Runs argv[0] (looked up on PATH) with the given arguments and waits for
  // it. Returns its exit status, or -1 when it could not be started or was
  // killed by a signal. Standard output and error are collected in `output`.
  virtual int Run(const std::vector<std::string>& argv, std::string* output) = 0;
};

// The runner the program uses: the one a test installed, else the
// log-only runner when the environment variable LUMORA_COMMAND_RUNNER is
// exactly "log" (read once, at the first call), else the real one. The demo
// and the whole-program tests set it so that nothing they do changes this
// machine's network.
CommandRunner& Runner();
void SetRunnerForTests(CommandRunner* runner);

class ProcessRunner final : public CommandRunner {
 public:
  // A command still running after `limit` is killed (that child, by its
  // id) and counts as failed (-1): a hung tool never holds the caller.
  explicit ProcessRunner(std::chrono::milliseconds limit = std::chrono::milliseconds(30000)) : limit_(limit) {}
  int Run(const std::vector<std::string>& argv, std::string* output) override;

 private:
  std::chrono::milliseconds limit_;
};

// Runs nothing: writes each argument vector to standard error and to the
// log, and answers 0 with empty output, as if the command had succeeded.
class LogOnlyRunner final : public CommandRunner {
 public:
  int Run(const std::vector<std::string>& argv, std::string* output) override;
  // The argument vector as one line: arguments apart by spaces, any that is
  // empty or holds other than plain characters in single quotes, control
  // bytes as \xNN, so the line shows exactly what would have run.
  static std::string Describe(const std::vector<std::string>& argv);
};

// Records every call; answers with `reply` when set, else with 0. Calls
// from several threads are taken one at a time.
class RecordingRunner final : public CommandRunner {
 public:
  int Run(const std::vector<std::string>& argv, std::string* output) override;
  std::vector<std::vector<std::string>> calls;
  std::function<int(const std::vector<std::string>&, std::string*)> reply;

 private:
  std::mutex mutex_;
};

}  // namespace platform
