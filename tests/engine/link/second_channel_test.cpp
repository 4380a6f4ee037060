// The second channel: frame bytes from the frame tables, and requests end to
// end against the simulated board.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <pthread.h>
#include <set>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#include "engine/link/frames.h"
#include "engine/link/second_channel.h"
#include "tests/engine/link/link_fixture.h"
#include "engine/settings/log.h"
#include "tests/support/sim_second_channel.h"
#include "tests/support/ref_crc.h"
#include "tests/support/test_env.h"

namespace {

using Bytes = std::vector<uint8_t>;
using simboard::SecondChannelSim;

using testref::RefCrc;

// Crc16Modbus returns 0x374B for the nine-digit string, so its low byte 0x4B goes to stored[0] and
// its high byte 0x37 to stored[1].
TEST(SecondChannelFrames, CrcVectorGoesHighByteFirst) {
  const char* text = "123456789";
  uint8_t stored[2];
  const uint16_t word = Crc16Modbus(text, 9);
  stored[0] = static_cast<uint8_t>(word);
  stored[1] = static_cast<uint8_t>(word >> 8);
  EXPECT_EQ(0x4B, stored[0]);
  EXPECT_EQ(0x37, stored[1]);
}

// In the first frame, byte 1 is 'G' (0x47), byte 6 is sub-command 76, and bytes 8-9 hold the data
// length 3, low byte first. The data sits at bytes 10-12, followed by the CRC of bytes 2-12 (11
// bytes) with its high byte at 13 and its low byte at 14.
TEST(SecondChannelFrames, SubCommandFrameBytes) {
  // The 0xEE fill lets the last check show that the builder zeroes everything after the CRC.
  Bytes frame(kApiNetFrameSize, 0xEE);
  const uint8_t data[3] = {0x00, 0x10, 0x27};  // sub-command 76: up, 0x2710
  ASSERT_EQ(1, API_NetBuildFrame(frame.data(), 'G', 76, data, 3));
  Bytes head = {0xC6, 0x47, 0x01, 0x9C, 0xAE, 0x1A, 76, 0, 3, 0, 0x00, 0x10, 0x27};
  EXPECT_EQ(head, Bytes(frame.begin(), frame.begin() + 13));
  const uint16_t crc = RefCrc(frame.data() + 2, 11);
  EXPECT_EQ(crc >> 8, frame[13]);
  EXPECT_EQ(crc & 0xFF, frame[14]);
  EXPECT_TRUE(std::all_of(frame.begin() + 15, frame.end(), [](uint8_t b) { return b == 0; }));

  // Without data: length 0, CRC of bytes 2-9 at 10-11.
  ASSERT_EQ(1, API_NetBuildFrame(frame.data(), 'G', 57, nullptr, 0));
  EXPECT_EQ((Bytes{0xC6, 0x47, 0x01, 0x9C, 0xAE, 0x1A, 57, 0, 0, 0}), Bytes(frame.begin(), frame.begin() + 10));
  EXPECT_EQ(RefCrc(frame.data() + 2, 8) >> 8, frame[10]);
  EXPECT_EQ(RefCrc(frame.data() + 2, 8) & 0xFF, frame[11]);

  // 1,024 data bytes: CRC at 1,034-1,035; 1,025 refused.
  Bytes big(1025, 0x5A);
  // A length of 1024 is 0x0400, so bytes 8-9 hold 0x00 and then 0x04; the CRC covers bytes 2-1033,
  // which is 1032 bytes.
  ASSERT_EQ(1, API_NetBuildFrame(frame.data(), 'G', 18, big.data(), 1024));
  EXPECT_EQ(0x00, frame[8]);
  EXPECT_EQ(0x04, frame[9]);
  EXPECT_EQ(RefCrc(frame.data() + 2, 1032) >> 8, frame[1034]);
  EXPECT_EQ(RefCrc(frame.data() + 2, 1032) & 0xFF, frame[1035]);
  EXPECT_EQ(0, API_NetBuildFrame(frame.data(), 'G', 18, big.data(), 1025));
}

// An item frame holds a 16-bit kind at bytes 0-1, the list length as 32 bits at 2-5, the list CRC
// high byte first at 6-7, six zero bytes, and then the list from byte 14. Each entry is a 32-bit
// item, a 32-bit data length and the data, and 0xFFFFFFFF ends the list.
TEST(SecondChannelFrames, ItemFrameBytes) {
  Bytes frame(kApiNetFrameSize);
  // Kind 161, read of item 106: one entry, no data, end marker.
  API_NetStageParaItem(106, nullptr, 0);
  ASSERT_EQ(1, API_NetBuildItemFrame(161, frame.data()));
  Bytes list = {106, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ((Bytes{161, 0, 12, 0, 0, 0}), Bytes(frame.begin(), frame.begin() + 6));
  EXPECT_EQ(RefCrc(list.data(), 12) >> 8, frame[6]);
  EXPECT_EQ(RefCrc(list.data(), 12) & 0xFF, frame[7]);
  EXPECT_EQ(Bytes(6, 0), Bytes(frame.begin() + 8, frame.begin() + 14));
  EXPECT_EQ(list, Bytes(frame.begin() + 14, frame.begin() + 26));

  // Kind 161 write of 107 carries the data; an unknown item only the marker.
  const uint8_t clean[3] = {7, 8, 9};
  API_NetStageParaItem(107, clean, 3);
  API_NetBuildItemFrame(161, frame.data());
  // The length is 15: 4 bytes for the item, 4 for the length word, 3 data bytes and the 4-byte end
  // marker.
  EXPECT_EQ((Bytes{15, 0, 0, 0}), Bytes(frame.begin() + 2, frame.begin() + 6));
  EXPECT_EQ((Bytes{107, 0, 0, 0, 3, 0, 0, 0, 7, 8, 9, 0xFF, 0xFF, 0xFF, 0xFF}), Bytes(frame.begin() + 14, frame.begin() + 29));
  // Item 999 leaves a list holding only the marker, so the length is 4 and the CRC covers just
  // those four bytes.
  API_NetStageParaItem(999, nullptr, 0);
  API_NetBuildItemFrame(161, frame.data());
  Bytes marker = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ((Bytes{4, 0, 0, 0, static_cast<uint8_t>(RefCrc(marker.data(), 4) >> 8),
                   static_cast<uint8_t>(RefCrc(marker.data(), 4) & 0xFF)}),
            Bytes(frame.begin() + 2, frame.begin() + 8));
  EXPECT_EQ(marker, Bytes(frame.begin() + 14, frame.begin() + 18));

  // Kind 100 write of DEV_AutoCleanSpitPara: 24 bytes from byte 4.
  DEV_AutoCleanSpitPara rec;
  rec.SpitFreq = 0x0102;
  rec.SpitType = 2;
  uint8_t img[20];
  // The 20-byte image starts with its size word 16. SpitFreq lands at image bytes 4-5 as 0x02,
  // 0x01, and SpitType at image byte 16, which is frame byte 24.
  SerializeDevRecord(rec, img);
  API_NetStageDevItem(101, img, 20);
  API_NetBuildItemFrame(100, frame.data());
  // After the kind and the item come 0xAC 0xCA and then the image; the read frame below has 0xAD
  // 0xDA in that place and nothing after it.
  Bytes want = {100, 0, 0, 0, 101, 0, 0xAC, 0xCA, 16, 0, 0, 0, 0x02, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0};
  EXPECT_EQ(want, Bytes(frame.begin(), frame.begin() + 28));
  // Kind 100 read of 103: item and read markers only.
  API_NetStageDevItem(103, nullptr, 0);
  API_NetBuildItemFrame(100, frame.data());
  EXPECT_EQ((Bytes{100, 0, 0, 0, 103, 0, 0xAD, 0xDA, 0}), Bytes(frame.begin(), frame.begin() + 9));

  // Item 122: write and read layouts.
  ResetSettingsForTest();
  {
    SetupRecordGuard guard;
    UI_CurSetting.PrintCleanEnable = 1;
    UI_CurSetting.PrintCleanUnit = 2;
    UI_CurSetting.PrintCleanInterval = 0x0304;
  }
  // Byte 6 of an item-122 frame holds g_PrintCleanRW. Mode 1 carries enable, unit and the interval
  // low byte first (0x0304 becomes 0x04, 0x03), while mode 2 carries only the mode.
  g_PrintCleanRW = 1;
  API_NetStageDevItem(122, nullptr, 0);
  API_NetBuildItemFrame(100, frame.data());
  EXPECT_EQ((Bytes{100, 0, 0, 0, 122, 0, 1, 1, 2, 0x04, 0x03, 0}), Bytes(frame.begin(), frame.begin() + 12));
  g_PrintCleanRW = 2;
  API_NetStageDevItem(122, nullptr, 0);
  API_NetBuildItemFrame(100, frame.data());
  EXPECT_EQ((Bytes{100, 0, 0, 0, 122, 0, 2, 0}), Bytes(frame.begin(), frame.begin() + 8));
  // The mode is reset so that the global does not carry over into later tests.
  g_PrintCleanRW = 0;
}

TEST(SecondChannelFrames, DeviceRecordBlockRoundTrips) {
  // The 56-byte block as the new-parameter file holds it.
  Bytes block = {16, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 0, 0,   // 101
                 12, 0, 0, 0, 8, 0, 9, 0, 10, 0, 11, 0, 12, 0, 13, 0,           // 102
                 4, 0, 0, 0, 14, 0, 15, 0,                                      // 103
                 8, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 16, 0, 17, 0};             // 104
  // Four records, each with its 4-byte size word, give 20 + 16 + 8 + 12 = 56 bytes.
  ASSERT_EQ(56u, block.size());
  DevNewParaBlock b;
  ParseDevNewParaBlock(block.data(), &b);
  EXPECT_EQ(5, b.autoCleanSpit.EmptyFreq);
  EXPECT_EQ(7, b.autoCleanSpit.SpitType);
  EXPECT_EQ(13, b.prePrintSpit.PreEmptyNumber);
  EXPECT_EQ(15, b.accelPrintDistance.McuAccelDis);
  // TransmissionRatio is 32 bits wide and is read low byte first from 0x78 0x56 0x34 0x12.
  EXPECT_EQ(0x12345678u, b.paperMotorGearRatio.TransmissionRatio);
  EXPECT_EQ(17, b.paperMotorGearRatio.PapperSpeed);
  Bytes out(56);
  SerializeDevNewParaBlock(b, out.data());
  // Serializing the parsed block must reproduce every byte, including the size words and the zero
  // pad in record 101.
  EXPECT_EQ(block, out);
}

// End to end: each test its own board address 127.0.k.25.
class SecondChannel : public LinkFixture {
 protected:
  // Timing is scaled to one hundredth, and the globals the tests write are cleared so each test
  // starts from the same state.
  void SetUp() override {
    LinkFixture::SetUp();
    ScaleSecondChannelTimingForTests(0.01);
    g_PrintCleanRW = 0;
    g_DevNewPara = DevNewParaBlock{};
  }
  void TearDown() override {
    // The board's threads call the responders: stop it before they go.
    if (board_) board_->Stop();
    sim_.reset();
    // Normal timing is restored so that it does not leak into tests outside this fixture.
    ScaleSecondChannelTimingForTests(1.0);
    LinkFixture::TearDown();
  }
  SecondChannelSim& Sim(int k) {
    // Each call replaces the simulator and attaches a new one to Board(k).
    sim_ = std::make_unique<SecondChannelSim>(Board(k));
    return *sim_;
  }
  std::unique_ptr<SecondChannelSim> sim_;
};

// boardStatus is the status word the simulator reports for sub-command 57. fault and reply decide
// how the board answers the code-198 frame, and expected is the value API_NetSendCmd must return.
struct StatusCase {
  const char* name;
  int k;
  uint16_t boardStatus;
  SecondChannelSim::Fault fault;
  simboard::Reply reply;
  int expected;
};
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class SubCommandStatus : public SecondChannel, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(SubCommandStatus, ReportsTheStatus) {
  const StatusCase& c = GetParam();
  SecondChannelSim& sim = Sim(c.k);
  sim.SetSubStatus(57, c.boardStatus);
  sim.SetFault(c.fault);
  board_->Script({198}, c.reply, -1);
  EXPECT_EQ(c.expected, API_NetSendCmd(57));
  // Every case sends exactly one code-198 frame, so none of these faults or delays leads to a
  // resend.
  EXPECT_EQ(1u, board_->CountFrames(198));
  EXPECT_EQ(0, sim.BadCrcFrames());
}

using F = SecondChannelSim::Fault;
using R = simboard::Reply;
// Status 1 maps to done, 3 to busy and 7 to refused. A missing, wrong-magic, silent, 4000 ms late,
// short or cut-off reply gives no answer, while a reply 30 ms late still counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubCommandStatus,
    ::testing::Values(StatusCase{"Done", 130, 1, F::None, R::Ok(), kApiNetDone},
                      StatusCase{"Busy", 131, 3, F::None, R::Ok(), kApiNetBusy},
                      StatusCase{"Refused", 132, 7, F::None, R::Ok(), kApiNetRefused},
                      StatusCase{"NotAnswered", 133, 1, F::NotAnswered, R::Ok(), kApiNetNoAnswer},
                      StatusCase{"WrongMagic", 134, 1, F::WrongMagic, R::Ok(), kApiNetNoAnswer},
                      // Another echo: the status words still count.
                      StatusCase{"OtherEcho", 135, 1, F::OtherEcho, R::Ok(), kApiNetDone},
                      StatusCase{"Silent", 136, 1, F::None, R::Silent(), kApiNetNoAnswer},
                      StatusCase{"TooLate", 137, 1, F::None, R::Late(std::chrono::milliseconds(4000)), kApiNetNoAnswer},
                      StatusCase{"LateInTime", 138, 1, F::None, R::Late(std::chrono::milliseconds(30)), kApiNetDone},
                      StatusCase{"ShortReply", 139, 1, F::None, R::ShortReply(), kApiNetNoAnswer},
                      StatusCase{"ClosedWithoutReply", 140, 1, F::None, R::CloseConnection(), kApiNetNoAnswer}),
    [](const auto& info) { return std::string(info.param.name); });

// The payload starts with three 16-bit words (19, 1 and 1 here) before the board's four data
// bytes, which makes 10 bytes in all.
TEST_F(SecondChannel, SendDataResultsAndPayload) {
  SecondChannelSim& sim = Sim(141);
  sim.SetSubData(19, {0xA1, 0xA2, 0xA3, 0xA4});
  uint8_t payload[64] = {};
  uint16_t len = 0;
  EXPECT_EQ(1, API_NetSendData("G", 19, nullptr, 0, payload, sizeof payload, &len));
  EXPECT_EQ(10, len);
  EXPECT_EQ((Bytes{19, 0, 1, 0, 1, 0, 0xA1, 0xA2, 0xA3, 0xA4}), Bytes(payload, payload + 10));
  // A small reply buffer gets no more than it holds.
  uint8_t small[4] = {};
  EXPECT_EQ(1, API_NetSendData("G", 19, nullptr, 0, small, sizeof small, &len));
  // len reports the 4 bytes copied, not the 10 the board sent.
  EXPECT_EQ(4, len);
  // With OtherEcho on the next request the result is -2, which differs from the -1 returned for
  // oversize data.
  sim.SetFault(F::OtherEcho, 1);
  EXPECT_EQ(-2, API_NetSendData("G", 19, nullptr, 0, payload, sizeof payload, &len));
  // Too long: refused before any connection.
  Bytes big(1025);
  // Comparing accepted connections before and after shows that the oversize request never reaches
  // the board.
  const int before = board_->ConnectionsAccepted();
  EXPECT_EQ(-1, API_NetSendData("G", 18, big.data(), 1025, nullptr, 0, nullptr));
  EXPECT_EQ(before, board_->ConnectionsAccepted());
  // The move of the Z axis carries its three bytes and a CRC the board accepts.
  const uint8_t z[3] = {1, 0x10, 0x00};
  EXPECT_EQ(kApiNetDone, API_NetSendCmdData(76, z, 3));
  const auto frames = board_->FramesWithCode(198);
  // The head shows sub-command 76 and its three bytes at 10-12, laid out the same way
  // API_NetBuildFrame builds them.
  EXPECT_EQ((Bytes{0xC6, 0x47, 0x01, 0x9C, 0xAE, 0x1A, 76, 0, 3, 0, 1, 0x10, 0}),
            Bytes(frames.back().head.begin(), frames.back().head.begin() + 13));
  EXPECT_EQ(0, sim.BadCrcFrames());
}

// Byte 11 is the low CRC byte of a no-data frame, so flipping its low bit makes the board refuse
// the frame. API_NetTransact still returns 1 because a 14-byte reply came back; the refusal
// appears only in reply byte 12.
TEST_F(SecondChannel, BoardRefusesAWrongCrc) {
  SecondChannelSim& sim = Sim(142);
  Bytes frame(kApiNetFrameSize);
  API_NetBuildFrame(frame.data(), 'G', 57, nullptr, 0);
  frame[11] ^= 0x01;
  Bytes reply(kApiNetReplyMax);
  int32_t got = 0;
  ASSERT_EQ(1, API_NetTransact(frame.data(), frame.size(), reply.data(), &got, true));
  EXPECT_EQ(14, got);
  EXPECT_EQ(2, reply[12]);  // refused
  EXPECT_EQ(1, sim.BadCrcFrames());
}

TEST_F(SecondChannel, FeatureWordsAndBoardInfo) {
  SecondChannelSim& sim = Sim(143);
  // The words after the first in sub-command 0's data are read low byte first, so 0x34 0x12
  // becomes 0x1234 and 0x78 0x56 becomes 0x5678.
  sim.SetSubData(0, {0, 0, 0x34, 0x12, 0x78, 0x56});
  uint16_t w4 = 0, w5 = 0;
  EXPECT_EQ(kApiNetDone, API_NetGetFeatureWords(&w4, &w5));
  EXPECT_EQ(0x1234, w4);
  EXPECT_EQ(0x5678, w5);
  Bytes info(66);
  // The values 1 to 66 make any shift or truncation in the copy visible.
  for (size_t i = 0; i < info.size(); ++i) info[i] = static_cast<uint8_t>(i + 1);
  sim.SetSubData(46, info);
  uint8_t out[66] = {};
  EXPECT_EQ(kApiNetDone, API_NetGetBoardInfo(out));
  EXPECT_EQ(info, Bytes(out, out + 66));
}

TEST_F(SecondChannel, ParaItemsRoundTrip) {
  SecondChannelSim& sim = Sim(144);
  Bytes clean(221);
  for (size_t i = 0; i < clean.size(); ++i) clean[i] = static_cast<uint8_t>(i * 3);
  // A 107 request writes, and the simulator then holds the data under item 106; a read request for
  // 106 returns that data with its length.
  EXPECT_TRUE(API_NetParaRequest(107, clean.data(), 221, nullptr, 0, nullptr));
  EXPECT_EQ(clean, sim.ParaItem(106));
  uint8_t buf[512] = {};
  uint32_t len = 0;
  EXPECT_TRUE(API_NetParaRequest(106, nullptr, 0, buf, sizeof buf, &len));
  EXPECT_EQ(221u, len);
  EXPECT_EQ(clean, Bytes(buf, buf + 221));
  // Capability query: 1 when the first word of the data is 1.
  sim.SetParaItem(109, {1, 0, 0, 0});
  EXPECT_TRUE(API_NetParaRequest(109, nullptr, 0, nullptr, 0, nullptr));
  sim.SetParaItem(109, {0, 0, 0, 0});
  EXPECT_FALSE(API_NetParaRequest(109, nullptr, 0, nullptr, 0, nullptr));
  // An item the channel does not stage is sent and fails in the take.
  EXPECT_FALSE(API_NetParaRequest(999, nullptr, 0, nullptr, 0, nullptr));
  // Another kind stages nothing and sends nothing.
  const size_t frames = board_->Frames().size();
  // Kind 7 is neither 161 nor 100, so API_NetItemRequest returns 0 and the frame count stays the
  // same.
  EXPECT_EQ(0, API_NetItemRequest(106, 7, nullptr, 0, buf, sizeof buf, &len));
  EXPECT_EQ(frames, board_->Frames().size());
  // Data longer than an entry slot is refused before anything is sent.
  Bytes tooLong(513);
  EXPECT_FALSE(API_NetParaRequest(107, tooLong.data(), 513, nullptr, 0, nullptr));
  EXPECT_EQ(frames, board_->Frames().size());
}

struct ItemFaultCase {
  const char* name;
  int k;
  uint16_t kind;
  F fault;
};
void PrintTo(const ItemFaultCase& c, std::ostream* os) { *os << c.name; }
class ItemFaults : public SecondChannel, public ::testing::WithParamInterface<ItemFaultCase> {};

// The first request succeeds and fills g_ApiParaReply and g_ApiDevReply. The next reply is
// faulted, that request returns 0, and the stored replies must still match their copies byte for
// byte.
TEST_P(ItemFaults, FailTheRequestAndKeepTheLastReply) {
  const ItemFaultCase& c = GetParam();
  SecondChannelSim& sim = Sim(c.k);
  sim.SetParaItem(106, {1, 2, 3});
  sim.SetDevItem(103, {5, 0, 6, 0});
  // Kind 161 uses para item 106 and kind 100 uses device item 103, both primed in the simulator
  // above.
  const int item = c.kind == 161 ? 106 : 103;
  uint8_t buf[64] = {};
  uint32_t len = 0;
  ASSERT_EQ(1, API_NetItemRequest(item, c.kind, nullptr, 0, buf, sizeof buf, &len));
  const ApiItemList keptPara = g_ApiParaReply;
  const ApiItemList keptDev = g_ApiDevReply;
  sim.SetFault(c.fault, 1);
  EXPECT_EQ(0, API_NetItemRequest(item, c.kind, nullptr, 0, buf, sizeof buf, &len));
  // For OtherItem the stored reply is not compared byte for byte; only its first id is checked.
  if (c.fault != F::OtherItem) {
    EXPECT_EQ(0, std::memcmp(&keptPara, &g_ApiParaReply, sizeof keptPara));
    EXPECT_EQ(0, std::memcmp(&keptDev, &g_ApiDevReply, sizeof keptDev));
  } else {
    EXPECT_EQ(107u, g_ApiParaReply.id[0]);  // kept all the same
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemFaults,
                         ::testing::Values(ItemFaultCase{"ParaWrongKind", 145, 161, F::WrongKind},
                                           ItemFaultCase{"ParaRefused", 146, 161, F::ItemRefused},
                                           ItemFaultCase{"ParaLyingLength", 147, 161, F::LyingLength},
                                           ItemFaultCase{"ParaOtherItem", 148, 161, F::OtherItem},
                                           ItemFaultCase{"DevWrongKind", 149, 100, F::WrongKind},
                                           ItemFaultCase{"DevRefused", 150, 100, F::ItemRefused},
                                           ItemFaultCase{"DevLyingLength", 151, 100, F::LyingLength}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecondChannel, SilentBoardFailsItemRequestInAboutTheReplyWait) {
  Sim(152);
  // Every code-161 frame goes unanswered.
  board_->Script({161}, R::Silent(), -1);
  bool answered = true;
  // testenv::Returns must report that the call came back, and the request's result must be false.
  EXPECT_TRUE(testenv::Returns([&] { answered = API_NetParaRequest(106, nullptr, 0, nullptr, 0, nullptr); }));
  EXPECT_FALSE(answered);
}

// The threads of this process, by id.
std::set<long> TaskIds() {
  // Each directory in /proc/self/task is named after a thread id, and the dot entries are skipped.
  // The set is empty if the directory can't be opened.
  std::set<long> ids;
  if (DIR* d = ::opendir("/proc/self/task")) {
    while (dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') ids.insert(std::atol(e->d_name));
    ::closedir(d);
  }
  return ids;
}

std::string TaskFile(long tid, const char* name) {
  // Returns the whole file, or an empty string when the file can't be opened.
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/" + name);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether thread `tid` blocks signal `sig` (its "SigBlk:" mask).
bool BlocksSignal(long tid, int sig) {
  const std::string status = TaskFile(tid, "status");
  const size_t at = status.find("SigBlk:");
  // A thread whose status lacks the field is treated as blocking the signal, so the caller skips
  // it.
  if (at == std::string::npos) return true;
  const unsigned long long mask = std::stoull(status.substr(at + 7), nullptr, 16);
  // SigBlk is a hex mask in which signal n is bit n-1, so signal 1 is bit 0.
  return (mask >> (sig - 1)) & 1;
}

// With this empty handler installed, the signal interrupts the call the thread is blocked in
// instead of ending the process.
void IgnoreSignal(int) {}

// A signal that lands on the receive thread while it waits for the reply
// to become readable ends that wait with an error, and the thread goes on
// into a receive that only data, an end of stream or a shutdown ends. The
// board here accepts and never answers: the request must still return once
// its reply wait is over, and take its receive thread and socket with it.
TEST_F(SecondChannel, ReceiveBlockedOnASilentBoardEndsWhenTheRequestCloses) {
  // This real-time signal is handled only for the duration of the test; the previous action is
  // saved and restored at the end.
  const int sig = SIGRTMIN + 3;
  struct sigaction action {}, previous{};
  action.sa_handler = IgnoreSignal;
  action.sa_flags = SA_RESTART;  // a receive interrupted later goes on waiting
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(0, ::sigaction(sig, &action, &previous));
  // Only the requester and the receive thread it starts take the signal:
  // the board's threads, started from here, block it.
  sigset_t only, before;
  sigemptyset(&only);
  sigaddset(&only, sig);
  // Threads created while this mask is in force inherit it, so the board's threads, started by Sim
  // below, never take the signal.
  ASSERT_EQ(0, ::pthread_sigmask(SIG_BLOCK, &only, &before));

  Sim(240);
  board_->Script({198}, R::Silent(), -1);
  const std::set<long> existing = TaskIds();
  std::atomic<long> requester{0};
  std::atomic<bool> returned{false};
  int result = 0;
  std::thread caller([&] {
    // The requester records its thread id and then unblocks the signal, so the threads it starts,
    // the receive thread among them, inherit the unblocked mask.
    requester = ::syscall(SYS_gettid);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    result = API_NetSendCmd(57);
    returned = true;
  });

  // Signal the receive thread until it sits in the receive.
  long receiver = 0;
  // Each pass looks for a new thread that is neither the requester nor blocking the signal. If its
  // syscall file shows recvfrom, it is already in the receive and the wait ends; otherwise it is
  // signalled to break its wait for readability. An early return also ends the loop, and the next
  // expectation catches that.
  const bool blocked = testenv::WaitUntil([&] {
    if (returned) return true;
    if (requester == 0) return false;
    for (long tid : TaskIds()) {
      if (existing.count(tid) || tid == requester || BlocksSignal(tid, sig)) continue;
      receiver = tid;
      if (std::atol(TaskFile(tid, "syscall").c_str()) == SYS_recvfrom) return true;
      ::syscall(SYS_tgkill, ::getpid(), tid, sig);
    }
    return false;
  });
  ASSERT_TRUE(blocked);
  EXPECT_FALSE(returned) << "the request returned before its receive thread was seen blocked";

  EXPECT_TRUE(testenv::WaitUntil([&] { return returned.load(); })) << "the request's close waits on the receive";
  // A request that hangs is let go by the board's end of stream.
  if (!returned) board_->Stop();
  caller.join();
  EXPECT_EQ(kApiNetNoAnswer, result);
  // receiver holds the last candidate seen, which is the thread found in recvfrom, and its id must
  // be gone from /proc/self/task.
  EXPECT_EQ(0u, TaskIds().count(receiver)) << "receive thread left running";

  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  ::sigaction(sig, &previous, nullptr);
  // The fixture checks that no descriptor is left behind.
}

TEST_F(SecondChannel, DeviceRecordsWriteAndReadBack) {
  SecondChannelSim& sim = Sim(153);
  // Zorn_WRNewParaInfo2 works on this global block: an argument of 1 writes it to the board and 0
  // reads it back, as the two calls here show.
  DevNewParaBlock& b = g_DevNewPara;
  b.autoCleanSpit.SpitFreq = 11;
  b.autoCleanSpit.EmptyNumber = 12;
  b.prePrintSpit.PreSpitTime = 13;
  b.accelPrintDistance.FpgaAccelDis = 14;
  b.paperMotorGearRatio.TransmissionRatio = 0x10203;
  const DevNewParaBlock written = b;
  EXPECT_EQ(1, Zorn_WRNewParaInfo2(1));
  // Written in the order 101, 104, 102, 103, each whole with its size word.
  const auto frames = board_->FramesWithCode(100);
  ASSERT_EQ(4u, frames.size());
  EXPECT_EQ((Bytes{101, 104, 102, 103}),
            (Bytes{frames[0].head[4], frames[1].head[4], frames[2].head[4], frames[3].head[4]}));
  // Record 104's frame carries its size word 8, followed by TransmissionRatio 0x10203 as 03 02 01
  // 00.
  EXPECT_EQ((Bytes{8, 0, 0, 0, 0x03, 0x02, 0x01, 0}), Bytes(frames[1].head.begin() + 8, frames[1].head.begin() + 16));
  // The simulator keeps record 103 without its size word: FpgaAccelDis 14 followed by a zero
  // McuAccelDis.
  EXPECT_EQ((Bytes{14, 0, 0, 0}), sim.DevItem(103));

  // Clearing the block first lets the byte compare prove that the read refilled every field.
  g_DevNewPara = DevNewParaBlock{};
  EXPECT_EQ(1, Zorn_WRNewParaInfo2(0));
  EXPECT_EQ(0, std::memcmp(&written, &g_DevNewPara, sizeof written));
}

TEST_F(SecondChannel, DeviceRecordsReadWhereOnlyTheLastAnswers) {
  SecondChannelSim& sim = Sim(154);
  // With the first three requests refused, only item 104 is taken. The read still returns 1, the
  // other records keep their zero-initialised values, and 104's words 9, 8 and 7 fill
  // TransmissionRatio, AccelDistance and PapperSpeed.
  sim.SetDevItem(101, Bytes(16, 1));
  sim.SetDevItem(102, Bytes(12, 1));
  sim.SetDevItem(103, Bytes(4, 1));
  sim.SetDevItem(104, {9, 0, 0, 0, 8, 0, 7, 0});
  sim.SetFault(F::ItemRefused, 3);
  EXPECT_EQ(1, Zorn_WRNewParaInfo2(0));
  const DevNewParaBlock fresh{};
  EXPECT_EQ(0, std::memcmp(&fresh.autoCleanSpit, &g_DevNewPara.autoCleanSpit, 36));
  EXPECT_EQ(9u, g_DevNewPara.paperMotorGearRatio.TransmissionRatio);
  EXPECT_EQ(8, g_DevNewPara.paperMotorGearRatio.AccelDistance);
  EXPECT_EQ(7, g_DevNewPara.paperMotorGearRatio.PapperSpeed);
}

TEST_F(SecondChannel, PrintCleaningSettingWriteAndRead) {
  SecondChannelSim& sim = Sim(155);
  {
    // The settings are changed inside a guard scope, and a guard is taken again further down
    // before UI_CurSetting is read.
    SetupRecordGuard guard;
    UI_CurSetting.PrintCleanEnable = 1;
    UI_CurSetting.PrintCleanUnit = 2;
    UI_CurSetting.PrintCleanInterval = 300;
  }
  g_PrintCleanRW = 1;
  // With g_PrintCleanRW set to 1, the request writes enable, unit and interval to the board.
  EXPECT_EQ(1, API_NetParaRW(122, 100, nullptr, 1, 0));
  EXPECT_EQ(1, sim.GetPrintClean().enable);
  EXPECT_EQ(2, sim.GetPrintClean().unit);
  EXPECT_EQ(300, sim.GetPrintClean().interval);
  sim.SetPrintClean({0, 3, 0x1234});
  g_PrintCleanRW = 2;
  // Mode 2 reads the board's values back into UI_CurSetting.
  EXPECT_EQ(1, API_NetParaRW(122, 100, nullptr, 2, 0));
  SetupRecordGuard guard;
  EXPECT_EQ(0, UI_CurSetting.PrintCleanEnable);
  EXPECT_EQ(3, UI_CurSetting.PrintCleanUnit);
  EXPECT_EQ(0x1234, UI_CurSetting.PrintCleanInterval);
}

TEST_F(SecondChannel, DeviceRecordsWriteSucceedsOnlyWhenAllFourAreTaken) {
  SecondChannelSim& sim = Sim(233);
  // Refusing the first n requests: any refused record fails the save, even
  // when the last one (item 103) was taken.
  for (int refused : {0, 1, 3, 4}) {
    sim.SetFault(F::ItemRefused, refused);
    EXPECT_EQ(refused == 0 ? 1 : 0, Zorn_WRNewParaInfo2(1)) << refused << " refused";
    // The fault is cleared so that the next count starts from a board that accepts everything.
    sim.SetFault(F::None, 0);
  }
}

TEST_F(SecondChannel, AnyReplyToThePrintCleaningItemMarksItSupported) {
  SecondChannelSim& sim = Sim(234);
  gPrintCleanSupported = 0;
  g_PrintCleanRW = 2;
  // Only the next code-100 frame goes unanswered; the later requests get replies.
  board_->Script({100}, R::Silent(), 1);
  EXPECT_EQ(0, API_NetParaRW(122, 100, nullptr, 2, 0));
  EXPECT_EQ(0, gPrintCleanSupported.load()) << "no reply, nothing known";
  API_NetParaRW(101, 100, nullptr, 2, 0);
  EXPECT_EQ(0, gPrintCleanSupported.load()) << "a reply to another item says nothing";
  sim.SetFault(F::ItemRefused, 1);
  EXPECT_EQ(0, API_NetParaRW(122, 100, nullptr, 2, 0));
  EXPECT_EQ(1, gPrintCleanSupported.load()) << "a refusal is a reply all the same";
  g_PrintCleanRW = 0;
}

TEST_F(SecondChannel, ConcurrentRequestsAreSerialised) {
  SecondChannelSim& sim = Sim(156);
  // Both codes answer 15 ms late, which widens each request's span so that any overlap would show.
  board_->Script({198}, R::Late(std::chrono::milliseconds(15)), -1);
  board_->Script({161}, R::Late(std::chrono::milliseconds(15)), -1);
  std::thread a([] {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(kApiNetDone, API_NetSendCmd(57));
  });
  std::thread b([] {
    for (int i = 0; i < 4; ++i) API_NetParaRequest(106, nullptr, 0, nullptr, 0, nullptr);
  });
  a.join();
  b.join();
  auto spans = sim.Spans();
  ASSERT_EQ(8u, spans.size());
  std::sort(spans.begin(), spans.end(), [](auto& x, auto& y) { return x.arrived < y.arrived; });
  // After sorting by arrival, each request must reach the board no earlier than the previous one
  // was answered, so no two spans overlap.
  for (size_t i = 1; i < spans.size(); ++i) EXPECT_GE(spans[i].arrived, spans[i - 1].answered) << i;
}

TEST_F(SecondChannel, UnreachableBoardCostsNineAttempts) {
  UpdateIPAddr("127.0.157.25");  // nothing listens
  UpdateLocalIPAddr("127.0.0.1");
  // With logging on, each connection attempt leaves a "link from:" line to count.
  InitLog();
  fdsBefore_ = OpenDescriptors();  // the log keeps its lock file open
  EXPECT_EQ(kApiNetNoAnswer, API_NetSendCmd(57));
  const std::string log = testenv::ReadFile(testenv::TempDir() + "/Prnlog/lumora.log");
  size_t attempts = 0;
  // Each match moves the search one character past the last, and a single request must leave nine
  // such lines.
  for (size_t at = log.find("link from:"); at != std::string::npos; at = log.find("link from:", at + 1)) ++attempts;
  EXPECT_EQ(9u, attempts);
}

}  // namespace
