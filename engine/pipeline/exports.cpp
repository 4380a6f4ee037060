// The engine's exported functions, as a RIP loads them from liblumora: C
// linkage, undecorated names, 32-bit results. Each forwards to one API_
// function; PrintALine/WriteRipData, EndPrint/EndRipData and
// ClosePrint/ExitPrinter are two names for one operation.
#include <cstdint>

#include "engine/pipeline/job_api.h"
#include "engine/pipeline/line_input.h"
#include "engine/pipeline/rip_calls.h"

#define LUMORA_EXPORT extern "C" __attribute__((visibility("default")))

LUMORA_EXPORT int32_t InitPrinter(int32_t /*unused*/) { return API_InitPrinter(); }

LUMORA_EXPORT int32_t InitPrinterMul(int32_t /*unused*/) { return InitPrinter(1); }

LUMORA_EXPORT int32_t StartPrint(JobProp* job, void* /*unused*/) { return API_StartPrint(job); }

LUMORA_EXPORT int32_t PrintALine(const unsigned char* plane, int32_t len) {
  // A thread whose job was refused or that does not own the open job, or a
  // plane that is not there, prints nothing.
  if (Zorn_IsRefusedJobThread() || len < 0 || (plane == nullptr && len > 0)) return -1;
  if (!Zorn_MayActOnJob("PrintALine")) return -1;
  return API_PrintALine(plane, static_cast<uint32_t>(len));
}

LUMORA_EXPORT int32_t WriteRipData(const unsigned char* plane, int32_t len) {
  return PrintALine(plane, len);
}

LUMORA_EXPORT int32_t EndPrint() { return API_EndPrint(); }

LUMORA_EXPORT int32_t EndRipData() { return API_EndPrint(); }

LUMORA_EXPORT int32_t ClosePrint() { return API_ClosePrint(); }

LUMORA_EXPORT int32_t ExitPrinter() { return API_ClosePrint(); }

LUMORA_EXPORT int32_t AbortPrint() { return API_AbortPrint(); }

LUMORA_EXPORT int32_t PausePrint() { return API_PausePrint(); }

LUMORA_EXPORT int32_t ContinuePrint() { return API_ContinuePrint(); }

LUMORA_EXPORT int32_t GetIPList(void* /*unused*/, void* /*unused*/) { return 1; }
