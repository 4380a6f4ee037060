// Two small network services the PC network repair needs besides the
// adapter query: one ARP probe towards an address (so that the kernel's
// neighbour table learns the answer) and the question whether this process
// may change the network configuration. Both can be replaced by tests.
#pragma once
#include <cstdint>
#include <functional>

namespace platform {

// Makes the kernel resolve `target` from the adapter holding `source` (both
// with the first octet in the low byte): one small UDP datagram to the
// discard port, sent from `source`. Returns 1 when it was handed to the
// kernel, 0 otherwise. The answer, if any, shows later in the neighbour
// table.
int SendArpProbe(uint32_t target, uint32_t source);

// 1 when the process holds the right to change addresses, neighbour entries
// and MTUs (CAP_NET_ADMIN in its effective set), else 0.
int HasNetAdminRight();

using ArpProbeFn = std::function<int(uint32_t target, uint32_t source)>;
using NetAdminFn = std::function<int()>;
// Tests: replace the probe or the rights check (an empty function restores
// the real one).
void SetArpProbeForTests(ArpProbeFn fn);
void SetNetAdminCheckForTests(NetAdminFn fn);

}  // namespace platform
