// Routines of the job start, the line input, the swath fill and the link
// that the pass geometry and the channel maps call. Their real definitions
// live with the records they read; job_links.cpp holds weak stand-ins for
// the ones that have not landed yet, so the geometry builds and tests alone.
#pragma once
#include <cstdint>

#include "engine/pipeline/job_record.h"

struct UISetupPara;

// Job start on the board.
uint8_t Zorn_GetPrintMode(JobProp* job, UISetupPara* settings);  // 0, 1, 2, 5, 6, 9
uint8_t Zorn_GetVsdMode();
uint32_t Zorn_GetPrintWidth();  // job width of the print resolution record
// Swath state.
uint32_t Zorn_GetJobXDPI();
void Zorn_ClearSwathHold();     // held swath pointer and the two empty-swath counters
// Line input.
void Zorn_StartLineList(uint32_t linesPerStrip, uint32_t linesPerPass);  // gLineInPtr and index list
uint8_t* Zorn_GetSoftenArea();  // the job's soften table (737,280 bytes)
const uint8_t* Zorn_GetColorStripBarPattern(uint8_t selector);
// Link.
uint16_t Zorn_GetBoardCode();

// Pass processes' blocks that the pass set-up clears.
extern uint8_t gPassScratch[192];
extern uint32_t gDotSizeCount[8][4];

// Tests only: what the stand-ins answer while no real definition is linked.
struct JobLinkStandIns {
  uint8_t printMode = 0;
  uint8_t vsdMode = 0;
  uint16_t boardCode = 0x4757;
};
extern JobLinkStandIns gJobLinkStandIns;
