// The PC network repair against a made-up set of adapters and neighbour
// entries, with a recording runner (nothing changes this machine's network)
// and a small board on loopback that answers the link test.
#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "engine/link/board_address.h"
#include "engine/link/link.h"
#include "engine/link/network_repair.h"
#include "engine/link/reply_parser.h"
#include "platform/command_runner.h"
#include "platform/net_probe.h"
#include "platform/net_query.h"
#include "tests/support/net_seams.h"
#include "tests/support/test_env.h"

namespace {

using Argv = std::vector<std::string>;

// Produces the value that ParseIpv4 gives for the text; the code below treats its low three bytes
// as the first three octets and `>> 24` as the last octet. A parse failure is recorded as a test
// failure.
uint32_t Ip(const char* text) {
  uint32_t v = 0;
  EXPECT_TRUE(platform::ParseIpv4(text, &v)) << text;
  return v;
}

// Answers every 64-byte frame with `replySize` bytes, then closes.
class ProbeAnswerer {
 public:
  // Listens on port 4000 of the given address with a backlog of 8 and answers on a thread of its
  // own until it is destroyed.
  ProbeAnswerer(const std::string& address, size_t replySize) : replySize_(replySize) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(4000);
    a.sin_addr.s_addr = Ip(address.c_str());
    EXPECT_EQ(0, ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a)) << address;
    EXPECT_EQ(0, ::listen(fd_, 8));
    thread_ = std::thread([this] { Serve(); });
  }
  // Serve checks stop_ between 10 ms polls, so join returns once the connection being served ends;
  // that takes at most about one second per read wait.
  ~ProbeAnswerer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  int Frames() const { return frames_; }
  // last_ is written on the serving thread, so it is copied under the same mutex.
  std::vector<uint8_t> LastFrame() {
    std::lock_guard<std::mutex> g(m_);
    return last_;
  }

 private:
  // Accepts one connection at a time and reads until 64 bytes have come, waiting up to one second
  // for each read. Only a full frame is stored, counted and answered with replySize_ bytes of
  // 0x5A. A short frame, a timeout or a closed peer just closes the connection.
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 10) != 1) continue;
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      std::vector<uint8_t> frame(64);
      size_t got = 0;
      while (got < 64) {
        pollfd q{c, POLLIN, 0};
        if (::poll(&q, 1, 1000) != 1) break;
        const ssize_t n = ::recv(c, frame.data() + got, 64 - got, 0);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      if (got == 64) {
        {
          std::lock_guard<std::mutex> g(m_);
          last_ = frame;
        }
        // frames_ is atomic, so Frames() can read it without the mutex.
        ++frames_;
        std::vector<uint8_t> reply(replySize_, 0x5A);
        ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
      }
      ::close(c);
    }
  }
  int fd_ = -1;
  size_t replySize_;
  std::atomic<bool> stop_{false};
  std::atomic<int> frames_{0};
  std::mutex m_;
  std::vector<uint8_t> last_;
  std::thread thread_;
};

// Builds a fake adapter; each pair is an address and its mask, both parsed with Ip.
platform::NetAdapter Adapter(const std::string& name, std::vector<std::pair<const char*, const char*>> addrs,
                             uint32_t mtu = 1500, bool up = true) {
  platform::NetAdapter a;
  a.name = name;
  a.up = up;
  a.mtu = mtu;
  for (auto& [ip, mask] : addrs) a.addresses.push_back({Ip(ip), Ip(mask)});
  return a;
}

// Builds a fake neighbour entry; an all-zero MAC stands for an incomplete entry in the table
// cases.
platform::NeighbourEntry Neighbour(const char* ip, const char* mac, const std::string& dev, bool permanent = false) {
  platform::NeighbourEntry e;
  e.address = Ip(ip);
  EXPECT_TRUE(platform::ParseMac(mac, &e.mac));
  e.adapter = dev;
  e.permanent = permanent;
  return e;
}

// Each test's board lives on 127.0.k.x (its own k, so tests run in
// parallel); 127.0.k.n stands for 196.12.0.n.
std::string Loop(int k, const char* last) { return "127.3." + std::to_string(k) + "." + last; }

