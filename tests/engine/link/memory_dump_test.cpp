/*
 * Tests the memory dump against a simulated board, plus FormatHexWord, which writes the dump's
 * text. The fixture shortens the dump's waits and restores them afterwards. DumpBoard installs a
 * command-57 responder that takes the start address from head bytes 22–23 (low half) and 38–39
 * (high half) and the word count from bytes 18–19. Each test calls StartRecvMainBoardData and then
 * checks the frames the board received, the dump file at kMemoryDumpPath, or the log. Together
 * they cover splitting into pieces, the C-array layout, a failed write, range limits and error
 * counts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/link/memory_dump.h"
#include "engine/settings/log.h"
#include "platform/checked_write.h"
#include "platform/paths.h"
#include "tests/engine/link/link_fixture.h"
#include "tests/support/test_env.h"

namespace {

TEST(FormatHexWord, LowercaseFourDigits) {
  struct {
    uint16_t v;
    const char* text;
  } cases[] = {{0, "0x0000"}, {0xABCD, "0xabcd"}, {0x0F0A, "0x0f0a"}, {0xFFFF, "0xffff"}};
  for (const auto& c : cases) {
    char out[7];
    // Filling the buffer with 'z' first means EXPECT_STREQ only passes if FormatHexWord writes the
    // terminating NUL itself; the seven bytes are "0x", four digits and the NUL.
    std::memset(out, 'z', sizeof out);
    FormatHexWord(c.v, out);
    EXPECT_STREQ(out, c.text);
  }
}

// Reads the little-endian 16-bit word that starts at byte `at` of the frame head; for example,
// bytes 0x00, 0x02 give 0x0200 = 512.
uint16_t Word(const simboard::Frame& f, size_t at) { return static_cast<uint16_t>(f.head[at] | f.head[at + 1] << 8); }

class MemoryDump : public LinkFixture {
 protected:
  void SetUp() override {
    InitLog();  // before the fixture counts descriptors
    LinkFixture::SetUp();
    // Scaling by 0.01 cuts the dump's waits to a hundredth; TearDown sets 1.0 again so later tests
    // in the same process see normal timing.
    ScaleMemoryDumpTimingForTests(0.01);
  }
  void TearDown() override {
    ScaleMemoryDumpTimingForTests(1.0);
    LinkFixture::TearDown();
  }
  // The board answers command 57 with the asked words: value = address low bits.
  simboard::SimBoard& DumpBoard(int k) { return Answer(Board(k)); }
  static simboard::SimBoard& Answer(simboard::SimBoard& b) {
    // The reply is code 57 and three zero bytes, then n little-endian words, each the low 16 bits
    // of its own address; start 0x10000 with n 512 gives the words 0x0000 to 0x01ff.
    b.SetResponder(57, [](const simboard::Frame& f, const simboard::Reply&) {
      const uint32_t start = static_cast<uint32_t>(f.head[22] | f.head[23] << 8) |
                             static_cast<uint32_t>(f.head[38] | f.head[39] << 8) << 16;
      const uint16_t n = static_cast<uint16_t>(f.head[18] | f.head[19] << 8);
      std::vector<uint8_t> r = {57, 0, 0, 0};
      for (uint32_t i = 0; i < n; ++i) {
        r.push_back(static_cast<uint8_t>(start + i));
        r.push_back(static_cast<uint8_t>((start + i) >> 8));
      }
      return r;
    });
    return b;
  }
  std::string DumpFile() { return testenv::ReadFile(platform::MapPath(kMemoryDumpPath)); }
};

TEST_F(MemoryDump, ThousandWordsAreTwoPiecesWrittenAsACArray) {
  auto& board = DumpBoard(250);
  // The 1000 words go out as a first piece of 512 at 0x10000 and a second piece of 488 at 0x10200,
  // whose low half is 512.
  EXPECT_EQ(StartRecvMainBoardData(0x10000, 1000), 1);
  auto frames = board.FramesWithCode(57);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(Word(frames[0], 22), 0x0000);  // group: start low 16 bits
  EXPECT_EQ(Word(frames[0], 38), 0x0001);  // code: start high 16 bits
  EXPECT_EQ(Word(frames[0], 18), 512);
  EXPECT_EQ(Word(frames[1], 22), 512);
  EXPECT_EQ(Word(frames[1], 18), 488);
  const std::string file = DumpFile();
  // rfind at position 0 tests that the file starts with the array header and the first two words.
  ASSERT_EQ(file.rfind("Uint16 databuf[]={\n0x0000,0x0001,", 0), 0u) << file.substr(0, 80);
  EXPECT_NE(file.find("0x000f,\n0x0010,"), std::string::npos) << "a line break after every 16th word";
  EXPECT_NE(file.find("0x01ff,\n0x0200,"), std::string::npos);
  // 0x03e7 = 999 is the low half of the last address, 0x10000 + 999; 0x3e8 = 1000 words, shown as
  // 0 Kwords; er:0 means no piece failed.
  EXPECT_NE(file.find("0x03e7,};//recv2datablock,startaddr:0x10000 Size:0x3e8(0Kwords)er:0 time:0s\n"),
            std::string::npos);
  // A successful dump leaves no ".tmp" file beside the dump.
  EXPECT_FALSE(platform::FileExists(platform::MapPath(kMemoryDumpPath) + ".tmp"));
}

TEST_F(MemoryDump, ADumpThatCannotBeWrittenLeavesTheEarlierOne) {
  board_ = std::make_unique<simboard::SimBoard>("127.93.1.25");
  ASSERT_TRUE(board_->Start());
  UpdateIPAddr("127.93.1.25");
  UpdateLocalIPAddr("127.0.0.1");
  Answer(*board_);
  const std::string path = platform::MapPath(kMemoryDumpPath);
  platform::EnsureDir(platform::DirName(path));
  // The earlier dump must survive byte for byte when the new one fails part way.
  testenv::WriteFile(path, "Uint16 databuf[]={\n0x1234,};//an earlier dump\n");
  // The disk fills after 700 bytes of the new dump.
  platform::SetWriteFaultForTests({platform::WriteFaultForTests::Step::Write, 700, ENOSPC, "/debugdata.h"});
  const int result = StartRecvMainBoardData(0x10000, 1000);
  // The fault is cleared at once, so reading the dump and the log afterwards is not faulted.
  platform::ClearWriteFaultForTests();
  // Every piece was answered, so the result is 1 even though the file could not be written.
  EXPECT_EQ(result, 1) << "every reply came";
  EXPECT_EQ(DumpFile(), "Uint16 databuf[]={\n0x1234,};//an earlier dump\n");
  const std::string log = testenv::ReadFile(LogFilePath());
  // The log line gives the path, the system's error text and the step that failed.
  EXPECT_NE(log.find(path + ": No space left on device (write)"), std::string::npos) << log;
  // No ".tmp" file may stay anywhere in the dump's directory after the failed write.
  for (const auto& e : std::filesystem::directory_iterator(platform::DirName(path)))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(MemoryDump, RangeIsCutAtTheTopOfTheAddressSpace) {
  auto& board = DumpBoard(251);
  // 0xFFFF00 + 0x1000 would pass 0x1000000, so the count is cut to 0x1000000 − 0xFFFF00 = 0x100
  // and one frame goes out, with high half 0x00FF and low half 0xFF00.
  EXPECT_EQ(StartRecvMainBoardData(0xFFFF00, 0x1000), 1);
  auto frames = board.FramesWithCode(57);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(Word(frames[0], 18), 0x100);
  EXPECT_EQ(Word(frames[0], 38), 0x00FF);
  EXPECT_EQ(Word(frames[0], 22), 0xFF00);
}

TEST_F(MemoryDump, RefusedRangesDoNotOpenTheLink) {
  auto& board = DumpBoard(252);
  // A start at 0x1000000 and a count of 0 are both refused with 0 before any connection is made.
  EXPECT_EQ(StartRecvMainBoardData(0x1000000, 16), 0);
  EXPECT_EQ(StartRecvMainBoardData(0x100, 0), 0);
  EXPECT_EQ(board.ConnectionsAccepted(), 0);
}

TEST_F(MemoryDump, ForeignRepliesAndSilenceAreCounted) {
  auto& board = Board(253);
  // The board's thread may still call the responder after the test body has
  // returned, so it owns its count.
  auto n = std::make_shared<int>(0);
  // Capturing the shared_ptr by value keeps the counter alive for as long as the responder exists.
  board.SetResponder(57, [n](const simboard::Frame&, const simboard::Reply&) {
    // First a foreign reply, then nothing.
    return (*n)++ == 0 ? std::vector<uint8_t>{58, 1, 0, 0, 1, 0} : std::vector<uint8_t>{};
  });
  EXPECT_EQ(StartRecvMainBoardData(0, 600), 0) << "a receive error makes the result 0";
  const std::string file = DumpFile();
  // er:2 counts both failed pieces: the foreign code-58 reply and the silence after it.
  EXPECT_NE(file.find("};//recv1datablock,startaddr:0x0 Size:0x1(0Kwords)er:2 time:"), std::string::npos) << file;
  // The log records that code 58 came where 57 was asked.
  EXPECT_NE(testenv::ReadFile(LogFilePath()).find("cmd58(57)or rsp:1 err1"), std::string::npos);
}

}  // namespace
