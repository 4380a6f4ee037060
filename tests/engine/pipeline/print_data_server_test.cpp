// The print-data server against a plain TCP client and the simulated board:
// a whole stream, a short one, stacked and separate copies, refused headers
// and a push that meets another job.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/print_data_server.h"
#include "engine/pipeline/prn_file.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "platform/paths.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

namespace {

std::string Header(uint32_t magic, uint32_t height, uint16_t colors, uint32_t reserved, uint32_t ydpi = 720) {
  std::string s(48, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
  };
  put32(0, magic);
  put32(4, 720);     // XDPI
  put32(8, ydpi);
  put32(12, 400);    // bytes per line
  put32(16, height);
  put32(20, 1600);   // width
  s[28] = static_cast<char>(colors);
  s[30] = 2;         // bits
  put32(32, 4);
  put32(40, reserved);
  return s;
}
constexpr uint32_t kZelk = 0x6B6C657A;

std::string Rows(uint32_t n) {
  std::string s;
  s.reserve(size_t{n} * 400);
  for (uint32_t r = 0; r < n; ++r) s += std::string(400, static_cast<char>(0x11 * (r % 15 + 1)));
  return s;
}

bool WaitUntil(const std::function<bool()>& pred, int ms = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms * testenv::SlowFactor());
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return pred();
}

class PrintDataServer : public ::testing::Test {
 protected:
  // Each test binds a port and a board address of its own.
  void Start(int k) {
    ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
    Zorn_ScaleBoardJobTimingForTests(100);
    Zorn_ScalePrnDataTimingForTests(50);
    ResetWhiteFuncForTest();
    ResetSettingsForTest();
    uint8_t* raw = reinterpret_cast<uint8_t*>(&UI_CurSetting);
    raw[64] = 32;  // two heads
    raw[232] = 200;
    raw[105] = 0;
    board_.reset(new simboard::SimBoard("127.0.1" + std::to_string(k) + ".25"));
    ASSERT_TRUE(board_->Start());
    UpdateIPAddr(board_->Address().c_str());
    InitLog();
    port_ = static_cast<uint16_t>(47000 + k);
    gPrnDataPort.store(port_);
    server_ = std::thread(GetPrnDataThread);
    ASSERT_TRUE(WaitUntil([] { return Zorn_PrnDataServerListening(); }));
  }
  void TearDown() override {
    Zorn_StopPrnDataServer();
    if (server_.joinable()) server_.join();
    Zorn_ScalePrnDataTimingForTests(1);
  }
  // Sends the bytes and closes, as a RIP does.
  void Push(const std::string& bytes) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port_);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      ASSERT_GT(n, 0);
      sent += static_cast<size_t>(n);
    }
    ::close(fd);
  }
  bool JobsDone(size_t ends) {
    return WaitUntil([&] {
      // A cancelled job may end without PRINT_END (the board confirmed the
      // stop first), so a job counts by its JOB_CREATE once all is idle.
      return board_->CountFrames(NET_CMD_JOB_CREATE) >= ends && GetReceiveState() == RECV_IDLE &&
             UiStatusFlags[2].load() == 0 && !platform::FileExists("tmp.prt") && gJobOpen.load() == 0;
    });
  }
  std::string Log() { return testenv::ReadFile(LogFilePath()); }
  bool Logged(const std::string& s) { return Log().find(s) != std::string::npos; }

  std::unique_ptr<simboard::SimBoard> board_;
  std::thread server_;
  uint16_t port_ = 0;
};

TEST_F(PrintDataServer, WholeStreamPrintsOneCopy) {
  Start(93);
  Push(Header(kZelk, 100, 4, 0) + Rows(400));
  ASSERT_TRUE(JobsDone(1));
  EXPECT_EQ(board_->CountFrames(NET_CMD_JOB_CREATE), 1u);
  EXPECT_EQ(Zorn_PrnDataPrintedRows(), 400u);
  EXPECT_EQ(GetReceivedRows(), 400u);
  EXPECT_TRUE(Logged("prn recv ok\n"));
  EXPECT_TRUE(Logged("sendlines:400\n"));
  EXPECT_TRUE(Logged("maxH:400\n"));
  EXPECT_TRUE(Logged("print data from 127.0.0.1:"));
  EXPECT_TRUE(Logged("PrintTmpPrnThread end\n"));
}

