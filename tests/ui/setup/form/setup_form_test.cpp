// The settings dialog's form as uic builds it, set up on a plain dialog:
// the navigation bar and the page stack, each page's widgets with their
// ranges, items, sizes and first values, the binding of slots by name, and
// the English texts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/gui/english.h"
#include "tests/support/gui/form_layout.h"
#include "tests/support/gui/named_child.h"
#include "ui/calibration/align_scroll_mechanism.h"
#include "ui/cleaning/cleansetupdlg.h"
#include "ui/mainwindow/nav_button.h"
#include "app/ip_line_edit.h"
#include "ui_setupdlg.h"

namespace {
using testgui::NamedChild;

using testgui::Items;

// Decodes each literal explicitly as UTF-8 and keeps the given order, so an expected list can be
// compared item by item with the Chinese entries the form puts into a combo box.
QStringList Utf8List(std::initializer_list<const char*> texts) {
  QStringList out;
  for (const char* t : texts) out << QString::fromUtf8(t);
  return out;
}

// Row and column of a widget or layout in a grid (-1 when not in it).
std::pair<int, int> GridCell(QGridLayout* grid, QLayoutItem* item) {
  // Matches by item identity, so the caller has to pass the very QLayoutItem the grid holds. For a
  // widget that is the item ItemOf finds; for a nested layout it is the layout pointer itself,
  // since every QLayout is a QLayoutItem.
  for (int i = 0; i < grid->count(); ++i) {
    if (grid->itemAt(i) != item) continue;
    int row, column, rows, columns;
    // getItemPosition also yields the spans, which are dropped. An item covering several cells
    // reports only its top-left one, so the apply row of the port grid, which spans both columns,
    // comes back as (2, 0).
    grid->getItemPosition(i, &row, &column, &rows, &columns);
    return {row, column};
  }
  // The (-1, -1) pair lets a comparison with make_pair fail with a readable value. A nullptr from
  // ItemOf for a foreign widget also ends here, because no item of the grid equals nullptr.
  return {-1, -1};
}
// indexOf looks only at the layout's own items, so a widget that sits in a nested layout or
// elsewhere gives -1 and therefore nullptr.
QLayoutItem* ItemOf(QLayout* layout, QWidget* w) {
  const int i = layout->indexOf(w);
  return i < 0 ? nullptr : layout->itemAt(i);
}

// Compared with ==, so a label must carry all three flags; one aligned with AlignRight alone
// differs from this value and fails.
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter;

// Each test gets a new dialog with the form filled once in SetUp. ui only holds pointers to
// children of dlg, and dlg deletes those children when the fixture ends.
class SetupForm : public ::testing::Test {
 protected:
  void SetUp() override { ui.setupUi(&dlg); }
  // Shows the dialog on one page and lets the layouts settle.
  void ShowPage(int index) {
    // Switching before show lets the first layout pass size the chosen page. Waiting for exposure
    // and then processing events lets pending layout requests run, so geometries read afterwards
    // are the ones on screen.
    ui.stackedWidget->setCurrentIndex(index);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QApplication::processEvents();
  }
  QDialog dlg;
  Ui::SetupDlg ui;
};

// setupUi keeps a name the dialog already has and gives SetupDlg only to an unnamed one. So for
// the empty name the expected result is SetupDlg, while "mine" stays mine.
TEST(SetupFormName, GivenOnlyWhenTheDialogHasNone) {
  for (const char* given : {"", "mine"}) {
    QDialog d;
    d.setObjectName(given);
    Ui::SetupDlg form;
    form.setupUi(&d);
    EXPECT_EQ(d.objectName(), *given ? given : "SetupDlg");
  }
}

TEST_F(SetupForm, FrameNavigationBarAndStack) {
  // The form's size, title and style sheet as set up. The style sheet whitens only the widget
  // named scrollAreaWidgetContents, which is the contents of the vendor page's scroll area.
  EXPECT_EQ(dlg.size(), QSize(1027, 647));
  EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("设置"));
  EXPECT_EQ(dlg.styleSheet(), "QWidget#scrollAreaWidgetContents{\nbackground: white;\n}");
  // The top layout stacks three items in order: the navigation row, the page stack and a vertical
  // spacer that takes the spare height.
  ASSERT_EQ(dlg.layout(), ui.verticalLayout_15);
  ASSERT_EQ(ui.verticalLayout_15->count(), 3);
  EXPECT_EQ(ui.verticalLayout_15->itemAt(0)->layout(), ui.horizontalLayout_24);
  EXPECT_EQ(ui.verticalLayout_15->itemAt(1)->widget(), ui.stackedWidget);
  ASSERT_NE(ui.verticalLayout_15->itemAt(2)->spacerItem(), nullptr);
  EXPECT_EQ(ui.verticalLayout_15->itemAt(2)->expandingDirections(), Qt::Vertical);

  struct Nav {
    const char* name;
    const char* text;
    int minWidth;
  };
  // Layout order; the expanding spacer stands between the fourth and fifth.
  const std::vector<Nav> nav = {
      {"baseSetBtn", "基本设置", 120},       {"advancSetBtn", "高级设置", 120}, {"ipsetBtn", "IP设置", 0},
      {"ipsetBtn_2", "厂商设置", 0},         {nullptr, nullptr, 0},            {"shieldedOrificeBtn", "屏蔽喷孔", 120},
      {"tmptureBtn", "温度显示", 120},       {"cleanBtn", "清洗设置", 120}};
  // The row holds eight items: seven buttons plus the spacer marked by the null entry. So i runs
  // over layout positions, not over buttons.
  ASSERT_EQ(ui.horizontalLayout_24->count(), static_cast<int>(nav.size()));
  for (int i = 0; i < static_cast<int>(nav.size()); ++i) {
    QLayoutItem* item = ui.horizontalLayout_24->itemAt(i);
    if (!nav[i].name) {
      ASSERT_NE(item->spacerItem(), nullptr);
      EXPECT_EQ(item->expandingDirections(), Qt::Horizontal);
      continue;
    }
    SCOPED_TRACE(nav[i].name);
    // qobject_cast yields nullptr unless the item's widget is of the promoted NavButton class or
    // derives from it, so a plain QPushButton here stops the row at the ASSERT.
    auto* b = qobject_cast<NavButton*>(item->widget());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->objectName(), nav[i].name);
    EXPECT_EQ(b->text(), QString::fromUtf8(nav[i].text));
    // A minimum width of 0 means none was set. The two IP buttons size from their text, while the
    // others are at least 120 wide.
    EXPECT_EQ(b->minimumSize(), QSize(nav[i].minWidth, 0));
    EXPECT_EQ(b->parentWidget(), &dlg);
    EXPECT_TRUE(b->isCheckable());
    EXPECT_FALSE(b->isChecked());
    // isVisibleTo is checked against the dialog, which is not shown here; isVisible would report
    // false for every child.
    EXPECT_TRUE(b->isVisibleTo(&dlg));
    EXPECT_TRUE(b->isEnabled());
    // Only the first button, the basic settings one, carries the slash shortcut; every other one
    // has an empty key sequence.
    EXPECT_EQ(b->shortcut(), i == 0 ? QKeySequence("/") : QKeySequence());
    EXPECT_EQ(ui.horizontalLayout_24->stretch(i), 0);
  }

  // The page stack: positions the dialog's code switches to.
  const std::vector<std::pair<const char*, const char*>> pages = {
      {"stackedWidgetPage1", "QWidget"}, {"stackedWidgetPage2", "QWidget"},
      {"stackedWidgetPage3", "QWidget"}, {"stackedWidgetPage4", "CleanSetupDlg"},
      {"page", "AlignScrollMechanism"},  {"page_2", "QWidget"},
      {"page_3", "QWidget"},             {"page_4", "QWidget"},
      {"page_5", "QWidget"}};
  QStackedWidget* stack = ui.stackedWidget;
  EXPECT_EQ(stack->parentWidget(), &dlg);
  // Index order matters because the stack is switched by position. The two promoted pages sit at 3
  // and 4, and their class names are compared as strings, so a plain QWidget in either place would
  // show up.
  ASSERT_EQ(stack->count(), static_cast<int>(pages.size()));
  for (int i = 0; i < stack->count(); ++i) {
    QWidget* page = stack->widget(i);
    EXPECT_EQ(page->objectName(), pages[i].first) << i;
    EXPECT_STREQ(page->metaObject()->className(), pages[i].second) << i;
    EXPECT_FALSE(page->isWindow()) << i;
  }
  // The form leaves the second page current; any other start page has to be chosen by code that
  // runs after setupUi.
  EXPECT_EQ(stack->currentIndex(), 1);
  EXPECT_EQ(stack->toolTipDuration(), 0);
  EXPECT_EQ(stack->layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(ui.stackedWidgetPage4, stack->widget(3));
  EXPECT_EQ(ui.page, stack->widget(4));
  // Position 5 only keeps the later pages where the dialog expects them.
  EXPECT_TRUE(stack->widget(5)->children().isEmpty());
  EXPECT_EQ(stack->widget(5)->layout(), nullptr);
}