// Sends every system seam of the repair to fakes: adapter and neighbour queries, the command
// runner, ARP probes, the rights check and the address the repair connects to. Timing is scaled to
// a hundredth so the sweeps finish quickly.
class NetworkRepair : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("LUMORA_LCID", "1033", 1);
    g_language = 1;
    ScaleNetRepairTimingForTests(0.01);
    // Clears the repair's state left by earlier tests in the process before the seams are
    // installed.
    ResetNetRepairForTests();
    platform::SetNetQueryForTests(&net_);
    platform::SetRunnerForTests(&runner_);
    // The fake records each (target, source) pair under probeMutex_ and reports the probe as sent
    // by returning 1.
    platform::SetArpProbeForTests([this](uint32_t target, uint32_t source) {
      std::lock_guard<std::mutex> g(probeMutex_);
      probes_.push_back({target, source});
      return 1;
    });
    platform::SetNetAdminCheckForTests([this] { return hasRight_ ? 1 : 0; });
    // The board subnet is reachable only once an adapter holds an address in it.
    SetNetRepairConnectMapForTests([this](uint32_t board) {
      if ((board & 0xFFFFFF) != (Ip("196.12.0.0") & 0xFFFFFF)) return board;
      for (const auto& a : net_.adapters)
        for (const auto& am : a.addresses)
          if ((am.address & 0xFFFFFF) == (board & 0xFFFFFF))
            return Ip(Loop(loopK_, std::to_string(board >> 24).c_str()).c_str());
      return Ip(Loop(loopK_, "1").c_str());  // nothing listens there
    });
    // The runner applies address changes to the fake adapters, unless refused.
    runner_.reply = [this](const Argv& argv, std::string* out) {
      // refuseAll_ makes every command fail with code 2 and a permission text, as an unprivileged
      // `ip` would.
      if (refuseAll_) {
        if (out) *out = "RTNETLINK answers: Operation not permitted";
        return 2;
      }
      // Only the six-argument `ip addr replace|del A/len dev D` changes the fake adapters; neigh,
      // link and route commands succeed without touching them.
      if (argv.size() == 6 && argv[0] == "ip" && argv[1] == "addr") {
        const std::string addr = argv[3].substr(0, argv[3].find('/'));
        if (addr == refuseAddress_) {
          if (out) *out = "RTNETLINK answers: Cannot assign requested address";
          return 2;
        }
        for (auto& a : net_.adapters) {
          if (a.name != argv[5]) continue;
          if (argv[2] == "replace") {
            // A replace always appends the address with a /24 mask, which is what makes the
            // connect map start routing to the loopback board.
            a.addresses.push_back({Ip(addr.c_str()), Ip("255.255.255.0")});
          } else {
            auto& v = a.addresses;
            // A delete removes every copy of the address from the named adapter.
            v.erase(std::remove_if(v.begin(), v.end(), [&](auto& am) { return am.address == Ip(addr.c_str()); }),
                    v.end());
          }
        }
      }
      return 0;
    };
  }
  void TearDown() override {
    testenv::RestoreNetSeams();
    ::unsetenv("LUMORA_LCID");
  }

  // Filling the outputs with 'x' first means the checks only pass if the repair writes each
  // string, NUL included.
  uint8_t Run(const char* local, const char* printer) {
    std::memset(localOut_, 'x', sizeof localOut_);
    std::memset(printerOut_, 'x', sizeof printerOut_);
    return SetupPrinterNetwork(local, printer, 4000, 0, 0, localOut_, printerOut_, &portOut_);
  }

  // The runner's calls without the static-entry clearing and the sweep's
  // host routes.
  std::vector<Argv> Changes() const {
    // Keeps the address, neighbour-replace and MTU commands in order, so a case's expected changes
    // need not list the sweep's routes or the deletions.
    std::vector<Argv> out;
    for (const auto& c : runner_.calls)
      if (!(c.size() > 2 && c[1] == "neigh" && c[2] == "del") && !(c.size() > 1 && c[1] == "route"))
        out.push_back(c);
    return out;
  }

  platform::FakeNetQuery net_;
  platform::RecordingRunner runner_;
  std::mutex probeMutex_;
  std::vector<std::pair<uint32_t, uint32_t>> probes_;
  // Each table case sets its own k, so its board listens on its own 127.3.k subnet.
  int loopK_ = 210;
  bool hasRight_ = true;
  bool refuseAll_ = false;
  std::string refuseAddress_;
  char localOut_[16];
  char printerOut_[16];
  uint16_t portOut_ = 0;
};

