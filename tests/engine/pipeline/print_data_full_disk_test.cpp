// The print-data server's stream file ./tmp.prt on a full disk: it grows
// while the print thread reads it, so it is written piece by piece, each
// write checked. A write the disk refuses ends the job as a failed one,
// with a log line naming the file and the reason, and the server takes the
// next job once there is room again. The same from an injected write
// failure, which needs no mounted file system.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
#include "platform/write_notice.h"
#include "tests/support/full_folder.h"
#include "tests/support/prn_header_bytes.h"
#include "tests/support/rip_socket.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "tests/support/write_failure.h"

namespace {

// A job of `rows` plane rows of 400 bytes (four colours, 720 dpi).
std::string FullDiskJob(uint32_t rows) {
  std::string job = testprn::HeaderBytes(720, 720, 400, rows / 4, 1600, 4, 4);
  for (uint32_t r = 0; r < rows; ++r) job += std::string(400, static_cast<char>(0x11 * (r % 15 + 1)));
  return job;
}

// The board and the print-data server for one case; the RIP pushes from
// `rip` to the port the server listens on.
class PrintDataWriteFailure : public ::testing::Test {
 protected:
  void StartServer(const char* boardAddress, size_t portOffset) {
    ScaleLinkTimingForTests(testenv::SlowFactor());
    Zorn_ScaleBoardJobTimingForTests(100);
    Zorn_ScalePrnDataTimingForTests(50);
    ResetWhiteFuncForTest();
    ResetSettingsForTest();
    uint8_t* raw = reinterpret_cast<uint8_t*>(&UI_CurSetting);
    raw[64] = 32;  // two heads
    raw[232] = 200;
    board_ = std::make_unique<simboard::SimBoard>(boardAddress);
    ASSERT_TRUE(board_->Start());
    UpdateIPAddr(board_->Address().c_str());
    InitLog();  // the system root, and so the log, is not on the failing disk
    port_ = testrip::StartPrintDataServer(27300, 100, portOffset, &server_);
    ASSERT_NE(port_, 0) << "no port of 27300-27399 to listen on";
  }
  void TearDown() override {
    Zorn_StopPrnDataServer();
    if (server_.joinable()) server_.join();
    if (board_) board_->Stop();
    Zorn_ScalePrnDataTimingForTests(1);
    ScaleLinkTimingForTests(1.0);
  }
  static bool Idle() { return GetReceiveState() == RECV_IDLE && gJobOpen.load() == 0; }
  static std::string Log() { return testenv::ReadFile(LogFilePath()); }

  // A job of 400 rows is cut off by the failing write: the failure is named
  // before the job ends as a failed one. Then `makeRoom` and a job of 40
  // rows prints whole.
  void ExpectFailedJobThenGoodOne(const char* rip, const std::function<void()>& makeRoom) {
    testrip::Push(rip, port_, FullDiskJob(400));  // the server stops reading at the failure
    ASSERT_TRUE(testenv::WaitUntil([&] { return Log().find("prn height error\n") != std::string::npos && Idle(); }));
    const std::string text = Log();
    const size_t named = text.find("print data: writing .\\tmp.prt failed (No space left on device)\n");
    ASSERT_NE(named, std::string::npos) << text;
    EXPECT_LT(named, text.find("prn height error\n"));
    EXPECT_EQ(text.find("prn recv ok\n"), std::string::npos);

    makeRoom();
    ASSERT_TRUE(testrip::Push(rip, port_, FullDiskJob(40)));
    ASSERT_TRUE(testenv::WaitUntil([&] { return Log().find("prn recv ok\n") != std::string::npos && Idle(); }));
    EXPECT_TRUE(testenv::WaitUntil([] { return Zorn_PrnDataPrintedRows() == 40u; }));
  }

  std::unique_ptr<simboard::SimBoard> board_;
  std::thread server_;
  uint16_t port_ = 0;
};

TEST_F(PrintDataWriteFailure, AFullDiskFailsTheJobAndTheNextJobPrints) {
  testenv::FullFolder full(testenv::TempDir() + "/work");
  if (!full.mounted()) GTEST_SKIP() << full.skipReason();
  ASSERT_EQ(::chdir(full.path().c_str()), 0);  // tmp.prt goes to the working folder
  StartServer("127.93.3.25", 0);
  // Room for the header and a few rows, not for the job.
  ASSERT_TRUE(full.Fill(8192));
  ExpectFailedJobThenGoodOne("127.93.3.1", [&] { full.Unfill(); });
}

// The same from a failing device on any machine (no mount needed): the
// write fails once the header and some rows are in.
TEST_F(PrintDataWriteFailure, AnInjectedWriteFailureFailsTheJobAndTheNextJobPrints) {
  StartServer("127.93.3.26", 50);
  testenv::WriteFailure failure("tmp.prt", testenv::WriteFailure::Step::Write, ENOSPC, 8192);
  ExpectFailedJobThenGoodOne("127.93.3.2", [&] { failure.Clear(); });
}

// A pushed job cut off by its stream file is told to the operator once a
// run, naming the file and the sender; the next such job only reaches the
// log.
TEST_F(PrintDataWriteFailure, AStreamFileThatFailsIsToldOnceARun) {
  std::vector<std::string> notices;
  std::mutex noticesMutex;
  platform::SetWriteNoticePresenter([&](const std::string& text) {
    std::lock_guard<std::mutex> guard(noticesMutex);
    notices.push_back(text);
  });
  StartServer("127.93.3.27", 25);
  testenv::WriteFailure failure("tmp.prt", testenv::WriteFailure::Step::Write, ENOSPC, 8192);
  auto failedJobs = [] {
    const std::string text = Log();
    size_t count = 0;
    for (size_t at = text.find("prn height error\n"); at != std::string::npos; at = text.find("prn height error\n", at + 1))
      ++count;
    return count;
  };
  for (size_t job = 1; job <= 2; ++job) {
    testrip::Push("127.93.3.3", port_, FullDiskJob(400));
    ASSERT_TRUE(testenv::WaitUntil([&] { return failedJobs() == job && Idle(); })) << job;
  }
  platform::SetWriteNoticePresenter(nullptr);
  ASSERT_EQ(notices.size(), 1u);
  const std::string head = "推送的打印作业已取消：文件\n" + testenv::TempDir() +
                           "/tmp.prt\n无法写入（No space left on device）。\n来自 127.0.0.1:";
  EXPECT_EQ(notices[0].rfind(head, 0), 0u) << notices[0];
  const std::string tail = " 的作业需要重新发送。";
  EXPECT_EQ(notices[0].substr(notices[0].size() - tail.size()), tail) << notices[0];
}

}  // namespace
