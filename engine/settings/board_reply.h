// Reading the board's parameter replies into the set-up record, the values
// kept beside the record, and the wave-information block of the wave-table
// read (command 205) with its listing for the settings dialog.
//
// Every entry point takes the bytes as received and their received length,
// checks the length against what its format reads before touching anything,
// and refuses short or inconsistent input: it returns 0, logs the refusal
// and leaves the records as they were. 1 means stored.
//
// Threads: the readers run on the link's transmit thread and take the
// settings lock (SetupRecordGuard, setup_record.h) for the whole reading, so
// a reader on another thread never sees half a reply.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

struct UISetupPara;

// Bytes each reply format reads (one past its last field).
constexpr uint32_t kOldParaReplyBytes = 170;      // up to byte 169
constexpr uint32_t kNewParaReplyBytesV333 = 236;  // firmware 333..341: up to byte 235
constexpr uint32_t kNewParaReplyBytes = 765;      // firmware above 341: up to byte 764

// Values kept beside UI_CurSetting.
extern std::atomic<uint8_t> gWaveType;        // wave type character (chantable byte 7)
extern std::atomic<uint8_t> gWaveTypeBak;     // its last-saved copy
extern std::atomic<uint8_t> gBoardPrintMode;  // 0 old board, else the board's print mode
extern std::atomic<uint8_t> gUserWaveValid;   // 1 once a user wave table was received
extern uint16_t gUserWave[50];                // user wave table (VDATA_ARRAY, 100 bytes)

// The same values under the names the settings pages use.
inline std::atomic<uint8_t>& gBoardModeByte = gBoardPrintMode;
inline std::atomic<uint8_t>& gVoltageType = gWaveType;
inline std::atomic<uint8_t>& gBoardVoltageType = gWaveTypeBak;

// Wave-information block of command 205: bytes 2-3 its size, byte 4 the
// entry count, 12-byte entries from byte 6. Large enough for 255 entries.
constexpr uint32_t kWaveInfoBytes = 3072;
constexpr uint32_t kWaveInfoEntryBytes = 12;
constexpr int kWaveSlotBytes = 48;        // one text slot of the dialog's list
constexpr int kWaveListMax = 47;          // the dialog appends one slot of its own
extern uint8_t gWaveInfo[kWaveInfoBytes];  // read under the settings lock
extern std::atomic<uint32_t> gWaveInfoLength;
extern std::atomic<uint8_t> gWaveInfoValid;  // 1 when gWaveInfo is well-formed

// Old reply format (the reply's job value is 0): needs kOldParaReplyBytes.
int ReadUISetupParaOld(UISetupPara* record, const uint8_t* reply, uint32_t length);
// New format (job value nonzero): needs 170, 236 or 765 bytes by the
// firmware version the reply carries (below 333, 333..341, above 341).
int ReadUISetupPara(UISetupPara* record, const uint8_t* reply, uint32_t length);

// Bytes a parameter reply needs, judged from the `have` bytes arrived: its
// old-format length until that much is there, then the length its format
// and firmware version call for.
uint32_t ParaReplyBytesNeeded(const uint8_t* reply, uint32_t have);

// The whole storing of a GET_PARA reply into the records, as one step under
// the lock: the reader chosen by the job value (bytes 1 and 3), byte 6 into
// the board flags (record byte 492), UI_CurSetting copied into
// UI_BakSetting, then ApplyBoardPara. Returns what the reader returned.
int StoreParaReply(const uint8_t* reply, uint32_t length);

// Logs the eight rows of a 50-byte head-spacing table and its flags word.
void DumpHeadSpacingTable(const uint8_t* table);

// Stores a wave-information block (the reply from byte 4, its length the
// received length minus 8). Refused: a negative length, a block shorter than
// its 6-byte header or longer than gWaveInfo, or a size field larger than
// the bytes received. A stored block is valid when its count is nonzero and
// its size is count x 12 + 6.
int StoreWaveInfo(const uint8_t* data, int32_t length);

// Writes one text "%c %02x%02x%02x%02x" per printable entry of a valid block
// into the slots and returns their number; 0 when the block is not valid or
// when its printable entries do not fit into slotCount slots.
int ListWaveInfo(char (*slots)[kWaveSlotBytes], int slotCount = kWaveListMax);

// Parses a wave entry text "X" or "X$nnn": the type character (0x21..0x7E)
// and up to three decimal digits (kept modulo 256). False for a leading
// control character, space or byte 0x7F and above, or a fourth digit.
bool ParseIdAndNumber(const char* text, char* outChar, uint8_t* outNumber);

// Tests only: the values kept beside the record back to their start.
void ResetBoardReplyForTest();
