// Start, choose English in the language dialog, connect: the board is read,
// the workers start and the status banner shows the board's versions.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "engine/link/frames.h"
#include "engine/pipeline/print_data_server.h"
#include "engine/settings/status_tick.h"
#include "tests/e2e/support/program_run.h"
#include "tests/support/sim_board.h"
#include "tests/ui/mainwindow/connect_env.h"
#include "ui/mainwindow/main_dlg.h"

namespace {

TEST(EndToEnd, StartInEnglishConnectAndShowTheBoardsVersions) {
  connectenv::ConnectEnv env;
  env.Install();
  auto board = e2e::StartBoard(env, "127.58.1");
  ASSERT_TRUE(board) << "no board at " << "127.58.1";
  UISetupPara setting{};
  setting.CarVersion = 400;
  setting.FPGAVersion = 21;
  setting.MainVersion = 7;
  setting.VersionLetters = static_cast<uint16_t>('B' << 8 | 'C');  // carriage B, FPGA C
  setting.BoardFlags = 0x20;  // carriage parameters stored
  board->SetSetting(setting);

  e2e::Session session;
  bool banner = false;
  const int code = e2e::RunProgram(session, [&](QApplication&, MainDlg& w, e2e::Session&) {
    // Before the connect only the print page's button leads anywhere.
    EXPECT_TRUE(w.findChild<QWidget*>("startprintbtn")->isHidden());
    EXPECT_EQ(board->Frames().size(), 0u) << "nothing talks to the board at start-up";
    e2e::Click(e2e::Child<QPushButton>(&w, "conncetbtn"));
    ASSERT_TRUE(e2e::WaitFor([&] { return w.m_isConnected; }));
    const QString text = e2e::Child<QLabel>(&w, "statebarlabel")->text();
    std::printf("[e2e] banner: %s\n", text.toUtf8().constData());
    banner = text.contains(" CV400B") && text.contains(" FV21C") && text.contains(" UV7");
    EXPECT_TRUE(banner) << text.toStdString();
    EXPECT_FALSE(w.findChild<QWidget*>("startprintbtn")->isHidden());
    EXPECT_EQ(e2e::Child<QLabel>(&w, "listenlabel")->text(), "listen");
    EXPECT_TRUE(e2e::WaitFor([] { return Zorn_PrnDataServerListening() && StatusTickThreadRunning(); }));
    // The status tick reaches the window by its title and writes the
    // translated standby text.
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Child<QLabel>(&w, "Statuslabel")->text() == "Standby"; }));
    EXPECT_GE(board->CountFrames(NET_CMD_GET_PARA), 1u);
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(session.languageAsked);
  EXPECT_EQ(testenv::ReadFile("language.ini"), "[Config]\r\nLanguage=1\r\n");
  EXPECT_TRUE(session.boxes.isEmpty()) << session.boxes.join("|").toStdString();
  EXPECT_TRUE(session.engineBoxes.isEmpty()) << session.engineBoxes.join("|").toStdString();
  // The connect set only the MTU of the adapter facing the board, and the
  // runner only logged it.
  const std::string log = testenv::ReadFile("Prnlog/lumora.log");
  EXPECT_NE(log.find("not run (LUMORA_COMMAND_RUNNER=log): ip link set dev eth0 mtu 1500"), std::string::npos);
  EXPECT_EQ(log.find("not run (LUMORA_COMMAND_RUNNER=log): ip neigh"), std::string::npos);
  EXPECT_TRUE(env.runner.calls.empty());
  EXPECT_FALSE(StatusTickThreadRunning()) << "shut-down ends the workers";
  EXPECT_FALSE(Zorn_PrnDataServerListening());
  e2e::CheckWorstGap(session, "start and connect");
  board->Stop();
  env.Restore();
}

}  // namespace
