// The page-based main dialog's form as uic builds it, set up on a plain main
// window: the window, the button strip and the three tabs, each widget's
// cell, range, first value and style properties, the creation (and so the
// keyboard focus) order, the binding of slots by name after the form is
// filled, and the Chinese and English texts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/gui/english.h"
#include "tests/support/gui/form_layout.h"
#include "tests/support/gui/named_child.h"
#include "ui_main_dialog.h"

namespace {
using testgui::NamedChild;

// The toolkit's default maximum widget width and height, so a size equal to it means no maximum
// was set.
constexpr int kUnlimited = 16777215;
const Qt::Alignment kLabelRight = Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Converts a UTF-8 literal to QString. Every Chinese text the tests compare goes through this.
QString U(const char* s) { return QString::fromUtf8(s); }

using testgui::Cell;
using testgui::CellOf;
using testgui::Items;
using testgui::One;

// The object names met on the window's keyboard focus chain from `start`,
// once round, keeping only the names asked for.
QStringList FocusOrder(QWidget* start, const QStringList& names) {
  // The chain is circular, so the do-while stops on coming back to start, and start itself is
  // checked first. Names not asked for are skipped, so the result gives only the relative order of
  // the listed widgets. A listed widget that is not on the chain is absent from the result, which
  // makes the caller's comparison fail.
  QStringList seen;
  QWidget* w = start;
  do {
    if (names.contains(w->objectName())) seen << w->objectName();
    w = w->nextInFocusChain();
  } while (w != start);
  return seen;
}

// The spacer items of a layout as (cell or index, size hint, policies).
struct SpacerAt {
  // For a grid layout this is the spacer's cell. For any other layout the row stays -1 and the
  // column holds the item's index.
  int row, column;
  QSize hint;
  QSizePolicy::Policy h, v;
};
std::vector<SpacerAt> Spacers(QLayout* layout) {
  std::vector<SpacerAt> out;
  auto* grid = qobject_cast<QGridLayout*>(layout);
  for (int i = 0; i < layout->count(); ++i) {
    QSpacerItem* s = layout->itemAt(i)->spacerItem();
    if (!s) continue;
    // rs and cs receive the spans only because getItemPosition needs them; they are discarded.
    int row = -1, column = i, rs, cs;
    if (grid) grid->getItemPosition(i, &row, &column, &rs, &cs);
    out.push_back({row, column, s->sizeHint(), s->sizePolicy().horizontalPolicy(),
                   s->sizePolicy().verticalPolicy()});
  }
  return out;
}
// The horizontal spacer shape most of the form's layouts use: 40 by 20, expanding across and
// minimum down.
bool IsPlainSpacer(const SpacerAt& s) {
  return s.hint == QSize(40, 20) && s.h == QSizePolicy::Expanding && s.v == QSizePolicy::Minimum;
}

// Each test gets a fresh window filled by setupUi. The form's widgets are children of win, and ui
// holds only pointers to them.
class MainDialogForm : public ::testing::Test {
 protected:
  void SetUp() override { ui.setupUi(&win); }
  QMainWindow win;
  Ui::MainDialog ui;
};

// setupUi names the window "MainDialog" only when its object name is empty. A name already given
// is kept.
TEST(MainDialogFormName, GivenOnlyWhenTheWindowHasNone) {
  for (const char* given : {"", "mine"}) {
    QMainWindow w;
    w.setObjectName(given);
    Ui::MainDialog form;
    form.setupUi(&w);
    // *given is the first character, so the empty name expects the default and "mine" expects
    // itself.
    EXPECT_EQ(w.objectName(), *given ? given : "MainDialog");
  }
}

TEST_F(MainDialogForm, WindowCentralLayoutTabsMenuAndStatusBar) {
  EXPECT_EQ(win.size(), QSize(1472, 823));
  EXPECT_EQ(win.maximumSize(), QSize(kUnlimited, kUnlimited));
  EXPECT_EQ(win.windowTitle(), "MainDialog");
  EXPECT_FALSE(win.isVisible());
  ASSERT_EQ(win.centralWidget(), ui.centralwidget);
  EXPECT_EQ(win.menuBar(), ui.menubar);
  EXPECT_EQ(win.statusBar(), ui.statusbar);
  EXPECT_EQ(ui.menubar->geometry(), QRect(0, 0, 1472, 26));
  EXPECT_TRUE(ui.menubar->actions().isEmpty());
  EXPECT_TRUE(ui.statusbar->currentMessage().isEmpty());

  // Top margin 0; the others, and every other layout's, the toolkit's own.
  QWidget refParent;
  QWidget refChild(&refParent);
  const QMargins defaults = (new QGridLayout(&refChild))->contentsMargins();
  ASSERT_EQ(ui.centralwidget->layout(), ui.verticalLayout_3);
  EXPECT_EQ(ui.verticalLayout_3->contentsMargins(),
            QMargins(defaults.left(), 0, defaults.right(), defaults.bottom()));
  EXPECT_EQ(ui.gridLayout->contentsMargins(), defaults);
  // The central layout holds exactly the button strip's widget and then the tabs' grid.
  ASSERT_EQ(ui.verticalLayout_3->count(), 2);
  EXPECT_EQ(ui.verticalLayout_3->itemAt(0)->widget(), ui.topLayerWidget);
  EXPECT_EQ(ui.verticalLayout_3->stretch(0), 0);
  EXPECT_EQ(ui.verticalLayout_3->itemAt(1)->layout(), ui.gridLayout_5);
  EXPECT_EQ(ui.topLayerWidget->layout(), ui.gridLayout);

  QTabWidget* tabs = ui.JobManagerWidget;
  EXPECT_EQ(CellOf(ui.gridLayout_5, tabs), One(0, 0));
  EXPECT_EQ(ui.gridLayout_5->count(), 1);
  EXPECT_EQ(tabs->parentWidget(), ui.centralwidget);
  EXPECT_EQ(tabs->sizePolicy(), QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));
  EXPECT_EQ(tabs->maximumSize(), QSize(kUnlimited, kUnlimited));
  EXPECT_EQ(tabs->font().family(), "Times New Roman");
  EXPECT_EQ(tabs->font().pointSize(), 9);
  // Expected pages in tab order: print settings, advanced settings, calibration.
  const std::vector<std::pair<QWidget*, const char*>> pages = {
      {ui.widget_2, "打印设置"}, {ui.widget, "高级设置"}, {ui.tab_3, "校准"}};
  ASSERT_EQ(tabs->count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tabs->widget(i), pages[i].first) << i;
    EXPECT_EQ(tabs->tabText(i), U(pages[i].second)) << i;
    EXPECT_EQ(pages[i].first->font().family(), "Times New Roman") << i;
  }
  // Index 1 means the window opens on the advanced-settings tab, not the first one.
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(ui.widget_2->sizePolicy(), QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));

  // The advanced tab: one inner tab holding the empty layout the advanced
  // page is later placed into, in row 1 with row 0 left empty.
  EXPECT_EQ(ui.widget->layout(), ui.gridLayout_4);
  // The inner tab widget has a single page holding the layout the advanced page is later added to.
  // That layout is still empty here.
  EXPECT_EQ(CellOf(ui.gridLayout_4, ui.advancedSettingTabWidget), One(0, 0));
  ASSERT_EQ(ui.advancedSettingTabWidget->count(), 1);
  EXPECT_EQ(ui.advancedSettingTabWidget->widget(0), ui.advanceSettingWidget);
  EXPECT_EQ(ui.advancedSettingTabWidget->tabText(0), U("高级设置"));
  EXPECT_EQ(ui.advancedSettingTabWidget->currentIndex(), 0);
  EXPECT_EQ(ui.advanceSettingWidget->layout(), ui.gridLayout_2);
  EXPECT_EQ(CellOf(ui.gridLayout_2, ui.advanceSettigLayout), One(1, 0));
  EXPECT_EQ(ui.gridLayout_2->count(), 1);
  EXPECT_EQ(ui.advanceSettigLayout->count(), 0);

  for (QWidget* w : win.findChildren<QWidget*>()) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

