/*
 * Pings a board's IPv4 address over an ICMP datagram socket and succeeds after three good echo
 * replies. A try fails after a run of misses as long as the attempt count. Each request is a fixed
 * 44-byte buffer: FillEchoRequest writes the payload, SetEchoHeader writes the header with the
 * checksum at 0, and IcmpChecksum over the whole buffer then fills bytes 2-3. CheckEchoReply skips
 * any IP header in front of a reply and compares its type, identifier, sequence, marker and
 * payload with the last request sent. Every wait and count comes from the shared g_timing record,
 * which tests can scale.
 */
#include "engine/link/icmp_ping.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "engine/link/link.h"
#include "engine/settings/le_bytes.h"
#include "engine/settings/log.h"
#include "platform/net_query.h"
#include "platform/tick.h"

namespace {
// Starts at PingTiming's defaults; PingBoard reads it on each call and only
// ScalePingTimingForTests changes it.
PingTiming g_timing;

// The three payload patterns (32 bytes each; 28 are used).
constexpr uint8_t kPatterns[3][32] = {
    {0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70,
     0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69},
    {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA,
     0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},
    {0x00, 0xFF, 0x01, 0xFE, 0x02, 0xFD, 0x03, 0xFC, 0x04, 0xFB, 0x05, 0xFA, 0x06, 0xF9, 0x07, 0xF8,
     0x08, 0xF7, 0x09, 0xF6, 0x0A, 0xF5, 0x0B, 0xF4, 0x0C, 0xF3, 0x0D, 0xF2, 0x0E, 0xF1, 0x0F, 0xF0},
};

void Pause(std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }
}  // namespace

const PingTiming& PingTimes() { return g_timing; }

void ScalePingTimingForTests(double factor) {
  // Scaling starts from fresh defaults, so repeated calls do not compound; waits and attempts keep
  // their counts.
  PingTiming d;
  auto scale = [factor](std::chrono::milliseconds m) {
    // Truncates toward zero: factor 0.01 turns betweenWaits 100 into 1 ms and socketTimeout 1000
    // into 10 ms.
    return std::chrono::milliseconds(static_cast<int64_t>(m.count() * factor));
  };
  g_timing.socketTimeout = scale(d.socketTimeout);
  g_timing.waitData = scale(d.waitData);
  g_timing.betweenWaits = scale(d.betweenWaits);
  g_timing.afterGood = scale(d.afterGood);
  g_timing.afterBad = scale(d.afterBad);
}

uint16_t IcmpChecksum(const void* buffer, size_t length) {
  const uint8_t* p = static_cast<const uint8_t*>(buffer);
  uint32_t sum = 0;
  size_t i = 0;
  // The first byte of each pair is taken as the low byte, so the sum is the checksum in the
  // packet's little-endian view and PutLe16 can store it directly.
  for (; i + 1 < length; i += 2) sum += static_cast<uint32_t>(p[i] | p[i + 1] << 8);
  // An odd trailing byte is added as a low byte.
  if (i < length) sum += p[i];
  sum = (sum >> 16) + (sum & 0xFFFF);
  // The second fold absorbs a carry from the first: 0x2FFFE folds to 0x10000, adding 1 gives low
  // bits 0x0001, and the result is 0xFFFE.
  sum += sum >> 16;
  return static_cast<uint16_t>(~sum);
}

void FillEchoRequest(EchoRequest* request, int kind) {
  uint8_t* payload = request->bytes + 16;
  // Only kinds 1 to 3 select a pattern, copying 28 of its 32 bytes to offset 16; kind 0 or 4 gets
  // the 0x45 fill.
  if (kind >= 1 && kind <= 3)
    std::memcpy(payload, kPatterns[kind - 1], kEchoPayloadSize);
  else
    std::memset(payload, 0x45, kEchoPayloadSize);
}

void SetEchoHeader(EchoRequest* request, uint16_t identifier, uint16_t sequence, uint32_t sendTime,
                   uint32_t marker) {
  uint8_t* b = request->bytes;
  // Type 8, code 0 is an ICMP echo request.
  b[0] = 8;
  b[1] = 0;
  // The checksum field must be 0 while IcmpChecksum runs over the buffer.
  PutLe16(b + 2, 0);
  PutLe16(b + 4, identifier);
  PutLe16(b + 6, sequence);
  PutLe32(b + 8, sendTime);
  PutLe32(b + 12, marker);
}

