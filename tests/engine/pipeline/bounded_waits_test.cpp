// Waits of the engine that used to have no limit: the job's close after a
// fatal swath, and the close of a transmit thread held outside the link.
// Each runs against the simulated board; a wait that does not return within
// a generous liveness bound fails the test (and is then released, so the
// test program does not hang).
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/link/frames.h"
#include "engine/link/job_state.h"
#include "engine/link/swath_queue.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/swath_fill.h"
#include "engine/settings/le_bytes.h"
#include "engine/settings/log.h"
#include "platform/message.h"
#include "tests/engine/link/link_fixture.h"
#include "tests/support/test_job.h"

extern "C" int32_t PrintALine(const unsigned char* plane, int32_t len);

namespace {

using namespace std::chrono_literals;
constexpr auto kLiveness = 30s;

class BoundedWaits : public LinkFixture {
 protected:
  // The link of a print job: reset, one connection, the transmit thread.
  void OpenJobLink() {
    Zorn_InitJobState();
    ASSERT_EQ(Kq_OpenLink(&g_sock), 1);
    ASSERT_EQ(Kq_StartTxThread(&g_sock), 1);
  }
  // A queued swath without data: it only moves the paper.
  static SwathSlot* EmptySwath() {
    SwathSlot* slot = GetEmptySwath();
    slot->SwathLen = 0;
    slot->Data = nullptr;
    slot->Step = 10;
    return slot;
  }
};

TEST_F(BoundedWaits, JobEndAfterAFatalSwathSendsWhatIsReadyAndStops) {
  auto& board = Board(235);
  OpenJobLink();
  // One swath ready (too few for the queue to start sending on its own),
  // then a slot reserved and dropped, as a failed fill leaves it.
  MarkSwathReady(EmptySwath());
  (void)GetEmptySwath();

  auto waiting = std::async(std::launch::async, [] { WaitAllSwathFinish(&g_sock); });
  const bool returned = waiting.wait_for(kLiveness) == std::future_status::ready;
  if (!returned) g_sock.PrintEndFlag = 1;  // release it
  waiting.wait();
  EXPECT_TRUE(returned) << "the close waited for a slot nobody fills";
  EXPECT_EQ(board.CountFrames(NET_CMD_SWATH_CREATE), 1u) << "the ready swath went out";
  Kq_CloseAllThread(&g_sock);
  Kq_CloseLink(&g_sock);
}

TEST_F(BoundedWaits, CloseGivesUpOnATransmitThreadHeldByAMessageBox) {
  auto& board = Board(236);
  board.Script({NET_CMD_SWATH_CREATE}, simboard::Reply::TooWide(), -1);
  // The operator does not close the width message box.
  std::mutex mu;
  std::condition_variable cv;
  int inBox = 0;
  bool release = false;
  platform::SetMessageHook([&](const std::string&, const std::string&) {
    std::unique_lock<std::mutex> lock(mu);
    ++inBox;
    cv.notify_all();
    cv.wait(lock, [&] { return release; });
    --inBox;
    cv.notify_all();
  });
  OpenJobLink();
  gSwathSendStart = 1;
  MarkSwathReady(EmptySwath());
  {
    std::unique_lock<std::mutex> lock(mu);
    ASSERT_TRUE(cv.wait_for(lock, kLiveness, [&] { return inBox == 1; }));
  }

  auto closing = std::async(std::launch::async, [] {
    Kq_CloseAllThread(&g_sock);
    Kq_CloseLink(&g_sock);
  });
  const bool returned = closing.wait_for(kLiveness) == std::future_status::ready;
  {
    std::unique_lock<std::mutex> lock(mu);
    release = true;
    cv.notify_all();
    cv.wait(lock, [&] { return inBox == 0; });
  }
  closing.wait();
  EXPECT_TRUE(returned) << "the close waited for the box";

  // The thread left behind ends when its box closes and leaves the link to
  // the next user: a command job on a fresh link runs normally.
  EXPECT_EQ(UL_GetPara(), 1);
  EXPECT_EQ(g_sock.PrintStopFlag.load(), 0);
  EXPECT_EQ(board.CountFrames(NET_CMD_GET_PARA), 1u);
}

// Holds one thread in one of the link's pauses until the test lets it go:
// the transmit thread of a job held past its close, as a box or a stalled
// write would hold it, while the board had it waiting.
struct PauseHold {
  std::mutex mu;
  std::condition_variable cv;
  std::thread::id thread;
  std::chrono::microseconds pause{0};
  bool armed = false;
  bool held = false;
  bool released = false;
};
PauseHold gPauseHold;

void ReleaseHeldPause() {
  std::lock_guard<std::mutex> lock(gPauseHold.mu);
  gPauseHold.released = true;
  gPauseHold.cv.notify_all();
}

void HoldInPause(std::chrono::microseconds d) {
  std::unique_lock<std::mutex> lock(gPauseHold.mu);
  if (!gPauseHold.armed || d != gPauseHold.pause || std::this_thread::get_id() != gPauseHold.thread) return;
  gPauseHold.armed = false;
  gPauseHold.held = true;
  gPauseHold.cv.notify_all();
  gPauseHold.cv.wait(lock, [] { return gPauseHold.released; });
}

// A first job's transmit thread is held past the job's close while the
// board has it waiting: before the resend of a refused swath (its socket
// still open), or before the reconnect after the board dropped the
// connection. The close gives up on it; a second job starts on the same
// board. Let go while the second job waits for its JOB_CREATE reply, the
// first thread sends nothing on the second job's socket, reads none of its
// replies, opens no connection of its own into the second job's link and
// frees nothing of its queue: the second job's frames arrive on its one
// connection in order, and it prints to its PRINT_END.
TEST_F(BoundedWaits, ATransmitThreadTheCloseGaveUpOnLeavesTheNextJobsLinkAlone) {
  struct Case {
    const char* name;
    int board;
    simboard::Reply swathReply;                  // what the board does with the first job's swath
    std::chrono::microseconds LinkTiming::*pause;  // where the first thread is then held
  };
  const Case cases[] = {
      {"held before the resend of a refused swath", 237, simboard::Reply::Refuse(), &LinkTiming::beforeCommandSend},
      {"held before the reconnect after a dropped connection", 238, simboard::Reply::CloseConnection(),
       &LinkTiming::reconnectAfterClose},
  };
  // The log tells when the first thread has ended; its descriptors are not
  // the link's.
  InitLog();
  LogPrintf("link test with the log\n");
  fdsBefore_ = OpenDescriptors();
  Zorn_ScaleBoardJobTimingForTests(100);
  const std::string threadEnds = "Tx thread of a closed link ends\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testjob::Machine(0, 0);
    auto& board = Board(c.board);
    const size_t logged = testenv::ReadFile(LogFilePath()).size();
    // The pause the thread is held in has a length of its own, and no idle
    // sync comes before the swath.
    LinkTiming timing = LinkTimes();
    timing.*c.pause = std::chrono::microseconds(7777);
    timing.idlePollsBeforeSync = 1 << 30;
    SetLinkTimingForTests(timing);

    // The first job's link and transmit thread; one swath for the board.
    OpenJobLink();
    {
      std::lock_guard<std::mutex> lock(gPauseHold.mu);
      gPauseHold.thread = g_sock.hTxThread.get_id();
      gPauseHold.pause = timing.*c.pause;
      gPauseHold.armed = true;
      gPauseHold.held = false;
      gPauseHold.released = false;
    }
    SetLinkSleepObserverForTests(HoldInPause);
    // Whatever happens below, the held thread is let go.
    struct LetGoAtEnd {
      ~LetGoAtEnd() { ReleaseHeldPause(); }
    } letGoAtEnd;
    board.Script({NET_CMD_SWATH_CREATE}, c.swathReply);
    gSwathSendStart = 1;
    MarkSwathReady(EmptySwath());
    {
      std::unique_lock<std::mutex> lock(gPauseHold.mu);
      ASSERT_TRUE(gPauseHold.cv.wait_for(lock, kLiveness, [] { return gPauseHold.held; }));
    }
    // The job's close, its waits for a silent board scaled down so giving
    // up costs milliseconds.
    SilentBoardTiming();
    Kq_CloseAllThread(&g_sock);
    Kq_CloseLink(&g_sock);
    EXPECT_FALSE(Kq_IsLinkOpen(&g_sock));
    RestoreLinkDeadlinesForTests();

    // The second job: the first thread is let go while the board holds
    // back the JOB_CREATE reply.
    board.Script({NET_CMD_JOB_CREATE}, simboard::Reply::Late(std::chrono::milliseconds(300 * testenv::SlowFactor())));
    std::thread letGo([&board] {
      board.WaitFor(
          [](const std::vector<simboard::Frame>& frames) {
            for (const auto& f : frames)
              if (f.connection == 2 && f.code() == NET_CMD_JOB_CREATE) return true;
            return false;
          },
          kLiveness);
      ReleaseHeldPause();
    });
    JobProp job = testjob::Job(720, 720, 1600, 400, 50, 4, 4);
    API_InitPrinter();
    const int started = API_StartPrint(&job);
    letGo.join();
    ASSERT_EQ(started, 1);
    std::vector<unsigned char> plane(job.BytesPerLine, 0x55);
    for (uint32_t line = 0; line < 50; ++line)
      for (uint32_t p = 0; p < job.Colors; ++p) ASSERT_EQ(PrintALine(plane.data(), 400), 400) << line;
    EXPECT_EQ(API_EndPrint(), 1);
    EXPECT_EQ(API_ClosePrint(), 1);
    EXPECT_EQ(g_sock.ErrorCode.load(), 0);
    EXPECT_EQ(g_sock.PrintStopFlag.load(), 0);
    // The first thread has ended (and closed what it held).
    ASSERT_TRUE(testenv::WaitUntil([&] {
      return testenv::ReadFile(LogFilePath()).find(threadEnds, logged) != std::string::npos;
    }));
    SetLinkSleepObserverForTests(nullptr);

    EXPECT_EQ(board.ConnectionsAccepted(), 2) << "the first thread connected again";
    std::vector<simboard::Frame> second;
    for (const auto& f : board.Frames())
      if (f.connection == 2) second.push_back(f);
    ASSERT_GE(second.size(), 4u);
    EXPECT_EQ(second[0].code(), NET_CMD_JOB_CREATE);
    EXPECT_EQ(second[1].code(), NET_CMD_PRINT_START) << "a frame came between JOB_CREATE and PRINT_START";
    EXPECT_EQ(second.back().code(), NET_CMD_PRINT_END);
    uint32_t swath = 0;
    for (size_t i = 2; i + 1 < second.size(); ++i) {
      if (second[i].code() != NET_CMD_SWATH_CREATE) continue;  // a sync of an idle moment
      EXPECT_EQ(GetLe32(second[i].head.data() + 52), ++swath) << "swath frames out of order";
    }
    EXPECT_GT(swath, 0u);
    size_t creates = 0;
    for (const auto& f : second) creates += f.code() == NET_CMD_JOB_CREATE ? 1 : 0;
    EXPECT_EQ(creates, 1u) << "the JOB_CREATE reply went elsewhere and the command was sent again";
    ScaleLinkTimingForTests(kScale);
    RestoreLinkDeadlinesForTests();
  }
}

}  // namespace
