// The 2-, 3-, 4-, 6- and 8-pass mask tables (360 rows x 16 bytes) and the
// tools that convert them between 2-bit cells and a packed 1-bit form.
#pragma once
#include <cstdint>

constexpr int kPassMaskBytes = 360 * 16;
extern uint8_t pass2mask[kPassMaskBytes];
extern uint8_t pass3mask[kPassMaskBytes];
extern uint8_t pass4mask[kPassMaskBytes];
extern uint8_t pass6mask[kPassMaskBytes];
extern uint8_t pass8mask[kPassMaskBytes];

void RebuildAll2in1PassTable();
void RebuildAll1to2PassTable();
void PassMask2in1(uint8_t* table, uint8_t pass);
void PassMask1to2(uint8_t* table, uint8_t pass);
