// The command frame builder, the 16-bit sums and the CRC-16/MODBUS.
#include "engine/link/frames.h"

#include <cstring>
#include <ctime>
#include <mutex>

#include "engine/link/command_jobs.h"
#include "engine/link/job_values.h"
#include "engine/link/link.h"
#include "engine/link/board_address.h"
#include "engine/link/link_events.h"
#include "engine/link/swath_queue.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/board_reply.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/le_bytes.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"

// These are read when UPDATE_PARA is built, not when set, so they must be in place before
// BuildNetCommand runs.
uint8_t gUpdateParaSubMode = 0;
uint32_t gMoistureSelector = 0;
uint8_t ExternalSettingByte = 0;

namespace {

// Selects the block of MULHEAD writes and reads. Only items 0, 1, 3 and 30 carry data.
uint8_t g_mulHeadItem = 0;
// Null means RealClock is used.
LinkClock g_clock = nullptr;

// The CRC-16/MODBUS pair of tables (high and low byte of the CRC update).
struct CrcTables {
  uint8_t hi[256];
  uint8_t lo[256];
  // For each byte value, runs the eight shift steps with the reflected polynomial 0xA001 and keeps
  // the low and high result bytes in separate tables.
  CrcTables() {
    for (int i = 0; i < 256; ++i) {
      uint16_t crc = static_cast<uint16_t>(i);
      for (int b = 0; b < 8; ++b) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
      lo[i] = static_cast<uint8_t>(crc);
      hi[i] = static_cast<uint8_t>(crc >> 8);
    }
  }
};
const CrcTables kCrc;

// Converts tm's years-since-1900 and 0-based month into the calendar year and a 1-based month.
LinkLocalTime RealClock(bool utc) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  if (utc) gmtime_r(&now, &tm);
  else localtime_r(&now, &tm);
  LinkLocalTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  return t;
}

// Stores the id in link->JobId, which PRINT_START, PRINT_END and the DEBUG sub-commands later
// copy, so every build of a job-create command starts a new id.
uint16_t NewJobId(LinkRecord* link, bool utc) {
  LinkLocalTime t = LinkNow(utc);
  uint16_t id = MakeJobId(t);
  link->JobId = id;
  LogPrintf("\n NEW print JOB(id=0x%x) create time: %d-%d-%d %d:%d:%d\n", id, t.year, t.month, t.day,
            t.hour, t.minute, t.second);
  return id;
}

// Bits 0-3 hold the x code, bits 4-7 the y code, and bits 8 and up the pass count. For example, x
// 2, y 3 and 4 passes give 0x0432.
uint16_t ResolutionWord() {
  return static_cast<uint16_t>((JobValues().xResCode() & 0x0F) | (JobValues().yResCode() & 0x0F) << 4 |
                               JobValues().passNum() << 8);
}

// Word 8 gets bit 7 set when cmdFlag is 0, on top of the third reserved value.
void PutReservedWords(uint8_t* f) {
  PutLe16(f + 26, Zorn_GetCmdReserved1());
  PutLe16(f + 38, Zorn_GetCmdReserved2());
  uint16_t r3 = Zorn_GetCmdReserved3();
  if (JobValues().cmdFlag() == 0) r3 |= 0x80;
  PutLe16(f + 8, r3);
}

void BuildJobCreate(uint8_t* f, LinkRecord* link) {
  uint16_t id = NewJobId(link, false);
  f[0] = NET_CMD_JOB_CREATE;
  PutLe16(f + 4, id);
  f[6] = 3;
  f[7] = JobValues().headSel();
  PutLe16(f + 28, 162);
  f[30] = 102;
  PutLe16(f + 10, 11068);
  PutLe16(f + 12, ResolutionWord());
  PutLe16(f + 14, JobValues().vsdCode());
  PutReservedWords(f);
}

