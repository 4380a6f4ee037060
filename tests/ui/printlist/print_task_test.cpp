// The print task, offscreen: the entry loop, the history rows, the one job
// of an entry with its copies and horizontal repeats (recorded through the
// task's job calls), the per-copy jobs, paper-reverse feeding, the close
// during a job, and a two-entry run against the simulated board.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegExp>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/message_box.h"
#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/print_data_server.h"
#include "engine/pipeline/prn_file.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "platform/message.h"
#include "platform/tick.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"
#include "tests/support/prn_header_bytes.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/printlist/print_history_db.h"
#include "ui/printlist/print_task.h"
#include "ui/printlist/print_task_item.h"

namespace {

// A native job file: the 48-byte header (magic 0x5555 at 0, XDPI 4, YDPI 8,
// BytesPerLine 12, Height 16, Width 20, colours 28 and bits 30 as 16-bit
// words), then `lines` lines of `colors` planes; plane byte k of line r,
// plane p holds (r * 7 + p * 3 + k) & 0xFF, with the dots beyond the width
// blank as a RIP writes them.
std::string JobFile(uint32_t xdpi, uint32_t ydpi, uint32_t bpl, uint32_t height, uint32_t width, uint16_t colors,
                    uint32_t lines) {
  std::string s = testprn::HeaderBytes(xdpi, ydpi, bpl, height, width, colors, 1);
  for (uint32_t r = 0; r < lines; ++r)
    for (uint32_t p = 0; p < colors; ++p)
      for (uint32_t k = 0; k < bpl; ++k) {
        uint8_t byte = static_cast<uint8_t>((r * 7 + p * 3 + k) & 0xFF);
        for (uint32_t d = 0; d < 4; ++d)
          if (uint64_t{k} * 4 + d >= width) byte = static_cast<uint8_t>(byte & ~(3u << (6 - 2 * d)));
        s += static_cast<char>(byte);
      }
  return s;
}

std::string PlaneOf(const std::string& file, uint32_t bpl, uint16_t colors, uint32_t line, uint32_t plane) {
  return file.substr(48 + (uint64_t{line} * colors + plane) * bpl, bpl);
}

// What the task asked of the job calls.
struct Record {
  std::mutex mutex;
  std::vector<std::string> calls;  // "init", "start", "end", "exit", "lock", "sleep1000"
  std::vector<JobProp> jobs;
  std::vector<std::string> rows;   // every plane row written, in order
  int startRefusals = 0;           // the next N starts are refused
  std::string refuseFile;          // starts of this file are refused
  std::string lastHeaderPath;
  int64_t cancelAtRow = -1;        // row index at which the operator aborts
  int64_t failAtRow = -1;          // row index the link refuses without a cancel
  std::atomic<bool> cancelled{false};
  std::atomic<bool> holdFirstRow{false};  // the first row waits for `release`
  std::atomic<bool> atFirstRow{false};
  std::atomic<bool> release{false};
  std::atomic<bool> boxPending{false};
  std::string boxOnStart;  // an engine message box the start shows

