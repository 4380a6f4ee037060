// The print-data server against a plain TCP client and the simulated board:
// a whole stream, a short one, stacked and separate copies, refused headers
// and a push that meets another job.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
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
#include "platform/message.h"
#include "platform/paths.h"
#include "tests/support/log_lines.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

namespace {

// The 48-byte job header as a RIP writes it: little-endian words at the
// offsets of the file format's table.
struct HeaderFields {
  uint32_t magic, xdpi, ydpi, bytesPerLine, height, width;
  uint16_t colors;
  uint32_t reserved;
};
std::string RawHeader(const HeaderFields& f) {
  std::string s(48, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
  };
  put32(0, f.magic);
  put32(4, f.xdpi);
  put32(8, f.ydpi);
  put32(12, f.bytesPerLine);
  put32(16, f.height);
  put32(20, f.width);
  s[28] = static_cast<char>(f.colors);
  s[30] = 2;  // bits
  put32(32, 4);
  put32(40, f.reserved);
  return s;
}

std::string Header(uint32_t magic, uint32_t height, uint16_t colors, uint32_t reserved, uint32_t ydpi = 720) {
  return RawHeader({magic, 720, ydpi, 400, height, 1600, colors, reserved});
}
constexpr uint32_t kZelk = 0x6B6C657A;

std::string Rows(uint32_t n) {
  std::string s;
  s.reserve(size_t{n} * 400);
  for (uint32_t r = 0; r < n; ++r) s += std::string(400, static_cast<char>(0x11 * (r % 15 + 1)));
  return s;
}

// A liveness bound: generous for a loaded, sanitized machine; passing
// tests return as soon as the condition holds.
constexpr int kLivenessMs = 60000;

bool WaitUntil(const std::function<bool()>& pred, int ms = kLivenessMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms * testenv::SlowFactor());
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return pred();
}

// A RIP's socket backend: connects to the print-data port on loopback.
int Connect(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// The server has closed the connection (its end, or a reset when it
// closed with bytes unread).
bool ClosedByServer(int fd) {
  char c;
  const ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT);
  return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// Peers of a connect flood from this host: each sends a few bytes, or
// none, right after its connect and nothing more.
class Peers final {
 public:
  explicit Peers(uint16_t port) : port_(port) {}
  ~Peers() {
    for (int fd : fds_) ::close(fd);
  }
  Peers(const Peers&) = delete;
  Peers& operator=(const Peers&) = delete;

  bool Add(size_t n, const std::string& bytes = {}) {
    for (size_t i = 0; i < n; ++i) {
      const int fd = Connect(port_);
      if (fd < 0) return false;
      fds_.push_back(fd);
      if (!SendAll(fd, bytes)) return false;
    }
    return true;
  }
  // One peer at a time, each once the server has taken the one before
  // (into a slot, or closing another to make room): the listen queue is
  // short, and a full one would hold the next connects back by seconds.
  bool AddTaken(size_t n, const std::string& bytes = {}) {
    for (size_t i = 0; i < n; ++i) {
      const size_t before = Zorn_PrnDataPendingConnections() + Closed();
      if (!Add(1, bytes) || !WaitUntil([&] { return Zorn_PrnDataPendingConnections() + Closed() > before; }))
        return false;
    }
    return true;
  }
  size_t Closed() const {
    size_t n = 0;
    for (int fd : fds_) n += ClosedByServer(fd) ? 1 : 0;
    return n;
  }
  size_t size() const { return fds_.size(); }
  int fd(size_t i) const { return fds_[i]; }

 private:
  uint16_t port_;
  std::vector<int> fds_;
};

// Holds the server before its next wait for connections and header bytes
// until the end of the scope, so that what the test does meanwhile reaches
// the server in one turn.
class ServerPaused final {
 public:
  ServerPaused() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      reached_ = false;
      released_ = false;
    }
    Zorn_SetPrnDataWaitHookForTests(&Hook);
  }
  ~ServerPaused() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
    Zorn_SetPrnDataWaitHookForTests(nullptr);
  }
  ServerPaused(const ServerPaused&) = delete;
  ServerPaused& operator=(const ServerPaused&) = delete;

  // The server has come to its wait (it does within its accept wait).
  bool Reached() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, testenv::kLiveness * testenv::SlowFactor(), [] { return reached_; });
  }

 private:
  static void Hook() {
    std::unique_lock<std::mutex> lock(mutex_);
    reached_ = true;
    changed_.notify_all();
    changed_.wait(lock, [] { return released_; });
  }
  static inline std::mutex mutex_;
  static inline std::condition_variable changed_;
  static inline bool reached_ = false;
  static inline bool released_ = false;
};

