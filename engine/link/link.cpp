// The mainboard link: connection, sends and reads with time-outs, the
// transmit thread with its pause / continue / cancel state machine, and the
// reconnect that repairs a broken link in place.
#include "engine/link/link.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "engine/link/command_jobs.h"
#include "engine/link/board_address.h"
#include "engine/link/swath_queue.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/settings_changes.h"
#include "engine/link/link_events.h"
#include "engine/link/link_timing.h"
#include "engine/link/reply_parser.h"
#include "engine/settings/log.h"
#include "platform/command_runner.h"
#include "platform/net_query.h"

LinkRecord g_sock;
std::atomic<uint8_t> TxState{TX_IDLE};
std::atomic<int32_t> gReconnectBusy{0};
std::atomic<int32_t> gLinkHeldByJob{0};

// What one transmit thread works with besides the link record. The thread
// owns it (the record holds it too while the thread is the link's), so it
// stays alive until the thread ends, whatever the record does meanwhile.
struct TxSession {
  // Set, under the owner lock, when the close gives up on the thread.
  std::atomic<bool> orphaned{false};
  // The link's socket as the close left it to the thread: shut down, closed
  // by the thread as it ends. Under the owner lock.
  int leftSocket = kNoSocket;
  uint8_t reply[kReplyAssemblyBytes] = {};
};

namespace {

constexpr size_t kAddrTextSize = 128;
std::mutex g_addrLock;
char g_printerAddr[kAddrTextSize] = "196.12.0.25";
char g_localAddr[kAddrTextSize] = "196.12.0.188";
// "GW" (code 0x4757) until a board's identity is set. The second character
// must not be 0: the status banner is a C-formatted text and would end at
// it, before the board's versions.
std::atomic<uint8_t> g_boardTag{0x47};
std::atomic<uint8_t> g_boardSubTag{0x57};
uint16_t g_txPollCount = 0;  // wait-state poll counter (transmit thread)

// The link's socket is taken, replaced and handed to a transmit thread the
// close gives up on under this lock, and such a thread is marked under it:
// a thread that finds itself not given up on under the lock uses a socket
// that stays open until it is done with it.
std::mutex g_linkOwnerLock;
// The session of the transmit thread running on this thread (none on any
// other thread).
thread_local TxSession* t_session = nullptr;

bool SessionOrphaned() { return t_session && t_session->orphaned.load(); }

// Runs `write` (a change to the link's shared state) unless the calling
// thread is a transmit thread the close gave up on: the link is then
// another's. Under the owner lock, so the close cannot give the thread up
// between the look and the write. Returns whether it ran.
template <typename Write>
bool WhileLinkIsOurs(Write write) {
  std::lock_guard<std::mutex> own(g_linkOwnerLock);
  if (SessionOrphaned()) return false;
  write();
  return true;
}

// Makes `s` the link's socket, unless the link is another's.
bool AdoptSocket(LinkRecord* link, int s) {
  return WhileLinkIsOurs([link, s] { link->sock = s; });
}

void CopyAddr(char* dst, const char* src) {
  std::lock_guard<std::mutex> guard(g_addrLock);
  if (!src) src = "";
  std::strncpy(dst, src, kAddrTextSize - 1);
  dst[kAddrTextSize - 1] = '\0';
}

std::string ReadAddr(const char* src) {
  std::lock_guard<std::mutex> guard(g_addrLock);
  return std::string(src);
}

int PollOne(int sock, short events, std::chrono::microseconds timeout) {
  if (sock < 0) return -1;
  pollfd p{sock, events, 0};
  int ms = static_cast<int>((timeout.count() + 999) / 1000);
  for (;;) {
    int r = ::poll(&p, 1, ms);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) return 0;
    if (p.revents & POLLNVAL) return -1;
    return 1;
  }
}

// Sends all bytes on a non-blocking socket; a peer that takes nothing for
// the send time-out counts as an error.
int SendAll(int sock, const uint8_t* data, size_t length, int flags) {
  if (sock < 0) return -1;
  size_t done = 0;
  while (done < length) {
    ssize_t n = ::send(sock, data + done, length - done, flags | MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (PollOne(sock, POLLOUT, LinkTimes().sendTimeout) != 1) return -1;
      continue;
    }
    return -1;
  }
  return static_cast<int>(done);
}

