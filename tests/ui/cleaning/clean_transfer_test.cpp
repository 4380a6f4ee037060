// The cleaning sequence read and write end to end: requests and board
// message headers go over loopback TCP to the simulated board, the chunk
// replies and the board message replies come from the printer socket
// library stand-in, scripted with bytes laid out field by field here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/link/board_message.h"
#include "engine/link/printer_socket.h"
#include "tests/engine/link/link_fixture.h"
#include "tests/support/fake_printer_socket/psocket_fixture.h"
#include "tests/ui/cleaning/board_message_reply.h"
#include "tests/ui/cleaning/chunk_reply.h"
#include "tests/support/ref_crc.h"
#include "tests/support/test_env.h"
#include "ui/cleaning/clean_sequence.h"
#include "ui/cleaning/clean_transfer.h"
#include "tests/ui/cleaning/clean_seq_fixture.h"

namespace {
using Bytes = std::vector<uint8_t>;
using testref::RefCrc;

using cleantest::Chunk;
using cleantest::Le16;

// A record as the board stores it: the signature, 4 bytes, the payload word
// and length, then patterned module bytes up to `total`.
Bytes BoardRecord(size_t total, uint16_t payloadLength) {
  // Every byte gets the pattern i * 13 + 7 (kept to its low 8 bits) so that each offset holds a
  // known value. The signature then covers the start, and offsets 20 and 22 get the payload word
  // and the payload length. Example: byte 1 is 20, and byte 30 is 397 - 256 = 141.
  Bytes r(total);
  for (size_t i = 0; i < total; ++i) r[i] = static_cast<uint8_t>(i * 13 + 7);
  std::memcpy(r.data(), kCleanSeqSignature, kCleanSeqSignatureSize);
  Le16(r, 20, 0x0102);
  Le16(r, 22, payloadLength);
  return r;
}

// Copies n bytes starting at `from` without a bounds check, so callers must keep from + n within
// b.
Bytes Slice(const Bytes& b, size_t from, size_t n) { return Bytes(b.begin() + from, b.begin() + from + n); }

using cleantest::MessageReply;

// Each test passes its own board number to QuietBoard. The before_ snapshot taken in SetUp is the
// baseline that both Unchanged and Holds compare against.
class CleanTransfer : public CleanSeqBoardFixture {
 protected:
  // The board takes requests and headers without a word: on these paths
  // the answer comes through the socket library.
  simboard::SimBoard& QuietBoard(int k) {
    // Both the cleaning parameter command and the board message frame command get a silent script.
    // The only replies the code under test can see are then the ones queued on fake_.
    auto& board = Board(k);
    board.Script({kCleanParaCommand}, simboard::Reply::Silent(), -1);
    board.Script({kBoardMsgFrameCommand}, simboard::Reply::Silent(), -1);
    return board;
  }
  // Tests that skip this call exercise the path where the printer socket library is not loaded.
  void LoadFake() { fake_.LoadIntoBinding(); }
  // Every connection the calls made has been served and closed, so every
  // frame they sent is recorded.
  static void Settle(simboard::SimBoard& board, int connections) {
    // Frames() is read only after this wait. Frames from connections that are still open could
    // otherwise be missing from the count.
    ASSERT_TRUE(testenv::WaitUntil([&] {
      return board.ConnectionsAccepted() >= connections && board.ConnectionsOpen() == 0;
    })) << board.ConnectionsAccepted() << " connections";
  }
  // A read must touch no byte past what it received. Holds needs three things: recordLength equal
  // to the record's size, the received bytes in place, and every later byte still matching
  // before_. Example: after a 60-byte read, bytes 60 to the end must still hold the 0xE0 ^ i
  // pattern from SetUp.
  bool Holds(const Bytes& record) const {
    return g_CleanSeqData.recordLength == record.size() &&
           std::memcmp(g_CleanSeqData.record, record.data(), record.size()) == 0 &&
           std::memcmp(g_CleanSeqData.record + record.size(), before_->record + record.size(),
                       kCleanSeqRecordSize - record.size()) == 0;
  }
};

// The frame is pre-filled with 0xAA, so the zero check on bytes 11 to 63 shows that
// BuildCleanParaCmd writes the whole 64-byte frame. With sub 0, byte 6 takes a and byte 7 takes b
// >> 8, so both 1024 and 0x04FF give 4. With sub 1, a goes to byte 8 and b goes low byte first to
// bytes 9 and 10, so 0xBEEF becomes EF BE.
TEST(CleanTransferBytes, CommandFrames) {
  struct Case {
    uint8_t sub, a;
    uint16_t b;
    Bytes head;  // bytes 0 to 10; the rest are zero
  };
  for (const Case& c : {Case{0, 7, 1024, {177, 0, 0, 0, 0, 0, 7, 4, 0, 0, 0}},
                        Case{0, 199, 0x04FF, {177, 0, 0, 0, 0, 0, 199, 4, 0, 0, 0}},
                        Case{1, 0x21, 0xBEEF, {177, 0, 0, 0, 1, 0, 0, 0, 0x21, 0xEF, 0xBE}}}) {
    uint8_t frame[64];
    std::memset(frame, 0xAA, sizeof frame);
    BuildCleanParaCmd(frame, c.sub, c.a, c.b);
    EXPECT_EQ(Bytes(frame, frame + 11), c.head) << int(c.sub) << " " << int(c.a);
    EXPECT_EQ(Bytes(frame + 11, frame + 64), Bytes(53, 0));
  }
}

// One chunk that has the last flag and a total of 60 completes the read with one receive and one
// request. The request carries 177, the board tag, index 0 at byte 6 and 1024 >> 8 = 4 at byte 7.
TEST_F(CleanTransfer, OneChunkRecordIsReadWithOneRequest) {
  auto& board = QuietBoard(131);
  LoadFake();
  const Bytes record = BoardRecord(60, 30);
  fake_.QueueReply(Chunk{0, 1024, record, true, 60}.Bytes_());
  EXPECT_TRUE(ReadCleanSeqFromBoard());
  EXPECT_TRUE(Holds(record));
  EXPECT_EQ(fake_.Get().receives, 1);
  Settle(board, 1);
  const auto frames = board.Frames();
  ASSERT_EQ(frames.size(), 1u);
  Bytes expect(64, 0);
  expect[0] = 177;
  expect[1] = Zorn_GetBoardTag();
  expect[7] = 4;
  EXPECT_EQ(frames[0].head, expect);
}

// The chunks are queued in the order 2, 0, 1. Holds only passes if each chunk is copied to offset
// index * 1024, whatever order it arrived in. The last flag is on the third chunk received, yet it
// still completes the record.
TEST_F(CleanTransfer, ChunksLandByTheirOwnIndexAndSize) {
  auto& board = QuietBoard(132);
  LoadFake();
  // Three chunks of 1,024 given out of order; the last one, a full 1,024
  // bytes, carries the last-chunk flag.
  const Bytes record = BoardRecord(3072, 3000);
  fake_.QueueReply(Chunk{2, 1024, Slice(record, 2048, 1024), false, 3072}.Bytes_());
  fake_.QueueReply(Chunk{0, 1024, Slice(record, 0, 1024), false, 3072}.Bytes_());
  fake_.QueueReply(Chunk{1, 1024, Slice(record, 1024, 1024), true, 3072}.Bytes_());
  EXPECT_TRUE(ReadCleanSeqFromBoard());
  EXPECT_TRUE(Holds(record));
  Settle(board, 3);
  // One connection per request, numbered as accepted.
  auto frames = board.FramesWithCode(177);
  // Connection numbers follow accept order, so sorting by them puts the requests back in the order
  // they were sent.
  std::sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.connection < b.connection; });
  ASSERT_EQ(frames.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(frames[i].head[1], Zorn_GetBoardTag());
    EXPECT_EQ(frames[i].head[4], 0);
    EXPECT_EQ(frames[i].head[6], i) << "the reader's own count";
    EXPECT_EQ(frames[i].head[7], 4);
  }
}

