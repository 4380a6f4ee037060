// The screenshot tool in an X server, as scripts/screenshot runs it: a box
// that comes up while a window is built is closed by the tool, which says
// so, and a window that asks the board asks no printer network. The UV lamp
// page (its button first reads the carriage configuration from a board
// that is not there) and the main window whose print-data port another
// program holds (it says so in a box) are drawn.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/command_runner.h"
#include "tests/support/test_env.h"

namespace {

// Longer than the tool's own limit: the tool must end by itself.
constexpr std::chrono::seconds kBackstop(150);

// Runs the tool for one window in the test's working folder (its system
// root too), set up as the script sets up a window's folder.
int Shoot(const std::string& name, const std::string& out, std::string* said) {
  std::filesystem::copy(LUMORA_INSTALL_FILES, ".",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
  platform::ProcessRunner runner(kBackstop);
  return runner.Run({LUMORA_SCREENSHOT_TOOL, name, out}, said);
}

bool IsPng(const std::string& path) { return testenv::ReadFile(path).rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

TEST(ScreenshotTool, TheUvLampPageIsDrawnThoughNoBoardAnswers) {
  std::string said;
  EXPECT_EQ(Shoot("SetupDlg.uvlamps", "uv.png", &said), 0) << said;
  EXPECT_TRUE(IsPng("uv.png"));
  EXPECT_EQ(said.find("not drawn within"), std::string::npos) << said;
  // The read went to a loopback address, where it is refused at once; it
  // never looked for a printer at the standard address of a printer
  // network.
  EXPECT_NE(said.find("-- 127.255.0.25\n"), std::string::npos) << said;
  EXPECT_EQ(said.find("-- 196.12.0.25\n"), std::string::npos) << said;
}

TEST(ScreenshotTool, ABoxRaisedWhileTheWindowIsBuiltIsClosedAndReported) {
  // The print-data port of the settings file is held by another listener:
  // one the kernel picks, so no other test's connection can hold it first.
  const int holder = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(holder, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = 0;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(holder, 1), 0);
  socklen_t len = sizeof a;
  ASSERT_EQ(::getsockname(holder, reinterpret_cast<sockaddr*>(&a), &len), 0);
  const uint16_t port = ntohs(a.sin_port);
  testenv::WriteFile("LumoraSetting.json",
                     "{\"ipconfig\": {\"IP\": \"127.0.0.1\", \"Port\": " + std::to_string(port) + "}}");

  std::string said;
  EXPECT_EQ(Shoot("MainDlg", "main.png", &said), 0) << said;
  ::close(holder);
  EXPECT_TRUE(IsPng("main.png"));
  const size_t closed = said.find("screenshot: closed a box");
  ASSERT_NE(closed, std::string::npos) << said;
  const std::string line = said.substr(closed, said.find('\n', closed) - closed);
  EXPECT_NE(line.find("Settings->Change Port"), std::string::npos) << line;
}

}  // namespace
