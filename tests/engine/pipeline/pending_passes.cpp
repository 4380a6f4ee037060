#include "tests/engine/pipeline/pending_passes.h"

#include <cstring>

#include "engine/passes/pass_dispatch.h"

namespace {

// Pass processes this branch does not have yet (they leave the pass blank).
const char* const kPending[] = {
    "Zorn_HighResolutionTrue1PassProcess_DX5",     "Zorn_HighResolutionTrue1PassProcess_White",
    "Zorn_HighResolutionTrue1PassProcess_Normal",  "Zorn_HighResolutionTrue1PassProcess_Table",
    "Zorn_HighResolutionTrue1PassProcess_TableWindow", "Zorn_HighXDPIResolution1PassProcess_Table_DX5",
    "Zorn_HighXDPIResolution1PassProcess_Table",   "Zorn_HighXDPIResolution1PassProcess_Normal",
    "Zorn_HighYDPIResolutionTrue1PassProcess_Table_DX5", "Zorn_HighYDPIResolutionTrue1PassProcess_Table",
    "Zorn_HighYDPIResolutionTrue1PassProcess",     "Zorn_HighSpeedPassProcess_RW",
    "Zorn_High_YDPI_High_PassProcess",             "Zorn_High_YDPI_High_PassProcessCopy",
    "Zorn_HighSpeedTrue1PassProcess_White",        "Zorn_HighSpeedTrue1PassProcess_TableWhite",
    "Zorn_HighSpeedTrue1PassProcess_Normal",       "Zorn_HighSpeedTrue1PassProcess_Table",
    "Zorn_HighSpeedTrue1PassProcess_TableWindow",
};

}  // namespace

std::string PendingPassProcess() {
  const PassProcessChoice choice = Zorn_SelectPassProcess(&gPassInfo);
  if (!choice.run8 && !choice.run10) return "(none for this print mode)";
  for (const char* p : kPending)
    if (choice.name && std::strcmp(choice.name, p) == 0) return p;
  return "";
}
