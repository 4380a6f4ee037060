// The cleaning page's form as built, in Chinese and in English, the wheel
// over its boxes, and what each finished edit stores in the general record
// (checked at the record's byte offsets, not through the code's fields).
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBox>
#include <QTranslator>
#include <cstdint>
#include <vector>

#include "tests/support/gui/form_layout.h"
#include "tests/support/gui/named_child.h"
#include "tests/support/gui/wheel_input.h"
#include "tests/ui/cleaning/page/page_fixture.h"

namespace {
using testgui::NamedChild;

// One row per number box: the limits the form must give it and where its value lands in the
// record, which lets the tests check the record's byte layout rather than its field names.
struct BoxSpec {
  const char* name;
  double maximum;
  double step;
  size_t recordOffset;  // of its field in the 224-byte record form
  size_t width;         // bytes
};
// Every number box with its limits and the record field it edits.
const std::vector<BoxSpec> kBoxes = {
    {"doubleSpinBoxSpitFreq", 65535, 1, 2, 2},
    {"doubleSpinBoxSpitTimes", 65535, 1, 4, 2},
    {"doubleSpinBoxNullSpitTimes", 65535, 1, 6, 2},
    {"doubleSpinBoxSpitSpace", 65535, 1, 8, 2},
    {"doubleSpinBoxSpitLoops", 65535, 1, 10, 2},
    {"doubleSpinBoxPrintWidth", 65535, 0, 12, 2},
    {"doubleSpinBoxWiperWidth", 4294970000.0, 0, 16, 4},
    {"doubleSpinBoxMinStartPos", 65535, 0, 20, 2},
    {"doubleSpinBoxNozzleTestPosOffset", 65535, 0, 22, 2},
    {"doubleSpinBoxStartPos", 65535, 0, 24, 4},
    {"carPos1", 65535, 0, 28, 4},
    {"carPos2", 65535, 0, 32, 4},
    {"carPos3", 65535, 0, 36, 4},
    {"carPos4", 65535, 0, 40, 4},
    {"carPos5", 65535, 0, 44, 4},
    {"carPos6", 65535, 0, 48, 4},
    {"carPos7", 65535, 0, 52, 4},
    {"capStmPos1", 65535, 0, 92, 4},
    {"capStmPos2", 65535, 0, 96, 4},
    {"capStmPos3", 65535, 0, 100, 4},
    {"capStmPos4", 65535, 0, 104, 4},
    {"wiperPos1", 65535, 0, 156, 4},
    {"wiperPos2", 65535, 0, 160, 4},
    {"wiperPos3", 65535, 0, 164, 4},
    {"wiperPos4", 65535, 0, 168, 4},
    {"wiperPos5", 65535, 0, 172, 4},
    {"doubleSpinBoxIdleStepSpeed", 200, 1, 221, 1},
    {"doubleSpinBoxCapSpeed", 100, 1, 222, 1},
    {"doubleSpinBoxWiperMotorSpeed", 100, 1, 223, 1},
};

// Views the general record as raw bytes, so every check below goes by offset and width.
const uint8_t* RecordBytes() { return reinterpret_cast<const uint8_t*>(&g_CleanGeneralPara); }
// Reads a field little-endian, the byte at `offset` lowest: bytes 0x34, 0x12 at offset 2 with
// width 2 give 0x1234, that is 4660. Widths up to 8 fit the 64-bit result.
uint64_t FieldAt(size_t offset, size_t width) {
  uint64_t v = 0;
  for (size_t i = 0; i < width; ++i) v |= static_cast<uint64_t>(RecordBytes()[offset + i]) << (8 * i);
  return v;
}
// The inverse of FieldAt: writes the low `width` bytes of `v`, least significant first, and drops
// any higher bits, so width 1 with 252 writes the single byte 0xFC.
void PutField(size_t offset, size_t width, uint64_t v) {
  uint8_t* r = reinterpret_cast<uint8_t*>(&g_CleanGeneralPara);
  for (size_t i = 0; i < width; ++i) r[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Types a number into a box and ends the edit with Enter, as the operator.
void TypeAndEnter(QDoubleSpinBox* box, const QString& text) {
  // Selecting first makes the typed text replace the whole shown value instead of being inserted
  // into it.
  box->selectAll();
  QTest::keyClicks(box, text);
  // Enter is what these tests treat as the operator finishing the edit; the record is checked only
  // after it.
  QTest::keyClick(box, Qt::Key_Enter);
}

using testgui::Items;

// An empty subclass only gives these tests their own suite name over the shared set-up.
class CleanPageForm : public CleanPageFixture {};

TEST_F(CleanPageForm, BuiltWithTheGeneralTabInFrontAndEveryBoxEmpty) {
  CleanSetupDlg page;
  EXPECT_EQ(page.objectName(), "CleanSetupDlg");
  EXPECT_EQ(page.windowTitle(), "Dialog");
  auto* tabs = NamedChild<QTabWidget>(&page, "cleanSetuptabWidget");
  // The general tab is at index 1, yet it is the current one although the sequence tab comes
  // first.
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->currentWidget()->objectName(), "tabGeneralParam");
  EXPECT_EQ(tabs->tabText(0), "清洗时序");
  EXPECT_EQ(tabs->tabText(1), "一般参数");
  auto* tools = NamedChild<QToolBox>(&page, "toolBox");
  ASSERT_EQ(tools->count(), 3);
  EXPECT_EQ(tools->currentWidget()->objectName(), "page_2");
  EXPECT_EQ((QStringList{tools->itemText(0), tools->itemText(1), tools->itemText(2)}),
            (QStringList{"闪喷相关", "位置相关", "速度相关"}));
  auto* list = NamedChild<QListWidget>(&page, "listWidget");
  EXPECT_EQ(list->count(), 0);
  EXPECT_EQ(list->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
  EXPECT_EQ(list->horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);

  // The page's spin-box count must equal the table's 29 entries, so a box added to the form fails
  // here until it is listed.
  EXPECT_EQ(page.findChildren<QDoubleSpinBox*>().size(), static_cast<int>(kBoxes.size()));
  for (const BoxSpec& s : kBoxes) {
    SCOPED_TRACE(s.name);
    auto* box = NamedChild<QDoubleSpinBox>(&page, s.name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->buttonSymbols(), QAbstractSpinBox::NoButtons);
    EXPECT_EQ(box->decimals(), 0);
    EXPECT_EQ(box->minimum(), 0.0);
    EXPECT_EQ(box->maximum(), s.maximum);
    EXPECT_EQ(box->singleStep(), s.step);
    EXPECT_EQ(box->value(), 0.0);
    EXPECT_FALSE(box->isHidden());
  }
  // Only the wiper width box has its maximum width checked, at 58.
  EXPECT_EQ(NamedChild<QDoubleSpinBox>(&page, "doubleSpinBoxWiperWidth")->maximumWidth(), 58);
  auto* spit = NamedChild<QComboBox>(&page, "doubleSpinBoxSpitType");
  EXPECT_EQ(Items(spit), (QStringList{"0", "1", "2", "3", "4", "5"}));
  EXPECT_EQ(spit->currentIndex(), 0);
  auto* motor = NamedChild<QComboBox>(&page, "comboBoxMotorType");
  EXPECT_EQ(Items(motor), (QStringList{"0 DC电机", "1 伺服电机", "2 无刷电机"}));
  EXPECT_EQ(motor->currentIndex(), 0);

  // Buttons by grid column: import before export on the general tab,
  // export before import on the sequence tab.
  struct ButtonSpec {
    const char* name;
    const char* grid;
    int row, column;
    const char* text;
  };
  // Row and column are where each button sits in its named grid layout.
  const std::vector<ButtonSpec> buttons = {
      {"pushButtonRefreshSeq", "gridLayout", 1, 0, "读取时序"},
      {"pushButtonSaveSeq", "gridLayout", 1, 1, "保存时序"},
      {"pushButtonExportSeq", "gridLayout", 1, 2, "导出时序"},
      {"pushButtonImportSeq", "gridLayout", 1, 3, "导入时序"},
      {"pushButtonRefreshGeneral", "gridLayout_2", 0, 0, "读取参数"},
      {"pushButtonSaveGeneral", "gridLayout_2", 0, 1, "保存参数"},
      {"pushButtonImportParameters", "gridLayout_2", 0, 2, "导入参数"},
      {"pushButtonExportParameters", "gridLayout_2", 0, 3, "导出参数"}};
  for (const ButtonSpec& s : buttons) {
    SCOPED_TRACE(s.name);
    auto* b = NamedChild<QPushButton>(&page, s.name);
    auto* grid = NamedChild<QGridLayout>(&page, s.grid);
    ASSERT_TRUE(b && grid);
    EXPECT_EQ(b->text(), QString::fromUtf8(s.text));
    EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
    // Starting at -1 means a button that getItemPosition never places cannot pass.
    int row = -1, column = -1, rows = 0, columns = 0;
    const int at = grid->indexOf(b);
    ASSERT_GE(at, 0);
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    EXPECT_EQ(row, s.row);
    EXPECT_EQ(column, s.column);
  }
  // Texts with the blanks the labels line up with.
  const std::vector<std::pair<const char*, const char*>> labels = {
      {"label_7", "打印宽度    "}, {"label_71", "刮片1位置   "}, {"label_47", "左刮嘴位置  "},
      {"label_10", "喷嘴测试定位偏移"}, {"label_16", "Khz"}, {"label_17", "%(0-200)"}, {"label_21", ""}};
  for (const auto& [name, text] : labels) {
    auto* l = NamedChild<QLabel>(&page, name);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->text(), QString::fromUtf8(text)) << name;
  }
}

// The translator is installed before the page is built, so the form's texts come from the English
// catalogue.
TEST_F(CleanPageForm, EnglishTextsComeFromTheCatalogue) {
  QTranslator english;
  ASSERT_TRUE(english.load(":/qt/etc/en_us.qm"));
  qApp->installTranslator(&english);
  {
    CleanSetupDlg page;
    EXPECT_EQ(page.windowTitle(), "Overlap Nozzlee Confirm");
    auto* tabs = NamedChild<QTabWidget>(&page, "cleanSetuptabWidget");
    EXPECT_EQ(tabs->tabText(0), "Sequence");
    EXPECT_EQ(tabs->tabText(1), "General para");
    EXPECT_EQ(Items(NamedChild<QComboBox>(&page, "comboBoxMotorType")),
              (QStringList{"0 DC motor", "1 Servo motor ", "2 Brushless motor"}));
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"pushButtonImportParameters", "Import parameter"},
        {"pushButtonExportParameters", "Export parameter"},
        {"pushButtonRefreshSeq", "Read"},
        {"label", "Flash spray "},
        {"label_45", "Stack origin  pos"},
        {"label_13", "Paper Speed  "},
        {"label_11", "打印起点    "},  // no English text
        {"label_24", "mm"},
    };
    for (const auto& [name, text] : texts) {
      auto* w = page.findChild<QWidget*>(name);
      ASSERT_NE(w, nullptr) << name;
      const QString shown = w->property("text").toString();
      EXPECT_EQ(shown, QString::fromUtf8(text)) << name;
    }
  }
  // Removed again so the later tests in this run see the Chinese texts.
  qApp->removeTranslator(&english);
}