// One address-pair rule: the two inputs, the LCID the message language comes from, and the
// expected text and caption.
struct PairCase {
  const char* local;
  const char* printer;
  const char* lcid;
  const char* text;
  const char* caption;
};

// Lets gtest print a case readably when it fails.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.local << " / " << c.printer << " / " << c.lcid; }

class AddressPairChecks : public NetworkRepair, public ::testing::WithParamInterface<PairCase> {};

// A broken rule gives exactly one message, runs no command, and leaves both outputs equal to the
// inputs.
TEST_P(AddressPairChecks, FirstBrokenRuleGivesItsMessageOnly) {
  const PairCase& c = GetParam();
  ::setenv("LUMORA_LCID", c.lcid, 1);
  EXPECT_EQ(0, Run(c.local, c.printer));
  const auto msgs = testenv::Messages();
  ASSERT_EQ(1u, msgs.size());
  EXPECT_EQ(c.text, msgs[0].text);
  EXPECT_EQ(c.caption, msgs[0].caption);
  EXPECT_TRUE(runner_.calls.empty());
  EXPECT_STREQ(c.local, localOut_);
  EXPECT_STREQ(c.printer, printerOut_);
}

// The pairs show which rule wins when more than one is broken; the LCID only changes the message
// language.
INSTANTIATE_TEST_SUITE_P(
    Rules, AddressPairChecks,
    ::testing::Values(
        // Equal addresses win over a bad last octet.
        PairCase{"196.12.0.205", "196.12.0.205", "1033", "Printer IP and local IP should not be the same !", "Error"},
        PairCase{"196.12.0.205", "196.12.0.205", "2052", "打印机IP和本地IP不可以相同！", "错误"},
        // Another subnet is reported before the last octet is looked at.
        PairCase{"196.12.1.188", "196.12.0.205", "1033",
                 "Printer IP and local IP should have the same subnet(the left 3 part should be the same)!", "Error"},
        PairCase{"196.12.1.188", "196.12.0.25", "3076", "打印机IP和本地IP必须处于同一个子网下(前三段必须相同)！",
                 "错误"},
        PairCase{"196.12.0.188", "196.12.0.205", "1033",
                 "The last part of printer IP should be the value below！\n25\n201\n202\n203\n204\n206\n208\n212\n"
                 "216\n",
                 "Error"},
        PairCase{"196.12.0.188", "196.12.0.205", "1028",
                 "打印机IP最后一段必须是以下某个值！\n25\n201\n202\n203\n204\n206\n208\n212\n216\n", "错误"},
        // Both unparsable count as 255.255.255.255: equal.
        PairCase{"bad", "also bad", "1033", "Printer IP and local IP should not be the same !", "Error"}));

TEST_F(NetworkRepair, DirectAnswerTouchesNothingButTheMtu) {
  // The board answers on the caller's addresses at once.
  ProbeAnswerer board("127.3.211.25", 28);
  net_.adapters = {Adapter("eth0", {{"127.3.211.188", "255.255.255.0"}}, 9000),
                   Adapter("eth1", {{"10.0.0.5", "255.0.0.0"}}, 1400)};
  net_.neighbours = {Neighbour("10.0.0.1", "00:11:22:33:44:55", "eth1", true)};
  EXPECT_EQ(1, Run("127.3.211.188", "127.3.211.25"));
  EXPECT_STREQ("127.3.211.188", localOut_);
  EXPECT_EQ(4000, portOut_) << "the port in effect";
  EXPECT_STREQ("127.3.211.25", printerOut_);
  EXPECT_EQ((std::vector<Argv>{{"ip", "link", "set", "dev", "eth0", "mtu", "1500"}}), runner_.calls);
  EXPECT_TRUE(probes_.empty());
  EXPECT_TRUE(testenv::Messages().empty());
  // The probe is GET_PARA with the board tag.
  const auto f = board.LastFrame();
  ASSERT_EQ(64u, f.size());
  // Every byte the test does not set must be zero.
  std::vector<uint8_t> want(64, 0);
  want[0] = 3;
  want[1] = 0x47;
  want[4] = 237;
  want[5] = 185;
  want[30] = 101;
  EXPECT_EQ(want, f);
}

