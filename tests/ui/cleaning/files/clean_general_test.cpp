// The general cleaning parameters: the record and wire forms against the
// field table, the item exchanges end to end against the simulated board's
// second channel, and the batched list through the socket library
// stand-in.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/link/link.h"
#include "engine/link/printer_socket.h"
#include "engine/link/second_channel.h"
#include "platform/tick.h"
#include "tests/engine/link/link_fixture.h"
#include "tests/support/fake_printer_socket/psocket_fixture.h"
#include "tests/support/ref_crc.h"
#include "tests/support/sim_second_channel.h"
#include "tests/support/test_env.h"
#include "ui/cleaning/clean_general.h"

namespace {

using Bytes = std::vector<uint8_t>;
using simboard::SecondChannelSim;
using F = SecondChannelSim::Fault;

// The field table: record offset, wire offset, bytes.
struct FieldPlace {
  // Identifies the field in failure messages.
  const char* name;
  // Offsets into the 224-byte record and the 221-byte wire form, and the field's width in bytes.
  size_t record, wire, size;
};
// The wire form is packed: record bytes 1, 14 and 15 are not listed and never reach the wire. Each
// wire offset therefore trails its record offset by 1 after spitType and by 3 after printWidth.
constexpr FieldPlace kTable[] = {
    {"spitType", 0, 0, 1},       {"spitFreq", 2, 1, 2},       {"spitTimes", 4, 3, 2},
    {"nullSpitTimes", 6, 5, 2},  {"spitSpace", 8, 7, 2},      {"spitLoops", 10, 9, 2},
    {"printWidth", 12, 11, 2},   {"wiperWidth", 16, 13, 4},   {"minStartPos", 20, 17, 2},
    {"nozzleTestPosOffset", 22, 19, 2}, {"startPos", 24, 21, 4}, {"carPos", 28, 25, 64},
    {"capStmPos", 92, 89, 64},   {"wiperPos", 156, 153, 64},  {"motorFlags", 220, 217, 1},
    {"idleStepSpeed", 221, 218, 1}, {"capSpeed", 222, 219, 1}, {"wiperMotorSpeed", 223, 220, 1},
};

// 224 distinct bytes, reserved ones included.
Bytes DistinctRecordBytes() {
  // Values 17 through 240 never wrap, so each byte is distinct and nonzero.
  Bytes b(kCleanGeneralRecordSize);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i + 17);
  return b;
}

// The wire bytes the table gives for a record's bytes.
Bytes WireFromTable(const Bytes& record) {
  // Starts as 0xEE so any byte no field covers would show; the gap check in the first test proves
  // none remain.
  Bytes w(kCleanGeneralWireSize, 0xEE);
  // Copies each field's bytes unchanged, so the wire form keeps the record's little-endian order.
  for (const FieldPlace& f : kTable) std::memcpy(w.data() + f.wire, record.data() + f.record, f.size);
  return w;
}

TEST(CleanGeneralForms, WireFormFollowsTheFieldTable) {
  // The table covers the wire form without gap or overlap.
  size_t next = 0;
  // Each field must start where the one before ended.
  for (const FieldPlace& f : kTable) {
    EXPECT_EQ(f.wire, next) << f.name;
    next = f.wire + f.size;
  }
  // The last field, wiperMotorSpeed, ends at 220 + 1 = 221 bytes.
  EXPECT_EQ(next, kCleanGeneralWireSize);

  const Bytes record = DistinctRecordBytes();
  CleanGeneralPara rec;
  rec.fromRecordBytes(record.data());
  // Fields read little-endian from their record offsets.
  EXPECT_EQ(rec.spitFreq, 19 | 20 << 8);
  // wiperWidth sits at record offset 16, bytes 33 to 36.
  EXPECT_EQ(rec.wiperWidth, 33u | 34u << 8 | 35u << 16 | 36u << 24);
  // carPos[15] is at offset 28 + 15 * 4 = 88, bytes 105 to 108.
  EXPECT_EQ(rec.carPos[15], 105u | 106u << 8 | 107u << 16 | 108u << 24);
  // Record byte 223 holds 223 + 17 = 240.
  EXPECT_EQ(rec.wiperMotorSpeed, 240);

  Bytes wire(kCleanGeneralWireSize, 0xEE);
  // The buffer starts as 0xEE, so a skipped wire byte would fail the comparison.
  rec.toWire(wire.data());
  EXPECT_EQ(wire, WireFromTable(record));

  // Back from the wire: the same fields, the reserved bytes left zero.
  CleanGeneralPara back{};
  back.fromWire(wire.data());
  Bytes again(kCleanGeneralRecordSize, 0xEE);
  back.toRecordBytes(again.data());
  Bytes want = record;
  // The reserved bytes are not in the wire form, so a record rebuilt from it holds zero there.
  want[1] = want[14] = want[15] = 0;
  EXPECT_EQ(again, want);
}

