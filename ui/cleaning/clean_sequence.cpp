#include "ui/cleaning/clean_sequence.h"

#include <cstring>

#include "engine/settings/le_bytes.h"
#include "engine/settings/log.h"

const uint8_t kCleanSeqSignature[kCleanSeqSignatureSize] = {'C', 'L', 'E', 'A', 'N', ' ', 'S', 'E',
                                                            'Q', 'U', 'E', 'N', 'C', 'E', 0, 0};

CleanSeqData g_CleanSeqData = {};

namespace {

constexpr uint8_t kEndOfSteps = 0x80;
constexpr uint8_t kFillerByte = 0x40;
constexpr uint8_t kTypeBits = 0x3F;

struct ModuleWalk {
  long found;      // record offset of the wanted module, -1 when none
  uint16_t count;  // modules walked
};

// Walks the modules in payload order up to module `wanted` (or to the end
// with -1). The walk ends at the stored payload length, at the payload's
// room in the record, at a module whose length byte lies past the record,
// and at a module of length 0 (it would never advance); such a module is
// not counted.
ModuleWalk WalkModules(const CleanSeqData& seq, int wanted) {
  ModuleWalk walk{-1, 0};
  size_t end = GetLe16(seq.record + kCleanSeqLengthOffset);
  if (end > kCleanSeqMaxPayload) end = kCleanSeqMaxPayload;
  for (size_t offset = kCleanSeqFirstModule; offset < end;) {
    const size_t at = kCleanSeqPayloadOffset + offset;
    if (at + 1 >= kCleanSeqRecordSize) break;
    const uint8_t length = seq.record[at + 1];
    if (length == 0) break;
    if (walk.count == wanted) {
      walk.found = static_cast<long>(at);
      return walk;
    }
    ++walk.count;
    offset += length;
  }
  return walk;
}

struct StepWalk {
  bool found;
  size_t at;      // offset of the wanted step from the module's id byte
  size_t length;  // its stored length
  uint8_t count;  // steps walked
};

// Walks the step items of the module at `func` up to step `wanted` (or to
// the end with -1). The walk runs while the step offset (from the module's
// third byte) is below the module's length, so it may read the first bytes
// of the next module; it never reads or reaches a step past `room`.
StepWalk WalkSteps(const uint8_t* func, size_t room, int wanted) {
  StepWalk walk{false, 0, 0, 0};
  if (room < 2) return walk;
  const size_t moduleLength = func[1];
  for (size_t offset = 0; offset < moduleLength;) {
    const size_t at = 2 + offset;
    if (at >= room) break;
    const uint8_t type = func[at];
    if (type & kEndOfSteps) break;
    if (type & kFillerByte) {
      ++offset;
      continue;
    }
    const size_t length = CleanStepLength(type & kTypeBits);
    if (length == 0 || at + length > room) break;
    if (walk.count == wanted) {
      walk.found = true;
      walk.at = at;
      walk.length = length;
      return walk;
    }
    ++walk.count;
    offset += length;
  }
  return walk;
}

}  // namespace

size_t CleanStepLength(uint8_t type) {
  switch (type) {
    case INKTASK:
    case CARMOVE:
    case CARMOVEWIDTHOUT:
      return 3;
    case SPITTASK:
      return 4;
    default:
      break;
  }
  if (type > kCleanStepLastType) return 0;
  return type > WIPERMOVEWITHOUT ? 1 : 2;
}

uint16_t GetCleanFuncCount(const CleanSeqData& seq) {
  const uint16_t count = WalkModules(seq, -1).count;
  if (count == 0)
    LogPrintf("not find clean func");
  else
    LogPrintf("clean func Num:%d", count);
  return count;
}

CleanFuncInfo GetCleanFuncInfo(int funcIndex, const CleanSeqData& seq) {
  CleanFuncInfo info{0, 0};
  if (funcIndex < 0) return info;
  const ModuleWalk walk = WalkModules(seq, funcIndex);
  if (walk.found < 0) return info;
  const uint8_t* func = seq.record + walk.found;
  info.id = func[0] & kTypeBits;
  info.stepCount = CountCleanSteps(func, kCleanSeqRecordSize - static_cast<size_t>(walk.found));
  return info;
}

CleanStep GetCleanStep(int funcIndex, int stepIndex, const CleanSeqData& seq) {
  CleanStep step{0, 0, 0, 0, 0};
  if (funcIndex < 0) return step;
  const ModuleWalk walk = WalkModules(seq, funcIndex);
  if (walk.found >= 0)
    DecodeCleanStep(seq.record + walk.found, kCleanSeqRecordSize - static_cast<size_t>(walk.found), stepIndex,
                    &step);
  return step;
}

bool SetCleanStep(CleanSeqData& seq, int funcIndex, int stepIndex, const CleanStep& step) {
  if (funcIndex < 0) return false;
  const ModuleWalk walk = WalkModules(seq, funcIndex);
  if (walk.found < 0) return false;
  return EncodeCleanStep(seq.record + walk.found, kCleanSeqRecordSize - static_cast<size_t>(walk.found), stepIndex,
                         step);
}

uint8_t CountCleanSteps(const uint8_t* func, size_t room) { return WalkSteps(func, room, -1).count; }

bool DecodeCleanStep(const uint8_t* func, size_t room, int stepIndex, CleanStep* step) {
  if (stepIndex < 0 || step == nullptr) return false;
  const StepWalk walk = WalkSteps(func, room, stepIndex);
  if (!walk.found) return false;
  // The stored bytes over the record's first bytes; the rest stays.
  uint8_t bytes[4] = {step->opcode, step->p1, step->p2, step->p3};
  std::memcpy(bytes, func + walk.at, walk.length);
  step->opcode = bytes[0];
  step->p1 = bytes[1];
  step->p2 = bytes[2];
  step->p3 = bytes[3];
  return true;
}

bool EncodeCleanStep(uint8_t* func, size_t room, int stepIndex, const CleanStep& step) {
  if (stepIndex < 0) return false;
  const StepWalk walk = WalkSteps(func, room, stepIndex);
  if (!walk.found) return false;
  const uint8_t bytes[4] = {step.opcode, step.p1, step.p2, step.p3};
  std::memcpy(func + walk.at, bytes, walk.length);
  return true;
}