TEST_F(SetupForm, TemperaturePageShowsFourEmptyReadOnlyFields) {
  const std::vector<std::tuple<const char*, const char*, const char*, int, int>> heads = {
      {"label_4", " 喷头1:", "lineEdit1", 0, 0}, {"label_5", " 喷头2:", "lineEdit2", 0, 1},
      {"label_6", " 喷头3:", "lineEdit3", 1, 0}, {"label_7", " 喷头4:", "lineEdit4", 1, 1}};
  // gridLayout_6 is passed as the layout item itself; it sits in row 1, column 1 of the page's
  // outer grid.
  EXPECT_EQ(GridCell(ui.gridLayout_11, ui.gridLayout_6), std::make_pair(1, 1));
  for (const auto& [label, text, field, row, column] : heads) {
    SCOPED_TRACE(field);
    auto* l = NamedChild<QLabel>(ui.stackedWidgetPage3, label);
    auto* e = NamedChild<QLineEdit>(ui.stackedWidgetPage3, field);
    ASSERT_TRUE(l && e);
    EXPECT_EQ(l->text(), QString::fromUtf8(text));
    // Each head has its own horizontal row in the 2-by-2 grid. Head n sits at row (n-1)/2, column
    // (n-1)%2, so head 3 is at (1, 0).
    auto* rowLayout = qobject_cast<QHBoxLayout*>(ui.gridLayout_6->itemAtPosition(row, column)->layout());
    ASSERT_NE(rowLayout, nullptr);
    EXPECT_EQ(rowLayout->indexOf(l), 0);
    EXPECT_EQ(rowLayout->indexOf(e), 1);
    EXPECT_TRUE(e->text().isEmpty());
    EXPECT_TRUE(e->isReadOnly());
    EXPECT_FALSE(e->hasFrame());
    EXPECT_EQ(e->minimumHeight(), 40);
    EXPECT_EQ(e->font().family(), QString::fromUtf8("微软雅黑"));
    EXPECT_TRUE(e->font().bold());
    EXPECT_TRUE(e->font().underline());
    // 75 is the Qt 5 weight of QFont::Bold, so this check and bold() test the same setting from
    // two sides.
    EXPECT_EQ(e->font().weight(), 75);
    // Typing into a read-only field must leave it empty. The key clicks prove that the flag blocks
    // input, not only that it is set.
    QTest::keyClicks(e, "42");
    EXPECT_TRUE(e->text().isEmpty());
  }
  EXPECT_EQ(ui.lineEdit2->font().pointSize(), 9);
  EXPECT_TRUE(ui.lineEdit4->hasMouseTracking());
  EXPECT_FALSE(ui.lineEdit4->dragEnabled());
}

TEST_F(SetupForm, BasicPageLampBoxesAndFileButtons) {
  // ItemOf turns each group box into its grid item. Both groups share column 1, with lamp control
  // above the file buttons.
  EXPECT_EQ(GridCell(ui.gridLayout, ItemOf(ui.gridLayout, ui.UVCtrlgroupBox)), std::make_pair(1, 1));
  EXPECT_EQ(GridCell(ui.gridLayout, ItemOf(ui.gridLayout, ui.cfggroupBox)), std::make_pair(2, 1));
  EXPECT_EQ(ui.UVCtrlgroupBox->title(), QString::fromUtf8("UV灯控制"));
  EXPECT_EQ(ui.cfggroupBox->title(), QString::fromUtf8("配置文件"));
  struct Lamp {
    QPushButton* button;
    const char* text;
    QDoubleSpinBox* box;
    QHBoxLayout* row;
    int r, c;
  };
  // Each of the five rows with a box holds its button and box in a row layout of its own. The
  // read-position button has no box and sits in its grid cell directly, so its box and row are
  // null.
  const std::vector<Lamp> lamps = {
      {ui.UVR2LOpenpushButton, "保存灯右到左开延时", ui.UVR2LOpendoubleSpinBox, ui.horizontalLayout_2, 0, 0},
      {ui.UVL2ROpenpushButton, "保存灯左到右开延时", ui.UVL2ROpendoubleSpinBox, ui.horizontalLayout_4, 0, 1},
      {ui.UVR2LClosepushButton, "保存灯右到左关延时", ui.UVR2LClosedoubleSpinBox, ui.horizontalLayout_3, 1, 0},
      {ui.UVL2RClosepushButton, "保存灯左到右关延时", ui.UVL2RClosedoubleSpinBox, ui.horizontalLayout_5, 1, 1},
      {ui.UVDistancepushButton, "保存左右灯距离", ui.UVDistancedoubleSpinBox, ui.horizontalLayout_6, 2, 0},
      {ui.UVReadDispushButton, "读取灯的位置", nullptr, nullptr, 2, 1}};
  for (const Lamp& l : lamps) {
    SCOPED_TRACE(l.text);
    EXPECT_EQ(l.button->text(), QString::fromUtf8(l.text));
    EXPECT_EQ(l.button->cursor().shape(), Qt::PointingHandCursor);
    // For the box-less row the cell is found through the button's own item instead of a row
    // layout.
    if (!l.box) {
      EXPECT_EQ(GridCell(ui.gridLayout_2, ItemOf(ui.gridLayout_2, l.button)), std::make_pair(l.r, l.c));
      continue;
    }
    EXPECT_EQ(GridCell(ui.gridLayout_2, l.row), std::make_pair(l.r, l.c));
    EXPECT_EQ(l.row->indexOf(l.button), 0);
    EXPECT_EQ(l.row->indexOf(l.box), 1);
    // Zero decimals and a range of plus or minus 65535 make these boxes whole-number only, and
    // each is fixed at 100x30.
    EXPECT_EQ(l.box->decimals(), 0);
    EXPECT_EQ(l.box->minimum(), -65535.0);
    EXPECT_EQ(l.box->maximum(), 65535.0);
    EXPECT_EQ(l.box->singleStep(), 1.0);
    EXPECT_EQ(l.box->value(), 0.0);
    EXPECT_EQ(l.box->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    EXPECT_EQ(l.box->minimumSize(), QSize(100, 30));
    EXPECT_EQ(l.box->maximumSize(), QSize(100, 30));
    // Whole numbers within the range only.
    for (const auto& [set, shown] : std::vector<std::pair<double, double>>{
             {70000, 65535}, {-70000, -65535}, {40000, 40000}, {12.4, 12}, {-1, -1}}) {
      // QDoubleSpinBox clamps to its range and rounds to its decimals. 70000 shows 65535, -70000
      // shows -65535, 12.4 shows 12, and -1 stays as set because the range reaches below zero.
      l.box->setValue(set);
      EXPECT_EQ(l.box->value(), shown) << set;
    }
  }
  // Both file buttons are fixed at 130x30 and show the pointing hand. Their row layout puts import
  // before export.
  for (QPushButton* b : {ui.importcfgpushButton, ui.exportcfgpushButton}) {
    EXPECT_EQ(b->minimumSize(), QSize(130, 30));
    EXPECT_EQ(b->maximumSize(), QSize(130, 30));
    EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
  }
  EXPECT_EQ(ui.horizontalLayout_10->indexOf(ui.importcfgpushButton), 0);
  EXPECT_EQ(ui.horizontalLayout_10->indexOf(ui.exportcfgpushButton), 1);
}

TEST_F(SetupForm, AdvancedPageRowsAsBuilt) {
  EXPECT_EQ(ui.advancedgroupBox->minimumWidth(), 280);
  EXPECT_EQ(ui.advancedgroupBox->maximumWidth(), 280);
  EXPECT_EQ(ui.advancedgroupBox->title(), QString::fromUtf8("高级设置"));
  // Label n of the left column names editing row n of the right one.
  const std::vector<std::pair<const char*, const char*>> labels = {
      {"label", "电压类型"},        {"label_2", "电压调整"},       {"WMulPaslabel_4", "通道配置"},
      {"label_3", "墨序"},          {"YHomelabel_2", "双头墨序"},  {"label_10", "打印闪喷开关"},
      {"label_11", "打印闪喷点数"}, {"label_12", "空数据闪喷间隔"}, {"WMulPaslabel_7", "起点一致"},
      {"WMulPaslabel_8", "平台复位"}, {"label_8", "跳白"},          {"label_15", "uv灯偏移"},
      {"label_9", "空打pass数"},    {"YHomelabel", "平台复位"}};
  // The rows are QObject pointers because one of them, horizontalLayout, is the voltage row's
  // layout rather than a widget; the loop accepts either kind.
  const std::vector<QObject*> rows = {
      ui.voltagetypecomboBox, ui.horizontalLayout, ui.channelconf,     ui.inkorderlineEdit,
      ui.inkorderlineEdit_Double, ui.SwitchFlushCBX, ui.FlushPointsspinBox, ui.NullFlushSpacingspinBox,
      ui.ysame,              ui.yhome,            ui.PrintEmptyCBX,   ui.UVOffsetcomboBox,
      ui.spinBox_EmptyPass,  ui.YHomecomboBox};
  // Both columns must hold fourteen items, so index i in one pairs with index i in the other and
  // no spacer or extra row can shift the pairing.
  ASSERT_EQ(ui.verticalLayout_5->count(), 14);
  ASSERT_EQ(ui.verticalLayout_4->count(), 14);
  for (int i = 0; i < 14; ++i) {
    SCOPED_TRACE(labels[i].first);
    // widget() is null for a spacer or a nested layout, and qobject_cast of null is null, so any
    // non-label at position i stops the row.
    auto* l = qobject_cast<QLabel*>(ui.verticalLayout_5->itemAt(i)->widget());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->objectName(), labels[i].first);
    EXPECT_EQ(l->text(), QString::fromUtf8(labels[i].second));
    EXPECT_EQ(l->alignment(), kRight);
    QLayoutItem* row = ui.verticalLayout_4->itemAt(i);
    EXPECT_TRUE(row->widget() == rows[i] || row->layout() == rows[i]);
  }
  EXPECT_EQ(ui.WMulPaslabel_4->minimumWidth(), 40);
  for (QLabel* l : {ui.WMulPaslabel_7, ui.WMulPaslabel_8}) {
    EXPECT_EQ(l->minimumWidth(), 105);
    EXPECT_EQ(l->maximumWidth(), 105);
  }
  EXPECT_EQ(ui.channelconf->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  EXPECT_EQ(ui.voltagetypecomboBox->cursor().shape(), Qt::ArrowCursor);
  // The voltage type box has no items and no current index as built; it is the only combo box of
  // the form's pages missing from Combos() below.
  EXPECT_EQ(ui.voltagetypecomboBox->count(), 0);
  EXPECT_EQ(ui.voltagetypecomboBox->currentIndex(), -1);

  // Voltage adjustment: whole numbers in 450..600, and the factor label as
  // the form leaves it.
  EXPECT_EQ(ui.horizontalLayout->spacing(), 0);
  EXPECT_EQ(ui.horizontalLayout->indexOf(ui.voltagebasedoubleSpinBox), 0);
  EXPECT_EQ(ui.horizontalLayout->indexOf(ui.voltagebaselabel), 1);
  EXPECT_EQ(ui.voltagebaselabel->text(), "S:1.000");
  QDoubleSpinBox* volt = ui.voltagebasedoubleSpinBox;
  EXPECT_EQ(volt->decimals(), 0);
  EXPECT_EQ(volt->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
  EXPECT_EQ(volt->value(), 450.0);
  // With 0 decimals and a range of 450..600, 400 is raised to 450, 700 is cut to 600 and 512.6 is
  // rounded to 513. The box starts at 450, its minimum.
  for (const auto& [set, shown] : std::vector<std::pair<double, double>>{{400, 450}, {700, 600}, {512.6, 513}}) {
    volt->setValue(set);
    EXPECT_EQ(volt->value(), shown) << set;
  }

  // Integer boxes: 0..99 from 0; a larger value shows 99.
  for (QSpinBox* box : {ui.FlushPointsspinBox, ui.NullFlushSpacingspinBox, ui.spinBox_EmptyPass}) {
    SCOPED_TRACE(box->objectName().toStdString());
    EXPECT_EQ(box->minimum(), 0);
    EXPECT_EQ(box->maximum(), 99);
    EXPECT_EQ(box->singleStep(), 1);
    EXPECT_EQ(box->value(), 0);
    // 100 lies one past the top, so it clamps to 99. The three boxes share range, step and start
    // value.
    box->setValue(100);
    EXPECT_EQ(box->value(), 99);
  }

  // The ink-order fields take any text of any length.
  for (QLineEdit* e : {ui.inkorderlineEdit, ui.inkorderlineEdit_Double}) {
    EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(e->validator(), nullptr);
    // 32767 is QLineEdit's default maximum length, so these fields carry no limit of their own,
    // and the 18-character mixed text below is taken exactly as typed.
    EXPECT_EQ(e->maxLength(), 32767);
    QTest::keyClicks(e, "KCMYcmXZ12KCMYKCMY");
    EXPECT_EQ(e->text(), "KCMYcmXZ12KCMYKCMY");
  }

  EXPECT_EQ(ui.setupsavewidget->minimumSize(), QSize(250, 30));
  EXPECT_EQ(ui.setupsavewidget->maximumWidth(), 250);
  EXPECT_EQ(ui.saveadvancedpushButton->parentWidget(), ui.setupsavewidget);
  // The save button has no layout around it. uic places it at a fixed rectangle inside
  // setupsavewidget, at x 70 in a strip 250 wide.
  EXPECT_EQ(ui.saveadvancedpushButton->geometry(), QRect(70, 0, 100, 30));
  EXPECT_EQ(ui.saveadvancedpushButton->minimumSize(), QSize(100, 30));
  EXPECT_EQ(ui.saveadvancedpushButton->maximumSize(), QSize(100, 30));
  EXPECT_EQ(ui.saveadvancedpushButton->text(), QString::fromUtf8("保存"));
  EXPECT_EQ(ui.saveadvancedpushButton->cursor().shape(), Qt::PointingHandCursor);

  // The page grid: three columns between expanding spacers.
  QGridLayout* g = ui.gridLayout_17;
  // Group boxes are looked up through ItemOf. verticalLayout_17, which holds the moisturising and
  // print-clean groups, is passed as its own item.
  EXPECT_EQ(GridCell(g, ItemOf(g, ui.advancedgroupBox)), std::make_pair(1, 1));
  EXPECT_EQ(GridCell(g, ItemOf(g, ui.groupBox_3)), std::make_pair(1, 2));
  EXPECT_EQ(GridCell(g, ui.verticalLayout_17), std::make_pair(1, 3));
  EXPECT_EQ(GridCell(g, ItemOf(g, ui.setupsavewidget)), std::make_pair(3, 1));
  EXPECT_EQ(ui.verticalLayout_17->indexOf(ui.groupBox_12), 0);
  EXPECT_EQ(ui.verticalLayout_17->indexOf(ui.groupBox_13), 1);
  // Spacers fill row 0 across columns 1 to 3, and rows 1 and 2 of columns 0 and 4, around the
  // three content columns.
  for (const auto& [r, c] : std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 3}, {1, 0}, {2, 0}, {1, 4}, {2, 4}})
    EXPECT_NE(g->itemAtPosition(r, c)->spacerItem(), nullptr) << r << "," << c;
}

