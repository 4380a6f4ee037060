// A board message reply as the printer socket library hands it to the
// cleaning sequence write: 28 bytes, the reply data with its CRC (high
// byte first), 8 bytes. Reply data byte 34 bit 0 is the acceptance bit.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/support/ref_crc.h"

namespace cleantest {

inline std::vector<uint8_t> MessageReply(bool accepted, bool goodCrc = true) {
  constexpr size_t kData = 40;
  std::vector<uint8_t> r(28 + kData + 2 + 8, 0x11);
  uint8_t* data = r.data() + 28;
  std::memset(data, 0x33, kData);
  data[34] = accepted ? 0x01 : 0xFE;
  uint16_t crc = testref::RefCrc(data, kData);
  if (!goodCrc) crc ^= 0x0100;
  data[kData] = static_cast<uint8_t>(crc >> 8);
  data[kData + 1] = static_cast<uint8_t>(crc);
  std::memset(data + kData + 2, 0x22, 8);
  return r;
}

}  // namespace cleantest
