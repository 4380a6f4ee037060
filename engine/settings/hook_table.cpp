/*
 * Prints which unfilled hook table was read, then aborts the process.
 */
#include "engine/settings/hook_table.h"

#include <cstdio>
#include <cstdlib>

void HookTableMissing(const char* name) {
  std::fprintf(stderr, "%s: not installed\n", name);
  std::abort();
}
