// The second channel's connection and requests. The frame and record codec
// lives in second_channel_items.cpp.
#include "engine/link/second_channel.h"

#include <QDebug>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <new>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "engine/link/board_address.h"
#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/board_address.h"
#include "engine/link/swath_queue.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/le_bytes.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"
#include "platform/net_query.h"
#include "platform/tick.h"

namespace {

// Default timings kept unchanged, so ScaleSecondChannelTimingForTests can restore g_timing from
// them before it scales; g_timing is the copy SecondChannelTimes hands out.
const SecondChannelTiming kDesignTiming{};
SecondChannelTiming g_timing{};

// The state of the current connection, shared by the requester and the
// request's receive thread.
struct ApiNetChannel {
  // -1 while no connection is open; API_NetOpen resets it and API_NetClose sets it back after
  // closing.
  int socket = -1;
  std::thread thread;
  // Set by StopRxThread; the receive loop checks it on each pass, so it ends within one idle or
  // readiness wait.
  std::atomic<uint8_t> stop{0};
  // Set by API_NetTransact only after the whole frame is sent; until then the receive thread only
  // sleeps.
  std::atomic<uint8_t> armed{0};
  // Set by the receive thread on every way out of its loop; API_NetTransact waits for it, and
  // StopRxThread skips the shutdown once it is set.
  std::atomic<uint8_t> done{0};
  // The caller's buffer; it must stay valid until API_NetClose has joined the thread.
  uint8_t* reply = nullptr;  // at least kApiNetReplyMax bytes
  // -1 when the receive failed, else the byte count of the single receive (0 when the board closed
  // the connection).
  std::atomic<int32_t> received{0};
};
ApiNetChannel g_channel;

// Serialises the request/reply exchanges of the callers that take it.
std::mutex g_apiNetMutex;
// Held by API_NetSendData for its whole run.
std::atomic<int> g_apiNetBusy{0};
// One connection at a time, whichever family of request opens it.
std::mutex g_channelUse;

// Sleeps until armed, then waits up to rxReadyWaitMs for the socket to become readable. Any
// non-zero poll result, ready or error, leads to one receive of at most kApiNetReplyMax bytes,
// after which the thread ends. Bytes arriving after that receive are not read.
void RxThreadProc() {
  ApiNetChannel& ch = g_channel;
  const SecondChannelTiming& t = SecondChannelTimes();
  while (!ch.stop) {
    if (!ch.armed) {
      platform::Sleep(t.rxIdleMs);
      continue;
    }
    pollfd p{ch.socket, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(t.rxReadyWaitMs));
    if (ready != 0) {
      const ssize_t n = ::recv(ch.socket, ch.reply, kApiNetReplyMax, 0);
      // Folds every receive error into -1, which API_NetTransact treats as a failed exchange.
      ch.received = static_cast<int32_t>(n < 0 ? -1 : n);
      LogPrintf("receive %d \n", ch.received.load());
      break;
    }
    platform::Sleep(t.rxIdleMs);
  }
  ch.done = 1;
}

// Stops the receive thread and waits for it: the socket is shut down first,
// so a receive that blocks (after a failed readiness wait) returns at once,
// and closed only after, so the thread can never read from a reused
// descriptor.
void StopRxThread() {
  // Set even when no thread runs, so the flag is consistent. The thread is not joinable when
  // API_NetOpen ran without a wanted reply.
  g_channel.stop = 1;
  if (!g_channel.thread.joinable()) return;
  if (g_channel.done == 0 && g_channel.socket >= 0) ::shutdown(g_channel.socket, SHUT_RDWR);
  g_channel.thread.join();
}

// Always returns 1. The thread is stopped before the socket is drained and closed, so the thread
// never touches a closed descriptor.
int API_NetClose(int sock) {
  StopRxThread();
  if (sock < 0) return 1;
  Kq_DrainReceive(sock);
  if (::close(sock) != 0) LogPrintf("close socket error!\r\n");
  g_channel.socket = -1;
  return 1;
}

// Returns a connected, blocking socket or -1. The socket is made non-blocking only for the
// connect, so ConnectSocketWithin can bound the connect by connectWaitMs. The original flags are
// then restored, and later sends block for at most SO_SNDTIMEO.
int API_NetConnect() {
  const SecondChannelTiming& t = SecondChannelTimes();
  const std::string pc = Kq_GetLocalAddrText();
  const std::string printer = Kq_GetPrinterAddrText();
  UpdateMACAddr(printer.c_str());
  Kq_PinPrinterNeighbour(printer.c_str(), Kq_GetPrinterMacText(), pc.c_str());
  LogPrintf("link from: %s -- %s\n", pc, printer);

  uint32_t target = 0;
  if (!platform::ParseIpv4(printer, &target)) {
    LogPrintf("select error!\n");
    return -1;
  }
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) {
    LogPrintf("SOCKET error. \r\n");
    return -1;
  }
  LogPrintf("The sock is: %d\r\n", s);
  // The millisecond timeout is split into seconds and microseconds: 5000 ms gives {5, 0}, 1500 ms
  // gives {1, 500000}.
  timeval sendTimeout{static_cast<time_t>(t.sendTimeoutMs / 1000),
                      static_cast<suseconds_t>((t.sendTimeoutMs % 1000) * 1000)};
  ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
  const int flags = ::fcntl(s, F_GETFL);
  if (flags < 0 || ::fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0) {
    LogPrintf("ioctlsocket error!\n");
    ::close(s);
    return -1;
  }
  if (ConnectSocketWithin(s, target, kBoardPort, std::chrono::milliseconds(t.connectWaitMs)) != 1) {
    LogPrintf("select error!\n");
    ::close(s);
    return -1;
  }
  LogPrintf("Select connect success\r\n");
  if (::fcntl(s, F_SETFL, flags) < 0) {
    LogPrintf("ioctlsocket back error!");
    ::close(s);
    return -1;
  }
  return s;
}