TEST(CleanGeneralForms, RecordBytesAreTheRecordInMemory) {
  // A *.gcp block is the record as it lies in memory on this (little-endian) machine.
  const Bytes record = DistinctRecordBytes();
  CleanGeneralPara rec;
  rec.fromRecordBytes(record.data());
  // The record's raw bytes match the 224 input bytes, so a *.gcp block is a plain copy of the
  // record.
  EXPECT_EQ(0, std::memcmp(&rec, record.data(), record.size()));
  Bytes out(kCleanGeneralRecordSize);
  rec.toRecordBytes(out.data());
  EXPECT_EQ(out, record);
}

TEST(CleanGeneralForms, StartPositionChecks) {
  struct Case {
    double start, width, min;
    CleanStartCheck want;
  };
  // In the 600/500/700 case both rules fail and StartAboveWidth is reported, so start against
  // width is checked first. All-zero positions pass.
  for (const Case& c : {Case{500, 500, 500, CleanStartCheck::Ok}, Case{501, 500, 0, CleanStartCheck::StartAboveWidth},
                        Case{100, 500, 101, CleanStartCheck::MinAboveStart},
                        Case{600, 500, 700, CleanStartCheck::StartAboveWidth}, Case{0, 0, 0, CleanStartCheck::Ok}}) {
    EXPECT_EQ(CheckCleanStartPositions(c.start, c.width, c.min), c.want) << c.start << " " << c.width << " " << c.min;
  }
  CleanGeneralPara rec{};
  // 65,535 is the largest 16-bit width.
  rec.printWidth = 65535;
  rec.startPos = 65536;  // a 32-bit start beyond any 16-bit width
  // Start 65,536 would read as 0 if cut to 16 bits; reporting StartAboveWidth shows the full
  // 32-bit start is compared.
  EXPECT_EQ(CheckCleanStartPositions(rec), CleanStartCheck::StartAboveWidth);
}

TEST(CleanGeneralForms, OnlyATakenBoardRecordCountsAsRead) {
  // Clears the flag so the test starts from a record never read.
  ResetCleanGeneralForTests();
  EXPECT_FALSE(CleanGeneralReadFromBoard());
  const Bytes wire = WireFromTable(DistinctRecordBytes());
  // Taking the board's wire bytes sets the flag and loads them into g_CleanGeneralPara.
  TakeCleanGeneralFromBoard(wire.data());
  EXPECT_TRUE(CleanGeneralReadFromBoard());
  Bytes out(kCleanGeneralWireSize);
  g_CleanGeneralPara.toWire(out.data());
  EXPECT_EQ(out, wire);
  // Reset again so later tests do not see a record already read.
  ResetCleanGeneralForTests();
}

// ---------------------------------------------------------------------------
// Item exchanges against the simulated board

class CleanGeneralBoard : public LinkFixture {
 protected:
  void SetUp() override {
    LinkFixture::SetUp();
    // Both timing scales are cut to a hundredth so waits for silent boards stay short.
    ScaleSecondChannelTimingForTests(0.01);
    ScaleCleanGeneralTimingForTests(0.01);
  }
  void TearDown() override {
    // The board is stopped before its simulator is dropped, and both scales go back to 1.0 for
    // later tests.
    if (board_) board_->Stop();
    sim_.reset();
    ScaleCleanGeneralTimingForTests(1.0);
    ScaleSecondChannelTimingForTests(1.0);
    LinkFixture::TearDown();
  }
  // A board with its second channel on 127.35.k.25.
  SecondChannelSim& Sim(int k) {
    // Each call replaces the previous board, stopping it first.
    if (board_) board_->Stop();
    sim_.reset();
    const std::string addr = "127.35." + std::to_string(k) + ".25";
    board_ = std::make_unique<simboard::SimBoard>(addr);
    EXPECT_TRUE(board_->Start()) << addr;
    UpdateIPAddr(addr.c_str());
    UpdateLocalIPAddr("127.0.0.1");
    // The second-channel simulator is attached to the board just started.
    sim_ = std::make_unique<SecondChannelSim>(*board_);
    return *sim_;
  }
  std::unique_ptr<SecondChannelSim> sim_;
};