// PRINT_START carries what the job start decided: its head choice, colours,
// firmware byte, paper step and whole feed come from the job's plan, not
// from the settings as the window has them now.
void BuildPrintStart(uint8_t* f, LinkRecord* link) {
  const JobValueReaders& job = JobValues();
  f[0] = NET_CMD_PRINT_START;
  PutLe16(f + 4, link->JobId);
  f[6] = 3;
  f[7] = job.headSel();
  f[30] = 104;
  f[31] = job.colors();
  // Byte 32 is 6 for carriage versions from 250 upward, otherwise 4.
  f[32] = job.carVersion() >= 250 ? 6 : 4;
  f[33] = 0x02 | 0x30;
  // The step count and the paper-reverse flag are only logged. The frame carries feed.word at byte
  // 16.
  const JobFeed feed = job.feed();
  if (feed.ySame) {
    LogPrintf("**********allSteps:%d\n", feed.steps);
    if (feed.paperReverse) LogPrintf("paper reverse\n");
  }
  LogPrintf("allSteps:%x\n", feed.word);
  PutLe32(f + 16, feed.word);
  PutLe16(f + 28, 162);
  PutLe32(f + 20, 35860);
  PutLe16(f + 10, 11068);
  PutLe16(f + 12, ResolutionWord());
  PutLe16(f + 14, job.vsdCode());
  PutReservedWords(f);
  PutLe16(f + 36, job.stepPara());
  // The extension block goes at byte 64 of the 1404-byte slot, just past the 64-byte frame.
  if (Zorn_UseStartExtCmd() == 1) Kq_SetupStartExtCmd(f + kNetCmdFrameSize, 4, 0);
}

// Unlike JOB_CREATE, the id comes from UTC, no head select is sent, and word 8 never gets the
// cmdFlag bit. The local IP value is split with its low 16 bits at byte 14 and its high 16 bits at
// byte 26.
void BuildJobCreateUtc(uint8_t* f, LinkRecord* link) {
  uint16_t id = NewJobId(link, true);
  f[0] = NET_CMD_JOB_CREATE_UTC;
  PutLe16(f + 4, id);
  f[6] = 3;
  PutLe16(f + 28, 162);
  f[30] = 101;
  PutLe16(f + 10, 11068);
  PutLe16(f + 12, ResolutionWord());
  uint32_t pc = GetLocalIPAddrValue();
  PutLe16(f + 14, static_cast<uint16_t>(pc));
  PutLe16(f + 26, static_cast<uint16_t>(pc >> 16));
  PutLe16(f + 38, Zorn_GetCmdReserved2());
  PutLe16(f + 8, Zorn_GetCmdReserved3());
}