// Counts the wheel events a widget is offered.
class WheelCounter final : public QObject {
 public:
  // How many wheel events reached the watched widget while the filter was installed.
  int count = 0;

 protected:
  // Returning false lets every event go on to the watched widget: the filter counts and never
  // consumes.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Wheel) ++count;
    return false;
  }
};

// Each box must pass every wheel turn to its parent and keep its value or choice.
TEST_F(CleanPageForm, WheelLeavesEveryBoxAndReachesItsParent) {
  CleanSetupDlg page;
  // Shown and exposed so the boxes have on-screen geometry for the wheel events.
  page.resize(1381, 772);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  std::vector<QWidget*> targets;
  for (const BoxSpec& s : kBoxes) {
    auto* box = NamedChild<QDoubleSpinBox>(&page, s.name);
    // A middle value: a turn either way that the box took would show as a change from 7.
    box->setValue(7);
    targets.push_back(box);
  }
  for (const char* name : {"doubleSpinBoxSpitType", "comboBoxMotorType"}) {
    auto* box = NamedChild<QComboBox>(&page, name);
    // Index 1 can move both up and down, so any turn the combo took would change it.
    box->setCurrentIndex(1);
    targets.push_back(box);
  }
  // 29 number boxes plus the 2 combo boxes.
  ASSERT_EQ(targets.size(), 31u);
  for (QWidget* box : targets) {
    SCOPED_TRACE(box->objectName().toStdString());
    WheelCounter parent;
    box->parentWidget()->installEventFilter(&parent);
    // One notch up and two down; a parent count of 3 means each event was passed on.
    for (int delta : {120, -120, -120}) testgui::TurnWheel(box, delta);
    box->parentWidget()->removeEventFilter(&parent);
    EXPECT_EQ(parent.count, 3);
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
      EXPECT_EQ(combo->currentIndex(), 1);
    } else {
      EXPECT_EQ(static_cast<QDoubleSpinBox*>(box)->value(), 7.0);
    }
  }
}

