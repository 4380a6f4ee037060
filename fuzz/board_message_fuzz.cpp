// The board message channel: the reply the socket library delivers (its
// count as reported, the framing, the CRC), and the type-6 data frame built
// from a block of any length.
#include <vector>

#include "engine/link/board_message.h"
#include "fuzz/support/fuzz_support.h"

LUMORA_FUZZ_TARGET(board_message)(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const uint8_t mode = in.U8();
  if (mode & 1) {
    const uint16_t length = in.U16();
    std::vector<uint8_t> block = in.Rest();
    block.resize(length);  // the caller's block holds `length` bytes
    std::vector<uint8_t> frame(kBoardMsgDataFrameSize);
    const uint32_t n = BuildBoardMsgDataFrame(frame.data(), block.empty() ? nullptr : block.data(), length);
    fuzz::Check(n >= 6 && n <= kBoardMsgMaxData + 6, "data frame length");
    return 0;
  }
  // The library may report any count; the area holds what it was given.
  const int count = (mode & 2) ? static_cast<int>(in.U32()) : -2;
  const size_t capacity = in.U16() % (kBoardMsgMaxReply + 1);
  const std::vector<uint8_t> area = in.Rest();
  const int reported = count == -2 ? static_cast<int>(area.size()) : count;
  std::vector<uint8_t> reply(capacity);
  uint16_t replyLength = 0;
  const uint8_t r = ReadBoardMsgReply(area.data(), area.size(), reported, reply.data(), capacity, &replyLength);
  fuzz::Check(r == kBoardMsgNoReply || r == kBoardMsgOk || r == kBoardMsgBadCrc, "result");
  fuzz::Check(replyLength <= capacity, "reply bounded by its capacity");
  return 0;
}