Bytes Patterned(size_t n, uint8_t seed) {
  Bytes b(n);
  // Each byte is seed + i * 3, so answers with different seeds differ.
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 3);
  return b;
}

TEST_F(CleanGeneralBoard, ReadTakesTheFirst221BytesOfAWholeAnswer) {
  auto& sim = Sim(1);
  // An exact 221-byte answer and a longer 300-byte one are both taken; only the first 221 bytes
  // are used.
  for (size_t size : {size_t{221}, size_t{300}}) {
    // The size is the seed, so the two answers hold different bytes.
    const Bytes answer = Patterned(size, static_cast<uint8_t>(size));
    sim.SetParaItem(106, answer);
    Bytes wire(kCleanGeneralWireSize, 0);
    EXPECT_EQ(ReadCleanGeneralFromBoard(wire.data()), kCleanBoardOk) << size;
    EXPECT_EQ(wire, Bytes(answer.begin(), answer.begin() + 221)) << size;
  }
}

TEST_F(CleanGeneralBoard, FailedReadsLeaveTheCallersBytesAlone) {
  struct Case {
    const char* name;
    F fault;
    size_t answer;
    bool silent;
    CleanBoardResult want;
  };
  const Case cases[] = {
      {"wrong kind", F::WrongKind, 221, false, kCleanBoardNoAnswer},
      {"nonzero status", F::ItemRefused, 221, false, kCleanBoardNoAnswer},
      {"other item", F::OtherItem, 221, false, kCleanBoardNoAnswer},
      {"length beyond the data", F::LyingLength, 221, false, kCleanBoardNoAnswer},
      {"220 bytes", F::None, 220, false, kCleanBoardShortAnswer},
      {"no data", F::None, 0, false, kCleanBoardShortAnswer},
      {"silence", F::None, 221, true, kCleanBoardNoAnswer},
  };
  int k = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& sim = Sim(k++);
    sim.SetParaItem(106, Patterned(c.answer, 9));
    sim.SetFault(c.fault);
    // Frames with code 161 go unanswered, so the read times out.
    if (c.silent) board_->Script({161}, simboard::Reply::Silent(), -1);
    // 0x5C fill: a failed read must not write a single byte.
    const Bytes before(kCleanGeneralWireSize, 0x5C);
    Bytes wire = before;
    EXPECT_EQ(ReadCleanGeneralFromBoard(wire.data()), c.want);
    EXPECT_EQ(wire, before);
  }
}

TEST_F(CleanGeneralBoard, WriteSendsTheWireFormAsItem107) {
  auto& sim = Sim(20);
  const Bytes wire = WireFromTable(DistinctRecordBytes());
  EXPECT_EQ(WriteCleanGeneralToBoard(wire.data()), kCleanBoardOk);
  // The simulator stores item 107's data where item 106 is read back.
  EXPECT_EQ(sim.ParaItem(106), wire) << "the board keeps what 107 wrote";
  const auto frames = board_->FramesWithCode(161);
  ASSERT_EQ(frames.size(), 1u);
  const Bytes& h = frames[0].head;
  // Header bytes 14 to 21 hold item 107 and length 221 as little-endian 32-bit words, laid out as
  // a one-entry group.
  EXPECT_EQ(Bytes(h.begin() + 14, h.begin() + 22), (Bytes{107, 0, 0, 0, 221, 0, 0, 0}));
  // The 221 wire bytes follow directly.
  EXPECT_EQ(Bytes(h.begin() + 22, h.begin() + 243), wire);
  // The 0xFFFFFFFF end mark closes the entry list.
  EXPECT_EQ(Bytes(h.begin() + 243, h.begin() + 247), Bytes(4, 0xFF));
}

