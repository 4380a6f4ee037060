// Pass processes not built yet: each logs that it is missing and leaves the
// rows of its call blank, so nothing stale prints.
#include "engine/passes/pass_dispatch.h"
#include "engine/passes/pass_rows.h"
#include "engine/settings/log.h"

namespace {

// Logs the missing process and clears the nozzle rows of each plane the job has, at most `reach`
// planes. It then does the bookkeeping a real process would: the paper advance and the sub-pass
// count.
void LeaveBlank(const char* name, uint8_t* const* bufs, uint32_t reach, PassInfo* info) {
  LogPrintf("%s: pass process not available, pass left blank\n", name);
  // Modes 5, 6 and 9 fill a buffer in two calls. During the second call (secondhalf set) the rows
  // start at nozzles, so the rows of the first call stay as written.
  const bool twoCalls = info->passmode == HIGH_XDPI_RESOLUTION_MODE ||
                        info->passmode == HIGH_YDPI_RESOLUTION_MODE ||
                        info->passmode == HIGH_YDPI_HIGH_PASS_MODE;
  const uint32_t first = twoCalls && info->secondhalf ? info->nozzles : 0;
  // Plane j goes to bufs[BufferOfPlane(j)], so Y, M, C and K land in slots 3, 2, 1 and 0.
  // ClearRows does nothing for a null buffer or a pass of blank lines.
  const uint32_t planes = info->colors < reach ? info->colors : reach;
  for (uint32_t j = 0; j < planes; ++j)
    passrows::ClearRows(bufs[passrows::BufferOfPlane(static_cast<int>(j))], first, info->nozzles,
                        info->bytesperline);
  // Advance in ydpi dots from the pass step in nozzle rows. E.g. 16 rows at ydpi 720 and nozzledpi
  // 180 give 64 dots; a zero nozzledpi gives 0 instead of dividing.
  info->shiftdots = info->nozzledpi ? info->softendots * info->ydpi / info->nozzledpi : 0;
  ++info->passsec;
}

}  // namespace

// The ten-argument form hands over all eight buffers in channel order K to V; the soften table
// goes unused.
#define PENDING_10(name)                                   \
  LUMORA_PASS_PROCESS_10(name) {                           \
    uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, W, V};   \
    (void)softenTable;                                     \
    LeaveBlank(#name, bufs, 8, info);                      \
  }
// The eight-argument form has only six buffers, so at most six planes, K to LM, are cleared.
#define PENDING_8(name)                                    \
  LUMORA_PASS_PROCESS_8(name) {                            \
    uint8_t* const bufs[6] = {K, C, M, Y, LC, LM};         \
    (void)softenTable;                                     \
    LeaveBlank(#name, bufs, 6, info);                      \
  }

// Each line defines one named pass process that only logs, clears its rows and advances.
PENDING_8(Zorn_HighResolutionTrue1PassProcess_DX5)
PENDING_10(Zorn_HighResolutionTrue1PassProcess_White)
PENDING_10(Zorn_HighResolutionTrue1PassProcess_Normal)
PENDING_8(Zorn_HighResolutionTrue1PassProcess_Table)
PENDING_8(Zorn_HighResolutionTrue1PassProcess_TableWindow)
PENDING_8(Zorn_HighXDPIResolution1PassProcess_Table_DX5)
PENDING_8(Zorn_HighXDPIResolution1PassProcess_Table)
PENDING_8(Zorn_HighXDPIResolution1PassProcess_Normal)
PENDING_8(Zorn_HighYDPIResolutionTrue1PassProcess_Table_DX5)
PENDING_8(Zorn_HighYDPIResolutionTrue1PassProcess_Table)
PENDING_8(Zorn_HighYDPIResolutionTrue1PassProcess)
PENDING_10(Zorn_HighSpeedPassProcess_RW)
PENDING_8(Zorn_High_YDPI_High_PassProcess)
PENDING_8(Zorn_High_YDPI_High_PassProcessCopy)
PENDING_8(Zorn_HighSpeedTrue1PassProcess_White)
PENDING_10(Zorn_HighSpeedTrue1PassProcess_TableWhite)
PENDING_10(Zorn_HighSpeedTrue1PassProcess_Normal)
PENDING_8(Zorn_HighSpeedTrue1PassProcess_Table)
PENDING_8(Zorn_HighSpeedTrue1PassProcess_TableWindow)
