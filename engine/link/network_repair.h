// Checks and repairs the PC side of the network towards the printer's
// mainboard before the link is opened: validates the address pair the
// operator entered, tries the board directly, and otherwise clears static
// neighbour entries, sweeps the board subnet with ARP probes, finds the
// board in the neighbour table, gives the interface that faces it a
// suitable address, pins the board's hardware address and sets the MTU.
//
// Adapters and the neighbour table come from platform::Net(); every change
// runs as an argument vector through platform::Runner() (iproute2), so no
// address or adapter name can change what runs. IPv4 values here hold the
// first octet in the low byte.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The waits of the repair, in milliseconds.
struct NetRepairTiming {
  uint32_t arpDeletePauseMs = 1;     // after each deleted static entry
  uint32_t settleMs = 500;           // after clearing the static entries
  uint32_t sweepAnswerMs = 1000;     // for the probes' answers to reach the table
  uint32_t probeConnectMs = 6000;    // connect of the link test
  uint32_t probeReplyMs = 5000;      // reply of the link test
  uint32_t sendRetryPauseMs = 1;     // between send retries of the link test
  uint32_t sendRetries = 100;
};
const NetRepairTiming& NetRepairTimes();
// Tests only: every pause multiplied by `factor` (counts unchanged; the
// probe's connect and reply waits keep their values); 1.0 restores the
// standard values.
void ScaleNetRepairTimingForTests(double factor);

// The subnet that the sweep and the search look at (196.12.0.0/24) and the
// PC addresses the repair may give an interface besides the caller's.
constexpr uint32_t kRepairSubnet = 196u | (12u << 8);  // 196.12.0.0
constexpr uint32_t kRepairPcFirst = 128;
constexpr uint32_t kRepairPcLast = 200;

// 1 when the last octet is one a mainboard may use
// (25, 201, 202, 203, 204, 206, 208, 212, 216).
int IsBoardLastOctet(uint32_t lastOctet);

// What the repair reads of one interface.
struct InterfaceIpConfig {
  uint8_t up = 0;
  uint32_t address = 0;            // first address that is not 0.0.0.0
  char mask[20] = {};              // its mask as dotted text
  std::vector<uint32_t> addresses; // every IPv4 address the interface holds
};

// Full repair. Returns 1 when the board answered (directly or after the
// repair) and writes the working PC and board addresses into the outputs
// (each at least 16 bytes) and the port in effect into `portOut`; 0
// otherwise, after the message the failure calls for. `flag` and `value`
// are passed as 0 by every caller and not used.
uint8_t SetupPrinterNetwork(const char* localText, const char* printerText, uint16_t port, int32_t flag,
                            int32_t value, char* localOut, char* printerOut, uint16_t* portOut);

// Connects to the board, sends one command frame and waits for a reply of
// at least 28 bytes. With an interface and a hardware address it first
// pins the board as a permanent neighbour entry on that interface; after a
// reply it sets the MTU of the adapter holding `local` to 1500.
uint8_t TestPrinterLink(const std::string& ifName, uint32_t printer, const uint8_t mac[8],
                        uint32_t local, uint16_t port);

// Reads one interface; 0 when there is no interface of that name.
int GetInterfaceIpConfig(const std::string& ifName, InterfaceIpConfig* out);

// Gives the interface `address`/24. Returns the command's exit status.
int SetLocalStaticIp(const std::string& ifName, uint32_t address);

// Takes away the addresses the repair added, which leaves the interface's
// own set-up (DHCP or static) as it was.
void RestoreInterfaceIpConfig(const std::string& ifName, const std::vector<uint32_t>& added);

// One ARP probe from `source` towards `target` (nothing when source is 0).
// When the adapter holds no address of the board subnet and the target is
// a board address, the probe puts a temporary host route for the target on
// the adapter (the kernel would otherwise send it to a gateway, or
// nowhere), probes, and removes the route again whatever the probe did.
struct ArpProbeRecord {
  uint32_t source = 0;
  uint32_t target = 0;
  std::string adapter;     // the adapter the probe goes out of
  bool hostRoute = false;  // a host route is needed to reach the target
};
int ArpProbeThread(const ArpProbeRecord* record);

// 1 for a usable interface name (what the kernel accepts).
int IsValidIfName(const std::string& name);

// Tests only: where the link test connects for a given board address (so a
// simulated board on a loopback address can stand in for 196.12.0.x), and
// a reset of the once-per-process rights check.
void SetNetRepairConnectMapForTests(std::function<uint32_t(uint32_t)> map);
void ResetNetRepairForTests();
