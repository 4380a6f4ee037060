// The 32-bit millisecond tick count and sleep of the Windows program.
#pragma once
#include <cstdint>

namespace platform {

// Milliseconds from the steady clock, truncated to 32 bits: it wraps after
// about 49.7 days, as the Windows tick count does.
uint32_t GetTickCount();

void Sleep(uint32_t milliseconds);

// Tests only: replaces the tick source (nullptr restores the clock).
using TickSource = uint32_t (*)();
void SetTickSourceForTests(TickSource source);

}  // namespace platform
