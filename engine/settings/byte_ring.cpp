/*
 * A fixed-size byte ring buffer whose block holds size = capacity + 1 bytes, with one slot always
 * left free so that equal read and write indexes mean empty. ByteRingCreate allocates the ring and
 * its block and owns both; ByteRingInit attaches a caller's block, which Destroy then leaves
 * alone. Write and Read copy at most the free or used count, in two pieces when the span crosses
 * the end of the block.
 */
#include "engine/settings/byte_ring.h"

#include <cstring>
#include <new>

ByteRing* ByteRingCreate(uint32_t capacity) {
  auto* ring = new (std::nothrow) ByteRing{};
  if (!ring) return nullptr;
  // The block is rounded up to whole words as the original allocates it.
  const uint64_t blockSize = (static_cast<uint64_t>(capacity) + 5) / 4 * 4;
  auto* data = new (std::nothrow) uint8_t[blockSize];
  if (!data) {
    delete ring;
    return nullptr;
  }
  ByteRingInit(ring, capacity, data);
  // Set after Init, which clears it.
  ring->ownsData = true;
  return ring;
}

uint32_t ByteRingInit(ByteRing* ring, uint32_t capacity, uint8_t* data) {
  ring->read = 0;
  ring->write = 0;
  ring->size = capacity + 1;
  ring->data = data;
  ring->ownsData = false;
  return ring->size;
}

void ByteRingDestroy(ByteRing* ring) {
  if (!ring) return;
  if (ring->ownsData) delete[] ring->data;
  delete ring;
}

uint32_t ByteRingCapacity(const ByteRing* ring) { return ring->size - 1; }

uint32_t ByteRingUsed(const ByteRing* ring) {
  // Example: size 8, read 6, write 2 gives 2 + 8 - 6 = 4 bytes used.
  return ring->write >= ring->read ? ring->write - ring->read : ring->write + ring->size - ring->read;
}

uint32_t ByteRingSpace(const ByteRing* ring) { return ring->size - ByteRingUsed(ring) - 1; }

uint32_t ByteRingWrite(ByteRing* ring, const void* source, uint32_t length) {
  const uint32_t space = ByteRingSpace(ring);
  if (length == 0 || space == 0) return 0;
  const uint32_t n = length < space ? length : space;
  const auto* src = static_cast<const uint8_t*>(source);
  const uint32_t toEnd = ring->size - ring->write;
  // Example: size 8, write 6, n 4 puts bytes at 6 and 7, then at 0 and 1, and write becomes 2.
  if (toEnd < n) {
    std::memcpy(ring->data + ring->write, src, toEnd);
    std::memcpy(ring->data, src + toEnd, n - toEnd);
    ring->write = n - toEnd;
  } else {
    std::memcpy(ring->data + ring->write, src, n);
    ring->write += n;
    if (ring->write == ring->size) ring->write = 0;
  }
  return n;
}

uint32_t ByteRingRead(ByteRing* ring, void* destination, uint32_t length) {
  const uint32_t used = ByteRingUsed(ring);
  if (length == 0 || used == 0) return 0;
  const uint32_t n = length < used ? length : used;
  auto* dst = static_cast<uint8_t*>(destination);
  const uint32_t toEnd = ring->size - ring->read;
  if (toEnd < n) {
    std::memcpy(dst, ring->data + ring->read, toEnd);
    std::memcpy(dst + toEnd, ring->data, n - toEnd);
    ring->read = n - toEnd;
  } else {
    std::memcpy(dst, ring->data + ring->read, n);
    ring->read += n;
    if (ring->read == ring->size) ring->read = 0;
  }
  return n;
}

ByteRing* ByteRingClear(ByteRing* ring) {
  ring->read = ring->write;
  return ring;
}

ByteRing* ByteRingUnread(ByteRing* ring, uint32_t n) {
  // Moves read back n bytes, wrapping below zero: read 1, n 3, size 8 gives 6.
  const int64_t back = static_cast<int64_t>(ring->read) - n;
  ring->read = static_cast<uint32_t>(back < 0 ? back + ring->size : back);
  return ring;
}

bool ByteRingIsFull(const ByteRing* ring) { return (ring->write + 1) % ring->size == ring->read; }

bool ByteRingIsEmpty(const ByteRing* ring) { return ring->read == ring->write; }
