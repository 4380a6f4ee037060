/*
 * Keeps the one installed set of board calls in a hook table, which settings code reads through
 * SettingsBoard.
 */
#include "engine/settings/board_calls.h"

#include "engine/settings/hook_table.h"

namespace {
HookTable<SettingsBoardCalls> g_calls("The settings' board calls");
}  // namespace

void SetSettingsBoardCalls(const SettingsBoardCalls& calls) { g_calls.Install(calls); }

const SettingsBoardCalls& SettingsBoard() { return g_calls.Get(); }
