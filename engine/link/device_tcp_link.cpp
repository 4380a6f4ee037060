/*
 * Gives the send-once channel a bounded-time TCP connection to the mainboard. CTCPClient owns one
 * non-blocking IPv4 socket: Connect checks the dotted address and the decimal port, then hands the
 * socket to ConnectSocketWithin with the link's connect time-out. Send loops until every byte is
 * written, and Receive polls for readability before each recv. DeviceTcpLink owns one client aimed
 * at the printer address text read at construction and port 4000, and refuses Send and Receive
 * unless its own connected flag is set. GetDeviceTcpLink hands out a single function-local
 * instance.
 */
#include "engine/link/device_tcp_link.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/settings/log.h"
#include "platform/net_query.h"

namespace {
// Returns 1 when poll reports a requested event, 0 on time-out and -1 on error or when only other
// events (such as an error or hang-up) came back. The time-out is truncated to whole milliseconds,
// so 999 µs becomes 0, an immediate check. An interrupted poll restarts with the full time-out.
int WaitFor(int sock, short events, std::chrono::microseconds timeout) {
  pollfd p{sock, events, 0};
  for (;;) {
    int r = ::poll(&p, 1, static_cast<int>(timeout.count() / 1000));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return r;
    return (p.revents & events) ? 1 : -1;
  }
}
}  // namespace

CTCPClient::CTCPClient(LogFn log, uint8_t settings) : log_(std::move(log)), settings_(settings) {}

CTCPClient::~CTCPClient() { Disconnect(); }

void CTCPClient::Log(const std::string& text) const {
  if (log_ && settings_) log_(text);
}

bool CTCPClient::Connect(const std::string& host, const std::string& port) {
  Disconnect();
  uint32_t addr = 0;
  char* end = nullptr;
  const long portNumber = std::strtol(port.c_str(), &end, 10);
  // The end-pointer check makes "40a" fail because end stops at 'a'. Only 1 to 65535 passes as a
  // port.
  if (!platform::ParseIpv4(host, &addr) || port.empty() || *end != '\0' || portNumber <= 0 || portNumber > 65535) {
    Log("[TCPClient][Error] bad address " + host + ":" + port);
    return false;
  }
  // The socket is non-blocking so that connect and send can be bounded by the link times instead
  // of blocking indefinitely.
  int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (s < 0) {
    Log("[TCPClient][Error] socket creation failed");
    return false;
  }
  int one = 1;
  ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // Only a result of exactly 1 counts as connected. On failure the socket is closed here, because
  // sock_ has not taken it yet.
  if (ConnectSocketWithin(s, addr, static_cast<uint16_t>(portNumber), LinkTimes().connectTimeout) != 1) {
    Log("[TCPClient][Error] connection to " + host + ":" + port + " failed");
    ::close(s);
    return false;
  }
  sock_ = s;
  return true;
}

bool CTCPClient::Send(const void* data, size_t length) {
  if (sock_ < 0) return false;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  while (length > 0) {
    ssize_t n = ::send(sock_, p, length, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    // When the socket buffer is full, this waits up to sendTimeout for room and then retries the
    // remaining bytes. Partial writes advance p and shrink length.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (WaitFor(sock_, POLLOUT, LinkTimes().sendTimeout) != 1) {
        Log("[TCPClient][Error] send stalled");
        return false;
      }
      continue;
    }
    // A zero-byte send is treated as a failure, as is any error other than the retried ones.
    if (n <= 0) {
      Log("[TCPClient][Error] send failed");
      return false;
    }
    p += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

// Each wait gets a fresh replyWait, so a full read can take several waits. A time-out or close
// after some bytes returns that partial count, and -1 only when nothing came.
int CTCPClient::Receive(void* buffer, size_t length, bool readFully) {
  if (sock_ < 0 || length == 0) return 0;
  uint8_t* p = static_cast<uint8_t*>(buffer);
  size_t got = 0;
  while (got < length) {
    if (WaitFor(sock_, POLLIN, LinkTimes().replyWait) != 1) {
      Log("[TCPClient][Error] receive timed out");
      return got > 0 ? static_cast<int>(got) : -1;
    }
    ssize_t n = ::recv(sock_, p + got, length - got, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      Log("[TCPClient][Error] connection closed");
      return got > 0 ? static_cast<int>(got) : -1;
    }
    got += static_cast<size_t>(n);
    // Without readFully, the first successful recv ends the call, however short.
    if (!readFully) break;
  }
  return static_cast<int>(got);
}

bool CTCPClient::Disconnect() {
  if (sock_ < 0) return false;
  // sock_ becomes -1 even when close reports an error, so the descriptor is never closed twice.
  bool ok = ::close(sock_) == 0;
  sock_ = -1;
  return ok;
}

// A settings value of 255 is non-zero, so every client message reaches the log.
DeviceTcpLink::DeviceTcpLink()
    : client_(std::make_unique<CTCPClient>([](const std::string& text) { LogPrintf("%s\n", text); }, 255)),
      host_(Kq_GetPrinterAddrText()),
      port_("4000") {}

DeviceTcpLink::~DeviceTcpLink() { Release(); }

void DeviceTcpLink::Release() {
  if (client_) {
    if (connected_) client_->Disconnect();
    client_.reset();
  }
}

bool DeviceTcpLink::Connect() {
  // Cleared first, so a failed reconnect leaves the link marked closed.
  connected_ = false;
  if (client_ && client_->Connect(host_, port_)) {
    connected_ = true;
    LogPrintf("connect device secussful!!, %s, %s\n", host_, port_);
    return true;
  }
  LogPrintf("connect device failed!!, %s, %s\n", host_, port_);
  return false;
}

bool DeviceTcpLink::Send(const void* data, size_t length) {
  if (!connected_ || !client_) return false;
  return client_->Send(data, length);
}

bool DeviceTcpLink::Receive(void* buffer, size_t length, bool readFully) {
  if (!connected_ || !client_) return false;
  // A failed receive (-1) is a failure, not data.
  return client_->Receive(buffer, length, readFully) > 0;
}

void DeviceTcpLink::Disconnect() {
  if (!connected_ || !client_) return;
  const bool r = client_->Disconnect();
  LogPrintf("device disconnect %d\n", r ? 1 : 0);
}

DeviceTcpLink& GetDeviceTcpLink() {
  static DeviceTcpLink link;
  return link;
}
