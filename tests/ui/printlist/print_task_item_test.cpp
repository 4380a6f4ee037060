// The print list entry, offscreen: its setters from the print thread, its
// states and copies texts, and the horizontal repeat read from a worker.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QTest>
#include <QTranslator>
#include <atomic>
#include <thread>

#include "app/startup.h"
#include "ui/printlist/print_task_item.h"

namespace {

// Looks up a QLabel child by object name. A missing label records a non-fatal failure naming it
// and returns an empty string, so the test goes on and the following comparison fails.
QString Text(const PrintTaskItem& item, const char* name) {
  auto* label = item.findChild<QLabel*>(name);
  if (!label) {
    ADD_FAILURE() << name;
    return {};
  }
  return label->text();
}

int SpinValue(const PrintTaskItem& item, const char* name) {
  return item.findChild<QSpinBox*>(name)->value();
}

// Runs the queued slots of the entry.
void RunQueued() { QCoreApplication::sendPostedEvents(); }

// Types into a spin box as the operator does: select all, type, Enter.
void TypeInto(QAbstractSpinBox* box, const QString& text) {
  // Focus and select-all come first so the typed text replaces the current value instead of being
  // added to it; Return then commits it, and the tests read the committed value back through the
  // entry's getters.
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, text);
  QTest::keyClick(box, Qt::Key_Return);
}

// A fresh entry is state 0, shows one copy, counts zero copies done, has an empty progress bar,
// and has zero spacing in both directions.
TEST(PrintTaskItem, NewEntryShowsReadyWithOneCopyAndNothingDone) {
  PrintTaskItem item;
  EXPECT_EQ(item.objectName(), "PrintTaskItem");
  EXPECT_EQ(item.size(), QSize(1757, 48));
  EXPECT_EQ(item.getTaskState(), 0);
  EXPECT_EQ(Text(item, "TaskStateLabel"), "就绪");
  EXPECT_EQ(item.findChild<QLabel*>("TaskStateLabel")->styleSheet(), "color:green;");
  EXPECT_EQ(Text(item, "label_VCountChange"), "完成份数:0");
  EXPECT_EQ(item.findChild<QProgressBar*>("TaskProgressBar")->value(), 0);
  EXPECT_EQ(item.getVCount(), 1);
  EXPECT_EQ(SpinValue(item, "VCountSpinBox"), 1);
  EXPECT_EQ(SpinValue(item, "HCountSpinBox"), 1);
  EXPECT_EQ(item.readHCount(), 1);
  EXPECT_EQ(item.readHSpacing(), 0.0);
  EXPECT_EQ(item.getVSpacing(), 0.0);
  // Spin boxes change only by typing.
  for (const char* name : {"VCountSpinBox", "HCountSpinBox"}) {
    auto* box = item.findChild<QSpinBox*>(name);
    EXPECT_EQ(box->buttonSymbols(), QAbstractSpinBox::NoButtons) << name;
    EXPECT_EQ(box->minimum(), 1) << name;
    EXPECT_EQ(box->maximum(), 10000) << name;
  }
  for (const char* name : {"VSPacingDoubleSpinBox", "HSPacingDoubleSpinBox"}) {
    auto* box = item.findChild<QDoubleSpinBox*>(name);
    EXPECT_EQ(box->decimals(), 3) << name;
    EXPECT_EQ(box->maximum(), 2000.0) << name;
    // With three decimals, a zero value shows as "0.000". The vertical-spacing check further on
    // shows 12.5 as "12.500" the same way.
    EXPECT_EQ(box->text(), "0.000") << name;
  }
}