bool IsLoopback(uint32_t lowFirst) { return (lowFirst & 0xFF) == 127; }

// The static neighbour entry is set once while the board's address stays:
// a connect finds it in the neighbour table and runs nothing. It is set
// again when the table has lost it (the network repair deletes static
// entries) or another address, hardware address or adapter is wanted. An
// entry the system refused is not asked for at every connect: only when
// another one is wanted.
struct NeighbourEntryKey {
  uint32_t printer = 0;
  platform::MacAddress mac{};
  std::string dev;
  bool operator==(const NeighbourEntryKey& o) const { return printer == o.printer && mac == o.mac && dev == o.dev; }
};
std::mutex g_pinLock;
bool g_pinRefused = false;
NeighbourEntryKey g_refusedPin;

bool TableHolds(const NeighbourEntryKey& k) {
  for (const auto& e : platform::Net().Neighbours())
    if (e.address == k.printer && e.adapter == k.dev && e.permanent && e.mac == k.mac) return true;
  return false;
}

int PinNeighbourOnce(const NeighbourEntryKey& k) {
  std::lock_guard<std::mutex> guard(g_pinLock);
  if (TableHolds(k)) return 1;
  if (g_pinRefused && g_refusedPin == k) return 0;
  std::string out;
  const int rc = platform::Runner().Run({"ip", "neigh", "replace", platform::FormatIpv4(k.printer), "lladdr",
                                         platform::FormatMac(k.mac), "dev", k.dev, "nud", "permanent"},
                                        &out);
  g_pinRefused = rc != 0;
  g_refusedPin = k;
  if (rc != 0) LogPrintf("arp: entry for %s not set (%d): %s\n", platform::FormatIpv4(k.printer), rc, out);
  return rc == 0 ? 1 : 0;
}

}  // namespace

int Kq_PauseWord(const LinkRecord* link) {
  auto* p = link->pPauseWord.load();
  return p ? p->load() : 0;
}

int Kq_CancelWord(const LinkRecord* link) {
  auto* p = link->pCancelWord.load();
  return p ? p->load() : 0;
}

bool Kq_IsLinkOpen(const LinkRecord* link) { return link->sock.load() != kNoSocket; }

std::recursive_mutex& LinkUseLock() {
  static std::recursive_mutex lock;
  return lock;
}

bool Kq_RefuseWhileJobHoldsLink(const char* who) {
  if (gLinkHeldByJob.load() == 0) return false;
  LogPrintf("%s refused: a print job holds the link (%d)\n", who, LINK_ERR_NO_CONNECTION);
  return true;
}

uint16_t Zorn_GetBoardCode() {
  return static_cast<uint16_t>(g_boardTag.load() << 8 | g_boardSubTag.load());
}
uint8_t Zorn_GetBoardTag() { return g_boardTag.load(); }
uint8_t Zorn_GetBoardSubTag() { return g_boardSubTag.load(); }
void Zorn_SetBoardIdentity(uint8_t tag, uint8_t subTag) {
  g_boardTag = tag;
  g_boardSubTag = subTag;
}

bool Zorn_IsBoardV() { return Zorn_GetBoardTag() == 'V'; }
bool Zorn_IsBoardQX() { return Zorn_GetBoardCode() == 20824; }
bool Zorn_IsBoardPM() { return Zorn_GetBoardCode() == 20557; }
bool Zorn_IsBoardEX() { return Zorn_GetBoardCode() == 0x4558; }
bool Zorn_IsFast360BoardCode(uint16_t code) { return code == 21578 || code == 30065; }

void UpdateIPAddr(const char* text) {
  CopyAddr(g_printerAddr, text);
  LogPrintf("UpdateIPAddr: %s\n", ReadAddr(g_printerAddr));
}

void UpdateLocalIPAddr(const char* text) {
  CopyAddr(g_localAddr, text);
  LogPrintf("UpdateLocalIPAddr: %s\n", ReadAddr(g_localAddr));
}

const char* Kq_GetPrinterAddrText() { return g_printerAddr; }
const char* Kq_GetLocalAddrText() { return g_localAddr; }

uint32_t IPAddrToUInt(const char* text) {
  uint32_t v = 0;
  if (!text || !platform::ParseIpv4(text, &v)) return 0;
  // ParseIpv4 keeps the first octet in the low byte; this value has it high.
  return (v & 0xFF) << 24 | (v >> 8 & 0xFF) << 16 | (v >> 16 & 0xFF) << 8 | (v >> 24 & 0xFF);
}

