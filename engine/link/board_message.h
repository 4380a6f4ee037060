// The board message channel: one typed message to the mainboard for blocks
// larger than a command frame (type 6 carries the cleaning sequence). The
// 56-byte header goes in a command-7 frame on the mainboard link; the type-6
// data frame and the reply pass through the printer socket library, which
// the program does not load, so a message ends without a reply (0).
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>

constexpr uint8_t kBoardMsgFrameCommand = 7;
constexpr size_t kBoardMsgHeaderSize = 56;
constexpr uint8_t kBoardMsgTypeSequence = 6;
// A type-3 message carries 32 data bytes inside its header, from byte 14.
constexpr uint8_t kBoardMsgTypeInline = 3;
constexpr size_t kBoardMsgInlineOffset = 14;
constexpr size_t kBoardMsgInlineBytes = 32;
constexpr size_t kBoardMsgDataFrameSize = 13824;
constexpr size_t kBoardMsgMaxData = 6904;
constexpr size_t kBoardMsgReceiveCapacity = 1500;
// Reply data the caller can get: the receive less its 36 framing bytes.
constexpr size_t kBoardMsgMaxReply = kBoardMsgReceiveCapacity - 36;
constexpr int kBoardMsgTries = 8;

// Results.
constexpr uint8_t kBoardMsgNoReply = 0;
constexpr uint8_t kBoardMsgOk = 1;
constexpr uint8_t kBoardMsgBadCrc = 255;
// Refused: a print job holds the link.
constexpr uint8_t kBoardMsgLinkBusy = 5;

struct BoardMsgTiming {
  std::chrono::milliseconds beforeData{10};   // header to data frame
  std::chrono::milliseconds afterData{5};
  std::chrono::milliseconds headerOnly{10};   // types without a data frame
  int32_t receiveTimeoutMs = 5000;            // handed to the library
};
const BoardMsgTiming& BoardMsgTimes();
// Tests only: durations multiplied by `factor`; 1.0 restores.
void ScaleBoardMsgTimingForTests(double factor);

// Fills `length` bytes at `buffer` with unpredictable bytes from the
// system's random source (the cleaning sequence's random words).
void FillRandomBytes(uint8_t* buffer, size_t length);

// The 56-byte header of a message of `type`; a type-3 header carries the
// first 32 bytes of `data` (zeros without data).
void BuildBoardMsgHeader(uint8_t header[kBoardMsgHeaderSize], uint8_t type, const uint8_t* data = nullptr);
// The 64-byte command-7 frame around a header (byte 1 left for the tag).
void BuildBoardMsgFrame(uint8_t frame[64], const uint8_t header[kBoardMsgHeaderSize]);
// The type-6 data frame in a zeroed 13,824-byte buffer: length n + 6, the
// data (cut to 6,904 bytes), its CRC-16/MODBUS high byte first. Returns the
// frame length.
uint32_t BuildBoardMsgDataFrame(uint8_t frame[kBoardMsgDataFrameSize], const uint8_t* data, uint16_t length);

// Sends the command-7 frame on the open link; the low byte of the send's
// result.
uint8_t SendBoardMsgHeader(const uint8_t header[kBoardMsgHeaderSize]);
// Hands the data frame to the socket library.
bool SendBoardMsgData(const uint8_t* frame, uint64_t length);

// One try on the open link. The reply data (CRC included) goes to `reply`
// (at most `replyCapacity` bytes, kBoardMsgMaxReply suffice) and its length
// to `replyLength`. 1 good CRC, 255 bad CRC, 0 no reply.
uint8_t ExchangeBoardMsg(uint8_t* reply, size_t replyCapacity, uint16_t* replyLength, uint8_t type,
                         const uint8_t* data, uint16_t length, uint8_t flag);
// Reads a reply of `count` bytes received into `area` (`areaSize` bytes):
// the framing takes 28 bytes before the data and 8 after it. Results and
// outputs as ExchangeBoardMsg.
uint8_t ReadBoardMsgReply(const uint8_t* area, size_t areaSize, int count, uint8_t* reply, size_t replyCapacity,
                          uint16_t* replyLength);
// Opens the link (one try), up to 8 tries while no reply comes, closes it.
// The two leading arguments are not used. The data of a type-3 message is
// 32 bytes (its length is not looked at). Refused with kBoardMsgLinkBusy
// while a print job holds the link.
uint8_t SendBoardMsg(uint32_t unused0, uint32_t unused1, uint8_t* reply, size_t replyCapacity, uint8_t type,
                     const uint8_t* data, uint16_t length, uint8_t flag);
