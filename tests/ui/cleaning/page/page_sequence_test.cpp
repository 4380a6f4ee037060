// The cleaning page's sequence tab: the list built from sequences written
// out byte by byte, and Refresh and Save end to end (requests and board
// message headers over loopback TCP to the simulated board, chunk and
// message replies from the printer socket library stand-in).
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/board_action.h"
#include "tests/support/gui/modal_driver.h"
#include "tests/support/gui/named_child.h"
#include "tests/ui/cleaning/board_message_reply.h"
#include "tests/ui/cleaning/chunk_reply.h"
#include "tests/ui/cleaning/page/page_fixture.h"
#include "ui/cleaning/clean_child_item.h"
#include "ui/cleaning/clean_father_item.h"

namespace {
using namespace cleantest;
using testgui::NamedChild;

struct Module {
  uint8_t id;
  Bytes steps;  // the step items, without the end mark
};

// A record as the board stores it: the signature, 4 bytes, the payload word
// and length, then each module as its id byte, its length (counted from
// the id byte), its steps and the end mark.
Bytes RecordOf(const std::vector<Module>& modules) {
  Bytes r(kCleanSeqRecordSize, 0);
  std::memcpy(r.data(), kCleanSeqSignature, kCleanSeqSignatureSize);
  size_t at = 24;
  for (const Module& m : modules) {
    r[at] = m.id;
    r[at + 1] = static_cast<uint8_t>(2 + m.steps.size() + 1);
    std::copy(m.steps.begin(), m.steps.end(), r.begin() + static_cast<long>(at) + 2);
    r[at + 2 + m.steps.size()] = 0x80;
    at += 2 + m.steps.size() + 1;
  }
  Le16(r, 20, 0x0102);
  Le16(r, 22, static_cast<uint16_t>(at - 20));
  return r;
}

void UseRecord(const Bytes& r) {
  std::memcpy(g_CleanSeqData.record, r.data(), kCleanSeqRecordSize);
  g_CleanSeqData.recordLength = kCleanSeqRecordSize;
}

// The rows as the list shows them: "H" and the header's title, or "S" and
// the step editor's title.
std::vector<std::string> Rows(QListWidget* list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* item = list->item(i);
    QWidget* w = list->itemWidget(item);
    EXPECT_EQ(item->type(), QListWidgetItem::Type);
    const QString title = w ? w->findChild<QLabel*>("labelOrder")->text() : QString();
    if (qobject_cast<CleanFatherItem*>(w)) {
      EXPECT_EQ(item->sizeHint(), QSize(1027, 77));
      rows.push_back("H " + title.toStdString());
    } else if (qobject_cast<CleanChildItem*>(w)) {
      EXPECT_EQ(item->sizeHint(), QSize(951, 70));
      rows.push_back("S " + title.toStdString());
    } else {
      rows.push_back("?");
    }
  }
  return rows;
}

const Bytes kWait = {0x00, 10};
const Bytes kInk = {0x01, 5, 7};
const Bytes kWipe = {0x02, 3};
const Bytes kCap = {0x03, 2};
const Bytes kSpit = {0x04, 1, 2, 3};
Bytes Steps(std::initializer_list<Bytes> items) {
  Bytes out;
  for (const Bytes& b : items) out.insert(out.end(), b.begin(), b.end());
  return out;
}

class CleanPageSequence : public CleanPageSeqFixture {
 protected:
  // The board's stored record (its first `total` bytes) in one chunk.
  void QueueRead(const Bytes& record, uint16_t total) {
    fake_.QueueReply(Chunk{0, 1024, Bytes(record.begin(), record.begin() + total), true, total}.Bytes_());
  }
};

