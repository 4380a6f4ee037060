// The engine's hooks: the calls a lower layer makes into an upper one. The
// lower layer keeps a table of them; this file, above both, fills every
// table as the engine loads, before any code of the engine runs: in the
// shared engine as it is loaded, and in a program linked with the static
// engine before main (the static engine's link options name
// lumora_engine_hooks, so this file is always part of the program).
#include "engine/link/command_jobs.h"
#include "engine/link/job_values.h"
#include "engine/link/keypad.h"
#include "engine/link/second_channel.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/board_calls.h"

namespace {

bool InstallEngineHooks() {
  SetSettingsBoardCalls({UL_UpdateParaMode, SaveOrGetMulHeadPara, DoPCKeyPadCmd, SendVDataArray,
                         SendCarLeftMoveCmd, SendCarRightMoveCmd, SendAuxMoveCmdA, SendAuxMoveCmdB});
  SetJobValueReaders({Zorn_GetXResCode, Zorn_GetYResCode, Zorn_GetJobPassNum, Zorn_GetCmdFlag, Zorn_GetVsdCode,
                      Zorn_GetCmdColors, Zorn_GetJobHeadSel, Zorn_GetJobCarVersion, Zorn_GetJobStepPara,
                      Zorn_GetJobFeed, Zorn_GetPrintArea, Zorn_GetPrintLength});
  return true;
}

const bool g_hooksInstalled = InstallEngineHooks();

}  // namespace

// Named in the static engine's link options, so that the linker takes this
// file into every program.
extern "C" const int lumora_engine_hooks = g_hooksInstalled ? 1 : 0;
