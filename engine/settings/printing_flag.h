// The process-wide printing flag: 1 from the moment the main window starts
// printing its list until the print task has ended. Written by the window and
// the print thread, read by the pattern job before it accepts a request.
#pragma once
#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> g_isPrinting;