TEST_F(CleanPageSequence, ListShowsSuctionModulesWholeAndOthersByTheirWaitsAndSpits) {
  struct Case {
    const char* name;
    std::vector<Module> modules;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"no module", {}, {}},
      {"a suction module without steps", {{32, {}}}, {"H 时序模块1:"}},
      {"a suction module shows every step",
       {{33, Steps({kWipe, kCap, kInk})}},
       {"H 时序模块1:", "S 时序1", "S 时序2", "S 时序3"}},
      {"steps 2 and 5 are the only wait and spit",
       {{5, Steps({kInk, kWait, kWipe, kCap, kSpit, kCap})}},
       {"H 时序模块1:", "S 时序2", "S 时序5"}},
      {"a module without waits and spits has no row",
       {{7, Steps({kWipe, kCap})}, {9, Steps({kSpit})}},
       {"H 时序模块2:", "S 时序1"}},
      {"two modules of one id",
       {{34, Steps({kWait})}, {34, Steps({kWait})}},
       {"H 时序模块1:", "S 时序1", "H 时序模块2:", "S 时序1"}},
  };
  CleanSetupDlg page;
  auto* list = NamedChild<QListWidget>(&page, "listWidget");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseRecord(RecordOf(c.modules));
    // A second fill replaces every row.
    page.showSeq();
    page.showSeq();
    EXPECT_EQ(Rows(list), c.rows);
  }
  // The headers carry the module's name.
  UseRecord(RecordOf({{5, kWait}, {32, {}}}));
  page.showSeq();
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->itemWidget(list->item(2))->findChild<QLabel*>("labelname")->text(), "吸墨时序1");
  // The rows leave with the list's items, not only at the page's end.
  page.showSeq();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(page.findChildren<CleanFatherItem*>().size(), 2);
}

TEST_F(CleanPageSequence, RefreshShowsTheBoardsSequenceAfterItsMessage) {
  QuietBoard(41);
  LoadFake();
  CleanSetupDlg page;
  page.show();
  auto* list = NamedChild<QListWidget>(&page, "listWidget");
  const Bytes record = RecordOf({{32, Steps({kWait, kSpit})}});
  QueueRead(record, 60);
  int rowsWhenTold = -1;
  onBox = [&](const QString&) { rowsWhenTold = list->count(); };
  QTest::mouseClick(NamedChild<QPushButton>(&page, "pushButtonRefreshSeq"), Qt::LeftButton);
  EXPECT_EQ(boxes, (std::vector<PageBox>{{"读取成功", ""}}));
  EXPECT_EQ(rowsWhenTold, 0);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"H 时序模块1:", "S 时序1", "S 时序2"}));
  EXPECT_EQ(std::memcmp(g_CleanSeqData.record, record.data(), 60), 0);

  // A failed read (nothing comes back) keeps the rows and the sequence.
  QWidget* firstRow = list->itemWidget(list->item(0));
  const auto before = std::make_unique<CleanSeqData>(g_CleanSeqData);
  boxes.clear();
  QTest::mouseClick(NamedChild<QPushButton>(&page, "pushButtonRefreshSeq"), Qt::LeftButton);
  EXPECT_EQ(boxes, (std::vector<PageBox>{{"参数读取失败！", "错误"}}));
  EXPECT_EQ(list->count(), 3);
  EXPECT_EQ(list->itemWidget(list->item(0)), firstRow);
  EXPECT_EQ(std::memcmp(&g_CleanSeqData, before.get(), sizeof(CleanSeqData)), 0);
}

TEST_F(CleanPageSequence, SilentReadLeavesTheWindowRunningAndTakesNoSecondClick) {
  // Nobody listens at the board's address: every connect try fails and
  // waits its pause, long enough for the window to go on meanwhile.
  UpdateIPAddr("127.36.42.25");
  ScaleLinkTimingForTests(0.2);
  CleanSetupDlg page;
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  auto* refresh = NamedChild<QPushButton>(&page, "pushButtonRefreshSeq");
  int ticksDuringRead = 0;
  bool clickedDuringRead = false;
  QTimer tick;
  tick.setInterval(1);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (!BoardActionRunning()) return;
    ++ticksDuringRead;
    if (!clickedDuringRead) {
      clickedDuringRead = true;
      QTest::mouseClick(refresh, Qt::LeftButton);
    }
  });
  tick.start();
  QTest::mouseClick(refresh, Qt::LeftButton);
  tick.stop();
  EXPECT_TRUE(clickedDuringRead);
  EXPECT_GT(ticksDuringRead, 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(boxes, (std::vector<PageBox>{{"参数读取失败！", "错误"}}));
}

