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
#include <spawn.h>
#include <sys/syscall.h>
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

namespace {

// Starts argv[0] (looked up on PATH) with standard output and error into
// `outFd` and standard input from /dev/null. The child shares the caller's
// memory until it runs the program (no copy of the page tables, and no
// write fault afterwards on every page the caller had). Returns its id, or
// -1 with `*startFailure` the run's result: 127 when there is no such
// program to run (as a shell says), -1 when no process could be made.
pid_t Spawn(const std::vector<std::string>& argv, int outFd, int* startFailure) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (::posix_spawn_file_actions_init(&actions) != 0) {
    *startFailure = -1;
    return -1;
  }
  ::posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  ::posix_spawn_file_actions_adddup2(&actions, outFd, STDERR_FILENO);
  ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (rc == 0) return pid;
  switch (rc) {
    case ENOENT: case EACCES: case ENOEXEC: case ENOTDIR: case ELOOP: case ENAMETOOLONG: case EPERM:
      *startFailure = 127;
      break;
    default:
      *startFailure = -1;
      break;
  }
  return -1;
}

// A descriptor that becomes readable when the child ends, or -1 where the
// system has none (the wait then looks every few milliseconds).
int ExitDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  const long fd = ::syscall(SYS_pidfd_open, pid, 0);
  return fd >= 0 ? static_cast<int>(fd) : -1;
#else
  (void)pid;
  return -1;
#endif
}

}  // namespace

int ProcessRunner::Run(const std::vector<std::string>& argv, std::string* output) {
  if (output) output->clear();
  if (argv.empty() || argv[0].empty()) return -1;

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  int startFailure = -1;
  const pid_t pid = Spawn(argv, pipeFds[1], &startFailure);
  ::close(pipeFds[1]);
  if (pid < 0) {
    ::close(pipeFds[0]);
    return startFailure;
  }
  const int exitFd = ExitDescriptor(pid);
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
        if (exitFd >= 0) ::close(exitFd);
        return -1;
      }
    }
    if (reaped && !open) break;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    // Wakes on output, on the end of output and on the child's end; once
    // the child has ended, what it left in the pipe is read without waiting
    // (a descendant holding the pipe is not waited for).
    pollfd p[2];
    nfds_t n = 0;
    if (open) p[n++] = {pipeFds[0], POLLIN, 0};
    if (!reaped && exitFd >= 0) p[n++] = {exitFd, POLLIN, 0};
    int wait = static_cast<int>(std::min<long long>(left.count(), 1000));
    if (reaped) wait = 0;
    else if (exitFd < 0) wait = std::min(wait, 2);
    const int ready = ::poll(p, n, wait);
    if (ready < 0) {
      if (errno != EINTR) open = false;
      continue;
    }
    if (open && (p[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      const ssize_t got = ::read(pipeFds[0], buf, sizeof buf);
      if (got > 0) {
        if (output) output->append(buf, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        open = false;
      }
    } else if (ready == 0 && reaped) {
      break;
    }
  }
  ::close(pipeFds[0]);
  if (exitFd >= 0) ::close(exitFd);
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
