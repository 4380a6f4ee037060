/*
 * Exercises the board TCP link end to end against a simulated board listening on 127.0.k.25, and
 * the lower TCP client's refusals of bad input. DeviceTcp tests start a board through the shared
 * fixture, connect, send a 64-byte frame and read the reply. They then check what the board
 * received and what the log file recorded. The client test logs through a callback instead of the
 * file.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/link/device_tcp_link.h"
#include "engine/settings/log.h"
#include "tests/engine/link/link_fixture.h"
#include "tests/support/test_env.h"

namespace {

class DeviceTcp : public LinkFixture {
 protected:
  // Opens the log first so that the log file's own descriptor is already in the fixture's count
  // and does not show up as a leak.
  void SetUp() override {
    InitLog();  // before the fixture counts descriptors
    LinkFixture::SetUp();
  }
};

TEST_F(DeviceTcp, SendsAFrameAndReadsTheBoardsReply) {
  auto& board = Board(247);
  {
    // The inner scope ends the link's lifetime before the board's record is inspected.
    DeviceTcpLink link;
    EXPECT_EQ(link.Host(), "127.0.247.25");
    ASSERT_TRUE(link.Connect());
    uint8_t frame[64] = {};
    frame[0] = 3;  // GET_PARA: the board answers with its parameter record
    ASSERT_TRUE(link.Send(frame, sizeof frame));
    uint8_t reply[8] = {};
    ASSERT_TRUE(link.Receive(reply, sizeof reply, true));
    EXPECT_EQ(reply[0], 3);
    link.Disconnect();
    EXPECT_TRUE(link.IsConnected()) << "the flag is not cleared by a disconnect";
  }
  // The board records frames on its own thread, so this waits up to kLiveness for any frame before
  // counting them.
  ASSERT_TRUE(board.WaitFor([](const auto& f) { return !f.empty(); }, testenv::kLiveness));
  EXPECT_EQ(board.FramesWithCode(3).size(), 1u);
  const std::string log = testenv::ReadFile(LogFilePath());
  EXPECT_NE(log.find("connect device secussful!!, 127.0.247.25, 4000"), std::string::npos);
  EXPECT_NE(log.find("device disconnect 1"), std::string::npos);
}

// A link that never connected refuses every call, and Disconnect on it does no harm. A Connect to
// an address where no board listens fails and logs that address with port 4000.
TEST_F(DeviceTcp, EveryOperationFailsWhenNotConnected) {
  UpdateIPAddr("127.0.249.25");  // no board is listening
  DeviceTcpLink link;
  uint8_t buf[4] = {};
  EXPECT_FALSE(link.Send(buf, 4));
  EXPECT_FALSE(link.Receive(buf, 4, false));
  link.Disconnect();
  EXPECT_FALSE(link.Connect());
  EXPECT_FALSE(link.IsConnected());
  EXPECT_FALSE(link.Send(buf, 4));
  EXPECT_NE(testenv::ReadFile(LogFilePath()).find("connect device failed!!, 127.0.249.25, 4000"), std::string::npos);
}

TEST_F(DeviceTcp, AReceiveThatFailsIsNotReportedAsData) {
  auto& board = Board(248);
  // The board closes the connection when code 3 arrives, so the Receive must fail rather than hand
  // back the unfilled buffer.
  board.Script({3}, simboard::Reply::CloseConnection());
  DeviceTcpLink link;
  ASSERT_TRUE(link.Connect());
  uint8_t frame[64] = {3};
  ASSERT_TRUE(link.Send(frame, sizeof frame));
  uint8_t reply[8];
  EXPECT_FALSE(link.Receive(reply, sizeof reply, true));
}

TEST(CTCPClientTest, RefusesBadAddressesAndPortsAndLogsThroughItsFunction) {
  std::vector<std::string> lines;
  CTCPClient client([&](const std::string& s) { lines.push_back(s); }, 255);
  // These are three refusals, each logged once through the callback: a port with trailing text, a
  // host name that does not resolve, and a port above 65535.
  EXPECT_FALSE(client.Connect("127.0.241.25", "4000x"));
  EXPECT_FALSE(client.Connect("no.such", "4000"));
  EXPECT_FALSE(client.Connect("127.0.241.25", "70000"));
  EXPECT_EQ(lines.size(), 3u);
  uint8_t b[2];
  EXPECT_FALSE(client.Send(b, 2));
  // Receive on an unconnected client reports zero or a negative count, never data.
  EXPECT_LE(client.Receive(b, 2, false), 0);
  EXPECT_FALSE(client.Disconnect());
}

}  // namespace
