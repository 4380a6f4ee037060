// The main window's print list and job controls: adding files, the
// information panel, the list file, deleting, starting, the refresh after a
// change of the printing state, closing during a job, and pause, continue
// and abort against the simulated board.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <atomic>
#include <string>
#include <thread>

#include "app/board_action.h"
#include "app/message_box.h"
#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/print_data_server.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/print_cfg_file.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/setup_record.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/printlist/print_task.h"
#include "ui/printlist/file_chooser.h"
#include "ui/printlist/print_records.h"
#include "ui/printlist/print_task_item.h"

namespace {

constexpr int kListBoundMs = static_cast<int>(std::chrono::milliseconds(testenv::kLiveness).count());

// A PRN header as the file stores it: XDPI at byte 4, YDPI at 8, Height at
// 16, Width at 20 (32-bit little-endian), colours at 28 (16-bit).
std::string Header(uint32_t xdpi, uint32_t ydpi, uint32_t height, uint32_t width, uint16_t colors) {
  std::string h(48, '\0');
  auto put32 = [&h](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
  };
  h[0] = 'z', h[1] = 'e', h[2] = 'l', h[3] = 'k';
  put32(4, xdpi);
  put32(8, ydpi);
  put32(16, height);
  put32(20, width);
  h[28] = static_cast<char>(colors & 0xFF);
  h[29] = static_cast<char>(colors >> 8);
  return h;
}

QString Path(const std::string& name) { return QDir::current().absoluteFilePath(QString::fromStdString(name)); }

class PrintList : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettingsForTest();
    ResetPrintSetupOnceForTests();
    g_isPrinting.store(0);
    g_SettingsBlock.itemDelete = 0;
    UiStatusFlags[2].store(0);
    gPatternRequest.busy.store(0);
    SetMessageBoxHookForTests([this](const QString& message, const QString&) {
      boxes << message;
      return boxAnswer;
    });
  }
  void TearDown() override {
    PrintTask::SetRunHookForTests(nullptr);
    if (window) {
      g_isPrinting.store(0);
      window->m_printTask->wait();
      window->close();
      window.reset();
    }
    SetMessageBoxHookForTests(nullptr);
    g_isPrinting.store(0);
    UiStatusFlags[2].store(0);
    gPatternRequest.busy.store(0);
  }
  // The window as a connect leaves it: connected layout, and the page values
  // in agreement with the board's record again (filling the panel stored its
  // boxes' first items as page values).
  MainDlg& Build() {
    window = std::make_unique<MainDlg>();
    list = window->findChild<QListWidget*>("printTaskListWidget");
    ResetSettingsForTest();
    window->initPrintSetup(true, false);
    ResetSettingsForTest();
    return *window;
  }
  PrintTaskItem* Entry(int row) { return static_cast<PrintListItem*>(list->item(row))->item(); }
  QStringList ListedPaths() {
    QStringList paths;
    for (int r = 0; r < list->count(); ++r) paths << QString::fromStdString(Entry(r)->getFilePath());
    return paths;
  }
  // The print page's own labels (the file chooser has labels of the same names).
  QString Label(const char* name) { return window->findChild<QWidget*>("printViewWidget")->findChild<QLabel*>(name)->text(); }
  // Four files a.prn .. d.prn in the list.
  void AddFour() {
    for (const char* name : {"a.prn", "b.prn", "c.prn", "d.prn"}) {
      testenv::WriteFile(name, Header(720, 720, 10, 10, 4));
      window->addPrintFile(Path(name));
    }
  }
  QStringList boxes;
  int boxAnswer = 1;
  std::unique_ptr<MainDlg> window;
  QListWidget* list = nullptr;
};