// Resets all channel state, because each request opens a fresh connection. Returns 1 with the
// socket in g_channel, or 0 when every connect failed or the receive thread could not start.
int API_NetOpen(uint8_t* reply, bool replyWanted) {
  ApiNetChannel& ch = g_channel;
  ch.socket = -1;
  ch.stop = 0;
  ch.armed = 0;
  ch.done = 0;
  ch.received = 0;
  ch.reply = nullptr;
  const SecondChannelTiming& t = SecondChannelTimes();
  int s = -1;
  // With the default timings: up to 9 connects, each bounded by 15 s, with 500 ms pauses between
  // them. A connectTries of 0 still makes one attempt, since attempt starts at 1.
  for (uint32_t attempt = 1;; ++attempt) {
    s = API_NetConnect();
    if (s >= 0) break;
    if (attempt >= t.connectTries) return 0;
    platform::Sleep(t.connectPauseMs);
  }
  ch.socket = s;
  // No receive thread is started here, so StopRxThread later returns at its joinable check.
  if (!replyWanted) return 1;
  ch.reply = reply;
  try {
    // std::thread throws std::system_error when it cannot start a thread; the socket opened above
    // is then closed.
    ch.thread = std::thread(RxThreadProc);
  } catch (const std::system_error&) {
    API_NetClose(s);
    LogPrintf("Create Rx thread fail!!!\r\n");
    return 0;
  }
  return 1;
}

