#include "engine/link/network_repair.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "engine/link/link.h"
#include "engine/link/network_repair_text.h"
#include "engine/link/reply_parser.h"
#include "engine/settings/log.h"
#include "platform/command_runner.h"
#include "platform/language.h"
#include "platform/message.h"
#include "platform/net_probe.h"
#include "platform/net_query.h"
#include "platform/tick.h"

namespace {

const NetRepairTiming kDesignTiming{};
NetRepairTiming g_timing{};
std::mutex g_mapMutex;
std::function<uint32_t(uint32_t)> g_connectMap;
// The rights check runs once per process, at the first address change.
std::atomic<uint8_t> g_adminChecked{0};

constexpr uint32_t kReplyMinimum = 28;
constexpr size_t kReplyBuffer = 3000;
constexpr size_t kReplyRead = 1500;
constexpr uint32_t kWantedMtu = 1500;

uint32_t LastOctet(uint32_t v) { return v >> 24; }
uint32_t SubnetOf(uint32_t v) { return v & 0x00FFFFFFu; }
uint32_t RepairAddress(uint32_t last) { return kRepairSubnet | (last << 24); }
// Orders addresses as their dotted text reads (first octet first).
uint32_t SortKey(uint32_t v) {
  return ((v & 0xFF) << 24) | ((v & 0xFF00) << 8) | ((v >> 8) & 0xFF00) | (v >> 24);
}

bool MacIsZero(const uint8_t* mac) {
  for (int i = 0; i < 6; ++i)
    if (mac[i]) return false;
  return true;
}

// Chinese for the Windows interface languages of Chinese.
bool UiLanguageIsChinese() {
  const int lang = platform::UserDefaultUILanguage();
  return lang == 1028 || lang == 2052 || lang == 3076 || lang == 4100;
}

void ShowPair(bool chinese, const RepairText& text) {
  if (chinese) platform::ShowMessage(text.chinese, text.chineseCaption);
  else platform::ShowMessage(text.english, text.englishCaption);
}

// Runs one change; notes a refusal for lack of rights.
int RunChange(const std::vector<std::string>& argv, bool* rightsLacking) {
  std::string output;
  std::string line;
  for (const auto& a : argv) line += a + " ";
  LogPrintf("run: %s\n", line);
  const int status = platform::Runner().Run(argv, &output);
  if (status != 0) {
    LogPrintf("command failed (%d): %s\n", status, output);
    if (rightsLacking && (output.find("not permitted") != std::string::npos ||
                          output.find("Permission denied") != std::string::npos))
      *rightsLacking = true;
  }
  return status;
}

std::string WithPrefix24(uint32_t address) { return platform::FormatIpv4(address) + "/24"; }

std::string MaskText(uint32_t mask) { return platform::FormatIpv4(mask); }

// The probe the board answers at once with its parameter record: GET_PARA.
void BuildProbeFrame(uint8_t frame[64]) {
  std::memset(frame, 0, 64);
  frame[0] = 3;
  frame[1] = Zorn_GetBoardTag();
  frame[4] = 237;
  frame[5] = 185;
  frame[30] = 101;
}

uint32_t ConnectTarget(uint32_t printer) {
  std::lock_guard<std::mutex> guard(g_mapMutex);
  return g_connectMap ? g_connectMap(printer) : printer;
}

// The rights check of the first address change of the process: shows the
// administrator message once; the change is attempted all the same.
void CheckAdminOnce(bool chinese, int* hasRight) {
  if (*hasRight >= 0) return;
  *hasRight = platform::HasNetAdminRight() ? 1 : 0;
  if (!g_adminChecked.exchange(1) && *hasRight == 0) ShowPair(chinese, kTextNoRights);
}

bool AdapterTakesNeighbours(const std::string& ifName) {
  for (const auto& a : platform::Net().Adapters())
    if (a.name == ifName) return platform::TakesNeighbourEntries(a);
  return false;
}

bool Holds(const InterfaceIpConfig& cfg, uint32_t address) {
  return std::find(cfg.addresses.begin(), cfg.addresses.end(), address) != cfg.addresses.end();
}

void DeleteStaticNeighbours() {
  std::vector<platform::NeighbourEntry> table = platform::Net().Neighbours();
  for (const auto& e : table) {
    if (!e.permanent || MacIsZero(e.mac.data())) continue;
    if (!IsValidIfName(e.adapter)) continue;
    RunChange({"ip", "neigh", "del", platform::FormatIpv4(e.address), "dev", e.adapter}, nullptr);
    platform::Sleep(NetRepairTimes().arpDeletePauseMs);
  }
  platform::Sleep(NetRepairTimes().settleMs);
}

// One probe thread per address 196.12.0.0-127 and .201-254 of each of the
// given adapters; all are started before any is awaited.
void ProbeAdapters(const std::vector<const platform::NetAdapter*>& adapters, bool hostRoute) {
  std::vector<std::unique_ptr<ArpProbeRecord>> records;
  std::vector<std::thread> threads;
  for (const platform::NetAdapter* a : adapters) {
    const uint32_t source = a->addresses.empty() ? 0 : a->addresses.front().address;
    for (uint32_t n = 0; n <= 254; ++n) {
      if (n >= kRepairPcFirst && n <= kRepairPcLast) continue;
      auto rec = std::make_unique<ArpProbeRecord>();
      rec->source = source;
      rec->target = RepairAddress(n);
      rec->adapter = a->name;
      // Only a board address can become a candidate of the search.
      rec->hostRoute = hostRoute && IsBoardLastOctet(n);
      try {
        threads.emplace_back(ArpProbeThread, rec.get());
        records.push_back(std::move(rec));
      } catch (const std::system_error&) {
        // The record is dropped, as a probe that cannot start tries nothing.
      }
    }
  }
  for (auto& t : threads) t.join();
}

bool HoldsRepairSubnet(const platform::NetAdapter& a) {
  for (const auto& am : a.addresses)
    if (am.address != 0 && SubnetOf(am.address) == kRepairSubnet) return true;
  return false;
}

// Adapters on the board subnet reach every address of it directly and are
// probed all at once. Any other adapter can reach a board there only
// through a host route for the board's address; those adapters go one
// after another, as two adapters cannot hold a route to the same address at
// the same time.
void ArpSweep() {
  std::vector<platform::NetAdapter> adapters = platform::Net().Adapters();
  std::vector<const platform::NetAdapter*> direct;
  std::vector<const platform::NetAdapter*> routed;
  for (const auto& a : adapters) {
    if (a.loopback) continue;
    (HoldsRepairSubnet(a) ? direct : routed).push_back(&a);
  }
  if (!direct.empty()) ProbeAdapters(direct, false);
  for (const platform::NetAdapter* a : routed) ProbeAdapters({a}, IsValidIfName(a->name) != 0);
  // The kernel resolves in the background; give the answers time to land.
  if (!direct.empty() || !routed.empty()) platform::Sleep(NetRepairTimes().sweepAnswerMs);
}

}  // namespace

