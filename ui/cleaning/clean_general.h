// The general cleaning parameters the mainboard keeps (spitting, print
// width and start limits, carriage, ink-station and wiper positions, motor
// type and speeds), held here in one record, g_CleanGeneralPara.
//
// Two forms of the same fields in the same order, all unsigned and
// little-endian: the 224-byte record form (natural alignment, reserved
// bytes 1, 14 and 15 always zero), which is what memory and *.gcp files
// hold, and the 221-byte wire form (packed, no reserved bytes), which is
// the data of items 106 (read) and 107 (write) of kind 161 on the second
// channel.
//
// The board exchanges below block their caller for the channel's waits:
// the window runs them on a worker (RunBoardAction) and applies their
// results to g_CleanGeneralPara on the GUI thread. None shows a message.
// No widgets here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kCleanGeneralRecordSize = 224;
constexpr size_t kCleanGeneralWireSize = 221;
constexpr size_t kCleanGeneralSlots = 16;  // entries of each position array

// Items of kind 161 the cleaning page uses.
constexpr int kCleanGeneralReadItem = 106;
constexpr int kCleanGeneralWriteItem = 107;
constexpr int kBoardHeadCountItem = 101;

struct CleanGeneralPara {
  uint8_t spitType;        // spit (flash) mode 0-5
  uint8_t reserved1;       // always 0
  uint16_t spitFreq;       // kHz
  uint16_t spitTimes;
  uint16_t nullSpitTimes;
  uint16_t spitSpace;      // ms
  uint16_t spitLoops;
  uint16_t printWidth;     // mm, maximum print width
  uint8_t reserved14[2];   // always 0
  uint32_t wiperWidth;     // mm
  uint16_t minStartPos;    // mm, lowest print start
  uint16_t nozzleTestPosOffset;  // mm
  uint32_t startPos;       // mm, print start
  uint32_t carPos[kCleanGeneralSlots];     // carriage positions (0-6 shown)
  uint32_t capStmPos[kCleanGeneralSlots];  // ink-station heights (0-3 shown)
  uint32_t wiperPos[kCleanGeneralSlots];   // wiper blade positions (0-4 shown)
  uint8_t motorFlags;      // bits 0-1 carriage motor type; bits 2-7 kept as the board sent them
  uint8_t idleStepSpeed;   // % 0-200
  uint8_t capSpeed;        // % 0-100
  uint8_t wiperMotorSpeed; // % 0-100

  // The 221-byte wire form of this record (reserved bytes skipped).
  void toWire(uint8_t wire[kCleanGeneralWireSize]) const;
  // Takes every field from the wire form; the reserved bytes stay as they are.
  void fromWire(const uint8_t wire[kCleanGeneralWireSize]);
  // The 224-byte record form (as a *.gcp file holds it), little-endian
  // field by field, reserved bytes as held.
  void toRecordBytes(uint8_t out[kCleanGeneralRecordSize]) const;
  void fromRecordBytes(const uint8_t in[kCleanGeneralRecordSize]);
};
static_assert(sizeof(CleanGeneralPara) == kCleanGeneralRecordSize, "CleanGeneralPara is 224 bytes");
static_assert(offsetof(CleanGeneralPara, reserved1) == 1, "layout");
static_assert(offsetof(CleanGeneralPara, spitFreq) == 2, "layout");
static_assert(offsetof(CleanGeneralPara, spitTimes) == 4, "layout");
static_assert(offsetof(CleanGeneralPara, nullSpitTimes) == 6, "layout");
static_assert(offsetof(CleanGeneralPara, spitSpace) == 8, "layout");
static_assert(offsetof(CleanGeneralPara, spitLoops) == 10, "layout");
static_assert(offsetof(CleanGeneralPara, printWidth) == 12, "layout");
static_assert(offsetof(CleanGeneralPara, reserved14) == 14, "layout");
static_assert(offsetof(CleanGeneralPara, wiperWidth) == 16, "layout");
static_assert(offsetof(CleanGeneralPara, minStartPos) == 20, "layout");
static_assert(offsetof(CleanGeneralPara, nozzleTestPosOffset) == 22, "layout");
static_assert(offsetof(CleanGeneralPara, startPos) == 24, "layout");
static_assert(offsetof(CleanGeneralPara, carPos) == 28, "layout");
static_assert(offsetof(CleanGeneralPara, capStmPos) == 92, "layout");
static_assert(offsetof(CleanGeneralPara, wiperPos) == 156, "layout");
static_assert(offsetof(CleanGeneralPara, motorFlags) == 220, "layout");
static_assert(offsetof(CleanGeneralPara, idleStepSpeed) == 221, "layout");
static_assert(offsetof(CleanGeneralPara, capSpeed) == 222, "layout");
static_assert(offsetof(CleanGeneralPara, wiperMotorSpeed) == 223, "layout");

// The program's one record (all zero at start). GUI thread only.
extern CleanGeneralPara g_CleanGeneralPara;