TEST(PrintTaskItem, FileFactsAreKeptAndNameAndTimeShown) {
  PrintTaskItem item;
  // QFile::encodeName gives the path in the local 8-bit encoding, so the stored path is those
  // bytes. The name label shows the decoded text "海报 A.prn".
  const std::string path = QFile::encodeName("/jobs/海报 A.prn").toStdString();
  item.setFilePath(path);
  item.setFileName(QFile::encodeName("海报 A.prn").toStdString());
  item.setDpi(720, 600);
  item.setColorCount(4);
  item.setWidthMm(210.0);
  item.setHeightMm(297.5);
  item.setSubmitTime("2026.12.14 16:30:05");
  item.setVSpacing(12.5);
  EXPECT_EQ(item.getFilePath(), path);
  EXPECT_EQ(Text(item, "fileNameLabel"), "海报 A.prn");
  EXPECT_EQ(Text(item, "Submitlabel"), "2026.12.14 16:30:05");
  EXPECT_EQ(item.getSubmitTime(), "2026.12.14 16:30:05");
  EXPECT_EQ(item.getXDpi(), 720);
  EXPECT_EQ(item.getYDpi(), 600);
  EXPECT_EQ(item.getColorCount(), 4);
  EXPECT_EQ(item.getWidthMm(), 210.0);
  EXPECT_EQ(item.getHeightMm(), 297.5);
  EXPECT_EQ(item.getVSpacing(), 12.5);
  EXPECT_EQ(item.findChild<QDoubleSpinBox*>("VSPacingDoubleSpinBox")->text(), "12.500");
  // The engine's file printer sees the same entry.
  PrnPrintEntry* entry = &item;
  EXPECT_EQ(entry->getFilePath(), path);
}

// Each row holds one state number, its Chinese label, its English label under the translator, and
// the label's style sheet.
struct StateCase {
  int state;
  const char* chinese;
  const char* english;
  const char* style;
};
// States 0 and 1 show in green; states 2 to 5 show in red.
const StateCase kStates[] = {
    {0, "就绪", "Ready", "color:green;"},
    {1, "打印中...", "Printing...", "color:green;"},
    {2, "暂停中...", "Paused...", "color:red;"},
    {3, "结束", "Finished", "color:red;"},
    {4, "失败", "Failed", "color:red;"},
    {5, "取消", "Cancel", "color:red;"},
};

TEST(PrintTaskItem, EachStateShowsItsTextAndColourAndOthersLeaveTheLabel) {
  PrintTaskItem item;
  for (const StateCase& c : kStates) {
    item.setTaskState(c.state);
    EXPECT_EQ(Text(item, "TaskStateLabel"), c.chinese) << c.state;
    EXPECT_EQ(item.findChild<QLabel*>("TaskStateLabel")->styleSheet(), c.style) << c.state;
  }
  // State 6 has no row in the table. It is stored and returned by getTaskState, but the label
  // keeps the text and colour of state 5, the state set just before it.
  item.setTaskState(6);
  EXPECT_EQ(item.getTaskState(), 6);
  EXPECT_EQ(Text(item, "TaskStateLabel"), "取消");
  EXPECT_EQ(item.findChild<QLabel*>("TaskStateLabel")->styleSheet(), "color:red;");
}

// The window's stop shows until the print thread gives the entry its end
// state: a printing or paused state it sent before it saw the stop does not
// take the stopping text away; an end state does, and a new print shows
// printing again.
TEST(PrintTaskItem, StoppingShowsUntilTheEntryEnds) {
  struct Case {
    int state;
    const char* shown;
  };
  // Cases run in order on one entry: printing and paused keep "停止中..."; cancelled replaces it; the
  // next printing shows "打印中..." again, so the stopping text is gone after an end state.
  const Case cases[] = {
      {PrintTaskItem::Printing, "停止中..."}, {PrintTaskItem::Paused, "停止中..."},
      {PrintTaskItem::Cancelled, "取消"},     {PrintTaskItem::Printing, "打印中..."},
  };
  PrintTaskItem item;
  item.setTaskState(PrintTaskItem::Printing);
  item.showStopping();
  EXPECT_EQ(Text(item, "TaskStateLabel"), "停止中...");
  EXPECT_EQ(item.findChild<QLabel*>("TaskStateLabel")->styleSheet(), "color:red;");
  for (const Case& c : cases) {
    item.setTaskState(c.state);
    EXPECT_EQ(item.getTaskState(), c.state);
    EXPECT_EQ(Text(item, "TaskStateLabel"), c.shown) << c.state;
  }
}

