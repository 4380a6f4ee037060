// Command jobs end to end against the simulated mainboard over loopback.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include "engine/link/reply_parser.h"
#include "tests/engine/link/link_fixture.h"
#include "tests/support/log_lines.h"

namespace {

using simboard::Reply;

uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

UISetupPara BoardRecord() {
  UISetupPara s{};
  uint8_t* u = reinterpret_cast<uint8_t*>(&s);
  u[50] = 10;              // PrintDir
  u[49] = 7;               // PrintSpeed
  PutLe16(u + 4, 60);      // hori1ch1
  PutLe16(u + 8, 170);     // hori1ch2
  PutLe16(u + 32, 23);     // hori2ch0
  PutLe16(u + 88, 5000);   // Value1M_Steps
  PutLe16(u + 46, 4811);   // vertch0
  PutLe16(u + 134, 400);   // CarVersion
  PutLe16(u + 126, 0x4737);
  u[90] = 1;               // Resolution
  u[64] = 20;              // headnum
  const uint8_t chan[8] = {0x41, 2, 0x10, 0x32, 0x54, 0x76, 1, 'G'};
  std::memcpy(u + 67, chan, 8);
  for (int i = 0; i < 50; ++i) u[154 + i] = static_cast<uint8_t>(i + 1);
  return s;
}

class CommandJobs : public LinkFixture {
 protected:
  void SetUp() override {
    InitLog();  // the log some tests read, before the fixture counts descriptors
    LinkFixture::SetUp();
  }
};

TEST_F(CommandJobs, GetParaFillsTheRecordInBothFormats) {
  auto& board = Board(31);
  board.SetSetting(BoardRecord());
  for (bool fresh : {true, false}) {
    board.SetNewReplyFormat(fresh);
    ResetSettingsForTest();
    ASSERT_EQ(UL_GetPara(), 1) << fresh;
    EXPECT_EQ(g_sock.ErrorCode.load(), 0);
    const uint8_t* u = reinterpret_cast<const uint8_t*>(&UI_CurSetting);
    EXPECT_EQ(u[0], 85);
    EXPECT_EQ(u[50], 10);
    EXPECT_EQ(u[49], 7);
    EXPECT_EQ(GetLe16(u + 4), 60);
    EXPECT_EQ(GetLe16(u + 46), 4811);
    EXPECT_EQ(GetLe16(u + 134), fresh ? 400 : 332);  // the old reader caps it
    if (fresh) {
      EXPECT_EQ(u[74], 'G');
      EXPECT_EQ(u[64], 20);
      EXPECT_EQ(u[154], 1);
    }
    EXPECT_EQ(0, std::memcmp(&UI_CurSetting, &UI_BakSetting, sizeof(UISetupPara)));
    EXPECT_EQ(PcAlignPara.PrintDir, 10);
  }
  auto frames = board.FramesWithCode(3);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].head[1], 'G');  // the board tag ORed in at send
  EXPECT_EQ(frames[0].head[4], 237);
  EXPECT_EQ(frames[0].head[5], 185);
  EXPECT_EQ(frames[0].head[30], 101);
  EXPECT_EQ(board.ConnectionsAccepted(), 2);  // one connection per job
}

TEST_F(CommandJobs, UpdateParaWriteArrivesWithTheRecordBytes) {
  auto& board = Board(32);
  uint8_t* u = reinterpret_cast<uint8_t*>(&UI_CurSetting);
  PutLe16(u + 46, 4700);  // vertch0 -> d0-d1
  u[222] = 0x11;          // vertoffset -> d18
  u[50] = 11;             // PrintDir -> d50
  ASSERT_EQ(UL_UpdateParaMode(UPDATE_PARA_SETTINGS), 1);
  auto frames = board.FramesWithCode(7);
  ASSERT_EQ(frames.size(), 1u);
  const auto& f = frames[0].head;
  EXPECT_EQ(f[4], 205);
  EXPECT_EQ(f[5], 254);
  EXPECT_EQ(Le16(f, 6), 4700);
  EXPECT_EQ(f[24], 0x11);
  EXPECT_EQ(f[56], 11);
}

TEST_F(CommandJobs, RefusedDebugCommandIsResentUntilAccepted) {
  auto& board = Board(33);
  board.Script({1, NET_DEBUG_PAUSE}, Reply::Refuse(), 2);
  ASSERT_EQ(UL_PausePrint(), 1);
  EXPECT_EQ(board.CountFrames(1, NET_DEBUG_PAUSE), 3u);
}

