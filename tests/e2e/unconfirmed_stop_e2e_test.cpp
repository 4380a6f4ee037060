// Closing the window during a job against a board that never confirms the
// stop: while the link's stop wait runs the window says that the job is
// stopping, the job ends on this side once the wait has run out, the
// operator is told, and the program exits with nothing left running.
//
// The case's surroundings scale the link's timing table to a tenth through
// its test call, as for every whole-program case: the stop wait is 3 s
// instead of 30 s.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/job_api.h"
#include "engine/settings/log.h"
#include "engine/settings/printing_flag.h"
#include "tests/e2e/support/program_run.h"
#include "tests/support/gui/text_fit.h"
#include "tests/ui/mainwindow/connect_env.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/printlist/print_task.h"
#include "ui/printlist/print_task_item.h"

namespace {

TEST(EndToEnd, ClosingDuringAJobEndsItWhenTheBoardNeverConfirmsTheStop) {
  connectenv::ConnectEnv env;
  env.Install();
  auto board = e2e::StartBoard(env, "127.82.3");
  ASSERT_TRUE(board) << "no board at " << "127.82.3";
  board->SetSetting(e2e::PrintingBoardSetting());
  board->SetConfirmsStops(false);
  // A board that takes its time over every swath: the job lasts.
  board->Script({NET_CMD_SWATH_CREATE}, simboard::Reply::Late(std::chrono::milliseconds(100)), -1);
  testenv::WriteFile("long.prn", e2e::JobFile(100, 400, 400, 4, 0xF));

  e2e::Session session;
  qint64 closeMs = -1;
  struct {
    int cursor = -1;
    QString entry;
    QString status;
    QString cutOff;
  } stopping;
  const int code = e2e::RunProgram(session, [&](QApplication&, MainDlg& w, e2e::Session&) {
    ASSERT_TRUE(e2e::Connect(w));
    e2e::AddFilesByMenu(session, w, {"long.prn"});
    e2e::ClickRow(w, 0);
    e2e::Click(e2e::Child<QPushButton>(&w, "startprintbtn"));
    ASSERT_TRUE(e2e::WaitFor([&] { return board->CountFrames(NET_CMD_SWATH_CREATE) >= 2; }));
    ASSERT_EQ(g_isPrinting.load(), 1);

    // What the window shows while it waits for the job to end: looked at
    // once the close question has been answered.
    PrintTaskItem* entry = e2e::Entries(w).at(0);
    QLabel* status = e2e::Child<QLabel>(&w, "statebarlabel");
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
      if (session.boxes.isEmpty() || !stopping.entry.isEmpty() || !w.m_printTask->isRunning()) return;
      stopping.cursor = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1;
      stopping.entry = e2e::StateText(entry);
      stopping.status = status->text();
      stopping.cutOff = testgui::TextClipped(entry->findChild<QLabel*>("TaskStateLabel")) + testgui::TextClipped(status);
    });
    probe.start(10);
    QElapsedTimer clock;
    clock.start();
    e2e::Click(e2e::Child<QPushButton>(&w, "closeButton"));
    EXPECT_TRUE(e2e::WaitFor([&] { return !w.isVisible(); }));
    closeMs = clock.elapsed();
    probe.stop();
    EXPECT_TRUE(w.m_printTask->isFinished());
    EXPECT_EQ(g_isPrinting.load(), 0);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(session.boxes, QStringList{"Currently printing, are you sure to exit?"});
  // Until the job ended the window said that it was stopping.
  EXPECT_EQ(stopping.cursor, Qt::WaitCursor);
  EXPECT_EQ(stopping.entry.toStdString(), "Stopping...");
  EXPECT_EQ(stopping.status.toStdString(), "Stopping the print...");
  EXPECT_EQ(stopping.cutOff.toStdString(), "") << "the texts fit their labels";
  EXPECT_EQ(session.engineBoxes,
            QStringList{"The board did not confirm the stop. The job was ended on the PC; please check the printer."});
  std::printf("[e2e] close against a board that never confirms the stop: window closed %lld ms after the click "
              "(stop wait %lld ms)\n",
              static_cast<long long>(closeMs),
              static_cast<long long>(LinkTimes().stopConfirmWait.count() / 1000));

  // The stop went out, no end of job followed, and one log line says why.
  EXPECT_GE(board->CountFrames(NET_CMD_DEBUG, NET_DEBUG_STOP), 1u);
  EXPECT_EQ(board->CountFrames(NET_CMD_PRINT_END), 0u);
  const std::string log = testenv::ReadFile(LogFilePath());
  const std::string line = "stop not confirmed by the board";
  ASSERT_NE(log.find(line), std::string::npos);
  EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "one line";

  // Nothing is left running: the job, its link and its transmit thread are
  // gone, and the board sees no connection.
  EXPECT_EQ(gJobOpen.load(), 0);
  EXPECT_EQ(gLinkHeldByJob.load(), 0);
  EXPECT_EQ(g_sock.sock.load(), kNoSocket);
  EXPECT_EQ(g_sock.TxDone.load(), 1);
  EXPECT_FALSE(g_sock.hTxThread.joinable());
  EXPECT_TRUE(testenv::WaitUntil([&] { return board->ConnectionsOpen() == 0; }));
  e2e::CheckWorstGap(session, "closing against a board that never confirms the stop");
  board->Stop();
  env.Restore();
}

}  // namespace
