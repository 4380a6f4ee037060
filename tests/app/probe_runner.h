// Runs a probe program copied into the test's folder (so that "crashes"
// is made beside it) with that folder as its working folder.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_env.h"

namespace probe {

// exitCode stays -1 unless the probe exited normally, and signal stays 0 unless a signal ended it.
// out and err hold the probe's whole standard output and standard error text.
struct Result {
  bool exited = false;
  int exitCode = -1;
  int signal = 0;
  std::string out;
  std::string err;
};

inline Result Run(const std::string& program, const std::vector<std::string>& args,
                  const std::vector<std::string>& env = {}) {
  namespace fs = std::filesystem;
  const std::string dir = testenv::TempDir();
  const std::string copy = dir + "/" + fs::path(program).filename().string();
  fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
  const std::string outPath = dir + "/probe.out";
  const std::string errPath = dir + "/probe.err";

  // Only these variables and the caller's extras reach the probe. Extras are appended after these,
  // so a caller repeating a name adds a second entry rather than replacing the first.
  std::vector<std::string> envs = {"QT_QPA_PLATFORM=offscreen", "LUMORA_SYSTEM_ROOT=" + dir,
                                   "HOME=" + dir, "PATH=/usr/bin:/bin"};
  envs.insert(envs.end(), env.begin(), env.end());
  std::vector<char*> argv{const_cast<char*>(copy.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  // envp points into the strings owned by envs, which live until Run returns and so outlast
  // execve.
  for (std::string& e : envs) envp.push_back(e.data());
  envp.push_back(nullptr);

  // O_CLOEXEC closes these descriptors on exec, but the dup2 copies on 1 and 2 do not carry the
  // flag, so the probe keeps its output files.
  const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out, 1);
    ::dup2(err, 2);
    // 126 marks a failed chdir and 127 a failed execve, so an exited result with either code means
    // the probe itself never ran.
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::execve(copy.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out);
  ::close(err);
  Result result;
  int status = 0;
  // A liveness bound for a loaded machine: a probe that hangs is killed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // Polling with WNOHANG every 10 ms, rather than blocking, lets the loop check the 120 s
  // deadline.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // After the SIGKILL the status reports the signal, so exited is false, exitCode is -1 and signal
  // is 9.
  result.exited = WIFEXITED(status);
  result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  result.out = testenv::ReadFile(outPath);
  result.err = testenv::ReadFile(errPath);
  fs::remove(outPath);
  fs::remove(errPath);
  return result;
}

}  // namespace probe