class PrintDataServer : public ::testing::Test {
 protected:
  // Each test uses a board address of its own; the server listens on a
  // port the system chooses.
  // The board link keeps its standard waits unless a test needs the abort
  // path's long waits shortened: a loaded machine answers late, not never.
  void Start(int k, uint32_t timingDivisor = 50, double linkScale = 1.0) {
    StartAt("127.0.1" + std::to_string(k) + ".25", timingDivisor, linkScale);
  }
  // `port` 0: the print-data port the system chooses.
  void StartAt(const std::string& boardAddress, uint32_t timingDivisor = 50, double linkScale = 1.0,
               uint16_t port = 0) {
    ScaleLinkTimingForTests(linkScale * testenv::SlowFactor());
    Zorn_ScaleBoardJobTimingForTests(100);
    Zorn_ScalePrnDataTimingForTests(timingDivisor);
    ResetWhiteFuncForTest();
    ResetSettingsForTest();
    uint8_t* raw = reinterpret_cast<uint8_t*>(&UI_CurSetting);
    raw[64] = 32;  // two heads
    raw[232] = 200;
    raw[105] = 0;
    board_.reset(new simboard::SimBoard(boardAddress));
    ASSERT_TRUE(board_->Start());
    UpdateIPAddr(board_->Address().c_str());
    InitLog();
    gPrnDataPort.store(port);
    server_ = std::thread(GetPrnDataThread);
    ASSERT_TRUE(WaitUntil([] { return Zorn_PrnDataServerListening(); }));
    port_ = Zorn_PrnDataServerPort();
    ASSERT_NE(port_, 0);
  }
  void TearDown() override {
    StopServer();
    Zorn_ScalePrnDataTimingForTests(1);
    ScaleLinkTimingForTests(1.0);
  }
  // Sends the bytes and closes, as a RIP does; false when the connect or a
  // send failed.
  bool Push(const std::string& bytes) {
    const int fd = Connect(port_);
    if (fd < 0) return false;
    const bool sent = SendAll(fd, bytes);
    ::close(fd);
    return sent;
  }
  bool Idle() {
    return GetReceiveState() == RECV_IDLE && UiStatusFlags[2].load() == 0 && !platform::FileExists("tmp.prt") &&
           gJobOpen.load() == 0;
  }
  bool JobsDone(size_t ends) {
    return WaitUntil([&] {
      // A cancelled job may end without PRINT_END (the board confirmed the
      // stop first), so a job counts by its JOB_CREATE (a resend once) once
      // all is idle.
      return board_->CountCommandsIgnoringResends(NET_CMD_JOB_CREATE) >= ends && Idle();
    });
  }
  // Stops the server and waits for it: the counts of its folded lines are
  // then in the log.
  void StopServer() {
    Zorn_StopPrnDataServer();
    if (server_.joinable()) server_.join();
  }
  std::string Log() { return testenv::ReadFile(LogFilePath()); }
  bool Logged(const std::string& s) { return Log().find(s) != std::string::npos; }

  std::unique_ptr<simboard::SimBoard> board_;
  std::thread server_;
  uint16_t port_ = 0;
};

TEST_F(PrintDataServer, WholeStreamPrintsOneCopy) {
  Start(93);
  ASSERT_TRUE(Push(Header(kZelk, 100, 4, 0) + Rows(400)));
  ASSERT_TRUE(JobsDone(1));
  EXPECT_EQ(board_->CountCommandsIgnoringResends(NET_CMD_JOB_CREATE), 1u);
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
  ASSERT_TRUE(Push(Header(kZelk, 100, 4, 0) + Rows(350)));
  ASSERT_TRUE(JobsDone(1));
  EXPECT_TRUE(Logged("prn height error\n"));
  EXPECT_TRUE(Logged("AbortPrint end\n"));
  EXPECT_TRUE(Logged("CANCEL_STATUS:StartPrint flag==2\n"));
  EXPECT_LE(Zorn_PrnDataPrintedRows(), 350u);
  // The server takes the next job.
  ASSERT_TRUE(Push(Header(kZelk, 10, 4, 0) + Rows(40)));
  ASSERT_TRUE(JobsDone(2));
  EXPECT_EQ(Zorn_PrnDataPrintedRows(), 40u);
}

