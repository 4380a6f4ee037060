// CRC-16/MODBUS computed bit by bit: the reference the tests and the
// simulated board check frames against, independent of the program's
// table-driven CRC.
#pragma once
#include <cstddef>
#include <cstdint>

namespace testref {

inline uint16_t RefCrc(const uint8_t* p, size_t n) {
  uint16_t crc = 0xFFFF;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int b = 0; b < 8; ++b) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return crc;
}

}  // namespace testref
