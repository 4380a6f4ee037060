// The print queue's worker thread and the list row that carries an entry.
//
// The main window owns one task for its whole life. Before each start it
// hands the task, under the list's lock, its list widget and the entry to
// begin with; the thread prints from there. The thread reaches the window
// only by queued signals and the window's notifyPrintState.
//
// This is the task as the window needs it today: run() does only its end
// step (the printing flag cleared, no current entry, the window told).
#pragma once
#include <QImage>
#include <QListWidgetItem>
#include <QThread>
#include <atomic>
#include <functional>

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

  // Tests: runs on the print thread before the run's end step.
  using RunHook = std::function<void(PrintTask& task)>;
  static void SetRunHookForTests(RunHook hook);

 signals:
  void SendProgressSignal(QImage pic);
  void SendUpdateNextShowSignal();

 protected:
  void run() override;

 private:
  MainDlg* m_owner;
  QListWidget* m_printList = nullptr;
  std::atomic<PrintTaskItem*> m_curItem{nullptr};
  std::atomic<int> m_stopRequest{0};
};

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
