// Connecting to a board that answers every frame with random bytes: each
// read of the connect would wait to its limit. The operator clicks the
// close button on the screen while the first read waits; the question
// comes, OK, and the whole program has ended within 10 s.
//
// The link keeps the design's waits (the case's surroundings scale them
// down; they go back here), except that a command job gives up after 5 of
// its 22 rounds (about 20 s instead of 88 s), so that a program which
// swallowed the click would still end inside the test's time and fail it.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include "app/board_action.h"
#include "engine/link/frames.h"
#include "engine/link/link_timing.h"
#include "engine/link/second_channel.h"
#include "engine/settings/status_tick.h"
#include "tests/e2e/support/program_run.h"
#include "tests/ui/mainwindow/connect_env.h"
#include "ui/mainwindow/main_dlg.h"

namespace {

TEST(EndToEnd, ClosingDuringAConnectToABoardOfGarbageEndsTheProgramWithinTenSeconds) {
  connectenv::ConnectEnv env;
  env.Install();
  auto board = e2e::StartBoard(env, "127.83.1");
  ASSERT_TRUE(board) << "no board at " << "127.83.1";
  board->AnswerWithGarbage(true);
  LinkTiming timing;
  timing.excuseRounds = 5;
  SetLinkTimingForTests(timing);
  ScaleSecondChannelTimingForTests(1.0);

  e2e::Session session;
  session.boxAnswer = 1;
  QElapsedTimer sinceClick;
  bool clicked = false;
  size_t framesAtClick = 0;
  const int code = e2e::RunProgram(session, [&](QApplication&, MainDlg& w, e2e::Session&) {
    QPushButton* close = e2e::Child<QPushButton>(&w, "closeButton");
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (clicked || board->CountFrames(NET_CMD_UPDATE_PARA) == 0) return;
      clicked = true;
      framesAtClick = board->Frames().size();
      sinceClick.start();
      EXPECT_TRUE(e2e::ScreenClick(close->mapToGlobal(close->rect().center())));
    });
    closer.start(20);
    // Returns when the connect has ended.
    e2e::Click(e2e::Child<QPushButton>(&w, "conncetbtn"));
    closer.stop();
    EXPECT_TRUE(clicked) << "the first read went out";
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.m_isConnected) << "the connect ended where it was abandoned";
  });
  const qint64 endedMs = sinceClick.elapsed();
  std::printf("[e2e] close during a connect to a board of garbage: the program ended %lld ms after the click\n",
              static_cast<long long>(endedMs));
  EXPECT_EQ(code, 0);
  EXPECT_LT(endedMs, 10000 * testenv::SlowFactor());
  EXPECT_EQ(session.boxes, QStringList{"Communicating with the mainboard, are you sure to exit?"});
  EXPECT_TRUE(session.engineBoxes.isEmpty()) << session.engineBoxes.join("|").toStdString();
  // Nothing but the read that was abandoned reached the board after the
  // click, and nothing is left running.
  for (const simboard::Frame& f : board->Frames())
    EXPECT_TRUE(f.code() == NET_CMD_UPDATE_PARA || f.code() == NET_CMD_GET_PARA) << int(f.code());
  EXPECT_EQ(board->CountFrames(NET_CMD_GET_PARA), 1u) << "only the address check's probe";
  EXPECT_FALSE(StatusTickThreadRunning());
  EXPECT_TRUE(testenv::WaitUntil([&] { return board->ConnectionsOpen() == 0; }));
  std::printf("[e2e] frames at the click %zu, at the end %zu\n", framesAtClick, board->Frames().size());
  e2e::CheckWorstGap(session, "closing during a connect to a board of garbage");
  board->Stop();
  AllowBoardActionsForTests();
  env.Restore();
}

}  // namespace
