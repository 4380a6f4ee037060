// The values of the job being printed that the job commands and the swath
// frames carry: resolution codes, pass count, command flag, vertical mode
// code, colours, the whole paper feed, and a swath's print area and length.
// The job start computes them above the link, which never calls it: the
// engine installs its readers here as it loads
// (engine/pipeline/engine_hooks.cpp), before any of its code runs. A read
// made before that aborts with a message rather than sending a wrong frame.
#pragma once
#include <cstdint>

struct JobValueReaders {
  uint8_t (*xResCode)();    // Zorn_GetXResCode
  uint8_t (*yResCode)();    // Zorn_GetYResCode
  uint8_t (*passNum)();     // Zorn_GetJobPassNum
  uint8_t (*cmdFlag)();     // Zorn_GetCmdFlag
  uint16_t (*vsdCode)();    // Zorn_GetVsdCode
  uint8_t (*colors)();      // Zorn_GetCmdColors
  uint32_t (*allSteps)();   // Zorn_CalcAllSteps
  uint32_t (*printArea)(uint32_t swaths);    // Zorn_GetPrintArea
  uint16_t (*printLength)(uint32_t swaths);  // Zorn_GetPrintLength
};

void SetJobValueReaders(const JobValueReaders& readers);
// The installed readers; aborts when none are.
const JobValueReaders& JobValues();
