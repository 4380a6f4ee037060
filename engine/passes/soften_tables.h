// Feather state of the current job (stand-in; the soften table code
// replaces this file).
#pragma once
#include <cstdint>

extern uint32_t g_SoftWid;
extern uint8_t* g_SoftenRampIn;
extern uint8_t* g_SoftenRampOut;
extern uint32_t g_softenlines;
