// The job's life on the mainboard: the print resolution record, the print
// mode and pass count, the values the job commands carry, and the job's
// creation (JOB_CREATE, PRINT_START) and end (PRINT_END).
#pragma once
#include <cstdint>

#include "engine/link/job_values.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/job_record.h"

struct UISetupPara;

// The job values kept for the job commands and the set-up.
struct PrintResolution {
  uint32_t XDPI;        // the job record's XDPI, never halved
  uint32_t YDPI;        // after the up-conversion
  uint8_t pass;         // first from the job record, then as decided
  uint8_t vsd;          // low byte of VsdMode of the job record
  uint8_t cmdFlag;      // cleared by the set-up
  uint8_t spare;
  uint32_t printWidth;  // the caller's Width
};
extern PrintResolution gPrintResolution;
// Pass forcing by YDPI; cleared at every job and set by nothing.
extern uint8_t gPassForce;

struct JobPlan;

// Opens the planned job on the board: the origin, the link, JOB_CREATE, the
// pass decision, PRINT_START.
bool Zorn_CreatePrintJob(const JobPlan& plan);
bool Zorn_EndJobOnBoard();
void Zorn_SetJobVsdInfo(const JobProp* job);
// Records a print resolution record as the job's (with its log line).
void Zorn_RecordJobResolution(const PrintResolution& resolution);
void Zorn_SetJobPass(UISetupPara* settings);
// The same decision as the plan made it.
void Zorn_SetJobPassOfPlan(const JobPlan& plan);
// True for the print modes that halve XDPI and Width (1, 5 and 10).
bool Zorn_PassModeHalvesX(uint8_t mode);
// The pass count a print mode prints with, from the job's interleave (YDPI
// over the nozzle row pitch, Zorn_GetJobPassRatio); Zorn_SetJobPass sets it.
uint32_t Zorn_JobPassOfMode(uint8_t mode, uint32_t ratio);
uint8_t Zorn_GetJobPassRatio();
uint8_t Zorn_GetPrintMode(JobProp* job, UISetupPara* settings);
// The same over the open job's copy of the settings (its plan's).
uint8_t Zorn_JobPrintMode();
uint8_t Zorn_GetVsdMode();
// The same answers from given values (the job plan's, or the records').
uint8_t Zorn_PrintModeOf(uint32_t xdpi, uint32_t ydpi, bool testPattern, uint8_t headSel, uint8_t chanConfig,
                        uint8_t printModeFlag);
uint8_t Zorn_VsdModeOf(uint32_t xdpi, uint32_t ydpi, uint32_t reserved, uint32_t vsdMode);
uint16_t Zorn_VsdCodeOf(uint8_t vmode, uint32_t xdpi);
uint8_t Zorn_XResCodeOf(uint32_t xdpi, uint8_t printMode);
uint8_t Zorn_YResCodeOf(uint32_t ydpi, bool disabled);
uint16_t Zorn_GetVsdCode();
uint8_t Zorn_GetXResCode();
uint8_t Zorn_GetYResCode();
uint8_t Zorn_GetCmdColors();
// The open job's values as its plan decided them (the link's job value
// readers): the heads it prints with, the board's firmware version and the
// paper step of its pass count.
uint8_t Zorn_GetJobHeadSel();
uint16_t Zorn_GetJobCarVersion();
uint16_t Zorn_GetJobStepPara();
// The paper's whole feed in steps (with its log lines), and PRINT_START's
// feed word with what its log lines say.
uint32_t Zorn_CalcAllSteps();
JobFeed Zorn_GetJobFeed();
void Zorn_LogJobProp(const JobProp* job);

// The print resolution record's readers.
uint32_t Zorn_GetPrintWidth();
uint8_t Zorn_GetJobPassNum();
uint8_t Zorn_GetCmdFlag();
void Zorn_SetPrintWidth(uint32_t width);

// Waits of the job end, in milliseconds.
struct BoardJobTiming {
  uint32_t endSettleMs;   // before the transmit thread is stopped
  uint32_t afterCloseMs;  // after the link is closed
  uint32_t swathPollMs;   // between looks at a full or draining swath queue
};
const BoardJobTiming& Zorn_BoardJobTiming();
// Tests only: divides every wait by `divisor` (1 restores the standard waits).
void Zorn_ScaleBoardJobTimingForTests(uint32_t divisor);
