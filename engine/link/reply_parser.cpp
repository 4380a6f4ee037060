// The reply parser: acceptance of the current command, the board's stop
// reports, and storing what parameter replies carry.
#include "engine/link/reply_parser.h"

#include <algorithm>
#include <cstring>

#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/board_address.h"
#include "engine/link/swath_queue.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/board_reply.h"
#include "engine/settings/le_bytes.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"
#include "platform/message.h"

// Process-wide values filled from replies: the Z position from a CarDefConfig reply and the
// moisturising word from its UPDATE_PARA reply; g_language 0 selects the Chinese text of the width
// message.
std::atomic<int32_t> g_zAxisPos{0};
std::atomic<int32_t> MoistureAvailable{0};
std::atomic<int32_t> g_language{0};
// The 16 bytes that must follow the 4-byte header for an UPDATE_PARA reply to be read as a
// multi-head item; the byte after them, byte 20, picks the item.
const uint8_t kMulHeadItemMarker[16] = {221, 172, 0x4D, 0x48, 0x49, 0x54, 0x45, 0x4D,
                                        0x5A, 0x6B, 0x71, 0x2E, 0x1F, 0x96, 0xA5, 0xC3};

namespace {

// Payload needed by each UPDATE_PARA reply kind (one past its last byte).
constexpr size_t kCarDefEnd = 60;
// Each end is one past the last byte read: CarDef reads up to bytes 58-59, the XYZ block is 32
// bytes at 120, the head block 32 bytes at 216, the moisture word bytes 16-17, the external byte
// 10.
constexpr size_t kMulHeadXyzEnd = 152;
constexpr size_t kMulHeadBlockEnd = 248;
constexpr size_t kMoistureEnd = 18;
constexpr size_t kExternalEnd = 11;

// Logs and refuses a reply shorter than its kind needs, so the copies below never read past
// `length`.
bool LongEnough(size_t length, size_t need, const char* what) {
  if (length >= need) return true;
  LogPrintf("reply too short for %s: %d of %d bytes\n", what, static_cast<int>(length),
            static_cast<int>(need));
  return false;
}

void ParseUpdateParaReply(const uint8_t* r, size_t length) {
  LogPrintf("NET_CMD_UPDATE_PARA reply Successful\n");
  // u views UI_CurSetting as bytes; each block lands at a fixed offset there (608, 576, 660,
  // 698-702), and every write is made under a SetupRecordGuard.
  uint8_t* u = reinterpret_cast<uint8_t*>(&UI_CurSetting);
  // Bytes 58-59 are read as signed, so 0xFFFE gives a Z position of -2.
  if (GetLe16(r + 4) == 0xABED && LongEnough(length, kCarDefEnd, "CarDefConfig")) {
    LogPrintf("CarDefConfig\n");
    StoreCarDefConfig(r + 6);
    {
      SetupRecordGuard guard;
      std::memcpy(u + 608, r + 6, 52);
    }
    g_zAxisPos = static_cast<int16_t>(GetLe16(r + 58));
  }
  // The length check covers the 16-byte compare and the item byte at 20.
  if (length >= 21 && std::memcmp(r + 4, kMulHeadItemMarker, 16) == 0) {
    if (r[20] == 0 && LongEnough(length, kMulHeadXyzEnd, "m_XYZPara")) {
      SetupRecordGuard guard;
      std::memcpy(u + 576, r + 120, 32);
    } else if (r[20] == 3 && LongEnough(length, kMulHeadBlockEnd, "multi-head block")) {
      SetupRecordGuard guard;
      std::memcpy(u + 660, r + 216, 32);
    }
  } else if (r[4] == 236 && r[5] == 0 && r[6] == 128 && r[7] == 0) {
    if (LongEnough(length, kMoistureEnd, "moisturising")) {
      SetupRecordGuard guard;
      u[698] = r[10];
      u[700] = r[12];
      u[701] = r[13];
      u[702] = r[14];
      MoistureAvailable = GetLe16(r + 16);
    }
  } else if (r[4] == 236 && r[5] == 0 && r[6] == 129 && r[7] == 0) {
    if (LongEnough(length, kExternalEnd, "external setting")) ExternalSettingByte = r[10];
  }
}
}  // namespace