TEST_F(PrintDataServer, StackedCopiesAreOneJobWithGapLines) {
  Start(95);
  // Two copies, 10 mm gap, stacked, at 720 lines per inch: 283 gap lines.
  ASSERT_TRUE(Push(Header(kZelk, 20, 4, 0x80640002u) + Rows(80)));
  ASSERT_TRUE(JobsDone(1));
  EXPECT_EQ(board_->CountCommandsIgnoringResends(NET_CMD_JOB_CREATE), 1u);
  EXPECT_EQ(Zorn_PrnDataPrintedRows(), 160u);
  EXPECT_EQ(gJobProp.Height, 2u * 20 + 283);
  EXPECT_TRUE(Logged("sendlines:" + std::to_string(80 * 2 + 283 * 4) + "\n"));
  EXPECT_TRUE(Logged("PrintTmpPrnThread_MUL end\n"));
}

TEST_F(PrintDataServer, SeparateCopiesAreSeparateJobs) {
  Start(96);
  ASSERT_TRUE(Push(Header(kZelk, 10, 4, 3) + Rows(40)));
  ASSERT_TRUE(JobsDone(3));
  EXPECT_EQ(board_->CountCommandsIgnoringResends(NET_CMD_JOB_CREATE), 3u);
  EXPECT_EQ(Zorn_PrnDataPrintedRows(), 120u);
}