// Repeats send until every byte has left, retrying on EINTR. MSG_NOSIGNAL makes a closed peer give
// an error instead of SIGPIPE. An error, including a send timeout, or a zero-byte send returns
// false.
bool SendAll(int sock, const uint8_t* data, size_t length) {
  size_t sent = 0;
  while (sent < length) {
    const ssize_t n = ::send(sock, data + sent, length - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

int StatusOf(const uint8_t* payload) { return API_NetReplyStatus(payload); }

// A zeroed 3,000-byte payload area, as the status readers use.
struct PayloadArea {
  // Zeroed so that when no reply arrives, payload word 2 reads 0 and API_NetReplyStatus yields
  // kApiNetNoAnswer. Allocated on the heap by its users.
  uint8_t bytes[3000] = {};
};

// The return value of API_NetSendData is dropped; the status comes only from the area. A missing
// or invalid reply leaves the area zero and gives 0.
int SendCmdUnderMutex(uint16_t subCmd, const uint8_t* data, uint16_t length) {
  std::lock_guard<std::mutex> guard(g_apiNetMutex);
  auto area = std::make_unique<PayloadArea>();
  uint16_t len = 0;
  API_NetSendData("G", subCmd, data, length, area->bytes, sizeof area->bytes, &len);
  return StatusOf(area->bytes);
}

// Sends the staged list of `kind` and keeps its reply.
int API_NetSendItemList(uint16_t kind, int item) {
  // Returns 0 when the kind has no frame, the exchange fails or the reply check fails, else
  // API_NetCheckItemReply's result.
  auto frame = std::make_unique<uint8_t[]>(kApiNetFrameSize);
  auto reply = std::make_unique<uint8_t[]>(kApiNetReplyMax);
  if (!API_NetBuildItemFrame(static_cast<uint8_t>(kind), frame.get())) return 0;
  frame[1] = static_cast<uint8_t>(frame[1] | Zorn_GetBoardTag());
  int32_t count = 0;
  const int sent = API_NetTransact(frame.get(), kApiNetFrameSize, reply.get(), &count, true);
  LogPrintf("API_NetSendData Send: %d\n", sent);
  if (!sent) return 0;
  // Set before the reply is checked, so any reply bytes to item 122 mark the setting as known,
  // even a reply the check then refuses.
  if (item == 122 && count > 0) gPrintCleanSupported = 1;
  return API_NetCheckItemReply(static_cast<uint8_t>(kind), item, reply.get(), count);
}

}  // namespace

const SecondChannelTiming& SecondChannelTimes() { return g_timing; }

// Restores the design values first, so repeated calls do not compound. Example with factor 0.1:
// connectPauseMs 500 gives 50, busyPollMs 5 gives 0.5, truncated to 0 and raised to 1, and
// rxReadyWaitMs 10 gives 1.
void ScaleSecondChannelTimingForTests(double factor) {
  g_timing = kDesignTiming;
  auto scale = [factor](uint32_t v) { return static_cast<uint32_t>(v * factor); };
  g_timing.connectPauseMs = scale(g_timing.connectPauseMs);
  // The connect, send and reply waits keep their values: they cost time
  // only when the board does not act, and shortened ones let a loaded
  // machine's late answer count as none.
  g_timing.busyPollMs = std::max<uint32_t>(scale(g_timing.busyPollMs), 1);
  g_timing.rxIdleMs = std::max<uint32_t>(scale(g_timing.rxIdleMs), 1);
  g_timing.rxReadyWaitMs = std::max<uint32_t>(scale(g_timing.rxReadyWaitMs), 1);
}

// g_channelUse is held for the whole exchange because g_channel is a single shared record. The
// exchange runs: connect, tag, send, arm, wait, close. Every path ends in API_NetClose.
int API_NetTransact(uint8_t* frame, size_t length, uint8_t* reply, int32_t* received, bool replyWanted) {
  std::lock_guard<std::mutex> use(g_channelUse);
  const SecondChannelTiming& t = SecondChannelTimes();
  if (!API_NetOpen(reply, replyWanted)) return 0;
  ApiNetChannel& ch = g_channel;
  // The same tag is OR-ed in by API_NetSendItemList. OR-ing the same bits twice leaves the byte
  // unchanged.
  frame[1] = static_cast<uint8_t>(frame[1] | Zorn_GetBoardTag());
  if (!SendAll(ch.socket, frame, length)) {
    LogPrintf("SOCKET_ERROR\n");
    API_NetClose(ch.socket);
    return 0;
  }
  if (replyWanted) {
    ch.armed = 1;
    // The reply wait (its polls end to end) is kept by the clock: counting
    // sleeps would stretch it on a busy machine.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(uint64_t{t.replyPolls} * t.replyPollMs);
    for (;;) {
      // The done flag is tested before the deadline, so a reply finished just in time still
      // counts. Past the deadline the result is still 1, and *received keeps the caller's value.
      if (ch.done) {
        if (ch.received == -1) {
          API_NetClose(ch.socket);
          return 0;
        }
        if (received) *received = ch.received;
        break;
      }
      if (std::chrono::steady_clock::now() >= deadline) break;
      platform::Sleep(t.replyPollMs);
    }
  }
  // If the receive thread is still waiting, StopRxThread shuts the socket down so its poll or
  // receive returns before the join.
  API_NetClose(ch.socket);
  return 1;
}

int API_NetSendData(const char* mark, uint16_t subCmd, const uint8_t* data, uint16_t length, uint8_t* reply,
                    size_t replyCapacity, uint16_t* replyLen) {
  const SecondChannelTiming& t = SecondChannelTimes();
  while (g_apiNetBusy.exchange(1)) platform::Sleep(t.busyPollMs);
  struct BusyRelease {
    ~BusyRelease() { g_apiNetBusy = 0; }
  } release;

  std::unique_ptr<uint8_t[]> frame(new (std::nothrow) uint8_t[kApiNetFrameSize]);
  // A failed frame allocation also returns -2, the same value as a reply naming another
  // sub-command.
  if (!frame) return -2;
  if (length > kApiNetDataMax) return -1;
  const char markChar = mark && *mark ? *mark : 'G';
  if (!API_NetBuildFrame(frame.get(), markChar, subCmd, data, length)) return -1;

  auto area = std::make_unique<uint8_t[]>(kApiNetReplyMax);
  std::memset(area.get(), 0, kApiNetReplyMax);
  const uint32_t start = platform::GetTickCount();
  int32_t count = 0;
  // The full 1,408-byte frame is always sent, whatever the data length. A sent frame with no reply
  // leaves count at 0, which API_NetReadReply turns into 0.
  const int sent = API_NetTransact(frame.get(), kApiNetFrameSize, area.get(), &count, true);
  LogPrintf("1API_NetSendData:%d, recvsize:%d\n", platform::GetTickCount() - start, count);
  if (!sent) return 0;
  return API_NetReadReply(area.get(), count, subCmd, reply, replyCapacity, replyLen);
}

int API_NetReadReply(const uint8_t* area, int32_t count, uint16_t subCmd, uint8_t* reply, size_t replyCapacity,
                     uint16_t* replyLen) {
  // Clamping keeps the payload within 1,492 bytes.
  if (count > static_cast<int32_t>(kApiNetReplyMax)) count = static_cast<int32_t>(kApiNetReplyMax);
  // Fewer than 8 bytes, or no magic: no valid reply.
  if (!area || count < 8 || std::memcmp(area + 4, kApiNetMagic, 4) != 0) return 0;
  // Example: count 20 gives a 12-byte payload. With capacity 3000, 12 bytes are copied and
  // *replyLen is 12. With a null reply, nothing is copied and *replyLen still gets 12. With a
  // reply buffer, *replyLen gets the copied count, not the full payload.
  const size_t payload = static_cast<size_t>(count) - 8;
  const size_t copied = std::min(payload, replyCapacity);
  if (reply && copied) std::memcpy(reply, area + 8, copied);
  if (replyLen) *replyLen = static_cast<uint16_t>(reply ? copied : payload);
  // The first payload word, little-endian, must echo the sub-command.
  return GetLe16(area + 8) == subCmd ? 1 : -2;
}

// Payload word 2 must be 1 for an answer. Then word 4 decides: 1 done, 3 busy, any other value
// refused. Example: bytes 2..5 = 01 00 03 00 gives kApiNetBusy.
int API_NetReplyStatus(const uint8_t* payload) {
  if (GetLe16(payload + 2) != 1) return kApiNetNoAnswer;
  const uint16_t status = GetLe16(payload + 4);
  if (status == 1) return kApiNetDone;
  if (status == 3) return kApiNetBusy;
  return kApiNetRefused;
}

int API_NetSendCmd(uint16_t subCmd) { return SendCmdUnderMutex(subCmd, nullptr, 0); }

int API_NetSendCmdData(uint16_t subCmd, const uint8_t* data, uint16_t length) {
  return SendCmdUnderMutex(subCmd, data, length);
}

// Takes no g_apiNetMutex; it is serialised with other senders only by g_apiNetBusy and
// g_channelUse. The outputs are written only for a done reply.
int API_NetGetFeatureWords(uint16_t* word4, uint16_t* word5) {
  auto area = std::make_unique<PayloadArea>();
  uint16_t len = 0;
  API_NetSendData("G", 0, nullptr, 0, area->bytes, sizeof area->bytes, &len);
  const int status = StatusOf(area->bytes);
  if (status == kApiNetDone) {
    if (word4) *word4 = GetLe16(area->bytes + 8);
    if (word5) *word5 = GetLe16(area->bytes + 10);
  }
  return status;
}

int API_NetGetBoardInfo(uint8_t out[66]) {
  auto area = std::make_unique<PayloadArea>();
  uint16_t len = 0;
  API_NetSendData("G", 46, nullptr, 0, area->bytes, sizeof area->bytes, &len);
  const int status = StatusOf(area->bytes);
  // Copies payload bytes 6..71 into out; out is left untouched unless the reply is done.
  if (status == kApiNetDone && out) std::memcpy(out, area->bytes + 6, 66);
  return status;
}

// These four send fixed sub-commands with no data and return API_NetSendCmd's status 0..3.
int SendCarLeftMoveCmd() {
  qDebug("SendCarLeftMoveCmd");
  return API_NetSendCmd(13);
}
int SendCarRightMoveCmd() { return API_NetSendCmd(14); }
int SendAuxMoveCmdA() { return API_NetSendCmd(50); }
int SendAuxMoveCmdB() { return API_NetSendCmd(51); }

int API_NetItemRequest(int item, uint16_t kind, const uint8_t* data, uint32_t length, uint8_t* reply,
                       size_t replyCapacity, uint32_t* replyLen) {
  std::lock_guard<std::mutex> guard(g_apiNetMutex);
  // A null data pointer forces a read request of length 0.
  if (!data) length = 0;
  // Request data that does not fit an entry slot is refused before staging.
  const size_t room = kind == kApiItemKindDev ? kApiItemDataMax - 4 : kApiItemDataMax;
  if (length > room) {
    LogPrintf("item %d: data too long (%d)\n", item, length);
    return 0;
  }
  // Any kind other than 100 is staged into the parameter record before the unknown-kind check
  // below returns 0.
  if (kind == kApiItemKindDev) API_NetStageDevItem(item, data, length);
  else API_NetStageParaItem(item, data, length);
  if (kind != kApiItemKindDev && kind != kApiItemKindPara) return 0;
  if (!API_NetSendItemList(kind, item)) return 0;
  uint32_t len = 0;
  const int taken = kind == kApiItemKindDev ? API_NetTakeDevReply(item, reply, replyCapacity, &len)
                                            : API_NetTakeParaReply(item, reply, replyCapacity, &len);
  // *replyLen is set whenever the take returned non-zero, but the result is 1 only when it
  // returned exactly 1.
  if (taken && replyLen) *replyLen = len;
  return taken == 1 ? 1 : 0;
}

bool API_NetParaRequest(int item, const uint8_t* data, uint32_t length, uint8_t* reply, size_t replyCapacity,
                        uint32_t* replyLen) {
  return API_NetItemRequest(item, kApiItemKindPara, data, length, reply, replyCapacity, replyLen) == 1;
}

// The reply buffer is zeroed. Any mode other than 1 or 2 passes the request result through
// unchanged.
int API_NetParaRW(int item, uint16_t kind, const uint8_t* data, uint8_t mode, uint32_t length) {
  uint8_t reply[1504] = {};
  uint32_t len = 0;
  const int ok = API_NetItemRequest(item, kind, data, length, reply, sizeof reply, &len);
  if (mode == 1) return ok ? 1 : 0;
  if (mode == 2) {
    if (!ok) return 0;
    if (item == 122) {
      SetupRecordGuard guard;
      UI_CurSetting.PrintCleanEnable = reply[6];
      UI_CurSetting.PrintCleanUnit = reply[7];
      // Reply byte 6 is the enable, byte 7 the unit and bytes 8..9 the little-endian interval.
      // They are written under SetupRecordGuard.
      UI_CurSetting.PrintCleanInterval = GetLe16(reply + 8);
    }
    return 1;
  }
  return ok;
}

int Zorn_WRNewParaInfo2(uint8_t write) {
  LogPrintf("Zorn_WRNewParaInfo2 %d\n", write);
  DevNewParaBlock& b = g_DevNewPara;
  uint8_t reply[1504];
  uint32_t len = 0;
  int ok = 0;
  // Clears the reply buffer and length before each request, so no bytes from an earlier record
  // leak into the next.
  auto request = [&](int item, const uint8_t* data, uint32_t length) {
    std::memset(reply, 0, sizeof reply);
    len = 0;
    return API_NetItemRequest(item, kApiItemKindDev, data, length, reply, sizeof reply, &len);
  };
  // The write sends items 101, 104, 102 and 103 in that order, trying every item even after one
  // fails.
  if (write) {
    uint8_t img20[20], img16[16], img12[12], img8[8];
    SerializeDevRecord(b.autoCleanSpit, img20);
    LogPrintf("spit freq = %d, spit time = %d, empty freq = %d, empty number = %d\n", b.autoCleanSpit.SpitFreq,
              b.autoCleanSpit.SpitTime, b.autoCleanSpit.EmptyFreq, b.autoCleanSpit.EmptyNumber);
    // The settings dialog saves all four records at once: a record the
    // board did not take makes the whole save a failure, not only the last.
    int taken = 0;
    if ((ok = request(101, img20, sizeof img20))) LogPrintf("DEV_AutoCleanSpitPara recsize: %d\n", len);
    taken += ok ? 1 : 0;
    SerializeDevRecord(b.paperMotorGearRatio, img12);
    if ((ok = request(104, img12, sizeof img12))) LogPrintf("DEV_PaperMotorGearRatio recsize: %d\n", len);
    taken += ok ? 1 : 0;
    SerializeDevRecord(b.prePrintSpit, img16);
    LogPrintf("size = %d\n", 16);
    if ((ok = request(102, img16, sizeof img16))) LogPrintf("DEV_PrePrintSpitPara recsize: %d\n", len);
    taken += ok ? 1 : 0;
    SerializeDevRecord(b.accelPrintDistance, img8);
    if ((ok = request(103, img8, sizeof img8))) LogPrintf("DEV_AccelPrintDistance recsize: %d\n", len);
    taken += ok ? 1 : 0;
    return taken == 4 ? 1 : 0;
  }
  // Each record becomes its size word and the first bytes of the reply
  // data, whatever the reply's length (the buffer is zeroed before).
  auto image = [&](uint32_t size, uint8_t* out) {
    out[0] = static_cast<uint8_t>(size);
    out[1] = static_cast<uint8_t>(size >> 8);
    out[2] = static_cast<uint8_t>(size >> 16);
    out[3] = static_cast<uint8_t>(size >> 24);
    std::memcpy(out + 4, reply, size);
  };
  // A record whose request fails keeps its old value in g_DevNewPara. The return reflects only
  // item 104, the last request.
  if ((ok = request(101, nullptr, 0))) {
    uint8_t img[20];
    image(16, img);
    ParseDevRecord(img, &b.autoCleanSpit);
    LogPrintf("DEV_AutoCleanSpitPara recsize: %d\n", len);
  }
  if ((ok = request(102, nullptr, 0))) {
    uint8_t img[16];
    image(12, img);
    ParseDevRecord(img, &b.prePrintSpit);
    LogPrintf("DEV_PrePrintSpitPara recsize: %d\n", len);
  }
  if ((ok = request(103, nullptr, 0))) {
    uint8_t img[8];
    image(4, img);
    ParseDevRecord(img, &b.accelPrintDistance);
    LogPrintf("DEV_AccelPrintDistance recsize: %d\n", len);
  }
  if ((ok = request(104, nullptr, 0))) {
    uint8_t img[12];
    image(8, img);
    ParseDevRecord(img, &b.paperMotorGearRatio);
    LogPrintf("DEV_PaperMotorGearRatio recsize: %d\n", len);
  }
  return ok;
}