// UPDATE_PARA: `u` is UI_CurSetting as bytes (the builder holds the
// settings lock, and sub-mode 0 writes one word of it).
void BuildUpdatePara(uint8_t* f, uint8_t* u) {
  f[0] = NET_CMD_UPDATE_PARA;
  uint8_t wave = gWaveType.load();
  // This runs for every sub-mode and changes the settings record itself. Bit 7 of byte 74 is kept
  // and the low seven bits become the wave type, so 0x85 with wave 3 becomes 0x83.
  u[74] = static_cast<uint8_t>((u[74] & 0x80) | (wave & 0x7F));
  auto keys = [f](uint8_t a, uint8_t b) {
    f[4] = a;
    f[5] = b;
  };
  auto zeroData = [f]() { std::memset(f + 6, 0, 60); };  // bytes 6-65 of the slot
  const uint8_t sub = gUpdateParaSubMode;
  switch (sub) {
    case UPDATE_PARA_FULL: {
      // The wave type goes into the high byte of settings word 34, so wave 3 stores 0x0300.
      PutLe16(u + 34, static_cast<uint16_t>(wave << 8));
      keys(237, 185);
      // This copies settings bytes 4-51 into frame bytes 8-51. The channel words written later at
      // 30 and 34, and the OR at 38, land inside this copy, so they must come after it.
      std::memcpy(f + 8, u + 4, 44);
      PutLe16(f + 60, GetLe16(u + 100));
      PutLe16(f + 58, GetLe16(u + 102));
      PutLe16(f + 62, GetLe16(u + 88));
      f[7] = u[105];
      f[6] = u[2];
      f[52] = u[48];
      f[53] = u[49];
      f[54] = u[50];
      LogPrintf("NET_CMD_UPDATE_PARA \n");
      for (int i = 0; i < 8; ++i) LogPrintf("chan[%d]:0x%x\n", i, u[67 + i]);
      f[55] = u[67];
      f[56] = u[69];
      // u[68] is the high byte and u[70] the low byte. For example, 1 and 2 give 0x0102.
      PutLe16(f + 30, static_cast<uint16_t>(u[68] << 8 | u[70]));
      PutLe16(f + 34, static_cast<uint16_t>(u[71] | u[72] << 8));
      f[38] |= static_cast<uint8_t>((u[73] & 0x7F) | 0x80);
      f[57] = 0xFF;
      // Only speed codes 14 and 15 are lowered to 7. Every other value passes unchanged.
      if (f[53] == 14 || f[53] == 15) {
        LogPrintf("speed exceed limit, %d-(%d)\n", f[53], 7);
        f[53] = 7;
      }
      break;
    }
    case UPDATE_PARA_HEAD_SPACING:
      keys(173, 171);
      // 50 settings bytes from 154 fill frame bytes 6-55, and 8 bytes from 76 fill 56-63.
      std::memcpy(f + 6, u + 154, 50);
      std::memcpy(f + 56, u + 76, 8);
      break;
    case UPDATE_PARA_KEYS_ONLY:
      keys(205, 203);
      break;
    case UPDATE_PARA_SETTINGS: {
      keys(205, 254);
      zeroData();
      // The data area runs from frame byte 6, so d[57], its last byte, is frame byte 63, the end
      // of the frame.
      uint8_t* d = f + 6;
      const int vert[8] = {46, 40, 42, 44, 36, 38, 100, 102};
      for (int i = 0; i < 8; ++i) PutLe16(d + 2 * i, GetLe16(u + vert[i]));
      d[16] = u[128];
      std::memcpy(d + 18, u + 222, 8);
      const int h[16] = {32, 28, 4, 8, 164, 165, 163, 161, 176, 177, 175, 173, 206, 207, 208, 209};
      for (int i = 0; i < 16; ++i) d[26 + i] = u[h[i]];
      for (int i = 0; i < 16; ++i) LogPrintf("h%d:%d,", i, d[26 + i]);
      LogPrintf("\n");
      std::memcpy(d + 42, u + 67, 8);
      const int p[8] = {50, 49, 90, 105, 64, 104, 230, 231};
      for (int i = 0; i < 8; ++i) d[50 + i] = u[p[i]];
      // p0-p7 are the channel bytes at d[42] and p8-p15 the bytes from the p table. p16 and p17
      // are settings bytes 232 and 233, which are logged but not put in the frame.
      for (int i = 0; i < 16; ++i) LogPrintf("p%d:%d,", i, d[42 + i]);
      LogPrintf("p%d:%d,", 16, u[232]);
      LogPrintf("p%d:%d,", 17, u[233]);
      LogPrintf("\n");
      break;
    }
    case UPDATE_PARA_HEAD1_ALIGN:
    case UPDATE_PARA_HEAD2_ALIGN: {
      // The 32-byte block is sent with its second and third 8-byte groups exchanged: block bytes
      // 0-7, 16-23, 8-15 and 24-31, in that order.
      const int base = sub == UPDATE_PARA_HEAD1_ALIGN ? 234 : 266;
      keys(205, sub == UPDATE_PARA_HEAD1_ALIGN ? 235 : 251);
      zeroData();
      std::memcpy(f + 6, u + base, 8);
      std::memcpy(f + 14, u + base + 16, 8);
      std::memcpy(f + 22, u + base + 8, 8);
      std::memcpy(f + 30, u + base + 24, 8);
      break;
    }
    case UPDATE_PARA_MULPARAS_1:
    case UPDATE_PARA_MULPARAS_2: {
      keys(221, 171);
      const bool first = sub == UPDATE_PARA_MULPARAS_1;
      f[6] = first ? 0 : 1;
      std::memcpy(f + 7, u + (first ? 376 : 426), 50);
      if (first) {
        LogPrintf("Save1\n");
        for (int i = 0; i < 35; ++i) {
          LogPrintf(" %d ", static_cast<int16_t>(GetLe16(u + 376 + 2 * i)));
          if (i % 5 == 4) LogPrintf("\n");
        }
      } else {
        LogPrintf("Save2\n");
      }
      break;
    }
    case UPDATE_PARA_MAXLEN_1:
    case UPDATE_PARA_MAXLEN_2:
      keys(186, 102);
      f[6] = sub == UPDATE_PARA_MAXLEN_1 ? 1 : 2;
      break;
    case UPDATE_PARA_CARRIAGE_READ:
      keys(237, 171);
      f[6] = 3;
      f[7] = 0;
      break;
    case UPDATE_PARA_MULHEAD_WRITE: {
      keys(221, 172);
      f[6] = 1;
      f[7] = g_mulHeadItem;
      int src = -1;
      // Each listed item copies 32 settings bytes into frame bytes 8-39. Any other item number
      // sends only the keys, the write flag and the item.
      switch (g_mulHeadItem) {
        case 0: src = 498; break;
        case 1:
          src = 530;
          LogPrintf("m_vPara[0]:%d\n", static_cast<int16_t>(GetLe16(u + 530)));
          break;
        case 3: {
          src = 576;
          // The log has no floating point: the first value as whole units.
          float v;
          std::memcpy(&v, u + 576, sizeof v);
          LogPrintf("m_XYZPara:%d\n", static_cast<int>(v));
          break;
        }
        case 30: src = 660; break;
        default: break;
      }
      if (src >= 0) std::memcpy(f + 8, u + src, 32);
      break;
    }
    case UPDATE_PARA_MULHEAD_READ:
      LogPrintf("readMulHead\n");
      keys(221, 172);
      f[6] = 0;
      f[7] = g_mulHeadItem;
      break;
    case UPDATE_PARA_FLUSH:
      keys(236, 83);
      f[6] = u[694];
      f[7] = u[695];
      f[8] = u[696];
      f[9] = u[697];
      break;
    case UPDATE_PARA_MOISTURE:
      keys(236, 128);
      // Selector 1 writes the moisture bytes and 2 asks for them. Any other value sends only the
      // keys.
      if (gMoistureSelector == 1) {
        f[6] = 1;
        f[7] = u[698];
        f[8] = u[700];
        f[9] = u[701];
        f[10] = u[702];
      } else if (gMoistureSelector == 2) {
        f[6] = 2;
      }
      break;
    case UPDATE_PARA_EXTERNAL_WRITE:
      keys(236, 129);
      f[6] = 1;
      f[7] = ExternalSettingByte;
      break;
    case UPDATE_PARA_EXTERNAL_READ:
      keys(236, 129);
      f[6] = 2;
      break;
    default:
      break;  // byte 0 only
  }
}

}  // namespace

