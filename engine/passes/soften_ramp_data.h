// Stored feather ramp tables ("in" rows; coverage rises with the row index).
// The matching "out" tables are their exact bitwise complements.
#pragma once
#include <cstdint>

extern const uint8_t kRamp900x54[54 * 900];
extern const uint8_t kRamp900x40[40 * 900];
extern const uint8_t kRamp900x51[51 * 900];
extern const uint8_t kRamp900x36[36 * 900];
extern const uint8_t kRamp880x52[52 * 880];
extern const uint8_t kRamp880x72[72 * 880];
extern const uint8_t kRamp880x88[88 * 880];
extern const uint8_t kRamp45x46[46 * 45];
extern const uint8_t kRamp45x23[23 * 45];

// Tables of the selectors and builders that the printing paths do not use.
extern const uint8_t kRamp880x36[36 * 880];
extern const uint8_t kRamp880x90[90 * 880];
extern const uint8_t kRamp880x104[104 * 880];
extern const uint8_t kRamp880x108[108 * 880];
extern const uint8_t kRamp880x108Pass4[108 * 880];
extern const uint8_t kRamp512x32[32 * 512];
extern const uint8_t kRamp512x64[64 * 512];
extern const uint8_t kRamp512x80[80 * 512];
extern const uint8_t kRamp512x172[172 * 512];
extern const uint8_t kRamp128x12[12 * 128];
extern const uint8_t kRamp128x16[16 * 128];
extern const uint8_t kRamp128x23[23 * 128];
extern const uint8_t kRamp128x31[31 * 128];
extern const uint8_t kRamp128x36[36 * 128];
extern const uint8_t kRamp128x47[47 * 128];
extern const uint8_t kRamp128x62[62 * 128];
extern const uint8_t kRamp128x70[70 * 128];
extern const uint8_t kRamp128x72[72 * 128];
extern const uint8_t kRamp128x78[78 * 128];
extern const uint8_t kRamp128x94[94 * 128];
extern const uint8_t kRamp128x100[100 * 128];
extern const uint8_t kRamp128x142[142 * 128];
extern const uint8_t kRamp128x178[178 * 128];
extern const uint8_t kRamp128x238[238 * 128];
