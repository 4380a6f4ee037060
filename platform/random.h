// Unpredictable bytes from the system's random source.
#pragma once
#include <cstddef>

namespace platform {

// Fills `length` bytes at `buffer` from the kernel's random source
// (getrandom, /dev/urandom as a fallback). Returns true when all were
// filled.
bool RandomBytes(void* buffer, size_t length);

}  // namespace platform