  void Reset() {
    std::lock_guard<std::mutex> guard(mutex);
    calls.clear();
    jobs.clear();
    rows.clear();
    startRefusals = 0;
    refuseFile.clear();
    cancelAtRow = failAtRow = -1;
    cancelled = false;
    holdFirstRow = atFirstRow = release = boxPending = false;
    boxOnStart.clear();
  }
  void Call(const std::string& what) {
    std::lock_guard<std::mutex> guard(mutex);
    calls.push_back(what);
  }
  int Count(const std::string& what) {
    std::lock_guard<std::mutex> guard(mutex);
    return static_cast<int>(std::count(calls.begin(), calls.end(), what));
  }
};
Record g_rec;

std::FILE* RecReadHeader(const char* path, PrnJobHeader* header) {
  {
    std::lock_guard<std::mutex> guard(g_rec.mutex);
    g_rec.lastHeaderPath = path;
  }
  return ReadPrnHeader(path, header);
}
int32_t RecInit(int32_t) {
  g_rec.Call("init");
  g_rec.cancelled = false;
  return 1;
}
int32_t RecStart(JobProp* job, void*) {
  g_rec.Call("start");
  std::string box;
  bool refuse = false;
  {
    std::lock_guard<std::mutex> guard(g_rec.mutex);
    g_rec.jobs.push_back(*job);
    box = g_rec.boxOnStart;
    refuse = g_rec.startRefusals > 0 ||
             (!g_rec.refuseFile.empty() && g_rec.lastHeaderPath.find(g_rec.refuseFile) != std::string::npos);
    if (g_rec.startRefusals > 0) --g_rec.startRefusals;
  }
  if (!box.empty()) {
    g_rec.boxPending = true;
    platform::ShowMessage(box, "Tip");
    return 0;
  }
  return refuse ? 0 : 1;
}
int32_t RecWrite(const unsigned char* row, int32_t len) {
  if (g_rec.holdFirstRow && !g_rec.atFirstRow.exchange(true))
    testenv::WaitUntil([] { return g_rec.release.load(); });
  std::lock_guard<std::mutex> guard(g_rec.mutex);
  const int64_t index = static_cast<int64_t>(g_rec.rows.size());
  if (index == g_rec.cancelAtRow) g_rec.cancelled = true;
  if (g_rec.cancelled) return -1;
  if (index == g_rec.failAtRow) return 0;
  g_rec.rows.emplace_back(reinterpret_cast<const char*>(row), static_cast<size_t>(len));
  return len;
}
int32_t RecEnd() {
  g_rec.Call("end");
  return 1;
}
int32_t RecExit() {
  g_rec.Call("exit");
  return 1;
}
bool RecCancel() { return g_rec.cancelled.load(); }
int32_t RecLock(PrnPrintEntry* entry) {
  g_rec.Call("lock");
  PrnJobHeader h{};
  std::FILE* f = ReadPrnHeader(entry->getFilePath().c_str(), &h);
  if (!f) return 0;
  std::fclose(f);
  return 1;
}
void RecSleep(uint32_t ms) { g_rec.Call("sleep" + std::to_string(ms)); }

const PrintTask::JobCalls kRecorded = {RecReadHeader, RecInit, RecStart, RecWrite, RecEnd,
                                       RecExit,       RecCancel, RecLock, RecSleep};

// A clock that moves one millisecond each time it is read.
std::atomic<uint32_t> g_ticks{0};
uint32_t StepTicks() { return g_ticks.fetch_add(1) + 1; }

QString Path(const std::string& name) { return QDir::current().absoluteFilePath(QString::fromStdString(name)); }

// The history rows in print-time order.
std::vector<QStringList> HistoryRows() {
  std::vector<QStringList> rows;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "history-check");
    db.setDatabaseName(QDir::current().absoluteFilePath("PRINTHISTRY.db"));
    if (db.open()) {
      QSqlQuery q("select * from printList order by 1", db);
      while (q.next()) {
        QStringList row;
        for (int c = 0; c < 7; ++c) row << q.value(c).toString();
        rows.push_back(row);
      }
    }
  }
  QSqlDatabase::removeDatabase("history-check");
  return rows;
}

class PrintRun : public ::testing::Test {
 protected:
  void SetUp() override {
    testjob::Machine(0, 0);
    g_isPrinting.store(0);
    g_SettingsBlock.itemDelete = 0;
    g_SettingsBlock.NoStepAndRepeat = 0;
    UiStatusFlags[2].store(0);
    gPatternRequest.busy.store(0);
    g_rec.Reset();
    PrintTask::SetJobCallsForTests(&kRecorded);
    SetMessageBoxHookForTests([this](const QString& message, const QString&) {
      boxes << message;
      return 1;
    });
    InitLog();
    ASSERT_TRUE(OpenPrintHistoryDb());
    window = std::make_unique<MainDlg>();
    list = window->findChild<QListWidget*>("printTaskListWidget");
  }
  void TearDown() override {
    g_rec.release = true;
    if (window) {
      window->m_printTask->requestStop();
      WaitEnd();
      g_isPrinting.store(0);
      window->close();
      window.reset();
    }
    PrintTask::SetJobCallsForTests(nullptr);
    platform::SetTickSourceForTests(nullptr);
    SetMessageBoxHookForTests(nullptr);
    g_isPrinting.store(0);
    QSqlDatabase::database().close();
  }
  PrintTaskItem* Entry(int row) { return static_cast<PrintListItem*>(list->item(row))->item(); }
  void Add(const std::string& name, const std::string& bytes) {
    testenv::WriteFile(name, bytes);
    window->addPrintFile(Path(name));
    // The state the run left (the window returns finished entries to
    // ready once the run has ended).
    PrintTaskItem* entry = Entry(list->count() - 1);
    QObject::connect(
        entry, &PrintTaskItem::taskStateSignal, entry,
        [this, entry](int state) {
          if (QThread::currentThread() == entry->thread()) return;
          std::lock_guard<std::mutex> guard(statesMutex);
          runStates[entry] = state;
        },
        Qt::DirectConnection);
  }
  // The last state the run gave the entry in `row`; -1 when it took none.
  int RunState(int row) {
    std::lock_guard<std::mutex> guard(statesMutex);
    const auto it = runStates.find(Entry(row));
    return it == runStates.end() ? -1 : it->second;
  }
  // Starts the run on `row` as the start button hands it over (its checks
  // are the window's, tested with it).
  void Start(int row) {
    list->clearSelection();
    list->item(row)->setSelected(true);
    PrintTask* task = window->m_printTask;
    task->m_lock.Lock();
    g_isPrinting.store(1);
    window->notifyPrintState();
    task->setPrintList(list);
    task->setCurrentItem(Entry(row));
    task->clearStopRequest();
    task->start(QThread::InheritPriority);
    task->m_lock.Unlock();
  }
  // Serves the GUI thread's events until the run has ended.
  void WaitEnd() {
    EXPECT_TRUE(testenv::WaitUntil([this] {
      QApplication::processEvents();
      return !window->m_printTask->isRunning();
    }));
    QApplication::processEvents();
  }
  QString CopiesDone(PrintTaskItem* entry) { return entry->findChild<QLabel*>("label_VCountChange")->text(); }
  std::vector<QString> HistoryFiles() {
    std::vector<QString> files;
    for (const QStringList& row : HistoryRows()) files.push_back(QFileInfo(row[1]).fileName());
    return files;
  }

