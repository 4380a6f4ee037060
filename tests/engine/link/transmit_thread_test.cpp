// The transmit thread's state machine, its stop bound, and the reply
// parser's flags, end to end where a board is involved.
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/link/reply_parser.h"
#include "tests/engine/link/link_fixture.h"
#include "tests/support/net_seams.h"
#include "tests/support/test_env.h"

namespace {

using simboard::Reply;
using simboard::Frame;

// Fixture whose pause and cancel words the tests write to. Attach stores their addresses in
// g_sock, so g_sock keeps pointers into this fixture. The tests expect board commands to follow
// each change to the words.
class TransmitThread : public LinkFixture {
 protected:
  void Attach() {
    g_sock.pPauseWord = &pause_;
    g_sock.pCancelWord = &cancel_;
  }
  std::atomic<int32_t> pause_{0};
  std::atomic<int32_t> cancel_{0};
};

// Counts frames whose code is 1 and whose key matches, and succeeds once the count reaches
// atLeast. Passing 2, for example, waits for a resent PAUSE.
bool HasKey(const std::vector<Frame>& fs, uint16_t key, size_t atLeast = 1) {
  size_t n = 0;
  for (const auto& f : fs)
    if (f.code() == 1 && f.key() == key) ++n;
  return n >= atLeast;
}

// Setting the pause word should bring PAUSE and SYNCY frames, clearing it should bring CONTINUE,
// and setting the cancel word should bring STOP. After UL_CommEnd the transmit thread reports
// TxDone as 1.
TEST_F(TransmitThread, PauseContinueAndCancelWordsDriveTheBoardCommands) {
  auto& board = Board(51);
  ASSERT_EQ(UL_CommStart(), 1);
  Attach();
  pause_ = 1;
  ASSERT_TRUE(board.WaitFor([](const auto& fs) { return HasKey(fs, NET_DEBUG_PAUSE) && HasKey(fs, NET_DEBUG_SYNCY); },
                            testenv::kLiveness));
  pause_ = 0;
  ASSERT_TRUE(board.WaitFor([](const auto& fs) { return HasKey(fs, NET_DEBUG_CONTINUE); }, testenv::kLiveness));
  cancel_ = 1;
  ASSERT_TRUE(board.WaitFor([](const auto& fs) { return HasKey(fs, NET_DEBUG_STOP); }, testenv::kLiveness));
  EXPECT_EQ(UL_CommEnd(), 1);
  EXPECT_EQ(g_sock.TxDone.load(), 1);
}

TEST_F(TransmitThread, PauseIsResentAfterElevenSyncsWithoutContinue) {
  auto& board = Board(52);
  ASSERT_EQ(UL_CommStart(), 1);
  Attach();
  pause_ = 1;
  // Waiting for a second PAUSE frame makes sure the span between the first and the second is
  // complete before it is counted.
  ASSERT_TRUE(board.WaitFor([](const auto& fs) { return HasKey(fs, NET_DEBUG_PAUSE, 2); }, testenv::kLiveness));
  size_t syncs = 0;
  bool seenFirst = false;
  // Frames with another code are skipped. The first PAUSE opens the span, the second closes it,
  // and only SYNCY frames inside the span are counted.
  for (const auto& f : board.Frames()) {
    if (f.code() != 1) continue;
    if (f.key() == NET_DEBUG_PAUSE) {
      if (seenFirst) break;
      seenFirst = true;
    } else if (seenFirst && f.key() == NET_DEBUG_SYNCY) {
      ++syncs;
    }
  }
  EXPECT_EQ(syncs, 11u);
  UL_CommEnd();
}

TEST_F(TransmitThread, BoardCancelStopsTheJob) {
  auto& board = Board(53);
  // The board's scripted answer to the code-1 PAUSE frame is Cancelled, with a count of 1.
  board.Script({1, NET_DEBUG_PAUSE}, Reply::Cancelled(), 1);
  ASSERT_EQ(UL_CommStart(), 1);
  // The board accepts the frame but reports the job cancelled: the stop
  // wins over the acceptance.
  EXPECT_EQ(Kq_ExcuseCommand(NET_DEBUG_PAUSE, &g_sock), 0);
  // Besides the zero return, the stop has to show in PrintStopFlag.
  EXPECT_EQ(g_sock.PrintStopFlag.load(), 1);
  UL_CommEnd();
}

TEST_F(TransmitThread, StopsWithinItsBoundWhileWaitingOnASilentBoard) {
  auto& board = Board(54);
  // The silent reply is scripted for every code-1 frame, with a count of -1 rather than the 1 used
  // above.
  SilentBoardTiming();
  board.Script({1}, Reply::Silent(), -1);
  ASSERT_EQ(UL_CommStart(), 1);
  BuildNetCommand(&g_sock, NET_DEBUG_PAUSE);
  // Waiting until the board has received a frame puts the thread in its wait on the board before
  // the stop is asked for.
  ASSERT_TRUE(board.WaitFor([](const auto& fs) { return !fs.empty(); }, testenv::kLiveness));
  // The thread waits on the board for ever unless the stop is bounded.
  EXPECT_TRUE(testenv::Returns([] { Kq_CloseAllThread(&g_sock); }));
  EXPECT_EQ(g_sock.TxDone.load(), 1);
  // The thread object must be neither running nor joinable once Kq_CloseAllThread returns.
  EXPECT_FALSE(g_sock.hTxThread.joinable());
  Kq_CloseLink(&g_sock);
}

TEST_F(TransmitThread, ExcuseCommandInQuitStateReturnsWithoutBuilding) {
  ResetCommandSlot();
  TxState = TX_QUIT_STATUS;
  // In the quit state the call returns 1 and leaves the command slot NET_COMMAND_EMPTY. TxState is
  // put back to TX_IDLE at the end, and the checks are EXPECTs, so that line is reached even when
  // they fail.
  EXPECT_EQ(Kq_ExcuseCommand(NET_CMD_GET_PARA, &g_sock), 1);
  EXPECT_EQ(g_CommandSlot.status.load(), NET_COMMAND_EMPTY);
  TxState = TX_IDLE;
}

// --- Reply parser -----------------------------------------------------------

class ReplyParser : public ::testing::Test {
 protected:
  // gtest runs SetUp once per test, so the table-driven tests call it again before each case to
  // clear the flags that the last case set.
  void SetUp() override {
    ResetSettingsForTest();
    Kq_InitLinkState(&g_sock);
    g_sock.ReplyOk = 0;
    g_sock.PrintStopFlag = 0;
    g_sock.pCancelWord = nullptr;
  }
  // Puts g_language back because the language test changes it.
  void TearDown() override { g_language = 0; }
  // The reply is taken by value so tests can pass brace lists. Its size goes to the parser with
  // the bytes.
  void Parse(std::vector<uint8_t> r) { ParseNetReply(r.data(), &g_sock, r.size()); }
};

TEST_F(ReplyParser, AcceptanceOnlyForTheCurrentCommand) {
  struct Case {
    uint32_t current;
    uint8_t code, status;
    int ok, fail;
  } cases[] = {{1, 2, 0, 0, 0}, {1, 1, 0, 1, 0}, {1, 1, 1, 0, 1}, {7, 7, 1, 1, 0}, {7, 7, 2, 0, 1}, {2, 2, 8, 0, 1}};
  for (const auto& c : cases) {
    SetUp();
    g_sock.CurCommand = c.current;
    Parse({c.code, 0, c.status, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Printing current/code/status names the failing case.
    EXPECT_EQ(g_sock.ReplyOk.load(), c.ok) << c.current << "/" << int(c.code) << "/" << int(c.status);
    EXPECT_EQ(g_sock.ReplyFail.load(), c.fail) << c.current << "/" << int(c.code) << "/" << int(c.status);
  }
}

// A reply that matches the current command (18) still sets neither ReplyOk nor PrintEndFlag while
// PrintStopFlag is set.
TEST_F(ReplyParser, AfterAStopEveryReplyIsIgnored) {
  g_sock.PrintStopFlag = 1;
  g_sock.CurCommand = 18;
  Parse({18, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(g_sock.ReplyOk.load(), 0);
  EXPECT_EQ(g_sock.PrintEndFlag.load(), 0);
}

TEST_F(ReplyParser, TooWideSwathShowsTheMessageInTheInterfaceLanguage) {
  struct Case {
    int language;
    const char* text;
  } cases[] = {{0, "错误:打印超宽"}, {1, "Error: Exceed max printable width!"}, {2, "Error: Exceed max printable width!"}};
  for (const auto& c : cases) {
    SetUp();
    testenv::ClearMessages();
    g_language = c.language;
    g_sock.CurCommand = 9;
    // A command 9 reply with status 6, byte 6 set to 1 and byte 10 set to 5 must raise exactly one
    // message, captioned "Tip", and set both the stop flag and the end flag.
    Parse({9, 0, 6, 0, 0, 0, 1, 0, 0, 0, 5, 0});
    auto msgs = testenv::Messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text, c.text);
    EXPECT_EQ(msgs[0].caption, "Tip");
    EXPECT_EQ(g_sock.PrintStopFlag.load(), 1);
    EXPECT_EQ(g_sock.PrintEndFlag.load(), 1);
  }
}

TEST_F(ReplyParser, SwathCancelAndSequenceErrorStopTheJob) {
  g_sock.CurCommand = 9;
  Parse({9, 0, 8, 0, 0, 0, 0, 0, 0, 0, 1, 0});
  EXPECT_EQ(g_sock.PrintStopFlag.load(), 1);
  // Clears the flags from the first reply so the second case is judged on its own.
  SetUp();
  g_sock.CurCommand = 9;
  Parse({9, 0, 2, 0, 0, 0, 3, 0, 0, 0, 1, 0});  // refused, state SN_ERROR
  EXPECT_EQ(g_sock.PrintStopFlag.load(), 1);
  EXPECT_EQ(g_sock.PrintEndFlag.load(), 1);
}

// --- Addresses and the neighbour entry ---------------------------------------

TEST(LinkAddresses, DottedTextToValue) {
  // Octets map high to low: 196→0xC4, 12→0x0C, 0→0x00, 25→0x19. Three parts, or an octet of 256,
  // give 0.
  EXPECT_EQ(IPAddrToUInt("196.12.0.25"), 0xC40C0019u);
  EXPECT_EQ(IPAddrToUInt("1.2.3"), 0u);
  EXPECT_EQ(IPAddrToUInt("1.2.3.256"), 0u);
}

TEST(LinkAddresses, NeighbourEntryGoesThroughTheRunnerWithCheckedValues) {
  platform::RecordingRunner runner;
  platform::FakeNetQuery net;
  net.adapters.push_back(testenv::OneAdapter("eth1", "196.12.0.188"));
  platform::SetRunnerForTests(&runner);
  platform::SetNetQueryForTests(&net);
  // Only this call reaches the runner. Trailing text after the address, a five-part MAC and a
  // loopback PC address each return 0 without running anything.
  EXPECT_EQ(Kq_PinPrinterNeighbour("196.12.0.25", "00-60-03-6e-21-04", "196.12.0.188"), 1);
  EXPECT_EQ(Kq_PinPrinterNeighbour("196.12.0.25; reboot", "00-60-03-6e-21-04", "196.12.0.188"), 0);
  EXPECT_EQ(Kq_PinPrinterNeighbour("196.12.0.25", "00-60-03-6e-21", "196.12.0.188"), 0);
  EXPECT_EQ(Kq_PinPrinterNeighbour("127.0.5.25", "00-60-03-6e-21-04", "127.0.0.1"), 0);
  ASSERT_EQ(runner.calls.size(), 1u);
  // The command is an argument vector, so the address stays a single argument. The adapter is the
  // one holding the PC address.
  std::vector<std::string> want = {"ip", "neigh", "replace", "196.12.0.25", "lladdr",
                                   platform::FormatMac({0x00, 0x60, 0x03, 0x6e, 0x21, 0x04}),
                                   "dev", "eth1", "nud", "permanent"};
  EXPECT_EQ(runner.calls[0], want);
  platform::SetRunnerForTests(nullptr);
  platform::SetNetQueryForTests(nullptr);
}

// A board whose address lies on the loopback or on an adapter without ARP
// gets no permanent entry: on the loopback it would stop local delivery to
// the address (the simulated board would become unreachable).
TEST(LinkAddresses, NoNeighbourEntryOnLoopbackOrNoArpAdapters) {
  struct Case {
    const char* adapter;
    bool loopback;
    bool noArp;
    const char* pc;  // the PC address the link connects from
    size_t calls;
  };
  // The second loopback case gives "bad" as the PC address, so the adapter has to be found from
  // the board address's subnet.
  const Case cases[] = {
      {"lo", true, false, "10.20.0.188", 0},    // a board address put on the loopback
      {"lo", true, false, "bad", 0},            // found by its subnet
      {"wg0", false, true, "10.20.0.188", 0},   // a tunnel
      {"eth2", false, false, "10.20.0.188", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adapter);
    platform::RecordingRunner runner;
    platform::FakeNetQuery net;
    net.adapters.push_back(testenv::OneAdapter(c.adapter, "10.20.0.188", c.loopback, c.noArp));
    platform::SetRunnerForTests(&runner);
    platform::SetNetQueryForTests(&net);
    // A return of 1 is expected only in the case where the runner gets a call.
    EXPECT_EQ(Kq_PinPrinterNeighbour("10.20.0.25", "00-60-03-6e-21-04", c.pc), c.calls == 1 ? 1 : 0);
    EXPECT_EQ(runner.calls.size(), c.calls);
    platform::SetRunnerForTests(nullptr);
    platform::SetNetQueryForTests(nullptr);
  }
}

}  // namespace
