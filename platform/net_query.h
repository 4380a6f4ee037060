// The PC's network adapters and neighbour (ARP) table, as the network repair
// reads them. IPv4 values hold the first octet in the low byte, as the
// design's IP Helper values do.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

using MacAddress = std::array<uint8_t, 6>;

struct Ipv4WithMask {
  uint32_t address = 0;
  uint32_t mask = 0;
};

struct NetAdapter {
  std::string name;       // interface name, e.g. "eth0"
  int index = 0;          // interface index
  std::vector<Ipv4WithMask> addresses;
  uint32_t mtu = 0;
  MacAddress mac{};
  bool up = false;
  bool loopback = false;
  bool noArp = false;     // no neighbour resolution (IFF_NOARP: tunnels, point-to-point)
};

// False for an adapter without a neighbour table worth an entry: the
// loopback (a permanent entry there stops local delivery to the address)
// and adapters that do no ARP.
inline bool TakesNeighbourEntries(const NetAdapter& a) { return !a.loopback && !a.noArp; }

struct NeighbourEntry {
  uint32_t address = 0;
  MacAddress mac{};
  std::string adapter;    // interface name
  bool permanent = false; // a static entry
};

class NetQuery {
 public:
  virtual ~NetQuery() = default;
  virtual std::vector<NetAdapter> Adapters() = 0;
  virtual std::vector<NeighbourEntry> Neighbours() = 0;
};

// The query the program uses: this machine's unless a test installed another.
NetQuery& Net();
void SetNetQueryForTests(NetQuery* query);

// Reads getifaddrs, /sys/class/net and /proc/net/arp.
class SystemNetQuery final : public NetQuery {
 public:
  std::vector<NetAdapter> Adapters() override;
  std::vector<NeighbourEntry> Neighbours() override;
};

// A made-up set of adapters for tests.
class FakeNetQuery final : public NetQuery {
 public:
  std::vector<NetAdapter> Adapters() override { return adapters; }
  std::vector<NeighbourEntry> Neighbours() override { return neighbours; }
  std::vector<NetAdapter> adapters;
  std::vector<NeighbourEntry> neighbours;
};

// Dotted text <-> value (first octet in the low byte). Parsing accepts
// exactly four decimal octets 0..255 and nothing else.
bool ParseIpv4(const std::string& text, uint32_t* value);
std::string FormatIpv4(uint32_t value);
// "aa:bb:cc:dd:ee:ff" or with '-' separators.
bool ParseMac(const std::string& text, MacAddress* mac);
std::string FormatMac(const MacAddress& mac);

}  // namespace platform