TEST_F(PrintDataServer, BadHeadersAreRefusedBeforeTheFileIsTouched) {
  Start(97);
  testenv::WriteFile("tmp.prt", "old");
  struct Case {
    std::string bytes;
    std::string logged;
  };
  const Case cases[] = {
      {Header(0x1234, 10, 4, 0) + Rows(40), "print data refused: unknown magic 1234"},
      {Header(kZelk, 10, 0, 0), "print data refused: bad job header (fault 1,"},
      {Header(kZelk, 0, 4, 0), "print data refused: bad job header (fault 5,"},
      {Header(kZelk, 10, 4, 0).substr(0, 20), "print data refused: header of 20 bytes"},
      // Counts above 2^31 are logged as the unsigned numbers they are.
      {Header(kZelk, 0x90000000u, 0, 0), "Height:2415919104 Width:1600"},
      // Nine stacked copies of 2^29 rows do not fit the job's 32-bit height.
      {Header(kZelk, 0x20000000u, 4, 0x80000009u),
       "print data refused: 9 stacked copies of 536870912 rows make 4831838208 rows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    Push(c.bytes);  // the server may close before a refused stream is all sent
    EXPECT_TRUE(WaitUntil([&] { return Logged(c.logged); }));
  }
  EXPECT_EQ(testenv::ReadFile("tmp.prt"), "old");
  EXPECT_EQ(board_->CountCommandsIgnoringResends(NET_CMD_JOB_CREATE), 0u);
}

TEST_F(PrintDataServer, PushMeetingAnotherJobIsRefused) {
  Start(98);
  JobProp job = testjob::Job(720, 720, 1600, 400, 10, 4, 4);
  API_InitPrinter();
  ASSERT_EQ(API_StartPrint(&job), 1);
  ASSERT_TRUE(Push(Header(kZelk, 10, 4, 0) + Rows(40)));
  ASSERT_TRUE(WaitUntil([&] { return Logged("print data refused: another job is printing"); }));
  EXPECT_FALSE(platform::FileExists("tmp.prt"));
  API_EndPrint();
  EXPECT_EQ(API_ClosePrint(), 1);
  EXPECT_EQ(board_->CountCommandsIgnoringResends(NET_CMD_JOB_CREATE), 1u);
}

// A stream that ends short ends the whole pushed job: the copies after the
// cancelled one would print the same truncated rows as finished jobs.
TEST_F(PrintDataServer, ShortStreamEndsEveryCopy) {
  Start(80);
  ASSERT_TRUE(Push(Header(kZelk, 100, 4, 3) + Rows(350)));  // three separate copies
  ASSERT_TRUE(JobsDone(1));
  EXPECT_EQ(board_->CountCommandsIgnoringResends(NET_CMD_JOB_CREATE), 1u);
  EXPECT_TRUE(Logged("prn height error\n"));
  EXPECT_TRUE(Logged("print data: the stream ended short, 2 further copies not printed\n"));
  EXPECT_LE(Zorn_PrnDataPrintedRows(), 350u);
}

// A RIP that closes its stream mid-job against a board that never confirms
// the stop: the stop wait ends the job on this side, the operator is told
// once, and the server takes the next stream, which prints whole.
TEST_F(PrintDataServer, UnconfirmedStopEndsThePushedJobAndTheNextStreamPrints) {
  StartAt("127.82.4.25", 50, 0.01);
  RestoreLinkDeadlinesForTests();  // the board answers; only the stop goes unconfirmed
  board_->SetConfirmsStops(false);
  ASSERT_TRUE(Push(Header(kZelk, 100, 4, 0) + Rows(350)));
  ASSERT_TRUE(JobsDone(1));
  EXPECT_TRUE(Logged("prn height error\n"));
  EXPECT_GE(board_->CountFrames(NET_CMD_DEBUG, NET_DEBUG_STOP), 1u);
  const std::string log = Log();
  const std::string line = "stop not confirmed by the board";
  ASSERT_NE(log.find(line), std::string::npos);
  EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "one line";
  ASSERT_EQ(testenv::Messages().size(), 1u);
  EXPECT_EQ(testenv::Messages()[0].text, "主板没有确认停止，作业已在电脑端结束，请检查打印机。");
  EXPECT_EQ(g_sock.sock.load(), kNoSocket);
  EXPECT_EQ(g_sock.TxDone.load(), 1);

  testenv::ClearMessages();
  ASSERT_TRUE(Push(Header(kZelk, 10, 4, 0) + Rows(40)));
  ASSERT_TRUE(JobsDone(2));
  EXPECT_TRUE(WaitUntil([&] { return board_->CountCommandsIgnoringResends(NET_CMD_PRINT_END) == 1; }));
  EXPECT_EQ(Zorn_PrnDataPrintedRows(), 40u);
  EXPECT_TRUE(testenv::Messages().empty());
}

// 65,535 separate copies, ended by the operator's abort (from a thread of
// its own, as the window's button) or by the server's stop.
class PushedJobEnd : public PrintDataServer {
 protected:
  void StartManyCopies(int k) {
    Start(k, 50, 0.2);
    ASSERT_TRUE(Push(Header(kZelk, 10, 4, 0xFFFF) + Rows(40)));
    ASSERT_TRUE(WaitUntil([&] { return board_->CountCommandsIgnoringResends(NET_CMD_JOB_CREATE) >= 2; }));
  }
};

TEST_F(PushedJobEnd, AbortEndsTheRemainingCopies) {
  StartManyCopies(81);
  std::thread([] { API_AbortPrint(); }).join();
  ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
  const size_t jobs = board_->CountCommandsIgnoringResends(NET_CMD_JOB_CREATE);
  EXPECT_LT(jobs, 0xFFFFu);
  EXPECT_TRUE(Logged("print data: the job was cancelled, "));
  // The server takes the next stream, and only that one prints.
  ASSERT_TRUE(Push(Header(kZelk, 10, 4, 0) + Rows(40)));
  ASSERT_TRUE(JobsDone(jobs + 1));
  EXPECT_EQ(board_->CountCommandsIgnoringResends(NET_CMD_JOB_CREATE), jobs + 1);
}

TEST_F(PushedJobEnd, StopEndsTheRunningCopyAndReturns) {
  StartManyCopies(82);
  Zorn_StopPrnDataServer();
  auto joined = std::async(std::launch::async, [&] { server_.join(); });
  ASSERT_EQ(joined.wait_for(std::chrono::milliseconds(kLivenessMs * testenv::SlowFactor())),
            std::future_status::ready);
  EXPECT_TRUE(Idle());
  EXPECT_LT(board_->CountCommandsIgnoringResends(NET_CMD_JOB_CREATE), 0xFFFFu);
  EXPECT_TRUE(Logged("print data: server stopping, pushed job aborted\n"));
  EXPECT_TRUE(Logged("get data end\n"));
}

// tmp.prt is made afresh: a link of that name is replaced, never followed;
// a folder in its place drops only that stream.
TEST_F(PrintDataServer, TmpFileIsMadeFreshAndOneThatCannotBeDropsOnlyItsStream) {
  Start(83);
  testenv::WriteFile("victim", "keep");
  ASSERT_EQ(::symlink("victim", "tmp.prt"), 0);
  ASSERT_TRUE(Push(Header(kZelk, 10, 4, 0) + Rows(40)));
  ASSERT_TRUE(JobsDone(1));
  EXPECT_EQ(testenv::ReadFile("victim"), "keep");
  EXPECT_EQ(Zorn_PrnDataPrintedRows(), 40u);

  ASSERT_EQ(::mkdir("tmp.prt", 0755), 0);
  Push(Header(kZelk, 10, 4, 0) + Rows(40));
  ASSERT_TRUE(WaitUntil([&] { return Logged("print data: .\\tmp.prt cannot be created (File exists), connection from 127.0.0.1:"); }));
  ASSERT_EQ(::rmdir("tmp.prt"), 0);
  ASSERT_TRUE(Push(Header(kZelk, 10, 4, 0) + Rows(40)));
  ASSERT_TRUE(JobsDone(2));
  EXPECT_EQ(board_->CountCommandsIgnoringResends(NET_CMD_JOB_CREATE), 2u);
  EXPECT_EQ(Zorn_PrnDataPrintedRows(), 40u);
}

// A full disk, stood for by a file-size limit on this process: a write past
// it fails with EFBIG (its signal ignored), which touches nothing outside
// the test. The error is named before the cancel.
TEST_F(PrintDataServer, FailedWriteOfTheTmpFileIsNamedBeforeTheCancel) {
  Start(84);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  // Room for the log to grow by 2 MB; tmp.prt would take 16 MB.
  rlimit small = old;
  small.rlim_cur = Log().size() + (2u << 20);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  Push(Header(kZelk, 10000, 4, 0) + Rows(40000));  // the server stops reading at the failure
  const bool done = JobsDone(1);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_TRUE(done);
  const std::string log = Log();
  const size_t named = log.find("print data: writing .\\tmp.prt failed (File too large)\n");
  ASSERT_NE(named, std::string::npos);
  EXPECT_LT(named, log.find("prn height error\n"));
  EXPECT_TRUE(Logged("CANCEL_STATUS:StartPrint flag==2\n"));
}

// A sender that trickles a byte at a time never completes a row within the
// wait: its job is cancelled and the next RIP prints.
TEST_F(PrintDataServer, TricklingSenderIsDroppedAndTheNextRipPrints) {
  Start(85);
  const int fd = Connect(port_);
  ASSERT_GE(fd, 0);
  std::atomic<bool> stop{false};
  std::thread trickle([&] {
    if (!SendAll(fd, Header(kZelk, 100, 4, 0) + Rows(10))) return;
    while (!stop.load() && SendAll(fd, std::string(1, '\x55')))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  });
  const bool dropped = WaitUntil([&] { return Logged("print data: no whole row from 127.0.0.1:"); });
  const bool done = JobsDone(1);
  stop.store(true);
  trickle.join();
  ::close(fd);
  ASSERT_TRUE(dropped);
  ASSERT_TRUE(done);
  EXPECT_TRUE(Logged("prn height error\n"));
  ASSERT_TRUE(Push(Header(kZelk, 10, 4, 0) + Rows(40)));
  ASSERT_TRUE(JobsDone(2));
  EXPECT_EQ(Zorn_PrnDataPrintedRows(), 40u);
}

// Connections that send no header wait side by side: a RIP behind six of
// them is served while they still wait (the standard header wait runs
// here), and each is closed when its own wait ends.
TEST_F(PrintDataServer, SilentConnectionsDoNotHoldBackTheNextRip) {
  Start(86, 1);
  int silent[6];
  for (int& fd : silent) {
    fd = Connect(port_);
    ASSERT_GE(fd, 0);
  }
  ASSERT_TRUE(Push(Header(kZelk, 10, 4, 0) + Rows(40)));
  ASSERT_TRUE(WaitUntil([&] { return board_->CountCommandsIgnoringResends(NET_CMD_JOB_CREATE) >= 1; }));
  int open = 0;
  for (int fd : silent) open += ClosedByServer(fd) ? 0 : 1;
  EXPECT_GT(open, 0);
  EXPECT_TRUE(WaitUntil([&] {
    for (int fd : silent)
      if (!ClosedByServer(fd)) return false;
    return true;
  }));
  for (int fd : silent) ::close(fd);
  ASSERT_TRUE(JobsDone(1));
  StopServer();
  EXPECT_EQ(testenv::CountLogged(Log(), "print data: no header from 127.0.0.1 within 3000 ms, connection closed").times,
            6u);
}

// Sixteen connections that send nothing hold every waiting slot; a RIP's
// job that comes then still prints (the standard header wait runs here),
// and the connection that made room for it is named in the log.
TEST_F(PrintDataServer, IdleConnectionsInEverySlotDoNotKeepARipOut) {
  StartAt("127.84.1.25", 1, 1.0);
  std::vector<int> idle;
  for (int i = 0; i < 16; ++i) {
    idle.push_back(Connect(port_));
    ASSERT_GE(idle.back(), 0);
  }
  ASSERT_TRUE(WaitUntil([] { return Zorn_PrnDataPendingConnections() == 16; }));
  ASSERT_TRUE(Push(Header(kZelk, 10, 4, 0) + Rows(40)));
  const bool printed = JobsDone(1);
  for (int fd : idle) ::close(fd);
  ASSERT_TRUE(printed);
  EXPECT_EQ(Zorn_PrnDataPrintedRows(), 40u);
  EXPECT_TRUE(Logged(
      "print data: connection from 127.0.0.1 closed for want of a slot (16 connections wait for their header)\n"));
  EXPECT_FALSE(Logged("print data refused: 16 connections"));
}

// A connect flood of silent and one-byte peers while a RIP sends its header
// in three pieces: in each pause a flood round fills every slot and more,
// the peers that have sent the fewest header bytes make room, never the
// RIP, and its job prints.
TEST_F(PrintDataServer, AFloodDuringAHeaderLeavesTheRipItsSlot) {
  StartAt("127.84.6.25", 1);  // the standard header wait, which the three pieces keep within
  const std::string job = Header(kZelk, 10, 4, 0) + Rows(40);
  const int rip = Connect(port_);
  ASSERT_GE(rip, 0);
  Peers flood(port_);
  size_t sent = 0;
  for (const size_t end : {size_t{20}, size_t{40}}) {
    ASSERT_TRUE(SendAll(rip, job.substr(sent, end - sent)));
    sent = end;
    for (int i = 0; i < 12; ++i) {
      ASSERT_TRUE(flood.AddTaken(1));
      ASSERT_TRUE(flood.AddTaken(1, "\x01"));
    }
  }
  EXPECT_GE(flood.Closed(), 48u - 15u);
  ASSERT_TRUE(SendAll(rip, job.substr(sent)));
  ::close(rip);
  ASSERT_TRUE(JobsDone(1));
  EXPECT_EQ(Zorn_PrnDataPrintedRows(), 40u);
  EXPECT_GE(board_->CountFrames(NET_CMD_SWATH_CREATE), 1u) << "the job reached the board";
}

// Every slot is held and headers complete in the very turn in which a
// newcomer needs a slot: a complete header is never closed to make room.
// Among silent peers the longest-waiting one makes room; when every slot
// holds a complete header the newcomer waits in the listen queue until
// they have been served (fifteen refused, the RIP's job printed).
TEST_F(PrintDataServer, AHeaderCompletedAsTheSlotsFillIsServed) {
  StartAt("127.84.7.25", 1);
  const std::string job = Header(kZelk, 10, 4, 0) + Rows(40);
  const std::string unknown = Header(0x1234, 10, 4, 0);
  const struct {
    const char* name;
    size_t refusedBefore, silentAfter;  // headers a byte short ahead of the RIP, silent peers behind it
  } cases[] = {
      {"a RIP among silent peers", 0, 15},
      {"every slot a header", 15, 0},
  };
  size_t jobs = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WaitUntil([] { return Zorn_PrnDataPendingConnections() == 0; }));
    Peers refused(port_);
    ASSERT_TRUE(refused.AddTaken(c.refusedBefore, unknown.substr(0, kPrnHeaderBytes - 1)));
    Peers ripPeer(port_);
    ASSERT_TRUE(ripPeer.AddTaken(1, job.substr(0, kPrnHeaderBytes - 1)));
    const int rip = ripPeer.fd(0);
    Peers silent(port_);
    ASSERT_TRUE(silent.AddTaken(c.silentAfter));
    ASSERT_EQ(Zorn_PrnDataPendingConnections(), 16u);
    Peers newcomer(port_);
    {
      ServerPaused paused;
      ASSERT_TRUE(paused.Reached());
      for (size_t i = 0; i < refused.size(); ++i)
        ASSERT_TRUE(SendAll(refused.fd(i), unknown.substr(kPrnHeaderBytes - 1)));
      ASSERT_TRUE(SendAll(rip, job.substr(kPrnHeaderBytes - 1)));
      ASSERT_TRUE(newcomer.Add(1));
    }
    ::shutdown(rip, SHUT_WR);  // the RIP's stream ends
    ASSERT_TRUE(JobsDone(++jobs));
    EXPECT_EQ(Zorn_PrnDataPrintedRows(), 40u);
    if (c.silentAfter > 0) {
      EXPECT_TRUE(ClosedByServer(silent.fd(0))) << "the longest-waiting silent peer made room";
    }
    // Taken, the newcomer is closed at the end of its header wait.
    EXPECT_TRUE(WaitUntil([&] { return ClosedByServer(newcomer.fd(0)); }));
  }
  StopServer();
  EXPECT_EQ(testenv::CountLogged(Log(), "print data refused: unknown magic 1234").times, 15u);
}

