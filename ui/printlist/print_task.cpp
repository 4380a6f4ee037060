#include "ui/printlist/print_task.h"

#include <sys/types.h>

#include <QDateTime>
#include <QFile>
#include <QListWidget>
#include <QMetaObject>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "engine/pipeline/job_api.h"
#include "engine/pipeline/rip_calls.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/settings_changes.h"
#include "platform/hand_over.h"
#include "platform/tick.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/mainwindow/print_progress.h"
#include "ui/printlist/print_history_db.h"
#include "ui/printlist/print_task_item.h"

namespace {
std::mutex g_hookMutex;
PrintTask::RunHook g_runHook;
std::atomic<const PrintTask::JobCalls*> g_jobCalls{nullptr};

void EngineSleep(uint32_t ms) { platform::Sleep(ms); }

const PrintTask::JobCalls& Calls() {
  const PrintTask::JobCalls* calls = g_jobCalls.load();
  return calls ? *calls : PrintTask::EngineJobCalls();
}

uint64_t CeilDiv(uint64_t a, uint64_t b) { return (a + b - 1) / b; }
}  // namespace

const PrintTask::JobCalls& PrintTask::EngineJobCalls() {
  static const JobCalls calls = {ReadPrnHeader, InitPrinter, StartPrint,         WriteRipData, EndRipData,
                                 ExitPrinter,   Kq_CheckPrintCancel, Zorn_LockPrintPrnFile, EngineSleep};
  return calls;
}

void PrintTask::SetJobCallsForTests(const JobCalls* calls) { g_jobCalls.store(calls); }

bool PlanEntryJob(const PrnJobHeader& h, int32_t copies, double vGapMm, int32_t hCount, double hGapMm,
                  EntryJobPlan* plan) {
  EntryJobPlan p;
  const uint64_t n = copies > 1 ? static_cast<uint64_t>(copies) : 1;
  p.hCount = hCount > 1 ? static_cast<uint32_t>(hCount) : 1;
  const double lines = vGapMm > 0 ? vGapMm / 25.4 * h.YDPI : 0.0;
  const double dots = hGapMm > 0 ? hGapMm * h.XDPI / 25.4 : 0.0;
  if (!(lines < 4294967296.0) || !(dots < 4294967296.0)) return false;
  p.gapLines = static_cast<uint32_t>(lines);
  p.gapDots = static_cast<uint32_t>(dots);
  p.job = Zorn_WidenPrnHeader(h);

  const uint64_t height = uint64_t{h.Height} * n + (n - 1) * p.gapLines;
  uint64_t width = h.Width;
  uint64_t bytes = h.BytesPerLine;
  p.fileRowBytes = h.BytesPerLine;
  p.outRowBytes = h.BytesPerLine;
  if (p.hCount > 1) {
    const uint64_t f = p.gapDots;
    const uint64_t pitch = f + h.Width;
    const uint64_t repeatBits = pitch * 2;
    if (repeatBits > static_cast<uint64_t>(INT32_MAX)) return false;
    p.repeatBits = static_cast<int32_t>(repeatBits);
    width = pitch * p.hCount - f;
    // The widened row's last dot column must have its byte: dropping F/4
    // only at the row's end loses it when F is not a multiple of 4.
    bytes = std::max((f / 4 + h.BytesPerLine) * p.hCount - f / 4, CeilDiv(width, 4));
    // The file row, its gap cleared behind it, must hold every bit one
    // repeat copies; the output row every bit of every repeat.
    p.fileRowBytes = std::max(uint64_t{h.BytesPerLine} + CeilDiv(f, 4), CeilDiv(repeatBits, 8));
    p.outRowBytes = std::max(bytes, CeilDiv(repeatBits * p.hCount, 8));
  }
  if (height > 0xFFFFFFFFull || width > 0xFFFFFFFFull || bytes > 0xFFFFFFFFull ||
      p.fileRowBytes > 0xFFFFFFFFull || p.outRowBytes > 0xFFFFFFFFull)
    return false;
  p.job.Height = static_cast<uint32_t>(height);
  p.job.Width = static_cast<uint32_t>(width);
  p.job.BytesPerLine = static_cast<uint32_t>(bytes);
  *plan = p;
  return true;
}

