#include "engine/pipeline/print_data_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/pipeline/job_api.h"
#include "engine/pipeline/prn_file.h"
#include "engine/pipeline/rip_calls.h"
#include "engine/settings/log.h"
#include "platform/paths.h"

ReceiveStatus gReceiveStatus;
std::atomic<int32_t> UiStatusFlags[6] = {};
std::atomic<uint16_t> gPrnDataPort{9100};

uint8_t GetReceiveState() { return gReceiveStatus.state.load(); }
void SetReceiveState(uint8_t state) { gReceiveStatus.state.store(state); }
uint32_t GetReceivedRows() { return gReceiveStatus.receivedRows.load(); }
void SetReceivedRows(uint32_t rows) { gReceiveStatus.receivedRows.store(rows); }

namespace {

constexpr const char* kTmpPrn = ".\\tmp.prt";
constexpr uint32_t kPaceLead = 256;         // rows the print thread stays behind
constexpr uint32_t kReceiveBufferCap = 8u << 20;

const PrnDataTiming kDesignTiming{};
PrnDataTiming gTiming{};

std::atomic<bool> gStop{false};
std::atomic<bool> gListening{false};
std::atomic<uint16_t> gListenPort{0};

// What the server tells the print thread of the stream beyond the
// published count: the plane rows really in the file, the rows the file
// will hold, and whether the stream has ended.
std::atomic<uint64_t> gFileRows{0};
std::atomic<uint64_t> gFileRowsExpected{0};
std::atomic<bool> gStreamEnded{false};
std::atomic<bool> gPrinterDone{true};
std::atomic<uint64_t> gPrintedRows{0};

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string TmpPath() { return platform::MapPath(kTmpPrn); }

// Waits until `fd` is readable; false on timeout, error or stop.
bool WaitReadable(int fd, uint32_t timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() < 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 100)));
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return false;
    if (gStop.load()) return false;
  }
}

// Reads exactly n bytes within the timeout; returns the bytes read.
size_t ReadHeader(int fd, uint8_t* buf, size_t n, uint32_t timeoutMs) {
  size_t got = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (got < n) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !WaitReadable(fd, static_cast<uint32_t>(left.count()))) break;
    const ssize_t r = ::recv(fd, buf + got, n - got, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

// Waits before reading file row `row` of the copy being printed, while
// fewer than 256 rows lie ahead of it and the stream goes on. False when
// the print is to stop (a short stream, the job cancelled).
bool Pace(uint64_t row, const char* waitLine, bool withCounts) {
  const uint64_t expected = gFileRowsExpected.load();
  for (;;) {
    if (GetReceiveState() == RECV_IDLE || Kq_CheckPrintCancel()) return false;
    const uint64_t have = gFileRows.load();
    if (have >= expected || have >= row + kPaceLead) return true;
    if (gStreamEnded.load()) return row < have;
    if (withCounts) {
      LogPrintf(waitLine, GetReceivedRows(), static_cast<uint32_t>(gPrintedRows.load()),
                static_cast<uint32_t>(expected));
    } else {
      LogPrintf(waitLine);
    }
    SleepMs(gTiming.paceStepMs);
  }
}

void DeleteTmpPrn() {
  const std::string path = TmpPath();
  int err = 0;
  for (int i = 0; i < gTiming.deleteTries; ++i) {
    SleepMs(gTiming.deleteRetryMs);
    if (std::remove(path.c_str()) == 0 || errno == ENOENT) {
      err = 0;
      break;
    }
    err = errno;
    LogPrintf("error:%d\n", err);
  }
  LogPrintf("errno is: %d\n", err);
  LogPrintf("read end\n");
}

enum class CopyEnd { Done, Cancelled };

// Reads and passes the planes of one pass over tmp.prt.
CopyEnd PrintFilePlanes(std::FILE* f, uint32_t bytesPerLine, std::vector<uint8_t>& plane,
                        const char* waitLine, bool withCounts) {
  const int32_t len = static_cast<int32_t>(bytesPerLine);
  for (uint64_t row = 0;; ++row) {
    if (GetReceiveState() == RECV_IDLE) {
      LogPrintf("print data: stream ended short, copy cancelled\n");
      return CopyEnd::Cancelled;
    }
    if (!Pace(row, waitLine, withCounts)) {
      if (GetReceiveState() == RECV_IDLE || Kq_CheckPrintCancel()) {
        LogPrintf("print data: copy cancelled\n");
        return CopyEnd::Cancelled;
      }
      return CopyEnd::Done;  // the stream ended with every row read
    }
    std::clearerr(f);
    if (std::fread(plane.data(), 1, bytesPerLine, f) != bytesPerLine) return CopyEnd::Done;
    if (WriteRipData(plane.data(), len) != len && Kq_CheckPrintCancel()) {
      LogPrintf("print data: job cancelled\n");
      return CopyEnd::Cancelled;
    }
    gPrintedRows.fetch_add(1);
  }
}

void EndPrintThread(const char* endLine) {
  DeleteTmpPrn();
  SetReceiveState(RECV_IDLE);
  UiStatusFlags[2].store(0);
  LogPrintf(endLine);
  gPrinterDone.store(true);
}

// The header the server accepts: a native magic and a record the job start
// would take.
bool AcceptableHeader(const PrnJobHeader& h, const JobProp& job) {
  if (h.Signature != kPrnMagicZelk && h.Signature != kPrnMagicNative) {
    LogPrintf("print data refused: unknown magic %x\n", h.Signature);
    return false;
  }
  const JobRecordFault fault = Zorn_CheckJobRecord(&job);
  if (fault != JOB_RECORD_OK) {
    LogPrintf("print data refused: bad job header (fault %d, XDPI:%d YDPI:%d BytesPerLine:%d Height:%d Width:%d Colors:%d)\n",
              static_cast<int>(fault), job.XDPI, job.YDPI, job.BytesPerLine, job.Height, job.Width,
              job.Colors);
    return false;
  }
  return true;
}

}  // namespace

