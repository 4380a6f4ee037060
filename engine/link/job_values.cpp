#include "engine/link/job_values.h"

#include <cstdio>
#include <cstdlib>

namespace {
JobValueReaders g_readers = {};
bool g_installed = false;
}  // namespace

void SetJobValueReaders(const JobValueReaders& readers) {
  g_readers = readers;
  g_installed = true;
}

const JobValueReaders& JobValues() {
  if (!g_installed) {
    std::fputs("The job value readers of the link are not installed\n", stderr);
    std::abort();
  }
  return g_readers;
}