// Given the first `have` bytes, returns the size of the whole reply; below the minimum it asks for
// the minimum, and a return equal to `have` means the reply is complete.
size_t NetReplyBytesNeeded(const uint8_t* r, size_t have) {
  if (r == nullptr || have < kMinReplyLength) return kMinReplyLength;
  if (r[0] == NET_CMD_SWATH_CREATE) return kSwathReplyLength;
  // With a non-zero status no further bytes are asked for.
  if (r[2] != 0) return have;
  switch (r[0]) {
    case NET_CMD_GET_PARA:
    case NET_CMD_READ_PARA_ALT:
      return ParaReplyBytesNeeded(r, static_cast<uint32_t>(have));
    case NET_CMD_READ_WAVETABLE:
      // The block from byte 4 gives its size at its bytes 2-3; the reply
      // ends 4 bytes after the block.
      return 8 + size_t{GetLe16(r + 6)};
    case NET_CMD_UPDATE_PARA:
      if (GetLe16(r + 4) == 0xABED) return kCarDefEnd;
      // With fewer than 20 bytes in, only the have - 4 bytes that arrived are compared; a match
      // then asks for 21 to see the item byte.
      if (std::memcmp(r + 4, kMulHeadItemMarker, std::min<size_t>(have - 4, 16)) == 0) {
        // What has come of the marker matches: the item byte after it says
        // how long the reply is.
        if (have < 21) return 21;
        // An item other than 0 or 3 asks for nothing more.
        return r[20] == 0 ? kMulHeadXyzEnd : r[20] == 3 ? kMulHeadBlockEnd : have;
      }
      if (r[4] == 236 && r[5] == 0 && r[6] == 128 && r[7] == 0) return kMoistureEnd;
      if (r[4] == 236 && r[5] == 0 && r[6] == 129 && r[7] == 0) return kExternalEnd;
      return have;
    default:
      return have;
  }
}

// A short reply gives an all-zero frame. The job value takes byte 3 as its high byte and byte 1 as
// its low, so 0x34 and 0x12 give 0x1234; the swath number is the word at 8-9 above the word at
// 10-11.
NetReplyFrame ReadReplyHeader(const uint8_t* r, size_t length) {
  NetReplyFrame h{};
  if (length < kMinReplyLength) return h;
  h.command = r[0];
  h.jobValue = static_cast<uint16_t>(r[3] << 8 | r[1]);
  h.status = r[2];
  h.word4 = GetLe16(r + 4);
  h.word6 = GetLe16(r + 6);
  if (length >= kSwathReplyLength) h.swathNumber = static_cast<uint32_t>(GetLe16(r + 8)) << 16 | GetLe16(r + 10);
  return h;
}

const char* SwathStateName(uint16_t state) {
  static const char* const kNames[8] = {
      "SWATH_CREAT_NULL",           "SWATH_CREAT_OK",
      "SWATH_CREAT_TIMEOUT",        "SWATH_CREAT_SN_ERROR",
      "SWATH_CREAT_SN_REPEAT",      "SWATH_CREAT_CMDBUFFER_OVERFLOW",
      "SWATH_CREAT_SWATHBUFFER_OVERFLOW", "SWATH_CREAT_DATABUFFER_OVERFLOW"};
  // Anything past the eight known states maps to the unknown name.
  return state < 8 ? kNames[state] : "SWATH_CREAT_UNKNOWN";
}