int Zorn_PlanPrnDataStream(const uint8_t head[kPrnHeaderBytes], PrnDataStreamPlan* plan) {
  if (!head || !plan) return 0;
  PrnDataStreamPlan p;
  const PrnJobHeader& h = p.header = Zorn_PrnHeaderFromBytes(head);
  p.record = Zorn_WidenPrnHeader(h);
  LogPrintf("pJob->Reserved:%d, %d, %d\n", h.XDPI, h.Reserved, h.Spare);
  p.copies = Zorn_DecodeCopiesWord(h.Reserved);
  p.gapLines = p.copies.stacked ? Zorn_CopyGapLines(p.copies.gapTenthMm, h.YDPI) : 0;
  uint64_t height = h.Height;
  if (p.copies.stacked)
    height = uint64_t{h.Height} * p.copies.copies + uint64_t{p.copies.copies - 1} * p.gapLines;
  p.record.Height = static_cast<uint32_t>(std::min<uint64_t>(height, 0xFFFFFFFFu));
  if (height > 0xFFFFFFFFu || !AcceptableHeader(h, p.record)) return 0;
  p.expectedPublished = uint64_t{p.record.Height} * h.Colors;
  p.fileRows = uint64_t{h.Height} * h.Colors;
  p.fileBytes = p.fileRows * h.BytesPerLine;
  const uint64_t want = std::min<uint64_t>(uint64_t{h.BytesPerLine} * 256 * h.Colors, kReceiveBufferCap);
  p.receiveBytes = static_cast<size_t>(std::max<uint64_t>(want, 4096));
  *plan = p;
  return 1;
}

const PrnDataTiming& Zorn_PrnDataTiming() { return gTiming; }

void Zorn_ScalePrnDataTimingForTests(uint32_t divisor) {
  if (divisor == 0) divisor = 1;
  auto scale = [divisor](uint32_t v) { return std::max<uint32_t>(1, v / divisor); };
  gTiming.busyPollMs = scale(kDesignTiming.busyPollMs);
  gTiming.acceptWaitMs = scale(kDesignTiming.acceptWaitMs);
  gTiming.headerTimeoutMs = scale(kDesignTiming.headerTimeoutMs);
  gTiming.dataIdleTimeoutMs = scale(kDesignTiming.dataIdleTimeoutMs);
  gTiming.paceStepMs = scale(kDesignTiming.paceStepMs);
  gTiming.deleteRetryMs = scale(kDesignTiming.deleteRetryMs);
  gTiming.deleteTries = kDesignTiming.deleteTries;
}

