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

// The runner the program uses: the real one unless a test installed another.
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