// A flood of refused connections from one host: each kind of refusal is
// written when it first comes and then counted until its fold interval
// ends, so the lines do not grow with the connections, and the counts add
// up to every connection. The interval is as long as the liveness bound
// here, so however slowly a loaded machine serves the flood it falls into
// one interval: a first line and one count line.
TEST_F(PrintDataServer, RefusalFloodIsFoldedIntoCountedLines) {
  constexpr auto kIntervalMs = static_cast<uint32_t>(std::chrono::milliseconds(testenv::kLiveness).count());
  const testenv::LogLimits limits(0, kIntervalMs);
  StartAt("127.84.8.25");
  constexpr size_t kPeers = 150;
  const struct {
    const char* name;
    std::string bytes;
    const char* line;
  } cases[] = {
      {"a part of a header", Header(kZelk, 10, 4, 0).substr(0, 20),
       "print data refused: header of 20 bytes from 127.0.0.1"},
      {"an unknown magic", Header(0x1234, 10, 4, 0), "print data refused: the header from 127.0.0.1, connection closed"},
  };
  for (const auto& c : cases) {
    for (size_t i = 0; i < kPeers; ++i) {
      Peers peer(port_);
      ASSERT_TRUE(peer.Add(1, c.bytes));
      ::shutdown(peer.fd(0), SHUT_WR);
      ASSERT_TRUE(WaitUntil([&] { return ClosedByServer(peer.fd(0)); }));
    }
  }
  StopServer();
  const std::string log = Log();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const testenv::LoggedCount count = testenv::CountLogged(log, cases[i].line);
    EXPECT_EQ(count.times, kPeers);
    EXPECT_EQ(count.lines, 2u) << "the first refusal, then one line with the count of the others";
  }
  EXPECT_EQ(testenv::CountLogged(log, "print data refused: unknown magic 1234").times, kPeers);
}

