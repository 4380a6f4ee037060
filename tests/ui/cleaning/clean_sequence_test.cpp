// The cleaning sequence codec over records written out byte by byte: each
// case lays its payload from record offset 20 (payload word, payload
// length, then the modules) into an otherwise zero record.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/cleaning/clean_sequence.h"

namespace {
using Bytes = std::vector<uint8_t>;

// A record on the heap of exactly its size, so a read past it is caught by
// the address checker.
std::unique_ptr<CleanSeqData> Record(const Bytes& fromOffset20) {
  auto seq = std::make_unique<CleanSeqData>();
  std::memset(seq.get(), 0, sizeof(CleanSeqData));
  if (!fromOffset20.empty()) std::memcpy(seq->record + 20, fromOffset20.data(), fromOffset20.size());
  return seq;
}

Bytes StepBytes(const CleanStep& s) { return {s.opcode, s.p1, s.p2, s.p3, s.p4}; }

std::string LoggedBy(uint16_t* count, const CleanSeqData& seq) {
  testing::internal::CaptureStdout();
  *count = GetCleanFuncCount(seq);
  return testing::internal::GetCapturedStdout();
}

struct WalkCase {
  const char* name;
  Bytes payload;              // from record offset 20
  uint16_t modules;
  std::vector<uint8_t> ids;   // per module
  std::vector<uint32_t> steps;
  // One step to read: module, step, the five bytes expected.
  int func, step;
  Bytes expect;
};

TEST(CleanSequenceCodec, WalksModulesAndSteps) {
  const uint8_t x = 0x31, y = 0x32;
  const std::vector<WalkCase> cases = {
      {"all zero", {}, 0, {}, {}, 0, 0, {0, 0, 0, 0, 0}},
      {"id bits 6 and 7 dropped", {0, 0, 8, 0, 0xA5, 4, 0x80, 0}, 1, {37}, {0}, 0, 0, {0, 0, 0, 0, 0}},
      {"filler byte and end mark",
       {0, 0, 15, 0, 0x07, 11, 4, 0x0A, 0x0B, 0x0C, 0x41, 1, x, y, 0xFF},
       1, {7}, {2}, 0, 1, {1, x, y, 0, 0}},
      {"filler byte takes no index",
       {0, 0, 15, 0, 0x07, 11, 4, 0x0A, 0x0B, 0x0C, 0x41, 1, x, y, 0xFF},
       1, {7}, {2}, 0, 0, {4, 0x0A, 0x0B, 0x0C, 0}},
      {"type 25 ends the list", {0, 0, 11, 0, 0x02, 7, 0, 9, 25, 0, 5}, 1, {2}, {1}, 0, 1, {0, 0, 0, 0, 0}},
      {"2-byte step gives zeros past p1", {0, 0, 11, 0, 0x02, 7, 0, 9, 25, 0, 5}, 1, {2}, {1}, 0, 0,
       {0, 9, 0, 0, 0}},
      {"three modules behind payload length 23",
       {0, 0, 23, 0,                      //
        0x20, 6, 13, 24, 0x80, 0,         // L 6: two one-byte steps
        0x21, 9, 5, 1, 2, 10, 3, 4, 0x80,  // L 9: CARMOVE, CARMOVEWIDTHOUT
        0x22, 4, 0xC0, 0},
       3, {32, 33, 34}, {2, 2, 0}, 1, 1, {10, 3, 4, 0, 0}},
      {"the same behind payload length 13",
       {0, 0, 13, 0,                      //
        0x20, 6, 13, 24, 0x80, 0,         //
        0x21, 9, 5, 1, 2, 10, 3, 4, 0x80,  //
        0x22, 4, 0xC0, 0},
       2, {32, 33}, {2, 2}, 2, 0, {0, 0, 0, 0, 0}},
      {"walk ends at the next module's id byte with bit 7",
       {0, 0, 12, 0, 0x01, 4, 0, 5, 0x82, 4, 0x80, 0}, 2, {1, 2}, {1, 0}, 0, 1, {0, 0, 0, 0, 0}},
      {"walk reads a next module's zero id byte as a step",
       {0, 0, 12, 0, 0x01, 4, 0, 5, 0x00, 4, 0x80, 0}, 2, {1, 0}, {2, 0}, 0, 1, {0, 4, 0, 0, 0}},
      {"module index past the last", {0, 0, 8, 0, 0x03, 4, 2, 7, 0x80}, 1, {3}, {1}, 1, 0, {0, 0, 0, 0, 0}},
      {"negative indices", {0, 0, 8, 0, 0x03, 4, 2, 7, 0x80}, 1, {3}, {1}, -1, 0, {0, 0, 0, 0, 0}},
      {"negative step index", {0, 0, 8, 0, 0x03, 4, 2, 7, 0x80}, 1, {3}, {1}, 0, -1, {0, 0, 0, 0, 0}},
      {"payload length 4 holds no module", {0, 0, 4, 0, 0x03, 4, 2, 7}, 0, {}, {}, 0, 0, {0, 0, 0, 0, 0}},
      // Lengths that would lead a walk out of the record or never end it.
      {"module of length 0 ends the walk, uncounted",
       {0, 0, 16, 0, 0x03, 4, 2, 7, 0x84, 0, 2, 1, 0x05, 4, 2, 1}, 1, {3}, {1}, 1, 0, {0, 0, 0, 0, 0}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto seq = Record(c.payload);
    uint16_t count = 0;
    const std::string log = LoggedBy(&count, *seq);
    EXPECT_EQ(count, c.modules);
    EXPECT_EQ(log, c.modules ? "clean func Num:" + std::to_string(c.modules) : std::string("not find clean func"));
    for (int i = 0; i < static_cast<int>(c.modules); ++i) {
      const CleanFuncInfo info = GetCleanFuncInfo(i, *seq);
      EXPECT_EQ(info.id, c.ids[i]) << "module " << i;
      EXPECT_EQ(info.stepCount, c.steps[i]) << "module " << i;
    }
    const CleanFuncInfo none = GetCleanFuncInfo(c.modules, *seq);
    EXPECT_EQ(none.id, 0);
    EXPECT_EQ(none.stepCount, 0u);
    EXPECT_EQ(StepBytes(GetCleanStep(c.func, c.step, *seq)), c.expect);
  }
}

TEST(CleanSequenceCodec, CountsStepsOfOneModule) {
  const uint8_t module[] = {0x07, 11, 4, 1, 2, 3, 0x41, 1, 5, 6, 0xFF};
  EXPECT_EQ(CountCleanSteps(module, sizeof module), 2);
  CleanStep step{9, 9, 9, 9, 9};
  EXPECT_TRUE(DecodeCleanStep(module, sizeof module, 1, &step));
  EXPECT_EQ(StepBytes(step), (Bytes{1, 5, 6, 9, 9})) << "bytes past the stored three stay";
  EXPECT_FALSE(DecodeCleanStep(module, sizeof module, 2, &step));
  EXPECT_EQ(StepBytes(step), (Bytes{1, 5, 6, 9, 9}));
}

TEST(CleanSequenceCodec, WritesAStepBackInItsStoredBytesOnly) {
  const Bytes payload = {0x00, 0x00, 16, 0,                                 //
                         0x05, 12, 0, 9, 1, 0x10, 0x11, 4, 7, 8, 9, 14, 0xFF, 0xEE};
  auto seq = Record(payload);
  // The 2-byte wait: a changed p2 is not stored.
  EXPECT_TRUE(SetCleanStep(*seq, 0, 0, CleanStep{0, 0x44, 0x55, 0x66, 0x77}));
  // The 3-byte suction: its p3 is not stored.
  EXPECT_TRUE(SetCleanStep(*seq, 0, 1, CleanStep{1, 0x20, 0x21, 0x22, 0x23}));
  // The 4-byte flash: all four.
  EXPECT_TRUE(SetCleanStep(*seq, 0, 2, CleanStep{4, 0x30, 0x31, 0x32, 0x33}));
  // The 1-byte extension board step.
  EXPECT_TRUE(SetCleanStep(*seq, 0, 3, CleanStep{15, 0x40, 0x41, 0x42, 0x43}));
  const Bytes after(seq->record + 20, seq->record + 20 + payload.size());
  EXPECT_EQ(after, (Bytes{0x00, 0x00, 16, 0,  //
                          0x05, 12, 0, 0x44, 1, 0x20, 0x21, 4, 0x30, 0x31, 0x32, 15, 0xFF, 0xEE}));
  EXPECT_EQ(StepBytes(GetCleanStep(0, 0, *seq)), (Bytes{0, 0x44, 0, 0, 0}));

  // Steps and modules that do not exist leave the record as it is.
  const auto before = std::make_unique<CleanSeqData>(*seq);
  for (auto [func, step] : std::initializer_list<std::pair<int, int>>{{0, 4}, {1, 0}, {-1, 0}, {0, -1}, {0, 200}})
    EXPECT_FALSE(SetCleanStep(*seq, func, step, CleanStep{0, 1, 2, 3, 4})) << func << "," << step;
  EXPECT_EQ(std::memcmp(before.get(), seq.get(), sizeof(CleanSeqData)), 0);
}

// A chain of modules of the given lengths from payload offset 4, each an id
// byte, its length and zeros (two-byte wait steps).
Bytes Chain(uint16_t payloadLength, const std::vector<uint8_t>& lengths) {
  Bytes b = {0, 0, static_cast<uint8_t>(payloadLength), static_cast<uint8_t>(payloadLength >> 8)};
  for (uint8_t l : lengths) {
    b.push_back(0x01);
    b.push_back(l);
    b.insert(b.end(), l - 2u, 0);
  }
  return b;
}

TEST(CleanSequenceCodec, WalksStayInsideTheRecord) {
  // 26 modules of 255 bytes and one of 252 put the last module at record
  // offset 6906: its length 200 claims more than the record holds.
  std::vector<uint8_t> toEnd(26, 255);
  toEnd.push_back(252);
  Bytes nearEnd = Chain(6892, toEnd);
  ASSERT_EQ(nearEnd.size(), 6886u);
  nearEnd.push_back(0x11);  // record offset 6906
  nearEnd.push_back(200);
  // Waits at 6908 and 6910 fit; a flash at 6910 would end past the record.
  Bytes twoWaits = nearEnd;
  twoWaits.insert(twoWaits.end(), 4, 0);
  Bytes waitThenFlash = nearEnd;
  waitThenFlash.insert(waitThenFlash.end(), {0, 0, 4, 0});
  Bytes longPayload = twoWaits;
  longPayload[2] = 0xFF;
  longPayload[3] = 0xFF;
  // 27 modules of 255 and one of 2 put a module's id byte at the record's
  // last byte: its length byte would lie past the record.
  std::vector<uint8_t> lastByte(27, 255);
  lastByte.push_back(2);
  Bytes idAtLastByte = Chain(6892, lastByte);
  idAtLastByte.push_back(0x01);

  struct Case {
    const char* name;
    Bytes payload;
    uint16_t modules;
    uint32_t lastSteps;
  };
  for (const Case& c : {Case{"steps up to the record's last byte", twoWaits, 28, 2},
                        Case{"a step past the record's end ends the walk", waitThenFlash, 28, 1},
                        Case{"payload length 0xFFFF walks no further than 6,892", longPayload, 28, 2},
                        Case{"a length byte past the record", idAtLastByte, 28, 0}}) {
    SCOPED_TRACE(c.name);
    ASSERT_LE(c.payload.size(), 6892u);
    auto seq = Record(c.payload);
    uint16_t count = 0;
    LoggedBy(&count, *seq);
    EXPECT_EQ(count, c.modules);
    EXPECT_EQ(GetCleanFuncInfo(c.modules - 1, *seq).stepCount, c.lastSteps);
    EXPECT_EQ(StepBytes(GetCleanStep(c.modules - 1, c.lastSteps, *seq)), Bytes(5, 0));
    const auto before = std::make_unique<CleanSeqData>(*seq);
    EXPECT_FALSE(SetCleanStep(*seq, c.modules - 1, c.lastSteps, CleanStep{4, 1, 2, 3, 4}));
    EXPECT_EQ(std::memcmp(before.get(), seq.get(), sizeof(CleanSeqData)), 0);
  }
}

}  // namespace
