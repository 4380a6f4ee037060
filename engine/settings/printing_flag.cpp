/*
 * Defines the process-wide printing flag, which starts at 0 (not printing).
 */
#include "engine/settings/printing_flag.h"

std::atomic<int32_t> g_isPrinting{0};