// One entry's step-and-repeat job as the copy loop feeds it.
struct PrintTask::Feed {
  const JobCalls& calls;
  PrnJobHeader header{};
  EntryJobPlan plan;
  std::FILE* file = nullptr;
  off_t dataStart = 0;
  uint32_t lastReport = 0;
  uint64_t progressDivisor = 0;
  PrintTaskItem* entry = nullptr;

  enum class Rows { Done, Cancelled, Failed };

  void reportProgressWhenDue() {
    const uint32_t now = platform::GetTickCount();
    if (now - lastReport <= 300) return;
    lastReport = now;
    const int percent =
        progressDivisor ? static_cast<int>(static_cast<double>(g_taskRowsFed) / progressDivisor * 100.0) : 0;
    entry->setProgress(percent);
  }

  // Reads, widens and writes one plane row.
  Rows feedPlane(unsigned char* fileRow, unsigned char* outRow) {
    reportProgressWhenDue();
    const uint32_t bpl = header.BytesPerLine;
    if (std::fread(fileRow, 1, bpl, file) != bpl) {
      LogPrintf("prn file ends before its %d lines\n", header.Height);
      return Rows::Failed;
    }
    if (plan.hCount == 1) {
      std::memcpy(outRow, fileRow, bpl);
    } else {
      std::memset(fileRow + bpl, 0, plan.fileRowBytes - bpl);
      stepRepeatRow(outRow, fileRow, plan.repeatBits, static_cast<int>(plan.hCount));
    }
    ++g_taskRowsFed;
    const int32_t len = static_cast<int32_t>(plan.job.BytesPerLine);
    if (calls.writeRipData(outRow, len) == len) return Rows::Done;
    return calls.checkPrintCancel() ? Rows::Cancelled : Rows::Failed;
  }
};

PrintTask::PrintTask(MainDlg* owner, QObject* parent) : QThread(parent), m_owner(owner) {}

PrintTask::~PrintTask() {
  requestStop();
  wait();
  // wait() orders the run before this through Qt's own lock, which the race
  // checker cannot see: the run's end hands the task over to it.
  platform::TakeOver(this);
}

void PrintTask::SetRunHookForTests(RunHook hook) {
  std::lock_guard<std::mutex> guard(g_hookMutex);
  g_runHook = std::move(hook);
}

