// A chunk reply of the cleaning sequence read as the printer socket
// library hands it: a 36-byte header of little-endian words (status, index,
// size, length, last flag, CRC high byte first, total), then the data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/support/ref_crc.h"

namespace cleantest {
using Bytes = std::vector<uint8_t>;
using testref::RefCrc;

inline void Le16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// One chunk reply: a 36-byte header of little-endian words, then the data.
struct Chunk {
  uint16_t index = 0;
  uint16_t size = 1024;
  Bytes data;
  bool last = false;
  uint16_t total = 0;
  uint16_t status = 0;
  int32_t lengthField = -1;  // -1: the data's length
  bool swapCrc = false;      // CRC low byte first
  int32_t cutTo = -1;        // deliver only this many bytes

  Bytes Bytes_() const {
    Bytes b(36, 0);
    b[0] = 0x5A;
    b[1] = 0xA5;
    Le16(b, 2, status);
    Le16(b, 4, index);
    Le16(b, 6, size);
    Le16(b, 8, lengthField >= 0 ? static_cast<uint16_t>(lengthField) : static_cast<uint16_t>(data.size()));
    Le16(b, 10, last ? 1 : 0);
    const uint16_t crc = RefCrc(data.data(), data.size());
    b[12] = static_cast<uint8_t>(swapCrc ? crc : crc >> 8);
    b[13] = static_cast<uint8_t>(swapCrc ? crc >> 8 : crc);
    Le16(b, 14, total);
    for (size_t i = 16; i < 36; ++i) b[i] = static_cast<uint8_t>(0xC0 + i);
    b.insert(b.end(), data.begin(), data.end());
    if (cutTo >= 0) b.resize(static_cast<size_t>(cutTo));
    return b;
  }
};

}  // namespace cleantest
