// Register replies of the keypad routines: the command echo, the status and
// the words read out of exactly the bytes received.
#include <vector>

#include "engine/link/keypad.h"
#include "fuzz/support/fuzz_support.h"

LUMORA_FUZZ_TARGET(keypad_reply)(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const uint16_t match = in.U16();
  const uint8_t flags = in.U8();
  const uint16_t count = in.U16();
  const std::vector<uint8_t> reply = in.Rest();
  std::vector<uint16_t> out(count + 1u, 0xA5A5);
  const int ok = ReadRegisterReply(reply.data(), static_cast<int>(reply.size()), (flags & 2) ? reply.empty() ? 0 : reply[0] : match,
                                   flags & 1, out.data(), count);
  if (ok) fuzz::Check(4u + 2u * count <= reply.size(), "every word read was received");
  fuzz::Check(out[count] == 0xA5A5, "nothing written past the words asked for");
  return 0;
}