TEST_F(NetworkRepair, ReplyOf27BytesIsNoAnswer28Is) {
  // The probe must reach the answerer within the reply wait on a loaded
  // machine, or the frame count below has nothing to count.
  ScaleNetRepairTimingForTests(0.2 * testenv::SlowFactor());
  const uint8_t noMac[8] = {};
  {
    ProbeAnswerer board("127.3.211.202", 27);
    // The 27-byte reply arrives (one frame is counted) but still counts as no answer.
    EXPECT_EQ(0, TestPrinterLink("", Ip("127.3.211.202"), noMac, Ip("127.3.211.188"), 4000));
    EXPECT_EQ(1, board.Frames());
  }
  ProbeAnswerer board("127.3.211.203", 28);
  EXPECT_EQ(1, TestPrinterLink("", Ip("127.3.211.203"), noMac, Ip("127.3.211.188"), 4000));
  // Nobody listening: no answer, no hang.
  EXPECT_EQ(0, TestPrinterLink("", Ip("127.3.211.204"), noMac, Ip("127.3.211.188"), 4000));
}

struct RepairCase {
  const char* name;
  int k;
  std::vector<platform::NetAdapter> adapters;
  std::vector<platform::NeighbourEntry> neighbours;
  const char* boardAt;  // last octet the board answers on, or nullptr
  const char* refuseAddress;
  int language;
  uint8_t result;
  const char* localOut;
  const char* printerOut;
  std::vector<Argv> changes;  // in order, neighbour deletions left out
  const char* message;        // nullptr: none
};

void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }

class RepairTable : public NetworkRepair, public ::testing::WithParamInterface<RepairCase> {};

const char* kRepairMac25 = "00:60:03:6e:21:04";
const char* kMac208 = "00:60:03:6e:21:12";
const char* kFailEn =
    "Test connection failed！\n\nThe reason might be:\n1.Printer IP and actual printer IP are inconsistent\n "
    "Solution：\n  Enter the menu of printer-》enter device information-》use the IP information of last line. "
    "Apply and reconnect\n2.The net port is occupied by other program\n3.Cable dose not connect or hardware error";

TEST_P(RepairTable, GivesCommandsAndMessages) {
  const RepairCase& c = GetParam();
  net_.adapters = c.adapters;
  net_.neighbours = c.neighbours;
  g_language = c.language;
  refuseAddress_ = c.refuseAddress ? c.refuseAddress : "";
  std::unique_ptr<ProbeAnswerer> board;
  loopK_ = c.k;
  // A 700-byte reply is well above the 28 bytes that count as an answer.
  if (c.boardAt) board = std::make_unique<ProbeAnswerer>(Loop(c.k, c.boardAt), 700);
  EXPECT_EQ(c.result, Run("196.12.0.188", "196.12.0.25"));
  EXPECT_EQ(c.changes, Changes());
  // The outputs are only checked when the case expects success.
  if (c.result) {
    EXPECT_STREQ(c.localOut, localOut_);
    EXPECT_STREQ(c.printerOut, printerOut_);
  }
  const auto msgs = testenv::Messages();
  if (c.message) {
    ASSERT_EQ(1u, msgs.size());
    EXPECT_EQ(c.message, msgs[0].text);
  } else {
    EXPECT_TRUE(msgs.empty());
  }
}