TEST_F(CommandJobs, RefusedParameterReadFailsAtOnceWithoutResend) {
  auto& board = Board(34);
  board.SetSetting(BoardRecord());
  board.Script({3}, Reply::Refuse(), -1);
  EXPECT_EQ(UL_GetPara(), 0);
  EXPECT_EQ(g_sock.ErrorCode.load(), LINK_ERR_COMMAND_FAILED);
  EXPECT_EQ(board.CountFrames(3), 1u);
  EXPECT_EQ(UI_CurSetting.PrintDir, 0);  // nothing stored
}

TEST_F(CommandJobs, SilentBoardFailsWithSixWithinTheScaledBound) {
  auto& board = Board(35);
  SilentBoardTiming();
  board.Script({3}, Reply::Silent(), -1);
  // The job gives up by itself (its waits are scaled down, so it ends long
  // before the bound; a job that waited on the board for ever would not).
  int result = -1;
  EXPECT_TRUE(testenv::Returns([&] { result = UL_GetPara(); }));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(g_sock.ErrorCode.load(), LINK_ERR_COMMAND_FAILED);
  // Every unanswered read reconnects and resends.
  EXPECT_GE(board.CountFrames(3), 2u);
  EXPECT_GE(board.ConnectionsAccepted(), 2);
}

TEST_F(CommandJobs, NoBoardFailsWithFiveAfterEightTries) {
  UpdateIPAddr("127.0.36.25");  // nothing listens here
  int result = -1;
  EXPECT_TRUE(testenv::Returns([&] { result = UL_AbortPrint(); }));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(g_sock.ErrorCode.load(), LINK_ERR_NO_CONNECTION);
}

TEST_F(CommandJobs, DroppedConnectionIsReconnectedAndTheCommandResent) {
  auto& board = Board(37);
  board.Script({1, NET_DEBUG_CONTINUE}, Reply::CloseConnection(), 1);
  ASSERT_EQ(UL_ContinuePrint(), 1);
  EXPECT_EQ(board.CountFrames(1, NET_DEBUG_CONTINUE), 2u);
  EXPECT_EQ(board.ConnectionsAccepted(), 2);
}

TEST_F(CommandJobs, ShortReplyIsAReadErrorNotAnAnswer) {
  auto& board = Board(38);
  // The reply stops short: the link waits out its reply wait for the rest
  // before it takes it as a read error, so that wait is scaled down too.
  SilentBoardTiming();
  board.Script({1, NET_DEBUG_STOP}, Reply::ShortReply(), 1);
  ASSERT_EQ(UL_AbortPrint(), 1);
  // Taken as an answer, the short reply would end the job after one frame
  // on one connection. With the reply wait scaled down this far, a loaded
  // machine can miss the next prompt reply too and resend once more.
  EXPECT_GE(board.CountFrames(1, NET_DEBUG_STOP), 2u);
  EXPECT_GE(board.ConnectionsAccepted(), 2);
}

TEST_F(CommandJobs, PauseContinueAndAbortArrive) {
  auto& board = Board(39);
  EXPECT_EQ(UL_PausePrint(), 1);
  EXPECT_EQ(UL_ContinuePrint(), 1);
  EXPECT_EQ(UL_AbortPrint(), 1);
  auto frames = board.FramesWithCode(1);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].key(), 20);
  EXPECT_EQ(frames[1].key(), 21);
  EXPECT_EQ(frames[2].key(), 22);
}

TEST_F(CommandJobs, WaveTableReadStoresTheBlock) {
  auto& board = Board(40);
  std::vector<uint8_t> block(30, 0);
  block[2] = 30;  // size = 2 * 12 + 6
  block[4] = 2;   // entries
  block[6] = 'A';
  block[18] = 'G';
  board.SetWaveInfo(block);
  testing::internal::CaptureStdout();  // every log line is echoed there
  const int read = UL_ReadWaveTable();
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_EQ(read, 1);
  EXPECT_EQ(gWaveInfoValid.load(), 1);
  // The log names the reply's length: the 30-byte block behind its 4-byte
  // head, and 4 more at its end.
  EXPECT_NE(log.find("recvsize:38\n"), std::string::npos);
}

TEST_F(CommandJobs, WaveInfoJobReportsFailureInsteadOfFakeSuccess) {
  auto& board = Board(41);
  EXPECT_EQ(UL_GetWaveInfo(1), 0);
  EXPECT_EQ(g_sock.ErrorCode.load(), LINK_ERR_COMMAND_FAILED);
  EXPECT_EQ(Kq_WaveInfoSelector(0, 0), 1);
  EXPECT_TRUE(board.Frames().empty());
}