TEST(PrintTaskItem, EnglishTranslationNamesStatesAndCaptions) {
  // Registers the resources so the .qm file can be loaded. The entry is built only after the
  // translator is installed, and it is destroyed at the end of the inner scope, before the
  // translator is removed, so later tests see Chinese texts.
  InitLumoraResources();
  QTranslator english;
  ASSERT_TRUE(english.load(":/qt/etc/en_us.qm"));
  qApp->installTranslator(&english);
  {
    PrintTaskItem item;
    for (const StateCase& c : kStates) {
      item.setTaskState(c.state);
      EXPECT_EQ(Text(item, "TaskStateLabel"), c.english) << c.state;
    }
    item.showStopping();
    EXPECT_EQ(Text(item, "TaskStateLabel"), "Stopping...");
    item.setVCountChange(12);
    EXPECT_EQ(Text(item, "label_VCountChange"), "Printed:12");
    const std::pair<const char*, const char*> captions[] = {
        {"label_8", "VertCount:"},  {"label_11", "V-Spacing(mm):"}, {"label_9", "HoriCount:"},
        {"label_10", "H-Spacing(mm):"}, {"progresslabel", "Progress:"}, {"fileNameLabel", "File"},
    };
    for (const auto& [name, text] : captions) EXPECT_EQ(Text(item, name), text) << name;
  }
  qApp->removeTranslator(&english);
}

// Setting 7 first means each clamp to 1 is a real change away from 7, not the default value left
// untouched.
TEST(PrintTaskItem, CopiesBelowOneStoreAndShowOne) {
  PrintTaskItem item;
  for (int n : {0, -1}) {
    item.setVCount(7);
    item.setVCount(n);
    EXPECT_EQ(item.getVCount(), 1) << n;
    EXPECT_EQ(SpinValue(item, "VCountSpinBox"), 1) << n;
  }
}

TEST(PrintTaskItem, TypingACopiesCountTakesItAndResetsCopiesDone) {
  PrintTaskItem item;
  // The entry is shown so the focused spin box receives the key events that TypeInto sends.
  item.show();
  item.setVCountChange(12);
  EXPECT_EQ(Text(item, "label_VCountChange"), "完成份数:12");
  TypeInto(item.findChild<QSpinBox*>("VCountSpinBox"), "7");
  EXPECT_EQ(item.getVCount(), 7);
  // Committing a new copies count resets the copies-done counter from 12 to 0.
  EXPECT_EQ(Text(item, "label_VCountChange"), "完成份数:0");
  TypeInto(item.findChild<QDoubleSpinBox*>("VSPacingDoubleSpinBox"), "2.5");
  EXPECT_EQ(item.getVSpacing(), 2.5);
}

// The print thread's calls store at once; the widgets change only when the
// GUI thread runs the queued slots.
TEST(PrintTaskItem, PrintThreadSettersChangeWidgetsOnlyOnTheGuiThread) {
  PrintTaskItem item;
  // Set on the GUI thread before the worker starts, so the spin box shows 3 until the queued slots
  // run.
  item.setVCount(3);
  std::thread printThread([&item] {
    item.setTaskState(1);
    item.setProgress(40);
    // After a copy: copies left goes down, then the copy just ended is told.
    item.setVCount(2);
    item.setVCountChange(1);
  });
  // The join makes the worker's stores visible here. The getters return the new values at once,
  // while every widget still shows its old value.
  printThread.join();
  EXPECT_EQ(item.getTaskState(), 1);
  EXPECT_EQ(item.getProgress(), 40);
  EXPECT_EQ(item.getVCount(), 2);
  EXPECT_EQ(Text(item, "TaskStateLabel"), "就绪");
  EXPECT_EQ(item.findChild<QProgressBar*>("TaskProgressBar")->value(), 0);
  EXPECT_EQ(SpinValue(item, "VCountSpinBox"), 3);
  EXPECT_EQ(Text(item, "label_VCountChange"), "完成份数:0");

  // The posted events are delivered in the order they were sent. The spin box change to 2 resets
  // copies done to 0, and then the queued setVCountChange(1) shows 1.
  RunQueued();
  EXPECT_EQ(Text(item, "TaskStateLabel"), "打印中...");
  EXPECT_EQ(item.findChild<QProgressBar*>("TaskProgressBar")->value(), 40);
  EXPECT_EQ(SpinValue(item, "VCountSpinBox"), 2);
  // The spin box change reset copies done first; the copy just ended stays.
  EXPECT_EQ(Text(item, "label_VCountChange"), "完成份数:1");
}

