#include "ui/cleaning/clean_transfer.h"

#include <cstring>
#include <vector>

#include "engine/link/board_message.h"
#include "engine/link/frames.h"
#include "engine/link/keypad.h"
#include "engine/link/link.h"
#include "engine/link/printer_socket.h"
#include "engine/settings/le_bytes.h"
#include "engine/settings/log.h"
#include "platform/tick.h"

namespace {

const CleanTransferTiming kDesignTiming{};
CleanTransferTiming g_timing{};

// The write's buffers: the data of each message and the board's reply
// data, and the random block the type-3 message takes its 32 bytes from.
constexpr size_t kWriteDataArea = 7040;
constexpr size_t kWriteReplyArea = 6982;
constexpr size_t kRandomBlock = 512;
constexpr size_t kAcceptByte = 34;
constexpr uint16_t kRequestLength = 16;
constexpr uint8_t kResendFlag = 1;

// A chunk reply's header fields (little-endian words) and its data.
struct ChunkReply {
  uint16_t status;
  uint16_t index;
  uint16_t size;
  uint16_t length;
  uint16_t last;
  uint16_t total;
  const uint8_t* data;
};

// The smallest record that holds the payload word and length.
constexpr uint32_t kMinTotal = kCleanSeqLengthOffset + 2;

bool Fail(const char* why) {
  LogPrintf("ReadCleanSeqFromBoard failed: %s\n", why);
  return false;
}

// Takes the header apart and checks what a single reply can show: status
// 0, at most 1,024 data bytes, all of them received, the CRC (stored high
// byte first) over them, and a total length the record can hold.
bool ParseChunkReply(const uint8_t* area, size_t areaSize, int count, ChunkReply* r) {
  // The library reports what it wrote; more than the area it was given is
  // cut to the area.
  const size_t received = static_cast<size_t>(count) < areaSize ? static_cast<size_t>(count) : areaSize;
  if (received < kCleanSeqChunkHeader) return Fail("short reply");
  r->status = GetLe16(area + 2);
  r->index = GetLe16(area + 4);
  r->size = GetLe16(area + 6);
  r->length = GetLe16(area + 8);
  r->last = GetLe16(area + 10);
  r->total = GetLe16(area + 14);
  r->data = area + kCleanSeqChunkHeader;
  if (r->status != 0) return Fail("status");
  if (r->length > kCleanSeqReadSize) return Fail("chunk too long");
  if (received < kCleanSeqChunkHeader + r->length) return Fail("data missing");
  const uint16_t crc = Crc16Modbus(r->data, r->length);  // bytes exchanged: low byte is the high byte
  if (area[12] != static_cast<uint8_t>(crc) || area[13] != static_cast<uint8_t>(crc >> 8)) return Fail("crc");
  if (r->total < kMinTotal || r->total > kCleanSeqRecordSize) return Fail("total length");
  return true;
}

int SendCleanParaCmd(uint8_t frame[kNetCmdFrameSize]) {
  if (!DoPCKeyPadCmdStart()) return 0;
  int sent = 0;
  for (int i = 0; i < kCleanParaSendTries; ++i) {
    sent = Kq_SendData(g_sock.sock.load(), frame, kNetCmdFrameSize, 0);
    if (sent > 0) break;
  }
  DoPCKeyPadCmdEnd();
  return sent;
}

}  // namespace

const CleanTransferTiming& CleanTransferTimes() { return g_timing; }

void ScaleCleanTransferTimingForTests(double factor) {
  g_timing.receiveTimeoutMs = static_cast<int32_t>(kDesignTiming.receiveTimeoutMs * factor);
  g_timing.afterWriteMs = static_cast<uint32_t>(kDesignTiming.afterWriteMs * factor);
}

void BuildCleanParaCmd(uint8_t frame[64], uint8_t subCommand, uint8_t a, uint16_t b) {
  std::memset(frame, 0, kNetCmdFrameSize);
  PutLe16(frame, kCleanParaCommand);
  PutLe16(frame + 4, subCommand);
  if (subCommand == kCleanParaReadChunk) {
    frame[6] = a;
    frame[7] = static_cast<uint8_t>(b >> 8);  // the read size in 256-byte units
  } else {
    frame[8] = a;
    PutLe16(frame + 9, b);
  }
}

