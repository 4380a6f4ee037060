/*
 * Computes 16-bit end-around sums over a byte buffer: each pair of bytes counts as one
 * little-endian word, a last odd byte counts alone, and carries are folded back into the low 16
 * bits.
 */
#include "engine/settings/sum16.h"

#include "engine/settings/le_bytes.h"

uint16_t FrameSum16(const void* data, uint16_t length, uint16_t seed) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  // A seed low byte of 1 starts the sum at 0x7701.
  uint32_t acc = static_cast<uint16_t>(0x7800u - 255u * (seed & 0xFFu));
  uint16_t i = 0;
  for (; i + 1 < length; i = static_cast<uint16_t>(i + 2)) acc += GetLe16(p + i);
  if (length & 1) acc += p[length - 1];
  while (acc > 0xFFFF) acc = (acc >> 16) + (acc & 0xFFFF);
  // The fold can take two rounds: 0x1FFFF gives 0x10000, then 1.
  return static_cast<uint16_t>(acc);
}

uint16_t PlainSum16(const void* data, uint16_t length) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  uint32_t acc = 0;
  uint16_t i = 0;
  for (; i + 1 < length; i = static_cast<uint16_t>(i + 2)) acc += GetLe16(p + i);
  // This sum differs from FrameSum16 only in its start value.
  if (length & 1) acc += p[length - 1];
  while (acc > 0xFFFF) acc = (acc >> 16) + (acc & 0xFFFF);
  return static_cast<uint16_t>(acc);
}
