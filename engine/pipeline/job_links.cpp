// Weak stand-ins for routines that belong to the job start, the line input,
// the swath fill and the link. A real definition anywhere in the engine
// replaces each of them at link time; delete an entry here once its owner
// has landed.
#include "engine/pipeline/job_links.h"

#define LUMORA_STAND_IN __attribute__((weak))

JobLinkStandIns gJobLinkStandIns;

LUMORA_STAND_IN uint8_t gPassScratch[192];
LUMORA_STAND_IN uint32_t gDotSizeCount[8][4];

LUMORA_STAND_IN uint8_t Zorn_GetPrintMode(JobProp*, UISetupPara*) { return gJobLinkStandIns.printMode; }
LUMORA_STAND_IN uint8_t Zorn_GetVsdMode() { return gJobLinkStandIns.vsdMode; }
LUMORA_STAND_IN uint32_t Zorn_GetPrintWidth() { return gJobProp.Width; }
LUMORA_STAND_IN uint16_t Zorn_GetBoardCode() { return gJobLinkStandIns.boardCode; }
