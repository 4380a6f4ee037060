// The print queue's worker thread and the list row that carries an entry.
//
// The main window owns one task for its whole life. Before each start it
// hands the task, under the list's lock, its list widget and the entry to
// begin with; the thread prints from there. The thread reaches the window
// only by queued signals and the window's notifyPrintState.
//
// For each entry the run writes a history row, then feeds the file's plane
// rows into one job widened for the entry's copies (down the paper, with a
// gap) and horizontal repeats (across, with a gap), or, with step and
// repeat switched off, prints each copy as a job of its own.
#pragma once
#include <QImage>
#include <QListWidgetItem>
#include <QString>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/pipeline/prn_file.h"
#include "engine/settings/job_record.h"
#include "engine/settings/timer_lock.h"

class MainDlg;
class PrintTaskItem;
class QListWidget;

class PrintTask : public QThread {
  Q_OBJECT
 public:
  PrintTask(MainDlg* owner, QObject* parent);
  ~PrintTask() override;
  PrintTask(const PrintTask&) = delete;
  PrintTask& operator=(const PrintTask&) = delete;

  // The list's lock: every change of the list's rows and the start
  // hand-over take it. Re-entrant.
  CThreadLock m_lock;

  void setPrintList(QListWidget* list) { m_printList = list; }
  QListWidget* printList() const { return m_printList; }
  // The entry being printed; null while none is.
  void setCurrentItem(PrintTaskItem* item) { m_curItem.store(item); }
  PrintTaskItem* currentItem() const { return m_curItem.load(); }

  // The window's stop request (its close during a job): the run checks it
  // before each entry and each copy and then ends as after a cancel. An
  // abort alone can be lost between two entries, since each entry's job
  // start clears the engine's cancel word.
  void requestStop() { m_stopRequest.store(1); }
  void clearStopRequest() { m_stopRequest.store(0); }
  bool stopRequested() const { return m_stopRequest.load() != 0; }

  // Waits, testing every 100 ms, until the window's progress poll has marked
  // the print's end, then clears the mark.
  void waitPrintEnd();

  // Tests: runs on the print thread in place of the entry loop, before the
  // run's end step.
  using RunHook = std::function<void(PrintTask& task)>;
  static void SetRunHookForTests(RunHook hook);

  // The job calls the run makes; the engine's unless a test swaps them.
  struct JobCalls {
    std::FILE* (*readPrnHeader)(const char* path, PrnJobHeader* header);
    int32_t (*initPrinter)(int32_t unused);
    int32_t (*startPrint)(JobProp* job, void* unused);
    int32_t (*writeRipData)(const unsigned char* plane, int32_t len);
    int32_t (*endRipData)();
    int32_t (*exitPrinter)();
    bool (*checkPrintCancel)();
    int32_t (*lockPrintPrnFile)(PrnPrintEntry* entry);
    void (*sleepMs)(uint32_t milliseconds);  // the pause before a job's end
  };
  static const JobCalls& EngineJobCalls();
  // Tests: nullptr restores the engine's calls.
  static void SetJobCallsForTests(const JobCalls* calls);

 signals:
  void SendProgressSignal(QImage pic);
  void SendUpdateNextShowSignal();

 protected:
  void run() override;

 private:
  struct Feed;
  // How an entry's print ended: the copies whose rows all went to the job,
  // and whether it ran to its end, was cancelled (by the operator, the
  // printer's panel or the window's stop) or failed.
  struct EntryEnd {
    enum Kind { Done, Cancelled, Failed } kind = Failed;
    int32_t copiesDone = 0;
  };
  void runEntries();
  bool printEntry(PrintTaskItem* entry);
  EntryEnd stepRepeatFeed(PrintTaskItem* entry, Feed& feed);
  EntryEnd perCopyFeed(PrintTaskItem* entry);
  // The entry's history row as it is taken up (no copy printed yet); the
  // print time of the stored row, empty when it was not stored.
  QString writeHistoryRow(PrintTaskItem* entry);
  // The copies the entry really printed, and how it ended, into its row.
  void finishHistoryRow(PrintTaskItem* entry, const QString& printTime, const EntryEnd& end, int32_t copies);
  // The entry below `current` in the list, looked up on the GUI thread
  // under the list's lock; null at the list's end or on a stop request.
  PrintTaskItem* nextEntry(PrintTaskItem* current);
  PrintTaskItem* findEntryBelow(PrintTaskItem* current);
  void notifyOwner();
  bool singleItemMode() const;

  MainDlg* m_owner;
  // The row buffers of the entry being printed, sized per entry.
  std::vector<unsigned char> m_fileRow;
  std::vector<unsigned char> m_outRow;
  // The print time of the last history row: a row of the same second would
  // be refused by the table's key.
  QString m_lastHistoryTime;
  QListWidget* m_printList = nullptr;
  std::atomic<PrintTaskItem*> m_curItem{nullptr};
  std::atomic<int> m_stopRequest{0};
};

// The one job of an entry with step and repeat: the widened record, the gaps
// in lines and dots, the horizontal count, the bits one repeat spans and the
// row buffers' sizes. False when a size does not fit 32 bits.
struct EntryJobPlan {
  JobProp job{};
  uint32_t gapLines = 0;  // E: blank lines between copies
  uint32_t gapDots = 0;   // F: blank dots between horizontal repeats
  uint32_t hCount = 1;
  int32_t repeatBits = 0;  // (F + Width) x 2
  uint64_t fileRowBytes = 0;
  uint64_t outRowBytes = 0;
};
bool PlanEntryJob(const PrnJobHeader& header, int32_t copies, double vGapMm, int32_t hCount, double hGapMm,
                  EntryJobPlan* plan);

// One row of the print list; the list widget owns the entry as the row's
// item widget, so the row leaves it alone.
class PrintListItem : public QListWidgetItem {
 public:
  PrintListItem(QListWidget* view, PrintTaskItem* item) : QListWidgetItem(view), m_item(item) {}
  ~PrintListItem() override = default;
  PrintTaskItem* item() const { return m_item; }

 private:
  PrintTaskItem* m_item;
};