int CheckEchoReply(const uint8_t* reply, size_t length, const char* sender, const EchoRequest& request) {
  // The low nibble of byte 0 is an IPv4 header length in 32-bit words: 0x45 gives 20 bytes. A bare
  // ICMP echo reply starts with type 0, so it gives 0. An empty reply is never read.
  const size_t ipLength = length ? static_cast<size_t>(reply[0] & 0x0F) * 4 : 0;
  // Only logs; the next check does the rejecting.
  if (length < ipLength + 8) LogPrintf("Too few bytes   from   %s\n ", sender);
  // The checks read up to the marker word: a reply without it cannot pass.
  if (length < ipLength + 16) return 0;
  const uint8_t* icmp = reply + ipLength;
  const uint8_t* req = request.bytes;
  // Type 0 is an echo reply; anything else is rejected.
  if (icmp[0] != 0) {
    LogPrintf("non-echo   type   %d   recvd\n ", icmp[0]);
    return 0;
  }
  // The identifier must equal the request's, which PingBoard sets to the socket's bound port.
  if (GetLe16(icmp + 4) != GetLe16(req + 4)) {
    LogPrintf("someone else 's   packet!\n ");
    return 0;
  }
  // The sequence must match the last request sent, so a late reply to an earlier attempt is
  // refused.
  if (GetLe16(icmp + 6) != GetLe16(req + 6)) {
    LogPrintf("packet seq error %d(%d)!\n ", GetLe16(icmp + 6), GetLe16(req + 6));
    return 0;
  }
  const uint32_t marker = GetLe32(icmp + 12);
  if (marker != GetLe32(req + 12)) {
    LogPrintf("srcip  error %d(%d)!\n ", marker, GetLe32(req + 12));
    return 0;
  }
  // The marker is logged high byte first as a dotted quad.
  LogPrintf("%d   bytes  %d.%d.%d.%d  to %s: ", static_cast<int>(length), marker >> 24, (marker >> 16) & 0xFF,
            (marker >> 8) & 0xFF, marker & 0xFF, sender);
  LogPrintf("   icmp_seq   = %d. id = %d. ", GetLe16(icmp + 6), GetLe16(icmp + 4));
  // Elapsed ticks since the send time the board echoed back in bytes 8-11.
  LogPrintf("   time:   %d   ms   ", platform::GetTickCount() - GetLe32(icmp + 8));
  LogPrintf("\n");
  const size_t have = length - ipLength - 16;
  // Only the payload bytes actually received are compared: a reply carrying 20 of the 28 bytes is
  // checked on those 20.
  const size_t n = have < kEchoPayloadSize ? have : kEchoPayloadSize;
  for (size_t i = 0; i < n; ++i) {
    if (icmp[16 + i] != req[16 + i]) {
      LogPrintf("data error %d(%d)!\n", icmp[16 + i], req[16 + i]);
      return 0;
    }
  }
  return 1;
}