// The layout's item order follows creation order, so itemAt(i) is checked against strip[i]. The
// grid columns run in a different order from this list.
TEST_F(MainDialogForm, ButtonStripCellsSizesAndOrder) {
  enum Kind { kWindow, kBig, kLabel };
  struct Strip {
    const char* name;
    int row, column;
    Kind kind;
    const char* text;
  };
  // Creation order, which is the strip's focus order.
  const std::vector<Strip> strip = {
      {"smallWidgetButton", 0, 9, kWindow, ""},     {"bigWidgetButton", 0, 10, kWindow, ""},
      {"rightMoveButton", 1, 2, kBig, "右移"},      {"leftMoveButton", 1, 1, kBig, " 左移"},
      {"originMoveButton", 1, 5, kBig, " 原点定位"}, {"closeWidgetButton", 0, 12, kWindow, ""},
      {"backMoveButton", 1, 7, kBig, " 退料"},      {"connectButton", 1, 0, kBig, "联机"},
      {"nozzleTestButton", 1, 4, kBig, " 喷嘴测试"}, {"homeMoveButton", 1, 6, kBig, " 回仓"},
      {"label_9", 0, 4, kLabel, "XP600 2H"},        {"fordMoveButton", 1, 3, kBig, " 进料"},
      {"helpButton", 0, 8, kWindow, ""}};
  // The item count equals the strip's length, so no spacer or extra widget sits in the strip's
  // grid.
  ASSERT_EQ(ui.gridLayout->count(), static_cast<int>(strip.size()));
  QStringList order;
  for (int i = 0; i < static_cast<int>(strip.size()); ++i) {
    const Strip& s = strip[i];
    SCOPED_TRACE(s.name);
    order << s.name;
    QWidget* w = ui.gridLayout->itemAt(i)->widget();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), s.name);
    EXPECT_EQ(w->parentWidget(), ui.topLayerWidget);
    EXPECT_EQ(CellOf(ui.gridLayout, w), One(s.row, s.column));
    // Only the big move and action buttons carry the big style property. The window buttons and
    // the label carry none.
    EXPECT_EQ(w->property("defaultStyle_big").isValid(), s.kind == kBig);
    if (s.kind == kLabel) {
      ASSERT_NE(qobject_cast<QLabel*>(w), nullptr);
      EXPECT_EQ(static_cast<QLabel*>(w)->text(), s.text);
      continue;
    }
    auto* b = qobject_cast<QPushButton*>(w);
    ASSERT_NE(b, nullptr);
    // Leading spaces in the texts are part of the expected value.
    EXPECT_EQ(b->text(), U(s.text));
    EXPECT_EQ(b->menu(), nullptr);
    // The four window buttons are exactly 50 wide and at least 50 high. The big buttons keep the
    // default size limits.
    if (s.kind == kWindow) {
      EXPECT_EQ(b->minimumSize(), QSize(50, 50));
      EXPECT_EQ(b->maximumSize(), QSize(50, kUnlimited));
    } else {
      EXPECT_TRUE(b->property("defaultStyle_big").toBool());
      EXPECT_EQ(b->minimumSize(), QSize(0, 0));
      EXPECT_EQ(b->maximumSize(), QSize(kUnlimited, kUnlimited));
    }
  }
  // Only the close button carries a style sheet, and that one is empty.
  EXPECT_TRUE(ui.closeWidgetButton->styleSheet().isEmpty());
  // Row 0 runs help (8), small (9), big (10) and close (12), leaving column 11 empty.
  EXPECT_EQ(ui.gridLayout->itemAtPosition(0, 11), nullptr);
  // The strip's focus order is its creation order, not its column order.
  EXPECT_EQ(FocusOrder(ui.topLayerWidget, order), order);
}

// The print-setting group has 16 rows of label and field. Each row places two items, so the 32
// items mean the grid holds nothing else.
TEST_F(MainDialogForm, PrintSettingRowsRangesAndFirstValues) {
  struct Row {
    const char* label;
    const char* text;
    bool minHeight20;
    const char* field;
  };
  const std::vector<Row> rows = {
      {"NozzleLabel", "喷头:", false, "NozzleCombox"},
      {"SpeedLable", "速度:", true, "SpeedCombox"},
      {"DirectionLable", "方向:", true, "DirectionCombox"},
      {"SoftLevelLable", "羽化:", true, "SoftLevelCombox"},
      {"softModeLabel", " 羽化模式:", true, "softModeCombox"},
      {"printModeLable", " 打印模式:", true, "printModeCombox"},
      {"highIncrementLabel", "  高增量:", true, "highIncrementCombox"},
      {"whiteColorSettingLabel", " 白彩设置:", false, "whiteColorSettingCombox"},
      {"whiteColorOrderLabel", " 白彩顺序:", false, "whiteColorOrderCombox"},
      {"colorStripOutLabel", " 彩条输出:", false, "colorStripOutCombox"},
      {"colorStripLabel", " 彩条:", false, "colorStripCombox"},
      {"colorStripPercentLable", "彩条墨量:", false, "colorStripPercentCombox"},
      {"colorStripDistLabel", " 彩条边距(mm):", false, "colorStripDistSpinBox"},
      {"colorStripWidthLabel", "彩条宽度(mm):", false, "colorStripWidthSpinBox"},
      {"patternYOffsetLabel", " 图案Y偏移(mm):", false, "patternYOffsetSpinBox"},
      {"patternXOffsetLabel", "图案X偏移(mm):", false, "patternXOffsetSpinBox"}};
  ASSERT_EQ(ui.groupBox->layout(), ui.gridLayout_6);
  EXPECT_TRUE(ui.groupBox->title().isEmpty());
  EXPECT_EQ(ui.gridLayout_6->count(), 32);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    SCOPED_TRACE(rows[r].field);
    auto* label = NamedChild<QLabel>(ui.groupBox, rows[r].label);
    auto* field = NamedChild<QWidget>(ui.groupBox, rows[r].field);
    ASSERT_TRUE(label && field);
    EXPECT_EQ(label->text(), U(rows[r].text));
    EXPECT_EQ(label->alignment(), kLabelRight);
    EXPECT_EQ(label->margin(), 5);
    EXPECT_EQ(label->minimumSize(), QSize(0, rows[r].minHeight20 ? 20 : 0));
    // Only the speed label (row 1) is plain text; every other label keeps automatic text
    // detection.
    EXPECT_EQ(label->textFormat(), r == 1 ? Qt::PlainText : Qt::AutoText);
    EXPECT_EQ(CellOf(ui.gridLayout_6, label), One(r, 0));
    EXPECT_EQ(CellOf(ui.gridLayout_6, field), (Cell{r, 1, 1, 2}));
    // The nozzle box keeps the combo box's default size policy with a 171-pixel minimum width.
    // Every later field expands across and has a fixed height.
    if (r == 0) {
      EXPECT_EQ(field->sizePolicy(), QComboBox().sizePolicy());
      EXPECT_EQ(field->minimumSize(), QSize(171, 0));
      EXPECT_EQ(field->maximumSize(), QSize(kUnlimited, kUnlimited));
    } else {
      EXPECT_EQ(field->sizePolicy(), QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
    }
    // Only the percentage box gets items from the form; its first is current.
    if (auto* box = qobject_cast<QComboBox*>(field)) {
      const bool percent = r == 11;
      EXPECT_EQ(Items(box), percent ? QStringList({"100%", "75%", "50%", "25%"}) : QStringList());
      EXPECT_EQ(box->currentIndex(), percent ? 0 : -1);
      EXPECT_EQ(box->maxVisibleItems(), 10);
    }
  }
  // The four spin boxes: only what the form sets differs from the defaults.
  struct Spin {
    QDoubleSpinBox* box;
    int decimals;
    double maximum;
  };
  // Whole numbers round the default maximum of 99.99 up to 100.
  for (const Spin& s : {Spin{ui.colorStripDistSpinBox, 0, 100}, Spin{ui.colorStripWidthSpinBox, 0, 100},
                        Spin{ui.patternYOffsetSpinBox, 2, 9999}, Spin{ui.patternXOffsetSpinBox, 2, 9999}}) {
    // The two offset boxes allow two decimals up to 9999. All four start at 0 with a step of 1.
    SCOPED_TRACE(s.box->objectName().toStdString());
    EXPECT_EQ(s.box->decimals(), s.decimals);
    EXPECT_EQ(s.box->minimum(), 0);
    EXPECT_DOUBLE_EQ(s.box->maximum(), s.maximum);
    EXPECT_EQ(s.box->singleStep(), 1);
    EXPECT_EQ(s.box->value(), 0);
    EXPECT_TRUE(s.box->prefix().isEmpty() && s.box->suffix().isEmpty());
  }
  // Whole numbers only in the strip boxes, hundredths in the offsets.
  ui.colorStripDistSpinBox->setValue(12.6);
  EXPECT_EQ(ui.colorStripDistSpinBox->value(), 13);
  ui.patternXOffsetSpinBox->setValue(9998.994);
  EXPECT_DOUBLE_EQ(ui.patternXOffsetSpinBox->value(), 9998.99);
  ui.patternYOffsetSpinBox->setValue(10000);
  EXPECT_EQ(ui.patternYOffsetSpinBox->value(), 9999);
}