TEST_F(PrintList, FilesBecomeEntriesByTheirSuffixAndTheirHeaderFillsThePanel) {
  Build();
  testenv::WriteFile("upper.PRN", Header(720, 600, 600, 5953, 4));
  testenv::WriteFile("mixed.Prt", Header(720, 720, 8419, 1000, 6));
  testenv::WriteFile("other.bin", Header(720, 720, 1, 1, 4));
  testenv::WriteFile("short.prn", "zelk");
  struct Case {
    const char* name;
    bool entry;
    const char* width;
    const char* height;
    const char* resolution;
    const char* colors;
  };
  const Case cases[] = {
      {"upper.PRN", true, "宽度:210.009mm", "高度:25.4mm", "分辨率:720X600", "颜色数:4"},
      {"mixed.Prt", true, "宽度:35.2778mm", "高度:297.004mm", "分辨率:720X720", "颜色数:6"},
      {"other.bin", false, "", "", "", ""},
      {"missing.prn", false, "", "", "", ""},
      {"short.prn", true, "宽度:0mm", "高度:0mm", "分辨率:0X0", "颜色数:0"},
  };
  for (const Case& c : cases) {
    const int before = list->count();
    window->addPrintFile(Path(c.name));
    ASSERT_EQ(list->count(), before + (c.entry ? 1 : 0)) << c.name;
    if (!c.entry) continue;
    list->setCurrentRow(list->count() - 1);
    EXPECT_EQ(Label("widthlabel"), QString::fromUtf8(c.width)) << c.name;
    EXPECT_EQ(Label("heightlabel"), QString::fromUtf8(c.height)) << c.name;
    EXPECT_EQ(Label("resolutionlabel"), QString::fromUtf8(c.resolution)) << c.name;
    EXPECT_EQ(Label("colorslabel"), QString::fromUtf8(c.colors)) << c.name;
    EXPECT_EQ(Label("filepathlabel"), "文件路径" + Path(c.name)) << c.name;
  }
  EXPECT_TRUE(boxes.isEmpty());
  // The same file twice makes two entries; the size is read from the disk.
  testenv::WriteFile("big.prn", Header(720, 720, 1, 1, 4) + std::string(1572864 - 48, '\0'));
  window->addPrintFile(Path("big.prn"));
  window->addPrintFile(Path("big.prn"));
  EXPECT_EQ(list->count(), 5);
  list->setCurrentRow(4);
  EXPECT_EQ(Label("sizelabel"), "图形大小:1.5MB(1572864字节)");
  // A size far below a megabyte reads in fixed point, never with an
  // exponent.
  list->setCurrentRow(0);
  EXPECT_EQ(Label("sizelabel"), "图形大小:0MB(48字节)");
}

TEST_F(PrintList, TheListComesBackInOrderAndAVanishedFileIsDropped) {
  for (const char* name : {"one.prn", "two.prn", "three.prn"}) testenv::WriteFile(name, Header(720, 720, 1, 1, 4));
  {
    QSettings ini("printHistory2H.ini", QSettings::IniFormat);
    ini.setValue("printList", QStringList{Path("one.prn"), Path("gone.prn"), Path("two.prn"), Path("three.prn")});
  }
  Build();
  const QStringList expected{Path("one.prn"), Path("two.prn"), Path("three.prn")};
  EXPECT_EQ(ListedPaths(), expected);
  window->close();
  window.reset();
  EXPECT_EQ(QSettings("printHistory2H.ini", QSettings::IniFormat).value("printList").toStringList(), expected);
  // A new window shows them again; emptied, it writes an empty list.
  Build();
  EXPECT_EQ(ListedPaths(), expected);
  list->clear();
  window->close();
  window.reset();
  QSettings ini("printHistory2H.ini", QSettings::IniFormat);
  EXPECT_TRUE(ini.contains("printList"));
  EXPECT_TRUE(ini.value("printList").toStringList().isEmpty());
}

TEST_F(PrintList, DeleteRemovesTheCheckedEntriesButNeverThePrintingOne) {
  struct Case {
    std::vector<int> checked;
    int current;         // -1: none
    int printing;        // row of the entry being printed, -1: none
    QStringList remaining;
  };
  const Case cases[] = {
      {{0, 2}, 3, -1, {"b.prn", "d.prn"}},
      {{}, 1, -1, {"a.prn", "b.prn", "c.prn", "d.prn"}},
      {{0, 2}, -1, -1, {"a.prn", "b.prn", "c.prn", "d.prn"}},
      {{0, 2}, 2, 2, {"a.prn", "b.prn", "c.prn", "d.prn"}},
      {{1, 2}, 0, 2, {"a.prn", "c.prn", "d.prn"}},
  };
  for (const Case& c : cases) {
    Build();
    AddFour();
    for (int r : c.checked) list->item(r)->setCheckState(Qt::Checked);
    list->setCurrentRow(c.current);
    if (c.current < 0) list->setCurrentItem(nullptr);
    if (c.printing >= 0) {
      window->m_printTask->setCurrentItem(Entry(c.printing));
      g_isPrinting.store(1);
    }
    // The Delete key does what the button does.
    QTest::keyClick(window.get(), Qt::Key_Delete);
    QStringList names;
    for (int r = 0; r < list->count(); ++r) names << QFileInfo(QString::fromStdString(Entry(r)->getFilePath())).fileName();
    EXPECT_EQ(names, c.remaining) << c.current << " " << c.printing;
    g_isPrinting.store(0);
    window->m_printTask->setCurrentItem(nullptr);
    window.reset();
  }
}

