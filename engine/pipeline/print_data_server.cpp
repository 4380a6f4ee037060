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
#include <list>
#include <string>
#include <thread>
#include <vector>

#include "engine/pipeline/job_api.h"
#include "engine/pipeline/prn_file.h"
#include "engine/pipeline/rip_calls.h"
#include "engine/settings/log.h"
#include "platform/checked_write.h"
#include "platform/message.h"
#include "platform/paths.h"
#include "platform/write_notice.h"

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
std::atomic<uint16_t> gBoundPort{0};

// What the server tells the print thread of the stream beyond the
// published count: the plane rows really in the file, the rows the file
// will hold, and whether the stream has ended.
std::atomic<uint64_t> gFileRows{0};
std::atomic<uint64_t> gFileRowsExpected{0};
std::atomic<bool> gStreamEnded{false};
std::atomic<bool> gPrinterDone{true};
std::atomic<uint64_t> gPrintedRows{0};

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Abort requests counted when the print thread started: one made between
// two copies is seen even though the next copy's job start clears the
// cancel word.
std::atomic<uint32_t> gAbortsAtStart{0};

// The peer of the stream being printed ("address:port"), set before its
// print thread starts.
std::string gStreamPeer;

// The pushed job is to end: the stream ended short (state 0), the operator
// aborted, or the server is stopping.
bool PushedJobStopped() {
  return GetReceiveState() == RECV_IDLE || Kq_CheckPrintCancel() || gStop.load() ||
         Zorn_AbortRequestCount() != gAbortsAtStart.load();
}

// Counts in the log as unsigned decimal text (the log's %d is signed).
std::string Dec(uint64_t v) { return std::to_string(v); }

std::string ErrnoText(int err) {
  char buf[128];
  return std::string(strerror_r(err, buf, sizeof buf));
}

std::string TmpPath() { return platform::MapPath(kTmpPrn); }

// A pushed job ends because its stream file could not be written: the
// operator hears of the first such job of the run (the log has each).
void TellStreamFileFailed(int error, const std::string& peer) {
  const std::string file = platform::AbsoluteFilePath(TmpPath());
  platform::TellWriteFailure(
      file, platform::LocalText("推送的打印作业已取消：文件\n%1\n无法写入（%2）。\n来自 %3 的作业需要重新发送。",
                                {file, ErrnoText(error), peer}));
}

// Waits until `fd` is readable; false on timeout, error, stop, or once the
// print thread has ended (a refused job: nothing more of the stream is read).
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
    if (gStop.load() || gPrinterDone.load()) return false;
  }
}