// The operator is away: every box the hook is asked to show stays open
// until the test lets it go, as a message box nobody answers.
class UnansweredBoxes final {
 public:
  UnansweredBoxes() {
    platform::SetMessageHook([this](const std::string& text, const std::string&) {
      std::unique_lock<std::mutex> lock(mutex_);
      shown_.push_back(text);
      changed_.notify_all();
      changed_.wait(lock, [this] { return answered_; });
    });
  }
  ~UnansweredBoxes() {
    Answer();
    WaitUntil([] { return platform::NoWaitMessagesIdle(); });
    platform::SetMessageHook(nullptr);
  }
  void Answer() {
    std::lock_guard<std::mutex> lock(mutex_);
    answered_ = true;
    changed_.notify_all();
  }
  std::vector<std::string> Shown() {
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> shown_;
  bool answered_ = false;
};

// A pushed job the engine refuses never holds the port: its box is shown
// without any engine thread waiting on it, the next refusal counts into
// that box, and a good job pushed right behind them prints while nobody
// has answered.
TEST_F(PrintDataServer, RefusedJobsDoNotHoldThePortWhileTheirBoxIsOpen) {
  StartAt("127.84.2.25", 50, 1.0);
  UnansweredBoxes boxes;
  // 300 lines per inch: not a resolution the job start takes.
  ASSERT_TRUE(Push(RawHeader({kZelk, 720, 300, 400, 10, 1600, 4, 0}) + Rows(40)));
  // A crafted record whose buffers exceed what a job may take.
  ASSERT_TRUE(Push(RawHeader({kZelk, 720, 2880, 32500, 10, 130000, 6, 0}) + Rows(40)));
  ASSERT_TRUE(Push(Header(kZelk, 10, 4, 0) + Rows(40)));
  ASSERT_TRUE(WaitUntil([&] { return Zorn_PrnDataPrintedRows() == 40u && Idle() && Logged("prn recv ok\n"); }));
  EXPECT_GE(board_->CountFrames(NET_CMD_SWATH_CREATE), 1u) << "the good job reached the board";
  EXPECT_EQ(boxes.Shown().size(), 1u) << "one box at a time";
  const std::string log = Log();
  size_t named = 0;
  for (size_t at = 0; (at = log.find("print data refused: StartPrint refused the job from 127.0.0.1:", at)) !=
                      std::string::npos;
       ++at)
    ++named;
  EXPECT_EQ(named, 2u);
  // Answered, the box is followed by one for the refusal that came while
  // it was open, with the count.
  boxes.Answer();
  ASSERT_TRUE(WaitUntil([] { return platform::NoWaitMessagesIdle(); }));
  const auto shown = boxes.Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].rfind("Memory Fail\n\n", 0), 0u) << shown[1];
  EXPECT_NE(shown[1].find(" 1 "), std::string::npos) << shown[1];
}

