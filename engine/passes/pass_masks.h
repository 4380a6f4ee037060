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

// Random level table: 80 rows of 10,240 levels 0 to 39.
constexpr int kRandomLevelRows = 80;
constexpr int kRandomLevelRowBytes = 10240;
extern uint8_t gRandomLevelTable[kRandomLevelRows * kRandomLevelRowBytes];

// Makes a random complementary 2-pass mask (rows i and i + 180 are
// complements), writes its numbers to "tt.bin" in the working folder and
// dumps it to the log. False when the file could not be written.
bool WriteRandomPassMaskFile();
// Fills the random level table; returns 360.
uint16_t FillRandomPassTable();