  QStringList boxes;
  std::mutex statesMutex;
  std::map<PrintTaskItem*, int> runStates;
  std::unique_ptr<MainDlg> window;
  QListWidget* list = nullptr;
};

TEST_F(PrintRun, CopiesDownThePaperAreOneJobWithBlankRowsBetweenAndProgressRunsOnce) {
  const std::string file = JobFile(720, 600, 3, 1000, 12, 4, 1000);
  Add("copies.prn", file);
  PrintTaskItem* entry = Entry(0);
  entry->setVCount(3);
  entry->setVSpacing(10.0);
  QApplication::processEvents();
  struct Report {
    int percent;
    uint64_t rowsFed;
    uint32_t tick;
  };
  std::vector<Report> reports;
  QObject::connect(
      entry, &PrintTaskItem::progressSignal, entry,
      [&reports](int percent) { reports.push_back({percent, g_taskRowsFed, g_ticks.load()}); },
      Qt::DirectConnection);
  platform::SetTickSourceForTests(StepTicks);
  Start(0);
  WaitEnd();

  ASSERT_EQ(g_rec.jobs.size(), 1u);
  EXPECT_EQ(g_rec.jobs[0].Height, 3472u);  // 1000 x 3 + 2 x 236
  EXPECT_EQ(g_rec.jobs[0].Width, 12u);
  EXPECT_EQ(g_rec.jobs[0].BytesPerLine, 3u);
  EXPECT_EQ(g_rec.jobs[0].Colors, 4u);
  ASSERT_EQ(g_rec.rows.size(), 12000u + 2 * 944u);
  size_t at = 0;
  for (int copy = 0; copy < 3; ++copy) {
    for (uint32_t line = 0; line < 1000; ++line)
      for (uint32_t p = 0; p < 4; ++p, ++at)
        ASSERT_EQ(g_rec.rows[at], PlaneOf(file, 3, 4, line, p)) << copy << " " << line << " " << p;
    if (copy == 2) break;
    for (int b = 0; b < 944; ++b, ++at) ASSERT_EQ(g_rec.rows[at], std::string(3, '\0')) << copy;
  }
  EXPECT_EQ(g_rec.calls, (std::vector<std::string>{"init", "start", "sleep1000", "end", "exit"}));

  // 0, then reports at least 300 ticks apart against 12,000 rows, then 100.
  ASSERT_GE(reports.size(), 3u);
  EXPECT_EQ(reports.front().percent, 0);
  EXPECT_EQ(reports.back().percent, 100);
  for (size_t i = 1; i + 1 < reports.size(); ++i) {
    EXPECT_EQ(reports[i].percent, static_cast<int>(reports[i].rowsFed * 100 / 12000)) << i;
    EXPECT_GT(reports[i].tick - reports[i - 1].tick, 300u) << i;
  }
  EXPECT_GT(reports.size(), 10u);

  EXPECT_EQ(entry->getVCount(), 1);
  EXPECT_EQ(CopiesDone(entry), "完成份数:3");
  EXPECT_EQ(RunState(0), PrintTaskItem::Finished);
  const auto history = HistoryRows();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_TRUE(QRegExp("\\d{4}-\\d\\d-\\d\\d-\\d\\d:\\d\\d:\\d\\d").exactMatch(history[0][0])) << history[0][0].toStdString();
  EXPECT_EQ(history[0].mid(1), (QStringList{Path("copies.prn"), "3", "720X600", "4", "0.423333mm", "42.3333mm"}));
  EXPECT_EQ(g_isPrinting.load(), 0);
}