// The print page's scroll area sits in column 1 of a single-item grid, and row 0 stretches. Inside
// it, row 0 holds the two groups side by side and row 1 holds the save button's grid.
TEST_F(MainDialogForm, PrintPageScrollAreaCleaningGroupAndSaveButton) {
  EXPECT_EQ(ui.widget_2->layout(), ui.gridLayout_7);
  EXPECT_EQ(CellOf(ui.gridLayout_7, ui.scrollArea_2), One(0, 1));
  EXPECT_EQ(ui.gridLayout_7->count(), 1);
  EXPECT_EQ(ui.gridLayout_7->rowStretch(0), 1);
  EXPECT_EQ(ui.scrollArea_2->sizePolicy(), QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred));
  EXPECT_TRUE(ui.scrollArea_2->widgetResizable());
  EXPECT_EQ(ui.scrollArea_2->widget(), ui.scrollAreaWidgetContents_2);
  EXPECT_EQ(ui.scrollAreaWidgetContents_2->layout(), ui.gridLayout_11);
  EXPECT_EQ(CellOf(ui.gridLayout_11, ui.horizontalLayout_4), One(0, 1));
  EXPECT_EQ(CellOf(ui.gridLayout_11, ui.gridLayout_10), One(1, 1));
  auto outer = Spacers(ui.gridLayout_11);
  ASSERT_EQ(outer.size(), 2u);
  // Both outer spacers are in row 0, one on each side of the groups' column 1.
  for (const SpacerAt& s : outer) EXPECT_TRUE(IsPlainSpacer(s) && s.row == 0 && (s.column == 0 || s.column == 2));
  ASSERT_EQ(ui.horizontalLayout_4->count(), 2);
  EXPECT_EQ(ui.horizontalLayout_4->itemAt(0)->widget(), ui.groupBox);
  EXPECT_EQ(ui.horizontalLayout_4->itemAt(1)->widget(), ui.groupBox1);

  // The save button, centred between two spacers.
  EXPECT_EQ(CellOf(ui.gridLayout_10, ui.horizontalLayout), One(0, 0));
  ASSERT_EQ(ui.horizontalLayout->count(), 3);
  // For a box layout Spacers lists spacers in item order, so front and back are the first and
  // third items around the button.
  EXPECT_TRUE(IsPlainSpacer(Spacers(ui.horizontalLayout).front()) && IsPlainSpacer(Spacers(ui.horizontalLayout).back()));
  EXPECT_EQ(ui.horizontalLayout->itemAt(1)->widget(), ui.printConfigSaveButton);
  EXPECT_EQ(ui.printConfigSaveButton->text(), U("保存"));

  // Cleaning: three rows of spacer, button, spacer, button, spacer.
  struct Clean {
    const char* name;
    int row, column;
    const char* text;
  };
  // Buttons in creation order. The grid puts them in columns 1 and 3 of rows 0 to 2.
  const std::vector<Clean> clean = {  // creation order
      {"stopFlashSprayButton", 1, 3, " 停止闪喷"}, {"stopManualCleanButton", 2, 3, " 停止清洗"},
      {"manualCleanButton", 2, 1, " 手动清洗"},   {"flashSprayButton", 1, 1, " 闪喷"},
      {"autoCleanButton", 0, 1, "自动清洗"},       {"scraperButton", 0, 3, "封头"}};
  ASSERT_EQ(ui.groupBox1->layout(), ui.gridLayout_9);
  EXPECT_TRUE(ui.groupBox1->title().isEmpty());
  QStringList cleanOrder;
  for (const Clean& c : clean) {
    SCOPED_TRACE(c.name);
    cleanOrder << c.name;
    auto* b = NamedChild<QPushButton>(ui.groupBox1, c.name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(CellOf(ui.gridLayout_9, b), One(c.row, c.column));
    EXPECT_EQ(b->text(), U(c.text));
  }
  const auto spacers = Spacers(ui.gridLayout_9);
  // There are nine spacers, one for each of columns 0, 2 and 4 in rows 0 to 2. A set of cells is
  // compared, so the order of items does not matter.
  ASSERT_EQ(spacers.size(), 9u);
  std::set<std::pair<int, int>> cells;
  for (const SpacerAt& s : spacers) {
    EXPECT_TRUE(IsPlainSpacer(s));
    cells.insert({s.row, s.column});
  }
  for (int r = 0; r < 3; ++r)
    for (int c : {0, 2, 4}) EXPECT_TRUE(cells.count({r, c})) << r << "," << c;

  // Focus: the save button first, then the fields in creation order, then
  // the cleaning buttons in theirs.
  const QStringList fields = {"NozzleCombox",           "highIncrementCombox",   "patternXOffsetSpinBox",
                              "colorStripOutCombox",    "patternYOffsetSpinBox", "printModeCombox",
                              "SoftLevelCombox",        "colorStripPercentCombox", "whiteColorOrderCombox",
                              "colorStripDistSpinBox",  "whiteColorSettingCombox", "SpeedCombox",
                              "colorStripWidthSpinBox", "colorStripCombox",      "DirectionCombox",
                              "softModeCombox"};
  // The save button comes first in the page's chain, even though it is placed below the fields.
  const QStringList expected = QStringList{"printConfigSaveButton"} + fields + cleanOrder;
  EXPECT_EQ(FocusOrder(ui.widget_2, expected), expected);
}