TEST_F(CleanPageSequence, SaveSendsTheEditedSequenceOnlyWhenConfirmed) {
  QuietBoard(43);
  LoadFake();
  CleanSetupDlg page;
  page.show();
  UseRecord(RecordOf({{32, Steps({kWait, kSpit})}}));
  page.showSeq();
  const Bytes original(g_CleanSeqData.record, g_CleanSeqData.record + kCleanSeqRecordSize);
  auto* save = NamedChild<QPushButton>(&page, "pushButtonSaveSeq");

  // Declined: nothing goes out and nothing more is said.
  answer = [](const QString&) { return 0; };
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_EQ(boxes, (std::vector<PageBox>{{"确认保存？", ""}}));
  EXPECT_EQ(board().CountFrames(kBoardMsgFrameCommand), 0u);

  // An edit in a row goes with the sequence.
  auto* time = page.findChild<QDoubleSpinBox*>("doubleSpinBoxNULLTASKtime");
  ASSERT_NE(time, nullptr);
  time->selectAll();
  QTest::keyClicks(time, "2500");
  QTest::keyClick(time, Qt::Key_Enter);
  ASSERT_NE(Bytes(g_CleanSeqData.record, g_CleanSeqData.record + kCleanSeqRecordSize), original);

  answer = [](const QString&) { return 1; };
  boxes.clear();
  fake_.QueueReply(MessageReply(true));
  fake_.QueueReply(MessageReply(true));
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_EQ(boxes, (std::vector<PageBox>{{"确认保存？", ""}, {"保存成功\n请重启机器", ""}}));
  const Bytes sent = fake_.LastSent();
  const uint16_t payload = static_cast<uint16_t>(g_CleanSeqData.record[22] | g_CleanSeqData.record[23] << 8);
  ASSERT_GE(sent.size(), 4u + payload);
  EXPECT_EQ(Bytes(sent.begin() + 4, sent.begin() + 4 + payload), Bytes(g_CleanSeqData.record + 20, g_CleanSeqData.record + 20 + payload));

  // The board does not confirm: the list stays as it was.
  QWidget* firstRow = NamedChild<QListWidget>(&page, "listWidget")->itemWidget(
      NamedChild<QListWidget>(&page, "listWidget")->item(0));
  boxes.clear();
  fake_.QueueReply(MessageReply(false));
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_EQ(boxes, (std::vector<PageBox>{{"确认保存？", ""}, {"保存失败！", "错误"}}));
  auto* list = NamedChild<QListWidget>(&page, "listWidget");
  EXPECT_EQ(list->itemWidget(list->item(0)), firstRow);
}

