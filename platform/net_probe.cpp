/*
 * Provides the ARP probe and the network-admin check, each behind a test hook guarded by one
 * mutex. The public calls copy the hook under the lock and run it outside, so a hook may itself
 * set hooks without deadlock; an empty hook falls through to the real code.
 */
#include "platform/net_probe.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {
std::mutex g_hookMutex;
ArpProbeFn g_probeHook;
NetAdminFn g_adminHook;

int RealArpProbe(uint32_t target, uint32_t source) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return 0;
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = source;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(9);  // discard
  to.sin_addr.s_addr = target;
  int ok = 0;
  // A bind failure, such as a `source` address that is not local, returns 0 without sending.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0) {
    const char byte = 0;
    // Success means the one byte was handed to the kernel; delivery is not checked.
    ok = ::sendto(fd, &byte, 1, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to), sizeof to) == 1;
  }
  ::close(fd);
  return ok;
}

int RealNetAdminCheck() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    // rfind at position 0 is a prefix test, so only the "CapEff:" line is read.
    if (line.rfind("CapEff:", 0) != 0) continue;
    const unsigned long long caps = std::strtoull(line.c_str() + 7, nullptr, 16);
    // Bit 12 of the hexadecimal set: "0000000000001000" gives 1. A missing line or unreadable file
    // gives 0.
    return (caps >> 12) & 1;  // CAP_NET_ADMIN
  }
  return 0;
}
}  // namespace

int SendArpProbe(uint32_t target, uint32_t source) {
  ArpProbeFn hook;
  {
    std::lock_guard<std::mutex> guard(g_hookMutex);
    hook = g_probeHook;
  }
  return hook ? hook(target, source) : RealArpProbe(target, source);
}

int HasNetAdminRight() {
  NetAdminFn hook;
  {
    std::lock_guard<std::mutex> guard(g_hookMutex);
    hook = g_adminHook;
  }
  return hook ? hook() : RealNetAdminCheck();
}

void SetArpProbeForTests(ArpProbeFn fn) {
  std::lock_guard<std::mutex> guard(g_hookMutex);
  g_probeHook = std::move(fn);
}

void SetNetAdminCheckForTests(NetAdminFn fn) {
  std::lock_guard<std::mutex> guard(g_hookMutex);
  g_adminHook = std::move(fn);
}

}  // namespace platform
