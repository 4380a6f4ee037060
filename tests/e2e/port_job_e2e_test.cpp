// A job pushed to the print-data port by a RIP's raw socket sender prints
// while the window is open; meanwhile the window's start and a pattern
// request are refused.
#include <gtest/gtest.h>

#include <QPushButton>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "engine/link/frames.h"
#include "engine/pipeline/print_data_server.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/printing_flag.h"
#include "tests/e2e/support/program_run.h"
#include "tests/ui/mainwindow/connect_env.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/printlist/print_task_item.h"

namespace {

// What a RIP's socket backend does: connect, send the whole file, close.
bool SendLikeARip(const std::string& address, uint16_t port, const std::string& bytes) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  ::inet_pton(AF_INET, address.c_str(), &to.sin_addr);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  for (size_t sent = 0; ok && sent < bytes.size();) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) ok = false;
    else sent += static_cast<size_t>(n);
  }
  ::close(fd);
  return ok;
}

TEST(EndToEnd, AJobPushedToThePrintDataPortPrintsAndTheWindowWaits) {
  connectenv::ConnectEnv env;
  env.Install();
  auto board = e2e::StartBoard(env, "127.58.4");
  ASSERT_TRUE(board) << "no board at " << "127.58.4";
  board->SetSetting(e2e::PrintingBoardSetting());
  // Slow swaths: the pushed job lasts while the window is tried.
  board->Script({NET_CMD_SWATH_CREATE}, simboard::Reply::Late(std::chrono::milliseconds(40)), -1);
  const std::string pushed = e2e::JobFile(100, 200, 400, 4, 0xF);
  testenv::WriteFile("listed.prn", e2e::JobFile(100, 20, 400, 4, 0x1));

  e2e::Session session;
  std::atomic<bool> sent{false};
  std::thread rip;
  const int code = e2e::RunProgram(session, [&](QApplication&, MainDlg& w, e2e::Session& s) {
    ASSERT_TRUE(e2e::Connect(w));
    ASSERT_TRUE(e2e::WaitFor([] { return Zorn_PrnDataServerListening(); }));
    e2e::AddFilesByMenu(s, w, {"listed.prn"});
    e2e::ClickRow(w, 0);

    rip = std::thread([&] { sent = SendLikeARip("127.58.4.188", Zorn_PrnDataServerPort(), pushed); });
    ASSERT_TRUE(e2e::WaitFor([&] { return board->CountFrames(NET_CMD_SWATH_CREATE) >= 2; }));
    ASSERT_EQ(UiStatusFlags[2].load(), 1) << "the pushed job prints";
    EXPECT_EQ(g_isPrinting.load(), 0) << "a pushed job sets no printing flag";

    // The window's start is refused while the pushed job holds the engine.
    e2e::Click(e2e::Child<QPushButton>(&w, "startprintbtn"));
    EXPECT_EQ(g_isPrinting.load(), 0);
    EXPECT_EQ(e2e::StateText(e2e::Entries(w)[0]), "Ready");
    // So is a pattern: the engine says it is busy.
    e2e::Click(e2e::Child<QPushButton>(&w, "nozzletestbtn"));
    EXPECT_TRUE(e2e::WaitFor([&] { return !s.engineBoxes.isEmpty(); }));
    EXPECT_EQ(gPatternRequest.busy.load(), 0);

    // The pushed job runs to its end.
    ASSERT_TRUE(e2e::WaitFor([&] {
      return UiStatusFlags[2].load() != 1 && board->CountCommandsIgnoringResends(NET_CMD_PRINT_END) == 1;
    }));
    EXPECT_EQ(board->CountCommandsIgnoringResends(NET_CMD_JOB_CREATE), 1u);
    EXPECT_EQ(Zorn_PrnDataPrintedRows(), 200u * 4u);
  });
  if (rip.joinable()) rip.join();
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(sent.load());
  EXPECT_EQ(session.engineBoxes, QStringList{"Printing in progress, please try again later"});
  EXPECT_TRUE(session.boxes.isEmpty()) << session.boxes.join("|").toStdString();
  const auto jobs = e2e::SwathsPerJob(*board);
  ASSERT_EQ(jobs.size(), 1u);
  uint64_t dots = 0;
  for (uint64_t d : e2e::DotsPerChannel(jobs[0])) dots += d;
  std::printf("[e2e] pushed job: %zu swaths, %llu dots\n", jobs[0].size(), static_cast<unsigned long long>(dots));
  uint64_t in = 0;
  for (uint32_t p = 0; p < 4; ++p) in += e2e::InputDots(pushed, 100, 200, 400, 4, p);
  EXPECT_EQ(dots, in) << "every dot of the pushed file reached the board once";
  e2e::CheckWorstGap(session, "a pushed job");
  board->Stop();
  env.Restore();
}

}  // namespace