TEST_F(MainDialogForm, CalibrationTabGroupsAndCells) {
  EXPECT_EQ(ui.tab_3->layout(), ui.gridLayout_13);
  // The scroll area spans rows 0 and 1 of the tab's grid. Its contents split into a left column
  // (gridLayout_14) and a right column (gridLayout_15).
  EXPECT_EQ(CellOf(ui.gridLayout_13, ui.scrollArea), (Cell{0, 0, 2, 1}));
  EXPECT_TRUE(ui.scrollArea->widgetResizable());
  EXPECT_EQ(ui.scrollArea->widget(), ui.scrollAreaWidgetContents);
  EXPECT_EQ(ui.scrollAreaWidgetContents->layout(), ui.gridLayout_3);
  EXPECT_EQ(CellOf(ui.gridLayout_3, ui.gridLayout_14), One(0, 0));
  EXPECT_EQ(CellOf(ui.gridLayout_3, ui.gridLayout_15), One(0, 1));
  EXPECT_EQ(CellOf(ui.gridLayout_14, ui.groupBox_4), (Cell{0, 0, 2, 1}));
  EXPECT_EQ(CellOf(ui.gridLayout_14, ui.groupBox_3), One(2, 0));
  EXPECT_EQ(CellOf(ui.gridLayout_14, ui.gridLayout_20), One(3, 0));
  EXPECT_EQ(CellOf(ui.gridLayout_14, ui.gridLayout_22), One(4, 0));
  EXPECT_EQ(CellOf(ui.gridLayout_20, ui.groupBox_2), One(1, 0));
  EXPECT_EQ(CellOf(ui.gridLayout_22, ui.groupBox2), One(0, 0));
  EXPECT_EQ(CellOf(ui.gridLayout_15, ui.groupBox_7), One(0, 0));
  EXPECT_EQ(CellOf(ui.gridLayout_15, ui.groupBox_5), One(1, 0));
  EXPECT_EQ(CellOf(ui.gridLayout_15, ui.colorProcessGroupbox), One(2, 0));
  // Stretches of 1, 1 and 5 give the colour-registration group five times the spare height each of
  // the other two rows gets.
  EXPECT_EQ(ui.gridLayout_15->rowStretch(0), 1);
  EXPECT_EQ(ui.gridLayout_15->rowStretch(1), 1);
  EXPECT_EQ(ui.gridLayout_15->rowStretch(2), 5);
  // The colour-registration group holds only its empty layout.
  EXPECT_EQ(ui.colorProcessGroupbox->layout(), ui.gridLayout_24);
  EXPECT_EQ(ui.gridLayout_24->count(), 1);
  EXPECT_EQ(CellOf(ui.gridLayout_24, ui.colorProcessLayer), One(1, 2));
  EXPECT_EQ(ui.colorProcessLayer->count(), 0);

  struct Placed {
    QGroupBox* group;
    QGridLayout* grid;
    const char* name;
    Cell cell;
  };
  // Some names refer to layouts, not widgets. That is why lookup goes through QObject and only
  // widgets have their parent checked.
  const std::vector<Placed> placed = {
      {ui.groupBox_4, ui.gridLayout_18, "label_2", One(0, 1)},
      {ui.groupBox_4, ui.gridLayout_18, "baseColorCombox", One(0, 2)},
      {ui.groupBox_4, ui.gridLayout_18, "label", One(0, 4)},
      {ui.groupBox_4, ui.gridLayout_18, "basePointCombox", One(0, 5)},
      {ui.groupBox_4, ui.gridLayout_18, "referencePointSaveButton", One(0, 6)},
      {ui.groupBox_3, ui.gridLayout_19, "horizontalLayout_2", {1, 0, 1, 2}},
      {ui.groupBox_3, ui.gridLayout_19, "horizontalLayout_3", {1, 4, 1, 6}},
      {ui.groupBox_3, ui.gridLayout_19, "horizontalLayout_5", {3, 0, 1, 2}},
      {ui.groupBox_3, ui.gridLayout_19, "label_5", One(3, 4)},
      {ui.groupBox_3, ui.gridLayout_19, "stepAlignAdjustSpinBox", One(3, 5)},
      {ui.groupBox_3, ui.gridLayout_19, "stepAlignAdjustCalcButton", One(3, 9)},
      {ui.groupBox_3, ui.gridLayout_19, "stepAlignParaSaveButton", One(4, 5)},
      {ui.groupBox_3, ui.gridLayout_19, "textBrowser", {6, 0, 1, 10}},
      {ui.groupBox_2, ui.gridLayout_8, "label_8", One(0, 1)},
      {ui.groupBox_2, ui.gridLayout_8, "machineAlighNumCombox", One(0, 2)},
      {ui.groupBox_2, ui.gridLayout_8, "horizenLineTestButton", One(0, 3)},
      {ui.groupBox_2, ui.gridLayout_8, "verticalPlanTestButton", One(0, 4)},
      {ui.groupBox_2, ui.gridLayout_8, "verticalTestButton", One(0, 5)},
      {ui.groupBox_2, ui.gridLayout_8, "advanceTwoWayButton", One(0, 6)},
      {ui.groupBox2, ui.gridLayout_16, "alignBidiPrintButton", One(0, 1)},
      {ui.groupBox2, ui.gridLayout_16, "alignBidiPrintSpinBox", One(0, 2)},
      {ui.groupBox2, ui.gridLayout_16, "alignBidiSaveButton", One(0, 3)},
      {ui.groupBox_7, ui.gridLayout_23, "horizenSpaceLeftButton", One(0, 1)},
      {ui.groupBox_7, ui.gridLayout_23, "horizenSpaceLeftSpinbox", One(0, 3)},
      {ui.groupBox_7, ui.gridLayout_23, "horizenSpaceSaveButton", One(0, 4)},
      {ui.groupBox_5, ui.gridLayout_30, "verticalSpacePrintButton", One(0, 1)},
      {ui.groupBox_5, ui.gridLayout_30, "verticalSpaceSpinBox", One(0, 2)},
      {ui.groupBox_5, ui.gridLayout_30, "verticalSpaceSaveButton", One(0, 3)},
      {ui.groupBox_5, ui.gridLayout_30, "verticalSpacePrintButton_2", One(1, 1)},
      {ui.groupBox_5, ui.gridLayout_30, "verticalSpaceSpinBox_2", One(1, 2)},
      {ui.groupBox_5, ui.gridLayout_30, "verticalSpaceSaveButton_2", One(1, 3)},
      {ui.groupBox_5, ui.gridLayout_30, "verticalSpacePrintButton_3", One(2, 1)},
      {ui.groupBox_5, ui.gridLayout_30, "verticalSpaceSpinBox_3", One(2, 2)},
      {ui.groupBox_5, ui.gridLayout_30, "verticalSpaceSaveButton_3", One(2, 3)}};
  // Counts the placed items per grid, so the later item-count check proves each grid holds nothing
  // but these items and its spacers.
  std::map<QGridLayout*, int> nonSpacers;
  for (const Placed& p : placed) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(p.group->layout(), p.grid);
    EXPECT_EQ(p.group->parentWidget(), ui.scrollAreaWidgetContents);
    QObject* o = p.group->findChild<QObject*>(p.name);
    ASSERT_NE(o, nullptr);
    if (auto* w = qobject_cast<QWidget*>(o)) {
      EXPECT_EQ(w->parentWidget(), p.group);
    }
    EXPECT_EQ(CellOf(p.grid, o), p.cell);
    ++nonSpacers[p.grid];
  }
  // Nothing else in the groups but the form's spacers.
  struct SpacerCells {
    QGridLayout* grid;
    std::vector<std::pair<int, int>> plain;  // 40 x 20 expanding
    std::vector<std::tuple<int, int, QSize, QSizePolicy::Policy, QSizePolicy::Policy>> other;
  };
  const std::vector<SpacerCells> spacerCells = {
      {ui.gridLayout_18, {{0, 0}, {0, 7}}, {{0, 3, QSize(30, 20), QSizePolicy::Fixed, QSizePolicy::Minimum}}},
      {ui.gridLayout_19,
       {},
       {{0, 0, QSize(20, 10), QSizePolicy::Minimum, QSizePolicy::Fixed},
        {5, 5, QSize(20, 20), QSizePolicy::Minimum, QSizePolicy::Fixed}}},
      {ui.gridLayout_8, {{0, 0}, {0, 7}}, {}},
      {ui.gridLayout_16, {{0, 0}, {0, 4}}, {}},
      {ui.gridLayout_23, {{0, 0}, {0, 5}}, {{0, 2, QSize(20, 10), QSizePolicy::Fixed, QSizePolicy::Minimum}}},
      {ui.gridLayout_30, {{0, 0}, {1, 0}, {2, 0}, {0, 4}, {1, 4}, {2, 4}}, {}}};
  for (const SpacerCells& sc : spacerCells) {
    SCOPED_TRACE(sc.grid->objectName().toStdString());
    const auto spacers = Spacers(sc.grid);
    // Item count = placed items + spacers. For gridLayout_30, for example: 9 placed + 6 spacers =
    // 15.
    EXPECT_EQ(sc.grid->count(), nonSpacers[sc.grid] + static_cast<int>(spacers.size()));
    ASSERT_EQ(spacers.size(), sc.plain.size() + sc.other.size());
    for (const SpacerAt& s : spacers) {
      bool found = false;
      // A spacer passes if it matches any expected plain or sized spacer at its cell. Together
      // with the size check, this bounds what each grid holds.
      for (const auto& [r, c] : sc.plain) found |= s.row == r && s.column == c && IsPlainSpacer(s);
      for (const auto& [r, c, hint, h, v] : sc.other)
        found |= s.row == r && s.column == c && s.hint == hint && s.h == h && s.v == v;
      EXPECT_TRUE(found) << s.row << "," << s.column;
    }
  }
  // The rows inside the step-calibration group, left to right.
  const std::vector<std::pair<QHBoxLayout*, QStringList>> rows = {
      {ui.horizontalLayout_2, {"stepAlignButton", "label_3", "measureDistanceSpinBox", "label_4"}},
      {ui.horizontalLayout_3,
       {"label_7", "stepPaperTypeChangedCombox", "label_6", "alignFactorSpinBox", "stepAlignCalcButton"}},
      {ui.horizontalLayout_5, {"stepAlignAdjustButton", "label_10", "CalibrateBox", "label_11", ""}}};
  // An empty name marks a position where a plain spacer is expected; only the third row ends with
  // one. Spacers(row).front() is the first spacer of the row.
  for (const auto& [row, names] : rows) {
    ASSERT_EQ(row->count(), names.size());
    for (int i = 0; i < names.size(); ++i) {
      QLayoutItem* item = row->itemAt(i);
      if (names[i].isEmpty())
        EXPECT_TRUE(item->spacerItem() && IsPlainSpacer(Spacers(row).front()));
      else
        EXPECT_EQ(item->widget() ? item->widget()->objectName() : QString(), names[i]);
    }
  }
  // Right-aligned labels, and the ones left at the default.
  const std::vector<std::pair<const char*, Qt::Alignment>> alignments = {
      {"label_3", kRight}, {"label_6", kRight}, {"label_10", kRight}, {"label_11", kRight},
      {"label_5", kRight}, {"label_8", kRight}, {"label_4", Qt::AlignLeft | Qt::AlignVCenter},
      {"label_7", Qt::AlignLeft | Qt::AlignVCenter}, {"label", Qt::AlignLeft | Qt::AlignVCenter},
      {"label_2", Qt::AlignLeft | Qt::AlignVCenter}};
  // A label not found is skipped rather than failed.
  for (const auto& [name, alignment] : alignments) {
    QLabel* l = NamedChild<QLabel>(ui.tab_3, name);
    if (l) {
      EXPECT_EQ(l->alignment(), alignment) << name;
    }
  }
  EXPECT_EQ(ui.stepPaperTypeChangedCombox->minimumSize(), QSize(80, 0));
  for (QComboBox* box : {ui.baseColorCombox, ui.basePointCombox}) {
    EXPECT_EQ(box->minimumSize(), QSize(100, 0));
    EXPECT_EQ(box->maximumSize(), QSize(100, kUnlimited));
  }
  EXPECT_EQ(ui.textBrowser->font().pointSize(), 9);
  EXPECT_EQ(ui.textBrowser->sizePolicy(), QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
}