// In the swapped run the first chunk was valid, yet the sequence stays as it was. The reader
// therefore only commits once every chunk has passed.
TEST_F(CleanTransfer, ChunkCrcIsStoredHighByteFirst) {
  QuietBoard(133);
  LoadFake();
  // Chunk 1 is "123456789", whose CRC-16/MODBUS is 0x4B37.
  Bytes record = BoardRecord(33, 4);
  std::memcpy(record.data() + 24, "123456789", 9);
  for (bool swapped : {false, true}) {
    SCOPED_TRACE(swapped ? "swapped" : "high byte first");
    fake_.QueueReply(Chunk{0, 24, Slice(record, 0, 24), false, 33}.Bytes_());
    Bytes second = Chunk{1, 24, Slice(record, 24, 9), true, 33}.Bytes_();
    ASSERT_EQ(second[12], 0x4B);
    ASSERT_EQ(second[13], 0x37);
    if (swapped) std::swap(second[12], second[13]);
    fake_.QueueReply(second);
    EXPECT_EQ(ReadCleanSeqFromBoard(), !swapped);
    EXPECT_TRUE(swapped ? Unchanged() : Holds(record));
    // Restores the baseline so that the next iteration's Holds and Unchanged checks start from the
    // same bytes.
    std::memcpy(&g_CleanSeqData, before_.get(), sizeof(CleanSeqData));
  }
}