TEST_F(CommandJobs, MultiHeadReadBackLandsInTheRecordAndThePage) {
  auto& board = Board(42);
  std::vector<uint8_t> payload(244, 0);  // reply bytes 4..247
  std::memcpy(payload.data(), kMulHeadItemMarker, 16);
  payload[16] = 3;                          // reply byte 20: the multi-head block
  for (int i = 0; i < 32; ++i) payload[212 + i] = static_cast<uint8_t>(0xA0 + i);  // bytes 216-247
  board.SetUpdateParaReply(static_cast<uint16_t>(221 | 172 << 8), payload);
  ASSERT_EQ(SaveOrGetMulHeadPara(UPDATE_PARA_MULHEAD_READ, 3), 1);
  const uint8_t* u = reinterpret_cast<const uint8_t*>(&UI_CurSetting);
  EXPECT_EQ(u[660], 0xA0);
  EXPECT_EQ(u[691], 0xBF);
  EXPECT_EQ(PcAlignPara.mulHeadPara[31], 0xBF);
  auto f = board.FramesWithCode(7);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].head[7], 3);
}

TEST_F(CommandJobs, CarriageReadBackWithAShortPayloadIsRefused) {
  auto& board = Board(43);
  // The reply stops short: the link waits out its reply wait for the rest
  // before it takes it as a read error, so that wait is scaled down too.
  SilentBoardTiming();
  std::vector<uint8_t> payload = {0xED, 0xAB, 1, 2};  // claims CarDefConfig, carries 4 bytes
  board.SetUpdateParaReply(static_cast<uint16_t>(237 | 171 << 8), payload);
  uint8_t before[52];
  std::memcpy(before, reinterpret_cast<const uint8_t*>(&UI_CurSetting) + 608, 52);
  EXPECT_EQ(UL_UpdateParaMode(UPDATE_PARA_CARRIAGE_READ), 1);  // the board accepted the frame
  EXPECT_EQ(0, std::memcmp(before, reinterpret_cast<const uint8_t*>(&UI_CurSetting) + 608, 52));
}

// Replies that arrive over several reads are assembled to their length:
// the 765-byte parameter record, a wave block of 255 entries (longer than
// one read of the old buffer), and a multi-head read-back in small pieces.
TEST_F(CommandJobs, RepliesSplitOverSeveralReadsAreAssembled) {
  // Room for the pieces to arrive within the reply wait on a loaded machine.
  ScaleLinkTimingForTests(0.2 * testenv::SlowFactor());
  auto& board = Board(232);
  board.SetSetting(BoardRecord());
  std::vector<uint8_t> wave(6 + 255 * 12, 0);
  PutLe16(wave.data() + 2, static_cast<uint16_t>(wave.size()));
  wave[4] = 255;
  for (int i = 0; i < 255; ++i) wave[6 + 12 * i] = static_cast<uint8_t>('A' + i % 26);
  board.SetWaveInfo(wave);
  std::vector<uint8_t> mulHead(244, 0);
  std::memcpy(mulHead.data(), kMulHeadItemMarker, 16);
  mulHead[16] = 3;
  for (int i = 0; i < 32; ++i) mulHead[212 + i] = static_cast<uint8_t>(0xC0 + i);
  board.SetUpdateParaReply(static_cast<uint16_t>(221 | 172 << 8), mulHead);

  struct Case {
    size_t chunk;
    int pauseMs;
    const char* what;
  };
  for (const Case& c : {Case{100, 2, "pieces of 100"}, Case{7, 0, "pieces of 7"}}) {
    SCOPED_TRACE(c.what);
    board.SplitReplies(c.chunk, std::chrono::milliseconds(c.pauseMs));
    ResetSettingsForTest();
    ResetBoardReplyForTest();
    ASSERT_EQ(UL_GetPara(), 1);
    const uint8_t* u = reinterpret_cast<const uint8_t*>(&UI_CurSetting);
    EXPECT_EQ(GetLe16(u + 134), 400);
    EXPECT_EQ(u[154], 1);
    EXPECT_EQ(u[74], 'G');

    ASSERT_EQ(UL_ReadWaveTable(), 1);
    EXPECT_EQ(gWaveInfoValid.load(), 1);
    EXPECT_EQ(gWaveInfoLength.load(), wave.size());
    EXPECT_EQ(gWaveInfo[6 + 12 * 254], 'A' + 254 % 26) << "the last of 255 entries";

    ASSERT_EQ(SaveOrGetMulHeadPara(UPDATE_PARA_MULHEAD_READ, 3), 1);
    EXPECT_EQ(u[660], 0xC0);
    EXPECT_EQ(u[691], 0xDF);
  }
  EXPECT_EQ(board.CountFrames(3), 2u) << "no parameter read was sent twice";
  EXPECT_EQ(board.CountFrames(205), 2u);
  EXPECT_EQ(board.ConnectionsAccepted(), 6) << "no reconnect";
}

