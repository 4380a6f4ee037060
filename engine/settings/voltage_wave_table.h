// The head voltage wave table the settings send to the board.
#pragma once
#include <cstdint>

// A head voltage wave table: two words, then 24 pairs (first, second).
struct VDATA_ARRAY {
  uint16_t word0;
  uint16_t word1;
  uint16_t pair[24][2];
};
static_assert(sizeof(VDATA_ARRAY) == 100, "VDATA_ARRAY is 100 bytes");
