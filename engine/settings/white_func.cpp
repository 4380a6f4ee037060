// The white-function settings file.
#include "engine/settings/white_func.h"

#include <cstring>

#include "engine/settings/setup_record.h"

WhiteFuncSettings g_WhiteFuncTemp = {};
WhiteFuncSettings g_WhiteFunc = {};

WhiteFuncSettings SnapshotWhiteFunc() {
  SetupRecordGuard guard;
  return g_WhiteFunc;
}

void ResetWhiteFuncForTest() {
  SetupRecordGuard guard;
  std::memset(&g_WhiteFuncTemp, 0, sizeof g_WhiteFuncTemp);
  std::memset(&g_WhiteFunc, 0, sizeof g_WhiteFunc);
}

void Zorn_LoadWhiteFuncConfig() {}
void SaveWhiteFuncConfig() {}
