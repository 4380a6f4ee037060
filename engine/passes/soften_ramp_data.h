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
