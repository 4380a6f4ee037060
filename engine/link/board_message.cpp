/*
 * Builds typed messages for the mainboard, sends them and checks the replies. SendBoardMsg holds
 * the link-use lock, opens the link and repeats ExchangeBoardMsg while no reply comes. Each
 * exchange sends the header inside a 64-byte command frame on the link socket. For type 6 it also
 * sends a CRC-closed data frame through the printer socket. It then pauses for the shared timings
 * and receives, and ReadBoardMsgReply checks the result. Every exchange reads g_timing, and only
 * the test hook rescales it.
 */
#include "engine/link/board_message.h"

#include <cstring>
#include <thread>
#include <vector>

#include "engine/link/frames.h"
#include "engine/link/keypad.h"
#include "engine/link/link.h"
#include "engine/link/printer_socket.h"
#include "engine/settings/log.h"
#include "platform/random.h"

namespace {
BoardMsgTiming g_timing;

// The channel's fixed values per message type: the type mark (header bytes
// 4-5), header bytes 8-9 and, for types without a data frame, bytes 10-13.
struct TypeValues {
  uint8_t mark[2];
  uint8_t word8[2];
  uint32_t size;
};
// Every type gets the mark {0x5A, type} and {1, 0} in bytes 8-9. Only type 6 gets a nonzero size:
// the 13,824-byte data-frame size.
TypeValues ValuesOf(uint8_t type) {
  TypeValues v{{0x5A, type}, {0x01, 0x00}, 0};
  if (type == kBoardMsgTypeSequence) v.size = kBoardMsgDataFrameSize;
  return v;
}

// Little-endian: 13,824 (0x3600) is stored as 00 36 00 00.
void PutU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// Stores a CRC-16/MODBUS of `data` at `out`, high byte first.
void PutCrc(uint8_t* out, const uint8_t* data, size_t length) {
  uint16_t crc = Crc16Modbus(data, length);  // stored little-endian: high byte first
  // ReadBoardMsgReply compares a reply's CRC in this same byte order.
  out[0] = static_cast<uint8_t>(crc);
  out[1] = static_cast<uint8_t>(crc >> 8);
}
}  // namespace

const BoardMsgTiming& BoardMsgTimes() { return g_timing; }

void ScaleBoardMsgTimingForTests(double factor) {
  // Scaling starts from the defaults, not the current values, so repeated calls do not compound.
  // Factor 0.1 gives beforeData 1 ms and receiveTimeoutMs 500, while afterData's 0.5 truncates to
  // 0 ms.
  BoardMsgTiming d;
  auto scale = [factor](std::chrono::milliseconds m) {
    return std::chrono::milliseconds(static_cast<int64_t>(m.count() * factor));
  };
  g_timing.beforeData = scale(d.beforeData);
  g_timing.afterData = scale(d.afterData);
  g_timing.headerOnly = scale(d.headerOnly);
  g_timing.receiveTimeoutMs = static_cast<int32_t>(d.receiveTimeoutMs * factor);
}

void FillRandomBytes(uint8_t* buffer, size_t length) {
  if (!buffer || length == 0) return;
  // A failed source is only logged; the caller gets no sign of it.
  if (!platform::RandomBytes(buffer, length)) LogPrintf("FillRandomBytes: the random source failed\n");
}

void BuildBoardMsgHeader(uint8_t header[kBoardMsgHeaderSize], uint8_t type, const uint8_t* data) {
  // Zeroing first leaves bytes 14-55 at zero unless a type-3 header copies its 32 data bytes into
  // 14-45. That copy needs data to hold 32 bytes.
  std::memset(header, 0, kBoardMsgHeaderSize);
  const TypeValues v = ValuesOf(type);
  header[0] = 9;
  header[1] = 0;
  header[2] = 0xCE;
  header[3] = 0x89;
  header[4] = v.mark[0];
  header[5] = v.mark[1];
  header[6] = 0;
  header[7] = 1;
  header[8] = v.word8[0];
  header[9] = v.word8[1];
  PutU32(header + 10, v.size);
  if (type == kBoardMsgTypeInline && data) std::memcpy(header + kBoardMsgInlineOffset, data, kBoardMsgInlineBytes);
}

void BuildBoardMsgFrame(uint8_t frame[64], const uint8_t header[kBoardMsgHeaderSize]) {
  std::memset(frame, 0, 64);
  frame[0] = kBoardMsgFrameCommand;
  frame[4] = 0xED;
  frame[5] = 0xAB;
  // The header fills bytes 6-61, and bytes 1-3, 62 and 63 stay zero.
  std::memcpy(frame + 6, header, kBoardMsgHeaderSize);
}

uint32_t BuildBoardMsgDataFrame(uint8_t frame[kBoardMsgDataFrameSize], const uint8_t* data, uint16_t length) {
  std::memset(frame, 0, kBoardMsgDataFrameSize);
  // Data past 6,904 bytes is dropped. With length 100, total is 106: four length bytes, 100 data
  // bytes, then the CRC of bytes 0-103 at 104-105. The length bytes are part of what the CRC
  // covers.
  const size_t n = length > kBoardMsgMaxData ? kBoardMsgMaxData : length;
  const uint32_t total = static_cast<uint32_t>(n + 6);
  PutU32(frame, total);
  if (n) std::memcpy(frame + 4, data, n);
  PutCrc(frame + total - 2, frame, total - 2);
  return total;
}