TEST_F(MainDialogForm, CalibrationValueWidgetsRangesAndFirstValues) {
  struct Value {
    const char* name;
    int decimals;  // -1: an integer spin box
    double minimum, maximum, value;
    QSize minSize, maxSize;
  };
  // none means no minimum, unl means no maximum, and w100 is a 100-pixel maximum width.
  const QSize none(0, 0), unl(kUnlimited, kUnlimited), w100(100, kUnlimited);
  const std::vector<Value> values = {
      {"machineAlighNumCombox", 0, 1, 100, 1, none, unl},
      {"alignBidiPrintSpinBox", 0, 0, 255, 0, none, unl},
      {"measureDistanceSpinBox", 2, 0, 1000000, 101.6, QSize(100, 0), unl},
      {"alignFactorSpinBox", 1, 0, 100000, 0, QSize(100, 0), w100},
      {"stepAlignAdjustSpinBox", 2, -100, 99.99, 0, QSize(100, 0), w100},
      {"CalibrateBox", 2, 0, 10000, 101.6, QSize(100, 0), unl},
      // Both widths stay as set, the maximum below the minimum.
      {"horizenSpaceLeftSpinbox", 0, -100000, 100000, 0, QSize(100, 0), QSize(80, kUnlimited)},
      {"verticalSpaceSpinBox", -1, -400, 400, 0, QSize(52, 0), unl},
      {"verticalSpaceSpinBox_2", 0, -400, 400, 0, none, unl},
      {"verticalSpaceSpinBox_3", 0, -400, 400, 0, none, unl}};
  for (const Value& v : values) {
    SCOPED_TRACE(v.name);
    QAbstractSpinBox* box = NamedChild<QAbstractSpinBox>(ui.tab_3, v.name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->minimumSize(), v.minSize);
    EXPECT_EQ(box->maximumSize(), v.maxSize);
    // An integer box clamps values outside its range: setting ±1,000,000 leaves it at its maximum
    // or minimum.
    if (v.decimals < 0) {
      auto* i = qobject_cast<QSpinBox*>(box);
      ASSERT_NE(i, nullptr);
      EXPECT_EQ(i->minimum(), v.minimum);
      EXPECT_EQ(i->maximum(), v.maximum);
      EXPECT_EQ(i->value(), v.value);
      EXPECT_EQ(i->singleStep(), 1);
      i->setValue(1000000);
      EXPECT_EQ(i->value(), v.maximum);
      i->setValue(-1000000);
      EXPECT_EQ(i->value(), v.minimum);
      continue;
    }
    // Every entry with decimals of 0 or more must be a QDoubleSpinBox, whatever its name says.
    auto* d = qobject_cast<QDoubleSpinBox*>(box);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->decimals(), v.decimals);
    EXPECT_DOUBLE_EQ(d->minimum(), v.minimum);
    EXPECT_DOUBLE_EQ(d->maximum(), v.maximum);
    EXPECT_DOUBLE_EQ(d->value(), v.value);
    EXPECT_EQ(d->singleStep(), 1);
    EXPECT_TRUE(d->prefix().isEmpty() && d->suffix().isEmpty());
    // ±1e9 is outside every range here, so each box must land on its own limit.
    d->setValue(1e9);
    EXPECT_DOUBLE_EQ(d->value(), v.maximum);
    d->setValue(-1e9);
    EXPECT_DOUBLE_EQ(d->value(), v.minimum);
  }
  // The two distances show two decimals.
  for (QDoubleSpinBox* box : {ui.measureDistanceSpinBox, ui.CalibrateBox}) {
    box->setValue(101.6);
    EXPECT_EQ(box->text(), box->locale().toString(101.6, 'f', 2));
  }
  // -99.994 rounds to -99.99 (2 decimals), 98.76 rounds to 98.8 (1 decimal), and 2.4 rounds to 2
  // (0 decimals).
  ui.stepAlignAdjustSpinBox->setValue(-99.994);
  EXPECT_DOUBLE_EQ(ui.stepAlignAdjustSpinBox->value(), -99.99);
  ui.alignFactorSpinBox->setValue(98.76);
  EXPECT_DOUBLE_EQ(ui.alignFactorSpinBox->value(), 98.8);
  ui.machineAlighNumCombox->setValue(2.4);
  EXPECT_EQ(ui.machineAlighNumCombox->value(), 2);

  // Combo boxes stand on their first items.
  const std::vector<std::pair<QComboBox*, QStringList>> combos = {
      {ui.baseColorCombox, {"K", "C", "M", "Y"}},
      {ui.basePointCombox, {U("大点"), U("中点"), U("小点")}},
      {ui.stepPaperTypeChangedCombox,
       {"PP", U("灯片"), U("相纸"), U("车贴"), U("纸张1"), U("纸张2"), U("纸张3")}}};
  for (const auto& [box, items] : combos) {
    EXPECT_EQ(Items(box), items) << box->objectName().toStdString();
    EXPECT_EQ(box->currentIndex(), 0) << box->objectName().toStdString();
  }
}

