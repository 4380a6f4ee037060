// Two PRN files added through the list's menu and printed as a list: both
// jobs reach the board with their swaths, both entries end finished, and
// the history holds a row for each, in the file itself once the program
// has ended.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include "engine/link/frames.h"
#include "engine/settings/printing_flag.h"
#include "tests/e2e/support/program_run.h"
#include "tests/ui/mainwindow/connect_env.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/printlist/print_task.h"
#include "ui/printlist/print_task_item.h"

namespace {

TEST(EndToEnd, TwoFilesPrintAsAListAndLeaveTheirHistoryRows) {
  connectenv::ConnectEnv env;
  env.Install();
  auto board = e2e::StartBoard(env, "127.58.2");
  ASSERT_TRUE(board) << "no board at " << "127.58.2";
  board->SetSetting(e2e::PrintingBoardSetting());
  // Four colours: the first file inks all four planes, the second only
  // its first plane.
  const std::string fileA = e2e::JobFile(100, 40, 400, 4, 0xF), fileB = e2e::JobFile(100, 40, 400, 4, 0x1);
  testenv::WriteFile("a.prn", fileA);
  testenv::WriteFile("b.prn", fileB);

  e2e::Session session;
  const int code = e2e::RunProgram(session, [&](QApplication&, MainDlg& w, e2e::Session& s) {
    ASSERT_TRUE(e2e::Connect(w));
    e2e::AddFilesByMenu(s, w, {"a.prn", "b.prn"});
    std::vector<PrintTaskItem*> entries = e2e::Entries(w);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->getFilePath(), QDir::current().absoluteFilePath("a.prn").toStdString());
    EXPECT_EQ(entries[1]->getFilePath(), QDir::current().absoluteFilePath("b.prn").toStdString());

    // The whole list from the first entry on.
    e2e::Child<QComboBox>(&w, "printsinglecomboBox")->setCurrentIndex(1);
    e2e::ClickRow(w, 0);
    e2e::Click(e2e::Child<QPushButton>(&w, "startprintbtn"));
    ASSERT_TRUE(e2e::WaitFor([&] { return g_isPrinting.load() == 1; }));
    ASSERT_TRUE(e2e::WaitFor([&] { return g_isPrinting.load() == 0 && w.m_printTask->isFinished(); }));
    // The refresh after the run keeps the entries, and their texts say
    // how they ended.
    EXPECT_EQ(e2e::StateText(entries[0]), "Finished");
    EXPECT_EQ(e2e::StateText(entries[1]), "Finished");

    const auto history = e2e::HistoryRows();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0][1], QDir::current().absoluteFilePath("a.prn"));
    EXPECT_EQ(history[1][1], QDir::current().absoluteFilePath("b.prn"));
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(session.boxes.isEmpty()) << session.boxes.join("|").toStdString();
  EXPECT_TRUE(session.engineBoxes.isEmpty()) << session.engineBoxes.join("|").toStdString();
  // The program has ended: the history file alone holds both rows, so a
  // copy of it without its -wal loses none.
  ASSERT_TRUE(QFile::copy("PRINTHISTRY.db", "history-copy.db"));
  const auto copied = e2e::HistoryRows("history-copy.db");
  ASSERT_EQ(copied.size(), 2u);
  EXPECT_EQ(copied[0][1], QDir::current().absoluteFilePath("a.prn"));
  EXPECT_EQ(copied[1][2], "1");

  EXPECT_EQ(board->CountCommandsIgnoringResends(NET_CMD_JOB_CREATE), 2u);
  EXPECT_EQ(board->CountCommandsIgnoringResends(NET_CMD_PRINT_END), 2u);
  const auto jobs = e2e::SwathsPerJob(*board);
  ASSERT_EQ(jobs.size(), 2u);
  std::array<uint64_t, 16> dots[2];
  for (int j = 0; j < 2; ++j) {
    EXPECT_GT(jobs[j].size(), 0u) << "job " << j;
    dots[j] = e2e::DotsPerChannel(jobs[j]);
    std::printf("[e2e] job %d: %zu swaths; dots per channel bit:", j, jobs[j].size());
    for (uint64_t d : dots[j]) std::printf(" %llu", static_cast<unsigned long long>(d));
    std::printf("\n");
  }
  // Every dot of every colour reached the board once: the first plane's
  // channels carry the same dots in both jobs, and the second job inks
  // nothing else.
  uint64_t inA = 0, outA = 0, outB = 0;
  for (uint32_t p = 0; p < 4; ++p) inA += e2e::InputDots(fileA, 100, 40, 400, 4, p);
  for (int b = 0; b < 16; ++b) {
    outA += dots[0][b];
    outB += dots[1][b];
    if (dots[1][b] != 0) {
      EXPECT_EQ(dots[0][b], dots[1][b]) << "channel bit " << b;
    }
  }
  EXPECT_EQ(outB, e2e::InputDots(fileB, 100, 40, 400, 4, 0));
  EXPECT_EQ(outA, inA);
  e2e::CheckWorstGap(session, "printing a list of two");
  board->Stop();
  env.Restore();
}

}  // namespace
