// The 16-bit end-around sums that guard command frames and settings files.
#pragma once
#include <cstdint>

// 16-bit end-around sum over `length` bytes (little-endian words, a last odd
// byte by itself). The start value comes from the low byte of `seed`:
// 0x7800 - 255 * low byte, modulo 65536.
uint16_t FrameSum16(const void* data, uint16_t length, uint16_t seed);
// The same sum started from 0.
uint16_t PlainSum16(const void* data, uint16_t length);