// Buttons are grouped by the dynamic properties they carry, listed in the order they were set.
TEST_F(MainDialogForm, ButtonStylePropertiesInOrder) {
  const QList<QByteArray> big = {"defaultStyle_big"};
  const QList<QByteArray> normalThenBig = {"defaultStyle_normal", "defaultStyle_big"};
  const QList<QByteArray> normal = {"defaultStyle_normal"};
  std::map<QString, QList<QByteArray>> expected;
  for (const char* n : {"rightMoveButton", "leftMoveButton", "originMoveButton", "backMoveButton", "connectButton",
                        "nozzleTestButton", "homeMoveButton", "fordMoveButton", "printConfigSaveButton",
                        "autoCleanButton", "scraperButton", "flashSprayButton", "stopFlashSprayButton",
                        "manualCleanButton", "stopManualCleanButton"})
    expected[n] = big;
  for (const char* n : {"verticalTestButton", "advanceTwoWayButton", "verticalPlanTestButton",
                        "horizenLineTestButton", "alignBidiPrintButton", "alignBidiSaveButton",
                        "stepAlignAdjustCalcButton", "stepAlignButton", "stepAlignCalcButton",
                        "stepAlignParaSaveButton", "stepAlignAdjustButton"})
    expected[n] = normalThenBig;
  for (const char* n : {"referencePointSaveButton", "verticalSpacePrintButton", "verticalSpacePrintButton_2",
                        "verticalSpacePrintButton_3", "verticalSpaceSaveButton", "horizenSpaceLeftButton",
                        "horizenSpaceSaveButton"})
    expected[n] = normal;
  for (const char* n : {"verticalSpaceSaveButton_2", "verticalSpaceSaveButton_3", "smallWidgetButton",
                        "bigWidgetButton", "closeWidgetButton", "helpButton"})
    expected[n] = {};

  const auto buttons = win.findChildren<QPushButton*>();
  // Equal counts plus the per-button lookup mean every push button in the window is listed and
  // nothing listed is missing.
  EXPECT_EQ(buttons.size(), static_cast<int>(expected.size()));
  for (QPushButton* b : buttons) {
    const std::string name = b->objectName().toStdString();
    ASSERT_TRUE(expected.count(b->objectName())) << name;
    const auto& props = expected[b->objectName()];
    // The order of names matters, so for the second group the normal property must have been set
    // before the big one.
    EXPECT_EQ(b->dynamicPropertyNames(), props) << name;
    for (const QByteArray& p : props) {
      EXPECT_EQ(b->property(p).userType(), QMetaType::Bool) << name;
      // The normal property is always true. The big property is true only when it is the button's
      // sole property. So verticalTestButton has normal true and big false.
      EXPECT_EQ(b->property(p).toBool(), p == "defaultStyle_normal" || props == big) << name << " " << p.data();
    }
  }
  // Labels carry no style property.
  for (QLabel* l : win.findChildren<QLabel*>()) EXPECT_TRUE(l->dynamicPropertyNames().isEmpty());
}

// The calibration page's focus order equals its creation order, which is neither its layout nor
// its reading order.
TEST_F(MainDialogForm, CalibrationCreationOrderIsItsFocusOrder) {
  const QStringList order = {
      "scrollArea", "scrollAreaWidgetContents", "groupBox_2", "verticalTestButton", "advanceTwoWayButton",
      "machineAlighNumCombox", "verticalPlanTestButton", "label_8", "horizenLineTestButton", "groupBox2",
      "alignBidiPrintButton", "alignBidiPrintSpinBox", "alignBidiSaveButton", "groupBox_3",
      "stepAlignAdjustCalcButton", "stepAlignButton", "label_3", "measureDistanceSpinBox", "label_4", "textBrowser",
      "label_5", "label_7", "stepPaperTypeChangedCombox", "label_6", "alignFactorSpinBox", "stepAlignCalcButton",
      "stepAlignParaSaveButton", "stepAlignAdjustSpinBox", "stepAlignAdjustButton", "label_10", "CalibrateBox",
      "label_11", "groupBox_4", "referencePointSaveButton", "label", "label_2", "basePointCombox", "baseColorCombox",
      "groupBox_5", "verticalSpaceSaveButton_2", "verticalSpaceSpinBox_2", "verticalSpacePrintButton_2",
      "verticalSpaceSpinBox_3", "verticalSpaceSaveButton", "verticalSpaceSaveButton_3", "verticalSpacePrintButton",
      "verticalSpacePrintButton_3", "verticalSpaceSpinBox", "colorProcessGroupbox", "groupBox_7",
      "horizenSpaceLeftSpinbox", "horizenSpaceSaveButton", "horizenSpaceLeftButton"};
  // Every named widget of the page is in the list.
  int named = 0;
  // Names starting with "qt_" belong to the toolkit's own children, such as those of the scroll
  // area, and are not counted.
  for (QWidget* w : ui.tab_3->findChildren<QWidget*>())
    if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_")) ++named;
  EXPECT_EQ(named, order.size());
  EXPECT_EQ(FocusOrder(ui.tab_3, order), order);
  // The three tabs follow one another in the window's chain.
  EXPECT_EQ(FocusOrder(&win, {"widget_2", "widget", "tab_3", "topLayerWidget"}),
            QStringList({"topLayerWidget", "widget_2", "widget", "tab_3"}));
}

// A main window with slots named for the form's objects, recording calls.
class SlotRecorder : public QMainWindow {
  Q_OBJECT
 public:
  // Every slot call appends one entry here, so the test sees which slots ran and in what order.
  QStringList calls;
 public slots:
  void on_leftMoveButton_pressed() { calls << "leftMoveButton pressed"; }
  void on_leftMoveButton_released() { calls << "leftMoveButton released"; }
  void on_leftMoveButton_clicked() { calls << "leftMoveButton clicked"; }
  void on_colorStripPercentCombox_currentIndexChanged(int i) { calls << QString("colorStripPercentCombox %1").arg(i); }
  void on_baseColorCombox_currentIndexChanged(int i) { calls << QString("baseColorCombox %1").arg(i); }
  void on_patternXOffsetSpinBox_valueChanged(double v) { calls << QString("patternXOffsetSpinBox %1").arg(v); }
  void on_CalibrateBox_valueChanged(double v) { calls << QString("CalibrateBox %1").arg(v); }
  // The two overloads test that name binding picks only the one whose argument matches the signal;
  // the expected calls show just the int one firing.
  void on_verticalSpaceSpinBox_valueChanged(int v) { calls << QString("verticalSpaceSpinBox int %1").arg(v); }
  void on_verticalSpaceSpinBox_valueChanged(double v) { calls << QString("verticalSpaceSpinBox double %1").arg(v); }
  void on_JobManagerWidget_tabBarClicked(int i) { calls << QString("JobManagerWidget %1").arg(i); }
  // No object in the form has this name, so this slot and the horizenSpaceRightButton one are
  // never bound.
  void on_tabWidget_tabBarClicked(int i) { calls << QString("tabWidget %1").arg(i); }
  void on_horizenSpaceRightButton_clicked() { calls << "horizenSpaceRightButton"; }
  void on_closeWidgetButton_clicked() { calls << "closeWidgetButton"; }
  void on_verticalSpaceSaveButton_3_clicked() { calls << "verticalSpaceSaveButton_3"; }
};

