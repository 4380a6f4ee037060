#include "platform/command_runner.h"

#include <atomic>
#include <cerrno>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/message.h"

namespace platform {
namespace {
std::atomic<CommandRunner*> g_testRunner{nullptr};
}

CommandRunner& Runner() {
  static ProcessRunner real;
  static LogOnlyRunner logOnly;
  static CommandRunner* const chosen = [] {
    const char* v = std::getenv("LUMORA_COMMAND_RUNNER");
    return v && std::strcmp(v, "log") == 0 ? static_cast<CommandRunner*>(&logOnly) : &real;
  }();
  CommandRunner* r = g_testRunner.load(std::memory_order_acquire);
  return r ? *r : *chosen;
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
  const auto deadline = std::chrono::steady_clock::now() + limit_;
  char buf[4096];
  int status = 0;
  bool reaped = false;
  bool open = true;
  for (;;) {
    if (!reaped) {
      const pid_t r = ::waitpid(pid, &status, WNOHANG);
      if (r == pid) {
        reaped = true;
      } else if (r < 0 && errno != EINTR) {
        ::close(pipeFds[0]);
        return -1;
      }
    }
    if (reaped && !open) break;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    const int step = static_cast<int>(std::min<long long>(left.count(), 20));
    if (!open) {
      ::poll(nullptr, 0, step);
      continue;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, step);
    if (ready < 0 && errno != EINTR) {
      open = false;
    } else if (ready > 0) {
      const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
      if (n > 0) {
        if (output) output->append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        open = false;
      }
    } else if (ready == 0 && reaped) {
      break;  // the child has ended; a descendant holding the pipe is not waited for
    }
  }
  ::close(pipeFds[0]);
  if (!reaped) {
    // Over its time: this child alone is ended, by its id.
    if (::waitpid(pid, &status, WNOHANG) != pid) {
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
      }
      if (output) output->append("killed after its time limit\n");
      return -1;
    }
  }
  if (!WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string LogOnlyRunner::Describe(const std::vector<std::string>& argv) {
  static const char kHex[] = "0123456789abcdef";
  std::string line;
  for (size_t i = 0; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    if (i > 0) line += ' ';
    bool plain = !a.empty();
    for (const char c : a) {
      const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      if (!alnum && (c == '\0' || !std::strchr("_./:=@%+,-", c))) plain = false;
    }
    if (plain) {
      line += a;
      continue;
    }
    line += '\'';
    for (const char c : a) {
      const auto u = static_cast<unsigned char>(c);
      if (c == '\'') {
        line += "'\\''";
      } else if (u < 0x20 || u == 0x7f || c == '\\') {
        line += "\\x";
        line += kHex[u >> 4];
        line += kHex[u & 15];
      } else {
        line += c;
      }
    }
    line += '\'';
  }
  return line;
}

int LogOnlyRunner::Run(const std::vector<std::string>& argv, std::string* output) {
  if (output) output->clear();
  const std::string line = "not run (LUMORA_COMMAND_RUNNER=log): " + Describe(argv);
  std::fprintf(stderr, "[Command runner] %s\n", line.c_str());
  WriteToMessageLog(line, "Command runner");
  return 0;
}

int RecordingRunner::Run(const std::vector<std::string>& argv, std::string* output) {
  std::lock_guard<std::mutex> guard(mutex_);
  calls.push_back(argv);
  if (output) output->clear();
  return reply ? reply(argv, output) : 0;
}

}  // namespace platform
