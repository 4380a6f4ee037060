// Zero-filled, 64-byte-aligned blocks for the print buffers (on Windows
// VirtualAlloc/GlobalAlloc). A failed allocation returns nullptr so the
// caller takes its memory-failure path.
#pragma once
#include <cstddef>

namespace platform {

void* AllocZeroed(size_t bytes);
void FreeZeroed(void* block);

// Tests only: the next `allowed` allocations succeed and every one after
// fails; a negative value turns the failure off again.
void SetAllocFailAfterForTests(int allowed);

}  // namespace platform
