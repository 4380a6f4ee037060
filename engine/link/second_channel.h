// The second channel to the mainboard: a TCP connection to port 4000 opened
// afresh for every request and closed after its reply, carrying 1,408-byte
// frames of two families: sub-command frames (ApiNetFrame, code 198) with a
// status reply, and item-list frames (kinds 161 and 100) that read or write
// one numbered parameter item. Every request waits about 2 s for its reply,
// which a receive thread of the request takes off the socket.
//
// Results: API_NetSendCmd and friends report 0 no answer, 1 done,
// 2 refused, 3 busy; item requests 1 taken, 0 not.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/settings/device_para_records.h"

// ---------------------------------------------------------------------------
// Frames and records

constexpr size_t kApiNetFrameSize = 1408;
constexpr size_t kApiNetReplyMax = 1500;   // what one receive takes
constexpr size_t kApiNetDataMax = 1024;    // data of a sub-command frame
constexpr size_t kApiNetPayloadMax = kApiNetReplyMax - 8;
constexpr uint8_t kApiNetFrameCode = 198;
constexpr uint8_t kApiNetMagic[4] = {0x01, 0x9C, 0xAE, 0x1A};
constexpr uint8_t kApiItemKindPara = 161;  // cleaning parameters and queries
constexpr uint8_t kApiItemKindDev = 100;   // device parameter records, item 122

// Sub-command statuses as the callers see them.
constexpr int kApiNetNoAnswer = 0;
constexpr int kApiNetDone = 1;
constexpr int kApiNetRefused = 2;
constexpr int kApiNetBusy = 3;

// Where a request's item is staged and a reply's item kept. Only entry 0 is
// used.
struct ApiItemList {
  uint32_t id[8];
  uint32_t len[8];
  uint8_t data[8][512];
  uint32_t count;
};
static_assert(sizeof(ApiItemList) == 4164, "ApiItemList is 4,164 bytes");
constexpr size_t kApiItemDataMax = 512;

// The staged requests and the last accepted replies of each kind.
extern ApiItemList g_ApiParaRequest;  // kind 161
extern ApiItemList g_ApiDevRequest;   // kind 100
extern ApiItemList g_ApiParaReply;    // kind 161
extern ApiItemList g_ApiDevReply;     // kind 100

// Builds a sub-command frame into `frame` (1,408 bytes): code 198, the mark
// character in byte 1, the magic, the sub-command, the length, the data and
// the CRC-16/MODBUS of bytes 2..9+n high byte first. 0 when n > 1,024.
int API_NetBuildFrame(uint8_t* frame, char mark, uint16_t subCmd, const uint8_t* data, uint16_t length);

// Writes the record's entries and the end marker at `out` (room for
// `capacity` bytes); returns the bytes written, 0 when they do not fit.
size_t API_NetPackItemList(const ApiItemList& list, uint8_t* out, size_t capacity);

// Stages one item into the kind's request record (see the .cpp for the
// items known). Data longer than an entry slot stages nothing.
void API_NetStageParaItem(int item, const uint8_t* data, uint32_t length);
void API_NetStageDevItem(int item, const uint8_t* data, uint32_t length);

// Builds the item-list frame of `kind` from the staged request; 0 for an
// unknown kind.
int API_NetBuildItemFrame(uint8_t kind, uint8_t* frame);

// Checks a reply of `count` bytes and keeps its item; 1 when it passes.
// Lengths that the reply declares are checked against what arrived and
// against the entry slot.
int API_NetCheckItemReply(uint8_t kind, int item, const uint8_t* reply, int32_t count);

// Hands the kept reply item to the caller (`capacity` bytes at `buffer`).
int API_NetTakeParaReply(int item, uint8_t* buffer, size_t capacity, uint32_t* length);
int API_NetTakeDevReply(int item, uint8_t* buffer, size_t capacity, uint32_t* length);