// Waits before reading file row `row` of the copy being printed, while
// fewer than 256 rows lie ahead of it and the stream goes on. False when
// the print is to stop (a short stream, the job cancelled).
bool Pace(uint64_t row, const char* waitLine, bool withCounts) {
  const uint64_t expected = gFileRowsExpected.load();
  for (;;) {
    if (PushedJobStopped()) return false;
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
      if (PushedJobStopped()) {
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

// The header the server accepts: a stacked height within 32 bits, a
// native magic and a record the job start would take. With `say` the
// reason of a refusal is logged, folded: a peer can send the same header
// again and again.
bool AcceptableHeader(const PrnJobHeader& h, const PrnCopies& copies, uint64_t height, const JobProp& job,
                      bool say) {
  if (height > 0xFFFFFFFFu) {
    if (say)
      LogPrintfFolded("print data refused: %d stacked copies of %s rows make %s rows, more than a job holds\n",
                      copies.copies, Dec(h.Height), Dec(height));
    return false;
  }
  if (h.Signature != kPrnMagicZelk && h.Signature != kPrnMagicNative) {
    if (say) LogPrintfFolded("print data refused: unknown magic %x\n", h.Signature);
    return false;
  }
  const JobRecordFault fault = Zorn_CheckJobRecord(&job);
  if (fault != JOB_RECORD_OK) {
    if (say)
      LogPrintfFolded(
          "print data refused: bad job header (fault %d, XDPI:%s YDPI:%s BytesPerLine:%s Height:%s Width:%s Colors:%d)\n",
          static_cast<int>(fault), Dec(job.XDPI), Dec(job.YDPI), Dec(job.BytesPerLine), Dec(job.Height),
          Dec(job.Width), job.Colors);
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
  p.copies = Zorn_DecodeCopiesWord(h.Reserved);
  p.gapLines = p.copies.stacked ? Zorn_CopyGapLines(p.copies.gapTenthMm, h.YDPI) : 0;
  uint64_t height = h.Height;
  if (p.copies.stacked)
    height = uint64_t{h.Height} * p.copies.copies + uint64_t{p.copies.copies - 1} * p.gapLines;
  p.record.Height = static_cast<uint32_t>(std::min<uint64_t>(height, 0xFFFFFFFFu));
  // The lines of a refused header are folded as its refusal is.
  constexpr const char* kReservedLine = "pJob->Reserved:%d, %d, %d\n";
  if (!AcceptableHeader(h, p.copies, height, p.record, false)) {
    LogPrintfFolded(kReservedLine, h.XDPI, h.Reserved, h.Spare);
    AcceptableHeader(h, p.copies, height, p.record, true);
    return 0;
  }
  LogPrintf(kReservedLine, h.XDPI, h.Reserved, h.Spare);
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
  // A sender on a loaded (sanitized) test machine may take a moment to
  // send the header it sends at once: the header wait keeps half a second.
  gTiming.headerTimeoutMs = std::max<uint32_t>(scale(kDesignTiming.headerTimeoutMs), 500);
  gTiming.dataIdleTimeoutMs = scale(kDesignTiming.dataIdleTimeoutMs);
  gTiming.paceStepMs = scale(kDesignTiming.paceStepMs);
  gTiming.deleteRetryMs = scale(kDesignTiming.deleteRetryMs);
  gTiming.deleteTries = kDesignTiming.deleteTries;
}

void Zorn_StopPrnDataServer() { gStop.store(true); }
bool Zorn_PrnDataServerListening() { return gListening.load(); }
uint64_t Zorn_PrnDataPrintedRows() { return gPrintedRows.load(); }

namespace {

// The steps of a cancelled copy: the job is aborted and closed, and the
// state tells the server to stop receiving.
void CancelPushedCopy() {
  LogPrintf("AbortPrint end\n");
  AbortPrint();
  ExitPrinter();
  LogPrintf("CANCEL_STATUS:StartPrint flag==2\n");
  SetReceiveState(RECV_CANCELLED);
}

// A pushed job may come from any host, so its print thread never waits for
// the operator: its messages (a refused job start) are shown without
// waiting, one box at a time, with this line under a box that stands for
// several.
std::string MoreMessagesLine() { return platform::LocalText("上一个提示框打开期间共收到 %1 条提示，这是最后一条。"); }

// The engine refused the pushed job: the sender is named; the server then
// closes its connection and serves the next one.
void LogRefusedPush(const char* step) {
  LogPrintf("print data refused: %s refused the job from %s\n", step, gStreamPeer);
}

// Why a pushed job ended before its last copy, and how many copies it
// leaves unstarted.
void LogPushedJobEnd(uint32_t copy, uint32_t copies) {
  const char* why = gStop.load()                         ? "the server is stopping"
                    : GetReceiveState() == RECV_IDLE     ? "the stream ended short"
                                                         : "the job was cancelled";
  LogPrintf("print data: %s, %d further copies not printed\n", why, copies - copy);
}

}  // namespace

uint32_t PrintTmpPrnThread(uint32_t copiesWord) {
  const platform::MessagesDoNotWait noWait(MoreMessagesLine());
  // The server has set the state to 1 before starting this thread, so a
  // stream that ends short at once is not missed.
  UiStatusFlags[2].store(0);
  gPrintedRows.store(0);
  gAbortsAtStart.store(Zorn_AbortRequestCount());
  Zorn_SetJobPeer(gStreamPeer.c_str());
  LogPrintf("filename:%s\n", kTmpPrn);
  const PrnCopies c = Zorn_DecodeCopiesWord(copiesWord);
  for (uint32_t copy = 0; copy < c.copies; ++copy) {
    // An abort or a stop between two copies ends the job as one during a
    // copy does: the next copy's job start would clear the request.
    if (copy > 0 && PushedJobStopped()) {
      LogPushedJobEnd(copy, c.copies);
      break;
    }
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
      LogRefusedPush("InitPrinter");
      break;
    }
    UiStatusFlags[2].store(1);
    LogPrintf("8StartPrintHere\n");
    if (!StartPrint(&job, nullptr)) {
      std::fclose(f);
      LogPrintf("IDLE_STATUS:StartPrint error\n");
      LogRefusedPush("StartPrint");
      if (copy + 1 < c.copies && PushedJobStopped()) LogPushedJobEnd(copy + 1, c.copies);  // an abort met the job start
      UiStatusFlags[2].store(0);
      break;
    }
    std::vector<uint8_t> plane(h.BytesPerLine);
    const CopyEnd end = PrintFilePlanes(f, h.BytesPerLine, plane, "read prn waiting 11:%d 22:%d 33:%d\n", true);
    std::fclose(f);
    if (end == CopyEnd::Cancelled) {
      // A copy that did not print whole ends the pushed job: the copies
      // after it would print the same short or aborted stream.
      LogPushedJobEnd(copy + 1, c.copies);
      CancelPushedCopy();
      break;
    }
    EndRipData();
    ExitPrinter();
  }
  EndPrintThread("PrintTmpPrnThread end\n");
  return 0;
}

uint32_t PrintTmpPrnThread_MUL(uint32_t copiesWord) {
  const platform::MessagesDoNotWait noWait(MoreMessagesLine());
  UiStatusFlags[2].store(0);
  gPrintedRows.store(0);
  gAbortsAtStart.store(Zorn_AbortRequestCount());
  Zorn_SetJobPeer(gStreamPeer.c_str());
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
        LogRefusedPush("InitPrinter");
        break;
      }
      if (!StartPrint(&job, nullptr)) {
        std::fclose(f);
        LogPrintf("IDLE_STATUS:StartPrint error\n");
        LogRefusedPush("StartPrint");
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
      LogPushedJobEnd(std::min(copy + 1, c.copies), c.copies);
      CancelPushedCopy();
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

namespace {

// A connection accepted while no job prints, waiting for its header. Each
// has its own deadline from its arrival, so connections that send nothing
// wait side by side and never delay a RIP behind them by more than one
// header wait.
struct PendingConnection {
  int fd = -1;
  std::string peer;  // "address:port"
  std::string host;  // the address alone, in the folded lines of a refusal
  uint8_t head[kPrnHeaderBytes] = {};
  size_t got = 0;
  std::chrono::steady_clock::time_point deadline;
};
constexpr size_t kMaxPendingConnections = 16;

std::chrono::steady_clock::time_point After(uint32_t ms) {
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
}

// Receives the stream whose header `c` holds (its connection is closed
// here), and starts its print thread in `printer`.
void ServeStream(const PendingConnection& c, std::thread& printer, std::vector<uint8_t>& buffer) {
  const int conn = c.fd;
  const std::string& peer = c.peer;
  const uint8_t* head = c.head;
  PrnDataStreamPlan plan;
  if (!Zorn_PlanPrnDataStream(head, &plan)) {
    LogPrintfFolded("print data refused: the header from %s, connection closed\n", c.host);
    ::close(conn);
    return;
  }
  if (gJobOpen.load() == 1) {
    LogPrintfFolded("print data refused: another job is printing, connection from %s closed\n", c.host);
    ::close(conn);
    return;
  }
  LogPrintf("print data from %s\n", peer);
  const PrnJobHeader& h = plan.header;
  const PrnCopies& copies = plan.copies;
  const uint32_t gapLines = plan.gapLines;
  std::printf("ret:%u, XDPI:%u, YDPI:%u, size %u, height:%u\n", static_cast<unsigned>(kPrnHeaderBytes), h.XDPI,
              h.YDPI, static_cast<unsigned>(h.BytesPerLine * h.Colors), plan.record.Height);
  const uint64_t expectedPublished = plan.expectedPublished;
  const uint64_t fileRows = plan.fileRows;
  const uint64_t fileBytes = plan.fileBytes;

  std::printf("filename:%s\n", kTmpPrn);
  std::fflush(stdout);
  // Made afresh for this stream: an old file, or a link of that name, is
  // removed (never its target). Each piece is checked as it is written, as
  // the print thread reads the file while it grows.
  platform::CheckedStreamFile f(TmpPath());
  if (!f.ok()) {
    // The next RIP may find the folder in order again: keep serving.
    LogPrintf("print data: %s cannot be created (%s), connection from %s dropped\n", kTmpPrn,
              ErrnoText(f.errorNumber()), peer);
    TellStreamFileFailed(f.errorNumber(), peer);
    ::close(conn);
    return;
  }
  if (!f.Append(head, kPrnHeaderBytes)) {
    LogPrintf("print data: writing %s failed (%s)\n", kTmpPrn, ErrnoText(f.errorNumber()));
    TellStreamFileFailed(f.errorNumber(), peer);
    std::fputs("fwrit error\n", stdout);
    ::close(conn);
    return;
  }

  gStreamPeer = peer;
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
    ::close(conn);
    return;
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
  // The job must make progress: a whole plane row within the wait, so a
  // sender that trickles bytes cannot hold the printer without end.
  auto rowDeadline = After(gTiming.dataIdleTimeoutMs);
  for (;;) {
    if (written >= fileBytes) break;  // everything announced is here
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        rowDeadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !WaitReadable(conn, static_cast<uint32_t>(left.count()))) {
      if (gPrinterDone.load())
        LogPrintf("print data: the print thread has ended, connection from %s closed\n", peer);
      else if (!gStop.load())
        LogPrintf("print data: no whole row from %s within %s ms, stream ended\n", peer, Dec(gTiming.dataIdleTimeoutMs));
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
    if (!f.Append(buffer.data(), take)) {
      LogPrintf("print data: writing %s failed (%s)\n", kTmpPrn, ErrnoText(f.errorNumber()));
      TellStreamFileFailed(f.errorNumber(), peer);
      break;
    }
    written += take;
    const uint64_t before = rows;
    rows += (remainder + take) / h.BytesPerLine;
    remainder = (remainder + take) % h.BytesPerLine;
    if (rows != before) rowDeadline = After(gTiming.dataIdleTimeoutMs);
    gFileRows.store(rows);
    total = publish(rows);
    if (GetReceiveState() == RECV_CANCELLED) {
      LogPrintf("CANCEL_STATUS\n");
      break;
    }
    if (gPrinterDone.load()) {
      LogPrintf("print data: the print thread has ended, connection from %s closed\n", peer);
      break;
    }
  }
  if (dropped) LogPrintf("print data: %s bytes beyond the announced rows dropped\n", Dec(dropped));
  total = publish(rows);
  if (rows < fileRows) {
    LogPrintf("prn height error\n");
    SetReceiveState(RECV_IDLE);  // the print thread cancels the job
  } else {
    LogPrintf("prn recv ok\n");
  }
  gStreamEnded.store(true);
  ::close(conn);
  LogPrintf("sendlines:%s\n", Dec(total));
  LogPrintf("maxH:%s\n", Dec(expectedPublished));
}

// Waits for the running print thread, if any; a stop ends its copy
// through the abort path.
void WaitForPrinter(std::thread& printer) {
  bool abortSent = false;
  while (printer.joinable() && !gPrinterDone.load()) {
    if (gStop.load() && !abortSent) {
      LogPrintf("print data: server stopping, pushed job aborted\n");
      AbortPrint();
      abortSent = true;
    }
    SleepMs(std::min(gTiming.busyPollMs, gTiming.paceStepMs * 2));
  }
  if (printer.joinable()) printer.join();
}

// Closes a connection that never became a stream; its line (if any) is
// folded, as a peer can open such connections without end.
template <typename... Args>
void ClosePending(std::list<PendingConnection>::iterator it, std::list<PendingConnection>& pending,
                  const char* format = nullptr, const Args&... args) {
  if (format) LogPrintfFolded(format, args...);
  ::close(it->fd);
  pending.erase(it);
}

void ClosePendingHeaderPart(std::list<PendingConnection>::iterator it, std::list<PendingConnection>& pending) {
  if (it->got > 0)
    ClosePending(it, pending, "print data refused: header of %d bytes from %s\n", static_cast<uint32_t>(it->got),
                 it->host);
  else
    ClosePending(it, pending);
}

// The connection that makes room when every slot is held: the one that has
// sent the fewest header bytes, the longest-waiting among equals (the list
// is in arrival order). A RIP sends its header at once, so peers that send
// nothing or a byte now and then can never keep it out, and a complete
// header is never given up (it is served next). end() when every header is
// complete.
std::list<PendingConnection>::iterator SlotToFree(std::list<PendingConnection>& pending) {
  auto fewest = pending.end();
  for (auto it = pending.begin(); it != pending.end(); ++it)
    if (it->got < kPrnHeaderBytes && (fewest == pending.end() || it->got < fewest->got)) fewest = it;
  return fewest;
}

std::atomic<uint32_t> gPendingCount{0};
std::atomic<void (*)()> gWaitHook{nullptr};

}  // namespace

uint16_t Zorn_PrnDataServerPort() { return gBoundPort.load(); }
uint32_t Zorn_PrnDataPendingConnections() { return gPendingCount.load(); }
void Zorn_SetPrnDataWaitHookForTests(void (*hook)()) { gWaitHook.store(hook); }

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
  if (::getsockname(ls, reinterpret_cast<sockaddr*>(&bound), &boundLen) == 0) gBoundPort.store(ntohs(bound.sin_port));
  gListening.store(true);

  std::thread printer;
  std::vector<uint8_t> buffer;
  std::list<PendingConnection> pending;
  for (;;) {
    // One job at a time: the previous print thread ends first. Connections
    // that waited behind it get a whole header wait from now.
    if (printer.joinable()) {
      WaitForPrinter(printer);
      for (PendingConnection& c : pending) c.deadline = std::max(c.deadline, After(gTiming.headerTimeoutMs));
    }
    if (gStop.load()) break;

    // A connection whose header is complete is served first.
    auto ready = std::find_if(pending.begin(), pending.end(),
                              [](const PendingConnection& c) { return c.got == kPrnHeaderBytes; });
    if (ready != pending.end()) {
      const PendingConnection c = *ready;
      pending.erase(ready);
      gPendingCount.store(static_cast<uint32_t>(pending.size()));
      ServeStream(c, printer, buffer);
      continue;
    }
    LogFlushFolded();

    // Wait for a new connection or header bytes, at most until the nearest
    // header deadline.
    auto now = std::chrono::steady_clock::now();
    int64_t waitMs = gTiming.acceptWaitMs;
    for (const PendingConnection& c : pending) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(c.deadline - now).count();
      waitMs = std::min<int64_t>(waitMs, std::max<int64_t>(left, 0));
    }
    if (auto hook = gWaitHook.load()) hook();
    std::vector<pollfd> fds;
    fds.push_back(pollfd{ls, POLLIN, 0});
    for (const PendingConnection& c : pending) fds.push_back(pollfd{c.fd, POLLIN, 0});
    const int r = ::poll(fds.data(), fds.size(), static_cast<int>(waitMs));
    if (r < 0) {
      if (errno == EINTR) continue;
      LogPrintf("GetPrnDataThread: wait error %d\n", errno);
      break;
    }

    size_t i = 1;
    for (auto it = pending.begin(); it != pending.end(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
        ++it;
        continue;
      }
      const ssize_t n = ::recv(it->fd, it->head + it->got, kPrnHeaderBytes - it->got, 0);
      if (n < 0 && errno == EINTR) {
        ++it;
        continue;
      }
      if (n <= 0) {
        ClosePendingHeaderPart(it++, pending);
        continue;
      }
      it->got += static_cast<size_t>(n);
      ++it;
    }
    now = std::chrono::steady_clock::now();
    for (auto it = pending.begin(); it != pending.end();) {
      if (it->got == kPrnHeaderBytes || now < it->deadline) {
        ++it;
        continue;
      }
      const auto gone = it++;
      if (gone->got > 0)
        ClosePendingHeaderPart(gone, pending);
      else
        ClosePending(gone, pending, "print data: no header from %s within %s ms, connection closed\n", gone->host,
                     Dec(gTiming.headerTimeoutMs));
    }
    gPendingCount.store(static_cast<uint32_t>(pending.size()));

    if (!(fds[0].revents & POLLIN)) continue;
    auto room = pending.end();
    if (pending.size() >= kMaxPendingConnections) {
      room = SlotToFree(pending);
      // Every slot holds a whole header (they completed in this turn): the
      // newcomer stays in the listen queue until one has been served.
      if (room == pending.end()) continue;
    }
    sockaddr_in peer{};
    socklen_t peerLen = sizeof peer;
    const int conn = ::accept4(ls, reinterpret_cast<sockaddr*>(&peer), &peerLen, SOCK_CLOEXEC);
    if (conn < 0) {
      std::fputs("accept error !", stdout);
      continue;
    }
    char peerText[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &peer.sin_addr, peerText, sizeof peerText);
    const std::string peerName = std::string(peerText) + ":" + std::to_string(ntohs(peer.sin_port));
    if (room != pending.end())
      ClosePending(room, pending,
                   "print data: connection from %s closed for want of a slot (%d connections wait for their header)\n",
                   room->host, static_cast<uint32_t>(pending.size()));
    const int rcvbuf = 0xA00000;
    ::setsockopt(conn, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof rcvbuf);
    PendingConnection c;
    c.fd = conn;
    c.peer = peerName;
    c.host = peerText;
    c.deadline = After(gTiming.headerTimeoutMs);
    pending.push_back(c);
    gPendingCount.store(static_cast<uint32_t>(pending.size()));
  }
  for (PendingConnection& c : pending) ::close(c.fd);
  gPendingCount.store(0);
  WaitForPrinter(printer);
  gListening.store(false);
  gBoundPort.store(0);
  ::close(ls);
  LogFlushFolded(true);  // the counts of refusals go to the file before the server's last line
  LogPrintf("get data end\n");
  return 0;
}
