// Pass process dispatch: picks the pass process of the current job for each
// layer sub-pass, runs it over the eight pass buffers, reverses the rows for
// paper-reverse printing and advances the pass counter.
#pragma once
#include <cstdint>

#include "engine/passes/pass_setup.h"

// The two argument lists of a pass process: all eight pass buffers (K, C,
// M, Y, LC, LM, W, V), or the first six; then the job's soften table and
// the pass record.
using PassProcess10 = void (*)(uint8_t* K, uint8_t* C, uint8_t* M, uint8_t* Y, uint8_t* LC,
                               uint8_t* LM, uint8_t* W, uint8_t* V, uint8_t* softenTable,
                               PassInfo* info);
using PassProcess8 = void (*)(uint8_t* K, uint8_t* C, uint8_t* M, uint8_t* Y, uint8_t* LC,
                              uint8_t* LM, uint8_t* softenTable, PassInfo* info);

// The process the dispatcher runs for a pass record, with the log line it
// writes first (nullptr: none). Exactly one of run10/run8 is set, or
// neither when the record has no process (print mode 1 with more than one
// pass per row).
struct PassProcessChoice {
  const char* name;
  const char* logLine;
  bool rwLine;  // "@@Zorn_HighResolutionTrue1PassProcess_RW\n" goes first
  PassProcess10 run10;
  PassProcess8 run8;
};

// True when every pass process a job of the print mode may run reads each
// strip line only as its even or its odd dots (the job's two dot-split
// tables) or checks the whole line for blank: the modes of 720 dpi across.
bool Zorn_PassesReadDotHalves(uint8_t passmode);

// Count of dispatcher calls since the program started (shown in the log).
extern uint32_t g_passnum;

PassProcessChoice Zorn_SelectPassProcess(const PassInfo* info);

void PassProcessDispatch(uint8_t* K, uint8_t* C, uint8_t* M, uint8_t* Y, uint8_t* LC,
                         uint8_t* LM, uint8_t* W, uint8_t* V, uint8_t* softenTable,
                         PassInfo* info);

// Reverses the row order of the pass buffers of the job's colours (for the
// paper running backwards). `firstRow` is the first row of the half that
// the current call wrote (0, or `nozzles` on the second call of modes 5, 6
// and 9).
void Zorn_ProcessInverseData(uint8_t* K, uint8_t* C, uint8_t* M, uint8_t* Y, uint8_t* LC,
                             uint8_t* LM, uint8_t* W, uint8_t* V, PassInfo* info,
                             uint32_t firstRow = 0);

// Job set-up check: can the pass processes print a job of this print mode,
// pass count, resolution, nozzle rows and colours? 1 when they can; 0 after
// a log line and the message box "<reason>" titled "Error", so the job
// start refuses the job before any pass is made.
int Zorn_CheckPassJob(uint8_t passmode, uint32_t pass, uint32_t ydpi, uint32_t nozzledpi,
                      uint32_t nozzles, uint32_t colors);
// The same for a given channel configuration and printing head count (the
// job start's, from its copy of the settings); the form above asks the live
// settings.
int Zorn_CheckPassJobOf(uint8_t passmode, uint32_t pass, uint32_t ydpi, uint32_t nozzledpi, uint32_t nozzles,
                        uint32_t colors, uint8_t chanConfig, uint8_t headCount);

// The pass processes.
void Zorn_HighResolutionTrue2PassProcess(uint8_t* K, uint8_t* C, uint8_t* M, uint8_t* Y,
                                         uint8_t* LC, uint8_t* LM, uint8_t* W, uint8_t* V,
                                         uint8_t* softenTable, PassInfo* info);
void ZornTrue1PassProcess(uint8_t* K, uint8_t* C, uint8_t* M, uint8_t* Y, uint8_t* LC,
                          uint8_t* LM, uint8_t* softenTable, PassInfo* info);

#define LUMORA_PASS_PROCESS_10(name)                                                          \
  void name(uint8_t* K, uint8_t* C, uint8_t* M, uint8_t* Y, uint8_t* LC, uint8_t* LM,        \
            uint8_t* W, uint8_t* V, uint8_t* softenTable, PassInfo* info)
#define LUMORA_PASS_PROCESS_8(name)                                                           \
  void name(uint8_t* K, uint8_t* C, uint8_t* M, uint8_t* Y, uint8_t* LC, uint8_t* LM,        \
            uint8_t* softenTable, PassInfo* info)

LUMORA_PASS_PROCESS_8(Zorn_HighResolutionTrue1PassProcess_DX5);
LUMORA_PASS_PROCESS_10(Zorn_HighResolutionTrue1PassProcess_White);
LUMORA_PASS_PROCESS_10(Zorn_HighResolutionTrue1PassProcess_Normal);
LUMORA_PASS_PROCESS_8(Zorn_HighResolutionTrue1PassProcess_Table);
LUMORA_PASS_PROCESS_8(Zorn_HighResolutionTrue1PassProcess_TableWindow);
LUMORA_PASS_PROCESS_8(Zorn_HighXDPIResolution1PassProcess_Table_DX5);
LUMORA_PASS_PROCESS_8(Zorn_HighXDPIResolution1PassProcess_Table);
LUMORA_PASS_PROCESS_8(Zorn_HighXDPIResolution1PassProcess_Normal);
LUMORA_PASS_PROCESS_8(Zorn_HighYDPIResolutionTrue1PassProcess_Table_DX5);
LUMORA_PASS_PROCESS_8(Zorn_HighYDPIResolutionTrue1PassProcess_Table);
LUMORA_PASS_PROCESS_8(Zorn_HighYDPIResolutionTrue1PassProcess);
LUMORA_PASS_PROCESS_10(Zorn_HighSpeedPassProcess_RW);
LUMORA_PASS_PROCESS_8(Zorn_High_YDPI_High_PassProcess);
LUMORA_PASS_PROCESS_8(Zorn_High_YDPI_High_PassProcessCopy);
LUMORA_PASS_PROCESS_8(Zorn_HighSpeedTrue1PassProcess_White);
LUMORA_PASS_PROCESS_10(Zorn_HighSpeedTrue1PassProcess_TableWhite);
LUMORA_PASS_PROCESS_10(Zorn_HighSpeedTrue1PassProcess_Normal);
LUMORA_PASS_PROCESS_8(Zorn_HighSpeedTrue1PassProcess_Table);
LUMORA_PASS_PROCESS_8(Zorn_HighSpeedTrue1PassProcess_TableWindow);

// Members that nothing selects.
LUMORA_PASS_PROCESS_8(Zorn_HighSpeedTrue1PassProcess);
LUMORA_PASS_PROCESS_8(Zorn_HighSpeedTrue1PassProcess_Tav);
LUMORA_PASS_PROCESS_8(Zorn_HighXDPIResolution1PassProcess_Table180);
LUMORA_PASS_PROCESS_8(Zorn_HighYDPIResolutionTrue1PassProcess_Table180);
// The masking step of the high-speed skip path: the two-pass masking over
// the one-pass output buffers (leaves shiftdots and passsec to its caller).
LUMORA_PASS_PROCESS_10(Zorn_HighPassProcess);