// Slots are bound by name only after setupUi has filled items, first values and current tabs, so
// none of that reaches a recorded slot.
TEST(MainDialogFormBinding, SlotsBoundByNameOnlyAfterTheFormIsFilled) {
  SlotRecorder w;
  Ui::MainDialog form;
  form.setupUi(&w);
  // Filling the combo boxes, the first values and the current tabs reached no slot.
  EXPECT_TRUE(w.calls.isEmpty()) << w.calls.join(", ").toStdString();

  // The window must be shown and exposed before a synthesized mouse click reaches its buttons and
  // tab bar.
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QTest::mouseClick(form.leftMoveButton, Qt::LeftButton);
  form.colorStripPercentCombox->setCurrentIndex(2);
  form.baseColorCombox->setCurrentIndex(3);
  form.patternXOffsetSpinBox->setValue(12.5);
  form.CalibrateBox->setValue(50);
  form.verticalSpaceSpinBox->setValue(-7);
  QTabBar* bar = form.JobManagerWidget->tabBar();
  // Clicking the centre of tab 2's rectangle emits the click signal with index 2 and also switches
  // the current tab.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
  form.closeWidgetButton->click();
  form.verticalSpaceSaveButton_3->click();
  EXPECT_EQ(w.calls, (QStringList{"leftMoveButton pressed", "leftMoveButton released", "leftMoveButton clicked",
                                  "colorStripPercentCombox 2", "baseColorCombox 3", "patternXOffsetSpinBox 12.5",
                                  "CalibrateBox 50", "verticalSpaceSpinBox int -7", "JobManagerWidget 2",
                                  "closeWidgetButton", "verticalSpaceSaveButton_3"}));
  EXPECT_EQ(form.JobManagerWidget->currentIndex(), 2);
}

// --- texts -----------------------------------------------------------------

// Every text of the form by object name: window title, label and button
// texts, group titles, tab captions (under the page's name) and combo items.
std::map<QString, QStringList> FormTexts(const QMainWindow& w) {
  // "(title)" cannot clash with an object name. Tab captions are filed under "(tab)" plus the
  // page's name, so the outer and inner tab widgets' captions land on separate keys.
  std::map<QString, QStringList> texts;
  texts["(title)"] << w.windowTitle();
  for (QWidget* c : w.findChildren<QWidget*>()) {
    // The toolkit's own parts of tab bars and menu bars are not the form's.
    if (c->objectName().isEmpty() || c->objectName().startsWith("qt_") || qobject_cast<QTabBar*>(c->parentWidget()))
      continue;
    QStringList t;
    // A label or button with empty text still adds one empty string, so those widgets get an
    // entry, matching the "" entries in kTexts.
    if (auto* l = qobject_cast<QLabel*>(c)) t << l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(c)) t << b->text();
    if (auto* g = qobject_cast<QGroupBox*>(c)) t << g->title();
    if (auto* box = qobject_cast<QComboBox*>(c)) t << Items(box);
    if (auto* tabs = qobject_cast<QTabWidget*>(c))
      for (int i = 0; i < tabs->count(); ++i) texts["(tab)" + tabs->widget(i)->objectName()] << tabs->tabText(i);
    // A combo box with no items adds nothing, so it gets no entry here.
    if (!t.isEmpty()) texts[c->objectName()] = t;
  }
  return texts;
}

// One expected text per object: the Chinese source text and its English translation, if there is
// one.
struct Text {
  const char* name;
  const char* zh;
  const char* en;  // nullptr: no English entry, the text stays
};
const std::vector<Text> kTexts = {
    {"(title)", "MainDialog", nullptr},
    {"smallWidgetButton", "", nullptr},
    {"bigWidgetButton", "", nullptr},
    {"closeWidgetButton", "", nullptr},
    {"helpButton", "", nullptr},
    {"rightMoveButton", "右移", "Right"},
    {"leftMoveButton", " 左移", "Left"},
    {"originMoveButton", " 原点定位", "Locate"},
    {"backMoveButton", " 退料", "Down"},
    {"connectButton", "联机", "Connect"},
    {"nozzleTestButton", " 喷嘴测试", "Head check"},
    {"homeMoveButton", " 回仓", "Back"},
    {"label_9", "XP600 2H", nullptr},
    {"fordMoveButton", " 进料", "Up"},
    {"(tab)widget_2", "打印设置", "Print Setup"},
    {"(tab)widget", "高级设置", "Advanced Set"},
    {"(tab)advanceSettingWidget", "高级设置", "Advanced Set"},
    {"(tab)tab_3", "校准", "align"},
    {"groupBox", "", nullptr},
    {"groupBox1", "", nullptr},
    {"NozzleLabel", "喷头:", "Nozzles:"},
    {"SpeedLable", "速度:", "Speed:"},
    {"DirectionLable", "方向:", "Direct:"},
    {"SoftLevelLable", "羽化:", "Feather:"},
    {"softModeLabel", " 羽化模式:", "Soften Type"},
    {"printModeLable", " 打印模式:", "Print Mode"},
    {"highIncrementLabel", "  高增量:", "HighPass"},
    {"whiteColorSettingLabel", " 白彩设置:", "WCset"},
    {"whiteColorOrderLabel", " 白彩顺序:", "WCseq"},
    {"colorStripOutLabel", " 彩条输出:", "Co-Out"},
    {"colorStripLabel", " 彩条:", "Color strips"},
    {"colorStripPercentLable", "彩条墨量:", "Bar InkQua:"},
    {"colorStripDistLabel", " 彩条边距(mm):", "Strip marg(mm)"},
    {"colorStripWidthLabel", "彩条宽度(mm):", "Strip width(mm)"},
    {"patternYOffsetLabel", " 图案Y偏移(mm):", "Y offset(mm)"},
    {"patternXOffsetLabel", "图案X偏移(mm):", "X offset(mm)"},
    {"autoCleanButton", "自动清洗", "Auto clean"},
    {"scraperButton", "封头", "Close head"},
    {"flashSprayButton", " 闪喷", "Flush"},
    {"stopFlashSprayButton", " 停止闪喷", "Stop flush"},
    {"manualCleanButton", " 手动清洗", "Manual clean"},
    {"stopManualCleanButton", " 停止清洗", "Stop clean"},
    {"printConfigSaveButton", "保存", "Save"},
    {"groupBox_4", "基准点", "Base dot"},
    {"label_2", "  基准颜色", "Base color"},
    {"label", " 基准点", "Base dot"},
    {"referencePointSaveButton", " 保存", "Save"},
    {"groupBox_3", "步进校准", "Step align"},
    {"stepAlignButton", "步进校准", "Step align"},
    {"label_3", " 测量距离 ", "Measure distance:"},
    {"label_4", "mm", nullptr},
    {"label_7", "   纸张类型", "Paper Type:"},
    {"label_6", " 校准系数", "align value:"},
    {"stepAlignCalcButton", "计算", "Calculation"},
    {"stepAlignAdjustButton", " 步进微调", "Tune. Step "},
    {"label_10", " 校准距离 ", "Calibrate Dis:"},
    {"label_11", "mm", nullptr},
    {"label_5", "微调系数", "finetune value:"},
    {"stepAlignAdjustCalcButton", " 计算", "Calculation"},
    {"stepAlignParaSaveButton", " 保存", "Save"},
    {"groupBox_2", "机构校准", "Mechanism"},
    {"label_8", "份数", "Copies"},
    {"horizenLineTestButton", "水平线测试", "Hori.line"},
    {"verticalPlanTestButton", "垂直面测试", "Vert.plane"},
    {"verticalTestButton", "垂直测试", "Vert-test"},
    {"advanceTwoWayButton", " 高级双向", "Adv. Bihi"},
    {"groupBox2", "双向校准", "Bidi-align"},
    {"alignBidiPrintButton", " 打印", "Print"},
    {"alignBidiSaveButton", " 保存", "Save"},
    {"groupBox_7", "水平间距校准", "Horizontal spacing calibration"},
    {"horizenSpaceLeftButton", "双头水平间距", "TwoHori align"},
    {"horizenSpaceSaveButton", "保存", "Save"},
    {"groupBox_5", "垂直间距校准", "Vertical spacing calibration"},
    {"verticalSpacePrintButton", "双头垂直间距", "Vert distance"},
    {"verticalSpaceSaveButton", " 保存", "Save"},
    {"verticalSpacePrintButton_2", "头一内部垂直间距", "Head One Inside "},
    {"verticalSpaceSaveButton_2", "保存", "Save"},
    {"verticalSpacePrintButton_3", "头二内部垂直间距", "Head Two Inside "},
    {"verticalSpaceSaveButton_3", "保存", "Save"},
    {"colorProcessGroupbox", "套色校准", "Coloration"},
};
// Combo items in order for one box: each pairs the source text with its English translation, or
// with nullptr when it has none.
struct ItemTexts {
  const char* name;
  std::vector<std::pair<const char*, const char*>> items;  // source, English (nullptr: none)
};
const std::vector<ItemTexts> kItems = {
    {"colorStripPercentCombox", {{"100%", nullptr}, {"75%", nullptr}, {"50%", nullptr}, {"25%", nullptr}}},
    {"baseColorCombox", {{"K", nullptr}, {"C", nullptr}, {"M", nullptr}, {"Y", nullptr}}},
    {"basePointCombox", {{"大点", "Big dot"}, {"中点", "Middle dot"}, {"小点", "Small dot"}}},
    {"stepPaperTypeChangedCombox",
     {{"PP", nullptr},
      {"灯片", "Lamp P."},
      {"相纸", "Photo"},
      {"车贴", "PVC"},
      {"纸张1", "Paper 1"},
      {"纸张2", "Paper 2"},
      {"纸张3", "Paper 3"}}}};