TEST_F(CleanTransfer, ReadsThatFailLeaveTheSequenceAsItWas) {
  const Bytes record = BoardRecord(2500, 2000);
  const Bytes head = Slice(record, 0, 1024);
  Bytes wrongSignature = BoardRecord(60, 30);
  wrongSignature[15] ^= 1;
  // A missing last byte would read as the zero it is.
  Bytes endsInZero = BoardRecord(60, 30);
  endsInZero[59] = 0;
  struct Case {
    const char* name;
    std::vector<Chunk> replies;
    bool ok;
  };
  // Builds a single last chunk with a declared size of 1024 whose data and total are both n bytes.
  // Data longer than the chunk size is the case being probed.
  auto longChunk = [&](uint16_t n) {
    Bytes r = BoardRecord(n, 100);
    return Chunk{0, 1024, r, true, n};
  };
  // The boundaries being checked: a total of 6913 is one more than the 6912-byte record. A total
  // of 23 ends before the two payload length bytes at offsets 22 and 23. Chunk 2 starts at 2048,
  // so 453 bytes end at 2501, past 2500. A payload length counts from offset 20, so 41 needs 61
  // bytes against a total of 60, while 40 fits exactly.
  const std::vector<Case> cases = {
      {"data length 1,024 accepted", {longChunk(1024)}, true},
      {"data length 1,025 refused", {longChunk(1025)}, false},
      {"status not 0", {Chunk{0, 1024, Slice(record, 0, 60), true, 60, 1}}, false},
      {"a wrong signature", {Chunk{0, 1024, wrongSignature, true, 60}}, false},
      {"fewer bytes received than the data length", {Chunk{0, 1024, endsInZero, true, 60, 0, -1, false, 36 + 59}},
       false},
      {"total changes within the read",
       {Chunk{0, 1024, head, false, 2500}, Chunk{1, 1024, Slice(record, 1024, 1024), false, 2048},
        Chunk{2, 1024, Slice(record, 2048, 452), true, 2500}},
       false},
      {"total above the record", {Chunk{0, 1024, head, true, 6913}}, false},
      {"total below the payload length field", {Chunk{0, 1024, Slice(record, 0, 23), true, 23}}, false},
      {"chunk ends past the total",
       {Chunk{0, 1024, head, false, 2500}, Chunk{2, 1024, Slice(record, 1024, 453), true, 2500}}, false},
      {"index times size beyond 32 bits",
       {Chunk{0, 1024, head, false, 2500}, Chunk{0xFFFF, 0xFFFF, Slice(record, 0, 2), true, 2500}}, false},
      {"payload length beyond the total", {Chunk{0, 1024, BoardRecord(60, 41), true, 60}}, false},
      {"payload length at the total", {Chunk{0, 1024, BoardRecord(60, 40), true, 60}}, true},
  };
  // One quiet board and one library load serve every case. fake_.Reset clears the queued replies
  // and counters between cases.
  QuietBoard(134);
  LoadFake();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake_.Reset();
    for (const Chunk& r : c.replies) fake_.QueueReply(r.Bytes_());
    EXPECT_EQ(ReadCleanSeqFromBoard(), c.ok);
    // On success the stored length is the total declared in the first reply.
    if (c.ok)
      EXPECT_EQ(g_CleanSeqData.recordLength, c.replies[0].total);
    else
      EXPECT_TRUE(Unchanged());
    std::memcpy(&g_CleanSeqData, before_.get(), sizeof(CleanSeqData));
  }
  // The largest record and payload the record holds.
  Bytes full = BoardRecord(6912, 6892);
  fake_.Reset();
  for (uint16_t i = 0; i < 7; ++i)
    fake_.QueueReply(Chunk{i, 1024, Slice(full, i * 1024u, i < 6 ? 1024 : 768), i == 6, 6912}.Bytes_());
  EXPECT_TRUE(ReadCleanSeqFromBoard());
  EXPECT_EQ(std::memcmp(g_CleanSeqData.record, full.data(), full.size()), 0);
  // Payload length 6893 needs 20 + 6893 = 6913 bytes, one more than the total.
  Le16(full, 22, 6893);
  fake_.Reset();
  for (uint16_t i = 0; i < 7; ++i)
    fake_.QueueReply(Chunk{i, 1024, Slice(full, i * 1024u, i < 6 ? 1024 : 768), i == 6, 6912}.Bytes_());
  EXPECT_FALSE(ReadCleanSeqFromBoard()) << "payload length 6,893";
}