bool ParseNetReply(const uint8_t* reply, LinkRecord* link, size_t length) {
  if (length < kMinReplyLength) return false;
  // After a stop request the reply is taken as answered without touching any flag.
  if (link->PrintStopFlag == 1) {
    LogPrintf("Rx quit for: pLink->PrintStopFlag == TRUE\n");
    return true;
  }
  const NetReplyFrame h = ReadReplyHeader(reply, length);
  const uint8_t cmd = h.command;

  // A swath reply late from an earlier send (after a time-out and resend)
  // must not be taken as the answer to the swath now on the wire.
  const uint32_t inFlight = link->SwathInFlight.load();
  // The full swath reply length is needed for swathNumber to be filled; with nothing in flight
  // (0), no reply counts as stale.
  const bool staleSwath = cmd == NET_CMD_SWATH_CREATE && inFlight != 0 && length >= kSwathReplyLength &&
                          h.swathNumber != inFlight;
  if (staleSwath) LogPrintf("Swath reply for %d while sending %d: ignored\n", h.swathNumber, inFlight);

  // Whether the reply answers the command on the wire at all (a late swath
  // reply answers an earlier send of it); anything else could not be read.
  const bool answers = cmd == (link->CurCommand.load() & 0xFF);

  // Acceptance of the current command.
  if (answers && !staleSwath) {
    // Status 0 accepts; status 1 on UPDATE_PARA is still accepted and only logged; any other
    // status sets ReplyFail.
    if (h.status == 0) {
      link->ReplyOk = 1;
      if (cmd == NET_CMD_PRINT_END) {
        LogPrintf("\n get printend reply NET_CMD_PRINT_END\n");
        link->PrintEndFlag = 1;
        // PRINT_END returns here, skipping the swath and per-command handling below.
        return answers;
      }
    } else if (h.status == 1 && cmd == NET_CMD_UPDATE_PARA) {
      link->ReplyOk = 1;
      LogPrintf("NetWork Cmd(%d) reply fail!!!\r\n", cmd);
    } else {
      link->ReplyFail = 1;
      LogPrintf("NetWork Cmd(%d) reply fail!!!\r\n", cmd);
    }
  }

  // Swath replies, matched or not.
  if (cmd == NET_CMD_SWATH_CREATE) {
    LogPrintf("NET_CMD_SWATH_CREATE Swath:%d %s\n", h.swathNumber, h.status == 0 ? "SUCCESS" : "FAIL!!!!!");
    // Statuses 8 and 6 end and stop the print even for a stale or unmatched swath reply.
    if (h.status == 8) {
      LogPrintf("NET_CMD_SWATH_CREATE,printer had cancel\n");
      LogErrorHook("NET_CMD_SWATH_CREATE,printer had cancel\n");
      link->PrintEndFlag = 1;
      link->PrintStopFlag = 1;
      return answers;
    }
    if (h.status == 6) {
      LogPrintf("NET_CMD_SWATH_CREATE_OUT,print wid exceed\n");
      LogErrorHook("NET_CMD_SWATH_CREATE_OUT,print wid exceed\n");
      platform::ShowMessage(g_language == 0 ? "错误:打印超宽" : "Error: Exceed max printable width!", "Tip");
      // The box may outlast the link's close: the link is then another's.
      if (Kq_TxThreadOrphaned(link)) return answers;
      link->PrintEndFlag = 1;
      link->PrintStopFlag = 1;
      return answers;
    }
    // Only when ReplyOk is not set: word 6 carries the swath state, and state 3, the SN error in
    // SwathStateName, ends the print.
    if (link->ReplyOk != 1) {
      LogPrintf("NetWork Swath(%d) send state: %s\r\n", link->SwathCount.load() - 1, SwathStateName(h.word6));
      if (h.word6 == 3) {
        link->PrintEndFlag = 1;
        link->PrintStopFlag = 1;
        return answers;
      }
    }
  }

  // Word 4 is the board's print status: 1 is a cancel and stops the print; 0, 2, 3 and 5 pass
  // silently; any other value is only logged.
  auto printStatusCheck = [&]() {
    switch (h.word4) {
      case 1:
        LogPrintf("Recevice cancel \r\n");
        LogErrorHook("Recevice cancel \r\n");
        link->PrintStopFlag = 1;
        break;
      case 0: case 2: case 3: case 5:
        break;
      default:
        LogPrintf("Rx Unknow print status %d\n", h.word4);
        break;
    }
  };

  switch (cmd) {
    case NET_CMD_DEBUG:
      if (h.status != 0) {
        LogPrintf("Recevice debug cmd! status:%d\r\n", h.word4);
        break;
      }
      LogPrintf("NET_CMD_DEBUG:%d\n", h.word4);
      printStatusCheck();
      break;
    case NET_CMD_SWATH_CREATE:
      printStatusCheck();
      break;
    case NET_CMD_JOB_CREATE:
      if (h.status == 0) {
        LogPrintf("?????????use OP parameter !!!!!!!!!!!\n");
        if (!CheckUISetupPara(&UI_CurSetting)) {
          LogPrintf("NET_CMD_JOB_CREATE  parameters(size=%d)error\n", 712);
          LogErrorHook("NET_CMD_JOB_CREATE  parameters(size=%d)error\n", 712);
          // When the check rejects the record, the cancel word is set, but only if one is attached
          // to the link.
          if (auto* c = link->pCancelWord.load()) *c = 1;
        }
      } else if (h.status == 8) {
        LogPrintf("NET_CMD_JOB_CREATE last job handup， canceling....\r\n");
      } else if (h.status == 1) {
        LogPrintf("NET_CMD_JOB_CREATE reply Fail!!!!!!\r\n");
      } else {
        LogPrintf("NET_CMD_JOB_CREATE reply unkwnow status:%d\r\n", h.status);
      }
      break;
    case NET_CMD_GET_PARA:
    case NET_CMD_READ_PARA_ALT:
      if (h.status == 0) {
        LogPrintf("JobID:%d\n", h.jobValue);
        // The reader checks the length against its format; a short or
        // lying reply is refused, the records stay, and the command fails.
        if (StoreParaReply(reply, static_cast<uint32_t>(length)) != 1) {
          link->ReplyOk = 0;
          link->ReplyFail = 1;
        } else {
          CheckUISetupPara(&UI_CurSetting);
        }
      }
      // A parameter read ends the exchange whatever its status.
      link->PrintEndFlag = 1;
      break;
    case NET_CMD_UPDATE_PARA:
      if (h.status == 0) ParseUpdateParaReply(reply, length);
      link->PrintEndFlag = 1;
      break;
    case NET_CMD_READ_WAVETABLE:
      if (h.status == 0) {
        char text[32];
        LogPrintf("%s\n", std::string("recvsize:") + IntToText(text, static_cast<int32_t>(length)));
        // length - 8 drops the 4-byte header and the 4 bytes after the block, the same size
        // NetReplyBytesNeeded asked for.
        if (StoreWaveInfo(reply + 4, static_cast<int32_t>(length) - 8) != 1) {
          link->ReplyOk = 0;
          link->ReplyFail = 1;
        }
      }
      link->PrintEndFlag = 1;
      break;
    default:
      break;
  }
  // A stale swath reply still returns true when its command matches the one on the wire.
  return answers;
}