// A row of dots (2 bits each, first dot in the top bits) as the test reads it.
int DotAt(const std::string& row, uint64_t dot) {
  const auto byte = static_cast<uint8_t>(row[dot / 4]);
  return byte >> (6 - 2 * (dot % 4)) & 3;
}

TEST_F(PrintRun, HorizontalRepeatsWidenTheRowWithItsGap) {
  struct Case {
    int32_t count;
    double gapMm;
    uint32_t width, bpl;
    uint32_t jobWidth, jobBpl, pitch;  // pitch: dot where the next repeat starts
    bool prints;
  };
  const Case cases[] = {
      {2, 5.0, 1000, 250, 2141, 536, 1141, true},
      {1, 5.0, 1000, 250, 1000, 250, 0, true},            // one repeat: rows unchanged
      {3, 2.0, 998, 252, 3 * 1054 - 56, 3 * 266 - 14, 1054, true},  // padded rows
      {2, 5.0, 160000, 40000, 320141, 80036, 160141, true},
      {10000, 2000.0, 4000000, 1000000, 0, 0, 0, false},  // beyond 32 bits
  };
  int k = 0;
  for (const Case& c : cases) {
    g_rec.Reset();
    const std::string name = "h" + std::to_string(k++) + ".prn";
    const std::string file = JobFile(720, 720, c.bpl, 2, c.width, 2, c.prints ? 2 : 0);
    Add(name, file);
    PrintTaskItem* entry = Entry(list->count() - 1);
    entry->findChild<QSpinBox*>("HCountSpinBox")->setValue(c.count);
    entry->findChild<QDoubleSpinBox*>("HSPacingDoubleSpinBox")->setValue(c.gapMm);
    Start(list->count() - 1);
    WaitEnd();
    if (!c.prints) {
      EXPECT_EQ(RunState(list->count() - 1), PrintTaskItem::Failed);
      EXPECT_EQ(g_rec.Count("start"), 0);
      EXPECT_NE(testenv::ReadFile(LogFilePath()).find("prn job too large"), std::string::npos);
      continue;
    }
    SCOPED_TRACE(name);
    EXPECT_EQ(RunState(list->count() - 1), PrintTaskItem::Finished);
    ASSERT_EQ(g_rec.jobs.size(), 1u);
    EXPECT_EQ(g_rec.jobs[0].Width, c.jobWidth);
    EXPECT_EQ(g_rec.jobs[0].BytesPerLine, c.jobBpl);
    ASSERT_EQ(g_rec.rows.size(), 4u);
    for (uint32_t r = 0; r < 4; ++r) {
      const std::string in = PlaneOf(file, c.bpl, 2, r / 2, r % 2);
      const std::string& out = g_rec.rows[r];
      ASSERT_EQ(out.size(), c.jobBpl);
      if (c.count == 1) {
        EXPECT_EQ(out, in);
        continue;
      }
      // Each repeat is the image row at its pitch, blank dots between and
      // after; nothing else is set.
      bool same = true;
      for (uint64_t dot = 0; dot < uint64_t{c.jobBpl} * 4 && same; ++dot) {
        const uint64_t j = dot / c.pitch, x = dot % c.pitch;
        const int want = j < static_cast<uint64_t>(c.count) && x < c.width ? DotAt(in, x) : 0;
        same = DotAt(out, dot) == want;
        if (!same) ADD_FAILURE() << "row " << r << " dot " << dot;
      }
    }
  }
}

TEST_F(PrintRun, TheRunGoesDownTheListFromTheStartedEntryUnlessSingleItemModeIsChosen) {
  struct Case {
    bool single;
    int startRow;
    std::vector<QString> printed;
  };
  const Case cases[] = {
      {true, 1, {"b.prn"}},
      {false, 1, {"b.prn", "c.prn"}},
      {false, 2, {"c.prn"}},  // started on the last row
  };
  for (const Case& c : cases) {
    g_rec.Reset();
    while (list->count()) {
      delete Entry(0);
      delete list->takeItem(0);
    }
    runStates.clear();
    for (const char* name : {"a.prn", "b.prn", "c.prn"}) Add(name, JobFile(720, 720, 2, 2, 8, 1, 2));
    window->m_printSingleFlag = c.single;
    Start(c.startRow);
    WaitEnd();
    std::vector<QString> printed;
    for (int r = 0; r < 3; ++r)
      if (RunState(r) == PrintTaskItem::Finished) printed.push_back(QString("abc"[r]) + ".prn");
    EXPECT_EQ(printed, c.printed) << c.single << c.startRow;
    EXPECT_EQ(g_rec.Count("start"), static_cast<int>(c.printed.size()));
    EXPECT_EQ(g_isPrinting.load(), 0);
    EXPECT_EQ(window->m_printTask->currentItem(), nullptr);
  }
}

