// A byte ring buffer for one writer and one reader that take turns (no
// lock). It holds at most size - 1 bytes: empty when the indexes are equal,
// full when write + 1 (mod size) equals read.
#pragma once
#include <cstdint>

struct ByteRing {
  uint32_t read;
  uint32_t write;
  uint32_t size;  // capacity + 1
  uint8_t* data;
  bool ownsData;
};

// Null when memory runs out.
ByteRing* ByteRingCreate(uint32_t capacity);
// Uses a caller's block of at least capacity + 1 bytes; returns the size.
uint32_t ByteRingInit(ByteRing* ring, uint32_t capacity, uint8_t* data);
void ByteRingDestroy(ByteRing* ring);
uint32_t ByteRingCapacity(const ByteRing* ring);
uint32_t ByteRingUsed(const ByteRing* ring);
uint32_t ByteRingSpace(const ByteRing* ring);
uint32_t ByteRingWrite(ByteRing* ring, const void* source, uint32_t length);
uint32_t ByteRingRead(ByteRing* ring, void* destination, uint32_t length);
ByteRing* ByteRingClear(ByteRing* ring);
ByteRing* ByteRingUnread(ByteRing* ring, uint32_t n);
bool ByteRingIsFull(const ByteRing* ring);
bool ByteRingIsEmpty(const ByteRing* ring);
