#include "platform/command_runner.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {
std::atomic<CommandRunner*> g_testRunner{nullptr};
}

CommandRunner& Runner() {
  static ProcessRunner real;
  CommandRunner* r = g_testRunner.load(std::memory_order_acquire);
  return r ? *r : real;
}

void SetRunnerForTests(CommandRunner* runner) { g_testRunner.store(runner, std::memory_order_release); }

int ProcessRunner::Run(const std::vector<std::string>& argv, std::string* output) {
  if (output) output->clear();
  if (argv.empty() || argv[0].empty()) return -1;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return -1;
  }
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::dup2(pipeFds[1], STDERR_FILENO);
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
    if (n > 0) {
      if (output) output->append(buf, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (!WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int RecordingRunner::Run(const std::vector<std::string>& argv, std::string* output) {
  calls.push_back(argv);
  if (output) output->clear();
  return reply ? reply(argv, output) : 0;
}

}  // namespace platform
