// The second channel's frames, item lists and device parameter records.
#include <algorithm>
#include <cstring>

#include "engine/link/frames.h"
#include "engine/link/second_channel.h"
#include "engine/settings/le_bytes.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"

// Builds and reads the second channel's traffic: a staging step fills a one-entry request list for
// a parameter or device item, a builder turns that request into a frame, a checker validates the
// board's reply and stores it in a reply list, and a take step hands the stored reply to the
// caller. The four ApiItemList globals carry data between these steps, so the order is stage,
// build, send, check, take. Each staging call zeroes its list first; a check zeroes its list only
// once the reply is accepted. A separate builder frames any data with the magic, a sub-command, a
// length and a CRC.
ApiItemList g_ApiParaRequest;
ApiItemList g_ApiDevRequest;
ApiItemList g_ApiParaReply;
ApiItemList g_ApiDevReply;
// Selects what a staged item 122 carries: 1 writes the current print-clean settings, 2 sends a
// 3-byte request, and any other value stages nothing.
int g_PrintCleanRW = 0;
std::atomic<int32_t> gPrintCleanSupported{0};

namespace {

// The CRC word as Crc16Modbus gives it, stored little-endian: high byte first.
void PutCrc(uint8_t* p, const uint8_t* data, size_t length) { PutLe16(p, Crc16Modbus(data, length)); }

void ZeroList(ApiItemList* list) { std::memset(list, 0, sizeof *list); }

}  // namespace

// Layout, little-endian: byte 0 code, 1 mark, 2-5 magic, 6-7 sub-command, 8-9 data length, data
// from 10, then the CRC over bytes 2 to the data's end. With 4 data bytes the CRC covers bytes
// 2-13 (8 + 4 = 12 bytes) and lands at 14-15. The frame must hold kApiNetFrameSize bytes and is
// zeroed first, so everything past the CRC is 0; data that is too long gives 0 with the frame
// untouched.
int API_NetBuildFrame(uint8_t* frame, char mark, uint16_t subCmd, const uint8_t* data, uint16_t length) {
  if (length > kApiNetDataMax) return 0;
  std::memset(frame, 0, kApiNetFrameSize);
  frame[0] = kApiNetFrameCode;
  frame[1] = static_cast<uint8_t>(mark);
  std::memcpy(frame + 2, kApiNetMagic, 4);
  PutLe16(frame + 6, subCmd);
  PutLe16(frame + 8, length);
  if (data && length) std::memcpy(frame + 10, data, length);
  PutCrc(frame + 10 + length, frame + 2, 8u + length);
  return 1;
}

// Packs up to 8 entries as id (4 bytes), length (4 bytes) and data, then a 0xFFFFFFFF end word;
// lengths are clipped to kApiItemDataMax. One entry with 3 data bytes gives 8 + 3 + 4 = 15. Any
// overrun of capacity gives 0, and even an empty list needs 4 bytes, so 0 always means failure.
size_t API_NetPackItemList(const ApiItemList& list, uint8_t* out, size_t capacity) {
  size_t at = 0;
  const uint32_t count = std::min<uint32_t>(list.count, 8);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t len = std::min<uint32_t>(list.len[i], kApiItemDataMax);
    if (at + 8 + len > capacity) return 0;
    PutLe32(out + at, list.id[i]);
    PutLe32(out + at + 4, len);
    std::memcpy(out + at + 8, list.data[i], len);
    at += 8 + len;
  }
  if (at + 4 > capacity) return 0;
  PutLe32(out + at, 0xFFFFFFFFu);
  return at + 4;
}