void Zorn_StopPrnDataServer() { gStop.store(true); }
bool Zorn_PrnDataServerListening() { return gListening.load(); }
uint16_t Zorn_PrnDataServerPort() { return gListening.load() ? gListenPort.load() : 0; }
uint64_t Zorn_PrnDataPrintedRows() { return gPrintedRows.load(); }

uint32_t PrintTmpPrnThread(uint32_t copiesWord) {
  // The server has set the state to 1 before starting this thread, so a
  // stream that ends short at once is not missed.
  UiStatusFlags[2].store(0);
  gPrintedRows.store(0);
  LogPrintf("filename:%s\n", kTmpPrn);
  const PrnCopies c = Zorn_DecodeCopiesWord(copiesWord);
  for (uint32_t copy = 0; copy < c.copies; ++copy) {
    PrnJobHeader h{};
    std::FILE* f = ReadPrnHeader(kTmpPrn, &h);
    if (!f) {
      LogPrintf("prnfile null\n");
      break;
    }
    JobProp job = Zorn_WidenPrnHeader(h);
    if (!InitPrinter(0)) {
      std::fclose(f);
      LogPrintf("IDLE_STATUS:InitPrinter error\n");
      break;
    }
    UiStatusFlags[2].store(1);
    LogPrintf("8StartPrintHere\n");
    if (!StartPrint(&job, nullptr)) {
      std::fclose(f);
      LogPrintf("IDLE_STATUS:StartPrint error\n");
      UiStatusFlags[2].store(0);
      break;
    }
    std::vector<uint8_t> plane(h.BytesPerLine);
    const CopyEnd end = PrintFilePlanes(f, h.BytesPerLine, plane, "read prn waiting 11:%d 22:%d 33:%d\n", true);
    std::fclose(f);
    if (end == CopyEnd::Cancelled) {
      LogPrintf("AbortPrint end\n");
      AbortPrint();
      ExitPrinter();
      LogPrintf("CANCEL_STATUS:StartPrint flag==2\n");
      SetReceiveState(RECV_CANCELLED);
    } else {
      EndRipData();
      ExitPrinter();
    }
  }
  EndPrintThread("PrintTmpPrnThread end\n");
  return 0;
}

uint32_t PrintTmpPrnThread_MUL(uint32_t copiesWord) {
  UiStatusFlags[2].store(0);
  gPrintedRows.store(0);
  LogPrintf("filename:%s\n", kTmpPrn);
  const PrnCopies c = Zorn_DecodeCopiesWord(copiesWord);
  bool started = false;
  bool cancelled = false;
  std::vector<uint8_t> blank;
  for (uint32_t copy = 0; copy < c.copies && !cancelled; ++copy) {
    UiStatusFlags[2].store(1);
    PrnJobHeader h{};
    std::FILE* f = ReadPrnHeader(kTmpPrn, &h);
    if (!f) {
      LogPrintf("prnfile null\n");
      break;
    }
    JobProp job = Zorn_WidenPrnHeader(h);
    const uint32_t gapLines = Zorn_CopyGapLines(c.gapTenthMm, h.YDPI);
    job.Height = static_cast<uint32_t>(uint64_t{h.Height} * c.copies + uint64_t{c.copies - 1} * gapLines);
    LogPrintf("8StartPrintHere\n");
    if (copy == 0) {
      if (!InitPrinter(0)) {
        std::fclose(f);
        LogPrintf("IDLE_STATUS:InitPrinter error\n");
        break;
      }
      if (!StartPrint(&job, nullptr)) {
        std::fclose(f);
        LogPrintf("IDLE_STATUS:StartPrint error\n");
        UiStatusFlags[2].store(0);
        break;
      }
      started = true;
      blank.assign(job.BytesPerLine, 0);
    }
    std::vector<uint8_t> plane(h.BytesPerLine);
    CopyEnd end = PrintFilePlanes(f, h.BytesPerLine, plane, "read prn waiting\n", false);
    std::fclose(f);
    if (end == CopyEnd::Done && copy + 1 < c.copies) {
      const int32_t len = static_cast<int32_t>(blank.size());
      const uint64_t planes = uint64_t{gapLines} * h.Colors;
      for (uint64_t i = 0; i < planes; ++i) {
        if (WriteRipData(blank.data(), len) != len) {
          if (Kq_CheckPrintCancel()) end = CopyEnd::Cancelled;
          else copy = c.copies;  // no further copy follows
          break;
        }
      }
    }
    if (end == CopyEnd::Cancelled) {
      LogPrintf("AbortPrint end\n");
      AbortPrint();
      ExitPrinter();
      LogPrintf("CANCEL_STATUS:StartPrint flag==2\n");
      SetReceiveState(RECV_CANCELLED);
      cancelled = true;  // the job is closed: nothing more goes to it
    }
  }
  if (started && !cancelled) {
    EndRipData();
    ExitPrinter();
  }
  EndPrintThread("PrintTmpPrnThread_MUL end\n");
  return 0;
}

