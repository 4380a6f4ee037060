/*
 * Holds the program's general cleaning record and converts it between memory, the packed 221-byte
 * wire form and the little-endian record bytes of *.gcp files, with all three driven by one field
 * table. It runs the blocking second-channel exchanges for items 106, 107 and 101, taking their
 * waits from g_timing. g_readFromBoard lets callers know whether the record holds board values.
 * CleanParaCmdList is a second path: it builds groups with a header, CRC and end mark, then sends
 * them through the printer socket, resending and polling until each is answered.
 */
#include "ui/cleaning/clean_general.h"

#include <algorithm>
#include <cstring>

#include "engine/link/frames.h"
#include "engine/link/printer_socket.h"
#include "engine/link/second_channel.h"
#include "engine/settings/le_bytes.h"
#include "engine/settings/log.h"
#include "engine/settings/timer_lock.h"
#include "platform/tick.h"

CleanGeneralPara g_CleanGeneralPara = {};

namespace {

// Defaults kept apart from g_timing, so that test scaling always starts from them and never from
// already scaled values.
const CleanGeneralTiming kDesignTiming{};
CleanGeneralTiming g_timing{};
bool g_readFromBoard = false;

// Room for any reply item of the second channel.
constexpr size_t kReplyBuffer = 1504;

// The fields in table order with their widths, so that the two forms
// share one description: the wire form packs them, the record form puts
// each at its own offset.
struct GeneralField {
  size_t recordOffset;
  size_t width;  // 1, 2 or 4 bytes per element
  size_t count;  // elements
};
// Wire offsets are not stored: ForEachElement sums the widths, so spitFreq is wire byte 1 and
// reserved byte 1 is skipped. The widths add up to 1 + 12 + 4 + 2 + 2 + 4 + 3×64 + 4 = 221.
constexpr GeneralField kFields[] = {
    {0, 1, 1},     // spitType
    {2, 2, 1},     // spitFreq
    {4, 2, 1},     // spitTimes
    {6, 2, 1},     // nullSpitTimes
    {8, 2, 1},     // spitSpace
    {10, 2, 1},    // spitLoops
    {12, 2, 1},    // printWidth
    {16, 4, 1},    // wiperWidth
    {20, 2, 1},    // minStartPos
    {22, 2, 1},    // nozzleTestPosOffset
    {24, 4, 1},    // startPos
    {28, 4, 16},   // carPos
    {92, 4, 16},   // capStmPos
    {156, 4, 16},  // wiperPos
    {220, 1, 1},   // motorFlags
    {221, 1, 1},   // idleStepSpeed
    {222, 1, 1},   // capSpeed
    {223, 1, 1},   // wiperMotorSpeed
};

// A field element's value, read from and written to the record in memory
// (host order) through its offset.
uint32_t Load(const CleanGeneralPara& r, size_t offset, size_t width) {
  // Reads in host order; any width other than 1 or 2 is read as 4 bytes.
  const auto* p = reinterpret_cast<const uint8_t*>(&r) + offset;
  if (width == 1) return *p;
  if (width == 2) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void Store(CleanGeneralPara& r, size_t offset, size_t width, uint32_t value) {
  auto* p = reinterpret_cast<uint8_t*>(&r) + offset;
  if (width == 1) {
    *p = static_cast<uint8_t>(value);
  } else if (width == 2) {
    const auto v = static_cast<uint16_t>(value);
    std::memcpy(p, &v, 2);
  } else {
    std::memcpy(p, &value, 4);
  }
}

// Explicit little-endian, unlike Load and Store, so the wire and file forms do not depend on host
// byte order.
uint32_t GetLe(const uint8_t* p, size_t width) {
  return width == 1 ? *p : width == 2 ? GetLe16(p) : GetLe32(p);
}

void PutLe(uint8_t* p, size_t width, uint32_t v) {
  if (width == 1) *p = static_cast<uint8_t>(v);
  else if (width == 2) PutLe16(p, static_cast<uint16_t>(v));
  else PutLe32(p, v);
}

// Walks every field element: `at(recordOffset, wireOffset, width)`.
template <typename Visit>
void ForEachElement(Visit at) {
  // The wire offset advances by each element's width: carPos[1] is at record offset 32 but at wire
  // offset 29.
  size_t wire = 0;
  for (const GeneralField& f : kFields) {
    for (size_t i = 0; i < f.count; ++i) {
      at(f.recordOffset + i * f.width, wire, f.width);
      wire += f.width;
    }
  }
}

}  // namespace

void CleanGeneralPara::toWire(uint8_t wire[kCleanGeneralWireSize]) const {
  ForEachElement([&](size_t rec, size_t w, size_t width) { PutLe(wire + w, width, Load(*this, rec, width)); });
}

void CleanGeneralPara::fromWire(const uint8_t wire[kCleanGeneralWireSize]) {
  // The reserved bytes are not in the table, so fromWire leaves them as they were.
  ForEachElement([&](size_t rec, size_t w, size_t width) { Store(*this, rec, width, GetLe(wire + w, width)); });
}

void CleanGeneralPara::toRecordBytes(uint8_t out[kCleanGeneralRecordSize]) const {
  // The reserved bytes lie outside the field table, so they are copied one by one; with the
  // fields, every one of the 224 bytes is written.
  out[1] = reserved1;
  out[14] = reserved14[0];
  out[15] = reserved14[1];
  ForEachElement([&](size_t rec, size_t, size_t width) { PutLe(out + rec, width, Load(*this, rec, width)); });
}

void CleanGeneralPara::fromRecordBytes(const uint8_t in[kCleanGeneralRecordSize]) {
  reserved1 = in[1];
  reserved14[0] = in[14];
  reserved14[1] = in[15];
  ForEachElement([&](size_t rec, size_t, size_t width) { Store(*this, rec, width, GetLe(in + rec, width)); });
}

void TakeCleanGeneralFromBoard(const uint8_t wire[kCleanGeneralWireSize]) {
  g_CleanGeneralPara.fromWire(wire);
  g_readFromBoard = true;
}

bool CleanGeneralReadFromBoard() { return g_readFromBoard; }

void ResetCleanGeneralForTests() {
  g_CleanGeneralPara = CleanGeneralPara{};
  g_readFromBoard = false;
}

// Both comparisons are strict, so equal values pass; the width check comes first. Start 300 with
// width 250 gives StartAboveWidth; start 100 with minimum 120 gives MinAboveStart.
CleanStartCheck CheckCleanStartPositions(double startPos, double printWidth, double minStartPos) {
  if (startPos > printWidth) return CleanStartCheck::StartAboveWidth;
  if (minStartPos > startPos) return CleanStartCheck::MinAboveStart;
  return CleanStartCheck::Ok;
}

CleanStartCheck CheckCleanStartPositions(const CleanGeneralPara& rec) {
  return CheckCleanStartPositions(rec.startPos, rec.printWidth, rec.minStartPos);
}

// ---------------------------------------------------------------------------
// Second channel

CleanBoardResult ReadCleanGeneralFromBoard(uint8_t wire[kCleanGeneralWireSize]) {
  uint8_t reply[kReplyBuffer] = {};
  uint32_t length = 0;
  if (!API_NetParaRequest(kCleanGeneralReadItem, nullptr, 0, reply, sizeof reply, &length))
    return kCleanBoardNoAnswer;
  // A short answer would leave the record's tail from whatever the buffer
  // held: it is refused rather than taken.
  if (length < kCleanGeneralWireSize) {
    LogPrintf("clean general para: short answer (%d bytes)\n", length);
    return kCleanBoardShortAnswer;
  }
  // Only the first 221 bytes are taken; a longer answer's extra bytes are dropped without notice.
  std::memcpy(wire, reply, kCleanGeneralWireSize);
  return kCleanBoardOk;
}

CleanBoardResult WriteCleanGeneralToBoard(const uint8_t wire[kCleanGeneralWireSize]) {
  uint32_t length = 0;
  // No reply data is asked for: the request succeeding alone counts as the board having accepted
  // the write.
  if (!API_NetParaRequest(kCleanGeneralWriteItem, wire, kCleanGeneralWireSize, nullptr, 0, &length))
    return kCleanBoardNoAnswer;
  // The wait follows only a successful request and blocks the calling thread.
  platform::Sleep(g_timing.afterWriteMs);
  return kCleanBoardOk;
}

int QueryBoardHeadCount() {
  uint8_t reply[kReplyBuffer] = {};
  uint32_t length = 0;
  // Unlike the two calls above, this request counts as answered only when it returns exactly 1.
  if (API_NetItemRequest(kBoardHeadCountItem, kApiItemKindPara, nullptr, 0, reply, sizeof reply, &length) != 1)
    return -1;
  // An empty answer also gives -1; otherwise only the first byte counts, so at most 255 heads.
  return length >= 1 ? reply[0] : -1;
}

const CleanGeneralTiming& CleanGeneralTimes() { return g_timing; }

void ScaleCleanGeneralTimingForTests(double factor) {
  // Each wait is scaled from its default, so 1.0 restores them whatever was scaled before. The
  // poll wait stays at least 1 ms.
  g_timing.afterWriteMs = static_cast<uint32_t>(kDesignTiming.afterWriteMs * factor);
  g_timing.batchOverallMs = static_cast<uint32_t>(kDesignTiming.batchOverallMs * factor);
  g_timing.batchResendMs = static_cast<uint32_t>(kDesignTiming.batchResendMs * factor);
  g_timing.batchPollMs = std::max<int32_t>(1, static_cast<int32_t>(kDesignTiming.batchPollMs * factor));
}

// ---------------------------------------------------------------------------
// Socket-library list

namespace {

constexpr uint8_t kListKind = 161;
constexpr uint8_t kListMark = 0x44;
constexpr uint32_t kEndMark = 0xFFFFFFFFu;
constexpr size_t kEntryHead = 8;  // item, length
constexpr size_t kEndMarkSize = 4;
constexpr size_t kReceiveArea = 1500;
// Reply entries start after the two 16-bit words, kind and status, at byte 4.
constexpr size_t kReplyEntries = 4;  // after the words kind and status

// Fills a group's header for the bytes after it.
void SealGroup(uint8_t* group, size_t bytesAfterHeader) {
  // Zeroing first keeps bytes 8 to 13 zero. The count and the CRC both cover the entries plus the
  // end mark.
  std::memset(group, 0, CleanParaCmdList::kGroupHeader);
  group[0] = kListKind;
  group[1] = kListMark;
  PutLe32(group + 2, static_cast<uint32_t>(bytesAfterHeader));
  PutLe16(group + 6, Crc16Modbus(group + CleanParaCmdList::kGroupHeader, bytesAfterHeader));
}

// Walks a reply's entries up to the end mark (or the received bytes) and
// takes a whole entry 106. True when one was taken.
bool TakeReplyEntries(const uint8_t* reply, size_t count, CleanGeneralPara* into) {
  bool took = false;
  // Four bytes are needed for the item word. A head or length that would run past the received
  // count stops the walk: a 106 entry of 221 bytes at offset 4 needs at least 233 received bytes.
  for (size_t at = kReplyEntries; at + 4 <= count;) {
    const uint32_t item = GetLe32(reply + at);
    if (item == kEndMark || at + kEntryHead > count) break;
    const uint32_t length = GetLe32(reply + at + 4);
    if (length > count - at - kEntryHead) break;  // claims more than arrived
    // A shorter 106 entry is skipped. If several whole ones arrive, each overwrites `into`, so the
    // last one wins.
    if (item == static_cast<uint32_t>(kCleanGeneralReadItem) && length >= kCleanGeneralWireSize) {
      if (into) into->fromWire(reply + at + kEntryHead);
      took = true;
    }
    at += kEntryHead + length;
  }
  return took;
}

}  // namespace

bool CleanParaCmdList::Add(uint32_t item, const uint8_t* data, uint32_t length) {
  // A null data pointer gives an empty entry, whatever length was passed.
  if (!data) length = 0;
  if (length > kMaxEntryData) return false;
  const size_t entry = kEntryHead + length;
  // The size is measured from the group's start, header and end mark included, so a group can end
  // past 1,000 bytes by its last entry.
  const bool newGroup = groups_ == 0 || used_ - start_[groups_ - 1] >= kGroupFull;
  // The first empty 106 entry costs 14 + 8 + 4 = 26 bytes.
  const size_t grow = newGroup ? kGroupHeader + entry + kEndMarkSize : entry;
  if (newGroup && groups_ == kMaxGroups) return false;
  if (used_ + grow > kMaxBytes) return false;
  if (newGroup) {
    start_[groups_++] = used_;
    // The header and end mark are reserved first; the entry is then written where that end mark
    // stood.
    used_ += kGroupHeader + kEndMarkSize;
  }
  // The entry goes where the group's end mark stood; the mark follows it.
  uint8_t* group = buf_ + start_[groups_ - 1];
  uint8_t* at = buf_ + used_ - kEndMarkSize;
  PutLe32(at, item);
  PutLe32(at + 4, length);
  if (length) std::memcpy(at + kEntryHead, data, length);
  used_ += entry;
  PutLe32(buf_ + used_ - kEndMarkSize, kEndMark);
  // Resealed after every entry, so the header's count and CRC always match the group's current
  // bytes.
  SealGroup(group, static_cast<size_t>(buf_ + used_ - group) - kGroupHeader);
  return true;
}

std::vector<uint8_t> CleanParaCmdList::Group(size_t index) const {
  if (index >= groups_) return {};
  const size_t end = index + 1 < groups_ ? start_[index + 1] : used_;
  return std::vector<uint8_t>(buf_ + start_[index], buf_ + end);
}

void CleanParaCmdList::Clear() {
  // Only the used bytes need zeroing; the bytes past them were never written after the last Clear
  // or construction.
  std::memset(buf_, 0, used_);
  groups_ = 0;
  used_ = 0;
}

bool CleanParaCmdList::Send(uint32_t overallMs, CleanGeneralPara* into, bool* took106) {
  bool ok = true;
  bool took = false;
  uint8_t area[kReceiveArea];
  // Counts down from the last group, and g-- > 0 ends after group 0 without unsigned wraparound.
  for (size_t g = groups_; g-- > 0;) {
    const uint8_t* group = buf_ + start_[g];
    const size_t end = g + 1 < groups_ ? start_[g + 1] : used_;
    const auto length = static_cast<uint32_t>(end - start_[g]);
    // Both timers start fresh for every group, so each group gets the full overall wait.
    MyTimer overall(static_cast<int32_t>(overallMs));
    MyTimer resend(static_cast<int32_t>(g_timing.batchResendMs));
    g_PrinterSocket.SendCMD(group, length, 0);
    bool answered = false;
    while (!answered) {
      if (overall.Timeout()) break;
      if (resend.Timeout()) {
        g_PrinterSocket.SendCMD(group, length, 1);
        resend.Restart();
      }
      uint32_t word = 0;
      std::memset(area, 0, sizeof area);
      const int count = g_PrinterSocket.Receive(area, sizeof area, &word, g_timing.batchPollMs);
      // Other non-empty replies are ignored and polling goes on.
      if (count >= 4 && GetLe16(area) == kListKind && GetLe16(area + 2) == 0) {
        answered = true;
        took = TakeReplyEntries(area, static_cast<size_t>(count), into) || took;
      } else if (count <= 0) {
        // A library that returns at once must not turn the wait into a spin.
        platform::Sleep(1);
      }
    }
    // A timed-out group makes the whole result false, but the remaining groups are still sent.
    if (!answered) {
      LogPrintf("clean para list: group %d not answered\n", static_cast<int>(g));
      ok = false;
    }
  }
  // Emptied whether or not every group was answered.
  Clear();
  if (took106) *took106 = took;
  return ok;
}

bool ReadCleanGeneralBySocketLibrary(CleanGeneralPara* into) {
  CleanParaCmdList list;
  list.Add(kCleanGeneralReadItem, nullptr, 0);
  bool took = false;
  const bool ok = list.Send(g_timing.batchOverallMs, into, &took);
  // An answered group without a whole 106 entry gives false and leaves `into` unchanged.
  return ok && took;
}

bool WriteCleanGeneralBySocketLibrary(const CleanGeneralPara& rec) {
  uint8_t wire[kCleanGeneralWireSize];
  rec.toWire(wire);
  CleanParaCmdList list;
  list.Add(kCleanGeneralWriteItem, wire, sizeof wire);
  // True only means every group got a status-0 reply; no record is read back.
  return list.Send(g_timing.batchOverallMs, nullptr);
}
