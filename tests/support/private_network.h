// A network of the calling thread alone, for runs that must meet a real
// adapter (the static neighbour entry) without touching this machine's
// network: the thread leaves the machine's network namespace for a new,
// unnamed one, which ends with the last thread in it. Threads and child
// processes the thread starts afterwards are in it too.
#pragma once
#include <sched.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/command_runner.h"

namespace testnet {

// Moves the calling thread into a new network namespace with the loopback
// up and a veth pair "lmrpc0" / "lmrbd0": `pcAddress` (with its /24) on the
// first end, each of `boardAddresses` on the second. False, with the reason
// in *why, where this cannot be done: not root or no namespaces (the thread
// stays where it was), or `ip` failed (the thread is left in the new
// namespace, which then has no way out: give up on the run).
inline bool EnterPrivateNetwork(const std::string& pcAddress, const std::vector<std::string>& boardAddresses,
                                std::string* why) {
  if (::geteuid() != 0) {
    *why = "not root";
    return false;
  }
  if (::unshare(CLONE_NEWNET) != 0) {
    *why = "no network namespace";
    return false;
  }
  std::vector<std::vector<std::string>> steps = {
      {"ip", "link", "set", "lo", "up"},
      {"ip", "link", "add", "lmrpc0", "type", "veth", "peer", "name", "lmrbd0"},
      {"ip", "addr", "add", pcAddress + "/24", "dev", "lmrpc0"},
  };
  for (const std::string& a : boardAddresses) steps.push_back({"ip", "addr", "add", a + "/24", "dev", "lmrbd0"});
  steps.push_back({"ip", "link", "set", "lmrpc0", "up"});
  steps.push_back({"ip", "link", "set", "lmrbd0", "up"});
  platform::ProcessRunner ip;
  for (const auto& s : steps) {
    std::string out;
    if (ip.Run(s, &out) != 0) {
      *why = "ip " + s[1] + " " + s[2] + ": " + out;
      return false;
    }
  }
  return true;
}

}  // namespace testnet