void SetMulHeadItem(uint8_t item) { g_mulHeadItem = item; }
uint8_t GetMulHeadItem() { return g_mulHeadItem; }

// The lock is held for validation, build and hand-over, so the transmit thread never reads a
// half-built frame. It is recursive because BuildNetCommandIfFree calls this while already holding
// it.
int BuildNetCommandEx(LinkRecord* link, uint8_t command, uint32_t* serial) {
  CommandSlot& slot = g_CommandSlot;
  std::lock_guard<std::recursive_mutex> guard(slot.lock);
  switch (command) {
    case NET_CMD_JOB_CREATE: case NET_CMD_GET_PARA: case NET_CMD_UPDATE_PARA:
    case NET_CMD_PRINT_START: case NET_CMD_SWATH_CREATE: case NET_CMD_READ_PARA_ALT:
    case NET_CMD_PRINT_END: case NET_CMD_DEBUG_PLAIN: case NET_DEBUG_PAUSE:
    case NET_DEBUG_CONTINUE: case NET_DEBUG_STOP: case NET_DEBUG_SYNCY:
    case NET_CMD_READ_WAVETABLE: case NET_CMD_JOB_CREATE_UTC:
      break;
    default:
      // An unknown command is rejected before the memset, so the pending frame and its status
      // survive.
      LogPrintf("undefine cmd... %d\r\n", command);
      return 0;
  }
  uint8_t* f = slot.frame;
  // Every byte a command does not list is zero, and the extension area too.
  std::memset(f, 0, sizeof slot.frame);
  switch (command) {
    case NET_CMD_JOB_CREATE:
      BuildJobCreate(f, link);
      break;
    case NET_CMD_GET_PARA:
      f[0] = NET_CMD_GET_PARA;
      f[4] = 237;
      f[5] = 185;
      f[30] = 101;
      break;
    case NET_CMD_UPDATE_PARA: {
      // The settings lock covers both the read of UI_CurSetting and the byte-74 and word-34 writes
      // the builder makes into it.
      SetupRecordGuard settings;
      BuildUpdatePara(f, reinterpret_cast<uint8_t*>(&UI_CurSetting));
      break;
    }
    case NET_CMD_PRINT_START:
      BuildPrintStart(f, link);
      break;
    case NET_CMD_SWATH_CREATE:
      f[0] = NET_CMD_SWATH_CREATE;
      PutLe16(f + 46, 0x83E8);
      break;
    case NET_CMD_READ_PARA_ALT:
      f[0] = NET_CMD_READ_PARA_ALT;
      f[4] = 237;
      f[5] = 185;
      break;
    case NET_CMD_PRINT_END:
      f[0] = NET_CMD_PRINT_END;
      PutLe16(f + 4, link->JobId);
      f[6] = 3;
      f[7] = JobValues().headSel();
      f[30] = 101;
      break;
    case NET_CMD_DEBUG_PLAIN:
      f[0] = NET_CMD_DEBUG;
      PutLe16(f + 6, 20);
      PutLe32(f + 52, 1);
      break;
    case NET_DEBUG_PAUSE:
    case NET_DEBUG_CONTINUE:
    case NET_DEBUG_STOP:
    case NET_DEBUG_SYNCY:
      if (command != NET_DEBUG_SYNCY) LogPrintf("Send NET_CMD_DEBUG * %d  \r\n", command);
      f[0] = NET_CMD_DEBUG;
      // Every DEBUG sub-command goes out as wire code 1, with its own number in word 4 and the job
      // id in word 6.
      PutLe16(f + 4, command);
      PutLe16(f + 6, link->JobId);
      break;
    case NET_CMD_READ_WAVETABLE:
      f[0] = NET_CMD_READ_WAVETABLE;
      break;
    case NET_CMD_JOB_CREATE_UTC:
      BuildJobCreateUtc(f, link);
      break;
  }
  // The serial is bumped under the lock, so each build gets a distinct number that MarkCommandDone
  // can match against the frame the sender took.
  uint32_t s = slot.serial.load() + 1;
  slot.serial = s;
  if (serial) *serial = s;
  slot.status = NET_COMMAND_READY;  // the hand-over, written last
  TxWorkEvent().Signal();
  return 1;
}