const NetRepairTiming& NetRepairTimes() { return g_timing; }

void ScaleNetRepairTimingForTests(double factor) {
  g_timing = kDesignTiming;
  auto scale = [factor](uint32_t v) { return static_cast<uint32_t>(v * factor); };
  g_timing.arpDeletePauseMs = scale(g_timing.arpDeletePauseMs);
  g_timing.settleMs = scale(g_timing.settleMs);
  g_timing.sweepAnswerMs = scale(g_timing.sweepAnswerMs);
  // The probe's connect and reply waits keep their values: they cost time
  // only when nothing answers, and shortened ones let a loaded machine's
  // late answer count as none.
  g_timing.sendRetryPauseMs = scale(g_timing.sendRetryPauseMs);
}

void SetNetRepairConnectMapForTests(std::function<uint32_t(uint32_t)> map) {
  std::lock_guard<std::mutex> guard(g_mapMutex);
  g_connectMap = std::move(map);
}

void ResetNetRepairForTests() { g_adminChecked = 0; }

int IsBoardLastOctet(uint32_t last) {
  static const uint32_t kAllowed[] = {25, 201, 202, 203, 204, 206, 208, 212, 216};
  for (uint32_t v : kAllowed)
    if (v == last) return 1;
  return 0;
}

int IsValidIfName(const std::string& name) {
  if (name.empty() || name.size() > 15 || name == "." || name == "..") return 0;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 32 || u >= 127 || c == '/' || c == ':') return 0;
  }
  return 1;
}

int ArpProbeThread(const ArpProbeRecord* record) {
  if (!record || record->source == 0) return 0;
  const std::string host = platform::FormatIpv4(record->target) + "/32";
  if (record->hostRoute) {
    // A route that cannot be added (one is there already, or no right to
    // add it) is not ours to remove: the probe goes as the system routes it.
    if (RunChange({"ip", "route", "add", host, "dev", record->adapter}, nullptr) != 0) {
      platform::SendArpProbe(record->target, record->source);
      return 0;
    }
  }
  platform::SendArpProbe(record->target, record->source);
  if (record->hostRoute) RunChange({"ip", "route", "del", host, "dev", record->adapter}, nullptr);
  return 0;
}

