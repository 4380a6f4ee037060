/*
 * Tests the USB packet codec word by word against packets built here. Header lays out each 16-word
 * header: a seven-word signature, then kind, position, sequence, index, a per-kind word, the
 * packet count, the 32-bit length high word first, and at word 15 the sum of words 0–14. Send
 * tests pass Record as the transport, which keeps every packet or refuses one on request. Receive
 * tests feed little-endian bytes through Usb_AppendStream and Usb_ProcessStream. Device tests run
 * with no device attached and with the timing scaled down.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/link/link.h"
#include "engine/link/usb_transport.h"

namespace {
using Words = std::vector<uint16_t>;

struct Recorder {
  std::vector<Words> packets;
  // Index of the packet that Record refuses. -1 never matches, so nothing fails.
  int failAt = -1;
};
int Record(const uint16_t* p, uint32_t n, void* ctx) {
  auto* r = static_cast<Recorder*>(ctx);
  // The check runs before storing: with failAt 1, the first packet is kept and the second is
  // refused.
  if (static_cast<int>(r->packets.size()) == r->failAt) return 0;
  r->packets.emplace_back(p, p + n);
  return 1;
}

const Words kSig = {0xABCD, 0xEC38, 0xB92B, 0x7CAE, 0x9899, 0xC2F0, 0xDC35};

// Adds in 32 bits and keeps the low 16 bits, so overflow wraps.
uint16_t Sum(const Words& w, size_t from, size_t n) {
  uint32_t s = 0;
  for (size_t i = 0; i < n; ++i) s += w[from + i];
  return static_cast<uint16_t>(s);
}

// A header as the packet table lays it out, written out word by word.
Words Header(uint16_t kind, uint16_t pos, uint16_t seq, uint16_t index, uint16_t w11, uint16_t count,
             uint32_t length) {
  Words h = kSig;
  for (uint16_t w : {kind, pos, seq, index, w11, count, static_cast<uint16_t>(length >> 16),
                     static_cast<uint16_t>(length & 0xFFFF)})
    h.push_back(w);
  h.push_back(Sum(h, 0, 15));
  return h;
}

// Consecutive values starting at start, so any word out of place changes the comparison.
Words Ramp(size_t n, uint16_t start = 1) {
  Words w(n);
  for (size_t i = 0; i < n; ++i) w[i] = static_cast<uint16_t>(start + i);
  return w;
}

class UsbCodec : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starting the sequence at 7 puts 7 in every expected header, and the step to 8 shows one
    // message was counted.
    gUsbSequence = 7;
    ResetUsbRxState(&gUsbRx);
  }
  Recorder rec;
};

TEST_F(UsbCodec, CommandFrameOf32WordsIsOneOnlyPacket) {
  Words frame = Ramp(32, 0x100);
  ASSERT_EQ(Usb_SendCmdPacketTo(frame.data(), 32, Record, &rec), 1);
  ASSERT_EQ(rec.packets.size(), 1u);
  const Words& p = rec.packets[0];
  ASSERT_EQ(p.size(), 64u);
  // This is a single-packet command: position 0xF008, count 1, and 47 in word 11. The packet is 16
  // header words, 32 payload words, 15 zero words and a sum of words 0–62, 64 in all.
  Words expect = Header(0x0BAA, 0xF008, 7, 0, 47, 1, 32);
  expect.insert(expect.end(), frame.begin(), frame.end());
  expect.resize(63, 0);  // 15 zero words after the payload
  expect.push_back(Sum(expect, 0, 63));
  EXPECT_EQ(p, expect);
  EXPECT_EQ(gUsbSequence.load(), 8);
}

// 94 is 2×47, so each packet is exactly 16+47+1 = 64 words with no padding. The index runs 0 then
// 1.
TEST_F(UsbCodec, CommandOf94WordsIsFirstThenLast) {
  Words msg = Ramp(94);
  ASSERT_EQ(Usb_SendCmdPacketTo(msg.data(), 94, Record, &rec), 1);
  ASSERT_EQ(rec.packets.size(), 2u);
  Words first = Header(0x0BAA, 0xF001, 7, 0, 47, 2, 94);
  first.insert(first.end(), msg.begin(), msg.begin() + 47);
  first.push_back(Sum(first, 0, 63));
  Words last = Header(0x0BAA, 0xF002, 7, 1, 47, 2, 94);
  last.insert(last.end(), msg.begin() + 47, msg.end());
  last.push_back(Sum(last, 0, 63));
  EXPECT_EQ(rec.packets[0], first);
  EXPECT_EQ(rec.packets[1], last);
  EXPECT_EQ(gUsbSequence.load(), 8) << "one step per message, whatever the packets";
}

TEST_F(UsbCodec, CommandOf100WordsHasAMiddlePacket) {
  Words msg = Ramp(100);
  ASSERT_EQ(Usb_SendCmdPacketTo(msg.data(), 100, Record, &rec), 1);
  ASSERT_EQ(rec.packets.size(), 3u);
  // 100 words split as 47+47+6. Word 8 (position) reads first 0xF001, middle 0xF004, last 0xF002.
  EXPECT_EQ(rec.packets[0][8], 0xF001);
  EXPECT_EQ(rec.packets[1][8], 0xF004);
  EXPECT_EQ(rec.packets[2][8], 0xF002);
  // The last payload starts at word 16. Its sixth word is the 100th ramp value, and the word after
  // it is padding.
  EXPECT_EQ(rec.packets[2][16 + 5], 100);  // last of the 6 words left
  EXPECT_EQ(rec.packets[2][16 + 6], 0);
}

TEST_F(UsbCodec, DataBlockOf32223WordsIsTwoPackets) {
  Words msg = Ramp(32223);
  ASSERT_EQ(Usb_SendDataPacketTo(msg.data(), 32223, Record, &rec), 1);
  ASSERT_EQ(rec.packets.size(), 2u);
  const Words& a = rec.packets[0];
  const Words& b = rec.packets[1];
  // Each data packet is a 16-word header plus its payload plus 18 more words. 32222+34 gives
  // 32256.
  ASSERT_EQ(a.size(), 32222u + 34);
  ASSERT_EQ(b.size(), 1u + 34);
  // Word 11 is 32221 here and 0 in the second packet, that packet's payload count minus one.
  EXPECT_EQ(Words(a.begin(), a.begin() + 16), Header(0x85B5, 0xF001, 7, 0, 32221, 2, 32223));
  EXPECT_EQ(Words(b.begin(), b.begin() + 16), Header(0x85B5, 0xF002, 7, 1, 0, 2, 32223));
  uint32_t sum = 0;
  for (size_t i = 0; i < 32222; ++i) sum += msg[i];
  // After the payload come the 32-bit payload sum, low word then high word.
  EXPECT_EQ(a[16 + 32222], static_cast<uint16_t>(sum));
  EXPECT_EQ(a[16 + 32223], static_cast<uint16_t>(sum >> 16));
  EXPECT_EQ(b[16], msg[32222]);
  // A one-word payload of 32223 sums to itself in the low word and to 0 in the high word.
  EXPECT_EQ(b[17], msg[32222]);
  EXPECT_EQ(b[18], 0);
}

TEST_F(UsbCodec, FailedSendStopsAtOnceWithoutRaisingTheSequence) {
  Words msg = Ramp(141);
  rec.failAt = 1;
  // 141 words make three packets. The refusal of the second packet ends the send with -1, and no
  // third packet is tried.
  EXPECT_EQ(Usb_SendCmdPacketTo(msg.data(), 141, Record, &rec), -1);
  EXPECT_EQ(rec.packets.size(), 1u);
  EXPECT_EQ(gUsbSequence.load(), 7);
}

struct HeaderCase {
  const char* name;
  // Header word to overwrite, or -1 to leave the header as built.
  int word;
  uint16_t value;
  bool accepted;
};
class UsbHeaderCheck : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(UsbHeaderCheck, AcceptsOnlyKnownKindsPositionsAndSum) {
  const HeaderCase& c = GetParam();
  Words h = Header(0x0BAA, 0xF001, 3, 0, 47, 2, 94);
  if (c.word >= 0) {
    h[c.word] = c.value;
    // Recomputing word 15 makes the changed word the only fault, except in the case that targets
    // the sum itself.
    if (c.word != 15) h[15] = Sum(h, 0, 15);  // keep the sum right unless it is the test
  }
  UsbPacketInfo info;
  EXPECT_EQ(Usb_ParseHeader(h.data(), &info), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsbHeaderCheck,
    ::testing::Values(HeaderCase{"Good", -1, 0, true}, HeaderCase{"DataKind", 7, 0x85B5, true},
                      HeaderCase{"OtherKind", 7, 0x1234, false}, HeaderCase{"Only", 8, 0xF008, true},
                      HeaderCase{"Middle", 8, 0xF004, true}, HeaderCase{"BadPosition", 8, 0xF003, false},
                      HeaderCase{"BadSignature", 3, 0x7CAF, false}, HeaderCase{"BadSum", 15, 0x0001, false}),
    [](const auto& info) { return info.param.name; });

TEST(UsbHeader, ReportsTheFields) {
  Words h = Header(0x0BAA, 0xF004, 0x1234, 5, 47, 9, 0x00012345);
  UsbPacketInfo info;
  ASSERT_TRUE(Usb_ParseHeader(h.data(), &info));
  // The command kind 0x0BAA reads back as kind 0, and position 0xF004 as 2. Words 13 and 14
  // (0x0001, 0x2345) rejoin into 0x00012345.
  EXPECT_EQ(info.kind, 0);
  EXPECT_EQ(info.position, 2);
  EXPECT_EQ(info.sequence, 0x1234);
  EXPECT_EQ(info.index, 5);
  EXPECT_EQ(info.packets, 9);
  EXPECT_EQ(info.length, 0x00012345u);
}

// Receive side: bytes of packets as they would come from the device.
std::vector<uint8_t> WordBytes(const Words& w) {
  std::vector<uint8_t> b;
  for (uint16_t x : w) {
    // The low byte goes first, as the device sends it.
    b.push_back(static_cast<uint8_t>(x));
    b.push_back(static_cast<uint8_t>(x >> 8));
  }
  return b;
}

Words CmdPacket(uint16_t pos, uint16_t index, uint16_t count, uint32_t length, const Words& payload) {
  Words p = Header(0x0BAA, pos, 1, index, 47, count, length);
  p.insert(p.end(), payload.begin(), payload.end());
  p.resize(63, 0);
  p.push_back(Sum(p, 0, 63));
  return p;
}

class UsbStream : public ::testing::Test {
 protected:
  void SetUp() override { ResetUsbRxState(&rx); }
  uint32_t Feed(const std::vector<uint8_t>& bytes) {
    Usb_AppendStream(&rx, bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Starting at 99 shows that a call which delivers nothing writes 0.
    uint32_t count = 99;
    Usb_ProcessStream(&rx, out, 4096, &count);
    return count;
  }
  UsbRxState rx;
  uint16_t out[4096];
};

TEST_F(UsbStream, HalfAPacketWaitsForTheRest) {
  auto bytes = WordBytes(CmdPacket(0xF008, 0, 1, 32, Ramp(32)));
  std::vector<uint8_t> a(bytes.begin(), bytes.begin() + 60), b(bytes.begin() + 60, bytes.end());
  // The first 60 of 128 bytes give nothing. Once the rest arrives, all 47 payload words come out,
  // and padding follows the 32 real ones.
  EXPECT_EQ(Feed(a), 0u);
  EXPECT_EQ(Feed(b), 47u);
  EXPECT_EQ(Words(out, out + 32), Ramp(32));
  EXPECT_EQ(out[32], 0);
}

TEST_F(UsbStream, GarbageBeforeAndATruncatedPacketAreSkipped) {
  // 0xCD, 0xAB are the first signature word's bytes, low byte first. Neither they nor the 50-byte
  // cut-off packet yield words, and only the whole packet's 47 come out.
  std::vector<uint8_t> bytes = {1, 2, 3, 0xCD, 0xAB, 9};
  auto cut = WordBytes(CmdPacket(0xF008, 0, 1, 5, Ramp(5, 40)));
  bytes.insert(bytes.end(), cut.begin(), cut.begin() + 50);  // cut short by a new packet
  auto good = WordBytes(CmdPacket(0xF008, 0, 1, 3, Ramp(3, 70)));
  bytes.insert(bytes.end(), good.begin(), good.end());
  EXPECT_EQ(Feed(bytes), 47u);
  EXPECT_EQ(Words(out, out + 3), Ramp(3, 70));
}

TEST_F(UsbStream, MessageOfTwoPacketsComesWithTheLast) {
  Words msg = Ramp(94);
  auto first = WordBytes(CmdPacket(0xF001, 0, 2, 94, Words(msg.begin(), msg.begin() + 47)));
  auto last = WordBytes(CmdPacket(0xF002, 1, 2, 94, Words(msg.begin() + 47, msg.end())));
  // The first packet alone delivers nothing. The whole 94-word message arrives with the last
  // packet.
  EXPECT_EQ(Feed(first), 0u);
  EXPECT_EQ(Feed(last), 94u);
  EXPECT_EQ(Words(out, out + 94), msg);
}

TEST_F(UsbStream, DataPacketsAndBadSumsAreNotAccepted) {
  Words data = Header(0x85B5, 0xF008, 1, 0, 46, 1, 47);
  data.resize(63, 0);
  data.push_back(Sum(data, 0, 63));
  // A data-kind packet and then a packet with a flipped sum each deliver nothing. The good packet
  // after them still comes through with its payload 6.
  EXPECT_EQ(Feed(WordBytes(data)), 0u);
  Words bad = CmdPacket(0xF008, 0, 1, 1, {5});
  bad[63] ^= 1;
  EXPECT_EQ(Feed(WordBytes(bad)), 0u);
  EXPECT_EQ(Feed(WordBytes(CmdPacket(0xF008, 0, 1, 1, {6}))), 47u);
  EXPECT_EQ(out[0], 6);
}

// The device side: nothing opens, transfers fail fast.
TEST(UsbDevice, NoDeviceOpensAndTransfersFail) {
  // Timing scaled by 0.001 makes the failing transfers return quickly. Every check is an EXPECT,
  // so the restore to 1.0 at the end is reached.
  ScaleUsbTimingForTests(0.001);
  EXPECT_EQ(Usb_OpenDevice(), 0);
  EXPECT_EQ(gUsbSendHandle, -1);
  EXPECT_EQ(gUsbRecvHandle, -1);
  uint8_t frame[64] = {1, 2, 3};
  EXPECT_EQ(UsbSendCommand(frame, 64), -1);
  EXPECT_EQ(UsbSendData(frame, 64), -1);
  uint16_t buf[64];
  uint32_t count = 5;
  // Receiving without a device returns 0 and clears count from 5 to 0.
  EXPECT_EQ(UsbReceive(buf, 64, &count), 0);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(Usb_CloseDevice(), 1);
  EXPECT_EQ(UsbTestRead(), 1);
  EXPECT_EQ(Usb_Reconnect(), 0);
  ScaleUsbTimingForTests(1.0);
}

TEST(UsbDevice, ProductTextFollowsTheIndexInARunOfEight) {
  // Index 3 gives pid_1003, 9 wraps to pid_1001 (9 mod 8 is 1), and 0 gives pid_1000.
  UpdateUSBDevAddr(3);
  EXPECT_STREQ(gUsbProductText, "pid_1003");
  UpdateUSBDevAddr(9);
  EXPECT_STREQ(gUsbProductText, "pid_1001");
  UpdateUSBDevAddr(0);
  EXPECT_STREQ(gUsbProductText, "pid_1000");
}

}  // namespace