uint32_t GetPrnDataThread() {
  LogPrintf("GetPrnDataThread\n");
  gStop.store(false);
  const int ls = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (ls < 0) {
    std::fputs("socket error !", stdout);
    return 0;
  }
  const int one = 1;
  ::setsockopt(ls, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);  // a RIP may run on another machine
  addr.sin_port = htons(gPrnDataPort.load());
  if (::bind(ls, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    std::fputs("bind error !", stdout);
    LogPrintf("GetPrnDataThread: bind error on port %d\n", gPrnDataPort.load());
    ::close(ls);
    return 0;
  }
  if (::listen(ls, 5) != 0) {
    std::fputs("listen error !", stdout);
    ::close(ls);
    return 0;
  }
  sockaddr_in bound{};
  socklen_t boundLen = sizeof bound;
  gListenPort.store(::getsockname(ls, reinterpret_cast<sockaddr*>(&bound), &boundLen) == 0 ? ntohs(bound.sin_port)
                                                                                          : gPrnDataPort.load());
  gListening.store(true);

  std::thread printer;
  std::vector<uint8_t> buffer;
  for (;;) {
    // One job at a time: the previous print thread ends first.
    while (printer.joinable() && !gPrinterDone.load()) SleepMs(gTiming.busyPollMs);
    if (printer.joinable()) printer.join();
    if (gStop.load()) break;

    pollfd p{ls, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(gTiming.acceptWaitMs));
    if (r < 0) {
      if (errno == EINTR) continue;
      LogPrintf("GetPrnDataThread: wait error %d\n", errno);
      break;
    }
    if (r == 0) continue;
    sockaddr_in peer{};
    socklen_t peerLen = sizeof peer;
    const int conn = ::accept4(ls, reinterpret_cast<sockaddr*>(&peer), &peerLen, SOCK_CLOEXEC);
    if (conn < 0) {
      std::fputs("accept error !", stdout);
      continue;
    }
    char peerText[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &peer.sin_addr, peerText, sizeof peerText);
    LogPrintf("print data from %s:%d\n", peerText, ntohs(peer.sin_port));
    const int rcvbuf = 0xA00000;
    ::setsockopt(conn, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof rcvbuf);

    uint8_t head[kPrnHeaderBytes];
    const size_t got = ReadHeader(conn, head, sizeof head, gTiming.headerTimeoutMs);
    if (got != sizeof head) {
      if (got > 0) LogPrintf("print data refused: header of %d bytes\n", static_cast<uint32_t>(got));
      ::close(conn);
      continue;
    }
    PrnDataStreamPlan plan;
    if (!Zorn_PlanPrnDataStream(head, &plan)) {
      ::close(conn);
      continue;
    }
    if (gJobOpen.load() == 1) {
      LogPrintf("print data refused: another job is printing\n");
      ::close(conn);
      continue;
    }
    const PrnJobHeader& h = plan.header;
    const PrnCopies& copies = plan.copies;
    const uint32_t gapLines = plan.gapLines;
    std::printf("ret:%d, XDPI:%d, YDPI:%d, size %d, height:%d\n", static_cast<int>(got), h.XDPI, h.YDPI,
                h.BytesPerLine * h.Colors, plan.record.Height);
    const uint64_t expectedPublished = plan.expectedPublished;
    const uint64_t fileRows = plan.fileRows;
    const uint64_t fileBytes = plan.fileBytes;

    std::printf("filename:%s\n", kTmpPrn);
    std::fflush(stdout);
    std::FILE* f = std::fopen(TmpPath().c_str(), "wb");
    if (!f) {
      LogPrintf("print data: %s cannot be created\n", kTmpPrn);
      ::close(conn);
      break;
    }
    if (std::fwrite(head, 1, sizeof head, f) != sizeof head || std::fflush(f) != 0) {
      std::fputs("fwrit error\n", stdout);
      ::close(conn);
      std::fclose(f);
      continue;
    }

    gFileRows.store(0);
    gFileRowsExpected.store(fileRows);
    gStreamEnded.store(false);
    gPrinterDone.store(false);
    SetReceivedRows(0);
    SetReceiveState(RECV_PRINTING);
    try {
      printer = copies.stacked ? std::thread(PrintTmpPrnThread_MUL, h.Reserved)
                               : std::thread(PrintTmpPrnThread, h.Reserved);
    } catch (...) {
      LogPrintf("print data: print thread not started\n");
      SetReceiveState(RECV_IDLE);
      gPrinterDone.store(true);
      std::fclose(f);
      ::close(conn);
      continue;
    }

    buffer.assign(plan.receiveBytes, 0);
    uint64_t written = 0;
    uint64_t rows = 0;
    uint64_t remainder = 0;
    uint64_t dropped = 0;
    auto publish = [&](uint64_t r) {
      uint64_t v = copies.stacked ? r * copies.copies + uint64_t{copies.copies - 1} * gapLines * h.Colors : r;
      SetReceivedRows(static_cast<uint32_t>(std::min<uint64_t>(v, 0xFFFFFFFFu)));
      return v;
    };
    uint64_t total = 0;
    for (;;) {
      if (written >= fileBytes) break;  // everything announced is here
      if (!WaitReadable(conn, gTiming.dataIdleTimeoutMs)) {
        if (!gStop.load()) LogPrintf("print data: sender silent, stream ended\n");
        break;
      }
      const ssize_t n = ::recv(conn, buffer.data(), buffer.size(), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      uint64_t take = static_cast<uint64_t>(n);
      if (take > fileBytes - written) {
        dropped += take - (fileBytes - written);
        take = fileBytes - written;
      }
      if (std::fwrite(buffer.data(), 1, take, f) != take || std::fflush(f) != 0) break;
      written += take;
      rows += (remainder + take) / h.BytesPerLine;
      remainder = (remainder + take) % h.BytesPerLine;
      gFileRows.store(rows);
      total = publish(rows);
      if (GetReceiveState() == RECV_CANCELLED) {
        LogPrintf("CANCEL_STATUS\n");
        break;
      }
      if (gPrinterDone.load()) {
        LogPrintf("print data: the print thread has ended, reception stopped\n");
        break;
      }
    }
    if (dropped) LogPrintf("print data: %d bytes beyond the announced rows dropped\n", static_cast<uint32_t>(dropped));
    total = publish(rows);
    if (rows < fileRows) {
      LogPrintf("prn height error\n");
      SetReceiveState(RECV_IDLE);  // the print thread cancels the job
    } else {
      LogPrintf("prn recv ok\n");
    }
    gStreamEnded.store(true);
    std::fclose(f);
    ::close(conn);
    LogPrintf("sendlines:%d\n", static_cast<uint32_t>(total));
    LogPrintf("maxH:%d\n", static_cast<uint32_t>(expectedPublished));
  }
  if (printer.joinable()) printer.join();
  gListening.store(false);
  ::close(ls);
  LogPrintf("get data end\n");
  return 0;
}