TEST_F(PrintList, TheFileChooserAndTheHistoryAddToTheEnd) {
  Build();
  testenv::WriteFile("chosen.prn", Header(720, 720, 1, 1, 4));
  testenv::WriteFile("restored.prt", Header(720, 720, 1, 1, 4));
  emit window->findChild<addPrnFiles*>("page_4")->addChoiceFile(Path("chosen.prn"));
  emit window->findChild<printRecords*>("tab_4")->onRestoreFileToMainBoard(Path("restored.prt"));
  EXPECT_EQ(ListedPaths(), (QStringList{Path("chosen.prn"), Path("restored.prt")}));
}

TEST_F(PrintList, TheTasksMoveToTheNextEntrySelectsItAndRefreshesThePanel) {
  Build();
  AddFour();
  list->setCurrentRow(1);
  window->m_printTask->setCurrentItem(Entry(2));
  emit window->m_printTask->SendUpdateNextShowSignal();
  QApplication::processEvents();
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_EQ(Label("filepathlabel"), "文件路径" + Path("c.prn"));
  window->m_printTask->setCurrentItem(nullptr);
}

// Makes c:\Prnlog\printcfg.cfg say that a job is running.
void MarkPrintCfgBusy() {
  PrintCfgFile record{};
  std::memcpy(record.marker, kPrintCfgBusyMarker, sizeof record.marker);
  record.sum = PrintCfgSum(record);
  QDir().mkpath(QString::fromStdString(testenv::TempDir() + "/Prnlog"));
  testenv::WriteFile(testenv::TempDir() + "/Prnlog/printcfg.cfg",
                     std::string(reinterpret_cast<const char*>(&record), sizeof record));
}

TEST_F(PrintList, StartChecksComeInOrderAndAnEngineJobHoldsTheStart) {
  Build();
  AddFour();
  auto start = [this] {
    boxes.clear();
    window->on_startprintbtn_clicked();
    return boxes;
  };
  // Unsaved settings: only the first message, with nothing selected.
  PcAlignPara.PrintDir = static_cast<uint8_t>(UI_CurSetting.PrintDir + 1);
  EXPECT_EQ(start(), QStringList{"打印设置已经变化，请先保存。"});
  PcAlignPara.PrintDir = UI_CurSetting.PrintDir;
  // A busy record asks; Cancel stops there.
  MarkPrintCfgBusy();
  boxAnswer = 0;
  EXPECT_EQ(start(), QStringList{"请确认机器没有进行列印作业"});
  EXPECT_EQ(checkPrintCfgIdle(), 0);
  // OK marks it idle and goes on to the selection.
  boxAnswer = 1;
  EXPECT_EQ(start(), (QStringList{"请确认机器没有进行列印作业", "请先点击列表中要启动的任务"}));
  EXPECT_EQ(checkPrintCfgIdle(), 1);
  // A running job, a job pushed to the port or a pattern job: no start,
  // no message.
  list->item(1)->setSelected(true);
  g_isPrinting.store(1);
  EXPECT_TRUE(start().isEmpty());
  g_isPrinting.store(0);
  for (int which : {0, 1}) {
    UiStatusFlags[2].store(which == 0 ? 1 : 0);
    gPatternRequest.busy.store(which == 1 ? 1 : 0);
    EXPECT_TRUE(start().isEmpty()) << which;
    EXPECT_EQ(g_isPrinting.load(), 0) << which;
    EXPECT_FALSE(window->m_printTask->isRunning()) << which;
  }
  UiStatusFlags[2].store(0);
  gPatternRequest.busy.store(0);
  // Started on the selected entry; the run's end clears the flag.
  // Atomic: wait() orders the hook before the check, but through Qt's own
  // lock, which the race checker cannot see.
  std::atomic<PrintTaskItem*> seen{nullptr};
  PrintTask::SetRunHookForTests([&seen](PrintTask& task) { seen.store(task.currentItem()); });
  EXPECT_TRUE(start().isEmpty());
  ASSERT_TRUE(window->m_printTask->wait(kListBoundMs));
  EXPECT_EQ(seen.load(), Entry(1));
  EXPECT_EQ(g_isPrinting.load(), 0);
  EXPECT_EQ(window->m_printTask->currentItem(), nullptr);
}

