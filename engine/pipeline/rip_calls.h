// The exported job functions: the entry points a RIP loads, which the
// engine's own file and print-data printers call too (defined in
// exports.cpp).
#pragma once
#include <cstdint>

#include "engine/settings/job_record.h"

extern "C" {
int32_t InitPrinter(int32_t unused);
int32_t InitPrinterMul(int32_t unused);
int32_t StartPrint(JobProp* job, void* unused);
int32_t PrintALine(const unsigned char* plane, int32_t len);
int32_t WriteRipData(const unsigned char* plane, int32_t len);
int32_t EndPrint();
int32_t EndRipData();
int32_t ClosePrint();
int32_t ExitPrinter();
int32_t AbortPrint();
int32_t PausePrint();
int32_t ContinuePrint();
int32_t GetIPList(void* unused0, void* unused1);
}
