// The print-data server's stream file ./tmp.prt on a full disk: it grows
// while the print thread reads it, so it is written piece by piece, each
// write checked. A write the disk refuses ends the job as a failed one,
// with a log line naming the file and the reason, and the server takes the
// next job once there is room again.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/print_data_server.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "platform/paths.h"
#include "tests/support/full_folder.h"
#include "tests/support/prn_header_bytes.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"

namespace {

// A RIP: connects to the port on loopback, sends everything, closes.
bool Push(uint16_t port, const std::string& bytes) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool sent = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  for (size_t at = 0; sent && at < bytes.size();) {
    const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    sent = n > 0;
    if (sent) at += static_cast<size_t>(n);
  }
  ::close(fd);
  return sent;
}

// A job of `rows` plane rows of 400 bytes (four colours, 720 dpi).
std::string Job(uint32_t rows) {
  std::string job = testprn::HeaderBytes(720, 720, 400, rows / 4, 1600, 4, 4);
  for (uint32_t r = 0; r < rows; ++r) job += std::string(400, static_cast<char>(0x11 * (r % 15 + 1)));
  return job;
}

TEST(PrintDataFullDisk, ARefusedWriteFailsTheJobAndTheNextJobPrints) {
  testenv::FullFolder full(testenv::TempDir() + "/work");
  if (!full.mounted()) GTEST_SKIP() << full.skipReason();
  ASSERT_EQ(::chdir(full.path().c_str()), 0);  // tmp.prt goes to the working folder
  ScaleLinkTimingForTests(testenv::SlowFactor());
  Zorn_ScaleBoardJobTimingForTests(100);
  Zorn_ScalePrnDataTimingForTests(50);
  ResetWhiteFuncForTest();
  ResetSettingsForTest();
  uint8_t* raw = reinterpret_cast<uint8_t*>(&UI_CurSetting);
  raw[64] = 32;  // two heads
  raw[232] = 200;
  simboard::SimBoard board("127.83.3.25");
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());
  InitLog();  // the system root, and so the log, is not on the full disk
  gPrnDataPort.store(0);
  std::thread server(GetPrnDataThread);
  ASSERT_TRUE(testenv::WaitUntil([] { return Zorn_PrnDataServerListening(); }));
  const uint16_t port = Zorn_PrnDataServerPort();
  auto idle = [] { return GetReceiveState() == RECV_IDLE && gJobOpen.load() == 0; };
  auto log = [] { return testenv::ReadFile(LogFilePath()); };

  // Room for the header and a few rows, not for the job.
  ASSERT_TRUE(full.Fill(8192));
  Push(port, Job(400));  // the server stops reading at the failure
  ASSERT_TRUE(testenv::WaitUntil([&] { return log().find("prn height error\n") != std::string::npos && idle(); }));
  const std::string text = log();
  const size_t named = text.find("print data: writing .\\tmp.prt failed (No space left on device)\n");
  ASSERT_NE(named, std::string::npos) << text;
  EXPECT_LT(named, text.find("prn height error\n"));
  EXPECT_EQ(text.find("prn recv ok\n"), std::string::npos);

  // Room again: the next job prints whole.
  full.Unfill();
  ASSERT_TRUE(Push(port, Job(40)));
  ASSERT_TRUE(testenv::WaitUntil([&] { return log().find("prn recv ok\n") != std::string::npos && idle(); }));
  EXPECT_TRUE(testenv::WaitUntil([] { return Zorn_PrnDataPrintedRows() == 40u; }));

  Zorn_StopPrnDataServer();
  server.join();
  board.Stop();
  Zorn_ScalePrnDataTimingForTests(1);
  ScaleLinkTimingForTests(1.0);
}

}  // namespace