TEST_F(PrintList, FinishedEntriesLeaveOrReturnToReadyByTheSetting) {
  for (int itemDelete : {0, 1}) {
    Build();
    AddFour();
    g_SettingsBlock.itemDelete = static_cast<uint32_t>(itemDelete);
    Entry(1)->setTaskState(PrintTaskItem::Finished);
    Entry(2)->setTaskState(PrintTaskItem::Finished);
    Entry(3)->setEnabled(false);
    window->printStateSlot();
    if (itemDelete == 1) {
      ASSERT_EQ(list->count(), 2);
    } else {
      ASSERT_EQ(list->count(), 4);
      EXPECT_EQ(Entry(1)->getTaskState(), PrintTaskItem::Ready);
      EXPECT_EQ(Entry(2)->getTaskState(), PrintTaskItem::Ready);
      // The entries still show how they ended.
      EXPECT_EQ(Entry(1)->findChild<QLabel*>("TaskStateLabel")->text(), QString::fromUtf8("结束"));
      EXPECT_EQ(Entry(2)->findChild<QLabel*>("TaskStateLabel")->text(), QString::fromUtf8("结束"));
    }
    for (int r = 0; r < list->count(); ++r) EXPECT_TRUE(Entry(r)->isEnabled()) << itemDelete << " " << r;
    // While printing, the printing entry is disabled and left alone.
    window->m_printTask->setCurrentItem(Entry(0));
    g_isPrinting.store(1);
    window->printStateSlot();
    EXPECT_FALSE(Entry(0)->isEnabled());
    EXPECT_TRUE(Entry(1)->isEnabled());
    g_isPrinting.store(0);
    window->m_printTask->setCurrentItem(nullptr);
    window.reset();
  }
}

// The board's link waits shortened; the waits for the board to act keep
// their values unless the board is silent on purpose.
class JobControls : public PrintList {
 protected:
  void SetUp() override {
    PrintList::SetUp();
    ScaleLinkTimingForTests(0.01 * testenv::SlowFactor());
    RestoreLinkDeadlinesForTests();
  }
  void TearDown() override {
    PrintList::TearDown();
    if (board) board->Stop();
    ScaleLinkTimingForTests(1.0);
  }
  simboard::SimBoard& Board(int k) {
    const std::string addr = "127.0." + std::to_string(k) + ".25";
    board = std::make_unique<simboard::SimBoard>(addr);
    EXPECT_TRUE(board->Start()) << addr;
    UpdateIPAddr(addr.c_str());
    UpdateLocalIPAddr("127.0.0.1");
    return *board;
  }
  std::unique_ptr<simboard::SimBoard> board;
};

TEST_F(JobControls, PauseContinueAbortAreCommandJobsWhenNoJobHoldsTheLink) {
  auto& b = Board(221);
  Build();
  AddFour();
  window->m_printTask->setCurrentItem(Entry(0));
  window->findChild<QPushButton*>("pauseprintbtn")->click();
  EXPECT_EQ(Entry(0)->getTaskState(), PrintTaskItem::Paused);
  window->findChild<QPushButton*>("continueprintbtn")->click();
  EXPECT_EQ(Entry(0)->getTaskState(), PrintTaskItem::Printing);
  window->findChild<QPushButton*>("abortprintbtn")->click();
  window->m_printTask->setCurrentItem(nullptr);
  std::vector<int> subs;
  for (const auto& f : b.FramesWithCode(1)) subs.push_back(f.key());
  EXPECT_EQ(subs, (std::vector<int>{NET_DEBUG_PAUSE, NET_DEBUG_CONTINUE, NET_DEBUG_STOP}));
  EXPECT_EQ(b.ConnectionsAccepted(), 3);
  EXPECT_FALSE(Kq_IsLinkOpen(&g_sock));
}