// For every box, a finished edit must write exactly its own field and leave all other record bytes
// as they were.
TEST_F(CleanPageForm, FinishedEditsStoreTheirFieldAndNothingElse) {
  CleanSetupDlg page;
  page.show();
  for (size_t i = 0; i < kBoxes.size(); ++i) {
    const BoxSpec& s = kBoxes[i];
    SCOPED_TRACE(s.name);
    // 0xA5 everywhere marks each byte the edit must not touch.
    std::memset(&g_CleanGeneralPara, 0xA5, sizeof g_CleanGeneralPara);
    // Width-1 fields get 90 to 99, under the speed boxes' maxima of 100 and 200; the rest get
    // 40000 plus the index, at most 40028, under 65535.
    const uint64_t value = s.width == 1 ? 90 + i % 10 : 40000 + i;
    TypeAndEnter(NamedChild<QDoubleSpinBox>(&page, s.name), QString::number(value));
    EXPECT_EQ(FieldAt(s.recordOffset, s.width), value);
    // Ending the edit again without a change stores the same value.
    PutField(s.recordOffset, s.width, 1);
    QTest::keyClick(NamedChild<QDoubleSpinBox>(&page, s.name), Qt::Key_Enter);
    EXPECT_EQ(FieldAt(s.recordOffset, s.width), value);
    // Every other byte is as it was.
    for (size_t b = 0; b < sizeof g_CleanGeneralPara; ++b) {
      if (b < s.recordOffset || b >= s.recordOffset + s.width) {
        ASSERT_EQ(RecordBytes()[b], 0xA5) << "byte " << b;
      }
    }
  }
}