void PrintTask::waitPrintEnd() {
  while (m_PrintEnd.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  m_PrintEnd.store(0);
  LogPrintf("3333333333m_PrintEnd:%d\n", static_cast<int>(m_PrintEnd.load()));
}

void PrintTask::notifyOwner() {
  if (m_owner) m_owner->notifyPrintState();
}

bool PrintTask::singleItemMode() const { return m_owner && m_owner->m_printSingleFlag.load(); }

void PrintTask::run() {
  LogPrintf("PrintTask::run()\n");
  m_PrintEnd.store(0);
  LogPrintf("pCtlDlg->m_printSingleFlag:%d\n", singleItemMode() ? 1 : 0);
  RunHook hook;
  {
    std::lock_guard<std::mutex> guard(g_hookMutex);
    hook = g_runHook;
  }
  if (hook)
    hook(*this);
  else
    runEntries();
  // End of the run.
  g_isPrinting.store(0);
  setCurrentItem(nullptr);
  notifyOwner();
  LogPrintf("****run() normal end g_isPrinting:%d\n", g_isPrinting.load());
  platform::HandOver(this);
}

void PrintTask::runEntries() {
  PrintTaskItem* entry = currentItem();
  while (entry && !stopRequested()) {
    printEntry(entry);
    if (Calls().checkPrintCancel() || stopRequested()) {
      g_isPrinting.store(0);
      LogPrintf("****Kq_CheckPrintCancel g_isPrinting:%d\n", g_isPrinting.load());
      break;
    }
    if (singleItemMode()) break;
    entry = nextEntry(entry);
    if (!entry) break;
    setCurrentItem(entry);
    notifyOwner();
    emit SendUpdateNextShowSignal();
  }
  m_fileRow = {};
  m_outRow = {};
}

bool PrintTask::printEntry(PrintTaskItem* entry) {
  entry->setTaskState(PrintTaskItem::Printing);
  notifyOwner();
  g_taskCopies = entry->getVCount();
  g_taskVSpacing = entry->getVSpacing();
  g_taskHCount = entry->readHCount();
  g_taskHSpacing = entry->readHSpacing();
  const QString historyTime = writeHistoryRow(entry);

  entry->setProgress(0);
  g_taskRowsFed = 0;
  g_taskCopiesTotal = g_taskCopies;
  const int32_t copies = std::max(g_taskCopies, 1);
  LogPrintf("Zorn_PrintPrnFile start\n");
  EntryEnd end;
  if (IsStepAndRepeatEnabled()) {
    Feed feed{Calls(), {}, {}, nullptr, 0, 0, 0, entry};
    feed.lastReport = platform::GetTickCount();
    end = stepRepeatFeed(entry, feed);
  } else {
    end = perCopyFeed(entry);
  }
  // The bar ends at the copies that really printed: full only when every
  // copy did, never for a failed or cancelled entry that printed fewer.
  entry->setProgress(static_cast<int>(int64_t{std::min(end.copiesDone, copies)} * 100 / copies));
  // The entry says what it printed: finished only with every copy, else
  // cancelled or failed.
  if (end.kind == EntryEnd::Failed) {
    LogPrintf("11111coisnbc\n");
    entry->setTaskState(PrintTaskItem::Failed);
  } else if (end.copiesDone >= copies) {
    LogPrintf("coisnbc\n");
    entry->setTaskState(PrintTaskItem::Finished);
  } else {
    LogPrintf("print entry cancelled after %d of %d copies\n", end.copiesDone, copies);
    entry->setTaskState(PrintTaskItem::Cancelled);
  }
  finishHistoryRow(entry, historyTime, end, copies);
  return end.kind != EntryEnd::Failed;
}

PrintTask::EntryEnd PrintTask::stepRepeatFeed(PrintTaskItem* entry, Feed& feed) {
  const JobCalls& calls = feed.calls;
  LogPrintf("Enter@@@qweqw");
  LogPrintf("Zorn_PrintPrnFile end\n");
  LogPrintf("ENTER--PRINT");
  const int32_t copies = std::max(g_taskCopies, 1);
  const bool reverse = Zorn_GetWcSeq() == 1 && Zorn_GetYSame() == 1;
  const std::string path = entry->getFilePath();
  int32_t copiesLeft = copies;
  EntryEnd end;
  for (int32_t i = 0; i < copies; ++i) {
    // The window's stop request ends the job as a cancel would.
    if (i > 0 && stopRequested()) {
      end.kind = EntryEnd::Cancelled;
      break;
    }
    LogPrintf("InitFromFile444\n");
    PrnJobHeader header{};
    std::FILE* file = calls.readPrnHeader(path.c_str(), &header);
    if (!file) {
      end.kind = EntryEnd::Failed;
      break;
    }
    EntryJobPlan plan;
    const bool planned = PlanEntryJob(header, copies, g_taskVSpacing, g_taskHCount, g_taskHSpacing, &plan);
    if (!planned || (i > 0 && std::memcmp(&plan.job, &feed.plan.job, sizeof plan.job) != 0)) {
      // Too large for 32-bit job fields, or a file rewritten between copies
      // (the job and its buffers were made for the first header).
      LogPrintf(planned ? "prn file changed between copies\n" : "prn job too large: %d x %d dots, %d copies\n",
                header.Width, g_taskHCount, copies);
      std::fclose(file);
      end.kind = EntryEnd::Failed;
      break;
    }
    feed.header = header;
    feed.plan = plan;
    feed.file = file;
    feed.dataStart = ftello(file);
    feed.progressDivisor = uint64_t{header.Height} * plan.job.Colors * static_cast<uint64_t>(copies);

    if (i == 0) {
      // The buffers are made once per entry; the rows reuse them.
      try {
        m_fileRow.assign(static_cast<size_t>(plan.fileRowBytes), 0);
        m_outRow.assign(static_cast<size_t>(plan.outRowBytes), 0);
      } catch (const std::bad_alloc&) {
        LogPrintf("no memory for the row buffers (%d bytes)\n", static_cast<uint32_t>(plan.outRowBytes));
        std::fclose(file);
        end.kind = EntryEnd::Failed;
        break;
      }
      calls.initPrinter(0);
      if (!calls.startPrint(&feed.plan.job, nullptr)) {
        std::fclose(file);
        end.kind = EntryEnd::Failed;
        break;
      }
    }

    // The copy's rows, forward or, for paper-reverse printing, the file's
    // lines last first (each line's planes in plane order).
    Feed::Rows rows = Feed::Rows::Done;
    uint64_t planesFed = 0;
    const uint64_t lineBytes = uint64_t{header.Colors} * header.BytesPerLine;
    if (reverse) {
      for (uint64_t line = header.Height; line-- > 0 && rows == Feed::Rows::Done;) {
        if (fseeko(file, feed.dataStart + static_cast<off_t>(line * lineBytes), SEEK_SET) != 0) {
          rows = Feed::Rows::Failed;
          break;
        }
        for (uint32_t p = 0; p < header.Colors && rows == Feed::Rows::Done; ++p)
          rows = feed.feedPlane(m_fileRow.data(), m_outRow.data());
      }
      if (rows == Feed::Rows::Done) LogPrintf("正常打印退出\n");
    } else {
      const uint64_t planes = uint64_t{header.Height} * header.Colors;
      while (planesFed < planes && rows == Feed::Rows::Done) {
        rows = feed.feedPlane(m_fileRow.data(), m_outRow.data());
        if (rows == Feed::Rows::Done) ++planesFed;
      }
    }
    if (rows == Feed::Rows::Failed) {
      // A refused row without a cancel, or a file shorter than its header.
      std::fclose(file);
      end.kind = EntryEnd::Failed;
      break;
    }
    // A copy counts once all its rows went to the job; a cancelled one
    // does not.
    const bool copyDone = rows == Feed::Rows::Done;
    bool last = !copyDone;
    if (copyDone) {
      end.kind = EntryEnd::Done;
      ++end.copiesDone;
    } else {
      end.kind = EntryEnd::Cancelled;
    }

    std::memset(m_outRow.data(), 0, m_outRow.size());
    if (i != copies - 1 && !last) {
      const int32_t len = static_cast<int32_t>(plan.job.BytesPerLine);
      const uint64_t blank = uint64_t{plan.gapLines} * header.Colors;
      for (uint64_t b = 0; b < blank; ++b) {
        if (calls.writeRipData(m_outRow.data(), len) != len) {
          end.kind = calls.checkPrintCancel() ? EntryEnd::Cancelled : EntryEnd::Failed;
          last = true;
          break;
        }
      }
    }
    std::fclose(file);
    LogPrintf("Reach file end slcie:%d\n", static_cast<uint32_t>(planesFed));
    if (copyDone) {
      --copiesLeft;
      entry->setVCount(copiesLeft);
      entry->setVCountChange(end.copiesDone);
    }
    if (last) break;
  }
  LogPrintf("END-PRINT:%d\n", end.kind != EntryEnd::Failed ? 1 : 0);
  calls.sleepMs(1000);
  calls.endRipData();
  calls.exitPrinter();
  return end;
}

PrintTask::EntryEnd PrintTask::perCopyFeed(PrintTaskItem* entry) {
  const JobCalls& calls = Calls();
  LogPrintf("Enter@@@###qweqwadsasd");
  const int32_t copies = std::max(g_taskCopies, 1);
  int32_t copiesLeft = copies;
  EntryEnd end;
  for (int32_t l = 0; l < copies; ++l) {
    if (l > 0 && stopRequested()) {
      end.kind = EntryEnd::Cancelled;
      break;
    }
    if (calls.lockPrintPrnFile(entry) == 0) {
      end.kind = EntryEnd::Failed;
      break;
    }
    if (calls.checkPrintCancel()) {  // this copy was cut short
      end.kind = EntryEnd::Cancelled;
      break;
    }
    end.kind = EntryEnd::Done;
    ++end.copiesDone;
    --copiesLeft;
    entry->setVCount(copiesLeft);
    entry->setVCountChange(end.copiesDone);
  }
  return end;
}

QString PrintTask::writeHistoryRow(PrintTaskItem* entry) {
  QString time = QDateTime::currentDateTime().toString("yyyy-MM-dd-hh:mm:ss");
  // The print time is the table's key: a second entry within the same
  // second waits for the next one rather than lose its row.
  while (time == m_lastHistoryTime && !stopRequested()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    time = QDateTime::currentDateTime().toString("yyyy-MM-dd-hh:mm:ss");
  }
  m_lastHistoryTime = time;
  const QStringList row = {
      time,
      QFile::decodeName(QByteArray::fromStdString(entry->getFilePath())),
      QStringLiteral("0"),
      QString::number(entry->getXDpi()) + "X" + QString::number(entry->getYDpi()),
      QString::number(entry->getColorCount()),
      QString::number(entry->getWidthMm(), 'g', 6) + "mm",
      QString::number(entry->getHeightMm(), 'g', 6) + "mm",
  };
  return InsertPrintRecord(row) ? time : QString();
}

void PrintTask::finishHistoryRow(PrintTaskItem* entry, const QString& printTime, const EntryEnd& end,
                                 int32_t copies) {
  QString text;
  if (end.kind == EntryEnd::Failed)
    text = tr("%1/%2（失败）").arg(end.copiesDone).arg(copies);
  else if (end.copiesDone < copies)
    text = tr("%1/%2（已取消）").arg(end.copiesDone).arg(copies);
  else
    text = QString::number(copies);
  if (printTime.isEmpty()) {
    // The row itself was not stored (and was logged): its end goes to the
    // log beside it.
    LogPrintf("print history row not stored: %s ended with copies %s\n", entry->getFilePath(),
              text.toUtf8().toStdString());
    return;
  }
  UpdatePrintRecordCopies(printTime, text);
}

PrintTaskItem* PrintTask::findEntryBelow(PrintTaskItem* current) {
  m_lock.Lock();
  PrintTaskItem* next = nullptr;
  if (QListWidget* list = m_printList) {
    const int count = list->count();
    for (int r = 0; r < count; ++r) {
      if (static_cast<PrintListItem*>(list->item(r))->item() == current && r != count - 1)
        next = static_cast<PrintListItem*>(list->item(r + 1))->item();
    }
  }
  m_lock.Unlock();
  return next;
}

PrintTaskItem* PrintTask::nextEntry(PrintTaskItem* current) {
  // The list is the GUI thread's: the lookup runs there, and this thread
  // waits for it (giving up on a stop request, so a window that waits for
  // this thread without serving events is not deadlocked).
  struct Answer {
    std::mutex mutex;
    std::condition_variable done;
    bool answered = false;
    PrintTaskItem* next = nullptr;
  };
  auto answer = std::make_shared<Answer>();
  platform::HandOver(answer.get());
  QMetaObject::invokeMethod(
      this,
      [this, current, answer] {
        platform::TakeOver(answer.get());
        PrintTaskItem* next = findEntryBelow(current);
        std::lock_guard<std::mutex> guard(answer->mutex);
        answer->next = next;
        answer->answered = true;
        answer->done.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock<std::mutex> guard(answer->mutex);
  while (!answer->answered) {
    if (stopRequested()) return nullptr;
    answer->done.wait_for(guard, std::chrono::milliseconds(20));
  }
  return answer->next;
}