TEST_F(CleanGeneralBoard, UnansweredWritesFail) {
  const Bytes wire = WireFromTable(DistinctRecordBytes());
  int k = 21;
  // Each fault gets a fresh board, so faults do not carry over.
  for (F fault : {F::WrongKind, F::ItemRefused, F::OtherItem}) {
    auto& sim = Sim(k++);
    sim.SetFault(fault);
    EXPECT_EQ(WriteCleanGeneralToBoard(wire.data()), kCleanBoardNoAnswer) << static_cast<int>(fault);
  }
  Sim(k++);
  board_->Script({161}, simboard::Reply::Silent(), -1);
  EXPECT_EQ(WriteCleanGeneralToBoard(wire.data()), kCleanBoardNoAnswer);
  // With no board at the address the write fails with the same NoAnswer result as a silent board.
  UpdateIPAddr("127.35.99.25");  // nothing listens there
  EXPECT_EQ(WriteCleanGeneralToBoard(wire.data()), kCleanBoardNoAnswer);
}

// Item 101's answer gives the head count in its first byte. No data, a refusal, another item or
// silence give -1.
TEST_F(CleanGeneralBoard, HeadCountIsTheAnswersFirstByte) {
  struct Case {
    Bytes answer;
    F fault;
    int want;
  };
  const Case cases[] = {
      {{2, 0, 0, 0}, F::None, 2}, {{4}, F::None, 4}, {{3, 9}, F::None, 3},
      {{}, F::None, -1},  // answered without data
      {{2}, F::ItemRefused, -1}, {{2}, F::OtherItem, -1},
  };
  int k = 30;
  for (const Case& c : cases) {
    auto& sim = Sim(k++);
    sim.SetParaItem(101, c.answer);
    sim.SetFault(c.fault);
    // The message prints k after the increment, one past the board's address number.
    EXPECT_EQ(QueryBoardHeadCount(), c.want) << k;
  }
  Sim(k);
  board_->Script({161}, simboard::Reply::Silent(), -1);
  EXPECT_EQ(QueryBoardHeadCount(), -1);
}

// ---------------------------------------------------------------------------
// The batched list through the socket library

// One group's bytes as laid out by hand: header, entries, end mark.
Bytes GroupBytes(const std::vector<std::pair<uint32_t, Bytes>>& entries) {
  // Collects everything after the 14-byte header: the entries and the end mark.
  Bytes after;
  auto le32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) after.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  for (const auto& e : entries) {
    le32(e.first);
    le32(static_cast<uint32_t>(e.second.size()));
    after.insert(after.end(), e.second.begin(), e.second.end());
  }
  // 0xFFFFFFFF ends the entry list.
  le32(0xFFFFFFFFu);
  // The CRC covers only the bytes after the header.
  const uint16_t crc = testref::RefCrc(after.data(), after.size());
  const auto n = static_cast<uint32_t>(after.size());
  // The header is kind 161, 0x44, the 32-bit little-endian length, the CRC high byte first, then
  // six zero bytes. For example, the lone entry {106, no data} gives 8 + 4 = 12 following bytes
  // and a 26-byte group.
  Bytes g = {161, 0x44, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
             static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc), 0, 0, 0, 0, 0, 0};
  g.insert(g.end(), after.begin(), after.end());
  return g;
}

TEST(CleanParaList, GroupsAreLaidOutAsTheBoardReadsThem) {
  auto list = std::make_unique<CleanParaCmdList>();
  // An item with no data, as a read request is sent.
  ASSERT_TRUE(list->Add(106, nullptr, 0));
  const Bytes wire = Patterned(221, 1);
  ASSERT_TRUE(list->Add(107, wire.data(), 221));
  ASSERT_EQ(list->GroupCount(), 1u);
  // Both entries fit one group.
  EXPECT_EQ(list->Group(0), GroupBytes({{106, {}}, {107, wire}}));
  list->Clear();
  EXPECT_EQ(list->GroupCount(), 0u);
  // Clear also resets the byte count to zero.
  EXPECT_EQ(list->Bytes(), 0u);
}