// A 201st chunk with the last flag is queued, but the reader stops after 200 requests and 200
// receives. Byte 6 of the last request reads 199, so the requests were counted 0 to 199.
TEST_F(CleanTransfer, TwoHundredChunksWithoutTheLastFlagEndTheRead) {
  auto& board = QuietBoard(135);
  LoadFake();
  for (uint16_t i = 0; i < 200; ++i) fake_.QueueReply(Chunk{i, 30, Bytes(30, 1), false, 6912}.Bytes_());
  fake_.QueueReply(Chunk{200, 30, Bytes(30, 1), true, 6912}.Bytes_());
  EXPECT_FALSE(ReadCleanSeqFromBoard());
  EXPECT_TRUE(Unchanged());
  EXPECT_EQ(fake_.Get().receives, 200);
  Settle(board, 200);
  EXPECT_EQ(board.CountFrames(177), 200u);
  size_t lastRequest = 0;
  for (const auto& f : board.FramesWithCode(177)) lastRequest = std::max<size_t>(lastRequest, f.head[6]);
  EXPECT_EQ(lastRequest, 199u);
}

// Without LoadFake the one request still reaches the board, but no reply can arrive, so the read
// fails and the sequence stays as it was.
TEST_F(CleanTransfer, WithoutTheLibraryTheReadEndsAfterOneRequest) {
  auto& board = QuietBoard(136);
  EXPECT_FALSE(ReadCleanSeqFromBoard());
  EXPECT_TRUE(Unchanged());
  Settle(board, 1);
  EXPECT_EQ(board.CountFrames(177), 1u);
}

TEST_F(CleanTransfer, NoBoardNoRequest) {
  UpdateIPAddr("127.36.251.25");  // nothing listens there (127.0.k.25 belong to the link tests)
  UpdateLocalIPAddr("127.0.0.1");
  EXPECT_FALSE(ReadCleanSeqFromBoard());
  EXPECT_TRUE(Unchanged());
  EXPECT_EQ(DoPcReadCleanParaDataCmd(0, 1024), 0);
}

// Frames carrying a board message header of `type` (command 7; the header
// from frame byte 6, its type at header byte 5).
std::vector<simboard::Frame> HeadersOfType(const simboard::SimBoard& board, uint8_t type) {
  // Keeps only command-7 frames whose 64-byte head has 0xED, 0xAB at bytes 4 and 5 and the wanted
  // type at byte 6 + 5 = 11.
  std::vector<simboard::Frame> out;
  for (const auto& f : board.FramesWithCode(kBoardMsgFrameCommand))
    if (f.head.size() == 64 && f.head[4] == 0xED && f.head[5] == 0xAB && f.head[6 + 5] == type) out.push_back(f);
  return out;
}

// A sequence to send: a payload of `length` bytes behind 20 bytes that must
// never leave the program.
std::unique_ptr<CleanSeqData> Sequence(uint16_t length) {
  // The i * 7 + 3 pattern makes the first 20 bytes distinct from anything a send might
  // legitimately contain. The length goes low byte first into offsets 22 and 23.
  auto seq = std::make_unique<CleanSeqData>();
  for (size_t i = 0; i < kCleanSeqRecordSize; ++i) seq->record[i] = static_cast<uint8_t>(i * 7 + 3);
  std::memcpy(seq->record, kCleanSeqSignature, kCleanSeqSignatureSize);
  seq->record[22] = static_cast<uint8_t>(length);
  seq->record[23] = static_cast<uint8_t>(length >> 8);
  seq->recordLength = 6912;
  return seq;
}

// The two queued replies answer the type-3 ask and then the type-6 payload. The sent bytes open
// with 0x0132 = 306, which is 300 + 6. Next come 300 bytes copied from record offset 20, so the
// signature area never goes out.
TEST_F(CleanTransfer, AcceptedWriteSendsExactlyThePayload) {
  auto& board = QuietBoard(138);
  LoadFake();
  const auto seq = Sequence(300);
  fake_.QueueReply(MessageReply(true));
  fake_.QueueReply(MessageReply(true));
  EXPECT_TRUE(WriteCleanSeqToBoard(*seq));
  const Bytes sent = fake_.LastSent();
  ASSERT_GE(sent.size(), 306u);
  EXPECT_EQ(Slice(sent, 0, 4), (Bytes{0x32, 0x01, 0, 0})) << "300 + 6";
  EXPECT_EQ(Slice(sent, 4, 300), Bytes(seq->record + 20, seq->record + 320));
  EXPECT_EQ(fake_.Get().sends, 1);
  Settle(board, 2);
  EXPECT_EQ(HeadersOfType(board, 3).size(), 1u);
  EXPECT_EQ(HeadersOfType(board, 6).size(), 1u);
}

