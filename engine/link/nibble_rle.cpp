#include "engine/link/nibble_rle.h"

#include <cstdio>

namespace {
// Writes nibble v at nibble position pos, as the code does: at an even
// position the whole byte is set (high half 0), at an odd one v is ORed
// into the high half.
inline void PutNibble(uint8_t* out, size_t pos, uint8_t v) {
  if (pos & 1)
    out[pos >> 1] |= static_cast<uint8_t>(v << 4);
  else
    out[pos >> 1] = v;
}

inline uint8_t GetNibble(const uint8_t* in, size_t length, size_t pos) {
  if ((pos >> 1) >= length) return 0;  // past the input: reads as the end mark
  const uint8_t b = in[pos >> 1];
  return (pos & 1) ? static_cast<uint8_t>(b >> 4) : static_cast<uint8_t>(b & 0x0F);
}
}  // namespace

size_t NibbleRleEncode(const uint8_t* source, uint8_t* destination, size_t n, size_t capacity) {
  if (capacity < NibbleRleEncodeBound(n)) return 0;
  size_t pos = 0;
  unsigned pending = 0;
  auto writeRun = [&](unsigned count) {
    const uint8_t k = static_cast<uint8_t>(count - 1);
    if (pos & 1) {
      destination[pos >> 1] &= 0x0F;
      destination[(pos >> 1) + 1] = k;
    } else {
      destination[pos >> 1] = static_cast<uint8_t>(k << 4);
    }
    pos += 2;
  };
  for (size_t i = 0; i < 2 * n; ++i) {
    const uint8_t b = source[i >> 1];
    const uint8_t v = (i & 1) ? static_cast<uint8_t>(b >> 4) : static_cast<uint8_t>(b & 0x0F);
    if (v == 0) {
      if (++pending == 16) {
        writeRun(16);
        pending = 0;
      }
      continue;
    }
    if (pending) writeRun(pending);
    pending = 0;
    PutNibble(destination, pos, v);
    ++pos;
  }
  // A trailing run is dropped; the end mark is three zero nibbles.
  if (pos & 1) {
    destination[(pos >> 1) + 1] = 0;
    return (pos + 3) / 2;
  }
  destination[pos >> 1] = 0;
  destination[(pos >> 1) + 1] = 0;
  return (pos + 4) / 2;
}

size_t NibbleRleDecode(const uint8_t* encoded, size_t encodedLength, uint8_t* destination, size_t capacity) {
  const size_t room = capacity * 2;  // nibbles
  size_t p = 0, out = 0;
  for (;;) {
    const uint8_t a = GetNibble(encoded, encodedLength, p);
    const uint8_t b = GetNibble(encoded, encodedLength, p + 1);
    const uint8_t c = GetNibble(encoded, encodedLength, p + 2);
    if (a == 0 && b == 0 && c == 0) break;
    if (a != 0) {
      if (out >= room) break;
      PutNibble(destination, out, a);
      ++p;
      ++out;
      continue;
    }
    size_t run = static_cast<size_t>(b) + 1;
    if (out + run > room) run = room - out;
    if (run == 0) break;
    // Zero the run: the high half of a started byte, then whole bytes.
    size_t q = out;
    if (q & 1) {
      destination[q >> 1] &= 0x0F;
      ++q;
    }
    for (; q < out + run; q += 2) destination[q >> 1] = 0;
    p += 2;
    out += run;
  }
  std::printf("decode end !!!\n\r");
  return out / 2;
}