int Kq_PinPrinterNeighbour(const char* printerAddr, const char* macText, const char* pcAddr) {
  uint32_t printer = 0, pc = 0;
  platform::MacAddress mac{};
  if (!printerAddr || !platform::ParseIpv4(printerAddr, &printer) || !macText ||
      !platform::ParseMac(macText, &mac)) {
    LogPrintf("arp: bad address %s %s\n", printerAddr ? printerAddr : "", macText ? macText : "");
    return 0;
  }
  if (IsLoopback(printer)) return 0;  // nothing to pin on the loopback
  if (!pcAddr || !platform::ParseIpv4(pcAddr, &pc)) pc = 0;
  // The adapter that carries the PC's address, else the one whose subnet
  // holds the printer.
  std::string dev;
  bool takesEntries = false;
  for (const auto& a : platform::Net().Adapters()) {
    for (const auto& ip : a.addresses) {
      if ((pc != 0 && ip.address == pc) ||
          (dev.empty() && ip.mask != 0 && (ip.address & ip.mask) == (printer & ip.mask))) {
        dev = a.name;
        takesEntries = platform::TakesNeighbourEntries(a);
      }
    }
    if (!dev.empty() && pc != 0) break;
  }
  if (dev.empty()) {
    LogPrintf("arp: no adapter for %s\n", printerAddr);
    return 0;
  }
  if (!takesEntries) {
    LogPrintf("arp: %s has no neighbour table, no entry for %s\n", dev, printerAddr);
    return 0;
  }
  return PinNeighbourOnce({printer, mac, dev});
}

int ConnectPrinterLink(LinkRecord* link, const char* pcAddr, const char* printerAddr) {
  Kq_PinPrinterNeighbour(printerAddr, Kq_GetPrinterMacText(), pcAddr);
  LogPrintf("link from: %s -- %s\n", pcAddr, printerAddr);

  uint32_t target = 0;
  if (!platform::ParseIpv4(printerAddr ? printerAddr : "", &target)) {
    LogPrintf("connect error!\n");
    return 0;
  }
  int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (s < 0) {
    LogPrintf("SOCKET error. \r\n");
    LogPrintf("socket() create fail. WSAGetLastError=%d\r\n", errno);
    return 0;
  }
  LogPrintf("The sockq is: %d\r\n", s);
  int one = 1;
  ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

  if (ConnectSocketWithin(s, target, kBoardPort, LinkTimes().connectTimeout) != 1) {
    LogPrintf("connect error!\n");
    LogPrintf("connect()fail. WSAGetLastError=%d\n", errno);
    ::close(s);
    return 0;
  }
  if (!AdoptSocket(link, s)) {
    LogPrintf("connect of a transmit thread the close gave up on: the link is another's\n");
    ::close(s);
    return 0;
  }
  return 1;
}

