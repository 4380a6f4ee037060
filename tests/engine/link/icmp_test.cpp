/*
 * Checks the ICMP echo helpers: the RFC 1071 checksum, the layout of the 44-byte echo request, the
 * reply checker's acceptance and its logged refusals, and a real ping over loopback.
 * EchoReplyCheck builds one request, turns it into a reply with an optional IP header in front,
 * and alters single bytes to reach each refusal. The loopback ping needs unprivileged datagram
 * ICMP sockets and is skipped where they are refused.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "engine/link/icmp_ping.h"
#include "engine/settings/log.h"
#include "tests/support/test_env.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Checksums worked out by hand from RFC 1071's one's-complement sum.
struct SumCase {
  const char* name;
  Bytes data;
  uint16_t stored;  // the two checksum bytes as a little-endian word
};
class IcmpChecksumTable : public ::testing::TestWithParam<SumCase> {};

TEST_P(IcmpChecksumTable, MatchesTheHandSum) {
  const SumCase& c = GetParam();
  EXPECT_EQ(IcmpChecksum(c.data.data(), c.data.size()), c.stored);
}

// An empty buffer sums to 0, whose complement is 0xFFFF. A lone byte 01 counts as the low byte of
// a word, giving ~0x0001. In CarryFolds, FFFF + FFFF + 0001 = 0x1FFFF, which folds to 0x10000 and
// again to 0x0001, complemented to 0xFFFE.
INSTANTIATE_TEST_SUITE_P(
    Rfc1071, IcmpChecksumTable,
    ::testing::Values(
        // RFC 1071's example: words 0001 f203 f4f5 f6f7 sum to ddf2, so the
        // checksum is 220d, stored as the bytes 22 0d.
        SumCase{"RfcExample", {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7}, 0x0D22},
        SumCase{"Empty", {}, 0xFFFF},
        SumCase{"OddLastByte", {0x01}, static_cast<uint16_t>(~0x0001)},
        // Echo request type 8, id 1, seq 1: 0800 0000 0001 0001 -> f7fd.
        SumCase{"EchoHeader", {0x08, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01}, 0xFDF7},
        SumCase{"CarryFolds", {0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00}, 0xFFFE}),
    [](const auto& info) { return info.param.name; });

TEST(IcmpChecksum, AChecksummedPacketSumsToZero) {
  EchoRequest r;
  std::memset(&r, 0, sizeof r);
  FillEchoRequest(&r, 1);
  // The checksum field at bytes 2 and 3 is still zero when the sum is taken. Writing the result
  // there, low byte first, makes the whole packet sum to 0.
  SetEchoHeader(&r, 0x1234, 77, 1000, 0xC0A80001);
  uint16_t c = IcmpChecksum(r.bytes, sizeof r.bytes);
  r.bytes[2] = static_cast<uint8_t>(c);
  r.bytes[3] = static_cast<uint8_t>(c >> 8);
  EXPECT_EQ(IcmpChecksum(r.bytes, sizeof r.bytes), 0);
}

TEST(EchoRequest, LayoutAndPayloadKinds) {
  EchoRequest r;
  std::memset(&r, 0, sizeof r);
  SetEchoHeader(&r, 0x1234, 0x5678, 0xA1B2C3D4, 0x01020304);
  const Bytes head(r.bytes, r.bytes + 16);
  // The header holds type 8 and code 0, then a checksum left at zero, then the id, the sequence
  // and the two 32-bit values, each little-endian.
  EXPECT_EQ(head, (Bytes{8, 0, 0, 0, 0x34, 0x12, 0x78, 0x56, 0xD4, 0xC3, 0xB2, 0xA1, 0x04, 0x03, 0x02, 0x01}));
  FillEchoRequest(&r, 7);
  // The payload is bytes 16 to 43. Kind 7 fills it with 0x45, and kinds 1 to 3 each give a payload
  // different from the next kind's.
  EXPECT_EQ(Bytes(r.bytes + 16, r.bytes + 44), Bytes(28, 0x45));
  Bytes kinds[3];
  for (int k = 1; k <= 3; ++k) {
    FillEchoRequest(&r, k);
    kinds[k - 1].assign(r.bytes + 16, r.bytes + 44);
  }
  EXPECT_NE(kinds[0], kinds[1]);
  EXPECT_NE(kinds[1], kinds[2]);
}

class EchoReplyCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    InitLog();
    std::memset(&req, 0, sizeof req);
    FillEchoRequest(&req, 1);
    SetEchoHeader(&req, 0x4242, 9, 0, 0xC40C0019);  // marker 196.12.0.25
  }
  // The reply with an IP header of `ihlWords` words in front.
  Bytes Reply(int ihlWords = 5) {
    Bytes b(static_cast<size_t>(ihlWords) * 4, 0);
    // Puts version 4 in the high nibble and the header's word count in the low nibble, so the
    // checker can find where the ICMP part begins.
    if (!b.empty()) b[0] = static_cast<uint8_t>(0x40 | ihlWords);
    b.insert(b.end(), req.bytes, req.bytes + 44);
    // Setting the first byte after the IP header, the type, to 0 turns the copied request into an
    // echo reply.
    b[b.size() - 44] = 0;  // echo reply
    return b;
  }
  int Check(const Bytes& b) { return CheckEchoReply(b.data(), b.size(), "127.0.0.1", req); }
  EchoRequest req;
};

TEST_F(EchoReplyCheck, GoodRepliesWithAndWithoutIpHeader) {
  EXPECT_EQ(Check(Reply(5)), 1);
  // An IHL of 6 puts four option bytes before the ICMP part, and these must be skipped too.
  EXPECT_EQ(Check(Reply(6)), 1);
  EXPECT_EQ(Check(Reply(0)), 1);  // a datagram socket hands the ICMP part alone
  EXPECT_NE(testenv::ReadFile(LogFilePath()).find("bytes  196.12.0.25  to 127.0.0.1: "), std::string::npos);
}

TEST_F(EchoReplyCheck, EachMismatchIsLoggedAndRefused) {
  struct Case {
    size_t at;
    uint8_t value;
    const char* log;
  } cases[] = {
      {0, 8, "non-echo   type   8   recvd"},
      {4, 0x43, "someone else 's   packet!"},
      {6, 10, "packet seq error 10(9)!"},
      {12, 0x1A, "srcip  error"},
      {20, 0x00, "data error 0("},
  };
  for (const Case& c : cases) {
    Bytes b = Reply(5);
    // Offsets count from the start of the ICMP part after a 20-byte header: type at 0, id at 4,
    // sequence at 6 (10 against the expected 9), the marker's first byte at 12 and a payload byte
    // at 20.
    b[20 + c.at] = c.value;
    EXPECT_EQ(Check(b), 0) << c.log;
    EXPECT_NE(testenv::ReadFile(LogFilePath()).find(c.log), std::string::npos) << c.log;
  }
}

TEST_F(EchoReplyCheck, ShortRepliesAreRefusedWithoutReadingPastThem) {
  Bytes b = Reply(5);
  // The 26 bytes hold a full IP header but only six ICMP bytes; the later single byte is shorter
  // than the IP header itself.
  b.resize(20 + 6);
  EXPECT_EQ(Check(b), 0);
  EXPECT_NE(testenv::ReadFile(LogFilePath()).find("Too few bytes   from   127.0.0.1"), std::string::npos);
  b.resize(1);
  EXPECT_EQ(Check(b), 0);
}

TEST(PingBoard, LoopbackAnswersThreeTimes) {
  int probe = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
  // The ping cannot run without an unprivileged datagram ICMP socket, so one is opened as a probe
  // first.
  if (probe < 0) GTEST_SKIP() << "unprivileged ICMP sockets are not allowed here (errno " << errno << ")";
  ::close(probe);
  InitLog();
  // Shortens the ping's pauses to 5 percent. The check after the ping is non-fatal, so the scale
  // is always put back to 1.0 for later tests.
  ScalePingTimingForTests(0.05);
  EXPECT_EQ(PingBoard(0x2345, "127.0.0.1", "127.0.0.1"), 1);
  ScalePingTimingForTests(1.0);
  const std::string log = testenv::ReadFile(LogFilePath());
  EXPECT_NE(log.find("Stage 3........"), std::string::npos);
  EXPECT_NE(log.find("Setup link ok"), std::string::npos);
}

TEST(PingBoard, UnusableTargetFailsAtOnce) {
  InitLog();
  // An address that does not parse makes PingBoard return 0.
  EXPECT_EQ(PingBoard(1, "127.0.0.1", "not an address"), 0);
}

}  // namespace