int DoPcReadCleanParaDataCmd(uint8_t jobid, uint16_t readBuffSize) {
  uint8_t frame[kNetCmdFrameSize];
  BuildCleanParaCmd(frame, kCleanParaReadChunk, jobid, readBuffSize);
  LogPrintf("DoPcReadCleanParaDataCmd,jobid:%d,readBuffSize:%d\n", jobid, readBuffSize & 0xFF00);
  return SendCleanParaCmd(frame);
}

bool ReadCleanSeqFromBoard() {
  // Chunks are put together here; the sequence is replaced only once the
  // whole record has arrived and checked.
  std::vector<uint8_t> record;
  uint8_t area[kCleanSeqReceiveArea];
  for (int chunk = 0; chunk < kCleanSeqMaxChunks; ++chunk) {
    if (DoPcReadCleanParaDataCmd(static_cast<uint8_t>(chunk), kCleanSeqReadSize) <= 0) return Fail("request");
    std::memset(area, 0, sizeof area);
    uint32_t word = 0;
    const int count = g_PrinterSocket.Receive(area, sizeof area, &word, g_timing.receiveTimeoutMs);
    if (count <= 0) return Fail("no reply");
    ChunkReply reply;
    if (!ParseChunkReply(area, sizeof area, count, &reply)) return false;
    if (record.empty())
      record.assign(reply.total, 0);
    else if (record.size() != reply.total)
      return Fail("total length changed");
    // The data go where the reply's own index and size say.
    const uint64_t at = static_cast<uint64_t>(reply.index) * reply.size;
    if (at + reply.length > record.size()) return Fail("chunk outside the record");
    if (reply.length) std::memcpy(record.data() + at, reply.data, reply.length);
    if (!reply.last) continue;

    const uint16_t payload = GetLe16(record.data() + kCleanSeqLengthOffset);
    if (payload > record.size() - kCleanSeqPayloadOffset || payload > kCleanSeqMaxPayload)
      return Fail("payload length");
    if (std::memcmp(record.data(), kCleanSeqSignature, kCleanSeqSignatureSize) != 0) return Fail("signature");
    // Bytes of the sequence past the received record stay as they were.
    std::memcpy(g_CleanSeqData.record, record.data(), record.size());
    g_CleanSeqData.recordLength = static_cast<uint32_t>(record.size());
    return true;
  }
  return Fail("no last chunk");
}

bool WriteCleanSeqToBoard(const CleanSeqData& seq) {
  // A sequence never read (all zero) or a broken length would overwrite the
  // board's stored sequence with nothing usable.
  const uint16_t payload = GetLe16(seq.record + kCleanSeqLengthOffset);
  if (payload < kCleanSeqFirstModule || payload > kCleanSeqMaxPayload) {
    LogPrintf("WriteCleanSeqToBoard: payload length %d refused\n", payload);
    return false;
  }
  uint8_t reply[kWriteReplyArea];
  uint8_t data[kWriteDataArea];
  uint8_t random[kRandomBlock];
  std::memset(reply, 0, sizeof reply);
  std::memset(data, 0, sizeof data);
  FillRandomBytes(random, sizeof random);
  std::memcpy(data, random, kBoardMsgInlineBytes);

  const uint8_t asked =
      SendBoardMsg(0, 0, reply, sizeof reply, kBoardMsgTypeInline, data, kRequestLength, kResendFlag);
  if (asked != kBoardMsgOk || (reply[kAcceptByte] & 1) == 0) {
    LogPrintf("WriteCleanSeqToBoard: request not accepted (%d)\n", asked);
    return false;
  }
  std::memcpy(data, seq.record + kCleanSeqPayloadOffset, payload);
  const uint8_t sent = SendBoardMsg(0, 0, reply, sizeof reply, kBoardMsgTypeSequence, data, payload, kResendFlag);
  // The board stores the sequence before it takes the next command.
  platform::Sleep(g_timing.afterWriteMs);
  if (sent != kBoardMsgOk) LogPrintf("WriteCleanSeqToBoard: payload not confirmed (%d)\n", sent);
  return sent == kBoardMsgOk;
}
