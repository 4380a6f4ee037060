// The printer configuration file "c:\Prnlog\printcfg.cfg": a 288-byte
// record this program shares with other programs on the PC. It says whether
// a print job is running (busy and idle markers), holds the PC's and the
// printer's address the operator chose, the two mode bytes of the
// calibration marks, and the counters of a request/reply exchange between
// two programs.
//
// Every write recomputes the sum (FrameSum16, seed 0, over bytes 0-279,
// stored at 284) and replaces the file whole through a temporary file. A
// file whose write permission cannot be restored is left alone (never
// deleted: other programs rely on it) and the operation reports -1.
//
// All routines run on the GUI thread; nothing is locked (the file is the
// only link to the other programs).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t kPrintCfgSize = 288;
constexpr const char* kPrintCfgFile = "c:\\Prnlog\\printcfg.cfg";
constexpr uint32_t kPrintCfgAddrMarker = 0xA6CF9968u;
constexpr uint32_t kPrintCfgModeMarker = 0x1AC7834Eu;
constexpr uint16_t kPrintCfgSeed = 0;
// Addresses with the first octet in the high byte.
constexpr uint32_t kPrintCfgDefaultPc = 0xC40C00BCu;       // 196.12.0.188
constexpr uint32_t kPrintCfgDefaultPrinter = 0xC40C0019u;  // 196.12.0.25
constexpr uint8_t kPrintCfgDefaultMode = 3;

extern const uint8_t kPrintCfgIdleMarker[16];
extern const uint8_t kPrintCfgBusyMarker[16];

struct PrintCfgFile {
  uint8_t marker[16];        // 0: idle or busy marker
  uint16_t jobValue;         // 16: job value of the request
  uint16_t requestCounter;   // 18
  uint8_t requestFlag;       // 20: a request counts only while nonzero
  uint8_t rsv21[65];         // 21
  uint16_t replyCounter;     // 86
  uint8_t replyFlag;         // 88: a reply counts only while nonzero
  uint8_t rsv89[67];         // 89
  uint32_t addrMarker;       // 156: kPrintCfgAddrMarker when valid
  uint32_t pcAddr;           // 160
  uint32_t printerAddr;      // 164
  uint32_t modeMarker;       // 168: kPrintCfgModeMarker when valid
  uint8_t mode[2];           // 172: colour code, dot code
  uint8_t rsv174[106];       // 174
  uint8_t rsv280[4];         // 280: outside the sum
  uint16_t sum;              // 284: over bytes 0-279
  uint8_t rsv286[2];         // 286
};
static_assert(sizeof(PrintCfgFile) == kPrintCfgSize, "printcfg.cfg is a 288-byte record");
static_assert(offsetof(PrintCfgFile, replyCounter) == 86, "reply counter sits at byte 86");
static_assert(offsetof(PrintCfgFile, addrMarker) == 156, "address block sits at byte 156");
static_assert(offsetof(PrintCfgFile, modeMarker) == 168, "mode block sits at byte 168");
static_assert(offsetof(PrintCfgFile, sum) == 284, "sum sits at byte 284");

// The record's sum over bytes 0-279.
uint16_t PrintCfgSum(const PrintCfgFile& record);

// 1 idle marker, 0 busy marker, -2 wrong sum, short file or unknown marker,
// -1 file missing, unreadable or not writable.
int checkPrintCfgIdle();
// Writes the idle marker (a record with a wrong sum starts from zeros; the
// addresses, mode bytes and counters of a sound record survive) and clears
// the request flag. 1 written, -1 missing, unreadable or not writable. A
// missing file is not created.
int markPrintCfgIdle();

// Loads the record (creating a missing file as a zero record with its sum):
// 1 loaded with a matching sum or created, 0 wrong sum, short, unreadable or
// not creatable (the record keeps what was read), -1 the file is not
// writable (record cleared, file kept).
int loadPrintCfg(PrintCfgFile* record);

// The stored addresses, or the defaults when the record has no address
// block: 1. The defaults and 0 when the record could not be loaded (logs
// "Use default ip config\n").
int readPrintCfgIp(uint32_t* pc, uint32_t* printer);
// 1 written, 0 the record could not be loaded (nothing written), -1 not
// writable.
int writePrintCfgIp(const uint32_t* pc, const uint32_t* printer);
// Colour code and dot code of the calibration marks (defaults 3 and 3):
// 1 read, 0 not loaded (defaults given).
int readPrintCfgMode(uint8_t mode[2]);
// Stores the mode block into the record as loaded (a record with a wrong
// sum is written back with a fresh sum). 1 written, -1 not writable.
int writePrintCfgMode(const uint8_t mode[2]);

// Request/reply exchange.
// 0 idle, 1 busy (record copied out in both cases), -2 wrong sum or unknown
// marker (logs a line of dashes for the latter), -1 missing or unreadable.
int readPrintCfg(PrintCfgFile* record);
// Writes `record` with the busy marker and a fresh sum: 1, -1 not writable.
int writePrintCfg(PrintCfgFile* record);
// Marks the file busy (a missing or damaged file starts from zeros).
int writePrintCfgBusy();
// Next request counter (never 0) at bytes 18-19 and the job value at 16-17
// (the caller passes the link's job id), then writePrintCfg.
int writePrintCfgRequest(PrintCfgFile* record, uint16_t jobValue);
// 1 when the busy record carries a new request (new counter, flag set).
int checkPrintCfgRequest(PrintCfgFile* record);
// Next reply counter (never 0) at bytes 86-87, then writePrintCfg.
int writePrintCfgReply(PrintCfgFile* record);
// 1 when the busy record carries a new reply for this job value.
int checkPrintCfgReply(PrintCfgFile* record, uint16_t jobValue);
// Last reply counter written and last request counter seen back to 0.
int resetPrintCfgCounters();

// Tests only: all four counters back to 0, the last request counter written
// to `requestWritten`.
void ResetPrintCfgCountersForTest(uint16_t requestWritten = 0);
