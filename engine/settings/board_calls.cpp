#include "engine/settings/board_calls.h"

#include <cstdio>
#include <cstdlib>

namespace {
SettingsBoardCalls g_calls = {};
bool g_installed = false;
}  // namespace

void SetSettingsBoardCalls(const SettingsBoardCalls& calls) {
  g_calls = calls;
  g_installed = true;
}

const SettingsBoardCalls& SettingsBoard() {
  if (!g_installed) {
    std::fputs("The settings' board calls are not installed\n", stderr);
    std::abort();
  }
  return g_calls;
}
