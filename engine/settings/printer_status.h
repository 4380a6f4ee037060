// The printer's state as the main window's status display reads it: the
// state text index, the maintenance index and an error with its two texts.
// Nothing in the engine fills it, so it holds zeros for the whole run and the
// display shows the idle state.
#pragma once
#include <cstdint>

struct PrinterStatus {
  uint8_t printState;      // index of the state text, 0 to 9
  uint8_t maintenance;     // 0, or 1 while the heads are cleaned
  uint16_t errorCode;
  uint16_t errorKind;
  char errorText[2][64];
};

extern PrinterStatus PrinterStatusRecord;
