// The two complementary masks that share every image row between the two
// passes of a pair: 720 rows of 128 bytes, 2-bit cells of 00 or 11, rows
// 360 to 719 repeating rows 0 to 359, about half the dots of each row kept
// by TwoPassMaskA and the rest by TwoPassMaskB (its byte-wise complement).
#pragma once
#include <cstdint>

constexpr uint32_t kTwoPassMaskRows = 720;
constexpr uint32_t kTwoPassMaskRowBytes = 128;

extern const uint8_t* const TwoPassMaskA;
extern const uint8_t* const TwoPassMaskB;
