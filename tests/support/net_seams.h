// Puts the network layer's standard parts back after a test swapped in its
// own: the adapter query, the command runner, the ARP probe, the
// administrator check, the repair's address map and the repair's waits.
#pragma once
#include "engine/link/network_repair.h"
#include "platform/command_runner.h"
#include "platform/net_probe.h"
#include "platform/net_query.h"

namespace testenv {

inline void RestoreNetSeams() {
  platform::SetNetQueryForTests(nullptr);
  platform::SetRunnerForTests(nullptr);
  platform::SetArpProbeForTests(nullptr);
  platform::SetNetAdminCheckForTests(nullptr);
  SetNetRepairConnectMapForTests(nullptr);
  ScaleNetRepairTimingForTests(1.0);
}

// One made-up adapter holding `address`/24.
inline platform::NetAdapter OneAdapter(const char* name, const char* address, bool loopback = false,
                                       bool noArp = false) {
  platform::NetAdapter a;
  a.name = name;
  a.loopback = loopback;
  a.noArp = noArp;
  uint32_t pc = 0, mask = 0;
  platform::ParseIpv4(address, &pc);
  platform::ParseIpv4("255.255.255.0", &mask);
  a.addresses.push_back({pc, mask});
  return a;
}

}  // namespace testenv
