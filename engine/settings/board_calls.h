// What the settings code asks of the board: settings updates, multi-head
// parameters, keypad commands, voltage wave tables and the keep-moving
// carriage commands. The settings lie below the link and never call it
// directly: the engine installs the link's routines here as it loads
// (engine/pipeline/engine_hooks.cpp), before any of its code runs. A call
// made before that aborts with a message rather than doing nothing.
#pragma once
#include <cstdint>

#include "engine/settings/voltage_wave_table.h"

struct SettingsBoardCalls {
  int (*updateParaMode)(uint8_t subMode);                 // UL_UpdateParaMode
  int (*saveOrGetMulHeadPara)(uint8_t subMode, uint8_t item);  // SaveOrGetMulHeadPara
  int (*keyPadCmd)(uint8_t command, uint16_t group, uint16_t code, uint16_t value);  // DoPCKeyPadCmd
  int (*sendVDataArray)(const VDATA_ARRAY& table, char headType);  // SendVDataArray
  int (*carLeftMove)();   // SendCarLeftMoveCmd
  int (*carRightMove)();  // SendCarRightMoveCmd
  int (*auxMoveA)();      // SendAuxMoveCmdA
  int (*auxMoveB)();      // SendAuxMoveCmdB
};

void SetSettingsBoardCalls(const SettingsBoardCalls& calls);
// The installed calls; aborts when none are.
const SettingsBoardCalls& SettingsBoard();