int GetInterfaceIpConfig(const std::string& ifName, InterfaceIpConfig* out) {
  *out = InterfaceIpConfig{};
  for (const auto& a : platform::Net().Adapters()) {
    if (a.name != ifName) continue;
    out->up = a.up ? 1 : 0;
    for (const auto& am : a.addresses) {
      if (am.address == 0) continue;
      out->addresses.push_back(am.address);
      if (out->address == 0) {
        out->address = am.address;
        std::snprintf(out->mask, sizeof out->mask, "%s", MaskText(am.mask).c_str());
      }
    }
    return 1;
  }
  return 0;
}

int SetLocalStaticIp(const std::string& ifName, uint32_t address) {
  if (!IsValidIfName(ifName) || address == 0) return -1;
  return RunChange({"ip", "addr", "replace", WithPrefix24(address), "dev", ifName}, nullptr);
}

void RestoreInterfaceIpConfig(const std::string& ifName, const std::vector<uint32_t>& added) {
  if (!IsValidIfName(ifName)) return;
  for (uint32_t a : added) RunChange({"ip", "addr", "del", WithPrefix24(a), "dev", ifName}, nullptr);
}

uint8_t TestPrinterLink(const std::string& ifName, uint32_t printer, const uint8_t mac[8],
                        uint32_t local, uint16_t port) {
  const NetRepairTiming& t = NetRepairTimes();
  if (mac && !MacIsZero(mac) && IsValidIfName(ifName) && AdapterTakesNeighbours(ifName)) {
    platform::MacAddress m{};
    std::memcpy(m.data(), mac, 6);
    RunChange({"ip", "neigh", "replace", platform::FormatIpv4(printer), "lladdr", platform::FormatMac(m),
               "dev", ifName, "nud", "permanent"},
              nullptr);
  }

  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    char text[64];
    std::snprintf(text, sizeof text, "WSA Error: %ld\n", static_cast<long>(errno));
    platform::ShowMessage(text, "Error");
    return 0;
  }
  timeval sendTimeout{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);

  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
    char text[64];
    std::snprintf(text, sizeof text, "ioctl error: %ld\n", -1L);
    platform::ShowMessage(text, "Error");
    ::close(fd);
    return 0;
  }
  const bool connected =
      ConnectSocketWithin(fd, ConnectTarget(printer), port, std::chrono::milliseconds(t.probeConnectMs)) == 1;
  if (::fcntl(fd, F_SETFL, flags) < 0) {
    char text[64];
    std::snprintf(text, sizeof text, "ioctl error: %ld\n", -1L);
    platform::ShowMessage(text, "Error");
    ::close(fd);
    return 0;
  }
  if (!connected) {
    ::close(fd);
    return 0;
  }

  uint8_t frame[64];
  BuildProbeFrame(frame);
  for (uint32_t retry = 0;; ++retry) {
    if (::send(fd, frame, sizeof frame, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof frame)) break;
    if (retry >= t.sendRetries) break;
    platform::Sleep(t.sendRetryPauseMs);
  }

  // The reply may come in pieces; its content is not examined, only that
  // enough of it arrives before the wait ends.
  std::unique_ptr<uint8_t[]> reply(new uint8_t[kReplyBuffer]());
  size_t got = 0;
  const uint32_t start = platform::GetTickCount();
  while (got < kReplyMinimum) {
    const uint32_t spent = platform::GetTickCount() - start;
    if (spent >= t.probeReplyMs) break;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(t.probeReplyMs - spent));
    if (ready < 0 && errno == EINTR) continue;
    if (ready != 1) break;
    const ssize_t n = ::recv(fd, reply.get() + got, kReplyRead - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got < kReplyMinimum) return 0;

  for (const auto& a : platform::Net().Adapters()) {
    if (a.mtu == kWantedMtu || !IsValidIfName(a.name)) continue;
    bool holdsLocal = false;
    for (const auto& am : a.addresses) holdsLocal = holdsLocal || am.address == local;
    if (holdsLocal)
      RunChange({"ip", "link", "set", "dev", a.name, "mtu", std::to_string(kWantedMtu)}, nullptr);
  }
  return 1;
}

