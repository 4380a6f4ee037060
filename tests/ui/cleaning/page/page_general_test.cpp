// The cleaning page's general parameters end to end against the simulated
// board's second channel: Refresh, Save with its checks, the head query.
// The board's record is written out at the wire offsets of the record's
// table; what Save sends is read back out of the item frame the board got.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QComboBox>
#include <QPushButton>
#include <QFile>
#include <QTest>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <vector>

#include "tests/support/gui/modal_driver.h"
#include "tests/support/gui/named_child.h"
#include "tests/ui/cleaning/page/page_fixture.h"

namespace {
using Bytes = std::vector<uint8_t>;
using testgui::NamedChild;
using Fault = simboard::SecondChannelSim::Fault;

void Put(Bytes& b, size_t at, size_t width, uint32_t v) {
  for (size_t i = 0; i < width; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get(const Bytes& b, size_t at, size_t width) {
  uint32_t v = 0;
  for (size_t i = 0; i < width; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
  return v;
}

// The board's 221 wire bytes: a distinct byte at every offset, with print
// width 3,000, minimum start 100 and start 2,000 (so Save's checks pass),
// spit mode 3, motor type 1 under bits 2 to 7 all set, and speeds the boxes
// can show. The position slots the page does not show hold their pattern.
Bytes BoardWire() {
  Bytes w(221);
  for (size_t i = 0; i < w.size(); ++i) w[i] = static_cast<uint8_t>(i * 7 + 3);
  w[0] = 3;
  Put(w, 11, 2, 3000);
  Put(w, 17, 2, 100);
  Put(w, 21, 4, 2000);
  w[217] = 0xFD;
  w[218] = 150;
  w[219] = 60;
  w[220] = 70;
  return w;
}

// Every editor with its wire offset and width.
struct Editor {
  const char* name;
  size_t wire, width;
};
const std::vector<Editor> kEditors = {
    {"doubleSpinBoxSpitFreq", 1, 2},      {"doubleSpinBoxSpitTimes", 3, 2},
    {"doubleSpinBoxNullSpitTimes", 5, 2}, {"doubleSpinBoxSpitSpace", 7, 2},
    {"doubleSpinBoxSpitLoops", 9, 2},     {"doubleSpinBoxPrintWidth", 11, 2},
    {"doubleSpinBoxWiperWidth", 13, 4},   {"doubleSpinBoxMinStartPos", 17, 2},
    {"doubleSpinBoxNozzleTestPosOffset", 19, 2}, {"doubleSpinBoxStartPos", 21, 4},
    {"carPos1", 25, 4},   {"carPos2", 29, 4},   {"carPos3", 33, 4},   {"carPos4", 37, 4},
    {"carPos5", 41, 4},   {"carPos6", 45, 4},   {"carPos7", 49, 4},   {"capStmPos1", 89, 4},
    {"capStmPos2", 93, 4}, {"capStmPos3", 97, 4}, {"capStmPos4", 101, 4}, {"wiperPos1", 153, 4},
    {"wiperPos2", 157, 4}, {"wiperPos3", 161, 4}, {"wiperPos4", 165, 4}, {"wiperPos5", 169, 4},
    {"doubleSpinBoxIdleStepSpeed", 218, 1}, {"doubleSpinBoxCapSpeed", 219, 1},
    {"doubleSpinBoxWiperMotorSpeed", 220, 1},
};

// What the page shows, editor by editor.
std::vector<double> Shown(const CleanSetupDlg& page) {
  std::vector<double> v;
  for (const Editor& e : kEditors) v.push_back(NamedChild<QDoubleSpinBox>(&page, e.name)->value());
  v.push_back(NamedChild<QComboBox>(&page, "doubleSpinBoxSpitType")->currentIndex());
  v.push_back(NamedChild<QComboBox>(&page, "comboBoxMotorType")->currentIndex());
  return v;
}

// The data of every item-107 write the board received (the item list
// starts at frame byte 14: item, length, data).
std::vector<Bytes> Writes(const simboard::SimBoard& board) {
  std::vector<Bytes> out;
  for (const auto& f : board.FramesWithCode(161)) {
    if (f.head.size() < 22 + 221 || Get(f.head, 14, 4) != 107) continue;
    const uint32_t length = Get(f.head, 18, 4);
    out.emplace_back(f.head.begin() + 22, f.head.begin() + 22 + length);
  }
  return out;
}

const char* const kTwelve[] = {"carPos6", "carPos7", "wiperPos4", "wiperPos5", "label_49", "label_51",
                               "label_75", "label_77", "label_50", "label_52", "label_76", "label_78"};

class CleanPageGeneral : public CleanPageFixture {
 protected:
  // A board on 127.36.k.25 holding BoardWire() as its record.
  simboard::SecondChannelSim& BoardWithRecord(int k) {
    auto& channel = Board(k);
    channel.SetParaItem(106, BoardWire());
    return channel;
  }
  void Click(CleanSetupDlg& page, const char* button) {
    QTest::mouseClick(NamedChild<QPushButton>(&page, button), Qt::LeftButton);
  }
  static void TypeAndEnter(CleanSetupDlg& page, const char* box, const QString& text) {
    auto* b = NamedChild<QDoubleSpinBox>(&page, box);
    b->selectAll();
    QTest::keyClicks(b, text);
    QTest::keyClick(b, Qt::Key_Enter);
  }
};

TEST_F(CleanPageGeneral, RefreshTellsThenShowsTheBoardsRecord) {
  auto& channel = Board(1);
  const Bytes wire = BoardWire();
  channel.SetParaItem(106, wire);
  CleanSetupDlg page;
  page.show();
  std::vector<double> shownWhenTold;
  onBox = [&](const QString&) { shownWhenTold = Shown(page); };
  const std::vector<double> before = Shown(page);
  Click(page, "pushButtonRefreshGeneral");
  EXPECT_EQ(boxes, (std::vector<PageBox>{{"读取成功", ""}}));
  EXPECT_EQ(shownWhenTold, before);
  for (const Editor& e : kEditors) {
    const double value = std::min<double>(Get(wire, e.wire, e.width),
                                          NamedChild<QDoubleSpinBox>(&page, e.name)->maximum());
    EXPECT_EQ(NamedChild<QDoubleSpinBox>(&page, e.name)->value(), value) << e.name;
  }
  EXPECT_EQ(NamedChild<QComboBox>(&page, "doubleSpinBoxSpitType")->currentIndex(), 3);
  EXPECT_EQ(NamedChild<QComboBox>(&page, "comboBoxMotorType")->currentIndex(), 1);
}

TEST_F(CleanPageGeneral, FailedRefreshesChangeNothing) {
  auto& channel = BoardWithRecord(2);
  CleanSetupDlg page;
  page.show();
  Click(page, "pushButtonRefreshGeneral");
  ASSERT_EQ(boxes.size(), 1u);
  struct Case {
    const char* name;
    Fault fault;
    size_t itemSize;  // of the board's item 106
    bool silent;
  };
  const std::vector<Case> cases = {
      {"reply of another kind", Fault::WrongKind, 221, false},
      {"nonzero status", Fault::ItemRefused, 221, false},
      {"another item", Fault::OtherItem, 221, false},
      {"length beyond the data", Fault::LyingLength, 221, false},
      {"220 bytes", Fault::None, 220, false},
      {"no reply", Fault::None, 221, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes other(c.itemSize, 0x11);
    channel.SetParaItem(106, other);
    channel.SetFault(c.fault, 1);
    if (c.silent) board().Script({161}, simboard::Reply::Silent(), 1);
    const std::vector<double> before = Shown(page);
    const auto record = g_CleanGeneralPara;
    boxes.clear();
    Click(page, "pushButtonRefreshGeneral");
    EXPECT_EQ(boxes, (std::vector<PageBox>{{"参数读取失败！", "错误"}}));
    EXPECT_EQ(Shown(page), before);
    EXPECT_EQ(std::memcmp(&record, &g_CleanGeneralPara, sizeof record), 0);
    channel.SetFault(Fault::None, 0);
  }
}

TEST_F(CleanPageGeneral, SaveSendsTheRecordAsTheBoardSentItWithTheEditsMade) {
  auto& channel = Board(3);
  const Bytes wire = BoardWire();
  channel.SetParaItem(106, wire);
  CleanSetupDlg page;
  page.show();
  Click(page, "pushButtonRefreshGeneral");
  boxes.clear();
  Click(page, "pushButtonSaveGeneral");
  EXPECT_EQ(boxes, (std::vector<PageBox>{{"确认保存？", ""}, {"保存成功", ""}}));
  ASSERT_EQ(Writes(board()).size(), 1u);
  EXPECT_EQ(Writes(board())[0], wire) << "unshown slots and motor bits 2-7 as the board sent them";

  // Edits reach the record field by field; the rest goes back unchanged.
  TypeAndEnter(page, "doubleSpinBoxSpitFreq", "4660");
  TypeAndEnter(page, "wiperPos5", "65535");
  NamedChild<QComboBox>(&page, "comboBoxMotorType")->setCurrentIndex(2);
  Bytes expect = wire;
  Put(expect, 1, 2, 4660);
  Put(expect, 169, 4, 65535);
  expect[217] = 0xFE;
  boxes.clear();
  Click(page, "pushButtonSaveGeneral");
  EXPECT_EQ(boxes, (std::vector<PageBox>{{"确认保存？", ""}, {"保存成功", ""}}));
  ASSERT_EQ(Writes(board()).size(), 2u);
  EXPECT_EQ(Writes(board())[1], expect);

  // The board does not take it.
  channel.SetFault(Fault::ItemRefused, 1);
  boxes.clear();
  Click(page, "pushButtonSaveGeneral");
  EXPECT_EQ(boxes, (std::vector<PageBox>{{"确认保存？", ""}, {"保存失败！", "错误"}}));
}

TEST_F(CleanPageGeneral, SaveChecksTheStartAgainstWidthAndMinimumFirst) {
  BoardWithRecord(4);
  CleanSetupDlg page;
  page.show();
  Click(page, "pushButtonRefreshGeneral");
  struct Case {
    int width, start, minimum;
    std::vector<PageBox> boxes;
  };
  const PageBox ask{"确认保存？", ""};
  const std::vector<Case> cases = {
      {2000, 2000, 2000, {ask}},
      {1999, 2000, 100, {{"打印起点应小于最大打印宽度", "错误"}}},
      {2000, 2000, 2001, {{"打印起点应大于最小打印起点", "错误"}}},
      {0, 0, 0, {ask}},
  };
  // Declined: the checks passed, nothing is sent.
  answer = [](const QString&) { return 0; };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.start) + " " + std::to_string(c.minimum));
    TypeAndEnter(page, "doubleSpinBoxPrintWidth", QString::number(c.width));
    TypeAndEnter(page, "doubleSpinBoxStartPos", QString::number(c.start));
    TypeAndEnter(page, "doubleSpinBoxMinStartPos", QString::number(c.minimum));
    boxes.clear();
    Click(page, "pushButtonSaveGeneral");
    EXPECT_EQ(boxes, c.boxes);
  }
  EXPECT_TRUE(Writes(board()).empty());
}

TEST_F(CleanPageGeneral, SaveBeforeAnyReadIsRefused) {
  auto& channel = BoardWithRecord(5);
  CleanSetupDlg page;
  page.show();
  TypeAndEnter(page, "doubleSpinBoxSpitFreq", "12");
  Click(page, "pushButtonSaveGeneral");
  EXPECT_EQ(boxes, (std::vector<PageBox>{{"请先读取参数", "错误"}}));
  // A failed read does not open the way either.
  channel.SetFault(Fault::ItemRefused, 1);
  Click(page, "pushButtonRefreshGeneral");
  boxes.clear();
  Click(page, "pushButtonSaveGeneral");
  EXPECT_EQ(boxes, (std::vector<PageBox>{{"请先读取参数", "错误"}}));
  EXPECT_TRUE(Writes(board()).empty());
}

// Enter ends a box's edit: it must not also press the button clicked last
// (a Refresh would read the board over the edit, a Save would ask again).
TEST_F(CleanPageGeneral, EnterInABoxFinishesTheEditAndPressesNoButton) {
  BoardWithRecord(6);
  CleanSetupDlg page;
  page.show();
  Click(page, "pushButtonRefreshGeneral");
  TypeAndEnter(page, "doubleSpinBoxSpitFreq", "4660");
  EXPECT_EQ(g_CleanGeneralPara.spitFreq, 4660);
  answer = [](const QString&) { return 0; };
  Click(page, "pushButtonSaveGeneral");
  TypeAndEnter(page, "doubleSpinBoxSpitTimes", "77");
  EXPECT_EQ(g_CleanGeneralPara.spitTimes, 77);
  EXPECT_EQ(boxes, (std::vector<PageBox>{{"读取成功", ""}, {"确认保存？", ""}}));
  EXPECT_EQ(board().CountFrames(161), 2u) << "one read, one head query";
}

TEST_F(CleanPageGeneral, TwoHeadBoardLosesTheThirdAndFourthRowsForGood) {
  struct Case {
    const char* name;
    std::vector<Bytes> answers;  // item 101 per Refresh; empty: no answer
    bool hidden;
  };
  const std::vector<Case> cases = {
      {"two heads", {{2, 0, 0, 0}}, true},
      {"three heads", {{3, 0, 0, 0}}, false},
      {"four heads", {{4, 0, 0, 0}}, false},
      {"no answer", {{}}, false},
      {"two heads, then four", {{2, 0, 0, 0}, {4, 0, 0, 0}}, true},
  };
  int k = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& channel = BoardWithRecord(k++);
    CleanSetupDlg page;
    page.show();
    for (const Bytes& heads : c.answers) {
      channel.SetParaItem(101, heads);
      // The head query follows the record's read: a refusal for it alone.
      onBox = [&](const QString&) {
        if (heads.empty()) channel.SetFault(Fault::ItemRefused, 1);
      };
      Click(page, "pushButtonRefreshGeneral");
    }
    for (const char* name : kTwelve) EXPECT_EQ(page.findChild<QWidget*>(name)->isHidden(), c.hidden) << name;
    for (const char* name : {"carPos5", "wiperPos3", "label_47", "label_74", "capStmPos4"})
      EXPECT_FALSE(page.findChild<QWidget*>(name)->isHidden()) << name;
    onBox = nullptr;
  }
}

// The *.gcp export reads the board, shows it and writes the record form;
// the import sends a file's record back to the board and leaves the page
// and its record alone. The file comes from the page's own export.
TEST_F(CleanPageGeneral, ParameterFilesCarryTheBoardsRecordBackToTheBoard) {
  auto& channel = Board(20);
  const Bytes wire = BoardWire();
  channel.SetParaItem(106, wire);
  CleanSetupDlg page;
  page.show();
  SeenFileDialog seen;
  {
    testgui::ModalDriver driver;
    driver.Then(PickFile("board.gcp", &seen));
    Click(page, "pushButtonExportParameters");
    EXPECT_EQ(driver.Pending(), 0u);
  }
  EXPECT_EQ(seen.caption, "保存一般清洗参数");
  EXPECT_EQ(seen.filter, "*.gcp");
  EXPECT_EQ(seen.folder, QDir::currentPath());
  EXPECT_EQ(boxes, (std::vector<PageBox>{{"导出成功", ""}}));
  EXPECT_EQ(QFile("board.gcp").size(), 316);
  EXPECT_EQ(NamedChild<QDoubleSpinBox>(&page, "doubleSpinBoxSpitFreq")->value(), Get(wire, 1, 2));

  // The board now holds other values, and the page shows them.
  Bytes other = BoardWire();
  Put(other, 1, 2, 999);
  channel.SetParaItem(106, other);
  Click(page, "pushButtonRefreshGeneral");
  const std::vector<double> shown = Shown(page);
  const auto record = g_CleanGeneralPara;

  struct Case {
    const char* name;
    QString pick;
    int answer;
    std::vector<PageBox> boxes;
    bool written;
  };
  QFile damaged("damaged.gcp");
  ASSERT_TRUE(QFile::copy("board.gcp", "damaged.gcp"));
  ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
  damaged.seek(20);
  damaged.write("Q");
  damaged.close();
  const std::vector<Case> cases = {
      {"cancelled", "", 1, {{"打开文件有误", "错误"}}, false},
      {"damaged", "damaged.gcp", 1, {{"数据有误", "错误"}}, false},
      {"declined", "board.gcp", 0, {{"确认导入？", ""}}, false},
      {"confirmed", "board.gcp", 1, {{"确认导入？", ""}, {"导入成功", ""}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t writesBefore = Writes(board()).size();
    answer = [&c](const QString&) { return c.answer; };
    boxes.clear();
    {
      testgui::ModalDriver driver;
      driver.Then(PickFile(c.pick, &seen));
      Click(page, "pushButtonImportParameters");
    }
    EXPECT_EQ(seen.caption, "选择文件");
    EXPECT_EQ(seen.filter, "*gcp");
    EXPECT_EQ(boxes, c.boxes);
    const auto writes = Writes(board());
    ASSERT_EQ(writes.size(), writesBefore + (c.written ? 1 : 0));
    if (c.written) {
      EXPECT_EQ(writes.back(), wire);
    }
    EXPECT_EQ(Shown(page), shown);
    EXPECT_EQ(std::memcmp(&record, &g_CleanGeneralPara, sizeof record), 0);
  }
}

TEST_F(CleanPageGeneral, ParameterExportThatWritesNoFileSaysSoAndKeepsTheRead) {
  auto& channel = Board(21);
  const Bytes wire = BoardWire();
  channel.SetParaItem(106, wire);
  CleanSetupDlg page;
  page.show();
  ASSERT_TRUE(QFile("plain").open(QIODevice::WriteOnly));
  SeenFileDialog seen;
  for (const QString& pick : {QString(), QString("plain/board.gcp")}) {
    SCOPED_TRACE(pick.toStdString());
    boxes.clear();
    {
      testgui::ModalDriver driver;
      driver.Then(PickFile(pick, &seen));
      Click(page, "pushButtonExportParameters");
    }
    EXPECT_EQ(boxes, (std::vector<PageBox>{{"打开文件失败", ""}}));
    EXPECT_EQ(NamedChild<QDoubleSpinBox>(&page, "doubleSpinBoxSpitFreq")->value(), Get(wire, 1, 2));
  }
  // A write that fails on the way (here the file size limit) is reported,
  // never taken for an export.
  rlimit old{};
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 100;
  boxes.clear();
  {
    testgui::ModalDriver driver;
    driver.Then(PickFile("limited.gcp", &seen));
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    Click(page, "pushButtonExportParameters");
    setrlimit(RLIMIT_FSIZE, &old);
  }
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(boxes, (std::vector<PageBox>{{"参数导出失败！", "错误"}}));
  EXPECT_FALSE(QFile::exists("limited.gcp"));

  // A board that does not answer: no dialog, the read's message.
  channel.SetFault(Fault::ItemRefused, 1);
  boxes.clear();
  Click(page, "pushButtonExportParameters");
  EXPECT_EQ(boxes, (std::vector<PageBox>{{"参数读取失败！", "错误"}}));
}

}  // namespace
