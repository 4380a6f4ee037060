// The cleaning sequence the mainboard stores and runs: modules (short
// programs of steps) in one 6,912-byte record, kept here in one copy. The
// codec walks the record module by module and step by step and copies one
// step out into a 5-byte edit record and back in place; it never inserts,
// removes or moves bytes, so every module and step keeps its position.
//
// Record layout (little-endian):
//   0  16 bytes  signature the board puts in front of its stored sequence
//   16  4 bytes  kept as read, never sent
//   20  2 bytes  payload word, kept as read, sent with the payload
//   22  2 bytes  payload length, counted from offset 20 (these 4 included)
//   24  ...      the modules: id byte (bits 0-5), length L (from the id
//                byte), then the step items
// A step item's type byte: bit 7 ends the list, bit 6 marks a one-byte
// filler that is no step, types 0-24 are steps of a fixed stored length,
// 25-63 end the list.
//
// No walk and no copy leaves the record, whatever its lengths say. No
// widgets here: the sequence editor and the cleaning page link it.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t kCleanSeqRecordSize = 6912;
constexpr size_t kCleanSeqPayloadOffset = 20;
constexpr size_t kCleanSeqLengthOffset = 22;
// The payload (from offset 20) fits in what the record leaves after the
// 20 bytes in front of it.
constexpr size_t kCleanSeqMaxPayload = kCleanSeqRecordSize - kCleanSeqPayloadOffset;
// The first module starts after the payload word and length.
constexpr size_t kCleanSeqFirstModule = 4;
constexpr size_t kCleanSeqSignatureSize = 16;

// The 16 bytes the board writes in front of its stored sequence; a read
// and a *.seq file are taken only with them. (Chosen here: a real board's
// signature must be confirmed against it.)
extern const uint8_t kCleanSeqSignature[kCleanSeqSignatureSize];

// The step types with a name; 13 to 24 are the ink-station extension
// board's operations (one byte, no parameter).
enum CleanStepType : uint8_t {
  NULLTASK = 0,
  INKTASK = 1,
  WIPETASK = 2,
  CAPTASK = 3,
  SPITTASK = 4,
  CARMOVE = 5,
  BGTASK = 6,
  INKSEL = 7,
  WIPEPULL = 8,
  UPDOWN = 9,
  CARMOVEWIDTHOUT = 10,
  HEAD = 11,
  WIPERMOVEWITHOUT = 12,
};
constexpr uint8_t kCleanStepLastType = 24;

struct CleanSeqData {
  uint8_t record[kCleanSeqRecordSize];
  uint32_t recordLength;  // as the last read or import reported it
};

// The one sequence of the program (all zero at start: no module).
extern CleanSeqData g_CleanSeqData;

// One step as the page and the step editor exchange it: the stored type
// byte and up to three parameter bytes; p4 is never stored or loaded.
struct CleanStep {
  uint8_t opcode;
  uint8_t p1;
  uint8_t p2;
  uint8_t p3;
  uint8_t p4;
};
static_assert(sizeof(CleanStep) == 5, "CleanStep is 5 bytes");

struct CleanFuncInfo {
  uint8_t id;          // bits 0-5 of the module's id byte
  uint32_t stepCount;  // as CountCleanSteps gives it
};

// Stored length of a step of `type` (type byte included): 3 for types 1, 5
// and 10, 4 for type 4, 1 for 13 to 24, 2 for the rest up to 24; 0 for a
// type that is no step.
size_t CleanStepLength(uint8_t type);

// Number of modules; logs it ("clean func Num:%d") or "not find clean func".
uint16_t GetCleanFuncCount(const CleanSeqData& seq);
// Id and step count of module `funcIndex` (0 first); zeros when none.
CleanFuncInfo GetCleanFuncInfo(int funcIndex, const CleanSeqData& seq);
// Step `stepIndex` of module `funcIndex`; five zero bytes when none.
CleanStep GetCleanStep(int funcIndex, int stepIndex, const CleanSeqData& seq);
// Writes the step back over the stored one (as many bytes as the type
// stored there has); false, record unchanged, when the step does not exist.
bool SetCleanStep(CleanSeqData& seq, int funcIndex, int stepIndex, const CleanStep& step);

// The walks over one module. `func` is the module's id byte and `room` the
// record bytes from there to the record's end: the walk stops at them.
uint8_t CountCleanSteps(const uint8_t* func, size_t room);
bool DecodeCleanStep(const uint8_t* func, size_t room, int stepIndex, CleanStep* step);
bool EncodeCleanStep(uint8_t* func, size_t room, int stepIndex, const CleanStep& step);