int ConnectSocketWithin(int sock, uint32_t address, uint16_t port, std::chrono::microseconds wait) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = address;  // first octet in the low byte = network order
  if (::connect(sock, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) return 1;
  if (errno != EINPROGRESS) return 0;
  if (PollOne(sock, POLLOUT, wait) != 1) {
    errno = ETIMEDOUT;
    return 0;
  }
  int err = 0;
  socklen_t len = sizeof err;
  if (::getsockopt(sock, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return 0;
  if (err != 0) {
    errno = err;
    return 0;
  }
  return 1;
}

int Kq_ConnectNetwork(LinkRecord* link) {
  std::string pc = ReadAddr(g_localAddr);
  std::string printer = ReadAddr(g_printerAddr);
  UpdateMACAddr(printer.c_str());
  return ConnectPrinterLink(link, pc.c_str(), printer.c_str());
}

int Kq_OpenLink(LinkRecord* link) { return Kq_ConnectNetwork(link); }

void Kq_DrainReceive(int sock) {
  if (sock < 0) return;
  if (PollOne(sock, POLLIN, LinkTimes().drainWait) == 1) {
    LogPrintf("n\n");
    uint8_t scratch[kReplyBufferSize];
    (void)::recv(sock, scratch, sizeof scratch, MSG_DONTWAIT);
  } else {
    LogPrintf("y\n");
  }
}

void Kq_CloseSocket(LinkRecord* link) {
  int s;
  {
    // A transmit thread the close gave up on has no socket of the link's to
    // close (its own is closed as it ends).
    std::lock_guard<std::mutex> own(g_linkOwnerLock);
    if (SessionOrphaned()) return;
    s = link->sock.exchange(kNoSocket);
  }
  if (s == kNoSocket) return;
  Kq_DrainReceive(s);
  if (::close(s) != 0) LogPrintf("close socket error!\r\n");
}

int Kq_LinkSocket(const LinkRecord* link) {
  if (!t_session) return link->sock.load();
  std::lock_guard<std::mutex> own(g_linkOwnerLock);
  return t_session->orphaned.load() ? kNoSocket : link->sock.load();
}

uint8_t* Kq_ReplyBuffer() {
  if (t_session) return t_session->reply;
  // Off a transmit thread: one of the calling thread's own.
  thread_local std::unique_ptr<uint8_t[]> own;
  if (!own) own.reset(new uint8_t[kReplyAssemblyBytes]());
  return own.get();
}

int Kq_CloseLink(LinkRecord* link) {
  Kq_CloseSocket(link);
  return 1;
}

void Kq_InitLinkState(LinkRecord* link) {
  gReconnectBusy = 0;
  link->ReplyOk = 1;
  link->ReplyFail = 0;
  link->SwathCount = 1;
  link->PrintEndFlag = 0;
  link->ErrorCode = 0;
  link->FirstStopAt = 0;
  link->StopUnconfirmed = 0;
  link->RepliesRead = 0;
  link->RepliesUnread = 0;
}

int Kq_SendData(int sock, uint8_t* frame, size_t length, int flags) {
  if (length >= 2) frame[1] |= Zorn_GetBoardTag();
  char tag[2] = {static_cast<char>(Zorn_GetBoardTag()), 0};
  LogPrintf("tag:%s\n", tag);
  return SendAll(sock, frame, length, flags);
}

int Kq_SendData2(int sock, const uint8_t* data, size_t length, int flags) {
  return SendAll(sock, data, length, flags);
}

int Kq_WaitReadable(int sock, std::chrono::microseconds timeout) {
  return PollOne(sock, POLLIN, timeout);
}

int Kq_RecvReply(int sock, uint8_t* buffer, size_t capacity) {
  std::memset(buffer, 0, capacity);
  if (sock < 0) return -1;
  for (;;) {
    ssize_t n = ::recv(sock, buffer, capacity, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;  // error, orderly close, or nothing after readiness
    return static_cast<int>(n);
  }
}

int Kq_RecvNetReply(int sock, uint8_t* buffer, size_t capacity, size_t limit,
                    std::chrono::steady_clock::time_point deadline) {
  std::memset(buffer, 0, capacity);
  if (sock < 0) return -1;
  limit = std::min(limit, capacity);
  size_t have = 0;
  for (;;) {
    ssize_t n = ::recv(sock, buffer + have, limit - have, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) {
      have += static_cast<size_t>(n);
    } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      return have ? static_cast<int>(have) : -1;  // closed or broken
    }
    if (have >= limit) break;
    if (have > 0 && have >= NetReplyBytesNeeded(buffer, have)) break;
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    const int ready = PollOne(sock, POLLIN, left);
    if (ready < 0) return have ? static_cast<int>(have) : -1;
    if (ready == 0) break;
  }
  return have ? static_cast<int>(have) : -1;
}

// ---------------------------------------------------------------------------
// Reconnect.

int Kq_ReConnectTCPIP(LinkRecord* link) {
  // A transmit thread the close gave up on reconnects nothing: the link is
  // another's.
  if (Kq_TxThreadOrphaned(link)) return 0;
  if (link->PrintStopFlag) return 1;
  if (gReconnectBusy.exchange(1)) {
    // Only the transmit thread reconnects; this waits out a concurrent one.
    while (gReconnectBusy && !link->PrintEndFlag && !Kq_TxThreadOrphaned(link))
      LinkSleep(LinkTimes().reconnectBusyPoll);
    return link->PrintEndFlag || Kq_TxThreadOrphaned(link) ? 0 : 1;
  }
  LogErrorHook("Kq_ReConnectTCPIP reconcet...\n");
  LogPrintf("\nreconnect...\r\n");
  Kq_CloseLink(link);
  LinkSleep(LinkTimes().reconnectAfterClose);
  int result = 0;
  for (;;) {
    if (Kq_TxThreadOrphaned(link)) break;
    if (link->PrintEndFlag) break;
    if (Kq_CancelWord(link) == 1) {
      WhileLinkIsOurs([link] { link->PrintEndFlag = 1; });
      break;
    }
    if (Kq_OpenLink(link)) {
      LinkSleep(LinkTimes().reconnectSettle);
      result = 1;
      break;
    }
    LogPrintf("ReConnect Fail\r\n");
    if (link->PrintStopFlag) {
      result = 1;
      break;
    }
    LinkSleep(LinkTimes().reconnectRetryPause);
  }
  // Cleared on every way out, so a later reconnect never waits on a
  // given-up one; by a thread the close gave up on (also during a connect
  // try) never: the flag and the record are the next link user's now.
  if (!WhileLinkIsOurs([] { gReconnectBusy = 0; })) {
    LogPrintf("reconnect given up: the link was closed meanwhile\r\n");
    return 0;
  }
  return result;
}

int Kq_ReconnectLink(LinkRecord* link) { return Kq_ReConnectTCPIP(link); }

int Kq_WaitReconnect(LinkRecord* link) {
  for (;;) {
    if (Kq_TxThreadOrphaned(link) || link->PrintEndFlag || link->PrintStopFlag || Kq_CancelWord(link) == 1) return 0;
    if (!gReconnectBusy) return 1;
    LinkSleep(LinkTimes().reconnectBusyPoll);
  }
}

// ---------------------------------------------------------------------------
// Command sends.

namespace {
// A broken send or read: reconnect, unless the link's work is over.
// Returns false when the command cannot go on.
bool RepairAfterFailure(LinkRecord* link) {
  if (Kq_TxThreadOrphaned(link) || link->PrintEndFlag || link->PrintStopFlag) return false;
  if (!Kq_ReconnectLink(link)) return false;
  // A reconnect that returned without a link (stop set meanwhile, or the
  // close gave up on this thread) ends it.
  return !Kq_TxThreadOrphaned(link) && !link->PrintEndFlag && !link->PrintStopFlag && Kq_IsLinkOpen(link);
}
}  // namespace

int Kq_SendNetCommand(const uint8_t* frameIn, LinkRecord* link) {
  // After a pause that outlasted the close, the record is another link's.
  if (Kq_TxThreadOrphaned(link)) return 0;
  uint8_t frame[kNetCmdFrameSize];
  std::memcpy(frame, frameIn, sizeof frame);
  link->CurCommand = static_cast<uint32_t>(frame[0] | frame[1] << 8);
  link->ReplyOk = 0;
  LogPrintf("Net Command %d\n", link->CurCommand.load());
  const LinkTiming& t = LinkTimes();
  int unanswered = 0;
  uint8_t* const reply = Kq_ReplyBuffer();
  while (link->ReplyOk == 0) {
    // A stopped or ended job never gets its command accepted any more.
    if (Kq_TxThreadOrphaned(link) || Kq_StopWaitOver(link) || link->PrintEndFlag || link->PrintStopFlag) return 0;
    bool failed = false;
    const int sock = Kq_LinkSocket(link);
    if (Kq_SendData(sock, frame, sizeof frame, 0) != static_cast<int>(sizeof frame)) {
      LogErrorHook("Kq_SendNetCommand Fail, WSAGetLastError=%d\r\n", errno);
      LogPrintf("ErrorSend command Fail\r\n");
      failed = true;
    } else {
      const auto deadline = std::chrono::steady_clock::now() + t.replyWait;
      int ready = Kq_WaitReadable(sock, t.replyWait);
      if (ready == 1) {
        int n = Kq_RecvNetReply(sock, reply, kReplyAssemblyBytes, kReplyAssemblyBytes, deadline);
        if (Kq_TxThreadOrphaned(link)) return 0;
        if (n < static_cast<int>(kMinReplyLength)) {
          LogPrintf("Recv error %d!!!!!!!\r\n", n);
          if (n > 0) ++link->RepliesUnread;
          failed = true;
        } else {
          const bool read = ParseNetReply(reply, link, static_cast<size_t>(n));
          if (Kq_TxThreadOrphaned(link)) return 0;
          ++(read ? link->RepliesRead : link->RepliesUnread);
        }
      } else {
        if (ready == 0) LogPrintf("recv timeout\n");
        failed = true;
      }
    }
    if (failed) {
      if (!RepairAfterFailure(link)) return 0;
      unanswered = 0;
      continue;
    }
    int i = 0;
    for (; i < t.replyPolls; ++i) {
      if (Kq_TxThreadOrphaned(link) || Kq_StopWaitOver(link) || link->PrintEndFlag) return 0;
      if (link->ReplyFail) {
        LinkSleep(t.refusedResendPause);
        break;
      }
      if (link->ReplyOk) return 1;
      LinkSleep(t.replyPoll);
    }
    if (i == t.replyPolls) {
      if (++unanswered >= t.unansweredRoundsBeforeReconnect) {
        LogPrintf("Net Command(%d) no reply but timeout,retry %d, i %d\r\n",
                  link->CurCommand.load(), unanswered, t.replyPolls);
        if (!RepairAfterFailure(link)) return 0;
        unanswered = 0;
      }
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Transmit state machine and thread.

namespace {
int64_t SteadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

bool Kq_StopWaitOver(LinkRecord* link) {
  if (link->StopUnconfirmed.load() == 1) return true;
  const int64_t first = link->FirstStopAt.load();
  if (first == 0 || link->PrintStopFlag.load() == 1) return false;
  const int64_t wait = LinkTimes().stopConfirmWait.count();
  if (SteadyMicros() - first < wait) return false;
  if (link->StopUnconfirmed.exchange(1) == 0)
    LogPrintf("stop not confirmed by the board within %s ms: the job ends on the PC\r\n",
              std::to_string(wait / 1000));
  link->PrintEndFlag = 1;
  return true;
}

uint8_t TxStateStep(LinkRecord* link) {
  const int limit = 10;
  uint8_t state = TxState.load();
  switch (state) {
    case TX_IDLE:
      g_txPollCount = 0;
      if (Kq_PauseWord(link) == 1) state = TX_PAUSE;
      if (Kq_CancelWord(link) == 1) state = TX_CANCEL;
      if (link->BoardPaused == 1) state = TX_WAIT;
      if (link->PrintStopFlag == 1) state = TX_QUIT_STATUS;
      break;
    case TX_PAUSE:
      LogPrintf("pause\r\n");
      BuildNetCommand(link, NET_DEBUG_PAUSE);
      g_txPollCount = 0;
      state = TX_WAIT_PAUSE;
      break;
    case TX_WAIT_PAUSE:
      if (Kq_CancelWord(link) == 1) {
        state = TX_CANCEL;
      } else if (link->BoardPaused == 1 && Kq_PauseWord(link) == 1) {
        BuildNetCommand(link, NET_DEBUG_SYNCY);
      } else if (Kq_PauseWord(link) == 0) {
        state = TX_CONTINUE;
      } else if (g_txPollCount++ > limit) {
        LogPrintf("timeout(%d*0.5s) unreach TX_ALL_PAUSE resend pause cmd\n", g_txPollCount);
        state = TX_PAUSE;
      } else {
        BuildNetCommand(link, NET_DEBUG_SYNCY);
      }
      break;
    case TX_CONTINUE:
      LogPrintf("continue\r\n");
      BuildNetCommand(link, NET_DEBUG_CONTINUE);
      g_txPollCount = 0;
      state = TX_WAIT_RESUME;
      break;
    case TX_WAIT_RESUME:
      if (link->BoardPaused == 0 && Kq_PauseWord(link) == 0) state = TX_IDLE;
      if (g_txPollCount++ > limit) {
        LogPrintf("timeout TX_ALL_RESUME syn, resend\n");
        state = TX_CONTINUE;
      } else {
        BuildNetCommand(link, NET_DEBUG_SYNCY);
      }
      break;
    case TX_CANCEL: {
      LogPrintf("cancel\r\n");
      LogErrorHook("cancel\n");
      // The stop wait runs from the first stop; a resent stop keeps it.
      int64_t none = 0;
      link->FirstStopAt.compare_exchange_strong(none, SteadyMicros());
      BuildNetCommand(link, NET_DEBUG_STOP);
      g_txPollCount = 0;
      state = TX_WAIT_CANCEL;
      break;
    }
    case TX_WAIT_CANCEL:
      if (Kq_CancelWord(link) == 1 && link->PrintStopFlag == 1) {
        state = TX_QUIT_STATUS;
      } else if (Kq_StopWaitOver(link)) {
        state = TX_QUIT_STATUS;
      } else if (g_txPollCount++ > limit) {
        LogPrintf("timeout syn TX_ALL_CANCEL resend\n");
        state = TX_CANCEL;
      } else {
        BuildNetCommand(link, NET_DEBUG_SYNCY);
      }
      break;
    case TX_WAIT:
      if (link->PrintStopFlag == 1) {
        state = TX_QUIT_STATUS;
      } else if (link->BoardPaused == 1) {
        BuildNetCommand(link, NET_DEBUG_SYNCY);
      } else {
        state = TX_IDLE;
      }
      if (state != TX_QUIT_STATUS && Kq_CancelWord(link) == 1) state = TX_CANCEL;
      break;
    case TX_QUIT_STATUS:
      LogPrintf("exit,TX_QUIT_STATUS\n");
      link->PrintEndFlag = 1;
      break;
    default:
      LogPrintf("undefined state %d\r\n", state);
      return TX_IDLE;
  }
  if (state != TX_IDLE) LogPrintf("current state：%d\r\n", state);
  return state;
}

int Kq_TxSendCommand(LinkRecord* link) {
  uint8_t state = TxStateStep(link);
  TxState = state;
  if (state == TX_QUIT_STATUS) return 2;
  uint8_t frame[kNetCmdFrameSize];
  uint32_t serial = 0;
  if (GetPendingCommand(frame, &serial)) {
    LinkSleep(LinkTimes().beforeCommandSend);
    if (!Kq_SendNetCommand(frame, link) || Kq_TxThreadOrphaned(link)) return 2;
    MarkCommandDone(serial);
    return 1;
  }
  return (Kq_PauseWord(link) == 0 && TxState == TX_IDLE) ? 0 : 1;
}

namespace {

void TxThreadProc(LinkRecord* link, std::shared_ptr<TxSession> session) {
  t_session = session.get();
  const LinkTiming& t = LinkTimes();
  uint16_t idle = 0;
  for (;;) {
    if (Kq_TxThreadOrphaned(link)) break;
    if (link->TxEnable == 0) {
      LogPrintf("Exit TX ....TxEnable == FALSE\r\n");
      break;
    }
    if (link->PrintEndFlag == 1) {
      LogPrintf("Exit TX ....PrintEndFlag == TRUE\r\n");
      break;
    }
    if (gReconnectBusy) {
      if (Kq_CancelWord(link) == 1) link->PrintEndFlag = 1;
      LinkSleep(t.txPausedPoll);
      continue;
    }
    int r = Kq_TxSendCommand(link);
    if (r != 0) TxOutcomeEvent().Signal();
    if (Kq_TxThreadOrphaned(link)) continue;
    if (r == 1) {
      idle = 0;
      continue;
    }
    if (r == 2) {
      if (gReconnectBusy) continue;
      LogPrintf("Exit TX ....Kq_TxSendCommand fail\r\n");
      break;
    }
    if (Kq_CancelWord(link) == 1 || Kq_PauseWord(link) == 1) {
      LinkSleep(t.txPausedPoll);
      continue;
    }
    int s = Kq_TxSendSwath(link);
    if (s != 0) TxOutcomeEvent().Signal();
    if (Kq_TxThreadOrphaned(link)) continue;
    if (s == 0) {
      // Idle: a command built meanwhile is sent at once, and a stop is seen
      // at once, not after the poll.
      TxWorkEvent().WaitFor(t.txIdlePoll, [link] {
        return g_CommandSlot.status.load() == NET_COMMAND_READY || link->TxEnable == 0 || link->PrintEndFlag == 1;
      });
      if (Kq_TxThreadOrphaned(link)) continue;
      if (idle++ > t.idlePollsBeforeSync) {
        idle = 0;
        LogPrintf("timeout(%d s) no communicateion,send tx syn:NET_DEBUG_SYNCY\n", 15);
        BuildNetCommandIfFree(link, NET_DEBUG_SYNCY);
      }
    } else if (s == 1) {
      idle = 0;
    } else if (s == 2) {
      link->ErrorCode = LINK_ERR_SWATH_FAILED;
      LogPrintf("Exit TX ....Kq_TxSendSwath fail\r\n");
    } else {
      link->ErrorCode = LINK_ERR_SWATH_FAILED;
      LogPrintf("Kq_TxSendSwath undefine state\r\n");
    }
    if (link->PrintStopFlag == 1) break;
  }
  if (!Kq_TxThreadOrphaned(link)) LogPrintf("errorcode:%d = Tx thread end!\r\n", link->ErrorCode.load());
  int left = kNoSocket;
  {
    // Done under the lock the close gives up under: either the close sees
    // the thread done and joins it, or the thread sees it was given up on.
    std::lock_guard<std::mutex> own(g_linkOwnerLock);
    if (session->orphaned.load()) {
      left = session->leftSocket;
      session->leftSocket = kNoSocket;
    } else {
      link->TxDone = 1;
    }
  }
  t_session = nullptr;
  if (session->orphaned.load()) {
    // The socket the close left this thread is closed only now: its number
    // cannot come back as a later link's socket while this thread used it.
    if (left != kNoSocket) ::close(left);
    LogPrintf("Tx thread of a closed link ends\r\n");
    return;
  }
  TxOutcomeEvent().Signal();
}
}  // namespace

bool Kq_TxThreadOrphaned(const LinkRecord*) { return SessionOrphaned(); }

int Kq_StartTxThread(LinkRecord* link) {
  if (link->hTxThread.joinable()) Kq_CloseAllThread(link);
  link->TxEnable = 1;
  link->TxDone = 0;
  auto session = std::make_shared<TxSession>();
  {
    std::lock_guard<std::mutex> own(g_linkOwnerLock);
    link->txSession = session;
  }
  try {
    link->hTxThread = std::thread(TxThreadProc, link, session);
  } catch (...) {
    LogPrintf("Create Tx thread fail!!!\r\n");
    {
      std::lock_guard<std::mutex> own(g_linkOwnerLock);
      link->txSession.reset();
    }
    link->TxEnable = 0;
    link->TxDone = 1;
    return 0;
  }
  link->RxEnable = 1;
  link->RxDone = 0;
  return 1;
}

void Kq_CloseAllThread(LinkRecord* link) {
  link->PrintEndFlag = 1;
  const LinkTiming& t = LinkTimes();
  if (link->TxDone != 1) {
    link->TxEnable = 0;
    TxWorkEvent().Signal();
    for (int polls = 0; link->TxDone != 1 && polls < t.threadStopPolls; ++polls)
      TxOutcomeEvent().WaitFor(t.threadStopPoll, [link] { return link->TxDone == 1; });
    if (link->TxDone != 1) {
      // A thread cannot be killed safely: wake any blocked send or read by
      // shutting the socket down, then give it the longest step it can be
      // in (a reconnect try, a reply wait) to notice the flags.
      LogPrintf("Tx thread close Delay.........Terminate......\r\n");
      {
        std::lock_guard<std::mutex> own(g_linkOwnerLock);
        const int s = link->sock.load();
        if (s != kNoSocket) ::shutdown(s, SHUT_RDWR);
      }
      const auto end = std::chrono::steady_clock::now() + t.connectTimeout + t.reconnectRetryPause +
                       t.replyWait + t.threadStopPoll * t.threadStopPolls;
      while (link->TxDone != 1 && std::chrono::steady_clock::now() < end) LinkSleep(t.threadStopPoll);
    }
  }
  if (link->hTxThread.joinable()) {
    bool done;
    {
      std::lock_guard<std::mutex> own(g_linkOwnerLock);
      done = link->TxDone == 1;
      if (!done && link->txSession) {
        // Given up on: the thread keeps its session and the socket (shut
        // down above); the record is left with neither.
        link->txSession->orphaned = true;
        const int left = link->sock.exchange(kNoSocket);
        if (left != kNoSocket) ::shutdown(left, SHUT_RDWR);
        link->txSession->leftSocket = left;
      }
      link->txSession.reset();
    }
    if (done) {
      link->hTxThread.join();
    } else {
      LogPrintf("Tx thread did not end: left to end by itself\r\n");
      link->hTxThread.detach();
    }
  }
  link->TxDone = 1;
  link->RxEnable = 0;
  LogPrintf("Close all Thread!!\r\n");
}