// Every combo box of the form with its items and first item, in Chinese.
struct ComboRow {
  const char* name;
  QStringList items;
};
// The lists are function-local statics, built on the first call and shared by both uses in
// EveryComboBoxStandsOnItsFirstItem. pass.mid(0, 5) gives the first five pass counts, 1Pass to
// 5Pass.
const std::vector<ComboRow>& Combos() {
  static const QStringList pass = {"1Pass", "2Pass", "3Pass", "4Pass", "5Pass",
                                   "6Pass", "7Pass", "8Pass", "9Pass", "10Pass"};
  // 100% comes first and then 10% to 90%, so the first item, which is current on a new form, is
  // 100%.
  static const QStringList percent = {"100%", "10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%", "90%"};
  static const std::vector<ComboRow> rows = {
      {"channelconf", Utf8List({"双彩", "白+4彩", "白+6彩", "单头白+4彩", "2白4彩1光油", "1白4彩2光油",
                                "胶水白彩光油", "2胶水1白4彩", "白彩彩光油", "双头并排6色彩", "双彩-180YDPI"})},
      {"SwitchFlushCBX", Utf8List({"关", "开"})},
      {"ysame", Utf8List({"否", "是"})},
      {"yhome", Utf8List({"是", "否"})},
      {"PrintEmptyCBX", Utf8List({"跳白", "不跳白"})},
      {"UVOffsetcomboBox", Utf8List({"否", "是"})},
      {"YHomecomboBox", Utf8List({"是", "否"})},
      {"WMulPassCBX", pass},
      {"VMulPassCBX", pass.mid(0, 5)},
      {"GMulPassCBX", pass.mid(0, 5)},
      {"whiteper", percent},
      {"varnishper", percent},
      {"glueper", percent},
      {"cutdots", Utf8List({"不截取", "保留1/2", "保留1/4"})},
      {"MoisturizingCBX", Utf8List({"关闭", "开启"})},
      {"printcleanBox", Utf8List({"关闭", "开启"})},
      {"timeBox", {"S", "M", "H"}},
      {"comboBox_PrintMode", Utf8List({"高分辨率模式", "低分辨率模式"})},
      {"comboBox_UVMode", Utf8List({"模式1", "模式2"})},
      {"comboBox", Utf8List({"开启", "关闭"})},
      {"comboBoxNewSpitSwitch", Utf8List({"是", "否"})},
      {"comboBoxNewPreSpitSwitch", Utf8List({"是", "否"})},
      {"comboBox_SpitType", {"1", "2", "3", "4", "5", "6"}},
  };
  // Returns a reference to the static, which stays valid after the call.
  return rows;
}

TEST_F(SetupForm, EveryComboBoxStandsOnItsFirstItem) {
  for (const ComboRow& s : Combos()) {
    auto* box = NamedChild<QComboBox>(&dlg, s.name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Items(box), s.items) << s.name;
    EXPECT_EQ(box->currentIndex(), 0) << s.name;
    // isHidden reports only an explicit hide. The dialog is never shown here, so isVisible would
    // be false for every box.
    EXPECT_FALSE(box->isHidden()) << s.name;
    EXPECT_TRUE(box->isEnabled()) << s.name;
  }
  // The form's own pages hold exactly these combo boxes (the embedded
  // cleaning and masking pages have theirs).
  int own = 0;
  // findChildren searches the whole tree, so combo boxes inside the two embedded pages are removed
  // by ancestry before counting.
  for (QComboBox* box : dlg.findChildren<QComboBox*>())
    if (!ui.stackedWidgetPage4->isAncestorOf(box) && !ui.page->isAncestorOf(box)) ++own;
  EXPECT_EQ(own, static_cast<int>(Combos().size()) + 1);  // + voltagetypecomboBox
}

TEST_F(SetupForm, WhiteGroupAsBuilt) {
  EXPECT_EQ(ui.groupBox_3->title(), QString::fromUtf8("白墨功能"));
  EXPECT_EQ(ui.groupBox_3->minimumWidth(), 300);
  EXPECT_EQ(ui.groupBox_3->maximumWidth(), 300);
  // The group has no layout. uic puts a layout widget at a fixed rectangle inside it, and
  // gridLayout_5 on that widget has zero margins.
  EXPECT_EQ(ui.layoutWidget->parentWidget(), ui.groupBox_3);
  EXPECT_EQ(ui.layoutWidget->geometry(), QRect(11, 24, 261, 219));
  EXPECT_EQ(ui.gridLayout_5->contentsMargins(), QMargins(0, 0, 0, 0));
  const std::vector<std::tuple<QLabel*, const char*, QWidget*, bool>> rows = {
      {ui.YHomelabel_3, "白墨墨序", ui.whiteinkorder, true},   {ui.WMulPaslabel, "白墨次数", ui.WMulPassCBX, true},
      {ui.label_16, "光油次数", ui.VMulPassCBX, false},        {ui.label_18, "胶水次数", ui.GMulPassCBX, false},
      {ui.WMulPaslabel_2, "白墨百分比", ui.whiteper, true},    {ui.WMulPaslabel_5, "光油百分比", ui.varnishper, true},
      {ui.WMulPaslabel_6, "胶水百分比", ui.glueper, true},     {ui.WMulPaslabel_3, "截取", ui.cutdots, true}};
  // r is also the grid row, so the table order is the on-screen order, with labels in column 0 and
  // editors in column 1.
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const auto& [label, text, editor, width105] = rows[r];
    SCOPED_TRACE(text);
    EXPECT_EQ(label->text(), QString::fromUtf8(text));
    EXPECT_EQ(label->alignment(), kRight);
    EXPECT_EQ(ui.gridLayout_5->itemAtPosition(r, 0)->widget(), label);
    EXPECT_EQ(ui.gridLayout_5->itemAtPosition(r, 1)->widget(), editor);
    // Two labels, the varnish and glue counts, have no fixed width. Their minimum is 0 and their
    // maximum is QWIDGETSIZE_MAX, Qt's value for no limit.
    EXPECT_EQ(label->minimumWidth(), width105 ? 105 : 0);
    EXPECT_EQ(label->maximumWidth(), width105 ? 105 : QWIDGETSIZE_MAX);
  }
  // At most six characters, of any kind.
  EXPECT_EQ(ui.whiteinkorder->maxLength(), 6);
  // Seven characters are typed and six kept. The Y is cut by the length limit, while ? and x pass
  // because no validator is set.
  QTest::keyClicks(ui.whiteinkorder, "WNG?x9Y");
  EXPECT_EQ(ui.whiteinkorder->text(), "WNG?x9");

  // This button sits at a fixed rectangle below the grid and keeps the text "PushButton" the form
  // gives it; it contains no Chinese, so the English check expects it unchanged.
  EXPECT_EQ(ui.pushButton_12->parentWidget(), ui.groupBox_3);
  EXPECT_EQ(ui.pushButton_12->geometry(), QRect(30, 260, 93, 28));
  EXPECT_EQ(ui.pushButton_12->text(), "PushButton");
}

