// The simulated board's side of swath data: the SWATH_CREATE frame's fields,
// the 6-bit unpacking and a count of the dots per nozzle-word bit (head
// channel bit), as the board's print head driver would see them.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "tests/support/sim_board.h"

namespace simboard {

// The fields of one SWATH_CREATE frame as the board reads them.
struct SwathHead {
  uint32_t len = 0;        // bytes 4-7
  uint32_t area = 0;       // 8-11
  uint32_t length = 0;     // 12-15
  uint8_t modeCode = 0;    // 29
  uint8_t reverse = 0;     // 30
  uint32_t step = 0;       // 32-35
  uint16_t speed = 0;      // 36-37
  uint16_t start = 0;      // 38-39
  uint16_t end = 0;        // 40-41
  uint8_t flags = 0;       // 42
  uint16_t next = 0;       // 44-45
  uint16_t delay = 0;      // 46-47
  uint16_t stepValue = 0;  // 48-49
  uint32_t number = 0;     // 52-55
};
SwathHead ParseSwathHead(const Frame& f);

// Six packed bytes carry eight 6-bit values, the first in the low bits of
// a little-endian 48-bit word; each comes back as one byte.
std::vector<uint8_t> Unpack6To8(const std::vector<uint8_t>& packed);

// Dots per nozzle-word bit (0-15) in unpacked two-head swath data: a dot
// column is two blocks of `nozzles` 16-bit words (first the high bit of each
// 2-bit dot, then the low bit); a nozzle with either bit set is one dot.
// Trailing bytes that do not fill a column (the 320-byte padding) must be 0;
// `paddingInk` counts set bits found there.
struct DotTally {
  std::array<uint64_t, 16> dots{};
  std::array<uint64_t, 16> bits{};
  uint64_t paddingInk = 0;
  uint64_t columns = 0;
  void Add(const DotTally& o);
};
DotTally CountSwathDots(const std::vector<uint8_t>& unpacked, uint32_t dataBytes, uint32_t nozzles = 180);
// The same for a one-head swath: a dot column is two blocks of `nozzles`
// bytes (high bits, then low bits); bit b of a byte is channel bit b.
DotTally CountSwathDots1H(const std::vector<uint8_t>& unpacked, uint32_t dataBytes, uint32_t nozzles = 180);

// Every SWATH_CREATE the board received, with its dot tally.
struct ReceivedSwath {
  SwathHead head;
  size_t dataSize = 0;
  DotTally tally;
  std::vector<uint8_t> unpacked;  // the data as 8-bit values
};

// Calls fn(column, nozzle, bit) for every dot of unpacked swath data laid
// out as CountSwathDots (two heads) or CountSwathDots1H (one head) reads it.
template <typename Fn>
void ForEachDot(const std::vector<uint8_t>& unpacked, int heads, Fn fn, uint32_t nozzles = 180) {
  const size_t column = size_t{nozzles} * (heads == 1 ? 2 : 4);
  for (size_t c = 0; c + column <= unpacked.size(); c += column) {
    const uint8_t* hi = unpacked.data() + c;
    const uint8_t* lo = hi + column / 2;
    for (uint32_t n = 0; n < nozzles; ++n) {
      const uint32_t any = heads == 1 ? uint32_t{hi[n]} | lo[n]
                                      : static_cast<uint32_t>(hi[2 * n] | hi[2 * n + 1] << 8 | lo[2 * n] |
                                                              lo[2 * n + 1] << 8);
      for (uint32_t b = 0; any >> b; ++b)
        if (any >> b & 1) fn(static_cast<uint32_t>(c / column), n, b);
    }
  }
}
std::vector<ReceivedSwath> ReceivedSwaths(const SimBoard& board, int heads = 2);

// Where the dots of received swaths lie: for every channel bit (0-15) each
// dot's swath (index into the list), dot column in that swath's data and
// nozzle, so a test can tell not only how many dots a channel printed but
// at which columns and nozzles.
struct DotAt {
  size_t swath;
  uint32_t column;
  uint32_t nozzle;
};
std::array<std::vector<DotAt>, 16> DotsByChannelBit(const std::vector<ReceivedSwath>& swaths, int heads,
                                                    uint32_t nozzles = 180);

}  // namespace simboard
