// Waits of the engine that used to have no limit: the job's close after a
// fatal swath, and the close of a transmit thread held outside the link.
// Each runs against the simulated board; a wait that does not return within
// a generous liveness bound fails the test (and is then released, so the
// test program does not hang).
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

#include "engine/link/job_state.h"
#include "engine/link/swath_queue.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/swath_fill.h"
#include "platform/message.h"
#include "tests/engine/link/link_fixture.h"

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

}  // namespace