TEST(CleanParaList, LimitsOfGroupsAndBytes) {
  struct Case {
    size_t data;     // bytes per entry
    size_t taken;    // entries the list takes before it drops one
    size_t groups;
  };
  // 512-byte entries: two fill a group past 1,000 bytes, ten groups end
  // the list. 480-byte entries: three to a group (1,482 bytes), and the
  // tenth group's third would pass 14,500 bytes.
  for (const Case& c : {Case{512, 20, 10}, Case{480, 29, 10}, Case{100, 100, 10}}) {
    auto list = std::make_unique<CleanParaCmdList>();
    const Bytes data = Patterned(c.data, 7);
    size_t taken = 0;
    while (list->Add(static_cast<uint32_t>(taken), data.data(), static_cast<uint32_t>(c.data))) ++taken;
    // Each entry costs 8 bytes plus its data. With 100-byte entries a group holds nine at 990
    // bytes and a tenth takes it to 1,098, so ten fit a group. Ten groups stop the list at 100
    // entries and 10,980 bytes.
    EXPECT_EQ(taken, c.taken) << c.data;
    EXPECT_EQ(list->GroupCount(), c.groups) << c.data;
    EXPECT_LE(list->Bytes(), CleanParaCmdList::kMaxBytes);
    size_t total = 0;
    for (size_t g = 0; g < list->GroupCount(); ++g) {
      const Bytes group = list->Group(g);
      total += group.size();
      // Every group is whole: its count and CRC cover what follows the header.
      const uint32_t n = group[2] | group[3] << 8 | group[4] << 16 | static_cast<uint32_t>(group[5]) << 24;
      ASSERT_EQ(n + 14, group.size()) << g;
      const uint16_t crc = testref::RefCrc(group.data() + 14, n);
      // The CRC is stored high byte first.
      EXPECT_EQ(group[6], crc >> 8);
      EXPECT_EQ(group[7], crc & 0xFF);
      // Every group, the last included, ends with the end mark.
      EXPECT_EQ(Bytes(group.end() - 4, group.end()), Bytes(4, 0xFF));
    }
    // Bytes() equals the sum of the group sizes.
    EXPECT_EQ(total, list->Bytes());
  }
  auto list = std::make_unique<CleanParaCmdList>();
  const Bytes big(513, 1);
  // 513 data bytes are refused even on an empty list, and no group is started.
  EXPECT_FALSE(list->Add(107, big.data(), 513));
  EXPECT_EQ(list->GroupCount(), 0u);
}

// A tick count the test moves: every reading is 7 ms after the last, from
// just before the 32-bit wrap, so the list's timers run across it.
std::atomic<uint32_t> g_tick{0};
// fetch_add returns the old value, so each reading is the new count, 7 above the last.
uint32_t SteppingTick() { return g_tick.fetch_add(7) + 7; }

class CleanParaSocket : public ::testing::Test {
 protected:
  void SetUp() override {
    // 4,096 ticks before the wrap, so timers cross it after about 585 readings.
    g_tick = 0xFFFFF000u;
    // Installed per test and removed again in TearDown.
    platform::SetTickSourceForTests(&SteppingTick);
    fake_.LoadIntoBinding();
  }
  void TearDown() override {
    g_PrinterSocket.UnloadForTests();
    platform::SetTickSourceForTests(nullptr);
  }
  // A reply: kind and status words, the entries, the end mark.
  static Bytes Reply(uint16_t kind, uint16_t status, const std::vector<std::pair<uint32_t, Bytes>>& entries) {
    Bytes g = GroupBytes(entries);
    Bytes r = {static_cast<uint8_t>(kind), static_cast<uint8_t>(kind >> 8), static_cast<uint8_t>(status),
               static_cast<uint8_t>(status >> 8)};
    r.insert(r.end(), g.begin() + 14, g.end());
    return r;
  }
  FakeSocketLibrary fake_;
};

