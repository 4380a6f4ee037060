// Command frames to the mainboard, the CRC that guards frames (the sums that
// guard frames and settings files are the settings' sum16.h), and the job id
// made from the local time.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/settings/sum16.h"
#include "engine/settings/update_para_modes.h"

struct LinkRecord;

// Internal command numbers (the builder's cases). Most equal their wire
// code; the DEBUG sub-commands 19 to 23 all go out as wire code 1.
enum : uint8_t {
  NET_CMD_DEBUG = 1,  // wire code of every DEBUG sub-command
  NET_CMD_JOB_CREATE = 2,
  NET_CMD_GET_PARA = 3,
  NET_CMD_UPDATE_PARA = 7,
  NET_CMD_PRINT_START = 8,
  NET_CMD_SWATH_CREATE = 9,
  NET_CMD_READ_PARA_ALT = 16,
  NET_CMD_PRINT_END = 18,
  NET_CMD_DEBUG_PLAIN = 19,
  NET_DEBUG_PAUSE = 20,
  NET_DEBUG_CONTINUE = 21,
  NET_DEBUG_STOP = 22,
  NET_DEBUG_SYNCY = 23,
  NET_CMD_GET_WAVEINFO = 175,  // has no frame: the builder refuses it
  NET_CMD_READ_WAVETABLE = 205,
  NET_CMD_JOB_CREATE_UTC = 228,
};

constexpr size_t kNetCmdFrameSize = 64;

// One command frame as it goes on the wire: 64 bytes, little-endian fields,
// built and read byte by byte (see frames.cpp for the per-command layout).
struct NetCmdFrame {
  uint8_t bytes[kNetCmdFrameSize];
};
static_assert(sizeof(NetCmdFrame) == kNetCmdFrameSize, "command frame is 64 bytes");

// Process-wide values the builder reads besides the settings record.
extern uint8_t gUpdateParaSubMode;     // sub-mode of the next UPDATE_PARA
extern uint32_t gMoistureSelector;     // 1 write, 2 read (sub-mode 41)
extern uint8_t ExternalSettingByte;    // sub-mode 42 writes it; the reply fills it
// The same two values under the names the settings pages use.
inline uint32_t& gMoistureRW = gMoistureSelector;
inline uint8_t& gExternalRelayOn = ExternalSettingByte;
void SetMulHeadItem(uint8_t item);
uint8_t GetMulHeadItem();

// Builds the frame of `command` into the command slot and marks the slot
// ready. A command without a frame (175 and every number not listed) builds
// nothing and leaves the slot as it was.
void BuildNetCommand(LinkRecord* link, uint8_t command);
// The same, reporting whether a frame was built (1) and its build serial.
int BuildNetCommandEx(LinkRecord* link, uint8_t command, uint32_t* serial);
// Builds only when no command is waiting in the slot (the idle sync must
// never replace a caller's command).
void BuildNetCommandIfFree(LinkRecord* link, uint8_t command);


// CRC-16/MODBUS (reflected 0x8005, start 0xFFFF, no final XOR), returned with
// its two bytes exchanged: stored little-endian it puts the high byte first.
uint16_t Crc16Modbus(const void* data, size_t length);
inline uint16_t CRC16Modbus(const void* data, size_t length) { return Crc16Modbus(data, length); }

// PRINT_START's extension block (kept behind the frame, never sent): returns
// the stored CRC word. `block` must hold at least 12 bytes.
uint16_t Kq_SetupStartExtCmd(uint8_t* block, uint8_t extCommand, uint16_t value);

// Reply checks the link keeps; `length` is the received length, and a reply
// too short for the check fails it.
int CheckReplySum(uint8_t command, const uint8_t* reply, size_t length);
int GetReplyStatusWords(uint8_t command, const uint8_t* reply, size_t length, uint16_t* status,
                        uint16_t* statusWord);
void CheckCarriageFlash(uint8_t command, const uint8_t* reply, size_t length);

// The local time the job id is made from; tests inject a fixed clock.
struct LinkLocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
using LinkClock = LinkLocalTime (*)(bool utc);
void SetLinkClockForTests(LinkClock clock);  // nullptr restores the real clock
LinkLocalTime LinkNow(bool utc = false);
// PlainSum16 over {time word, date word}, 0 turned into 1.
uint16_t MakeJobId(const LinkLocalTime& t);
