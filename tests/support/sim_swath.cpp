/*
 * Decodes the SWATH_CREATE frames (code 9) that a SimBoard received. ReceivedSwaths orders them by
 * connection, parses each head with ParseSwathHead, unpacks the 6-bit data with Unpack6To8 and
 * tallies the dots with CountSwathDots or CountSwathDots1H, chosen by head count. DotsByChannelBit
 * walks the same unpacked data through ForEachDot to record where each dot lies.
 */
#include "tests/support/sim_swath.h"

#include <algorithm>

namespace simboard {

namespace {

uint16_t U16(const std::vector<uint8_t>& h, size_t at) { return static_cast<uint16_t>(h[at] | h[at + 1] << 8); }
uint32_t U32(const std::vector<uint8_t>& h, size_t at) {
  return static_cast<uint32_t>(h[at] | h[at + 1] << 8 | h[at + 2] << 16) | static_cast<uint32_t>(h[at + 3]) << 24;
}

}  // namespace

SwathHead ParseSwathHead(const Frame& f) {
  SwathHead s;
  // A head shorter than 64 bytes gives every field 0.
  if (f.head.size() < 64) return s;
  const std::vector<uint8_t>& h = f.head;
  s.len = U32(h, 4);
  s.area = U32(h, 8);
  s.length = U32(h, 12);
  s.modeCode = h[29];
  s.reverse = h[30];
  s.step = U32(h, 32);
  s.speed = U16(h, 36);
  s.start = U16(h, 38);
  s.end = U16(h, 40);
  s.flags = h[42];
  s.next = U16(h, 44);
  s.delay = U16(h, 46);
  s.stepValue = U16(h, 48);
  s.number = U32(h, 52);
  return s;
}

std::vector<uint8_t> Unpack6To8(const std::vector<uint8_t>& packed) {
  std::vector<uint8_t> out;
  out.reserve(packed.size() / 6 * 8);
  // Trailing bytes that do not fill a group of six are dropped. The inner loop runs from byte 5
  // down, so the first byte ends up lowest: the group 41 00 00 00 00 00 (hex) unpacks to 1, 1, 0,
  // 0, 0, 0, 0, 0.
  for (size_t i = 0; i + 6 <= packed.size(); i += 6) {
    uint64_t v = 0;
    for (int b = 5; b >= 0; --b) v = v << 8 | packed[i + static_cast<size_t>(b)];
    for (int k = 0; k < 8; ++k) out.push_back(static_cast<uint8_t>((v >> (6 * k)) & 0x3F));
  }
  return out;
}

// Sums element by element, so tallies of several swaths can be combined.
void DotTally::Add(const DotTally& o) {
  for (size_t i = 0; i < 16; ++i) {
    dots[i] += o.dots[i];
    bits[i] += o.bits[i];
  }
  paddingInk += o.paddingInk;
  columns += o.columns;
}

DotTally CountSwathDots(const std::vector<uint8_t>& unpacked, uint32_t dataBytes, uint32_t nozzles) {
  DotTally t;
  // With 180 nozzles a column is 720 bytes: 360 of high bits, then 360 of low bits.
  const size_t column = size_t{nozzles} * 4;  // two blocks of 16-bit words
  // Only whole columns within dataBytes are counted. With 1500 bytes, 1440 are used (two columns),
  // and the set bits of the last 60 go to paddingInk.
  const size_t used = std::min<size_t>(dataBytes, unpacked.size()) / column * column;
  for (size_t c = 0; c < used; c += column) {
    const uint8_t* hi = unpacked.data() + c;
    const uint8_t* lo = hi + column / 2;
    for (uint32_t n = 0; n < nozzles; ++n) {
      const uint16_t h = static_cast<uint16_t>(hi[2 * n] | hi[2 * n + 1] << 8);
      const uint16_t l = static_cast<uint16_t>(lo[2 * n] | lo[2 * n + 1] << 8);
      const uint16_t any = h | l;
      if (!any) continue;
      for (int b = 0; b < 16; ++b) {
        const uint16_t m = static_cast<uint16_t>(1u << b);
        if (any & m) ++t.dots[static_cast<size_t>(b)];
        // dots[b] counts a nozzle once when bit b is set in either word, while bits[b] counts each
        // set bit. A nozzle with bit b set in both words adds 1 to dots[b] and 2 to bits[b].
        t.bits[static_cast<size_t>(b)] += ((h & m) ? 1u : 0u) + ((l & m) ? 1u : 0u);
      }
    }
    // A column counts even when it holds no dots.
    ++t.columns;
  }
  for (size_t i = used; i < unpacked.size(); ++i) t.paddingInk += static_cast<uint64_t>(__builtin_popcount(unpacked[i]));
  return t;
}

DotTally CountSwathDots1H(const std::vector<uint8_t>& unpacked, uint32_t dataBytes, uint32_t nozzles) {
  DotTally t;
  // A one-head column holds bytes instead of words, so it is half as long and fills only channel
  // bits 0-7.
  const size_t column = size_t{nozzles} * 2;
  const size_t used = std::min<size_t>(dataBytes, unpacked.size()) / column * column;
  for (size_t c = 0; c < used; c += column) {
    const uint8_t* hi = unpacked.data() + c;
    const uint8_t* lo = hi + nozzles;
    for (uint32_t n = 0; n < nozzles; ++n) {
      const uint8_t any = hi[n] | lo[n];
      if (!any) continue;
      for (int b = 0; b < 8; ++b) {
        const uint8_t m = static_cast<uint8_t>(1u << b);
        if (any & m) ++t.dots[static_cast<size_t>(b)];
        t.bits[static_cast<size_t>(b)] += ((hi[n] & m) ? 1u : 0u) + ((lo[n] & m) ? 1u : 0u);
      }
    }
    ++t.columns;
  }
  for (size_t i = used; i < unpacked.size(); ++i) t.paddingInk += static_cast<uint64_t>(__builtin_popcount(unpacked[i]));
  return t;
}

std::vector<ReceivedSwath> ReceivedSwaths(const SimBoard& board, int heads) {
  std::vector<ReceivedSwath> out;
  // In the order the engine sent them: it closes a connection before it
  // opens the next, while the board's threads may record a frame of an old
  // connection after frames of the new one when a loaded machine runs them
  // late.
  std::vector<Frame> frames = board.FramesWithCode(9);
  // stable_sort keeps the frames of one connection in the order they arrived.
  std::stable_sort(frames.begin(), frames.end(),
                   [](const Frame& a, const Frame& b) { return a.connection < b.connection; });
  for (const Frame& f : frames) {
    ReceivedSwath r;
    r.head = ParseSwathHead(f);
    r.dataSize = f.data.size();
    std::vector<uint8_t> un = Unpack6To8(f.data);
    // The swath's own bytes: the packed length before padding holds whole
    // dot columns; everything behind the last whole column is padding.
    r.tally = heads == 1 ? CountSwathDots1H(un, static_cast<uint32_t>(un.size()))
                         : CountSwathDots(un, static_cast<uint32_t>(un.size()));
    r.unpacked = std::move(un);
    out.push_back(std::move(r));
  }
  return out;
}

std::array<std::vector<DotAt>, 16> DotsByChannelBit(const std::vector<ReceivedSwath>& swaths, int heads,
                                                    uint32_t nozzles) {
  std::array<std::vector<DotAt>, 16> out;
  // The index i becomes DotAt.swath, so it matches positions in swaths. The bit passed by
  // ForEachDot stays below 16, because a nozzle's value has at most 16 bits.
  for (size_t i = 0; i < swaths.size(); ++i)
    ForEachDot(
        swaths[i].unpacked, heads,
        [&](uint32_t column, uint32_t nozzle, uint32_t bit) { out[bit].push_back({i, column, nozzle}); }, nozzles);
  return out;
}

}  // namespace simboard
