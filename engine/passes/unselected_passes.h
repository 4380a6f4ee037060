// Pass processes and helpers that no print mode selects: the 180-row fixed
// processes and their dispatcher, the seam-compensating low-speed process,
// a 512-byte soften table builder and three plain high-resolution forms.
#pragma once
#include <cstdint>

#include "engine/passes/pass_dispatch.h"

LUMORA_PASS_PROCESS_8(Zorn_HighResolutionTrue1PassProcess180DecodeB);
LUMORA_PASS_PROCESS_8(Zorn_LowSpeedCompensateProcess);
LUMORA_PASS_PROCESS_10(Zorn_HighResolutionPassSkeleton);
LUMORA_PASS_PROCESS_8(Zorn_HighResolutionTrue1PassProcess_Plain);
LUMORA_PASS_PROCESS_8(Zorn_Fixed180PassProcess540);
LUMORA_PASS_PROCESS_8(Zorn_Fixed180PassProcess720);
LUMORA_PASS_PROCESS_8(Zorn_Fixed180PassProcess1080);
LUMORA_PASS_PROCESS_8(Zorn_Fixed180PassProcess1440);
// Runs the fixed process of info->ydpi with its stored table (the table
// argument is not read); returns the new gPassSeq when lastlayer is set,
// else 0.
uint32_t Zorn_Fixed180PassDispatch(uint8_t* K, uint8_t* C, uint8_t* M, uint8_t* Y, uint8_t* LC, uint8_t* LM,
                                   uint8_t* unused, PassInfo* info);

// The stored 180 x 256 soften tables of 540, 720 and 1080 dpi.
const uint8_t* Zorn_Fixed180Table(uint32_t ydpi);

// Builds a soften table of 512-byte rows from stored ramps chosen by pass
// count and soften mode; points the ramp pointers into the table.
void BuildSoftenTable360_WH(uint8_t* table, PassInfo* info);
