// Parsing the board's replies on the main link (command and swath replies).
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

struct LinkRecord;

// Shortest reply the link accepts: bytes 0-7 (command, job value, status,
// print status or sub-keys, swath state). Anything shorter is a read error.
constexpr size_t kMinReplyLength = 8;
constexpr size_t kSwathReplyLength = 12;

// The reply header as the parser reads it (little-endian fields).
struct NetReplyFrame {
  uint8_t command;      // command code answered
  uint16_t jobValue;    // byte 3 << 8 | byte 1
  uint8_t status;       // 0 accepted
  uint16_t word4;       // sub-key or print status
  uint16_t word6;       // swath-create state or second sub-key
  uint32_t swathNumber; // bytes 8-9 << 16 | bytes 10-11 (swath replies)
};
// Bytes the reply in `reply` needs before it can be parsed, judged from the
// `have` bytes arrived so far: the header first, then what the answered
// command's reply carries (a parameter record, a wave-information block,
// an UPDATE_PARA read-back). A refused command's reply needs its header
// only.
size_t NetReplyBytesNeeded(const uint8_t* reply, size_t have);

// Reads the header of a reply of at least kMinReplyLength bytes.
NetReplyFrame ReadReplyHeader(const uint8_t* reply, size_t length);

// Swath-create state names by state value (0..7).
const char* SwathStateName(uint16_t state);

// Outputs of the parser besides the link record and the settings records.
extern std::atomic<int32_t> g_zAxisPos;
extern std::atomic<int32_t> MoistureAvailable;
// The same value under the name the settings pages use.
inline std::atomic<int32_t>& gMoisturizingSupported = MoistureAvailable;
// Interface language: 0 Chinese (simplified), 1 English, 2 Chinese (Hong
// Kong); set by the application at start-up.
extern std::atomic<int32_t> g_language;
// The 16-byte marker of multi-head item replies (bytes 4-19).
extern const uint8_t kMulHeadItemMarker[16];

// Handles one reply of `length` received bytes (the caller has checked
// length >= kMinReplyLength). Runs on the transmit thread. Returns false
// when the reply could not be read as an answer: it names another command
// than the one on the wire (a refused command or a record the reader
// refuses is still an answer). A reply ignored because the link is
// stopping is not judged (true).
bool ParseNetReply(const uint8_t* reply, LinkRecord* link, size_t length);