// The *.seq export writes the board's sequence and shows it; the import
// sends a file's sequence to the board and takes it (sequence and list)
// only once the board did. The file comes from the page's own export.
TEST_F(CleanPageSequence, SequenceFilesReplaceTheSequenceOnlyOnceTheBoardTookThem) {
  QuietBoard(44);
  LoadFake();
  CleanSetupDlg page;
  page.show();
  auto* list = NamedChild<QListWidget>(&page, "listWidget");
  const Bytes fileRecord = RecordOf({{32, Steps({kWait, kSpit})}, {5, Steps({kInk, kWait})}});
  QueueRead(fileRecord, 60);
  SeenFileDialog seen;
  {
    testgui::ModalDriver driver;
    driver.Then(PickFile("board.seq", &seen));
    QTest::mouseClick(NamedChild<QPushButton>(&page, "pushButtonExportSeq"), Qt::LeftButton);
    EXPECT_EQ(driver.Pending(), 0u);
  }
  EXPECT_EQ(seen.caption, "保存时序");
  EXPECT_EQ(seen.filter, "*.seq");
  EXPECT_EQ(seen.folder, QDir::currentPath());
  EXPECT_EQ(boxes, (std::vector<PageBox>{{"导出成功", ""}}));
  EXPECT_EQ(QFile("board.seq").size(), 9240);
  const std::vector<std::string> fileRows = {"H 时序模块1:", "S 时序1", "S 时序2", "H 时序模块2:", "S 时序2"};
  EXPECT_EQ(Rows(list), fileRows);
  const auto fromFile = std::make_unique<CleanSeqData>(g_CleanSeqData);

  // The program now holds another sequence, shown in the list.
  UseRecord(RecordOf({{33, Steps({kWipe})}}));
  page.showSeq();
  const auto held = std::make_unique<CleanSeqData>(g_CleanSeqData);
  QFile damaged("damaged.seq");
  ASSERT_TRUE(QFile::copy("board.seq", "damaged.seq"));
  ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
  damaged.seek(100);
  damaged.write(damaged.peek(1) == "A" ? "B" : "A");
  damaged.close();

  struct Case {
    const char* name;
    QString pick;
    int answer;
    bool boardTakes;
    std::vector<PageBox> boxes;
    size_t messages;  // board message headers sent
  };
  const std::vector<Case> cases = {
      {"cancelled", "", 1, true, {{"数据有误", "错误"}}, 0},
      {"damaged", "damaged.seq", 1, true, {{"数据有误", "错误"}}, 0},
      {"declined", "board.seq", 0, true, {{"确认导入？", ""}}, 0},
      {"refused by the board", "board.seq", 1, false, {{"确认导入？", ""}, {"导入失败！", "错误"}}, 1},
  };
  size_t messagesBefore = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake_.Reset();
    fake_.QueueReply(MessageReply(c.boardTakes));
    fake_.QueueReply(MessageReply(c.boardTakes));
    QWidget* firstRow = list->itemWidget(list->item(0));
    answer = [&c](const QString&) { return c.answer; };
    boxes.clear();
    {
      testgui::ModalDriver driver;
      driver.Then(PickFile(c.pick, &seen));
      QTest::mouseClick(NamedChild<QPushButton>(&page, "pushButtonImportSeq"), Qt::LeftButton);
    }
    EXPECT_EQ(seen.caption, "选择文件");
    EXPECT_EQ(seen.filter, "*seq");
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(std::memcmp(&g_CleanSeqData, held.get(), sizeof(CleanSeqData)), 0);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"H 时序模块1:", "S 时序1"}));
    EXPECT_EQ(list->itemWidget(list->item(0)), firstRow);
    // Every frame the board was sent is in before the count.
    EXPECT_TRUE(testenv::WaitUntil([&] {
      return board().CountFrames(kBoardMsgFrameCommand) >= messagesBefore + c.messages &&
             board().ConnectionsOpen() == 0;
    }));
    const size_t messages = board().CountFrames(kBoardMsgFrameCommand);
    if (c.messages == 0) {
      EXPECT_EQ(messages, messagesBefore);
    }
    messagesBefore = messages;
  }

  // Taken by the board: the file's sequence and its rows.
  fake_.Reset();
  fake_.QueueReply(MessageReply(true));
  fake_.QueueReply(MessageReply(true));
  answer = [](const QString&) { return 1; };
  boxes.clear();
  {
    testgui::ModalDriver driver;
    driver.Then(PickFile("board.seq", &seen));
    QTest::mouseClick(NamedChild<QPushButton>(&page, "pushButtonImportSeq"), Qt::LeftButton);
  }
  EXPECT_EQ(boxes, (std::vector<PageBox>{{"确认导入？", ""}, {"导入成功\n请重启机器", ""}}));
  EXPECT_EQ(std::memcmp(&g_CleanSeqData, fromFile.get(), sizeof(CleanSeqData)), 0);
  EXPECT_EQ(Rows(list), fileRows);
  const Bytes sent = fake_.LastSent();
  const size_t payload = fileRecord[22] | fileRecord[23] << 8;
  ASSERT_GE(sent.size(), 4 + payload);
  EXPECT_EQ(Bytes(sent.begin() + 4, sent.begin() + 4 + payload),
            Bytes(fileRecord.begin() + 20, fileRecord.begin() + 20 + payload));
}

TEST_F(CleanPageSequence, SequenceExportRebuildsTheListForTheReadSequenceWhateverTheFile) {
  QuietBoard(45);
  LoadFake();
  CleanSetupDlg page;
  page.show();
  auto* list = NamedChild<QListWidget>(&page, "listWidget");
  UseRecord(RecordOf({{33, Steps({kWipe})}}));
  page.showSeq();
  // No chunk comes back: no dialog, the export's own message.
  QTest::mouseClick(NamedChild<QPushButton>(&page, "pushButtonExportSeq"), Qt::LeftButton);
  EXPECT_EQ(boxes, (std::vector<PageBox>{{"参数导出失败！", "错误"}}));
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"H 时序模块1:", "S 时序1"}));
  // Read, then the dialog cancelled: the rows are those of the board's
  // sequence, which the program now holds.
  QueueRead(RecordOf({{34, Steps({kCap, kCap})}}), 60);
  SeenFileDialog seen;
  boxes.clear();
  {
    testgui::ModalDriver driver;
    driver.Then(PickFile("", &seen));
    QTest::mouseClick(NamedChild<QPushButton>(&page, "pushButtonExportSeq"), Qt::LeftButton);
  }
  EXPECT_EQ(boxes, (std::vector<PageBox>{{"打开文件失败", ""}}));
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"H 时序模块1:", "S 时序1", "S 时序2"}));
}

}  // namespace