TEST(PrintTaskItem, WorkerReadsTheHorizontalRepeatTypedOnTheGuiThread) {
  PrintTaskItem item;
  item.show();
  TypeInto(item.findChild<QSpinBox*>("HCountSpinBox"), "3");
  TypeInto(item.findChild<QDoubleSpinBox*>("HSPacingDoubleSpinBox"), "5.25");
  // Written only by the worker and read only after the join, so no atomics are needed.
  int32_t count = 0;
  double gap = 0.0;
  std::thread printThread([&] {
    PrnPrintEntry* entry = &item;
    count = entry->readHCount();
    gap = entry->readHSpacing();
  });
  printThread.join();
  EXPECT_EQ(count, 3);
  EXPECT_EQ(gap, 5.25);
}

// The print thread reports and reads while the operator types and the GUI
// thread runs the queued slots (run under ThreadSanitizer too).
TEST(PrintTaskItem, PrintThreadAndGuiThreadWorkOnTheEntryTogether) {
  PrintTaskItem item;
  item.show();
  // done ends the GUI loop. lastCount is read only after the join.
  std::atomic<bool> done{false};
  int32_t lastCount = 0;
  std::thread printThread([&] {
    // The state alternates, 2 on even passes and 1 on odd ones. The last pass, i = 299, sends
    // setVCountChange(299), which is the count the final label shows.
    for (int i = 0; i < 300; ++i) {
      item.setTaskState(i % 2 ? 1 : 2);
      item.setProgress(i % 101);
      item.setVCount(1 + i % 7);
      item.setVCountChange(i);
      lastCount = item.readHCount();
      (void)item.readHSpacing();
      (void)item.getVCount();
      (void)item.getVSpacing();
    }
    // Sent after the loop, so once the queued slots are flushed, the bar reads 100 and the label
    // shows "结束".
    item.setProgress(100);
    item.setTaskState(3);
    done = true;
  });
  auto* hCount = item.findChild<QSpinBox*>("HCountSpinBox");
  auto* vSpacing = item.findChild<QDoubleSpinBox*>("VSPacingDoubleSpinBox");
  // Types new values while the worker runs. processEvents runs the queued slots in between, so
  // widget updates overlap the worker's reads.
  for (int i = 0; !done; ++i) {
    TypeInto(hCount, QString::number(1 + i % 4));
    TypeInto(vSpacing, QString::number(i % 9));
    QCoreApplication::processEvents();
  }
  printThread.join();
  // Flushes the slots still queued after the worker's last calls.
  RunQueued();
  // The count box minimum is 1 and the typed values are 1 to 4, so every read gives at least 1.
  EXPECT_GE(lastCount, 1);
  EXPECT_EQ(item.getTaskState(), 3);
  EXPECT_EQ(Text(item, "TaskStateLabel"), "结束");
  EXPECT_EQ(item.findChild<QProgressBar*>("TaskProgressBar")->value(), 100);
  EXPECT_EQ(Text(item, "label_VCountChange"), "完成份数:299");
}

}  // namespace