// Replaces g_CleanGeneralPara from the board's wire form (a Refresh or a
// *.gcp export that read item 106) and notes that it now holds the
// board's values. GUI thread.
void TakeCleanGeneralFromBoard(const uint8_t wire[kCleanGeneralWireSize]);
// True once TakeCleanGeneralFromBoard ran in this run: before that the
// record holds zeros, not the board's positions, and must not be saved.
bool CleanGeneralReadFromBoard();
// Tests only: back to the start state (zero record, nothing read).
void ResetCleanGeneralForTests();

// Save's position checks, also applied to a *.gcp file's record: the
// print start may not lie above the print width, the minimum print start
// not above the print start (equal values pass).
enum class CleanStartCheck { Ok, StartAboveWidth, MinAboveStart };
CleanStartCheck CheckCleanStartPositions(double startPos, double printWidth, double minStartPos);
CleanStartCheck CheckCleanStartPositions(const CleanGeneralPara& rec);

// ---------------------------------------------------------------------------
// Board exchanges on the second channel (blocking; run on a worker)

// Results of the exchanges (int, as RunBoardAction hands them back).
enum CleanBoardResult : int {
  kCleanBoardNoAnswer = 0,     // no connection, no reply, or the board refused it
  kCleanBoardOk = 1,
  kCleanBoardShortAnswer = 2,  // item 106 answered with less than 221 bytes
};

// Item 106: the board's record in wire form into `wire` (only on Ok).
CleanBoardResult ReadCleanGeneralFromBoard(uint8_t wire[kCleanGeneralWireSize]);
// Item 107 with `wire` as data; on Ok it has also waited the 3,800 ms the
// board takes to store the parameters.
CleanBoardResult WriteCleanGeneralToBoard(const uint8_t wire[kCleanGeneralWireSize]);
// Item 101: the number of heads the board drives (the answer's first
// byte), or -1 when the board did not answer with at least one byte.
int QueryBoardHeadCount();

// The waits, in milliseconds.
struct CleanGeneralTiming {
  uint32_t afterWriteMs = 3800;     // after item 107, while the board stores it
  uint32_t batchOverallMs = 5000;   // socket-library list: one group's answer
  uint32_t batchResendMs = 2000;    // socket-library list: resend of a group
  int32_t batchPollMs = 100;        // socket-library list: one receive's wait
};
const CleanGeneralTiming& CleanGeneralTimes();
// Tests only: every wait multiplied by `factor`; 1.0 restores.
void ScaleCleanGeneralTimingForTests(double factor);

// ---------------------------------------------------------------------------
// The same two items as a batched command list through the printer socket
// library. Nothing in the program calls this form: the page and the file
// operations use the second channel.
//
// The list is one buffer of at most 14,500 bytes in at most 10 groups. A
// group: a 14-byte header (161, 0x44, u32 count of the bytes after the
// header, at 6 the CRC-16/MODBUS of those bytes high byte first, 8-13
// zero), entries {u32 item, u32 length, data}, and the end mark 0xFFFFFFFF.
// A group that has reached 1,000 bytes takes no further entry; a new one
// opens.
class CleanParaCmdList final {
 public:
  static constexpr size_t kMaxBytes = 14500;
  static constexpr size_t kMaxGroups = 10;
  static constexpr size_t kGroupFull = 1000;
  static constexpr size_t kGroupHeader = 14;
  static constexpr size_t kMaxEntryData = 512;

  CleanParaCmdList() = default;
  CleanParaCmdList(const CleanParaCmdList&) = delete;
  CleanParaCmdList& operator=(const CleanParaCmdList&) = delete;

  // Queues one entry; false (dropped) when it would take the list past
  // 14,500 bytes or into an eleventh group, or its data exceed 512 bytes.
  bool Add(uint32_t item, const uint8_t* data, uint32_t length);
  size_t GroupCount() const { return groups_; }
  // The bytes of group `index` as they go out (header, entries, end mark).
  std::vector<uint8_t> Group(size_t index) const;
  size_t Bytes() const { return used_; }
  void Clear();

  // Sends the groups, last first. Each goes out once and again with the
  // resend flag every resend interval while the replies are polled, until
  // one starts with the words 161 and 0; its entries are walked up to the
  // end mark and a whole entry 106 (221 bytes or more) is taken into
  // `into` (when given). A group without such a reply within `overallMs`
  // makes the result false and the next group is taken. The list is
  // emptied at the end. `took106` (when given) tells whether an entry 106
  // was taken.
  bool Send(uint32_t overallMs, CleanGeneralPara* into, bool* took106 = nullptr);

 private:
  uint8_t buf_[kMaxBytes] = {};
  size_t start_[kMaxGroups] = {};
  size_t groups_ = 0;
  size_t used_ = 0;
};

// The read entry: queues item 106 and sends the list (overall 5,000 ms);
// true when the board answered with a whole record, which went into `into`.
bool ReadCleanGeneralBySocketLibrary(CleanGeneralPara* into);
// The write entry: queues item 107 with the wire form of `rec` and sends
// the list; true when the board answered.
bool WriteCleanGeneralBySocketLibrary(const CleanGeneralPara& rec);