int PingBoard(uint16_t identifier, const char* markerAddress, const char* target) {
  // A null address or target is treated as an empty string.
  const uint32_t marker = IPAddrToUInt(markerAddress ? markerAddress : "");
  // The sequence starts from the tick count's low 16 bits and is incremented before each send.
  uint16_t sequence = static_cast<uint16_t>(platform::GetTickCount());
  LogPrintf("Into Ping:%s\n", target ? target : "");

  uint32_t targetAddr = 0;
  // An unparsable target returns 0 before any socket is opened.
  if (!platform::ParseIpv4(target ? target : "", &targetAddr)) {
    LogPrintf("WSASocket() failed: %d\n ", EINVAL);
    return 0;
  }
  // An ICMP datagram socket: the kernel keeps the identifier to the
  // socket's port, so the socket is bound to the caller's identifier.
  int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (s < 0) {
    LogPrintf("WSASocket() failed: %d\n ", errno);
    return 0;
  }
  timeval tv{};
  tv.tv_sec = g_timing.socketTimeout.count() / 1000;
  // Splits milliseconds into timeval: 1500 ms gives 1 s and 500000 us.
  tv.tv_usec = (g_timing.socketTimeout.count() % 1000) * 1000;
  if (::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0) {
    LogPrintf("failed   to   set   recv   timeout: %d\n ", errno);
    ::close(s);
    return 0;
  }
  // With the send timeout, a blocked sendto reports EAGAIN, and that attempt is counted as a miss.
  if (::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv) != 0) {
    LogPrintf("failed   to   set   send   timeout: %d\n ", errno);
    ::close(s);
    return 0;
  }
  sockaddr_in local{};
  local.sin_family = AF_INET;
  // The wire carries the port's bytes as the identifier's (little-endian) bytes.
  uint16_t port = 0;
  // The identifier 0x1234 gives port bytes 34 12.
  PutLe16(reinterpret_cast<uint8_t*>(&port), identifier);
  local.sin_port = port;
  if (::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    // If the identifier's port cannot be bound, port 0 lets the kernel choose one; that bind's
    // result is ignored.
    local.sin_port = 0;
    (void)::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local);
  }
  sockaddr_in bound{};
  socklen_t boundLen = sizeof bound;
  // The port actually bound becomes the identifier, so requests carry what the kernel puts on the
  // wire and the identifier check can pass.
  if (::getsockname(s, reinterpret_cast<sockaddr*>(&bound), &boundLen) == 0 && bound.sin_port != 0)
    identifier = GetLe16(reinterpret_cast<const uint8_t*>(&bound.sin_port));

  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = targetAddr;  // first octet in the low byte = network order

  EchoRequest request;
  // Fills the whole request once; each attempt then rewrites the header and payload.
  std::memset(&request, 0x45, sizeof request);
  int good = 0;
  // Counts misses in a row: it is reset after every good reply, so with 5 attempts, five
  // consecutive misses end the loop.
  int attemptsLeft = g_timing.attempts;
  int result = 0;
  while (attemptsLeft > 0) {
    --attemptsLeft;
    LogPrintf("Stage %d........\n", good + 1);
    FillEchoRequest(&request, 1);
    SetEchoHeader(&request, identifier, ++sequence, platform::GetTickCount(), marker);
    // The checksum covers all 44 bytes, including the zeroed checksum field.
    PutLe16(request.bytes + 2, IcmpChecksum(request.bytes, sizeof request.bytes));
    ssize_t sent = ::sendto(s, request.bytes, sizeof request.bytes, MSG_NOSIGNAL,
                            reinterpret_cast<sockaddr*>(&to), sizeof to);
    if (sent < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        LogPrintf("timed   out\n ");
        continue;
      }
      LogPrintf("sendto   failed:   %d\n ", errno);
      ::close(s);
      return 0;
    }
    // A short write is only logged; the reply wait still follows.
    if (static_cast<size_t>(sent) < sizeof request.bytes) LogPrintf("Wrote   %d   bytes\n ", static_cast<int>(sent));

    bool ready = false;
    // Up to `waits` polls of waitData each, with betweenWaits pauses between them; the defaults
    // allow 30 x 2.1 s before an attempt counts as a timeout.
    for (int w = 0; w < g_timing.waits && !ready; ++w) {
      pollfd p{s, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(g_timing.waitData.count())) == 1) {
        ready = true;
        break;
      }
      Pause(g_timing.betweenWaits);
    }
    if (!ready) {
      LogPrintf("Ping timeout %d !\n", attemptsLeft);
      continue;
    }
    uint8_t reply[1024];
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    // The 1024-byte buffer receives at most 1024 bytes of one datagram.
    ssize_t got = ::recvfrom(s, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (got < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK)
        LogPrintf("timed   out\n ");
      else
        LogPrintf("recvfrom   failed:   %d\n ", errno);
      // A failed receive uses up the attempt with no pause.
      continue;
    }
    std::string sender = platform::FormatIpv4(from.sin_addr.s_addr);
    if (CheckEchoReply(reply, static_cast<size_t>(got), sender.c_str(), request)) {
      attemptsLeft = g_timing.attempts;
      // Good replies accumulate across misses, so any three good replies succeed.
      if (++good == 3) {
        LogPrintf("Setup link ok\n");
        result = 1;
        break;
      }
      Pause(g_timing.afterGood);
    } else {
      Pause(g_timing.afterBad);
    }
  }
  // The socket is closed on both success and failure.
  if (!result) LogPrintf("Setup link fail!\n");
  ::close(s);
  return result;
}

int PingBoardEntry(uint16_t identifier, const char* markerAddress, const char* target) {
  // Forwards its arguments unchanged.
  return PingBoard(identifier, markerAddress, target);
}

void PrintPingUsage(const char* programName) {
  LogPrintf("Usage:\n ");
  // A null program name is printed as empty.
  LogPrintf("%s   <host>   [data_size]\n ", programName ? programName : "");
  LogPrintf("datasize   can   be up   to   1Kb\n ");
}