// Each case gives a network layout and the exact commands and message the repair must produce.
std::vector<RepairCase> RepairCases() {
  std::vector<RepairCase> v;
  // No adapter in the board subnet and no neighbour entry for the board.
  v.push_back({"NoAdapterNoEntry", 220,
               {Adapter("eth0", {{"192.168.1.5", "255.255.255.0"}})},
               {},
               nullptr, nullptr, 1, 0, nullptr, nullptr, {}, kFailEn});
  // Wrong address: the caller's address is added, the board pinned, the MTU set.
  v.push_back({"WrongAddress", 221,
               {Adapter("eth0", {{"192.168.1.5", "255.255.255.0"}}, 1400)},
               {Neighbour("196.12.0.25", kRepairMac25, "eth0")},
               "25", nullptr, 1, 1, "196.12.0.188", "196.12.0.25",
               {{"ip", "addr", "replace", "196.12.0.188/24", "dev", "eth0"},
                {"ip", "neigh", "replace", "196.12.0.25", "lladdr", kRepairMac25, "dev", "eth0", "nud", "permanent"},
                {"ip", "link", "set", "dev", "eth0", "mtu", "1500"}},
               nullptr});
  // The caller's address is not taken: the next one of the PC range is.
  v.push_back({"CallerAddressRefused", 222,
               {Adapter("eth0", {{"192.168.1.5", "255.255.255.0"}})},
               {Neighbour("196.12.0.25", kRepairMac25, "eth0")},
               "25", "196.12.0.188", 1, 1, "196.12.0.128", "196.12.0.25",
               {{"ip", "addr", "replace", "196.12.0.188/24", "dev", "eth0"},
                {"ip", "addr", "replace", "196.12.0.128/24", "dev", "eth0"},
                {"ip", "neigh", "replace", "196.12.0.25", "lladdr", kRepairMac25, "dev", "eth0", "nud", "permanent"}},
               nullptr});
  // Right address already there, board found on .208 in the second pass.
  v.push_back({"RightAddressBoardElsewhere", 223,
               {Adapter("eth0", {{"192.168.1.5", "255.255.255.0"}, {"196.12.0.150", "255.255.255.0"}})},
               {Neighbour("196.12.0.208", kMac208, "eth0"), Neighbour("196.12.0.9", kRepairMac25, "eth0")},
               "208", nullptr, 1, 1, "196.12.0.150", "196.12.0.208",
               {{"ip", "neigh", "replace", "196.12.0.208", "lladdr", kMac208, "dev", "eth0", "nud", "permanent"}},
               nullptr});
  // Missing (incomplete) neighbour entry and a disconnected interface: no change.
  v.push_back({"MissingEntryAndDownInterface", 224,
               {Adapter("eth0", {{"192.168.1.5", "255.255.255.0"}}), Adapter("eth1", {{"10.1.1.1", "255.0.0.0"}}, 1500, false)},
               {Neighbour("196.12.0.25", "00:00:00:00:00:00", "eth0"), Neighbour("196.12.0.25", kRepairMac25, "eth1")},
               nullptr, nullptr, 0, 0, nullptr, nullptr, {},
               "连接失败！\n\n原因有可能是:\n1.校准工具打印机IP和实际打印机IP不一致\n 解决方案：\n  "
               "在打印机屏幕待机界面下-》进入功能菜单-》进入设备信息-》将最后一行的IP信息输入到校准工具的打印机IP。 "
               "接受然后重新联机\n2.应用程序端口被其他程序占用\n3.网络电缆未连接或者硬件故障"});
  // Nothing answers after the change: the added address is taken away again;
  // language 2 (traditional Chinese) gets the English box, not silence.
  v.push_back({"NoAnswerRestores", 225,
               {Adapter("eth0", {{"192.168.1.5", "255.255.255.0"}})},
               {Neighbour("196.12.0.25", kRepairMac25, "eth0")},
               nullptr, nullptr, 2, 0, nullptr, nullptr,
               // The board's own entry is a candidate of both passes.
               {{"ip", "addr", "replace", "196.12.0.188/24", "dev", "eth0"},
                {"ip", "neigh", "replace", "196.12.0.25", "lladdr", kRepairMac25, "dev", "eth0", "nud", "permanent"},
                {"ip", "addr", "del", "196.12.0.188/24", "dev", "eth0"},
                {"ip", "addr", "replace", "196.12.0.188/24", "dev", "eth0"},
                {"ip", "neigh", "replace", "196.12.0.25", "lladdr", kRepairMac25, "dev", "eth0", "nud", "permanent"},
                {"ip", "addr", "del", "196.12.0.188/24", "dev", "eth0"}},
               kFailEn});
  return v;
}