TEST_F(SetupForm, MoisturisingAndPrintCleanGroupsAsBuilt) {
  EXPECT_EQ(ui.groupBox_12->title(), QString::fromUtf8("自动保湿功能"));
  EXPECT_EQ(ui.groupBox_13->title(), QString::fromUtf8("打印清洗功能"));
  for (QGroupBox* g : {ui.groupBox_12, ui.groupBox_13}) {
    EXPECT_EQ(g->minimumWidth(), 300);
    EXPECT_EQ(g->maximumWidth(), 300);
  }
  // Both groups place their grids on layout widgets at fixed rectangles inside groups fixed at 300
  // wide.
  EXPECT_EQ(ui.layoutWidget_2->geometry(), QRect(10, 20, 281, 98));
  EXPECT_EQ(ui.gridLayoutWidget->geometry(), QRect(15, 20, 271, 80));
  EXPECT_EQ(ui.gridLayout_10->contentsMargins(), QMargins(0, 0, 0, 0));
  EXPECT_EQ(ui.gridLayout_16->contentsMargins(), QMargins(0, 0, 0, 0));
  // Cells: (grid, row, column, widget, text or field value).
  const std::vector<std::tuple<QGridLayout*, int, int, QWidget*, const char*>> cells = {
      {ui.gridLayout_10, 0, 0, ui.Moisturizinglabel, "自动保湿      "},
      {ui.gridLayout_10, 0, 1, ui.MoisturizingCBX, "关闭"},
      {ui.gridLayout_10, 1, 0, ui.label_24, "保湿抽墨时间"},
      {ui.gridLayout_10, 1, 1, ui.DrawInklineEdit, "2000"},
      {ui.gridLayout_10, 1, 2, ui.label_26, "ms"},
      {ui.gridLayout_10, 2, 0, ui.label_25, "保湿间隔时间"},
      {ui.gridLayout_10, 2, 1, ui.MoisturizinglineEdit, "6"},
      {ui.gridLayout_10, 2, 2, ui.label_27, "h"},
      {ui.gridLayout_16, 0, 0, ui.label_29, "打印中自动清洗"},
      {ui.gridLayout_16, 0, 1, ui.printcleanBox, "关闭"},
      {ui.gridLayout_16, 1, 0, ui.label_30, "清洗间隔时间"},
      {ui.gridLayout_16, 1, 1, ui.cleantimeEdit, "1"},
      {ui.gridLayout_16, 1, 2, ui.timeBox, "S"},
  };
  // Each cell's widget is read by its own kind: a label's text, a line edit's content or a combo
  // box's current item. For each widget only one of the three casts succeeds.
  for (const auto& [grid, r, c, w, text] : cells) {
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_EQ(grid->itemAtPosition(r, c)->widget(), w);
    QString shown;
    if (auto* l = qobject_cast<QLabel*>(w)) shown = l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) shown = e->text();
    if (auto* b = qobject_cast<QComboBox*>(w)) shown = b->currentText();
    // Texts are compared exactly, trailing spaces included, so the padding after the moisturising
    // label's text has to stay.
    EXPECT_EQ(shown, QString::fromUtf8(text));
  }
  EXPECT_EQ(ui.Moisturizinglabel->alignment(), kRight);
  EXPECT_EQ(ui.Moisturizinglabel->layoutDirection(), Qt::LeftToRight);
  // Unlike Moisturizinglabel, which aligns right, label_24 aligns left.
  EXPECT_EQ(ui.label_24->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
  EXPECT_EQ(ui.Moisturizinglabel->minimumWidth(), 105);
  EXPECT_EQ(ui.Moisturizinglabel->maximumWidth(), 105);
  EXPECT_EQ(ui.label_24->maximumWidth(), 105);
  EXPECT_EQ(ui.label_25->minimumWidth(), 105);
  // label_25 has a minimum of 105 but no maximum, while label_24 has only the maximum.
  EXPECT_EQ(ui.label_25->maximumWidth(), QWIDGETSIZE_MAX);
  EXPECT_EQ(ui.DrawInklineEdit->maximumWidth(), 125);
  EXPECT_EQ(ui.MoisturizinglineEdit->minimumWidth(), 125);
  EXPECT_EQ(ui.MoisturizinglineEdit->maximumWidth(), 125);
  EXPECT_EQ(ui.label_26->minimumWidth(), 20);
  EXPECT_EQ(ui.timeBox->maximumWidth(), 40);
  // The form validates nothing: the dialog adds the number validators.
  for (QLineEdit* e : {ui.DrawInklineEdit, ui.MoisturizinglineEdit, ui.cleantimeEdit}) EXPECT_EQ(e->validator(), nullptr);

  // These buttons are children of their group boxes, outside the grids, at the fixed rectangles
  // listed.
  const std::vector<std::tuple<QPushButton*, QGroupBox*, QRect, const char*>> buttons = {
      {ui.pushButton_10, ui.groupBox_12, QRect(100, 120, 93, 28), "保存"},
      {ui.savaprintcleanBtn, ui.groupBox_13, QRect(110, 110, 93, 28), "保存"},
      {ui.pushButton_11, ui.groupBox_13, QRect(220, 110, 93, 28), "测试"}};
  for (const auto& [b, group, geometry, text] : buttons) {
    EXPECT_EQ(b->parentWidget(), group);
    EXPECT_EQ(b->geometry(), geometry);
    EXPECT_EQ(b->text(), QString::fromUtf8(text));
  }
}

TEST_F(SetupForm, IpPageKeepsItsFixedGroupAndEqualButtons) {
  // page_3 has no layout and the group sits directly on it, so resizing the dialog does not move
  // the group, as the size loop below checks.
  EXPECT_EQ(ui.groupBox->parentWidget(), ui.page_3);
  EXPECT_EQ(ui.page_3->layout(), nullptr);
  EXPECT_TRUE(ui.groupBox->title().isEmpty());
  // Creation order, which the keyboard focus follows: the local address
  // before the printer's.
  QStringList order;
  // children() lists in creation order and also contains the grid and box layouts, which
  // isWidgetType filters out.
  for (QObject* o : ui.groupBox->children())
    if (o->isWidgetType()) order << o->objectName();
  EXPECT_EQ(order, (QStringList{"label_13", "editIp", "editPIp", "label_14", "pushButton_2", "netcheckbtn",
                                "pushButton_3"}));
  // On screen the printer's address is in row 0 and the local one in row 1, the reverse of the
  // creation order above, so focus order and row order differ.
  EXPECT_EQ(GridCell(ui.gridLayout_4, ItemOf(ui.gridLayout_4, ui.label_13)), std::make_pair(0, 0));
  EXPECT_EQ(GridCell(ui.gridLayout_4, ItemOf(ui.gridLayout_4, ui.editPIp)), std::make_pair(0, 1));
  EXPECT_EQ(GridCell(ui.gridLayout_4, ItemOf(ui.gridLayout_4, ui.label_14)), std::make_pair(1, 0));
  EXPECT_EQ(GridCell(ui.gridLayout_4, ItemOf(ui.gridLayout_4, ui.editIp)), std::make_pair(1, 1));
  for (QLabel* l : {ui.label_13, ui.label_14}) {
    EXPECT_EQ(l->minimumWidth(), 90);
    EXPECT_EQ(l->alignment(), kRight);
  }
  EXPECT_EQ(ui.label_13->text(), QString::fromUtf8("打印机IP:"));
  EXPECT_EQ(ui.label_14->text(), QString::fromUtf8("本机IP:"));
  for (QLineEdit* e : {ui.editIp, ui.editPIp}) {
    // className reports QIPLineEdit only when that class has its own meta-object; otherwise it
    // reports its base's name and the check fails.
    EXPECT_STREQ(e->metaObject()->className(), "QIPLineEdit");
    EXPECT_TRUE(e->text().isEmpty());
    EXPECT_TRUE(e->inputMask().isEmpty());
  }
  for (QPushButton* b : {ui.pushButton_2, ui.netcheckbtn, ui.pushButton_3}) EXPECT_TRUE(b->autoDefault());
  EXPECT_EQ(ui.pushButton_2->minimumWidth(), 121);
  EXPECT_EQ(ui.pushButton_3->minimumWidth(), 121);
  EXPECT_EQ(ui.verticalLayout->indexOf(ui.pushButton_3), 2);
  EXPECT_EQ(ui.horizontalLayout_8->stretch(0), 1);
  EXPECT_EQ(ui.horizontalLayout_8->stretch(1), 1);

  // Equal stretch shares the row evenly; an odd pixel left over goes to one.
  ShowPage(6);
  EXPECT_LE(std::abs(ui.pushButton_2->width() - ui.netcheckbtn->width()), 1);
  // ShowPage(6) brings up page_3, the IP page. At the form's size and at a larger and a smaller
  // one, the group keeps the same rectangle, since no layout on page_3 repositions it.
  for (const QSize& size : {QSize(1027, 647), QSize(1600, 900), QSize(800, 500)}) {
    dlg.resize(size);
    QApplication::processEvents();
    EXPECT_EQ(ui.groupBox->geometry(), QRect(230, 90, 301, 201)) << size.width();
  }
}