void API_NetStageParaItem(int item, const uint8_t* data, uint32_t length) {
  ApiItemList& r = g_ApiParaRequest;
  // The list is cleared before any check, so an unknown item or too long data leaves an empty
  // request (count 0).
  ZeroList(&r);
  if (!data) length = 0;
  if (length > kApiItemDataMax) return;
  // These items go as an id with no data; any data passed is ignored.
  const bool plain = item == 100 || item == 101 || item == 102 || item == 106 || item == 109 || item == 200 ||
                     (item >= 202 && item <= 211) || item == 300 || item == 301 || item == 302 || item == 500;
  if (plain) {
    r.id[0] = static_cast<uint32_t>(item);
    r.count = 1;
  } else if (item == 107 || item == 201) {
    // Items 107 and 201 carry the caller's bytes as their single entry.
    r.id[0] = static_cast<uint32_t>(item);
    r.len[0] = length;
    if (length) std::memcpy(r.data[0], data, length);
    r.count = 1;
    if (item == 107) LogPrintf("NOC_Save_CleanPara:%d\n", length);
  }
}

void API_NetStageDevItem(int item, const uint8_t* data, uint32_t length) {
  ApiItemList& r = g_ApiDevRequest;
  ZeroList(&r);
  if (!data) length = 0;
  // Items 101-104 start with a 4-byte head, the item number little-endian and two marker bytes
  // whose value depends on whether a payload follows; the payload goes after it, hence the 4 bytes
  // of headroom in the limit.
  if (item >= 101 && item <= 104) {
    if (length > kApiItemDataMax - 4) return;
    r.id[0] = static_cast<uint32_t>(item);
    PutLe16(r.data[0], static_cast<uint16_t>(item));
    r.data[0][2] = 0xAD;
    r.data[0][3] = 0xDA;
    r.len[0] = 4;
    if (length) {
      r.data[0][2] = 0xAC;
      r.data[0][3] = 0xCA;
      std::memcpy(r.data[0] + 4, data, length);
      r.len[0] += length;
    }
  } else if (item == 122 && (g_PrintCleanRW == 1 || g_PrintCleanRW == 2)) {
    r.id[0] = 122;
    PutLe16(r.data[0], 122);
    if (g_PrintCleanRW == 1) {
      // The guard holds while the settings are copied, so enable, unit and interval (bytes 3, 4
      // and 5-6) come from one state of the record.
      SetupRecordGuard guard;
      r.data[0][2] = 1;
      r.data[0][3] = UI_CurSetting.PrintCleanEnable;
      r.data[0][4] = UI_CurSetting.PrintCleanUnit;
      PutLe16(r.data[0] + 5, UI_CurSetting.PrintCleanInterval);
      r.len[0] = 7;
    } else {
      // Mode 2 sends only the item and the mode byte (3 bytes).
      r.data[0][2] = 2;
      r.len[0] = 3;
    }
  }
}

// Device frames carry the staged payload from byte 4 with no length or CRC, and succeed even when
// nothing was staged. Parameter frames put the packed list at byte 14, its length at bytes 2-5 and
// its CRC at 6-7, and fail when the list does not fit. Unknown kinds give 0.
int API_NetBuildItemFrame(uint8_t kind, uint8_t* frame) {
  std::memset(frame, 0, kApiNetFrameSize);
  if (kind == kApiItemKindDev) {
    frame[0] = kApiItemKindDev;
    const uint32_t len = std::min<uint32_t>(g_ApiDevRequest.len[0], kApiItemDataMax);
    std::memcpy(frame + 4, g_ApiDevRequest.data[0], len);
    return 1;
  }
  if (kind == kApiItemKindPara) {
    frame[0] = kApiItemKindPara;
    const size_t listLen = API_NetPackItemList(g_ApiParaRequest, frame + 14, kApiNetFrameSize - 14);
    if (listLen == 0) return 0;
    PutLe32(frame + 2, static_cast<uint32_t>(listLen));
    PutCrc(frame + 6, frame + 14, listLen);
    return 1;
  }
  return 0;
}