// A pushed job whose stop the board never confirms ends on the PC, and the
// box that tells the operator so holds no thread of the port either: the
// next job prints while nobody has answered it.
TEST_F(PrintDataServer, AnUnconfirmedStopsBoxDoesNotHoldThePort) {
  StartAt("127.84.5.25", 50, 0.01);
  RestoreLinkDeadlinesForTests();
  board_->SetConfirmsStops(false);
  UnansweredBoxes boxes;
  ASSERT_TRUE(Push(Header(kZelk, 100, 4, 0) + Rows(350)));
  ASSERT_TRUE(JobsDone(1));
  ASSERT_TRUE(WaitUntil([&] { return boxes.Shown().size() == 1u; }));
  EXPECT_EQ(boxes.Shown()[0], "主板没有确认停止，作业已在电脑端结束，请检查打印机。");
  ASSERT_TRUE(Push(Header(kZelk, 10, 4, 0) + Rows(40)));
  ASSERT_TRUE(JobsDone(2));
  EXPECT_TRUE(WaitUntil([&] { return board_->CountCommandsIgnoringResends(NET_CMD_PRINT_END) == 1; }));
  EXPECT_EQ(Zorn_PrnDataPrintedRows(), 40u);
  EXPECT_EQ(boxes.Shown().size(), 1u);
}

