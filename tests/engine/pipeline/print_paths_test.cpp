// One small job three ways: through the exported functions, as a print
// file, and pushed to the print-data port. The board receives the same
// swath stream each time.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/print_data_server.h"
#include "engine/pipeline/prn_file.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "platform/paths.h"
#include "tests/support/sim_board.h"
#include "tests/support/sim_swath.h"
#include "tests/support/test_env.h"

// C-linkage entry that takes one plane line of len bytes; the API path below expects each call to
// return the full 400 bytes.
extern "C" int32_t PrintALine(const unsigned char* plane, int32_t len);

namespace {

// Job shape shared by all three paths: 50 lines of 4 colour planes, 400 bytes a plane; 1600 dots
// at two bits each fill exactly 1600 x 2 / 8 = 400 bytes.
constexpr uint32_t kPathH = 50, kPathC = 4, kPathBpl = 400, kPathW = 1600;

// Builds the 48-byte native header with words stored low byte first; bytes never written stay
// zero, so paper width, vsd mode and the reserved word are all 0, as in the API record below.
std::string PathHeader() {
  std::string s(48, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
  };
  std::memcpy(&s[0], "zelk", 4);
  put32(4, 720);
  put32(8, 720);
  put32(12, kPathBpl);
  put32(16, kPathH);
  put32(20, kPathW);
  s[28] = static_cast<char>(kPathC);
  s[30] = 2;
  put32(32, 4);
  return s;
}

// Fixed seed 11 makes every call return the same 50 x 4 x 400 = 80,000 bytes, about a third of
// them nonzero, laid out plane after plane in the order the API loop feeds them.
std::string PathPlanes() {
  std::mt19937 rng(11);
  std::string s(size_t{kPathH} * kPathC * kPathBpl, '\0');
  for (auto& b : s) b = (rng() % 3 == 0) ? static_cast<char>(rng()) : 0;
  return s;
}

// Each swath as the board sees it: the SWATH_CREATE fields and the data.
std::vector<std::vector<uint32_t>> Swaths(const simboard::SimBoard& b) {
  // Header fields first, then the swath data, so comparing two results checks both the
  // SWATH_CREATE parameters and the payload of every swath in order.
  std::vector<std::vector<uint32_t>> v;
  for (const simboard::Frame& f : b.FramesWithCode(NET_CMD_SWATH_CREATE)) {
    const simboard::SwathHead h = simboard::ParseSwathHead(f);
    std::vector<uint32_t> s{h.len,  h.area,  h.length, h.modeCode, h.reverse,   h.step,  h.speed,
                            h.start, h.end, h.flags,  h.next,     h.delay, h.stepValue, h.number};
    s.insert(s.end(), f.data.begin(), f.data.end());
    v.push_back(std::move(s));
  }
  return v;
}

// Each path gets its own board at 127.0.k.25 with timing and settings reset the same way; a null
// result means the board failed to start and the caller's ASSERT stops the test.
std::unique_ptr<simboard::SimBoard> Board(int k) {
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  RestoreLinkDeadlinesForTests();  // a resend after a late answer would add a swath
  Zorn_ScaleBoardJobTimingForTests(100);
  // A tenth of the waits: the header and the data keep room to arrive on a
  // loaded machine.
  Zorn_ScalePrnDataTimingForTests(10);
  ResetWhiteFuncForTest();
  ResetSettingsForTest();
  // Fixed bytes written into UI_CurSetting after the reset, so all three boards print under
  // identical settings.
  uint8_t* raw = reinterpret_cast<uint8_t*>(&UI_CurSetting);
  raw[64] = 32;
  raw[232] = 200;
  raw[105] = 0;
  std::unique_ptr<simboard::SimBoard> b(new simboard::SimBoard("127.0." + std::to_string(k) + ".25"));
  if (!b->Start()) return nullptr;
  UpdateIPAddr(b->Address().c_str());
  return b;
}

// One copy and zero spacing, so the file path prints the job unwidened, as the other two paths do;
// progress is ignored.
class PathEntry final : public PrnPrintEntry {
 public:
  std::string path;
  std::string getFilePath() override { return path; }
  int32_t readHCount() override { return 1; }
  double readHSpacing() override { return 0; }
  void setProgress(int) override {}
};

TEST(PrintPaths, SameJobSameSwathsThreeWays) {
  const std::string planes = PathPlanes();

  auto api = Board(200);
  ASSERT_TRUE(api);
  // Field for field the header PathHeader writes, including the zero paper width, vsd mode and
  // reserved word, so the API job starts from the same record as the file.
  JobProp job{0x6B6C657A, 720, 720, kPathBpl, kPathH, kPathW, 0, kPathC, 2, 4, 0, 0};
  API_InitPrinter();
  ASSERT_EQ(API_StartPrint(&job), 1);
  // 200 calls, one 400-byte plane line each, in the same order as the file body.
  for (size_t i = 0; i < size_t{kPathH} * kPathC; ++i)
    ASSERT_EQ(PrintALine(reinterpret_cast<const unsigned char*>(planes.data()) + i * kPathBpl, kPathBpl), static_cast<int32_t>(kPathBpl));
  API_EndPrint();
  ASSERT_EQ(API_ClosePrint(), 1);
  const auto viaApi = Swaths(*api);
  // Destroying the board before the next path keeps each board's frames to one path.
  api.reset();

  auto file = Board(201);
  ASSERT_TRUE(file);
  PathEntry e;
  e.path = testenv::TempDir() + "/job.prn";
  testenv::WriteFile(e.path, PathHeader() + planes);
  g_taskRowsFed = 0;
  ASSERT_EQ(Zorn_LockPrintPrnFile(&e), 1);
  const auto viaFile = Swaths(*file);
  file.reset();

  auto port = Board(202);
  ASSERT_TRUE(port);
  gPrnDataPort.store(0);  // a free port the system chooses
  // The port is read only after the server reports it is listening, since port 0 leaves the choice
  // to the system.
  std::thread server(GetPrnDataThread);
  ASSERT_TRUE(testenv::WaitUntil([] { return Zorn_PrnDataServerListening(); }));
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(Zorn_PrnDataServerPort());
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  const std::string stream = PathHeader() + planes;
  ASSERT_EQ(::send(fd, stream.data(), stream.size(), MSG_NOSIGNAL), static_cast<ssize_t>(stream.size()));
  ::close(fd);
  // Swaths are read only after the board has seen PRINT_END, the receive state is idle again and
  // tmp.prt no longer exists; reading earlier could miss the last swaths.
  EXPECT_TRUE(testenv::WaitUntil([&] {
    return port->CountFrames(NET_CMD_PRINT_END) >= 1 && GetReceiveState() == RECV_IDLE &&
           !platform::FileExists("tmp.prt");
  }));
  Zorn_StopPrnDataServer();
  server.join();
  const auto viaPort = Swaths(*port);

  // Guards against all three paths producing no swaths, which would make both equality checks pass
  // vacuously.
  EXPECT_GT(viaApi.size(), 0u);
  EXPECT_EQ(viaApi, viaFile);
  EXPECT_EQ(viaApi, viaPort);
}

}  // namespace
