// While a job prints: the settings and calibration buttons are out of
// reach (before the job the settings button asks for the password); the
// close button asks, and on OK the job is aborted and the window closes.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>

#include "engine/link/frames.h"
#include "engine/settings/printing_flag.h"
#include "tests/e2e/support/program_run.h"
#include "tests/ui/mainwindow/connect_env.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/printlist/print_task.h"
#include "ui/printlist/print_task_item.h"

namespace {

TEST(EndToEnd, WhileAJobPrintsTheWindowGuardsItselfAndClosingAbortsTheJob) {
  connectenv::ConnectEnv env;
  env.Install();
  auto board = e2e::StartBoard(env, "127.58.3");
  ASSERT_TRUE(board) << "no board at " << "127.58.3";
  board->SetSetting(e2e::PrintingBoardSetting());
  // A board that takes its time over every swath: the job lasts.
  board->Script({NET_CMD_SWATH_CREATE}, simboard::Reply::Late(std::chrono::milliseconds(100)), -1);
  // It confirms a stop as a board does: the stop's reply reports the job
  // cancelled.
  board->Script({NET_CMD_DEBUG, NET_DEBUG_STOP}, simboard::Reply::Cancelled(), -1);
  testenv::WriteFile("long.prn", e2e::JobFile(100, 400, 400, 4, 0xF));

  e2e::Session session;
  qint64 closeMs = -1;
  size_t swathsAtClose = 0;
  const int code = e2e::RunProgram(session, [&](QApplication&, MainDlg& w, e2e::Session& s) {
    ASSERT_TRUE(e2e::Connect(w));
    QPushButton* settings = e2e::Child<QPushButton>(&w, "setbtn");
    // Idle: the settings button asks for the password (the watcher closes
    // the dialog, so the page stays).
    e2e::Click(settings);
    EXPECT_EQ(s.modals, QStringList{"PasswordDlg"});

    e2e::AddFilesByMenu(s, w, {"long.prn"});
    e2e::ClickRow(w, 0);
    e2e::Click(e2e::Child<QPushButton>(&w, "startprintbtn"));
    ASSERT_TRUE(e2e::WaitFor([&] { return board->CountFrames(NET_CMD_SWATH_CREATE) >= 2; }));
    ASSERT_EQ(g_isPrinting.load(), 1);

    // Printing: settings and calibration are disabled, so a click asks
    // nothing and changes no page.
    const int modalsBefore = s.modals.size();
    EXPECT_FALSE(settings->isEnabled());
    EXPECT_FALSE(e2e::Child<QPushButton>(&w, "alignbtn")->isEnabled());
    e2e::Click(settings);
    QTest::qWait(50);
    EXPECT_EQ(s.modals.size(), modalsBefore);

    // The close button asks; OK aborts the job and closes.
    QElapsedTimer clock;
    clock.start();
    e2e::Click(e2e::Child<QPushButton>(&w, "closeButton"));
    EXPECT_TRUE(e2e::WaitFor([&] { return !w.isVisible(); }));
    closeMs = clock.elapsed();
    swathsAtClose = board->CountFrames(NET_CMD_SWATH_CREATE);
    EXPECT_TRUE(w.m_printTask->isFinished());
    EXPECT_EQ(g_isPrinting.load(), 0);
    const auto entries = e2e::Entries(w);
    ASSERT_EQ(entries.size(), 1u);
    // The entry says the operator cancelled it before its copy ended.
    EXPECT_EQ(e2e::StateText(entries[0]), "Cancel");
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(session.boxes, QStringList{"Currently printing, are you sure to exit?"});
  std::printf("[e2e] close during a job: window closed %lld ms after the click, %zu swaths sent\n",
              static_cast<long long>(closeMs), swathsAtClose);
  // The aborted job sent no more swaths after the window closed.
  EXPECT_EQ(board->CountFrames(NET_CMD_SWATH_CREATE), swathsAtClose);
  e2e::CheckWorstGap(session, "closing during a job");
  board->Stop();
  env.Restore();
}

}  // namespace