TEST_F(SetupForm, VendorPageFrameAndFirstGroups) {
  EXPECT_EQ(ui.horizontalLayout_22->indexOf(ui.scrollArea), 0);
  // The scroll area resizes its contents widget to the viewport, and the dialog's style sheet
  // paints exactly this contents widget white.
  EXPECT_EQ(ui.scrollArea->widget(), ui.scrollAreaWidgetContents);
  EXPECT_EQ(ui.scrollArea->frameShape(), QFrame::StyledPanel);
  EXPECT_EQ(ui.scrollArea->frameShadow(), QFrame::Raised);
  EXPECT_EQ(ui.scrollArea->lineWidth(), 0);
  EXPECT_TRUE(ui.scrollArea->widgetResizable());
  EXPECT_EQ(ui.verticalLayout_14->itemAt(0)->layout(), ui.horizontalLayout_23);
  EXPECT_EQ(ui.verticalLayout_14->itemAt(1)->widget(), ui.groupBox_NewPara);
  EXPECT_EQ(ui.horizontalLayout_23->itemAt(0)->layout(), ui.formLayout);

  // Rows 0 and 2 of the form layout hold the groups. Row 1 is empty in both roles, as the two
  // nullptr checks below show.
  const std::vector<std::tuple<int, QFormLayout::ItemRole, QObject*>> cells = {
      {0, QFormLayout::LabelRole, ui.groupBox_2},
      {0, QFormLayout::FieldRole, ui.horizontalLayout_26},
      {2, QFormLayout::LabelRole, ui.groupBox_4},
      {2, QFormLayout::FieldRole, ui.groupBox_PrintMode}};
  for (const auto& [row, role, what] : cells) {
    QLayoutItem* item = ui.formLayout->itemAt(row, role);
    ASSERT_NE(item, nullptr) << row;
    // A field role may hold a layout: row 0's field is horizontalLayout_26, which places the UV
    // mode and external device groups side by side.
    EXPECT_TRUE(item->widget() == what || item->layout() == what) << row;
  }
  EXPECT_EQ(ui.formLayout->itemAt(1, QFormLayout::LabelRole), nullptr);
  EXPECT_EQ(ui.formLayout->itemAt(1, QFormLayout::FieldRole), nullptr);
  EXPECT_EQ(ui.horizontalLayout_26->indexOf(ui.groupBox_UVMode), 0);
  EXPECT_EQ(ui.horizontalLayout_26->indexOf(ui.groupBox_ExternalSetting), 1);

  const std::vector<std::pair<QGroupBox*, const char*>> titles = {
      {ui.groupBox_2, "更改端口"},       {ui.groupBox_4, "机器参数设置"},       {ui.groupBox_PrintMode, "驱动设置"},
      {ui.groupBox_UVMode, "UV灯模式设置"}, {ui.groupBox_ExternalSetting, "外接设备设置"}, {ui.groupBox_NewPara, "参数设置"}};
  for (const auto& [g, t] : titles) EXPECT_EQ(g->title(), QString::fromUtf8(t));
  EXPECT_EQ(ui.groupBox_UVMode->maximumWidth(), 300);
  EXPECT_EQ(ui.groupBox_UVMode->minimumSize(), QSize(0, 0));
  EXPECT_EQ(ui.groupBox_ExternalSetting->maximumWidth(), 350);
  // The external group has no layout. Its row sits on horizontalLayoutWidget_2 at a fixed
  // rectangle, holding label, combo box and button in that order.
  EXPECT_EQ(ui.groupBox_ExternalSetting->layout(), nullptr);
  EXPECT_EQ(ui.horizontalLayoutWidget_2->geometry(), QRect(10, 30, 331, 81));
  EXPECT_EQ(ui.horizontalLayout_27->contentsMargins(), QMargins(0, 0, 0, 0));
  QStringList relayRow;
  for (int i = 0; i < ui.horizontalLayout_27->count(); ++i)
    relayRow << ui.horizontalLayout_27->itemAt(i)->widget()->objectName();
  EXPECT_EQ(relayRow, (QStringList{"label_28", "comboBox", "ExternalSettingBtn"}));

  const std::vector<std::pair<QLabel*, const char*>> rightLabels = {
      {ui.label_17, "TCP/IP网址:"}, {ui.label_19, "端口号:"}, {ui.label_PrintMode, "双头4色加白"},
      {ui.label_UVMode, "UV灯模式"}};
  for (const auto& [l, t] : rightLabels) {
    EXPECT_EQ(l->text(), QString::fromUtf8(t));
    EXPECT_EQ(l->alignment(), kRight);
  }
  EXPECT_EQ(ui.label_28->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
  EXPECT_STREQ(ui.lineIpEdit->metaObject()->className(), "QIPLineEdit");
  EXPECT_EQ(ui.lineIpEdit->parentWidget(), ui.groupBox_2);
  // The port field has no validator, mask or length limit of its own in the form.
  EXPECT_EQ(ui.linePortEdit->validator(), nullptr);
  EXPECT_TRUE(ui.linePortEdit->inputMask().isEmpty());
  EXPECT_EQ(ui.linePortEdit->maxLength(), 32767);
  EXPECT_EQ(ui.pushportButton->minimumSize(), QSize(100, 30));
  EXPECT_EQ(ui.pushportButton->maximumSize(), QSize(100, 30));
  // The apply button's row spans both columns of the port grid.
  EXPECT_EQ(GridCell(ui.gridLayout_7, ui.horizontalLayout_15), std::make_pair(2, 0));
  // The spanning item fills column 1 too, so itemAtPosition there returns the same layout.
  EXPECT_EQ(ui.gridLayout_7->itemAtPosition(2, 1)->layout(), ui.horizontalLayout_15);
  EXPECT_EQ(ui.horizontalLayout_15->indexOf(ui.pushportButton), 1);
  EXPECT_EQ(ui.horizontalLayout_21->indexOf(ui.savemax), 1);
  EXPECT_EQ(ui.savemax->text(), QString::fromUtf8("保存最大机器长度"));
}

// With the groups the dialog hides while the vendor mode is locked hidden,
// the page holds only the port group and needs no scroll bar.
TEST_F(SetupForm, LockedVendorPageNeedsNoScrollBar) {
  // static_cast gives the initializer list a single element type. Hiding before ShowPage means the
  // first layout pass already runs without these groups.
  for (QWidget* w : {static_cast<QWidget*>(ui.groupBox_4), static_cast<QWidget*>(ui.groupBox_UVMode),
                     static_cast<QWidget*>(ui.groupBox_PrintMode), static_cast<QWidget*>(ui.groupBox_ExternalSetting),
                     static_cast<QWidget*>(ui.groupBox_NewPara)})
    w->hide();
  // Index 7 is page_4, the vendor page with the scroll area.
  ShowPage(7);
  EXPECT_TRUE(ui.groupBox_2->isVisible());
  EXPECT_FALSE(ui.scrollArea->verticalScrollBar()->isVisible());
  EXPECT_FALSE(ui.scrollArea->horizontalScrollBar()->isVisible());
  // The port button keeps its fixed 100x30 size once the other groups are gone.
  EXPECT_EQ(ui.pushportButton->size(), QSize(100, 30));
  EXPECT_LE(ui.groupBox_UVMode->maximumWidth(), 300);
}

struct SpinRange {
  const char* name;
  int minimum, maximum;
  // first defaults to minimum because minimum is initialised earlier. With three values, as in
  // {"spinBox_EmptyFreq", 1, 36}, first is 1, while the offset boxes pass 0 explicitly since their
  // minimum is -30000.
  int first = minimum;  // value the form leaves
};
TEST_F(SetupForm, SpinBoxesKeepTheirRanges) {
  const std::vector<SpinRange> spins = {
      {"spinBox_SpitFreq", 0, 15},       {"spinBox_SpitNum", 0, 100},         {"spinBox_SpitTime", 0, 5000},
      {"spinBox_SpitInterval", 0, 5000}, {"spinBox_EmptyFreq", 1, 36},        {"spinBox_EmptyBumber", 1, 1024},
      {"spinBox_PreSpitFreq", 0, 15},    {"spinBox_PreSpitNum", 0, 100},      {"spinBox_PreSpitTime", 0, 5000},
      {"spinBox_PreSpitInterval", 0, 5000}, {"spinBox_PreEmptyFreq", 1, 36},  {"spinBox_PreEmptyBumber", 1, 1024},
      {"spinBox_FpgaAccelDis", 0, 60},   {"spinBox_McuAccelDis", 0, 300},     {"spinBox_AccelDistance", 5, 30},
      {"spinBox_PapperSpeed", 50, 160},  {"spinBox_TransmissionRatio", 10, 5000},
      // the lamp position page
      {"spinBoxmove", 0, 1000},          {"spinBox_UVOffset", 0, 100},        {"spinBox_LOffset_Start", -30000, 30000, 0},
      {"spinBox_LOffset_End", -30000, 30000, 0}, {"spinBox_ROffset_Start", -30000, 30000, 0},
      {"spinBox_ROffset_End", -30000, 30000, 0}};
  for (const SpinRange& s : spins) {
    SCOPED_TRACE(s.name);
    auto* box = NamedChild<QSpinBox>(&dlg, s.name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->value(), s.first);
    EXPECT_EQ(box->singleStep(), 1);
    EXPECT_TRUE(box->prefix().isEmpty());
    EXPECT_TRUE(box->suffix().isEmpty());
    // One past each end clamps to that end, and the final setValue confirms the maximum itself can
    // be reached.
    box->setValue(s.maximum + 1);
    EXPECT_EQ(box->value(), s.maximum);
    box->setValue(s.minimum - 1);
    EXPECT_EQ(box->value(), s.minimum);
    box->setValue(s.maximum);
    EXPECT_EQ(box->value(), s.maximum);
  }
  // Typed past the range: 16 is no spit frequency, 0 no empty-spit count.
  for (const auto& [box, typed] : std::vector<std::pair<QSpinBox*, const char*>>{
           {ui.spinBox_SpitFreq, "16"}, {ui.spinBox_EmptyBumber, "0"}, {ui.spinBox_PapperSpeed, "200"}}) {
    // Starting from the minimum gives a known text for selectAll to replace.
    box->setValue(box->minimum());
    box->selectAll();
    // Keys go through the box's own validation. The checks below require only that the value stays
    // within the range and that the shown text is not the typed string.
    QTest::keyClicks(box, typed);
    // Enter ends the edit, so the box commits whatever text it accepted.
    QTest::keyClick(box, Qt::Key_Enter);
    EXPECT_LE(box->value(), box->maximum()) << typed;
    EXPECT_GE(box->value(), box->minimum()) << typed;
    EXPECT_NE(box->text(), typed);
  }

  for (QDoubleSpinBox* d : {ui.ObjDisSpinBox, ui.measureDisSpinBox_2}) {
    SCOPED_TRACE(d->objectName().toStdString());
    EXPECT_EQ(d->decimals(), 2);
    EXPECT_EQ(d->minimum(), 0.0);
    EXPECT_EQ(d->maximum(), 9999.0);
    EXPECT_EQ(d->value(), 50.0);
    EXPECT_EQ(d->text(), "50.00");
    EXPECT_EQ(d->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    EXPECT_EQ(d->minimumSize(), QSize(100, 26));
    EXPECT_EQ(d->maximumSize(), QSize(100, 26));
    // 12345.678 clamps to 9999, and the text shows it with two decimals, as "9999.00".
    d->setValue(12345.678);
    EXPECT_EQ(d->text(), "9999.00");
  }
  for (QLabel* l : {ui.label_51, ui.label_52}) {
    EXPECT_EQ(l->minimumSize(), QSize(120, 26));
    EXPECT_EQ(l->maximumSize(), QSize(120, 26));
    EXPECT_EQ(l->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(l->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
  }
  EXPECT_EQ(ui.stepAlignPatternButton->minimumSize(), QSize(100, 26));
  // The step alignment button may grow in width but keeps a height of 26; the calculate button is
  // fixed in both directions.
  EXPECT_EQ(ui.stepAlignPatternButton->maximumSize(), QSize(QWIDGETSIZE_MAX, 26));
  EXPECT_TRUE(ui.stepAlignPatternButton->toolTip().isEmpty());
  EXPECT_EQ(ui.calcDisButton->minimumSize(), QSize(100, 26));
  EXPECT_EQ(ui.calcDisButton->maximumSize(), QSize(100, 26));
  for (QPushButton* b : {ui.stepAlignPatternButton, ui.calcDisButton})
    EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(SetupForm, ParameterGroupsHoldBothSetsOfRows) {
  EXPECT_EQ(ui.horizontalLayout_25->itemAt(0)->layout(), ui.horizontalLayout_36);
  QStringList groups;
  for (int i = 0; i < ui.horizontalLayout_36->count(); ++i)
    groups << ui.horizontalLayout_36->itemAt(i)->widget()->objectName();
  // The groups run left to right: cleaning spit, pre-print spit, carriage acceleration, paper
  // feed.
  EXPECT_EQ(groups, (QStringList{"groupBox_10", "groupBox_9", "groupBox_8", "groupBox_11"}));
  const std::vector<std::pair<QGroupBox*, const char*>> titles = {
      {ui.groupBox_10, "自动清洗闪喷设置"}, {ui.groupBox_9, "打印前闪喷设置"}, {ui.groupBox_8, "小车加减速"},
      {ui.groupBox_11, "走纸设置"}};
  for (const auto& [g, t] : titles) EXPECT_EQ(g->title(), QString::fromUtf8(t));

  // (grid, row, label, label text, editor): old, new and shared rows alike.
  const std::vector<std::tuple<QGridLayout*, int, const char*, const char*, const char*>> rows = {
      {ui.gridLayout_12, 0, "label_31", "高效模式开关", "comboBoxNewSpitSwitch"},
      {ui.gridLayout_12, 1, "label_32", "闪喷频率(K)", "spinBox_SpitFreq"},
      {ui.gridLayout_12, 2, "label_33", "闪喷次数", "spinBox_SpitNum"},
      {ui.gridLayout_12, 3, "label_35", "闪喷时间(ms)", "spinBox_SpitTime"},
      {ui.gridLayout_12, 4, "label_34", "闪喷间隔(ms)", "spinBox_SpitInterval"},
      {ui.gridLayout_12, 5, "label_45", "空闪频率(K)", "spinBox_EmptyFreq"},
      {ui.gridLayout_12, 6, "label_46", "空闪次数", "spinBox_EmptyBumber"},
      {ui.gridLayout_12, 7, "label_47", "闪喷模式", "comboBox_SpitType"},
      {ui.gridLayout_13, 0, "label_36", "高效模式开关", "comboBoxNewPreSpitSwitch"},
      {ui.gridLayout_13, 1, "label_37", "闪喷频率(K)", "spinBox_PreSpitFreq"},
      {ui.gridLayout_13, 2, "label_38", "闪喷次数", "spinBox_PreSpitNum"},
      {ui.gridLayout_13, 3, "label_39", "闪喷时间(ms)", "spinBox_PreSpitTime"},
      {ui.gridLayout_13, 4, "label_40", "闪喷间隔(ms)", "spinBox_PreSpitInterval"},
      {ui.gridLayout_13, 5, "label_50", "空闪频率(K)", "spinBox_PreEmptyFreq"},
      {ui.gridLayout_13, 6, "label_49", "空闪次数", "spinBox_PreEmptyBumber"},
      {ui.gridLayout_14, 0, "label_42", "加减速距离细调(mm)", "spinBox_FpgaAccelDis"},
      {ui.gridLayout_14, 1, "label_41", "默认加减速距离(mm)", "spinBox_McuAccelDis"},
      {ui.gridLayout_15, 0, "label_48", "加速距离(mm)", "spinBox_AccelDistance"},
      {ui.gridLayout_15, 1, "label_44", "走纸速度(mm/s)", "spinBox_PapperSpeed"},
      {ui.gridLayout_15, 2, "label_43", "传动比", "spinBox_TransmissionRatio"},
      {ui.gridLayout_15, 3, "label_51", "目标距离(mm)", "ObjDisSpinBox"},
      {ui.gridLayout_15, 4, "label_52", "测量距离(mm)", "measureDisSpinBox_2"},
  };
  for (const auto& [grid, r, label, text, editor] : rows) {
    SCOPED_TRACE(label);
    // Labels sit in column 0 and editors in column 1; itemAtPosition gives the widget item of each
    // cell.
    auto* l = qobject_cast<QLabel*>(grid->itemAtPosition(r, 0)->widget());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->objectName(), label);
    EXPECT_EQ(l->text(), QString::fromUtf8(text));
    EXPECT_EQ(l->alignment(), kRight);
    QWidget* e = grid->itemAtPosition(r, 1)->widget();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->objectName(), editor);
    // isHidden and isEnabled read the form's own settings, since the dialog is not shown.
    EXPECT_FALSE(e->isHidden());
    EXPECT_TRUE(e->isEnabled());
  }
  // Row 5 of the paper-feed grid holds the two buttons instead of a label and an editor.
  EXPECT_EQ(ui.gridLayout_15->itemAtPosition(5, 0)->widget(), ui.stepAlignPatternButton);
  EXPECT_EQ(ui.gridLayout_15->itemAtPosition(5, 1)->widget(), ui.calcDisButton);
  EXPECT_EQ(ui.stepAlignPatternButton->text(), QString::fromUtf8("步进校准"));
  EXPECT_EQ(ui.calcDisButton->text(), QString::fromUtf8("计算"));
  // Spacers close the two spit grids: row 8 of the cleaning grid after its eight rows, and row 7
  // of the pre-print grid after its seven.
  EXPECT_NE(ui.gridLayout_12->itemAtPosition(8, 0)->spacerItem(), nullptr);
  EXPECT_NE(ui.gridLayout_13->itemAtPosition(7, 1)->spacerItem(), nullptr);
}

TEST_F(SetupForm, ParameterButtonsShareTheRowEvenly) {
  const std::vector<std::pair<QPushButton*, const char*>> buttons = {
      {ui.pushButton_importNewPara, "导入文件"}, {ui.pushButton_ExportNewPara, "导出文件"},
      {ui.pushButton_ReadNewPara, "读取"},       {ui.pushButton_SaveNewPara, "保存"}};
  // The row has six items: a spacer at each end with stretch 2, and the four buttons between them
  // with stretch 1 each.
  ASSERT_EQ(ui.horizontalLayout_35->count(), 6);
  const int stretch[] = {2, 1, 1, 1, 1, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ui.horizontalLayout_35->stretch(i), stretch[i]) << i;
  for (int i = 0; i < 4; ++i) {
    // itemAt(i + 1) skips the leading spacer.
    EXPECT_EQ(ui.horizontalLayout_35->itemAt(i + 1)->widget(), buttons[i].first);
    EXPECT_EQ(buttons[i].first->text(), QString::fromUtf8(buttons[i].second));
  }
  // Index 7 is the vendor page that holds the parameter group.
  ShowPage(7);
  // The dialog is widened from the form's 1027 up to 1900, and each width gets its own layout pass
  // before the gaps are read.
  for (int width : {1027, 1400, 1900}) {
    dlg.resize(width, 647);
    QApplication::processEvents();
    const QRect row = ui.horizontalLayout_35->geometry();
    // These are the gaps from the row's left edge to the first button and from the last button to
    // the right edge. The two end spacers share stretch 2, so the gaps must match at every width.
    const int left = ui.pushButton_importNewPara->geometry().left() - row.left();
    const int right = row.right() - ui.pushButton_SaveNewPara->geometry().right();
    // Equal shares, up to the odd pixels the layout hands out one by one.
    for (const auto& b : buttons) EXPECT_LE(std::abs(b.first->width() - ui.pushButton_importNewPara->width()), 1) << width;
    EXPECT_EQ(left, right) << width;
  }
}

TEST_F(SetupForm, LampPositionPageAsBuilt) {
  EXPECT_EQ(ui.page_5->layout(), nullptr);
  EXPECT_EQ(ui.layoutWidget1->geometry(), QRect(10, 20, 967, 521));
  EXPECT_EQ(ui.horizontalLayout_7->contentsMargins(), QMargins(0, 0, 0, 0));
  // Each entry pairs a layout with the stretch of each of its items in order.
  const std::vector<std::pair<QBoxLayout*, std::vector<int>>> stretches = {
      {ui.horizontalLayout_7, {2, 3, 2}},
      {ui.verticalLayout_2, {0, 1, 3, 3, 1, 0}},
      {ui.horizontalLayout_29, {0, 1, 1, 1, 0}},
      {ui.horizontalLayout_17, {1, 1, 1}}};
  for (const auto& [layout, want] : stretches) {
    // The count is asserted first, so want[i] stays in range in the inner loop.
    ASSERT_EQ(layout->count(), static_cast<int>(want.size())) << layout->objectName().toStdString();
    for (int i = 0; i < layout->count(); ++i) EXPECT_EQ(layout->stretch(i), want[i]);
  }
  QStringList column;
  // Only items 1 to 4 of the column are read as widgets: the three unnamed groups and the file
  // group.
  for (int i = 1; i <= 4; ++i) column << ui.verticalLayout_2->itemAt(i)->widget()->objectName();
  EXPECT_EQ(column, (QStringList{"groupBox_5", "groupBox_6", "groupBox_7", "cfggroupBox_2"}));
  for (QGroupBox* g : {ui.groupBox_5, ui.groupBox_6, ui.groupBox_7}) EXPECT_TRUE(g->title().isEmpty());
  EXPECT_EQ(ui.cfggroupBox_2->title(), QString::fromUtf8("配置文件"));
  EXPECT_EQ(ui.spinBoxmove->minimumSize(), QSize(80, 30));
  for (QSpinBox* box : {ui.spinBox_LOffset_Start, ui.spinBox_LOffset_End, ui.spinBox_ROffset_Start,
                        ui.spinBox_ROffset_End}) {
    // The four offset boxes are fixed at 100 wide; the move box has only a minimum size.
    EXPECT_EQ(box->minimumWidth(), 100);
    EXPECT_EQ(box->maximumWidth(), 100);
  }

  // (layout, row, column, button, text): the offset buttons repeat the texts
  // of the position buttons.
  const std::vector<std::tuple<QGridLayout*, int, int, QPushButton*, const char*>> grid = {
      {ui.gridLayout_3, 0, 0, ui.pushButton, "保存左灯开始位置"},
      {ui.gridLayout_3, 0, 1, ui.pushButton_4, "保存右灯开始位置"},
      {ui.gridLayout_3, 1, 0, ui.pushButton_5, "保存左灯结束位置"},
      {ui.gridLayout_3, 1, 1, ui.pushButton_6, "保存右灯结束位置"},
      {ui.gridLayout_3, 2, 0, ui.pushButton_7, "左灯闪烁"},
      {ui.gridLayout_3, 2, 1, ui.pushButton_8, "右灯闪烁"},
      {ui.gridLayout_9, 0, 0, ui.importcfgpushButton_2, "导入配置文件"},
      {ui.gridLayout_9, 0, 1, ui.exportcfgpushButton_2, "导出配置文件"}};
  for (const auto& [g, r, c, b, text] : grid) {
    EXPECT_EQ(g->itemAtPosition(r, c)->widget(), b) << text;
    EXPECT_EQ(b->text(), QString::fromUtf8(text));
  }
  const std::vector<std::pair<QPushButton*, const char*>> listed = {
      {ui.pushButton_15, "左移"}, {ui.pushButton_16, "右移"}, {ui.pushButton_17, "回仓"},
      {ui.pushButton_UVOffset, "保存延时距离"}, {ui.pushButton_LOffset_Start, "保存左灯开始位置"},
      {ui.pushButton_LOffset_End, "保存左灯结束位置"}, {ui.pushButton_ROffset_Start, "保存右灯开始位置"},
      {ui.pushButton_ROffset_End, "保存右灯结束位置"}, {ui.pushButton_Reset, "参数重置"},
      {ui.pushButton_9, "读取灯的位置 "}};
  for (const auto& [b, text] : listed) EXPECT_EQ(b->text(), QString::fromUtf8(text));
  for (int i = 0; i < 4; ++i) {
    QLabel* l = qobject_cast<QLabel*>(ui.gridLayout_8->itemAtPosition(i, 0)->widget());
    ASSERT_NE(l, nullptr);
    // The four offset labels run from label_20 to label_23 down column 0, so row i holds label_(20
    // + i).
    EXPECT_EQ(l->objectName(), QString("label_%1").arg(20 + i));
  }
  EXPECT_EQ(ui.gridLayout_8->itemAtPosition(0, 1)->widget(), ui.spinBox_LOffset_Start);
  EXPECT_EQ(ui.gridLayout_8->itemAtPosition(3, 1)->widget(), ui.spinBox_ROffset_End);
  EXPECT_EQ(ui.label_UVOffset->alignment(), kRight);
  EXPECT_EQ(ui.label_UVOffset->text(), QString::fromUtf8("延时距离(mm):"));
  // Each of the first three columns of the file button grid has a minimum width of 1.
  for (int c = 0; c < 3; ++c) EXPECT_EQ(ui.gridLayout_9->columnMinimumWidth(c), 1);
  for (QPushButton* b : {ui.importcfgpushButton_2, ui.exportcfgpushButton_2})
    EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
}

// Object names of the widgets the dialog's slots bind to by name: each must
// be on exactly one object inside the dialog (the embedded cleaning and
// masking pages included), or a slot would reach the wrong widget.
TEST_F(SetupForm, EveryBoundNameIsUnique) {
  // These names are listed as the dialog's slots spell them; each entry has to match exactly one
  // object.
  const char* const bound[] = {
      "UVR2LOpenpushButton", "UVR2LClosepushButton", "UVL2ROpenpushButton", "UVL2RClosepushButton",
      "UVDistancepushButton", "UVReadDispushButton", "saveadvancedpushButton", "voltagebasedoubleSpinBox",
      "importcfgpushButton", "exportcfgpushButton", "baseSetBtn", "advancSetBtn", "tmptureBtn", "cleanBtn",
      "shieldedOrificeBtn", "PrintEmptyCBX", "SwitchFlushCBX", "FlushPointsspinBox", "NullFlushSpacingspinBox",
      "ipsetBtn", "netcheckbtn", "pushButton_3", "pushButton_2", "ipsetBtn_2", "pushportButton", "whiteinkorder",
      "whiteper", "cutdots", "channelconf", "WMulPassCBX", "varnishper", "glueper", "ysame", "yhome", "savemax",
      "pushButton", "importcfgpushButton_2", "exportcfgpushButton_2", "pushButton_17", "pushButton_4",
      "pushButton_5", "pushButton_6", "pushButton_7", "pushButton_8", "pushButton_Reset", "pushButton_9",
      "pushButton_15", "pushButton_16", "UVOffsetcomboBox", "comboBox_UVMode", "spinBox_EmptyPass",
      "pushButton_UVOffset", "pushButton_LOffset_Start", "pushButton_LOffset_End", "pushButton_ROffset_Start",
      "pushButton_ROffset_End", "comboBox_PrintMode", "VMulPassCBX", "GMulPassCBX", "pushButton_ReadNewPara",
      "pushButton_SaveNewPara", "comboBox_SpitType", "pushButton_importNewPara", "pushButton_ExportNewPara",
      "stepAlignPatternButton", "calcDisButton", "comboBox", "MoisturizingCBX", "DrawInklineEdit",
      "MoisturizinglineEdit", "pushButton_10", "ExternalSettingBtn", "pushButton_11", "printcleanBox",
      "savaprintcleanBtn", "pushButton_12"};
  // findChildren with a name searches all descendants, so a second match anywhere, the embedded
  // pages included, gives 2 and fails.
  for (const char* name : bound) EXPECT_EQ(dlg.findChildren<QObject*>(name).size(), 1) << name;
}

// A dialog with a few slots named as the settings dialog names them, to see
// the binding by name: made last in the set-up, so filling the form runs
// none of them, and afterwards each reaches its widget.
class SlotRecorder : public QDialog {
  Q_OBJECT
 public:
  // Each slot appends one entry, so the list keeps the order in which the slots ran.
  QStringList calls;
 public slots:
  // Each slot follows the on_<objectName>_<signal> pattern that QMetaObject::connectSlotsByName
  // matches when setupUi binds the slots.
  void on_channelconf_currentIndexChanged(int i) { calls << QString("channelconf %1").arg(i); }
  void on_ysame_currentIndexChanged(int i) { calls << QString("ysame %1").arg(i); }
  void on_WMulPassCBX_currentIndexChanged(int i) { calls << QString("WMulPassCBX %1").arg(i); }
  void on_comboBox_SpitType_currentIndexChanged(int i) { calls << QString("comboBox_SpitType %1").arg(i); }
  // The object name is matched whole, so this slot belongs to the widget named comboBox, not
  // comboBox_SpitType; the single "comboBox 1" entry below checks that.
  void on_comboBox_currentIndexChanged(int i) { calls << QString("comboBox %1").arg(i); }
  void on_MoisturizingCBX_currentIndexChanged(int i) { calls << QString("MoisturizingCBX %1").arg(i); }
  // The line edit's textChanged(QString) signal fits this parameter, and the call below sets
  // "150".
  void on_DrawInklineEdit_textChanged(QString t) { calls << "DrawInklineEdit " + t; }
  void on_voltagebasedoubleSpinBox_valueChanged(double v) { calls << QString("voltage %1").arg(v); }
  void on_spinBox_EmptyPass_valueChanged(int v) { calls << QString("spinBox_EmptyPass %1").arg(v); }
  void on_whiteinkorder_editingFinished() { calls << "whiteinkorder"; }
  void on_pushButton_clicked() { calls << "pushButton"; }
  void on_baseSetBtn_clicked() { calls << "baseSetBtn"; }
  void on_pushButton_12_clicked() { calls << "pushButton_12"; }
  // No widget carries this name: the slot stays unbound.
  void on_noSuchWidget_clicked() { calls << "noSuchWidget"; }
};

TEST(SetupFormBinding, SlotsBoundByNameAfterTheFormIsFilled) {
  SlotRecorder d;
  Ui::SetupDlg form;
  form.setupUi(&d);
  // join puts any call that happened during set-up into the failure message.
  EXPECT_TRUE(d.calls.isEmpty()) << d.calls.join(", ").toStdString();
  // The start page is set without any slot reporting; the index is the same as the fixture
  // dialog's.
  EXPECT_EQ(form.stackedWidget->currentIndex(), 1);

  form.channelconf->setCurrentIndex(9);
  form.ysame->setCurrentIndex(1);
  // Index 9 is the last of the ten pass counts, 10Pass.
  form.WMulPassCBX->setCurrentIndex(9);
  // Index 5 is the last of the six spit types, "6".
  form.comboBox_SpitType->setCurrentIndex(5);
  form.comboBox->setCurrentIndex(1);
  form.MoisturizingCBX->setCurrentIndex(1);
  form.DrawInklineEdit->setText("150");
  // 512 lies inside 450..600 and is whole, so the slot reports it unchanged as "voltage 512".
  form.voltagebasedoubleSpinBox->setValue(512);
  // 120 exceeds the maximum of 99, so the slot receives the clamped value and 99 is recorded.
  form.spinBox_EmptyPass->setValue(120);
  // emit expands to nothing, and editingFinished is raised directly because no focus change
  // happens here.
  emit form.whiteinkorder->editingFinished();
  form.pushButton->click();
  form.baseSetBtn->click();
  form.pushButton_12->click();
  EXPECT_EQ(d.calls, (QStringList{"channelconf 9", "ysame 1", "WMulPassCBX 9", "comboBox_SpitType 5", "comboBox 1",
                                  "MoisturizingCBX 1", "DrawInklineEdit 150", "voltage 512", "spinBox_EmptyPass 99",
                                  "whiteinkorder", "pushButton", "baseSetBtn", "pushButton_12"}));
  // The slash key acts as a click on the basic settings button.
  d.show();
  // A shortcut's default context is its window, so the dialog has to be shown and active before
  // the key can reach it.
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  // Drops the calls from the first part so that only the shortcut's effect is counted.
  d.calls.clear();
  QTest::keyClick(&d, Qt::Key_Slash);
  // A shortcut clicks the button animated: the click lands a moment later.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !d.calls.isEmpty(); }, 60000));
  // Exactly one call: the key clicks the basic settings button once.
  EXPECT_EQ(d.calls, QStringList{"baseSetBtn"});
}

// Texts of every widget of the form's own pages, by object name: label and
// button texts, group titles, line edit contents, combo items.
std::map<QString, QStringList> FormTexts(const QDialog& d, const Ui::SetupDlg& form) {
  // Keys are object names, so the widgets of two separately built forms are paired by name, and
  // the window title goes under its own "(title)" key.
  std::map<QString, QStringList> texts;
  texts["(title)"] << d.windowTitle();
  for (QWidget* w : d.findChildren<QWidget*>()) {
    // The embedded cleaning and masking pages are left out, as in the combo box count.
    if (form.stackedWidgetPage4->isAncestorOf(w) || form.page->isAncestorOf(w)) continue;
    QStringList t;
    if (auto* l = qobject_cast<QLabel*>(w)) t << l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) t << b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) t << g->title();
    if (auto* c = qobject_cast<QComboBox*>(w)) t << Items(c);
    // A line edit whose parent is a combo box or spin box is that widget's own editor; skipping it
    // keeps its text from being counted as a separate field.
    if (auto* e = qobject_cast<QLineEdit*>(w); e && !qobject_cast<QComboBox*>(w->parentWidget()) &&
                                               !qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
      t << e->text();
    // Every widget of the matched kinds is entered even when its text is empty, because the list
    // then holds one empty string. Two widgets with the same object name would keep only the later
    // one.
    if (!t.isEmpty()) texts[w->objectName()] = t;
  }
  return texts;
}
// Counts a character as Chinese only when it lies in U+4E00 to U+9FFF, the CJK Unified Ideographs
// block. The full-width colon in "L Start Pos：" lies outside it, so that text passes as English.
bool HasChinese(const QString& s) {
  for (QChar c : s)
    if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
  return false;
}

TEST(SetupFormEnglish, EveryChineseTextHasItsEnglish) {
  // This form is built before the English object exists, and it supplies the Chinese source texts.
  QDialog zh;
  Ui::SetupDlg zhForm;
  zhForm.setupUi(&zh);
  const auto chinese = FormTexts(zh, zhForm);

  testgui::English english;
  QDialog en;
  Ui::SetupDlg form;
  form.setupUi(&en);
  const auto texts = FormTexts(en, form);
  // The sizes must match, and chinese.at(name) throws for a name found only in the English form;
  // gtest reports that throw as a failure.
  ASSERT_EQ(texts.size(), chinese.size());
  for (const auto& [name, list] : texts) {
    const QStringList& source = chinese.at(name);
    // Every list must keep its length in translation, so a combo box keeps its item count.
    ASSERT_EQ(list.size(), source.size()) << name.toStdString();
    for (int i = 0; i < list.size(); ++i) {
      // The hidden test button's "测试" is the one Chinese text without English.
      if (HasChinese(source[i]) && source[i] != QString::fromUtf8("测试"))
        EXPECT_FALSE(HasChinese(list[i])) << name.toStdString() << ": " << list[i].toStdString();
      else  // units, digits, pass counts and percentages read the same
        EXPECT_EQ(list[i], source[i]) << name.toStdString();
    }
  }

  // Exact translations for a sample of widgets, where "(title)" stands for the window title.
  const std::vector<std::pair<const char*, const char*>> exact = {
      {"(title)", "Setup"},
      {"baseSetBtn", "Basic Set"},
      {"advancSetBtn", "Advanced Set"},
      {"ipsetBtn", "IP Settings"},
      {"ipsetBtn_2", "Machine Set"},
      {"shieldedOrificeBtn", "DisNozzles"},
      {"tmptureBtn", "Temperature"},
      {"cleanBtn", "Clean Setup"},
      {"label_4", "H1:"},
      {"label_7", "H4:"},
      {"UVR2LOpenpushButton", "Save Open Delay R to L"},
      {"UVDistancepushButton", "Save Distance LR"},
      {"UVReadDispushButton", "Read Lamp Position"},
      {"pushButton_9", "Read Lamp position"},
      {"importcfgpushButton", "Import Config File"},
      {"cfggroupBox", "Config"},
      {"advancedgroupBox", "Advanced Set"},
      {"label_8", "Skip Blank"},
      {"WMulPaslabel_8", "Platform Reset"},
      {"YHomelabel", "Platform Reset"},
      {"label_15", "UV offset:"},
      {"label_9", "Print More"},
      {"voltagebaselabel", "S:1.000"},
      {"groupBox_3", "White Function"},
      {"WMulPaslabel_3", "Cutdots"},
      {"Moisturizinglabel", "Automatic "},
      {"label_24", "ink extraction time"},
      {"groupBox_13", "Print cleaning function"},
      {"pushButton_11", "测试"},
      {"label_13", "Printer IP"},
      {"label_14", "Local IP"},
      {"pushButton_2", "Applicate"},
      {"netcheckbtn", "Net Diagnosis"},
      {"pushButton_3", "Set IP address"},
      {"label_17", "TCP/IP:"},
      {"savemax", "Save Max Machine Length"},
      {"groupBox_PrintMode", "PrintDriver Setup"},
      {"label_PrintMode", "Dualhead 4C+W"},
      {"groupBox_UVMode", "UV Control Mode Setup"},
      {"label_28", "External relays"},
      {"groupBox_NewPara", "Para. Setup"},
      {"groupBox_9", "PreSpit  Setup"},
      {"label_41", "Defualt Acc and Dec Dis.(mm)"},
      {"label_44", "Feedpaper speed(mm/s)"},
      {"stepAlignPatternButton", "Step align"},
      {"pushButton_ReadNewPara", "Refresh"},
      {"pushButton_15", "Left"},
      {"pushButton_17", "Back"},
      {"pushButton_7", "Left Twinkle"},
      {"label_UVOffset", "Delay distance(mm):"},
      {"label_20", "L Start Pos："},
      {"label_23", "R End Pos："},
      {"pushButton_LOffset_Start", "Save L Start"},
      {"pushButton_Reset", "Reset"},
  };
  // value(0) takes the first text and gives an empty string for an empty list, while at() throws
  // for a name missing from the form.
  for (const auto& [name, text] : exact) EXPECT_EQ(texts.at(name).value(0), QString::fromUtf8(text)) << name;
  // Whole item lists, checked in order. timeBox, whiteper and VMulPassCBX show that units,
  // percentages and pass counts stay as they are.
  const std::vector<std::pair<const char*, QStringList>> items = {
      {"channelconf", {"Double C", "W_4C", "W_6C", "OneHeadW_4C", "2W_4C_1V", "1W_4C_2V", "G_W_C_V", "2G_1W_4C",
                       "W_C_C_V", "SIXC_CS", "Double C-180YDPI"}},
      {"SwitchFlushCBX", {"Close", "Open"}},
      {"yhome", {"Yes", "No"}},
      {"PrintEmptyCBX", {"Skip Blank", "No Skip"}},
      {"cutdots", {"Didn't Cut", "Keep 1/2", "Keep 1/4"}},
      {"MoisturizingCBX", {"close", "open"}},
      {"timeBox", {"S", "M", "H"}},
      {"comboBox_PrintMode", {"High resolution", "Low resolution"}},
      {"comboBox_UVMode", {"Mode 1", "Mode 2"}},
      {"comboBox", {"open", "close"}},
      {"comboBoxNewSpitSwitch", {"Yes", "No"}},
      {"whiteper", {"100%", "10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%", "90%"}},
      {"VMulPassCBX", {"1Pass", "2Pass", "3Pass", "4Pass", "5Pass"}}};
  for (const auto& [name, list] : items) EXPECT_EQ(texts.at(name), list) << name;
  // "/" has no English: the slash stays the shortcut.
  EXPECT_EQ(form.baseSetBtn->shortcut(), QKeySequence("/"));
  // The port button keeps its fixed 100x30 size with the English text.
  EXPECT_EQ(form.pushportButton->minimumSize(), QSize(100, 30));
  EXPECT_EQ(form.pushportButton->maximumSize(), QSize(100, 30));
}

}  // namespace

#include "setup_form_test.moc"