// The 32 bytes from header byte 14 must differ between the two asks and must not be all zero.
TEST_F(CleanTransfer, EveryWriteAsksWithFreshRandomBytes) {
  auto& board = QuietBoard(139);
  LoadFake();
  const auto seq = Sequence(40);
  for (int i = 0; i < 2; ++i) {
    fake_.QueueReply(MessageReply(true));
    fake_.QueueReply(MessageReply(true));
    EXPECT_TRUE(WriteCleanSeqToBoard(*seq));
  }
  Settle(board, 4);
  const auto asks = HeadersOfType(board, 3);
  ASSERT_EQ(asks.size(), 2u);
  const Bytes first = Slice(asks[0].head, 6 + 14, 32), second = Slice(asks[1].head, 6 + 14, 32);
  EXPECT_NE(first, second);
  EXPECT_NE(first, Bytes(32, 0));
}

// Each case uses its own board, numbered 140 to 145, and ends by unloading the library and
// stopping that board. The counts show the retries: eight asks without the library, and eight
// payload headers and sends when the payload is never confirmed. Settle waits for at most two
// connections.
TEST_F(CleanTransfer, WriteReportsOnlyWhatHappened) {
  struct Case {
    const char* name;
    bool loaded;
    std::vector<Bytes> replies;
    bool ok;
    size_t asks, payloads;  // type-3 and type-6 headers the board saw
  };
  const std::vector<Case> cases = {
      {"without the library: eight asks, no payload", false, {}, false, 8, 0},
      {"no acceptance bit", true, {MessageReply(false)}, false, 1, 0},
      {"ask's reply with a bad CRC", true, {MessageReply(true, false)}, false, 1, 0},
      {"payload never confirmed", true, {MessageReply(true)}, false, 1, 8},
      {"payload's reply with a bad CRC", true, {MessageReply(true), MessageReply(true, false)}, false, 1, 1},
      {"confirmed", true, {MessageReply(true), MessageReply(true)}, true, 1, 1},
  };
  const auto seq = Sequence(100);
  int k = 140;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& board = QuietBoard(k++);
    if (c.loaded) {
      LoadFake();
      for (const Bytes& r : c.replies) fake_.QueueReply(r);
    }
    EXPECT_EQ(WriteCleanSeqToBoard(*seq), c.ok);
    Settle(board, (c.asks ? 1 : 0) + (c.payloads ? 1 : 0));
    EXPECT_EQ(HeadersOfType(board, 3).size(), c.asks);
    EXPECT_EQ(HeadersOfType(board, 6).size(), c.payloads);
    if (c.loaded) {
      EXPECT_EQ(fake_.Get().sends, static_cast<int>(c.payloads));
    }
    g_PrinterSocket.UnloadForTests();
    board.Stop();
  }
}

// Each refused length fails before any connection or send is made: 6893 and 0xFFFF both exceed
// 6912 - 20. fake_.Reset drops the replies that went unused.
TEST_F(CleanTransfer, PayloadLengthsOutsideTheRecordSendNothing) {
  auto& board = QuietBoard(146);
  LoadFake();
  for (uint16_t length : {0, 3, 6893, 0xFFFF}) {
    fake_.QueueReply(MessageReply(true));
    fake_.QueueReply(MessageReply(true));
    EXPECT_FALSE(WriteCleanSeqToBoard(*Sequence(length))) << length;
    fake_.Reset();
  }
  EXPECT_EQ(fake_.Get().sends, 0);
  EXPECT_EQ(board.ConnectionsAccepted(), 0);
  // The largest payload goes out whole.
  fake_.QueueReply(MessageReply(true));
  fake_.QueueReply(MessageReply(true));
  const auto seq = Sequence(6892);
  // The largest payload, 6892 bytes, is sent whole as record bytes 20 to 6911.
  EXPECT_TRUE(WriteCleanSeqToBoard(*seq));
  const Bytes sent = fake_.LastSent();
  EXPECT_EQ(Slice(sent, 4, 6892), Bytes(seq->record + 20, seq->record + 6912));
}

}  // namespace