// A job that fails is "unreadable" only when the board's replies came and
// not one of them could be read as the command's answer; a silent or
// refusing board, or one whose answer carries a record the reader refuses,
// fails the job as before without it.
TEST_F(CommandJobs, AFailedJobIsUnreadableOnlyWhenRepliesCameAndNoneCouldBeRead) {
  auto& board = Board(60);
  board.SetSetting(BoardRecord());
  // Every case waits out what the board does not answer: scaled down.
  SilentBoardTiming();
  // A parameter reply whose header is right and whose record stops after
  // 20 of its 765 bytes.
  board.SetResponder(3, [](const simboard::Frame& f, const simboard::Reply&) {
    std::vector<uint8_t> r(20, 0);
    r[0] = f.code();
    r[1] = 1;
    return r;
  });
  struct Case {
    const char* what;
    std::function<void()> script;
    int (*job)();
    int result;
    uint32_t unreadable;
  };
  auto carriage = [] { return UL_UpdateParaMode(UPDATE_PARA_CARRIAGE_READ); };
  const Case cases[] = {
      {"random bytes for every frame", [&] { board.AnswerWithGarbage(true); }, carriage, 0, 1},
      {"replies shorter than a header", [&] { board.Script({7}, Reply::ShortReply(), -1); }, carriage, 0, 1},
      {"an answer whose record the reader refuses", [] {}, UL_GetPara, 0, 0},
      {"no reply at all", [&] { board.Script({7}, Reply::Silent(), -1); }, carriage, 0, 0},
      {"the command refused", [&] { board.Script({7}, Reply::Refuse(2), -1); }, carriage, 0, 0},
      {"the command accepted", [] {}, carriage, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    board.AnswerWithGarbage(false);
    board.ClearScripts();
    c.script();
    const uint32_t before = UL_UnreadableCommandJobs();
    const size_t frames = board.Frames().size();
    EXPECT_EQ(c.job(), c.result);
    EXPECT_GT(board.Frames().size(), frames) << "the command went out";
    EXPECT_EQ(UL_UnreadableCommandJobs() - before, c.unreadable);
    EXPECT_EQ(gCommandJobError.load(), c.result ? 0 : LINK_ERR_COMMAND_FAILED);
  }
}

// Abandoning command jobs (the window closes) ends the one that waits on a
// board of garbage long before its own limit, refuses the next without
// touching the link, and leaves job starts and ends alone.
TEST_F(CommandJobs, AnAbandonedJobEndsAtOnceAndNoOtherStartsUntilAllowed) {
  auto& board = Board(61);
  board.AnswerWithGarbage(true);
  // The design's waits: on its own the job would run to its 88 s limit.
  SetLinkTimingForTests(LinkTiming{});
  struct AllowAgain {
    ~AllowAgain() { UL_AllowCommandJobs(); }
  } allowAgain;
  const uint32_t unreadableBefore = UL_UnreadableCommandJobs();
  const size_t abandonedBefore = testenv::LoggedAbandonedCommandJobs();
  int result = -1;
  std::thread job([&] { result = UL_UpdateParaMode(UPDATE_PARA_CARRIAGE_READ); });
  EXPECT_TRUE(board.WaitFor([](const std::vector<simboard::Frame>& fs) { return !fs.empty(); }, testenv::kLiveness));
  const auto abandoned = std::chrono::steady_clock::now();
  UL_AbandonCommandJobs();
  job.join();
  const auto took = std::chrono::steady_clock::now() - abandoned;
  std::printf("[abandon] the job ended %lld ms after it was abandoned\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
  EXPECT_EQ(testenv::LoggedAbandonedCommandJobs(), abandonedBefore + 1) << "ended by the abandon, not by its own limit";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(UL_UnreadableCommandJobs(), unreadableBefore) << "abandoned, not failed on its replies";
  EXPECT_TRUE(UL_CommandJobsAbandoned());

  // The next job is refused before it connects.
  const int connections = board.ConnectionsAccepted();
  EXPECT_EQ(UL_GetPara(), 0);
  EXPECT_EQ(gCommandJobError.load(), LINK_ERR_NO_CONNECTION);
  EXPECT_EQ(board.ConnectionsAccepted(), connections);

  // A job's start and end use the same wait, and are not abandoned.
  board.AnswerWithGarbage(false);
  ASSERT_EQ(UL_CommStart(), 1);
  EXPECT_EQ(Kq_ExcuseCommand(NET_DEBUG_PAUSE, &g_sock), 1);
  UL_CommEnd();

  UL_AllowCommandJobs();
  EXPECT_FALSE(UL_CommandJobsAbandoned());
  board.SetSetting(BoardRecord());
  EXPECT_EQ(UL_GetPara(), 1);
}

}  // namespace
