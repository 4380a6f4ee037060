// The 48-byte header of a native job file, written out field by field from
// its layout (not through the engine's encoder): magic 0x5555 at 0, XDPI 4,
// YDPI 8, BytesPerLine 12, Height 16, Width 20 (32-bit little-endian),
// colours 28 and bits 30 (16-bit), pass count 32 (32-bit).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace testprn {

inline void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
}

// Two bits a dot; `pass` 0 leaves the pass field empty.
inline std::string HeaderBytes(uint32_t xdpi, uint32_t ydpi, uint32_t bpl, uint32_t height, uint32_t width,
                               uint16_t colors, uint32_t pass = 0) {
  std::string s(48, '\0');
  Put32(s, 0, 0x5555);
  Put32(s, 4, xdpi);
  Put32(s, 8, ydpi);
  Put32(s, 12, bpl);
  Put32(s, 16, height);
  Put32(s, 20, width);
  s[28] = static_cast<char>(colors);
  s[30] = 2;
  if (pass != 0) Put32(s, 32, pass);
  return s;
}

}  // namespace testprn
