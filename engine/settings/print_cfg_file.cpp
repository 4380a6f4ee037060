/*
 * Uses printcfg.cfg, a file shared with other programs, as a request/reply mailbox and as a store
 * for two addresses and a mode pair. Each access maps the path, makes an existing file writable
 * (giving -1 if it stays read-only) and reads the fixed record. It then checks the record's
 * FrameSum16 sum over the first 280 bytes, seeded with kPrintCfgSeed. Writes recompute that sum
 * and replace the file atomically. A 16-byte marker tells idle from busy: request and reply
 * writers stamp the busy marker, and markPrintCfgIdle stamps the idle one. Each side bumps its own
 * counter on write and remembers the last counter it took on read, so one request or reply is
 * never taken twice.
 */
#include "engine/settings/print_cfg_file.h"

#include <cstring>
#include <string>

#include "engine/settings/log.h"
#include "engine/settings/settings_file_io.h"
#include "engine/settings/sum16.h"
#include "platform/checked_write.h"
#include "platform/file_attr.h"
#include "platform/paths.h"

const uint8_t kPrintCfgIdleMarker[16] = {0x63, 0x26, 0x09, 0x08, 0x57, 0x08, 0x62, 0x4B,
                                         0x4A, 0x22, 0x43, 0x00, 0x05, 0x30, 0x03, 0x2A};
const uint8_t kPrintCfgBusyMarker[16] = {0x63, 0x26, 0x04, 0x1C, 0x03, 0x05, 0x09, 0x2D,
                                         0x04, 0x20, 0x09, 0x04, 0x03, 0x5E, 0x02, 0x03};

namespace {

// Counters of the request/reply exchange.
uint16_t g_lastRequestWritten = 0;
uint16_t g_lastReplyWritten = 0;
// The seen counters start at 0 and NextCounter never hands out 0, so a record whose counter is
// still 0 counts as already taken.
uint16_t g_lastRequestSeen = 0;
uint16_t g_lastReplySeen = 0;

std::string CfgPath() { return platform::MapPath(kPrintCfgFile); }

// Gives an existing file its write permission back. False only when the file
// exists and stays read-only; the file is kept in that case, since other
// programs share it.
bool ResetAttributes(const std::string& path) {
  // A missing file passes, so that a later write can create it.
  if (!platform::FileExists(path)) return true;
  if (platform::MakeWritable(path)) return true;
  LogPrintf("printcfg.cfg is read-only and cannot be made writable\n");
  return false;
}

enum class Read { Ok, Short, Missing };

// Reads the whole record; a short file leaves the rest zero.
Read ReadRecord(const std::string& path, PrintCfgFile* record) {
  std::memset(record, 0, sizeof *record);
  const long n = settingsfile::ReadUpTo(path, record, sizeof *record);
  if (n < 0) return Read::Missing;
  return n == static_cast<long>(sizeof *record) ? Read::Ok : Read::Short;
}

bool SumMatches(const PrintCfgFile& record) { return PrintCfgSum(record) == record.sum; }

// Writes the record with a fresh sum: 1 or -1.
int WriteRecord(const std::string& path, PrintCfgFile* record) {
  record->sum = PrintCfgSum(*record);
  platform::EnsureDir(platform::DirName(path));
  return platform::WriteFileAtomically(path, record, sizeof *record) ? 1 : -1;
}

// The marker check shared by checkPrintCfgIdle and readPrintCfg: 1 idle,
// 0 busy, -2 wrong sum or unknown marker, -1 missing or not writable.
int ReadState(PrintCfgFile* record, bool logUnknown) {
  const std::string path = CfgPath();
  if (!ResetAttributes(path)) return -1;
  const Read r = ReadRecord(path, record);
  if (r == Read::Missing) return -1;
  // A short file or a wrong sum gives -2 before the marker is looked at.
  if (r == Read::Short || !SumMatches(*record)) return -2;
  if (std::memcmp(record->marker, kPrintCfgIdleMarker, 16) == 0) return 1;
  if (std::memcmp(record->marker, kPrintCfgBusyMarker, 16) == 0) return 0;
  if (logUnknown) LogPrintf("------------------------------\n");
  return -2;
}

// The counter wraps past 0: 65,535 becomes 1.
uint16_t NextCounter(uint16_t* last) {
  *last = static_cast<uint16_t>(*last + 1);
  if (*last == 0) *last = 1;
  return *last;
}

}  // namespace

uint16_t PrintCfgSum(const PrintCfgFile& record) { return FrameSum16(&record, 280, kPrintCfgSeed); }

int checkPrintCfgIdle() {
  PrintCfgFile record;
  return ReadState(&record, false);
}

int markPrintCfgIdle() {
  const std::string path = CfgPath();
  if (!ResetAttributes(path)) return -1;
  PrintCfgFile record;
  const Read r = ReadRecord(path, &record);
  if (r == Read::Missing) return -1;
  // A damaged record is zeroed before the idle marker goes in, so the file is rewritten fresh with
  // requestFlag cleared.
  if (r == Read::Short || !SumMatches(record)) std::memset(&record, 0, sizeof record);
  std::memcpy(record.marker, kPrintCfgIdleMarker, 16);
  record.requestFlag = 0;
  return WriteRecord(path, &record);
}