// On success the reply replaces the stored reply of its kind; a rejected reply leaves the earlier
// stored one in place.
int API_NetCheckItemReply(uint8_t kind, int item, const uint8_t* reply, int32_t count) {
  {
    LogBatch batch;
    for (int i = 0; i < 16; ++i) batch.Printf("pRecData[%d]:%x\n", i, GetLe16(reply + 2 * i));
  }
  if (count <= 0 || reply[0] != kind) return 0;
  // Claimed lengths are checked against what was received, capped at kApiNetReplyMax.
  const size_t got = static_cast<size_t>(std::min<int32_t>(count, static_cast<int32_t>(kApiNetReplyMax)));
  if (kind == kApiItemKindDev) {
    if (reply[2] != 0 || got < 10) return 0;
    const uint32_t id = GetLe16(reply);
    const uint32_t length = GetLe16(reply + 6);
    LogPrintf("index=%d,length=%d\n", id, length);
    if (item == 122) {
      // Bytes 6-9 are the setting itself, not a length.
      ZeroList(&g_ApiDevReply);
      g_ApiDevReply.id[0] = id;
      g_ApiDevReply.len[0] = 10;
      std::memcpy(g_ApiDevReply.data[0], reply, 10);
      return 1;
    }
    // Device replies have a 10-byte head with the payload length at bytes 6-7 and the payload from
    // byte 10: a 20-byte reply claiming 12 bytes fails, since only 10 follow the head.
    if (length > got - 10 || length > kApiItemDataMax) {
      LogPrintf("item reply length %d exceeds %d received\n", length, static_cast<uint32_t>(got));
      return 0;
    }
    ZeroList(&g_ApiDevReply);
    g_ApiDevReply.id[0] = id;
    g_ApiDevReply.len[0] = length;
    std::memcpy(g_ApiDevReply.data[0], reply + 10, length);
    return 1;
  }
  if (kind == kApiItemKindPara) {
    // Parameter replies: id at bytes 4-7, length at 8-11, payload from byte 12.
    if (reply[2] != 0 || got < 12) return 0;
    const uint32_t length = GetLe32(reply + 8);
    if (length > got - 12 || length > kApiItemDataMax) {
      LogPrintf("item reply length %d exceeds %d received\n", length, static_cast<uint32_t>(got));
      return 0;
    }
    ZeroList(&g_ApiParaReply);
    g_ApiParaReply.id[0] = GetLe32(reply + 4);
    g_ApiParaReply.len[0] = length;
    std::memcpy(g_ApiParaReply.data[0], reply + 12, length);
    LogPrintf("cmd->length[0]:%d\n", length);
    return 1;
  }
  // Any other kind that matches reply[0] is accepted without storing anything.
  return 1;
}

// Succeeds only when the stored reply's id is the item asked for.
int API_NetTakeParaReply(int item, uint8_t* buffer, size_t capacity, uint32_t* length) {
  const ApiItemList& r = g_ApiParaReply;
  if (r.id[0] != static_cast<uint32_t>(item)) return 0;
  switch (item) {
    case 100:
    case 101:
    case 102:
    case 106:
    case 500:
      // Capacity must hold the stored payload, and the buffer may be null only for an empty one.
      if (r.len[0] > capacity || (r.len[0] && !buffer)) return 0;
      if (r.len[0]) std::memcpy(buffer, r.data[0], r.len[0]);
      if (length) *length = r.len[0];
      return 1;
    // Item 107's reply is an acknowledgement: a matching id is enough.
    case 107:
      return 1;
    default:
      // Status items succeed when the first payload word reads 1; any other item, 200 and 300-302
      // included, gives 0.
      if (item == 109 || (item >= 201 && item <= 211)) return GetLe32(r.data[0]) == 1 ? 1 : 0;
      return 0;
  }
}

// Unlike the parameter take, the stored reply's id is not compared with the item.
int API_NetTakeDevReply(int item, uint8_t* buffer, size_t capacity, uint32_t* length) {
  const ApiItemList& r = g_ApiDevReply;
  if (item >= 101 && item <= 104) {
    if (r.len[0] > capacity || (r.len[0] && !buffer)) return 0;
    if (r.len[0]) std::memcpy(buffer, r.data[0], r.len[0]);
    if (length) *length = r.len[0];
    return 1;
  }
  if (item == 122) {
    // Item 122 hands back the whole 10-byte reply head that the check step stored.
    if (capacity < 10 || !buffer) return 0;
    std::memcpy(buffer, r.data[0], 10);
    if (length) *length = 10;
    return 1;
  }
  return 0;
}
