// The board drops the link in the middle of a list job: the job does not
// hang; it completes after a reconnect or ends failed with a message, and
// the window stays responsive throughout.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <map>

#include "engine/link/frames.h"
#include "engine/settings/printing_flag.h"
#include "tests/e2e/support/program_run.h"
#include "tests/ui/mainwindow/connect_env.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/printlist/print_task.h"
#include "ui/printlist/print_task_item.h"

namespace {

TEST(EndToEnd, TheBoardDroppingTheLinkMidJobEndsTheJobWithoutAHang) {
  connectenv::ConnectEnv env;
  env.Install();
  auto board = e2e::StartBoard(env, "127.58.5");
  ASSERT_TRUE(board) << "no board at " << "127.58.5";
  board->SetSetting(e2e::PrintingBoardSetting());
  board->Script({NET_CMD_SWATH_CREATE}, simboard::Reply::Late(std::chrono::milliseconds(30)), -1);
  testenv::WriteFile("drop.prn", e2e::JobFile(100, 200, 400, 4, 0xF));

  e2e::Session session;
  qint64 endMs = -1;
  QString state;
  const int code = e2e::RunProgram(session, [&](QApplication&, MainDlg& w, e2e::Session& s) {
    ASSERT_TRUE(e2e::Connect(w));
    e2e::AddFilesByMenu(s, w, {"drop.prn"});
    e2e::ClickRow(w, 0);
    e2e::Click(e2e::Child<QPushButton>(&w, "startprintbtn"));
    ASSERT_TRUE(e2e::WaitFor([&] { return board->CountFrames(NET_CMD_SWATH_CREATE) >= 3; }));
    // The next swath's connection is closed instead of answered.
    board->Script({NET_CMD_SWATH_CREATE}, simboard::Reply::CloseConnection(), 1);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(e2e::WaitFor([&] { return g_isPrinting.load() == 0 && w.m_printTask->isFinished(); }));
    endMs = clock.elapsed();
    // The entry's look follows by a queued signal.
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::StateText(e2e::Entries(w)[0]) != "Printing..."; }));
    state = e2e::StateText(e2e::Entries(w)[0]);
  });
  EXPECT_EQ(code, 0);
  std::printf("[e2e] link dropped mid-job: job ended %lld ms later as \"%s\"; boxes [%s], engine boxes [%s]; "
              "%d connections, %zu swaths\n",
              static_cast<long long>(endMs), state.toUtf8().constData(), session.boxes.join("|").toUtf8().constData(),
              session.engineBoxes.join("|").toUtf8().constData(), board->ConnectionsAccepted(),
              board->CountFrames(NET_CMD_SWATH_CREATE));
  const bool completed = state == "Finished" && board->CountCommandsIgnoringResends(NET_CMD_PRINT_END) == 1;
  const bool failedWithMessage = state == "Failed" && !(session.boxes + session.engineBoxes).isEmpty();
  EXPECT_TRUE(completed || failedWithMessage) << state.toStdString();
  if (completed) {
    // The swath the board dropped was sent again on the new connection:
    // by swath number, every swath arrived, and with it every dot.
    std::map<uint32_t, simboard::ReceivedSwath> byNumber;
    for (const auto& job : e2e::SwathsPerJob(*board))
      for (const auto& swath : job) byNumber[swath.head.number] = swath;
    std::vector<simboard::ReceivedSwath> unique;
    for (const auto& [number, swath] : byNumber) unique.push_back(swath);
    std::printf("[e2e] swath numbers %u..%u, %zu distinct\n", byNumber.begin()->first, byNumber.rbegin()->first,
                byNumber.size());
    uint64_t dots = 0, in = 0;
    for (uint64_t d : e2e::DotsPerChannel(unique)) dots += d;
    const std::string file = testenv::ReadFile("drop.prn");
    for (uint32_t p = 0; p < 4; ++p) in += e2e::InputDots(file, 100, 200, 400, 4, p);
    EXPECT_EQ(dots, in);
  }
  e2e::CheckWorstGap(session, "the link dropped mid-job");
  board->Stop();
  env.Restore();
}

}  // namespace