// A field of /proc/self/status in kB.
long StatusKb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, key.size() + 1, key + ":") == 0) return std::stol(line.substr(key.size() + 1));
  return -1;
}

// A crafted header, or a job above the size limit, is refused at its start
// before its buffers exist: the process's peak resident memory grows by
// less than 64 MB, and the peer is named.
TEST_F(PrintDataServer, OversizedJobIsRefusedBeforeItsBuffersExist) {
  Start(87);
  struct Case {
    const char* name;
    std::string header;
    const char* maxJobMb;  // LUMORA_MAX_JOB_MB, or null
  };
  const Case cases[] = {
      // A crafted record of 130,000 dots and six planes at 720 x 2880 dpi:
      // about 3.9 GB of buffers, beyond what any machine's job needs.
      {"crafted header", RawHeader({kZelk, 720, 2880, 32500, 10, 130000, 6, 0}), nullptr},
      // The widest record the job start takes: 290,000 dots, three planes.
      {"widest header", RawHeader({kZelk, 720, 2880, 72500, 10, 290000, 3, 0}), nullptr},
      // An everyday job under a limit set below it.
      {"limit from the environment", Header(kZelk, 10, 4, 0), "1"},
  };
  size_t refused = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.maxJobMb) ::setenv("LUMORA_MAX_JOB_MB", c.maxJobMb, 1);
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from now
    const long before = StatusKb("VmRSS");
    Push(c.header + Rows(40));
    ++refused;
    const bool done = WaitUntil([&] {
      // The log is read only once all is idle: a sanitized build keeps the
      // memory of every read for a while, and a read at each look would
      // count this loop's reads, not the job's buffers, in the peak.
      if (!Idle()) return false;
      const std::string log = Log();
      size_t n = 0;
      for (size_t at = 0; (at = log.find("IDLE_STATUS:StartPrint error", at)) != std::string::npos; ++at) ++n;
      return n >= refused;
    });
    const long peak = StatusKb("VmHWM");
    ::unsetenv("LUMORA_MAX_JOB_MB");
    if (!testenv::ThreadSanitized()) {
      EXPECT_LT(peak - before, 64 * 1024);
    }
    ASSERT_TRUE(done);
    EXPECT_TRUE(Logged("print data refused: the job from 127.0.0.1:"));
    EXPECT_TRUE(Logged("more than the "));
    // The box of a pushed job is shown without the print thread waiting.
    ASSERT_TRUE(WaitUntil([] { return platform::NoWaitMessagesIdle() && !testenv::Messages().empty(); }));
    EXPECT_EQ(testenv::Messages().back().text, "Memory Fail");
  }
  // Without the lowered limit the everyday job prints: the first job the
  // board hears of.
  ASSERT_TRUE(Push(Header(kZelk, 10, 4, 0) + Rows(40)));
  ASSERT_TRUE(JobsDone(1));
  EXPECT_EQ(board_->CountCommandsIgnoringResends(NET_CMD_JOB_CREATE), 1u);
  EXPECT_EQ(Zorn_PrnDataPrintedRows(), 40u);
}

}  // namespace
