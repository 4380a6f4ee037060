/*
 * Checks how board messages are laid out and sent: the 56-byte header, the 64-byte code-7 frame
 * around it, and the data frame with its CRC, all against `RefCrc`. Then it runs `SendBoardMsg`
 * and `ExchangeBoardMsg` against a simulated board, and against a fake socket library that hands
 * back queued replies or errors. The `BoardMessage` fixture scales the board message waits to
 * 0.01, so the eight tries end quickly. Results seen here: 1 for a good reply, 0 for no link or no
 * reply after eight tries, and 255 for a bad CRC.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/link/board_message.h"
#include "engine/link/printer_socket.h"
#include "tests/engine/link/link_fixture.h"
#include "tests/support/fake_printer_socket/psocket_fixture.h"
#include "tests/support/ref_crc.h"

namespace {
using Bytes = std::vector<uint8_t>;

using testref::RefCrc;

// Pins the reference CRC to a fixed value over the check string "123456789", so the frame tests
// below compare against a known CRC and not against the code under test.
TEST(BoardMessageBytes, ReferenceCrcAnchor) {
  const char* t = "123456789";
  EXPECT_EQ(RefCrc(reinterpret_cast<const uint8_t*>(t), 9), 0x4B37);
}

// Header bytes 0-3 are fixed, 4-5 are a mark that differs by type, 6-7 hold 0 and 1, and 10-13
// hold 13,824 little-endian. The frame puts code 7 first, then 0,0,0,0xED,0xAB, the header at
// bytes 6-61, and two zero bytes to make 64.
TEST(BoardMessageBytes, HeaderAndCommandSevenFrame) {
  uint8_t header[56];
  BuildBoardMsgHeader(header, 6);
  EXPECT_EQ(Bytes(header, header + 4), (Bytes{9, 0, 0xCE, 0x89}));
  EXPECT_EQ(header[6], 0);
  EXPECT_EQ(header[7], 1);
  EXPECT_EQ(Bytes(header + 10, header + 14), (Bytes{0x00, 0x36, 0x00, 0x00})) << "13,824 little-endian";
  EXPECT_EQ(Bytes(header + 14, header + 56), Bytes(42, 0));
  uint8_t other[56];
  BuildBoardMsgHeader(other, 3);
  EXPECT_NE(Bytes(header + 4, header + 6), Bytes(other + 4, other + 6)) << "a type mark per type";

  uint8_t frame[64];
  BuildBoardMsgFrame(frame, header);
  EXPECT_EQ(frame[0], 7);
  EXPECT_EQ(Bytes(frame + 1, frame + 6), (Bytes{0, 0, 0, 0xED, 0xAB}));
  EXPECT_EQ(Bytes(frame + 6, frame + 62), Bytes(header, header + 56));
  EXPECT_EQ(Bytes(frame + 62, frame + 64), Bytes(2, 0));
}

// 40 data bytes are offered, but only the first 32 land in header bytes 14-45; the length argument
// is not passed, so the cut comes from the builder itself.
TEST(BoardMessageBytes, TypeThreeCarriesThirtyTwoDataBytesInItsHeader) {
  Bytes data(40);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(0xA0 + i);
  uint8_t header[56];
  BuildBoardMsgHeader(header, 3, data.data());
  EXPECT_EQ(Bytes(header, header + 4), (Bytes{9, 0, 0xCE, 0x89}));
  EXPECT_EQ(Bytes(header + 14, header + 46), Bytes(data.begin(), data.begin() + 32));
  EXPECT_EQ(Bytes(header + 46, header + 56), Bytes(10, 0)) << "only 32 bytes, whatever the length";
  BuildBoardMsgHeader(header, 6, data.data());
  EXPECT_EQ(Bytes(header + 14, header + 56), Bytes(42, 0)) << "type 6 sends its data in the data frame";
}

TEST(BoardMessageBytes, RandomBytesFillTheWholeBufferAndDiffer) {
  Bytes a(64, 0), b(64, 0);
  FillRandomBytes(a.data(), a.size());
  FillRandomBytes(b.data(), b.size());
  EXPECT_NE(a, b);
  // Every byte position is written: 16 fills leave no position zero in all
  // of them (a chance of 64 x 256^-16).
  Bytes any(64, 0);
  for (int i = 0; i < 16; ++i) {
    FillRandomBytes(b.data(), b.size());
    for (size_t j = 0; j < b.size(); ++j) any[j] |= b[j];
  }
  EXPECT_EQ(std::count(any.begin(), any.end(), 0), 0);
  FillRandomBytes(nullptr, 10);  // nothing to fill, nothing happens
}

// Fills the frame with 0xAA first, so the zero check at the end shows the builder clears the whole
// buffer. The length 106 = 4-byte length + 100 data + 2 CRC, and the CRC covers the first 104
// bytes.
TEST(BoardMessageBytes, DataFrameOf100Bytes) {
  Bytes data(100);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + 1);
  Bytes frame(kBoardMsgDataFrameSize, 0xAA);
  EXPECT_EQ(BuildBoardMsgDataFrame(frame.data(), data.data(), 100), 106u);
  EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 4), (Bytes{106, 0, 0, 0}));
  EXPECT_EQ(Bytes(frame.begin() + 4, frame.begin() + 104), data);
  const uint16_t crc = RefCrc(frame.data(), 104);
  EXPECT_EQ(frame[104], crc >> 8) << "high byte first";
  EXPECT_EQ(frame[105], crc & 0xFF);
  EXPECT_EQ(Bytes(frame.begin() + 106, frame.end()), Bytes(kBoardMsgDataFrameSize - 106, 0));
}

// 7000 bytes are cut to 6904, giving 4 + 6904 + 2 = 6910. The last data byte sits at index 6907
// and the CRC over 6908 bytes follows it.
TEST(BoardMessageBytes, LongDataIsCutTo6904) {
  Bytes data(7000, 0x5A);
  Bytes frame(kBoardMsgDataFrameSize);
  EXPECT_EQ(BuildBoardMsgDataFrame(frame.data(), data.data(), 7000), 6910u);
  EXPECT_EQ(frame[4 + 6903], 0x5A);
  const uint16_t crc = RefCrc(frame.data(), 6908);
  EXPECT_EQ(frame[6908], crc >> 8);
  EXPECT_EQ(frame[6909], crc & 0xFF);
}

// A reply as the library hands it: 28 bytes, the reply data with its CRC
// (high byte first) over the data before it, 8 bytes.
Bytes Reply(const Bytes& payload, bool goodCrc = true) {
  // Total size is the payload plus 38: 28 bytes of 0x11 in front and 8 bytes of 0x22 behind,
  // around the payload and its 2 CRC bytes.
  Bytes r;
  r.reserve(payload.size() + 38);
  r.assign(28, 0x11);
  for (uint8_t b : payload) r.push_back(b);
  uint16_t crc = RefCrc(payload.data(), payload.size());
  // Flipping bit 8 changes only the high CRC byte, which is sent first.
  if (!goodCrc) crc ^= 0x0100;
  r.push_back(static_cast<uint8_t>(crc >> 8));
  r.push_back(static_cast<uint8_t>(crc));
  r.insert(r.end(), 8, 0x22);
  return r;
}

class BoardMessage : public LinkFixture {
 protected:
  // Without the scaling, each of the eight tries would wait out the full board message timing.
  void SetUp() override {
    LinkFixture::SetUp();
    ScaleBoardMsgTimingForTests(0.01);
  }
  // Unloads the fake from the process-wide `g_PrinterSocket` before the timing is restored, so no
  // later test finds it still bound.
  void TearDown() override {
    g_PrinterSocket.UnloadForTests();
    ScaleBoardMsgTimingForTests(1.0);
    LinkFixture::TearDown();
  }
  // Loads the stand-in into the process-wide binding and opens it.
  void LoadFake() { fake_.LoadIntoBinding(); }
  FakeSocketLibrary fake_;
};

// `LoadFake` is not called, so no reply can come back. Each try sends one code-7 frame on the same
// connection. The board records frames on its own, so the test waits until it has eight before
// checking them.
TEST_F(BoardMessage, WithoutTheLibraryEightTriesEndWithoutReply) {
  auto& board = Board(240);
  // The board takes the headers without a word, as it does on this channel
  // (its reply comes through the socket library).
  board.Script({7}, simboard::Reply::Silent(), -1);
  uint8_t reply[kBoardMsgMaxReply];
  Bytes data(10, 3);
  EXPECT_EQ(SendBoardMsg(0, 0, reply, sizeof reply, 6, data.data(), 10, 0), 0);
  ASSERT_TRUE(board.WaitFor([](const auto& f) { return f.size() >= 8; }, testenv::kLiveness))
      << board.Frames().size() << " frames";
  auto frames = board.FramesWithCode(7);
  ASSERT_EQ(frames.size(), 8u);
  EXPECT_EQ(board.ConnectionsAccepted(), 1) << "one link for all tries";
  uint8_t header[56];
  BuildBoardMsgHeader(header, 6);
  EXPECT_EQ(frames[0].head[1], Zorn_GetBoardTag());
  // In the frame head as seen by the board, bytes 4-5 are the 0xED,0xAB mark and bytes 6-61 hold
  // the type-6 header.
  EXPECT_EQ(Bytes(frames[0].head.begin() + 4, frames[0].head.begin() + 6), (Bytes{0xED, 0xAB}));
  EXPECT_EQ(Bytes(frames[0].head.begin() + 6, frames[0].head.begin() + 62), Bytes(header, header + 56));
}

// Type 3 with a length of 0 still carries its 32 bytes in the header. They sit at 14-45 of the
// header, which is 20-51 of the frame head after its 6-byte prefix.
TEST_F(BoardMessage, TypeThreeDataReachesTheBoardInTheHeaderFrame) {
  auto& board = Board(230);
  board.Script({7}, simboard::Reply::Silent(), -1);
  Bytes data(32);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 5 + 3);
  uint8_t reply[kBoardMsgMaxReply];
  EXPECT_EQ(SendBoardMsg(7, 9, reply, sizeof reply, 3, data.data(), 0, 1), 0);
  ASSERT_TRUE(board.WaitFor([](const auto& f) { return !f.empty(); }, std::chrono::seconds(5)));
  const auto frames = board.FramesWithCode(7);
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(Bytes(frames[0].head.begin() + 6 + 14, frames[0].head.begin() + 6 + 46), data);
}

TEST_F(BoardMessage, NoLinkNoMessage) {
  UpdateIPAddr("127.0.246.25");  // nothing listens there
  UpdateLocalIPAddr("127.0.0.1");
  uint8_t reply[8];
  EXPECT_EQ(SendBoardMsg(0, 0, reply, sizeof reply, 6, nullptr, 0, 0), 0);
}

// The reply buffer gets the payload followed by its 2 CRC bytes. One send carries the data frame:
// the whole `kBoardMsgDataFrameSize` buffer, with the 106-byte frame at its start.
TEST_F(BoardMessage, GoodReplyOfFortyBytesOnTheFirstTry) {
  Board(241);
  LoadFake();
  fake_.QueueReply(Reply({0xAB, 0xCD}));  // 28 + 2 + 2 + 8 = 40 bytes
  Bytes data(100);
  for (size_t i = 0; i < 100; ++i) data[i] = static_cast<uint8_t>(i);
  uint8_t reply[kBoardMsgMaxReply];
  EXPECT_EQ(SendBoardMsg(0, 0, reply, sizeof reply, 6, data.data(), 100, 0), 1);
  const uint16_t crc = RefCrc(reply, 2);
  EXPECT_EQ(Bytes(reply, reply + 4), (Bytes{0xAB, 0xCD, static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)}));
  auto counts = fake_.Get();
  EXPECT_EQ(counts.receives, 1);
  EXPECT_EQ(counts.sends, 1);
  Bytes sent = fake_.LastSent();
  ASSERT_EQ(sent.size(), kBoardMsgDataFrameSize) << "the whole zeroed buffer is sent";
  EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 4), (Bytes{106, 0, 0, 0}));
  EXPECT_EQ(Bytes(sent.begin() + 4, sent.begin() + 104), data);
}

// Uses `ExchangeBoardMsg` on a link opened by hand. Six payload bytes make 44 received bytes, and
// 44 - 36 = 8 is the payload plus its CRC.
TEST_F(BoardMessage, ReplyLengthIsTheReceiveLessThirtySix) {
  Board(242);
  LoadFake();
  fake_.QueueReply(Reply({1, 2, 3, 4, 5, 6}));
  uint8_t reply[kBoardMsgMaxReply];
  uint16_t length = 0;
  ASSERT_TRUE(Kq_OpenLink(&g_sock));
  EXPECT_EQ(ExchangeBoardMsg(reply, sizeof reply, &length, 6, nullptr, 0, 0), 1);
  EXPECT_EQ(length, 8);
  // A caller's smaller buffer gets what fits; the CRC is still checked whole.
  fake_.QueueReply(Reply({1, 2, 3, 4, 5, 6}));
  uint8_t small[3] = {};
  EXPECT_EQ(ExchangeBoardMsg(small, sizeof small, &length, 6, nullptr, 0, 0), 1);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(Bytes(small, small + 3), (Bytes{1, 2, 3}));
  Kq_CloseLink(&g_sock);
}

// A bad CRC returns 255 after a single receive, with no further tries.
TEST_F(BoardMessage, BadCrcEndsTheTriesAtOnce) {
  Board(243);
  LoadFake();
  fake_.QueueReply(Reply({9, 9, 9}, false));
  uint8_t reply[kBoardMsgMaxReply];
  EXPECT_EQ(SendBoardMsg(0, 0, reply, sizeof reply, 6, nullptr, 0, 0), 255);
  EXPECT_EQ(fake_.Get().receives, 1);
  EXPECT_EQ(Bytes(reply, reply + 3), (Bytes{9, 9, 9})) << "copied before the check";
}

// Type 3 sends no data frame. The queued error, the 35-byte reply and the 2038-byte reply each
// count as one try. The five tries after them get nothing, which makes eight receives and a result
// of 0.
TEST_F(BoardMessage, ErrorsAndShortRepliesAreTriedAgainEightTimes) {
  auto& board = Board(244);
  board.Script({7}, simboard::Reply::Silent(), -1);
  LoadFake();
  fake_.QueueError();
  fake_.QueueReply(Bytes(35, 0));  // one short of the framing
  Bytes oversized = Reply(Bytes(2000, 1));  // more than the room it was given
  fake_.QueueReply(oversized);
  // The rest report nothing.
  uint8_t reply[kBoardMsgMaxReply];
  EXPECT_EQ(SendBoardMsg(0, 0, reply, sizeof reply, 3, nullptr, 0, 0), 0);
  EXPECT_EQ(fake_.Get().receives, 8);
  EXPECT_EQ(fake_.Get().sends, 0) << "only type 6 has a data frame";
  ASSERT_TRUE(board.WaitFor([](const auto& f) { return f.size() >= 8; }, testenv::kLiveness));
}

// Two errors use two tries, and the good reply on the third ends the loop with 1.
TEST_F(BoardMessage, ALateGoodReplyEndsTheTries) {
  Board(245);
  LoadFake();
  fake_.QueueError();
  fake_.QueueError();
  fake_.QueueReply(Reply({7}));
  uint8_t reply[kBoardMsgMaxReply];
  EXPECT_EQ(SendBoardMsg(0, 0, reply, sizeof reply, 6, nullptr, 0, 0), 1);
  EXPECT_EQ(fake_.Get().receives, 3);
}

}  // namespace