uint8_t SendBoardMsgHeader(const uint8_t header[kBoardMsgHeaderSize]) {
  uint8_t frame[64];
  BuildBoardMsgFrame(frame, header);
  return static_cast<uint8_t>(Kq_SendData(g_sock.sock.load(), frame, sizeof frame, 0));
}

bool SendBoardMsgData(const uint8_t* frame, uint64_t length) { return g_PrinterSocket.SendData(frame, length); }

uint8_t ExchangeBoardMsg(uint8_t* reply, size_t replyCapacity, uint16_t* replyLength, uint8_t type,
                         const uint8_t* data, uint16_t length, uint8_t /*flag*/) {
  if (replyLength) *replyLength = 0;
  uint8_t header[kBoardMsgHeaderSize];
  BuildBoardMsgHeader(header, type, data);
  // The cast result of the send is not checked; the retry loop in SendBoardMsg sees only the reply
  // outcome.
  SendBoardMsgHeader(header);  // a failed send shows as a missing reply

  if (type == kBoardMsgTypeSequence) {
    std::vector<uint8_t> frame(kBoardMsgDataFrameSize);
    BuildBoardMsgDataFrame(frame.data(), data, length);
    std::this_thread::sleep_for(g_timing.beforeData);
    // The whole zero-padded 13,824-byte buffer is handed over, not just the returned frame length.
    SendBoardMsgData(frame.data(), frame.size());
    std::this_thread::sleep_for(g_timing.afterData);
  } else {
    std::this_thread::sleep_for(g_timing.headerOnly);
  }

  uint8_t area[3000];
  std::memset(area, 0, sizeof area);
  uint32_t word = 0;
  // The 3000-byte area is larger than the 1,500 bytes offered to the library.
  const int count = g_PrinterSocket.Receive(area, kBoardMsgReceiveCapacity, &word, g_timing.receiveTimeoutMs);
  return ReadBoardMsgReply(area, kBoardMsgReceiveCapacity, count, reply, replyCapacity, replyLength);
}

uint8_t ReadBoardMsgReply(const uint8_t* area, size_t areaSize, int count, uint8_t* reply, size_t replyCapacity,
                          uint16_t* replyLength) {
  if (replyLength) *replyLength = 0;
  if (!area || count < 36) return kBoardMsgNoReply;  // -1, nothing, or too short to frame
  // The library reports what it wrote; a count beyond the area it was given
  // is cut to the area.
  const size_t received = static_cast<size_t>(count) < areaSize ? static_cast<size_t>(count) : areaSize;
  if (received < 36) return kBoardMsgNoReply;

  // A count of 50 gives 14 data bytes at 28-41. The CRC of the first 12 is compared with bytes
  // 40-41.
  const size_t dataLength = received - 36;
  const uint8_t* replyData = area + 28;
  // The reply is copied only up to replyCapacity, and replyLength reports what was copied. The CRC
  // below is still checked over the full data.
  const size_t copied = dataLength < replyCapacity ? dataLength : replyCapacity;
  if (reply && copied) std::memcpy(reply, replyData, copied);
  if (replyLength) *replyLength = static_cast<uint16_t>(copied);

  // Reply data shorter than its own CRC cannot carry a good one.
  if (dataLength < 2) return kBoardMsgBadCrc;
  const uint16_t crc = Crc16Modbus(replyData, dataLength - 2);
  const uint8_t hi = static_cast<uint8_t>(crc), lo = static_cast<uint8_t>(crc >> 8);
  return replyData[dataLength - 2] == hi && replyData[dataLength - 1] == lo ? kBoardMsgOk : kBoardMsgBadCrc;
}

uint8_t SendBoardMsg(uint32_t /*unused0*/, uint32_t /*unused1*/, uint8_t* reply, size_t replyCapacity,
                     uint8_t type, const uint8_t* data, uint16_t length, uint8_t flag) {
  // The mutex is recursive, so a caller already holding the link-use lock can send.
  std::lock_guard<std::recursive_mutex> use(LinkUseLock());
  // Opening here would replace a printing job's socket under it.
  if (Kq_RefuseWhileJobHoldsLink("SendBoardMsg")) return kBoardMsgLinkBusy;
  // A failed open returns before DoPCKeyPadCmdEnd runs.
  if (!Kq_OpenLink(&g_sock)) return kBoardMsgNoReply;
  uint8_t result = kBoardMsgNoReply;
  uint16_t replyLength = 0;
  // Only a missing reply (0) is retried. Both 1 and 255 end the loop, and each try hands the
  // library the full receive timeout.
  for (int i = 0; i < kBoardMsgTries && result == kBoardMsgNoReply; ++i)
    result = ExchangeBoardMsg(reply, replyCapacity, &replyLength, type, data, length, flag);
  DoPCKeyPadCmdEnd();
  return result;
}
