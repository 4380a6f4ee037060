// Runs external commands as argument vectors, never through a shell, so no
// address or adapter name can change what runs. Tests swap in a recorder.
#pragma once
#include <functional>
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

// The runner the program uses: the real one unless a test installed another.
CommandRunner& Runner();
void SetRunnerForTests(CommandRunner* runner);

class ProcessRunner final : public CommandRunner {
 public:
  int Run(const std::vector<std::string>& argv, std::string* output) override;
};

// Records every call; answers with `reply` when set, else with 0.
class RecordingRunner final : public CommandRunner {
 public:
  int Run(const std::vector<std::string>& argv, std::string* output) override;
  std::vector<std::vector<std::string>> calls;
  std::function<int(const std::vector<std::string>&, std::string*)> reply;
};

}  // namespace platform
