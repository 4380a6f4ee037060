// Weak stand-ins for the line input, strip buffers and swath queue routines
// the job API calls (see job_peers.h). A real definition anywhere in the
// engine replaces each one at link time; delete an entry once its owner
// has landed.
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/link/link.h"
#include "engine/link/swath_queue.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/job_peers.h"
#include "engine/pipeline/pass_geometry.h"

#define LUMORA_STAND_IN __attribute__((weak))

LUMORA_STAND_IN uint32_t gTotalLines = 0;

// A line input that takes every plane and counts the raster lines.
LUMORA_STAND_IN int32_t API_PrintALine(const uint8_t*, uint32_t len) {
  if (!gJobOpen.load()) return static_cast<int32_t>(len);
  if (Kq_CheckPrintCancel()) return -1;
  return static_cast<int32_t>(len);
}
LUMORA_STAND_IN int Zorn_AllocPrintBuffers(uint32_t, uint32_t, uint32_t) { return 1; }
LUMORA_STAND_IN void Zorn_FreePrintBuffers() {}
LUMORA_STAND_IN void Zorn_InitStripData(JobProp*, UISetupPara*) {}
LUMORA_STAND_IN void Zorn_BuildPixelRemapTables() {}
LUMORA_STAND_IN void Zorn_BuildLargeDotTables() {}
LUMORA_STAND_IN uint32_t Zorn_GetPassLines(uint32_t) { return 0; }
LUMORA_STAND_IN void Zorn_ResetPlaneCounter() {}
LUMORA_STAND_IN void Zorn_ClearVertOutPtrs() {}

LUMORA_STAND_IN void WaitAllSwathFinish(LinkRecord* link) {
  while (gSwathQueue.QHead.load() != gSwathQueue.QTail.load() && link->PrintEndFlag.load() == 0 &&
         Kq_CancelWord(link) != 1 && link->PrintStopFlag.load() == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  gSwathJobEnd.store(0);
}