TEST_F(PrintRun, FailedEntriesAreMarkedAndTheRunGoesOnWithEntriesAsTheListStandsThen) {
  window->m_printSingleFlag = false;
  for (const char* name : {"a.prn", "b.prn", "c.prn", "d.prn"}) Add(name, JobFile(720, 720, 2, 2, 8, 1, 2));
  Add("short.prn", JobFile(720, 720, 2, 3, 8, 1, 2));  // one line missing
  Add("gone.prn", JobFile(720, 720, 2, 2, 8, 1, 2));
  std::remove("gone.prn");
  g_rec.refuseFile = "b.prn";
  g_rec.holdFirstRow = true;
  Start(0);
  // While a.prn prints, c.prn is deleted and e.prn added at the end.
  ASSERT_TRUE(testenv::WaitUntil([] {
    QApplication::processEvents();
    return g_rec.atFirstRow.load();
  }));
  list->setCurrentRow(2);
  list->item(2)->setCheckState(Qt::Checked);
  window->on_delfilebtn_clicked();
  ASSERT_EQ(list->count(), 5);
  Add("e.prn", JobFile(720, 720, 2, 2, 8, 1, 2));
  g_rec.release = true;
  WaitEnd();

  const int want[] = {PrintTaskItem::Finished, PrintTaskItem::Failed, PrintTaskItem::Finished,
                      PrintTaskItem::Failed,   PrintTaskItem::Failed, PrintTaskItem::Finished};
  for (int r = 0; r < 6; ++r) EXPECT_EQ(RunState(r), want[r]) << r;
  // A refused start ends the job it tried; the deleted file starts none.
  EXPECT_EQ(g_rec.Count("start"), 5);
  EXPECT_EQ(g_rec.Count("exit"), 6);
  EXPECT_EQ(HistoryFiles(), (std::vector<QString>{"a.prn", "b.prn", "d.prn", "short.prn", "gone.prn", "e.prn"}));
  EXPECT_NE(testenv::ReadFile(LogFilePath()).find("prn file ends before its 3 lines"), std::string::npos);
}

// The entry, its copies done and its history row say what was printed:
// one whole copy of four, cancelled.
TEST_F(PrintRun, AnAbortInTheSecondOfFourCopiesCancelsTheEntryAndEndsTheRun) {
  window->m_printSingleFlag = false;
  Add("a.prn", JobFile(720, 720, 2, 5, 8, 2, 5));
  Add("b.prn", JobFile(720, 720, 2, 5, 8, 2, 5));
  Entry(0)->setVCount(4);
  g_rec.cancelAtRow = 13;  // copy 1 has 10 rows, then its blank rows (none: no gap)
  Start(0);
  WaitEnd();
  EXPECT_EQ(RunState(0), PrintTaskItem::Cancelled);
  EXPECT_EQ(Entry(0)->findChild<QLabel*>("TaskStateLabel")->text(), "取消");
  EXPECT_EQ(Entry(0)->getProgress(), 25) << "one copy of four";
  EXPECT_EQ(RunState(1), -1);
  EXPECT_EQ(g_rec.calls, (std::vector<std::string>{"init", "start", "sleep1000", "end", "exit"}));
  EXPECT_EQ(Entry(0)->getVCount(), 3);
  EXPECT_EQ(CopiesDone(Entry(0)), "完成份数:1");
  EXPECT_EQ(g_isPrinting.load(), 0);
  EXPECT_EQ(HistoryFiles(), std::vector<QString>{"a.prn"});
  ASSERT_EQ(HistoryRows().size(), 1u);
  EXPECT_EQ(HistoryRows()[0][2], "1/4（已取消）");
}

