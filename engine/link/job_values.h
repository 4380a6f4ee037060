// The values of the job being printed that the job commands and the swath
// frames carry: head choice, resolution codes, pass count, command flag,
// vertical mode code, colours, the board's firmware version, the paper
// step, the whole paper feed, and a swath's print area and length. They
// come from the job's plan and the records the job start wrote from it, so
// a setting the window changes once the job started never reaches the
// job's commands. The job start computes them above the link, which never
// calls it: the engine installs its readers here as it loads
// (engine/pipeline/engine_hooks.cpp), before any of its code runs. A read
// made before that aborts with a message rather than sending a wrong frame.
#pragma once
#include <cstdint>

// PRINT_START's paper feed as the job start decided it.
struct JobFeed {
  uint32_t word = 0;          // bytes 16-19: the feed with its two flags
  uint32_t steps = 0;         // the paper's whole feed alone (0 without ysame)
  bool ySame = false;         // the whole feed is sent with PRINT_START
  bool paperReverse = false;  // paper-reverse order (bit 31 with ysame)
};

struct JobValueReaders {
  uint8_t (*xResCode)();     // Zorn_GetXResCode
  uint8_t (*yResCode)();     // Zorn_GetYResCode
  uint8_t (*passNum)();      // Zorn_GetJobPassNum
  uint8_t (*cmdFlag)();      // Zorn_GetCmdFlag
  uint16_t (*vsdCode)();     // Zorn_GetVsdCode
  uint8_t (*colors)();       // Zorn_GetCmdColors
  uint8_t (*headSel)();      // Zorn_GetJobHeadSel: the heads the job prints with
  uint16_t (*carVersion)();  // Zorn_GetJobCarVersion: the board's firmware version
  uint16_t (*stepPara)();    // Zorn_GetJobStepPara: the paper step of the job's pass count
  JobFeed (*feed)();         // Zorn_GetJobFeed
  uint32_t (*printArea)(uint32_t swaths);    // Zorn_GetPrintArea
  uint16_t (*printLength)(uint32_t swaths);  // Zorn_GetPrintLength
};

void SetJobValueReaders(const JobValueReaders& readers);
// The installed readers; aborts when none are.
const JobValueReaders& JobValues();