// Combo choices write their own bits or byte, and values outside what a box can show stay in the
// record until an edit ends.
TEST_F(CleanPageForm, ChoicesAndValuesBeyondTheFieldsAndBoxes) {
  CleanSetupDlg page;
  page.show();
  auto* motor = NamedChild<QComboBox>(&page, "comboBoxMotorType");
  auto* spit = NamedChild<QComboBox>(&page, "doubleSpinBoxSpitType");
  auto* carPos1 = NamedChild<QDoubleSpinBox>(&page, "carPos1");
  auto* wiperWidth = NamedChild<QDoubleSpinBox>(&page, "doubleSpinBoxWiperWidth");

  // Motor type 2 on flags 252 keeps bits 2 to 7.
  PutField(220, 1, 252);
  motor->setCurrentIndex(2);
  // 252 is 0b11111100; choosing item 2 sets the low two bits to 0b10, giving 0b11111110, which is
  // 254.
  EXPECT_EQ(FieldAt(220, 1), 254u);
  spit->setCurrentIndex(4);
  // The spit mode's index is stored in byte 0 of the record.
  EXPECT_EQ(FieldAt(0, 1), 4u);

  // A record the boxes cannot show: type 3 selects no motor item and its
  // slot writes the 3 back; a spit mode above 5 selects none and stays;
  // a position above 65535 shows 65535 and stays until an edit ends.
  PutField(220, 1, 0xFF);
  PutField(0, 1, 9);
  PutField(28, 4, 70000);
  // Reloads every box and combo from the record as it now stands.
  page.showGeneral();
  // 0xFF carries 3 in bits 0 and 1, and the motor list has only items 0 to 2.
  EXPECT_EQ(motor->currentIndex(), -1);
  EXPECT_EQ(spit->currentIndex(), -1);
  EXPECT_EQ(FieldAt(220, 1), 0xFFu);
  EXPECT_EQ(FieldAt(0, 1), 9u);
  // The box clamps 70000 to its maximum of 65535, while the record still holds 70000.
  EXPECT_EQ(carPos1->value(), 65535.0);
  EXPECT_EQ(FieldAt(28, 4), 70000u);
  // Enter without typing stores the shown 65535 over the record's 70000.
  QTest::keyClick(carPos1, Qt::Key_Enter);
  EXPECT_EQ(FieldAt(28, 4), 65535u);

  // The wiper width's box goes past 32 bits: the field keeps the largest
  // value it holds; the box refuses anything larger than its maximum.
  TypeAndEnter(wiperWidth, "4294970000");
  EXPECT_EQ(wiperWidth->value(), 4294970000.0);
  // 4294970000 is 2705 above the 32-bit maximum 4294967295; the field saturates at that maximum
  // instead of wrapping to 2704.
  EXPECT_EQ(FieldAt(16, 4), 4294967295u);
  TypeAndEnter(wiperWidth, "4294967295");
  EXPECT_EQ(FieldAt(16, 4), 4294967295u);
  // A value just below the maximum is stored one for one, showing the previous result came from
  // saturation and not from an unchanged field.
  TypeAndEnter(wiperWidth, "4294967294");
  EXPECT_EQ(FieldAt(16, 4), 4294967294u);
}

}  // namespace