TEST_F(PrintDataServer, ShortStreamCancelsAndLeavesNothingBehind) {
  Start(94);
  Push(Header(kZelk, 100, 4, 0) + Rows(350));
  ASSERT_TRUE(JobsDone(1));
  EXPECT_TRUE(Logged("prn height error\n"));
  EXPECT_TRUE(Logged("AbortPrint end\n"));
  EXPECT_TRUE(Logged("CANCEL_STATUS:StartPrint flag==2\n"));
  EXPECT_LE(Zorn_PrnDataPrintedRows(), 350u);
  // The server takes the next job.
  Push(Header(kZelk, 10, 4, 0) + Rows(40));
  ASSERT_TRUE(JobsDone(2));
  EXPECT_EQ(Zorn_PrnDataPrintedRows(), 40u);
}

TEST_F(PrintDataServer, StackedCopiesAreOneJobWithGapLines) {
  Start(95);
  // Two copies, 10 mm gap, stacked, at 720 lines per inch: 283 gap lines.
  Push(Header(kZelk, 20, 4, 0x80640002u) + Rows(80));
  ASSERT_TRUE(JobsDone(1));
  EXPECT_EQ(board_->CountFrames(NET_CMD_JOB_CREATE), 1u);
  EXPECT_EQ(Zorn_PrnDataPrintedRows(), 160u);
  EXPECT_EQ(gJobProp.Height, 2u * 20 + 283);
  EXPECT_TRUE(Logged("sendlines:" + std::to_string(80 * 2 + 283 * 4) + "\n"));
  EXPECT_TRUE(Logged("PrintTmpPrnThread_MUL end\n"));
}

TEST_F(PrintDataServer, SeparateCopiesAreSeparateJobs) {
  Start(96);
  Push(Header(kZelk, 10, 4, 3) + Rows(40));
  ASSERT_TRUE(JobsDone(3));
  EXPECT_EQ(board_->CountFrames(NET_CMD_JOB_CREATE), 3u);
  EXPECT_EQ(Zorn_PrnDataPrintedRows(), 120u);
}

TEST_F(PrintDataServer, BadHeadersAreRefusedBeforeTheFileIsTouched) {
  Start(97);
  testenv::WriteFile("tmp.prt", "old");
  Push(Header(0x1234, 10, 4, 0) + Rows(40));               // unknown magic
  Push(Header(kZelk, 10, 0, 0));                            // no colours
  Push(Header(kZelk, 0, 4, 0));                             // no lines
  Push(Header(kZelk, 10, 4, 0).substr(0, 20));              // short header
  ASSERT_TRUE(WaitUntil([&] { return Logged("header of 20 bytes"); }));
  EXPECT_TRUE(Logged("print data refused: unknown magic 1234"));
  EXPECT_EQ(testenv::ReadFile("tmp.prt"), "old");
  EXPECT_EQ(board_->CountFrames(NET_CMD_JOB_CREATE), 0u);
}

TEST_F(PrintDataServer, PushMeetingAnotherJobIsRefused) {
  Start(98);
  JobProp job = testjob::Job(720, 720, 1600, 400, 10, 4, 4);
  API_InitPrinter();
  ASSERT_EQ(API_StartPrint(&job), 1);
  Push(Header(kZelk, 10, 4, 0) + Rows(40));
  ASSERT_TRUE(WaitUntil([&] { return Logged("print data refused: another job is printing"); }));
  EXPECT_FALSE(platform::FileExists("tmp.prt"));
  API_EndPrint();
  EXPECT_EQ(API_ClosePrint(), 1);
  EXPECT_EQ(board_->CountFrames(NET_CMD_JOB_CREATE), 1u);
}

}  // namespace