TEST_F(JobControls, TheWindowKeepsRunningWhilePauseWaitsOnASilentBoard) {
  auto& b = Board(222);
  ScaleLinkTimingForTests(0.01 * testenv::SlowFactor());  // the silence costs little
  b.Script({1, NET_DEBUG_PAUSE}, simboard::Reply::Silent(), -1);
  Build();
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start(5);
  window->on_pauseprintbtn_clicked();
  EXPECT_GT(ticks, 0);
  EXPECT_GE(b.CountFrames(1, NET_DEBUG_PAUSE), 1u);
}

TEST_F(JobControls, OkOnTheCloseButtonStopsTheRunAbortsAndCloses) {
  auto& b = Board(223);
  Build();
  AddFour();
  window->show();
  // A run that goes on until the window's stop request (or a long bound).
  std::atomic<bool> stoppedByRequest{false};
  PrintTask::SetRunHookForTests([&stoppedByRequest](PrintTask& task) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!task.stopRequested() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stoppedByRequest = task.stopRequested();
  });
  list->item(0)->setSelected(true);
  window->on_startprintbtn_clicked();
  ASSERT_TRUE(window->m_printTask->isRunning() || g_isPrinting.load() == 1);
  boxAnswer = 1;
  QTest::mouseClick(window->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
  EXPECT_TRUE(stoppedByRequest.load());
  EXPECT_TRUE(window->m_printTask->isFinished());
  EXPECT_EQ(g_isPrinting.load(), 0);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(b.CountFrames(1, NET_DEBUG_STOP), 1u);
  EXPECT_EQ(boxes, QStringList{"当前正在打印,确定退出?"});
}

// The close question's OK during a job whose stop takes its time (a board
// that does not confirm it): until the job has ended the entry and the
// status bar say that it is stopping and the pointer is the wait cursor,
// while the window keeps serving its events; then the pointer is back and
// the window closes.
TEST_F(JobControls, AStopThatWaitsShowsThatItWaitsUntilTheJobEnds) {
  Board(224);
  Build();
  AddFour();
  window->show();
  std::atomic<bool> printingAgain{false};
  std::atomic<bool> release{false};
  PrintTask::SetRunHookForTests([&](PrintTask& task) {
    PrintTaskItem* entry = task.currentItem();
    entry->setTaskState(PrintTaskItem::Printing);
    entry->setProgress(57);
    testenv::WaitUntil([&task] { return task.stopRequested(); });
    // A state the thread sent before it saw the stop.
    entry->setTaskState(PrintTaskItem::Printing);
    printingAgain = true;
    testenv::WaitUntil([&release] { return release.load(); });
    entry->setTaskState(PrintTaskItem::Cancelled);
  });
  list->item(0)->setSelected(true);
  window->on_startprintbtn_clicked();
  auto* state = Entry(0)->findChild<QLabel*>("TaskStateLabel");
  ASSERT_TRUE(testenv::WaitUntil([state] {
    QApplication::processEvents();
    return state->text() == "打印中...";
  }));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  struct Seen {
    int cursor = -1;
    QString entry;
    QString status;
  } seen;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    // Looked at once the abort's own board action (and its pointer) is over.
    if (!printingAgain.load() || release.load() || BoardActionRunning()) return;
    QApplication::processEvents();  // the state sent before the flag
    seen.cursor = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1;
    seen.entry = state->text();
    seen.status = window->findChild<QLabel*>("statebarlabel")->text();
    release = true;
  });
  probe.start(5);
  boxAnswer = 1;
  QTest::mouseClick(window->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
  EXPECT_TRUE(release.load());
  EXPECT_EQ(seen.cursor, Qt::WaitCursor);
  EXPECT_EQ(seen.entry.toStdString(), "停止中...");
  EXPECT_EQ(seen.status.toStdString(), "正在停止打印...");
  EXPECT_TRUE(window->m_printTask->isFinished());
  EXPECT_EQ(state->text().toStdString(), "取消");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(window->isVisible());
}

}  // namespace