// Names each instantiation after its case, so a failure shows which layout broke.
INSTANTIATE_TEST_SUITE_P(Cases, RepairTable, ::testing::ValuesIn(RepairCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkRepair, StaticEntriesClearedWhateverTheirSubnet) {
  net_.adapters = {Adapter("eth0", {{"192.168.1.5", "255.255.255.0"}})};
  net_.neighbours = {Neighbour("10.0.0.1", "00:11:22:33:44:55", "eth1", true),
                     Neighbour("10.0.0.2", "00:00:00:00:00:00", "eth1", true),
                     Neighbour("10.0.0.3", "00:11:22:33:44:56", "eth1", false)};
  EXPECT_EQ(0, Run("196.12.0.188", "196.12.0.25"));
  std::vector<Argv> neighbourCalls;
  for (const auto& c : runner_.calls)
    if (c.size() > 1 && c[1] == "neigh") neighbourCalls.push_back(c);
  EXPECT_EQ((std::vector<Argv>{{"ip", "neigh", "del", "10.0.0.1", "dev", "eth1"}}), neighbourCalls);
}

// The sweep probes every last octet from 0 to 254 except 128 to 200, which is 255 − 73 = 182
// probes, all from eth0's 192.168.1.5.
TEST_F(NetworkRepair, SweepProbesFromEachAdaptersFirstAddress) {
  net_.adapters = {Adapter("eth0", {{"192.168.1.5", "255.255.255.0"}}), Adapter("eth1", {{"0.0.0.0", "0.0.0.0"}})};
  platform::NetAdapter lo = Adapter("lo", {{"127.0.0.1", "255.0.0.0"}});
  lo.loopback = true;
  net_.adapters.push_back(lo);
  EXPECT_EQ(0, Run("196.12.0.188", "196.12.0.25"));
  ASSERT_EQ(182u, probes_.size());  // eth1's probes end without sending; lo is not swept
  std::vector<int> seen(256, 0);
  for (auto& [target, source] : probes_) {
    EXPECT_EQ(Ip("192.168.1.5"), source);
    EXPECT_EQ(Ip("196.12.0.0"), target & 0xFFFFFF);
    ++seen[target >> 24];
  }
  for (int n = 0; n < 255; ++n) EXPECT_EQ((n >= 128 && n <= 200) ? 0 : 1, seen[n]) << n;
}

// An adapter outside the board subnet reaches a board there only through a
// host route: each probe of a board address adds one for it, probes, and
// takes it away again, also when the probe fails; a route that cannot be
// added is never removed. An adapter on the board subnet needs none.
TEST_F(NetworkRepair, ProbesOutsideTheBoardSubnetGoThroughATemporaryHostRoute) {
  net_.adapters = {Adapter("eth0", {{"192.168.1.5", "255.255.255.0"}}),
                   Adapter("eth1", {{"196.12.0.150", "255.255.255.0"}})};
  const Argv refusedRoute = {"ip", "route", "add", "196.12.0.203/32", "dev", "eth0"};
  // Wraps the fixture's runner, so address changes still reach the fake adapters and only the one
  // route is refused.
  const auto applyAddresses = runner_.reply;
  runner_.reply = [&](const Argv& argv, std::string* out) {
    if (argv == refusedRoute) return 2;  // a route of that address is there already
    return applyAddresses(argv, out);
  };
  std::atomic<int> failing{0};
  platform::SetArpProbeForTests([&](uint32_t target, uint32_t source) {
    std::lock_guard<std::mutex> g(probeMutex_);
    probes_.push_back({target, source});
    // Even last octets report a failed send; the host route must still be removed after them.
    return (target >> 24) % 2 == 0 ? (++failing, 0) : 1;  // every even address fails to send
  });
  EXPECT_EQ(0, Run("196.12.0.188", "196.12.0.25"));
  // 364 = 2 × 182: each adapter sweeps the same addresses.
  EXPECT_EQ(364u, probes_.size()) << "both adapters probe every address";
  EXPECT_GT(failing.load(), 0);

  std::map<std::string, int> added, removed;
  std::vector<Argv> routes;
  for (const auto& c : runner_.calls) {
    if (c.size() < 2 || c[1] != "route") continue;
    ASSERT_EQ(6u, c.size());
    EXPECT_EQ("eth0", c[5]) << "only the adapter outside the subnet";
    (c[2] == "add" ? added : removed)[c[3]]++;
  }
  // Routes are added only for the nine board addresses, not for every swept address.
  EXPECT_EQ(9u, added.size()) << "the board addresses";
  for (uint32_t n : {25u, 201u, 202u, 203u, 204u, 206u, 208u, 212u, 216u}) {
    const std::string host = "196.12.0." + std::to_string(n) + "/32";
    EXPECT_EQ(1, added[host]) << host;
    // The add for .203 was refused, so that route is never deleted.
    EXPECT_EQ(n == 203 ? 0 : 1, removed[host]) << host;
  }
}

// With no rights and every command refused, the first address change fails and nothing is undone.
TEST_F(NetworkRepair, FailingRunnerReportsMissingRights) {
  hasRight_ = false;
  refuseAll_ = true;
  net_.adapters = {Adapter("eth0", {{"192.168.1.5", "255.255.255.0"}})};
  net_.neighbours = {Neighbour("196.12.0.25", kRepairMac25, "eth0")};
  EXPECT_EQ(0, Run("196.12.0.188", "196.12.0.25"));
  // One refused change, nothing to restore.
  EXPECT_EQ((std::vector<Argv>{{"ip", "addr", "replace", "196.12.0.188/24", "dev", "eth0"}}), Changes());
  const auto msgs = testenv::Messages();
  // The first box is the administrator notice; the second is the failure text with that notice
  // added, under the caption "Warning".
  ASSERT_EQ(2u, msgs.size());
  EXPECT_EQ("Permission denied.Please run it as administrator!", msgs[0].text);
  EXPECT_EQ(std::string(kFailEn) + "\n\nPermission denied.Please run it as administrator!", msgs[1].text);
  EXPECT_EQ("Warning", msgs[1].caption);
  // The administrator box comes once per process.
  testenv::ClearMessages();
  runner_.calls.clear();
  // The second run shows only the failure box, because the administrator box is shown once per
  // process.
  EXPECT_EQ(0, Run("196.12.0.188", "196.12.0.25"));
  ASSERT_EQ(1u, testenv::Messages().size());
}

TEST_F(NetworkRepair, HostileNamesAreNeverUsed) {
  net_.adapters = {Adapter("eth0 x", {{"192.168.1.5", "255.255.255.0"}})};
  net_.neighbours = {Neighbour("196.12.0.25", kRepairMac25, "eth0 x"), Neighbour("10.0.0.1", kRepairMac25, "a/b", true)};
  EXPECT_EQ(0, Run("196.12.0.188", "196.12.0.25"));
  EXPECT_TRUE(runner_.calls.empty());
}

}  // namespace

