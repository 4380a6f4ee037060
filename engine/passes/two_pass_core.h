// The masking of the pair-sharing processes: the band of the pass, the mask
// row of every nozzle row (even passes through TwoPassMaskA, odd passes
// through TwoPassMaskB, so the two passes of a pair print complementary
// halves of each row) and the feathering of the band ends. The two-pass
// process, the high Y-resolution high-pass process and the high-speed skip
// path differ only in where the rows come from and in the paper feed.
#pragma once
#include <cstdint>

#include "engine/passes/pass_setup.h"

namespace twopass {

constexpr uint32_t kMaxNozzles = 360;  // mask rows stay below 720
constexpr uint32_t kMaskRowBytes = 128;

struct Band {
  uint32_t P, N, d, B, SL, Z, V, Wid, cs;
  bool overlap;  // the feather bands meet: feather by the soften table
  bool odd;      // odd pass counter: TwoPassMaskB and the odd map
  const uint8_t* mask;
  uint16_t map[kMaxNozzles];
  // With more than two passes per image row, the pairs that print a row
  // each take one share of its dots (nullptr: one pair prints all).
  const uint8_t* share;
  uint8_t shareRow[kMaskRowBytes];
};

// Lays out the band for the pass counter `seq`; nullptr, or the reason the
// pass cannot be masked (the caller leaves it blank). Logs "start1" and
// "start" as the masking begins. With `shareRows`, jobs with more than two
// passes per image row split each row among its pairs. `pairGap`: the
// passes between the even and the odd visit of a row (the odd map takes
// the even map's row pairGap x d further on).
const char* Prepare(const PassInfo* info, const uint8_t* softenTable, uint32_t seq, Band& band,
                    bool shareRows = false, uint32_t pairGap = 1);

// Writes nozzle row n (n >= band.Z) from `src` (B bytes) into `out`.
void MaskRow(uint8_t* out, const uint8_t* src, uint32_t n, const Band& band, const uint8_t* softenTable);

// Pairs per image row: passes per row / 2 when that is 2 or more, else 1.
uint32_t SharesPerRow(const PassInfo* info);

}  // namespace twopass
