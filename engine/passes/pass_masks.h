// The complementary two-pass masks (stand-in; the pass-mask table code
// replaces this file).
#pragma once
#include <cstdint>

extern uint8_t TwoPassMaskA[720 * 128];
extern uint8_t TwoPassMaskB[720 * 128];
