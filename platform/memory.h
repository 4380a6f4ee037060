// Zero-filled, 64-byte-aligned blocks for the print buffers (on Windows
// VirtualAlloc/GlobalAlloc). A failed allocation returns nullptr so the
// caller takes its memory-failure path.
//
// Large blocks are anonymous mappings of their own, which read as zero
// without being written: a page is only made where it is first touched.
// A freed large block is kept (up to 1 GiB in all) and handed out again for
// the next block of the same size, with the pages it has zeroed, so jobs of
// one shape reuse the pages the last one made instead of faulting in new
// ones.
#pragma once
#include <cstddef>

namespace platform {

void* AllocZeroed(size_t bytes);
void FreeZeroed(void* block);

// Gives the kept blocks back to the system (a job of another shape has
// taken what it needs).
void DropKeptBlocks();
// Zeroes the kept blocks now (the pages they have), so the allocation that
// takes one later hands it out at once: a job start does it while it waits
// for the board instead of after.
void ClearKeptBlocks();
// Bytes of the blocks kept for reuse.
size_t KeptBlockBytes();

// Tests only: the next `allowed` allocations succeed and every one after
// fails; a negative value turns the failure off again.
void SetAllocFailAfterForTests(int allowed);

}  // namespace platform
