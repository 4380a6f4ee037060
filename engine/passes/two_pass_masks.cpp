// The two-pass masks are generated at compile time from a fixed seed, so
// they are constant data like any stored table and can be reviewed and
// rebuilt from this source. Rows 0 and 1 begin with the pattern the
// masks have always started with; every row keeps between 46 % and 54 % of
// its dots (a row drawn outside that band is drawn again).
#include "engine/passes/two_pass_masks.h"

#include <cstddef>

namespace {

constexpr size_t kBytes = size_t{kTwoPassMaskRows} * kTwoPassMaskRowBytes;
constexpr size_t kHalfRows = kTwoPassMaskRows / 2;

struct MaskTable {
  uint8_t bytes[kBytes];
};

constexpr uint8_t kRow0[16] = {0xcf, 0x0f, 0xf3, 0x3c, 0xc0, 0xcf, 0xcc, 0xcf,
                               0x30, 0xf0, 0x33, 0xfc, 0xf3, 0xcc, 0xcf, 0x0f};
constexpr uint8_t kRow1[16] = {0xc0, 0xcc, 0x30, 0xc3, 0x3f, 0x30, 0xc3, 0xc0,
                               0xf3, 0x0f, 0xc0, 0x03, 0x30, 0x3f, 0x0c, 0x3c};

constexpr int CellsOn(uint8_t b) {
  int n = 0;
  for (int k = 0; k < 4; ++k) n += ((b >> (2 * k)) & 3) ? 1 : 0;
  return n;
}

constexpr MaskTable MakeMaskA() {
  MaskTable t{};
  uint32_t x = 0x2F6B1D35u;  // xorshift32 state
  for (size_t r = 0; r < kHalfRows; ++r) {
    uint8_t* row = t.bytes + r * kTwoPassMaskRowBytes;
    for (;;) {
      int on = 0;
      for (size_t c = 0; c < kTwoPassMaskRowBytes; ++c) {
        uint8_t b = 0;
        if (r < 2 && c < 16) {
          b = r == 0 ? kRow0[c] : kRow1[c];
        } else {
          for (int k = 0; k < 4; ++k) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = static_cast<uint8_t>(b << 2 | ((x >> 11) & 1 ? 3 : 0));
          }
        }
        row[c] = b;
        on += CellsOn(b);
      }
      const int cells = static_cast<int>(kTwoPassMaskRowBytes) * 4;
      if (on * 100 >= cells * 46 && on * 100 <= cells * 54) break;
    }
  }
  for (size_t i = 0; i < kHalfRows * kTwoPassMaskRowBytes; ++i)
    t.bytes[kHalfRows * kTwoPassMaskRowBytes + i] = t.bytes[i];
  return t;
}

constexpr MaskTable Complement(const MaskTable& a) {
  MaskTable t{};
  for (size_t i = 0; i < kBytes; ++i) t.bytes[i] = static_cast<uint8_t>(~a.bytes[i]);
  return t;
}

constexpr MaskTable kMaskA = MakeMaskA();
constexpr MaskTable kMaskB = Complement(kMaskA);

}  // namespace

const uint8_t* const TwoPassMaskA = kMaskA.bytes;
const uint8_t* const TwoPassMaskB = kMaskB.bytes;
