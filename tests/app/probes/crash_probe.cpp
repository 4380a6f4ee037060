// Installs the crash hook and crashes the way argv[1] says: "segv",
// "segv-thread", "abort" or "fpe".
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/crash_handler.h"

namespace {
// volatile forces the null write and the division to happen at run time, so each fault really
// occurs.
volatile int g_zero = 0;
volatile int g_hundred = 100;
int* volatile g_null = nullptr;

void Crash(const char* how) {
  if (std::strcmp(how, "segv") == 0) *g_null = 1;
  if (std::strcmp(how, "abort") == 0) std::abort();
  if (std::strcmp(how, "fpe") == 0) std::printf("%d\n", g_hundred / g_zero);
  if (std::strcmp(how, "segv-thread") == 0) {
    std::thread worker([] { *g_null = 2; });
    worker.join();
  }
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool installed = SetDumpPath("crashes");
  // The line is flushed before any crash, because a crash skips the normal flush of stdout.
  std::printf("installed=%d\n", installed ? 1 : 0);
  std::fflush(stdout);
  if (argc > 1) Crash(argv[1]);
  // A missing or unknown argv[1] reaches this, so 3 tells the caller that no crash happened.
  return 3;
}