TEST_F(CleanParaSocket, ReadTakesTheAnsweredRecord) {
  const Bytes wire = WireFromTable(DistinctRecordBytes());
  // A reply with nonzero status is passed over, and the read waits for the next.
  fake_.QueueReply(Reply(161, 1, {{106, Patterned(221, 3)}}));  // not a good answer: passed over
  // An unrelated entry comes before item 106, so the reader must look for 106 rather than take the
  // first entry.
  fake_.QueueReply(Reply(161, 0, {{5, Patterned(10, 1)}, {106, wire}}));
  CleanGeneralPara rec{};
  EXPECT_TRUE(ReadCleanGeneralBySocketLibrary(&rec));
  Bytes got(kCleanGeneralWireSize);
  rec.toWire(got.data());
  EXPECT_EQ(got, wire);
  const auto sends = fake_.CmdSends();
  ASSERT_FALSE(sends.empty());
  // The request is a one-entry group for item 106 with no data, sent as a first send.
  EXPECT_EQ(sends[0].bytes, GroupBytes({{106, {}}}));
  EXPECT_EQ(sends[0].resend, 0);
}

TEST_F(CleanParaSocket, WriteSendsTheWireForm) {
  CleanGeneralPara rec;
  rec.fromRecordBytes(DistinctRecordBytes().data());
  fake_.QueueReply(Reply(161, 0, {}));
  EXPECT_TRUE(WriteCleanGeneralBySocketLibrary(rec));
  const auto sends = fake_.CmdSends();
  ASSERT_FALSE(sends.empty());
  // The write sends item 107 carrying the packed 221-byte wire form, not the 224 record bytes.
  EXPECT_EQ(sends[0].bytes, GroupBytes({{107, WireFromTable(DistinctRecordBytes())}}));
}

TEST_F(CleanParaSocket, UnansweredOrShortReadsFailAndLeaveTheRecord) {
  struct Case {
    const char* name;
    std::vector<Bytes> replies;
  };
  const Case cases[] = {
      {"silence", {}},
      {"other kind and refused", {Reply(100, 0, {{106, Patterned(221, 1)}}), Reply(161, 2, {{106, Patterned(221, 1)}})}},
      {"220-byte entry", {Reply(161, 0, {{106, Patterned(220, 1)}})}},
      {"entry longer than the reply", {[] {
         Bytes r = Reply(161, 0, {{106, Patterned(221, 1)}});
         r.resize(r.size() - 10);
         return r;
       }()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears queued replies and recorded sends left from the previous case.
    fake_.Reset();
    for (const Bytes& r : c.replies) fake_.QueueReply(r);
    CleanGeneralPara rec;
    // 0x6B fill: a failed read must leave the record's bytes unchanged.
    std::memset(&rec, 0x6B, sizeof rec);
    const CleanGeneralPara before = rec;
    EXPECT_FALSE(ReadCleanGeneralBySocketLibrary(&rec));
    EXPECT_EQ(0, std::memcmp(&rec, &before, sizeof rec));
  }
}

TEST_F(CleanParaSocket, SilentGroupsAreResentThenGivenUp) {
  // Two groups, neither answered: each goes out first-send then resends,
  // the last group first, and the list ends empty with false.
  CleanParaCmdList list;
  const Bytes data = Patterned(512, 2);
  // Two 512-byte entries fill one group past 1,000 bytes, so the third starts a second group.
  for (uint32_t item = 1; item <= 3; ++item) ASSERT_TRUE(list.Add(item, data.data(), 512));
  ASSERT_EQ(list.GroupCount(), 2u);
  const Bytes first = list.Group(0), second = list.Group(1);
  // Without replies the send runs for the whole batch time, then gives up and clears the list.
  EXPECT_FALSE(list.Send(CleanGeneralTimes().batchOverallMs, nullptr));
  EXPECT_EQ(list.GroupCount(), 0u);
  const auto sends = fake_.CmdSends();
  size_t at = 0;
  // The second group goes out first.
  for (const Bytes* group : {&second, &first}) {
    ASSERT_LT(at, sends.size());
    EXPECT_EQ(sends[at].bytes, *group);
    EXPECT_EQ(sends[at].resend, 0);
    ++at;
    size_t resends = 0;
    // Resends carry the same bytes as the first send.
    for (; at < sends.size() && sends[at].resend == 1; ++at, ++resends) EXPECT_EQ(sends[at].bytes, *group);
    // 5,000 ms with a resend every 2,000 ms: two resends.
    EXPECT_EQ(resends, 2u);
  }
  // No sends beyond the two groups and their resends.
  EXPECT_EQ(at, sends.size());
}

}  // namespace
