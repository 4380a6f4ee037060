// The nibble run-length code: decoding any input into a room of any size,
// and encoding any bytes so that they decode back unchanged.
#include <vector>

#include "engine/link/nibble_rle.h"
#include "fuzz/support/fuzz_support.h"

LUMORA_FUZZ_TARGET(nibble_rle)(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const uint8_t mode = in.U8();
  const uint16_t capacity = in.U16() % 4097;
  const std::vector<uint8_t> bytes = in.Rest();
  if (mode & 1) {
    std::vector<uint8_t> out(capacity);
    const size_t n = NibbleRleDecode(bytes.data(), bytes.size(), out.data(), capacity);
    fuzz::Check(n <= capacity, "decoded bytes fit the room");
    return 0;
  }
  std::vector<uint8_t> encoded(NibbleRleEncodeBound(bytes.size()));
  const size_t e = NibbleRleEncode(bytes.data(), encoded.data(), bytes.size(), encoded.size());
  fuzz::Check(e > 0 && e <= encoded.size(), "encoding fits its bound");
  std::vector<uint8_t> decoded(bytes.size(), 0);
  NibbleRleDecode(encoded.data(), e, decoded.data(), decoded.size());
  fuzz::Check(decoded == bytes, "bytes decode back unchanged");
  return 0;
}