// An entry's bar ends at the copies that really printed: full only when
// every copy did, never for one that failed or was cancelled short of them
// (copies fed as one job; copy by copy on the simulated board below).
TEST_F(PrintRun, TheBarEndsAtTheCopiesThatReallyPrinted) {
  struct Case {
    const char* name;
    uint32_t fileLines;  // of five the header gives
    int64_t failAtRow;   // rows are 10 a copy (five lines of two planes)
    int64_t cancelAtRow;
    int state;
    int percent;
  };
  const Case cases[] = {
      {"every-copy.prn", 5, -1, -1, PrintTaskItem::Finished, 100},
      {"refused-in-third.prn", 5, 25, -1, PrintTaskItem::Failed, 50},
      {"short.prn", 3, -1, -1, PrintTaskItem::Failed, 0},
      {"cancelled-in-second.prn", 5, -1, 13, PrintTaskItem::Cancelled, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_rec.Reset();
    runStates.clear();
    Add(c.name, JobFile(720, 720, 2, 5, 8, 2, c.fileLines));
    const int row = list->count() - 1;
    Entry(row)->setVCount(4);
    g_rec.failAtRow = c.failAtRow;
    g_rec.cancelAtRow = c.cancelAtRow;
    Start(row);
    WaitEnd();
    EXPECT_EQ(RunState(row), c.state);
    EXPECT_EQ(Entry(row)->getProgress(), c.percent);
    EXPECT_EQ(Entry(row)->findChild<QProgressBar*>("TaskProgressBar")->value(), c.percent);
  }
}

TEST_F(PrintRun, WithoutStepAndRepeatEachCopyIsAJobOfItsOwn) {
  g_SettingsBlock.NoStepAndRepeat = 1;
  Add("a.prn", JobFile(720, 720, 2, 2, 8, 1, 2));
  Add("gone.prn", JobFile(720, 720, 2, 2, 8, 1, 2));
  std::remove("gone.prn");
  Entry(0)->setVCount(3);
  window->m_printSingleFlag = false;
  Start(0);
  WaitEnd();
  EXPECT_EQ(g_rec.Count("lock"), 4);  // three copies, then one try of the missing file
  EXPECT_EQ(RunState(0), PrintTaskItem::Finished);
  EXPECT_EQ(Entry(0)->getVCount(), 1);
  EXPECT_EQ(CopiesDone(Entry(0)), "完成份数:3");
  EXPECT_EQ(RunState(1), PrintTaskItem::Failed);
  EXPECT_EQ(HistoryFiles(), (std::vector<QString>{"a.prn", "gone.prn"}));
}

TEST_F(PrintRun, PaperReverseFeedsEachCopyLastLineFirstIntoOneJob) {
  {
    SetupRecordGuard guard;
    g_WhiteFunc.wcseq = 1;
    g_WhiteFunc.ysame = 1;
  }
  ASSERT_EQ(Zorn_GetWcSeq(), 1);
  ASSERT_EQ(Zorn_GetYSame(), 1);
  const std::string file = JobFile(720, 300, 2, 3, 8, 2, 3);
  Add("rev.prn", file);
  Entry(0)->setVCount(2);
  Entry(0)->setVSpacing(1.0);  // 11 lines at 300 dpi
  Start(0);
  WaitEnd();
  ASSERT_EQ(g_rec.jobs.size(), 1u);
  EXPECT_EQ(g_rec.jobs[0].Height, 17u);
  std::vector<std::string> want;
  for (int copy = 0; copy < 2; ++copy) {
    for (int line = 2; line >= 0; --line)
      for (uint32_t p = 0; p < 2; ++p) want.push_back(PlaneOf(file, 2, 2, line, p));
    if (copy == 0) want.insert(want.end(), 22, std::string(2, '\0'));
  }
  EXPECT_EQ(g_rec.rows, want);
  EXPECT_EQ(g_rec.calls, (std::vector<std::string>{"init", "start", "sleep1000", "end", "exit"}));
  EXPECT_EQ(RunState(0), PrintTaskItem::Finished);
}

TEST_F(PrintRun, ClosingDuringAJobWhoseStartWaitsOnAnEngineBoxEndsWithoutDeadlock) {
  simboard::SimBoard board("127.23.1.25");
  ASSERT_TRUE(board.Start());
  UpdateIPAddr("127.23.1.25");
  UpdateLocalIPAddr("127.0.0.1");
  ScaleLinkTimingForTests(0.01 * testenv::SlowFactor());
  // The engine's box blocks the print thread until the GUI thread shows it.
  QStringList engineBoxes;
  QObject guiSide;
  platform::SetMessageHook([&](const std::string& text, const std::string&) {
    QMetaObject::invokeMethod(
        &guiSide, [&engineBoxes, text] { engineBoxes << QString::fromStdString(text); },
        Qt::BlockingQueuedConnection);
  });
  Add("a.prn", JobFile(720, 720, 2, 2, 8, 1, 2));
  Add("b.prn", JobFile(720, 720, 2, 2, 8, 1, 2));
  window->m_printSingleFlag = false;
  window->show();
  g_rec.boxOnStart = "busy";
  Start(0);
  // The close comes while the box waits for this thread.
  ASSERT_TRUE(testenv::WaitUntil([] { return g_rec.boxPending.load(); }));
  QTest::mouseClick(window->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
  EXPECT_TRUE(window->m_printTask->isFinished());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(g_isPrinting.load(), 0);
  EXPECT_EQ(engineBoxes, QStringList{"busy"});
  EXPECT_EQ(g_rec.Count("start"), 1);  // the stop keeps b.prn from starting
  EXPECT_EQ(boxes, QStringList{"当前正在打印,确定退出?"});
  platform::SetMessageHook(nullptr);
  board.Stop();
  ScaleLinkTimingForTests(1.0);
}

TEST_F(PrintRun, TwoEntriesPrintOnTheSimulatedBoardAndLeaveTheirHistoryRows) {
  PrintTask::SetJobCallsForTests(nullptr);
  simboard::SimBoard board("127.23.2.25");
  ASSERT_TRUE(board.Start());
  UpdateIPAddr("127.23.2.25");
  UpdateLocalIPAddr("127.0.0.1");
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  RestoreLinkDeadlinesForTests();
  Zorn_ScaleBoardJobTimingForTests(100);
  window->m_printSingleFlag = false;
  Add("a.prn", JobFile(720, 720, 400, 5, 1600, 6, 5));
  Add("b.prn", JobFile(720, 720, 400, 5, 1600, 6, 5));
  Entry(1)->setVCount(2);
  Start(0);
  WaitEnd();
  EXPECT_EQ(RunState(0), PrintTaskItem::Finished);
  EXPECT_EQ(RunState(1), PrintTaskItem::Finished);
  EXPECT_EQ(board.CountCommandsIgnoringResends(NET_CMD_JOB_CREATE), 2u);
  EXPECT_EQ(board.CountCommandsIgnoringResends(NET_CMD_PRINT_END), 2u);
  const auto history = HistoryRows();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0][1], Path("a.prn"));
  EXPECT_EQ(history[1][1], Path("b.prn"));
  EXPECT_EQ(history[1][2], "2");
  board.Stop();
  ScaleLinkTimingForTests(1.0);
  Zorn_ScaleBoardJobTimingForTests(1);
}

