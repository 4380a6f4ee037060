// Seam masks, the row-to-column (transpose) tables of the seam processes
// and the hex byte text of the C-source dumps.
#pragma once
#include <cstdint>

// Complementary horizontal ramps, 360 rows x 23 bytes.
extern const uint8_t PassT1[360 * 23];
extern const uint8_t PassT2[360 * 23];
extern uint16_t gSeamWidth;  // row width of PassT1/PassT2 in bytes (23)

// Row-to-column sources for a 48-dot seam: 48 rows x 128 bytes, B = ~A.
extern const uint8_t kRowToColSrc48A[48 * 128];
extern const uint8_t kRowToColSrc48B[48 * 128];

// Transposed tables: 512 rows of g_maxfidwid bytes each.
constexpr int kRowToColLines = 512;
extern uint8_t g_RowToColTableA[kRowToColLines * 12];
extern uint8_t g_RowToColTableB[kRowToColLines * 12];
extern uint16_t g_maxfidwid;

void SelectRowToColTable();
void BuildRowToColTable(const uint8_t* src, uint8_t* dst, uint16_t rows, uint16_t rowBytes, bool fillOnes);
void CheckRowToColTable(const uint8_t* a, const uint8_t* b, uint16_t pixels, uint16_t lines);

// "0x" and two lower-case hex digits and a terminating zero (5 chars).
void Zorn_MakeHexByteText(uint8_t value, char* out);
