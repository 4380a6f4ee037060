#include "app/crash_handler.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Everything the handler needs is ready before a crash: it must not allocate.
char g_dumpFolder[4096];
char g_dumpFile[4200];
char g_dumpId[64];
std::atomic<bool> g_handling{false};
alignas(16) char g_altStack[64 * 1024];

// False when not every byte was written (a full disk).
bool WriteText(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(fd, text, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteNumber(int fd, unsigned long long value, int base) {
  char digits[32];
  int i = sizeof digits - 1;
  digits[i] = '\0';
  do {
    digits[--i] = "0123456789abcdef"[value % static_cast<unsigned>(base)];
    value /= static_cast<unsigned>(base);
  } while (value && i > 0);
  return WriteText(fd, digits + i);
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

void OnCrash(int sig, siginfo_t* info, void*) {
  if (!g_handling.exchange(true)) {
    // A new file of its own name, so no earlier report can be harmed; it
    // is written with async-signal-safe calls only (the program's checked
    // write allocates). A report cut short is removed, never claimed.
    const int fd = ::open(g_dumpFile, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool written = fd >= 0;
    if (fd >= 0) {
      written = WriteText(fd, "signal ") && WriteNumber(fd, static_cast<unsigned>(sig), 10) &&
                WriteText(fd, " (") && WriteText(fd, SignalName(sig)) && WriteText(fd, ")\nfault address 0x") &&
                WriteNumber(fd, reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr), 16) &&
                WriteText(fd, "\nthread ") && WriteNumber(fd, static_cast<unsigned long long>(::gettid()), 10) &&
                WriteText(fd, "\nback-trace:\n");
      if (written) {
        void* frames[64];
        const int count = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, count, fd);
        written = ::fsync(fd) == 0;
      }
      if (::close(fd) != 0) written = false;
      if (!written) ::unlink(g_dumpFile);
    }
    WriteText(STDERR_FILENO, written ? "Succeed to write minidump" : "Failed to write minidump");
    WriteText(STDERR_FILENO, ", dump path: ");
    WriteText(STDERR_FILENO, g_dumpFolder);
    WriteText(STDERR_FILENO, "/");
    WriteText(STDERR_FILENO, g_dumpId);
    WriteText(STDERR_FILENO, "\n");
  }
  // Die by the same signal, as without the handler.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  ::sigaction(sig, &dfl, nullptr);
  ::raise(sig);
}
}  // namespace

bool SetDumpPath(const QString& path) {
  QString folder = path;
  if (QFileInfo(path).isRelative()) folder = QCoreApplication::applicationDirPath() + "/" + path;
  folder = QDir::cleanPath(folder);
  if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
    qDebug("Failed to set dump path which not exists: %s", qUtf8Printable(folder));
    return false;
  }
  const QByteArray id = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
  const QByteArray dir = folder.toUtf8();
  const QByteArray file = dir + "/" + id + ".dmp";
  if (static_cast<size_t>(file.size()) >= sizeof g_dumpFile) return false;
  std::memcpy(g_dumpFolder, dir.constData(), static_cast<size_t>(dir.size()) + 1);
  std::memcpy(g_dumpId, id.constData(), static_cast<size_t>(id.size()) + 1);
  std::memcpy(g_dumpFile, file.constData(), static_cast<size_t>(file.size()) + 1);

  // The first back-trace loads what it needs; in the handler it must not.
  void* warm[4];
  ::backtrace(warm, 4);

  stack_t stack{};
  stack.ss_sp = g_altStack;
  stack.ss_size = sizeof g_altStack;
  ::sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = OnCrash;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int sig : kSignals) ::sigaction(sig, &action, nullptr);
  return true;
}
