// The exported job functions as the engine's own file and print-data
// printers call them (the same entry points a RIP loads; defined in
// exports.cpp).
#pragma once
#include <cstdint>

#include "engine/pipeline/job_record.h"

extern "C" {
int32_t InitPrinter(int32_t unused);
int32_t StartPrint(JobProp* job, void* unused);
int32_t WriteRipData(const unsigned char* plane, int32_t len);
int32_t EndRipData();
int32_t ExitPrinter();
int32_t AbortPrint();
}