// Returns -1 when the file is not writable and 0 for a short or mis-summed file (the record keeps
// the bytes read). It returns 1 for a good file, or when a missing file was created with a zeroed,
// summed record.
int loadPrintCfg(PrintCfgFile* record) {
  std::memset(record, 0, sizeof *record);
  const std::string path = CfgPath();
  if (!ResetAttributes(path)) return -1;
  if (platform::FileExists(path)) {
    const Read r = ReadRecord(path, record);
    return r == Read::Ok && SumMatches(*record) ? 1 : 0;
  }
  return WriteRecord(path, record) == 1 ? 1 : 0;
}

int readPrintCfgIp(uint32_t* pc, uint32_t* printer) {
  PrintCfgFile record;
  // When the file is read-only, loaded is -1. The record is then still zero, so its address marker
  // fails and the defaults are returned with 1.
  const int loaded = loadPrintCfg(&record);
  *pc = kPrintCfgDefaultPc;
  *printer = kPrintCfgDefaultPrinter;
  if (loaded == 0) {
    LogPrintf("Use default ip config\n");
    return 0;
  }
  if (record.addrMarker == kPrintCfgAddrMarker) {
    *pc = record.pcAddr;
    *printer = record.printerAddr;
  }
  return 1;
}

int writePrintCfgIp(const uint32_t* pc, const uint32_t* printer) {
  PrintCfgFile record;
  // A short or mis-summed file gives 0 and is left as it is.
  const int loaded = loadPrintCfg(&record);
  if (loaded == 0) return 0;
  // Not writable: writing a cleared record would wipe the shared file.
  if (loaded < 0) return -1;
  record.addrMarker = kPrintCfgAddrMarker;
  record.pcAddr = *pc;
  record.printerAddr = *printer;
  return WriteRecord(CfgPath(), &record);
}

int readPrintCfgMode(uint8_t mode[2]) {
  PrintCfgFile record;
  const int loaded = loadPrintCfg(&record);
  // As with the addresses, a read-only file returns 1 with the default modes.
  mode[0] = mode[1] = kPrintCfgDefaultMode;
  if (loaded == 0) return 0;
  if (record.modeMarker == kPrintCfgModeMarker) {
    mode[0] = record.mode[0];
    mode[1] = record.mode[1];
  }
  return 1;
}

int writePrintCfgMode(const uint8_t mode[2]) {
  PrintCfgFile record;
  // Unlike writePrintCfgIp, a short or mis-summed file is rewritten, keeping whatever bytes were
  // read.
  if (loadPrintCfg(&record) < 0) return -1;
  record.modeMarker = kPrintCfgModeMarker;
  record.mode[0] = mode[0];
  record.mode[1] = mode[1];
  return WriteRecord(CfgPath(), &record);
}

// The state is inverted for the caller: the busy marker gives 1 and idle gives 0, while -1 and -2
// pass through unchanged.
int readPrintCfg(PrintCfgFile* record) {
  PrintCfgFile read;
  const int state = ReadState(&read, true);
  if (state == 1 || state == 0) {
    std::memcpy(record, &read, sizeof read);
    return state == 1 ? 0 : 1;
  }
  return state;
}

int writePrintCfg(PrintCfgFile* record) {
  // The caller's record is modified in place: its marker becomes busy and its sum is refreshed.
  std::memcpy(record->marker, kPrintCfgBusyMarker, 16);
  record->sum = PrintCfgSum(*record);
  const std::string path = CfgPath();
  if (!ResetAttributes(path)) return -1;
  return WriteRecord(path, record);
}

int writePrintCfgBusy() {
  const std::string path = CfgPath();
  if (!ResetAttributes(path)) return -1;
  PrintCfgFile record;
  const Read r = ReadRecord(path, &record);
  // Unlike markPrintCfgIdle, a missing file is not refused; a zeroed busy record is written, which
  // creates it.
  if (r != Read::Ok || !SumMatches(record)) std::memset(&record, 0, sizeof record);
  std::memcpy(record.marker, kPrintCfgBusyMarker, 16);
  return WriteRecord(path, &record);
}

int writePrintCfgRequest(PrintCfgFile* record, uint16_t jobValue) {
  record->requestCounter = NextCounter(&g_lastRequestWritten);
  record->jobValue = jobValue;
  return writePrintCfg(record);
}

// A request counts only under the busy marker, with a counter not yet seen and requestFlag set.
int checkPrintCfgRequest(PrintCfgFile* record) {
  if (readPrintCfg(record) != 1) return 0;
  if (record->requestCounter == g_lastRequestSeen || record->requestFlag == 0) return 0;
  g_lastRequestSeen = record->requestCounter;
  return 1;
}

int writePrintCfgReply(PrintCfgFile* record) {
  record->replyCounter = NextCounter(&g_lastReplyWritten);
  return writePrintCfg(record);
}

// A reply must also carry the jobValue of the request it answers.
int checkPrintCfgReply(PrintCfgFile* record, uint16_t jobValue) {
  if (readPrintCfg(record) != 1) return 0;
  if (record->replyCounter == g_lastReplySeen || record->jobValue != jobValue || record->replyFlag == 0) return 0;
  g_lastReplySeen = record->replyCounter;
  return 1;
}

// Only the reply-written and request-seen counters restart; the request-written and reply-seen
// counters are kept.
int resetPrintCfgCounters() {
  g_lastReplyWritten = 0;
  g_lastRequestSeen = 0;
  return 0;
}

void ResetPrintCfgCountersForTest(uint16_t requestWritten) {
  g_lastReplyWritten = g_lastRequestSeen = g_lastReplySeen = 0;
  g_lastRequestWritten = requestWritten;
}