// The print-cleaning exchange of item 122: 1 write, 2 read, anything else
// stages nothing. The settings dialog sets it before each call.
extern int g_PrintCleanRW;
inline int& gPrintCleanRW = g_PrintCleanRW;  // the name the settings pages use
// 1 once any reply to a print-cleaning request (item 122) has arrived: the
// board knows the setting, so the settings dialog shows its controls.
extern std::atomic<int32_t> gPrintCleanSupported;

// ---------------------------------------------------------------------------
// Requests

// Sends one sub-command frame and evaluates the reply: 1 a valid reply
// echoes the sub-command, -2 it carries another one, -1 the length exceeds
// 1,024, 0 no valid reply. The payload (reply from byte 8) goes to `reply`
// when given, at most `replyCapacity` bytes; its full length to `replyLen`.
int API_NetSendData(const char* mark, uint16_t subCmd, const uint8_t* data, uint16_t length, uint8_t* reply,
                    size_t replyCapacity, uint16_t* replyLen);

// Evaluates a sub-command reply of `count` bytes in `area` (at least
// kApiNetReplyMax bytes) as API_NetSendData does.
int API_NetReadReply(const uint8_t* area, int32_t count, uint16_t subCmd, uint8_t* reply, size_t replyCapacity,
                     uint16_t* replyLen);
// The status of a reply payload (at least 6 bytes): 0 no answer, 1 done,
// 2 refused, 3 busy.
int API_NetReplyStatus(const uint8_t* payload);

// Under the channel mutex: the reply status 0/1/2/3.
int API_NetSendCmd(uint16_t subCmd);
int API_NetSendCmdData(uint16_t subCmd, const uint8_t* data, uint16_t length);

// Sub-command 0: payload words 4 and 5. Sub-command 46: 66 bytes from
// payload byte 6. Both return the status.
int API_NetGetFeatureWords(uint16_t* word4, uint16_t* word5);
int API_NetGetBoardInfo(uint8_t out[66]);

int SendCarLeftMoveCmd();
int SendCarRightMoveCmd();
int SendAuxMoveCmdA();
int SendAuxMoveCmdB();

// One item request under the channel mutex: 1 when the item was sent,
// answered and taken into `reply` (capacity bytes), else 0. Null data or
// length 0 reads.
int API_NetItemRequest(int item, uint16_t kind, const uint8_t* data, uint32_t length, uint8_t* reply,
                       size_t replyCapacity, uint32_t* replyLen);
bool API_NetParaRequest(int item, const uint8_t* data, uint32_t length, uint8_t* reply, size_t replyCapacity,
                        uint32_t* replyLen);
// Mode 1 writes, mode 2 reads (item 122 then fills the print-cleaning fields
// of UI_CurSetting).
int API_NetParaRW(int item, uint16_t kind, const uint8_t* data, uint8_t mode, uint32_t length);

// Writes (flag not 0) or reads the four device parameter records; returns
// the success of the last request.
// Writes (non-zero) or reads the four device parameter records. A write
// succeeds only when the board took all four records; a read reports the
// last request, as the connect button expects.
int Zorn_WRNewParaInfo2(uint8_t write);

// ---------------------------------------------------------------------------
// Connection (one per request)

// Sends `frame` on a fresh connection and, when a reply is wanted, waits for
// it: 1 when the frame was sent (whether or not a reply came), 0 otherwise.
// `received` gets the reply's byte count when one came.
int API_NetTransact(uint8_t* frame, size_t length, uint8_t* reply, int32_t* received, bool replyWanted);

// The waits of the channel, in milliseconds.
struct SecondChannelTiming {
  uint32_t connectTries = 9;
  uint32_t connectPauseMs = 500;
  uint32_t connectWaitMs = 15000;
  uint32_t sendTimeoutMs = 5000;
  uint32_t replyPolls = 400;
  uint32_t replyPollMs = 5;
  uint32_t busyPollMs = 5;
  uint32_t rxIdleMs = 5;
  uint32_t rxReadyWaitMs = 10;
};
const SecondChannelTiming& SecondChannelTimes();
// Tests only: every pause multiplied by `factor` (counts unchanged; the
// connect, send and reply waits keep their values); 1.0 restores the
// standard values.
void ScaleSecondChannelTimingForTests(double factor);