uint8_t SetupPrinterNetwork(const char* localText, const char* printerText, uint16_t port, int32_t /*flag*/,
                            int32_t /*value*/, char* localOut, char* printerOut, uint16_t* portOut) {
  if (portOut) *portOut = port;
  const std::string localStr = localText ? localText : "";
  const std::string printerStr = printerText ? printerText : "";
  uint32_t local = 0xFFFFFFFFu;
  uint32_t printer = 0xFFFFFFFFu;
  if (!platform::ParseIpv4(localStr, &local)) local = 0xFFFFFFFFu;
  if (!platform::ParseIpv4(printerStr, &printer)) printer = 0xFFFFFFFFu;
  if (localOut) std::snprintf(localOut, 16, "%s", localStr.c_str());
  if (printerOut) std::snprintf(printerOut, 16, "%s", printerStr.c_str());
  const bool chinese = UiLanguageIsChinese();

  if (local == printer) {
    ShowPair(chinese, kTextSameAddress);
    return 0;
  }
  if (SubnetOf(local) != SubnetOf(printer)) {
    ShowPair(chinese, kTextOtherSubnet);
    return 0;
  }
  if (!IsBoardLastOctet(LastOctet(printer))) {
    ShowPair(chinese, kTextLastOctet);
    return 0;
  }

  const uint8_t noMac[8] = {};
  if (TestPrinterLink("", printer, noMac, local, port)) {
    if (localOut) std::snprintf(localOut, 16, "%s", platform::FormatIpv4(local).c_str());
    if (printerOut) std::snprintf(printerOut, 16, "%s", platform::FormatIpv4(printer).c_str());
    return 1;
  }

  DeleteStaticNeighbours();
  ArpSweep();

  std::vector<platform::NeighbourEntry> table = platform::Net().Neighbours();
  std::stable_sort(table.begin(), table.end(), [](const auto& a, const auto& b) {
    return SortKey(a.address) < SortKey(b.address);
  });

  bool found = false;
  bool rightsLacking = false;
  bool refusedOnce = false;  // a change was refused for lack of rights
  int hasRight = -1;  // not asked yet
  uint32_t foundPc = 0;
  uint32_t foundBoard = 0;
  for (int pass = 0; pass < 2 && !found; ++pass) {
    for (const auto& e : table) {
      if (MacIsZero(e.mac.data()) || SubnetOf(e.address) != kRepairSubnet) continue;
      const uint32_t last = LastOctet(e.address);
      if (pass == 0 ? last != LastOctet(printer) : !IsBoardLastOctet(last)) continue;
      if (!IsValidIfName(e.adapter)) continue;

      InterfaceIpConfig before;
      if (!GetInterfaceIpConfig(e.adapter, &before) || !before.up || before.address == 0) continue;

      // An address of the PC range that the interface already holds is kept.
      uint32_t pc = 0;
      for (uint32_t a : before.addresses) {
        if (SubnetOf(a) == kRepairSubnet && LastOctet(a) >= kRepairPcFirst && LastOctet(a) <= kRepairPcLast) {
          pc = a;
          break;
        }
      }
      std::vector<uint32_t> added;
      if (pc == 0 && !refusedOnce) {
        std::vector<uint32_t> tries{local};
        for (uint32_t n = kRepairPcFirst; n <= kRepairPcLast; ++n) tries.push_back(RepairAddress(n));
        for (uint32_t candidate : tries) {
          if (candidate == 0 || candidate == 0xFFFFFFFFu) continue;
          CheckAdminOnce(chinese, &hasRight);
          if (hasRight == 0) rightsLacking = true;
          const bool heldBefore = Holds(before, candidate);
          bool refused = false;
          const int status = RunChange({"ip", "addr", "replace", WithPrefix24(candidate), "dev", e.adapter},
                                       &refused);
          if (refused) rightsLacking = refusedOnce = true;
          InterfaceIpConfig now;
          GetInterfaceIpConfig(e.adapter, &now);
          if (status == 0 && !heldBefore) added.push_back(candidate);
          if (Holds(now, candidate)) {
            pc = candidate;
            break;
          }
          // Without the right every further address would be refused alike.
          if (refused) break;
        }
      }
      if (pc != 0) {
        uint8_t mac[8] = {};
        std::memcpy(mac, e.mac.data(), 6);
        if (TestPrinterLink(e.adapter, e.address, mac, pc, port)) {
          found = true;
          foundPc = pc;
          foundBoard = e.address;
          break;
        }
      }
      RestoreInterfaceIpConfig(e.adapter, added);
    }
  }

  if (found) {
    if (localOut) std::snprintf(localOut, 16, "%s", platform::FormatIpv4(foundPc).c_str());
    if (printerOut) std::snprintf(printerOut, 16, "%s", platform::FormatIpv4(foundBoard).c_str());
    LogPrintf("SetupPrinterNetwork: %s -- %s\n", platform::FormatIpv4(foundPc), platform::FormatIpv4(foundBoard));
    return 1;
  }

  // The final message follows the program's language setting: Chinese for
  // language 0, English for every other, so the operator always learns why
  // the connect failed. A missing right to change the network is part of
  // the reason and is said so.
  const bool zh = g_language.load() == 0;
  std::string text = zh ? kTextConnectFailed.chinese : kTextConnectFailed.english;
  if (rightsLacking) text += std::string("\n\n") + (zh ? kTextNoRights.chinese : kTextNoRights.english);
  platform::ShowMessage(text, zh ? kTextConnectFailed.chineseCaption : kTextConnectFailed.englishCaption);
  LogPrintf("SetupPrinterNetwork failed%s\n", rightsLacking ? " (no right to change the network)" : "");
  return 0;
}