// The print task against the simulated board, with the engine's own job
// calls.
class PrintRunOnBoard : public PrintRun {
 protected:
  void StartBoard(const std::string& address) {
    PrintTask::SetJobCallsForTests(nullptr);
    board = std::make_unique<simboard::SimBoard>(address);
    ASSERT_TRUE(board->Start());
    UpdateIPAddr(address.c_str());
    UpdateLocalIPAddr("127.0.0.1");
    ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
    RestoreLinkDeadlinesForTests();
    Zorn_ScaleBoardJobTimingForTests(100);
  }
  void TearDown() override {
    PrintRun::TearDown();
    if (board) board->Stop();
    ScaleLinkTimingForTests(1.0);
    Zorn_ScaleBoardJobTimingForTests(1);
  }
  std::unique_ptr<simboard::SimBoard> board;
};

// The operator aborts while the second of four copies prints: the entry,
// its copies done and its history row say one copy was printed and the
// entry cancelled; the run ends there.
TEST_F(PrintRunOnBoard, AnAbortInTheSecondOfFourCopiesLeavesOneCopyInTheEntryAndItsRow) {
  StartBoard("127.84.3.25");
  // The board takes its time with each swath, so a copy's rows take the
  // print thread several progress reports to feed.
  board->Script({NET_CMD_SWATH_CREATE}, simboard::Reply::Late(std::chrono::milliseconds(30)), -1);
  window->m_printSingleFlag = false;
  Add("a.prn", JobFile(720, 720, 400, 1200, 1600, 6, 1200));  // about 60 swaths a copy
  Add("b.prn", JobFile(720, 720, 400, 5, 1600, 6, 5));
  PrintTaskItem* entry = Entry(0);
  entry->setVCount(4);
  QApplication::processEvents();
  // A progress report between a quarter and a half of the rows comes while
  // the second copy is fed: the operator's abort comes then, from a thread
  // of its own.
  std::atomic<int> abortedAt{-1};
  QObject::connect(
      entry, &PrintTaskItem::progressSignal, entry,
      [&abortedAt](int percent) {
        if (percent <= 25 || percent >= 50 || abortedAt.load() >= 0) return;
        abortedAt = percent;
        std::thread([] { API_AbortPrint(); }).join();
      },
      Qt::DirectConnection);
  Start(0);
  WaitEnd();
  ASSERT_GT(abortedAt.load(), 25) << "no report came while the second copy was fed";
  EXPECT_EQ(RunState(0), PrintTaskItem::Cancelled);
  EXPECT_EQ(entry->findChild<QLabel*>("TaskStateLabel")->text(), "取消");
  EXPECT_EQ(CopiesDone(entry), "完成份数:1");
  EXPECT_EQ(entry->getVCount(), 3);
  EXPECT_EQ(RunState(1), -1) << "the abort ends the run";
  EXPECT_EQ(board->CountCommandsIgnoringResends(NET_CMD_JOB_CREATE), 1u);
  const auto history = HistoryRows();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(QFileInfo(history[0][1]).fileName(), "a.prn");
  EXPECT_EQ(history[0][2], "1/4（已取消）");
}

