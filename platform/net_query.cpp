/*
 * Reads this machine's adapters and neighbour table into plain structs, and converts IPv4 and MAC
 * addresses between text and values. Net() returns a static system query unless a test stored
 * another through the atomic pointer; that query is not owned and must outlive its installation.
 * Adapters folds the getifaddrs entries by name, then fills in index, MTU and MAC from sysfs.
 * Neighbours parses the ARP table text with ParseIpv4 and ParseMac.
 */
#include "platform/net_query.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <ifaddrs.h>
#include <map>
#include <net/if.h>
#include <netinet/in.h>
#include <sstream>

namespace platform {
namespace {
// Not owned; null selects the system query.
std::atomic<NetQuery*> g_testQuery{nullptr};

// Only the first line is read. An unreadable file gives an empty string, which becomes MTU 0 or an
// unchanged MAC.
std::string ReadSysFile(const std::string& ifname, const char* leaf) {
  std::ifstream in("/sys/class/net/" + ifname + "/" + leaf);
  std::string s;
  std::getline(in, s);
  return s;
}
}  // namespace

NetQuery& Net() {
  static SystemNetQuery real;
  NetQuery* q = g_testQuery.load(std::memory_order_acquire);
  return q ? *q : real;
}

void SetNetQueryForTests(NetQuery* query) { g_testQuery.store(query, std::memory_order_release); }

std::vector<NetAdapter> SystemNetQuery::Adapters() {
  std::map<std::string, NetAdapter> byName;
  ifaddrs* list = nullptr;
  // On failure no adapter is reported, not a partial list.
  if (::getifaddrs(&list) != 0) return {};
  for (ifaddrs* it = list; it; it = it->ifa_next) {
    if (!it->ifa_name) continue;
    // getifaddrs gives one entry per address, so several entries share a name. The map folds them
    // into one adapter, and the flags of the last entry stand.
    NetAdapter& a = byName[it->ifa_name];
    a.name = it->ifa_name;
    a.up = (it->ifa_flags & IFF_UP) != 0;
    a.loopback = (it->ifa_flags & IFF_LOOPBACK) != 0;
    a.noArp = (it->ifa_flags & IFF_NOARP) != 0;
    // Only IPv4 addresses are kept; a missing mask stays 0.
    if (it->ifa_addr && it->ifa_addr->sa_family == AF_INET) {
      Ipv4WithMask am;
      am.address = reinterpret_cast<sockaddr_in*>(it->ifa_addr)->sin_addr.s_addr;
      if (it->ifa_netmask) am.mask = reinterpret_cast<sockaddr_in*>(it->ifa_netmask)->sin_addr.s_addr;
      a.addresses.push_back(am);
    }
  }
  ::freeifaddrs(list);
  std::vector<NetAdapter> out;
  // The map iterates in name order, so the result is sorted by interface name.
  for (auto& [name, a] : byName) {
    // This is 0 when the interface vanished after the listing.
    a.index = static_cast<int>(::if_nametoindex(name.c_str()));
    a.mtu = static_cast<uint32_t>(std::strtoul(ReadSysFile(name, "mtu").c_str(), nullptr, 10));
    ParseMac(ReadSysFile(name, "address"), &a.mac);
    out.push_back(a);
  }
  return out;
}

std::vector<NeighbourEntry> SystemNetQuery::Neighbours() {
  // IP address  HW type  Flags  HW address  Mask  Device
  std::vector<NeighbourEntry> out;
  // The calling thread's namespace (a thread may have entered another one);
  // /proc/net is the main thread's.
  std::ifstream in("/proc/thread-self/net/arp");
  // Where /proc/thread-self cannot be opened, the process-wide table is read instead.
  if (!in) in.open("/proc/net/arp");
  std::string line;
  // A missing file leaves the stream failed and the result empty.
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string ip, hwType, flags, mac, mask, dev;
    // Lines with fewer than six fields are skipped.
    if (!(fields >> ip >> hwType >> flags >> mac >> mask >> dev)) continue;
    NeighbourEntry e;
    // Entries whose address or MAC text does not parse are dropped rather than reported with zero
    // values.
    if (!ParseIpv4(ip, &e.address) || !ParseMac(mac, &e.mac)) continue;
    e.adapter = dev;
    // Flags are hexadecimal text: "0x6" has 0x4 set and is permanent, "0x2" is not.
    e.permanent = (std::strtoul(flags.c_str(), nullptr, 16) & 0x4) != 0;  // ATF_PERM
    out.push_back(e);
  }
  return out;
}

bool ParseIpv4(const std::string& text, uint32_t* value) {
  uint32_t octets[4];
  size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    // Each octet must begin with a digit, so empty octets, signs and spaces fail.
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return false;
    uint32_t v = 0;
    int digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      v = v * 10 + static_cast<uint32_t>(text[pos++] - '0');
      // Leading zeros count toward the three digits: "010" is 10, "0010" fails.
      if (++digits > 3 || v > 255) return false;
    }
    octets[i] = v;
    if (i < 3) {
      if (pos >= text.size() || text[pos] != '.') return false;
      ++pos;
    }
  }
  // Trailing text, such as a fifth octet or a port, fails the parse.
  if (pos != text.size()) return false;
  if (value) *value = octets[0] | (octets[1] << 8) | (octets[2] << 16) | (octets[3] << 24);
  return true;
}

std::string FormatIpv4(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, v >> 24);
  return buf;
}

bool ParseMac(const std::string& text, MacAddress* mac) {
  // Exactly six two-digit groups are needed, so "a:b:c:d:e:f" is refused.
  if (text.size() != 17) return false;
  MacAddress m{};
  for (int i = 0; i < 6; ++i) {
    const size_t at = static_cast<size_t>(i) * 3;
    // Separators may be mixed, so "aa:bb-cc:dd:ee:ff" passes.
    if (i < 5 && text[at + 2] != ':' && text[at + 2] != '-') return false;
    unsigned v = 0;
    for (int k = 0; k < 2; ++k) {
      const char c = text[at + static_cast<size_t>(k)];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
      else return false;
    }
    m[static_cast<size_t>(i)] = static_cast<uint8_t>(v);
  }
  // The result is written only on success, so a failed parse leaves the caller's value untouched;
  // Adapters relies on this.
  if (mac) *mac = m;
  return true;
}

std::string FormatMac(const MacAddress& m) {
  char buf[18];
  // Output is always lower case with colons, whatever form was parsed.
  std::snprintf(buf, sizeof buf, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
  return buf;
}

}  // namespace platform