namespace {

// The hardware address is picked by the last octet modulo 100; an octet with no row uses row 0, as
// 205 shows.
TEST(BoardAddress, HardwareAddressByLastOctet) {
  struct Case {
    const char* address;
    const char* mac;
  } cases[] = {{"196.12.0.201", "00-60-03-6e-21-0b"},
               {"196.12.0.101", "00-60-03-6e-21-0b"},  // 101 modulo 100 is 1
               {"196.12.0.205", "00-60-03-6e-21-04"},  // no row: row 0
               {"196.12.0.216", "00-60-03-6e-21-1a"},
               {"196.12.0.25", "00-60-03-6e-21-04"}};
  for (const auto& c : cases) {
    // UpdateMACAddr sets the board address whose hardware-address text Kq_GetPrinterMacText then
    // returns.
    UpdateMACAddr(c.address);
    EXPECT_STREQ(c.mac, Kq_GetPrinterMacText()) << c.address;
  }
  uint8_t bytes[6];
  GetBoardMacBytes("196.12.0.208", bytes);
  EXPECT_EQ((std::vector<uint8_t>{0x00, 0x60, 0x03, 0x6e, 0x21, 0x12}), std::vector<uint8_t>(bytes, bytes + 6));
  UpdateLocalIPAddr("196.12.0.188");
  // GetLocalIPAddrValue puts the first octet in the top byte: 0xC4 = 196, 0x0C = 12, 0x00, 0xBC =
  // 188.
  EXPECT_EQ(0xC40C00BCu, GetLocalIPAddrValue());
}

}  // namespace