// The board goes away in the middle of a job (switched off: its address
// refuses every connect), so the job's transmit thread reconnects with the
// link's socket closed. Pause, continue and the close question's OK still
// reach the job, not the board as command jobs that a job holding the link
// refuses: the job ends cancelled and the window closes.
TEST_F(PrintRunOnBoard, TheCloseWhileTheBoardIsGoneEndsTheJobAndTheWindow) {
  StartBoard("127.84.5.25");
  board->Script({NET_CMD_SWATH_CREATE}, simboard::Reply::Late(std::chrono::milliseconds(30)), -1);
  Add("a.prn", JobFile(720, 720, 400, 1200, 1600, 6, 1200));  // about 60 swaths
  window->show();
  Start(0);
  ASSERT_TRUE(testenv::WaitUntil([this] {
    QApplication::processEvents();
    return board->CountFrames(NET_CMD_SWATH_CREATE) >= 3;
  }));
  board->Stop();
  ASSERT_TRUE(testenv::WaitUntil([] {
    QApplication::processEvents();
    return gLinkHeldByJob.load() == 1 && !Kq_IsLinkOpen(&g_sock);
  })) << "the job's link never closed";

  window->findChild<QPushButton*>("pauseprintbtn")->click();
  EXPECT_EQ(Kq_PauseWord(&g_sock), 1);
  window->findChild<QPushButton*>("continueprintbtn")->click();
  EXPECT_EQ(Kq_PauseWord(&g_sock), 0);

  // Were the stop lost, the close would wait for ever: this ends the job
  // after the liveness bound and the test fails.
  bool rescued = false;
  QTimer rescue;  // goes with the test, so no later test meets it
  rescue.setSingleShot(true);
  QObject::connect(&rescue, &QTimer::timeout, [&rescued] {
    rescued = true;
    API_AbortPrint();
  });
  rescue.start(testenv::kLiveness);
  QTest::mouseClick(window->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
  EXPECT_FALSE(rescued) << "the stop never reached the job";
  EXPECT_TRUE(window->m_printTask->isFinished());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(g_isPrinting.load(), 0);
  EXPECT_EQ(RunState(0), PrintTaskItem::Cancelled);
  EXPECT_EQ(boxes, QStringList{"当前正在打印,确定退出?"});
  const std::string log = testenv::ReadFile(LogFilePath());
  EXPECT_EQ(log.find("refused: a print job holds the link"), std::string::npos);
}

// A file shorter than its header says fails, fed as one job or copy by
// copy: the entry, its copies done and its history row say so.
TEST_F(PrintRunOnBoard, AFileShorterThanItsHeaderFailsAndItsRowSaysSo) {
  StartBoard("127.84.4.25");
  struct Case {
    bool stepAndRepeat;
    const char* name;
  };
  for (const Case c : {Case{true, "short.prn"}, Case{false, "short-per-copy.prn"}}) {
    SCOPED_TRACE(c.name);
    runStates.clear();
    g_SettingsBlock.NoStepAndRepeat = c.stepAndRepeat ? 0 : 1;
    Add(c.name, JobFile(720, 720, 400, 5, 1600, 6, 3));  // two of five lines missing
    const int row = list->count() - 1;
    Entry(row)->setVCount(2);
    QApplication::processEvents();
    Start(row);
    WaitEnd();
    EXPECT_EQ(RunState(row), PrintTaskItem::Failed);
    EXPECT_EQ(Entry(row)->findChild<QLabel*>("TaskStateLabel")->text(), "失败");
    EXPECT_EQ(CopiesDone(Entry(row)), "完成份数:0");
    EXPECT_EQ(Entry(row)->findChild<QProgressBar*>("TaskProgressBar")->value(), 0) << "no copy printed";
    EXPECT_EQ(Entry(row)->getVCount(), 2);
    const auto history = HistoryRows();
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(QFileInfo(history.back()[1]).fileName(), c.name);
    EXPECT_EQ(history.back()[2], "0/2（失败）");
  }
  // Both failed for the missing lines, after their jobs had started.
  const std::string log = testenv::ReadFile(LogFilePath());
  EXPECT_NE(log.find("prn file ends before its 5 lines"), std::string::npos);
  EXPECT_NE(log.find("prn file short: 18 of 30 planes"), std::string::npos);
  EXPECT_EQ(board->CountCommandsIgnoringResends(NET_CMD_JOB_CREATE), 2u);
}

}  // namespace