void BuildNetCommand(LinkRecord* link, uint8_t command) { BuildNetCommandEx(link, command, nullptr); }

// The status test and the build share one lock hold, so no other build can slip in between them.
void BuildNetCommandIfFree(LinkRecord* link, uint8_t command) {
  std::lock_guard<std::recursive_mutex> guard(g_CommandSlot.lock);
  if (g_CommandSlot.status.load() != NET_COMMAND_READY) BuildNetCommandEx(link, command, nullptr);
}

// Table-driven CRC. Empty input leaves both bytes 0xFF and returns 0xFFFF.
uint16_t Crc16Modbus(const void* data, size_t length) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  uint8_t hi = 0xFF, lo = 0xFF;  // the CRC's high and low byte
  for (size_t i = 0; i < length; ++i) {
    uint8_t idx = static_cast<uint8_t>(lo ^ p[i]);
    lo = static_cast<uint8_t>(hi ^ kCrc.lo[idx]);
    hi = kCrc.hi[idx];
  }
  // Exchanged: stored little-endian, the high byte comes first.
  return static_cast<uint16_t>(lo << 8 | hi);
}

// The block holds marker bytes 61 and 196, a length word of 12, the extension command at byte 4,
// word 8 set to 1, and the CRC of the first 10 bytes at byte 10.
uint16_t Kq_SetupStartExtCmd(uint8_t* block, uint8_t extCommand, uint16_t value) {
  std::memset(block, 0, 12);
  block[0] = 61;
  block[1] = 196;
  PutLe16(block + 2, 12);
  block[4] = extCommand;
  (void)value;  // PRINT_START passes 0; the block's word 8 is always 1
  PutLe16(block + 8, 1);
  uint16_t crc = Crc16Modbus(block, 10);
  PutLe16(block + 10, crc);
  return crc;
}

