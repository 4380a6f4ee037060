// Engine configuration accessors (stand-in with the ones the pass processes
// call; the settings code replaces this file).
#pragma once
#include <cstdint>

uint8_t Zorn_GetChanConfig();
uint8_t Zorn_GetHalfNozzleFlag();
uint8_t Zorn_GetHeadCount();
uint8_t Zorn_GetWcSeq();
int32_t Zorn_GetYSame();

// Test hooks of the stand-in.
void PendingSetAccessors(uint8_t chanConfig, uint8_t headCount, uint8_t wcSeq, int32_t ySame);