// Builds the expected map, using the English text only when english is set and a translation
// exists.
std::map<QString, QStringList> Expected(bool english) {
  std::map<QString, QStringList> out;
  for (const Text& t : kTexts) out[t.name] << U(english && t.en ? t.en : t.zh);
  for (const ItemTexts& it : kItems)
    for (const auto& [zh, en] : it.items) out[it.name] << U(english && en ? en : zh);
  // Combo boxes the form leaves empty show no items.
  for (const char* n : {"NozzleCombox", "SpeedCombox", "DirectionCombox", "SoftLevelCombox", "softModeCombox",
                        "printModeCombox", "highIncrementCombox", "whiteColorSettingCombox", "whiteColorOrderCombox",
                        "colorStripOutCombox", "colorStripCombox"})
    out[n];
  return out;
}

// Each text of the form, in Chinese and with the English translation loaded;
// the maps compare whole, so no text is missing or left over.
TEST(MainDialogFormTexts, EveryTextInChineseAndInEnglish) {
  // The same checks run once in Chinese and once with the English object alive during setupUi,
  // which sets the form's texts.
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "Chinese");
    std::unique_ptr<testgui::English> translator;
    if (english) translator = std::make_unique<testgui::English>();
    QMainWindow w;
    Ui::MainDialog form;
    form.setupUi(&w);
    auto texts = FormTexts(w);
    // Empty lists are removed from both maps, so an entry created with no texts counts as absent
    // on either side.
    for (auto it = texts.begin(); it != texts.end();) {  // empty lists from boxes compare as absent
      if (it->second.isEmpty()) it = texts.erase(it); else ++it;
    }
    auto expected = Expected(english);
    for (auto it = expected.begin(); it != expected.end();) {
      if (it->second.isEmpty()) it = expected.erase(it); else ++it;
    }
    for (const auto& [name, list] : expected)
      EXPECT_EQ(texts.count(name) ? texts.at(name) : QStringList{"(missing)"}, list) << name.toStdString();
    for (const auto& [name, list] : texts) EXPECT_TRUE(expected.count(name)) << "unexpected " << name.toStdString();
    // Each combo box starts on its first item when it has items, and on -1 when it is empty.
    for (QComboBox* box : w.findChildren<QComboBox*>())
      EXPECT_EQ(box->currentIndex(), box->count() ? 0 : -1) << box->objectName().toStdString();
  }
}

struct Para {
  QString text;
  QString family;
  qreal pointSize;
};
std::vector<Para> Paragraphs(const QTextDocument* doc) {
  std::vector<Para> out;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    // An empty block has no fragments, so its block character format is used. Otherwise the first
    // fragment's format is used.
    const QTextCharFormat format = b.begin().atEnd() ? b.charFormat() : b.begin().fragment().charFormat();
    // resolve fills attributes the paragraph leaves unset from the document's default font. So a
    // paragraph with no font of its own reports the document's family and size.
    const QFont f = format.font().resolve(doc->defaultFont());
    out.push_back({b.text(), f.family(), f.pointSizeF()});
    EXPECT_FALSE(f.bold() || f.italic());
    EXPECT_EQ(b.blockFormat().topMargin(), 0);
    EXPECT_EQ(b.blockFormat().bottomMargin(), 0);
    EXPECT_EQ(b.blockFormat().leftMargin(), 0);
  }
  return out;
}

// The Chinese document has an empty first paragraph, making five blocks. The English one has just
// the four instructions.
TEST(MainDialogFormTexts, InstructionsInChineseAndInEnglish) {
  const std::vector<QString> zh = {
      U("1.点击\"打印步进校准图案\"打印图案"),
      U("2.测量图形高度输入\"测量距离\"中，然后点击\"计算校准系数\""),
      U("3.点击\"打印步进微调图案\",观察交叉线重叠处加减相应系数,输入到微调系数中,点击\"计算校准系数\""),
      U("4.可以重新打印校准图案验证计算结果,最后点击\"保存纸张类型和校准系数\"")};
  const std::vector<QString> en = {
      "1.Click \"Print step-align pattern\"",
      "2.Measure the height of the pattern and see if it is \"101.6mm\". If it's not. Enter the measured distance "
      "and click \"Calc the param by dis\";",
      "3.Click \"Print step-finetune pattern\". Judge the pattern and add or subtract the finetune value. Click "
      "\"Calc the param by finetune\";",
      "4.You can print the align pattern again to validate the result.Click \"Save step param\" finally;"};
  {
    QMainWindow w;
    Ui::MainDialog form;
    form.setupUi(&w);
    // The empty first paragraph shows the document font.
    const auto paras = Paragraphs(form.textBrowser->document());
    // The first block is the empty one; the four instructions follow at indexes 1 to 4.
    ASSERT_EQ(paras.size(), 5u);
    EXPECT_TRUE(paras[0].text.isEmpty());
    EXPECT_EQ(paras[0].family, "Times New Roman");
    EXPECT_EQ(paras[0].pointSize, 9);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(paras[i + 1].text, zh[i]);
      EXPECT_EQ(paras[i + 1].family, "SimSun");
      EXPECT_EQ(paras[i + 1].pointSize, 10);
    }
  }
  // The English object is created before setupUi and lives to the test's end, so the form's texts
  // are set through it.
  testgui::English english;
  QMainWindow w;
  Ui::MainDialog form;
  form.setupUi(&w);
  // No paragraph sets a font of its own: all show the document font.
  const auto paras = Paragraphs(form.textBrowser->document());
  ASSERT_EQ(paras.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(paras[i].text, en[i]);
    EXPECT_EQ(paras[i].family, "SimSun");
    EXPECT_EQ(paras[i].pointSize, 9);
  }
}

// The dialog's own texts outside the form: the More menu's two actions and
// the fixed print-setting choices, in the same context.
TEST(MainDialogFormTexts, DialogOwnTextsHaveTheirEnglish) {
  const std::vector<std::pair<const char*, const char*>> own = {
      {"导入配置文件", "Import Config File"}, {"导出配置文件", "Export Config File"},
      {"右头", "R-Head"},   {"左头", "L-Head"},     {"双头", "Two-Head"},    {"低速", "Low"},
      {"高速", "High"},     {"双向", "Bidi"},       {"单向", "One-way"},     {"单向->", "One-way ->"},
      {"关", "Close"},      {"低", "Low"},          {"中", "Mid"},           {"高", "High"},
      {"默认", "Default"},  {"模式1", "Mode 1"},    {"模式2", "Mode 2"},     {"均匀", "uniform"},
      {"左边", "Left side"}, {"右边", "Right side"}, {"双边", "Both side"}};
  testgui::English english;
  // These texts are looked up in the form's "MainDialog" context, the same one the form's own
  // texts use.
  for (const auto& [zh, en] : own) EXPECT_EQ(QCoreApplication::translate("MainDialog", zh), en) << zh;
  // Untranslated: the menu's title and the window title.
  for (const char* same : {"More", "MainDialog", "XP600 2H", "mm"})
    EXPECT_EQ(QCoreApplication::translate("MainDialog", same), same);
}

}  // namespace

#include "main_dialog_form_test.moc"
