// The network repair on a real (namespaced) network: two network
// namespaces of this test's own, joined by a veth pair, stand for the PC and
// the printer. The PC's adapter has an address outside the board subnet;
// the repair must find the board at 196.12.0.25 all the same. Needs root;
// the namespaces and the pair are created and deleted by name, and nothing
// outside them changes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/link/network_repair.h"
#include "engine/link/reply_parser.h"
#include "platform/command_runner.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"

namespace {

using Argv = std::vector<std::string>;

int RunIp(const Argv& args, std::string* out = nullptr) {
  platform::ProcessRunner runner;
  Argv argv{"ip"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string text;
  const int rc = runner.Run(argv, &text);
  if (out) *out = text;
  return rc;
}

// Runs `fn` on a thread of its own that has entered the named namespace
// (the namespace change ends with the thread). False when it cannot enter.
template <typename Fn>
bool InNamespace(const std::string& name, Fn fn) {
  bool entered = false;
  std::thread t([&] {
    const int fd = ::open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    entered = ::setns(fd, CLONE_NEWNET) == 0;
    ::close(fd);
    if (entered) fn();
  });
  t.join();
  return entered;
}

class NamespacePair {
 public:
  NamespacePair() {
    const std::string id = std::to_string(::getpid());
    pc_ = "lmr" + id + "pc";
    board_ = "lmr" + id + "bd";
    Remove();  // a pair an earlier, killed run may have left
  }
  ~NamespacePair() { Remove(); }
  // Creates both namespaces and the pair; the text says what failed.
  std::string Create() {
    const std::string a = "lmr" + std::to_string(::getpid()) + "a";
    const std::string b = "lmr" + std::to_string(::getpid()) + "b";
    const std::vector<Argv> steps = {
        {"netns", "add", pc_},
        {"netns", "add", board_},
        {"-n", pc_, "link", "add", a, "type", "veth", "peer", "name", b, "netns", board_},
        {"-n", pc_, "link", "set", "lo", "up"},
        {"-n", pc_, "addr", "add", "10.77.0.1/24", "dev", a},
        {"-n", pc_, "link", "set", a, "up"},
        {"-n", board_, "link", "set", "lo", "up"},
        {"-n", board_, "addr", "add", "196.12.0.25/24", "dev", b},
        {"-n", board_, "link", "set", b, "up"},
        // The board's way back to a PC that asks from outside its subnet.
        {"-n", board_, "route", "add", "10.77.0.0/24", "dev", b},
    };
    for (const Argv& step : steps) {
      std::string out;
      if (RunIp(step, &out) != 0) {
        std::ostringstream why;
        why << "ip";
        for (const auto& s : step) why << ' ' << s;
        return why.str() + ": " + out;
      }
    }
    adapter_ = a;
    return "";
  }
  const std::string& Pc() const { return pc_; }
  const std::string& Board() const { return board_; }
  const std::string& PcAdapter() const { return adapter_; }

 private:
  void Remove() {
    RunIp({"netns", "del", pc_});  // takes the pair with it
    RunIp({"netns", "del", board_});
  }
  std::string pc_, board_, adapter_;
};

TEST(NetworkRepairNamespaces, FindsABoardOutsideTheAdaptersSubnetThroughAHostRoute) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "not root: this test creates network namespaces and a veth pair; run the suite as root to "
                    "include it";
  NamespacePair ns;
  const std::string failed = ns.Create();
  if (!failed.empty()) GTEST_SKIP() << "network namespaces cannot be made here (" << failed << ")";

  std::unique_ptr<simboard::SimBoard> board;
  ASSERT_TRUE(InNamespace(ns.Board(), [&] {
    board = std::make_unique<simboard::SimBoard>("196.12.0.25");
    if (!board->Start()) board.reset();
  }));
  ASSERT_TRUE(board) << "the simulated board could not listen in its namespace";

  ScaleNetRepairTimingForTests(0.2);
  g_language = 1;
  uint8_t result = 0;
  char localOut[16] = {};
  char printerOut[16] = {};
  uint16_t portOut = 0;
  std::string routesAfter;
  ASSERT_TRUE(InNamespace(ns.Pc(), [&] {
    result = SetupPrinterNetwork("196.12.0.188", "196.12.0.25", 4000, 0, 0, localOut, printerOut, &portOut);
  }));
  RunIp({"-n", ns.Pc(), "route", "show"}, &routesAfter);
  ScaleNetRepairTimingForTests(1.0);
  board->Stop();

  EXPECT_EQ(1, result);
  EXPECT_STREQ("196.12.0.188", localOut);
  EXPECT_STREQ("196.12.0.25", printerOut);
  EXPECT_EQ(4000, portOut);
  EXPECT_GE(board->CountFrames(3), 1u) << "the board was probed";
  EXPECT_TRUE(testenv::Messages().empty());
  // Every temporary host route is gone: the board subnet is reached through
  // the address the repair gave the adapter.
  std::istringstream lines(routesAfter);
  for (std::string line; std::getline(lines, line);) {
    const bool hostRoute = line.rfind("196.12.0.", 0) == 0 && line.find('/') == std::string::npos;
    EXPECT_FALSE(hostRoute) << line;
  }
  EXPECT_NE(routesAfter.find("196.12.0.0/24 dev " + ns.PcAdapter()), std::string::npos) << routesAfter;
}

}  // namespace
