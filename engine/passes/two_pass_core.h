// The masking of the pair-sharing processes: the band of the pass, the mask
// row of every nozzle row (even passes through TwoPassMaskA, odd passes
// through TwoPassMaskB, so the two passes of a pair print complementary
// halves of each row) and the feathering of the band ends. The two-pass
// process, the high Y-resolution high-pass process and the high-speed skip
// path differ only in where the rows come from and in the paper feed.
#pragma once
#include <cstdint>

#include "engine/passes/pass_row_source.h"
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
  // The mask rows the nozzle rows take (row map[n]): `mask`, or with a
  // share its rows ANDed with the share row, kept where they outlive the
  // process call (rows described for the format point into them).
  const uint8_t* rows;
};

// Lays out the band for the pass counter `seq`; nullptr, or the reason the
// pass cannot be masked (the caller leaves it blank). Logs "start1" and
// "start" as the masking begins. With `shareRows`, jobs with more than two
// passes per image row split each row among its pairs. `pairGap`: the
// passes between the even and the odd visit of a row (the odd map takes
// the even map's row pairGap x d further on).
const char* Prepare(const PassInfo* info, const uint8_t* softenTable, uint32_t seq, Band& band,
                    bool shareRows = false, uint32_t pairGap = 1);

// Points band.rows at the mask rows of the band's mask and share (after
// band.mask, band.share, band.map, Z and N are set; Prepare does this).
void ShareMaskRows(Band& band);

// Writes nozzle row n (n >= band.Z) from `src` (B bytes) into `out`.
void MaskRow(uint8_t* out, const uint8_t* src, uint32_t n, const Band& band, const uint8_t* softenTable);

// The rows of one plane's buffer from `firstRow` on as a process puts
// them: written, or, while the line input offers whole rows and they fit
// the description, described for the format (which alone reads the
// buffers of these processes after them; a paper-reverse turn turns the
// descriptions).
struct Put {
  uint8_t* buf;
  uint32_t firstRow;
  passrows::RowSource* described;  // nullptr: written
};
// Puts nozzle rows [0, band.Z), above the band, blank at once.
Put PutRows(uint8_t* buf, uint32_t firstRow, const Band& band);
// Nozzle row n (n >= band.Z) from the strip line `src` (nullptr: blank).
// A described row notes the line, its mask row and its feather row; a row
// under both feather ramps or with a feather row narrower than a 64-byte
// load is written (the format reads described rows straight from their
// lines only through masks at least a load wide).
void PutRow(const Put& put, const uint8_t* src, uint32_t n, const Band& band, const uint8_t* softenTable);

// Pairs per image row: passes per row / 2 when that is 2 or more, else 1.
uint32_t SharesPerRow(const PassInfo* info);

}  // namespace twopass