int CheckReplySum(uint8_t command, const uint8_t* reply, size_t length) {
  // The sum covers the first n bytes and is stored right after them: 16 for commands 1 and 9, 722
  // for 2 and 3, and 12 otherwise. A command-2 reply therefore needs at least 724 bytes.
  size_t n = (command == 1 || command == 9) ? 16 : (command == 2 || command == 3) ? 722 : 12;
  if (length < n + 2) return 0;
  uint16_t calc = FrameSum16(reply, static_cast<uint16_t>(n), command);
  uint16_t stored = GetLe16(reply + n);
  if (calc == stored) return 1;
  LogPrintf("!!!!!! Response Cmd:%d CHKSUM ERROR cal:%d ret:%d  sizeof(UISetupPara):%d!!!!!!\n", command,
            calc, stored, 712);
  return 0;
}

int GetReplyStatusWords(uint8_t command, const uint8_t* reply, size_t length, uint16_t* status,
                        uint16_t* statusWord) {
  // The two status words sit in the four bytes just before the stored sum, at 12, 718 or 8.
  size_t base = (command == 1 || command == 9) ? 12 : (command == 2 || command == 3) ? 718 : 8;
  if (length < base + 4) return 0;
  *status = GetLe16(reply + base);
  *statusWord = GetLe16(reply + base + 2);
  return 1;
}

void CheckCarriageFlash(uint8_t command, const uint8_t* reply, size_t length) {
  // These values persist across calls and are shared by commands 2, 3, 8 and 9. The latch logs a
  // carriage flash error once, until a reply without it clears the latch.
  static uint16_t lastWord = 0;
  static bool latched = false;
  if (command != 2 && command != 3 && command != 8 && command != 9) return;
  uint16_t status = 0, word = 0;
  if (!GetReplyStatusWords(command, reply, length, &status, &word)) return;
  if (word != lastWord) {
    LogPrintf("error status change,Last:0x%x Now:0x%x", lastWord, word);
    lastWord = word;
  }
  if (status == 7 || (word & 0x80)) {
    if (!latched) LogPrintf("\ncarrier flash error!!!!!\n");
    latched = true;
  } else {
    latched = false;
  }
}

void SetLinkClockForTests(LinkClock clock) { g_clock = clock; }

LinkLocalTime LinkNow(bool utc) { return g_clock ? g_clock(utc) : RealClock(utc); }

// Date and time are packed as year<<16|month<<8|day and hour<<16|minute<<8|second, then written
// little-endian, time first, for PlainSum16. A sum of 0 becomes 1, so a job id is never 0.
uint16_t MakeJobId(const LinkLocalTime& t) {
  uint32_t date = static_cast<uint32_t>(t.year) << 16 | static_cast<uint32_t>(t.month) << 8 |
                  static_cast<uint32_t>(t.day);
  uint32_t time = static_cast<uint32_t>(t.hour) << 16 | static_cast<uint32_t>(t.minute) << 8 |
                  static_cast<uint32_t>(t.second);
  uint8_t bytes[8];
  PutLe32(bytes, time);
  PutLe32(bytes + 4, date);
  uint16_t id = PlainSum16(bytes, 8);
  return id == 0 ? 1 : id;
}
