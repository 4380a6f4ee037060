// The advanced-settings page's form as uic builds it: cells, sizes, ranges,
// items, texts, creation and focus order, and the English texts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <string>
#include <vector>

#include "tests/support/gui/english.h"
#include "tests/support/gui/form_layout.h"
#include "tests/support/gui/named_child.h"
#include "ui/pages/align_advance.h"
#include "ui_align_advance.h"

namespace {

using testgui::NamedChild;

// Qt's QWIDGETSIZE_MAX, the maximum width or height a widget reports when no limit has been set on
// it.
constexpr int kUnlimited = 16777215;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Turns the UTF-8 literals in the tables into QStrings so they compare equal with the texts the
// form sets.
QString U(const char* s) { return QString::fromUtf8(s); }

using testgui::Cell;
using testgui::CellOf;
using testgui::Items;
using testgui::One;

// QObject appends each child as it is parented, so the names come back in the order setupUi
// created the widgets; layouts and other non-widget children are skipped.
QStringList WidgetChildren(const QObject* parent) {
  QStringList names;
  for (QObject* child : parent->children())
    if (child->isWidgetType()) names << child->objectName();
  return names;
}

// The form on a plain widget: no page slots are involved.
class AdvanceForm : public ::testing::Test {
 protected:
  // Each test gets a fresh plain page with the form built on it, so none of AlignAdvance's slots
  // are connected and no event can be raised.
  void SetUp() override { ui.setupUi(&page); }
  QWidget page;
  Ui_AlignAdvance ui;
};

// setupUi only names a widget that has no name yet; the page class builds the same form on itself
// and so ends up named by it.
TEST(AdvanceFormName, AnUnnamedPageIsNamedANamedOneKeepsItsName) {
  QWidget unnamed, named;
  named.setObjectName("kept");
  Ui_AlignAdvance a, b;
  a.setupUi(&unnamed);
  b.setupUi(&named);
  EXPECT_EQ(unnamed.objectName(), "AlignAdvance");
  EXPECT_EQ(named.objectName(), "kept");
  AlignAdvance page;
  EXPECT_EQ(page.objectName(), "AlignAdvance");
}

TEST_F(AdvanceForm, FrameScrollAreaAndRightColumn) {
  // The page is never shown in this fixture, so its size is still the geometry the form gives it,
  // not one a layout computed.
  EXPECT_EQ(page.size(), QSize(910, 485));
  EXPECT_EQ(page.windowTitle(), "Form");
  EXPECT_EQ(page.layout(), ui.gridLayout);
  EXPECT_EQ(CellOf(ui.gridLayout, ui.scrollArea), One(0, 0));
  EXPECT_EQ(ui.scrollArea->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  EXPECT_EQ(ui.scrollArea->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
  EXPECT_TRUE(ui.scrollArea->widgetResizable());
  EXPECT_EQ(ui.scrollArea->widget(), ui.scrollAreaWidgetContents);
  EXPECT_EQ(ui.scrollAreaWidgetContents->layout(), ui.gridLayout_6);
  EXPECT_EQ(ui.gridGroupBox->layout(), ui.gridLayout_2);
  EXPECT_EQ(ui.groupBox_2->layout(), ui.gridLayout_7);
  EXPECT_EQ(ui.groupBox->layout(), ui.gridLayout_8);
  EXPECT_EQ(ui.gridGroupBox->title(), "");

  // The four cells of the row: spacer, main group, right column, spacer.
  const struct {
    QGridLayout* grid;
    int row, column;
    QSize hint;
    QSizePolicy::Policy h, v;
  } spacers[] = {{ui.gridLayout_6, 0, 0, {40, 20}, QSizePolicy::Expanding, QSizePolicy::Minimum},
                 {ui.gridLayout_6, 0, 3, {40, 20}, QSizePolicy::Expanding, QSizePolicy::Minimum},
                 {ui.gridLayout_3, 2, 0, {20, 30}, QSizePolicy::Minimum, QSizePolicy::Expanding}};
  // itemAtPosition gives the item covering the cell, and the ASSERTs stop before a missing or
  // non-spacer item is dereferenced. A spacer's size hint is its declared size, so the two side
  // spacers report 40x20 and the vertical one below both groups reports 20x30.
  for (const auto& s : spacers) {
    QLayoutItem* item = s.grid->itemAtPosition(s.row, s.column);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->spacerItem(), nullptr);
    EXPECT_EQ(item->sizeHint(), s.hint);
    EXPECT_EQ(item->spacerItem()->sizePolicy().horizontalPolicy(), s.h);
    EXPECT_EQ(item->spacerItem()->sizePolicy().verticalPolicy(), s.v);
  }
  // With spacers in columns 0 and 3, the main group in column 1 and the right column in 2 stay
  // together, and spare width goes to the two edges.
  EXPECT_EQ(CellOf(ui.gridLayout_6, ui.horizontalLayout), One(0, 1));
  EXPECT_EQ(CellOf(ui.gridLayout_6, ui.gridLayout_9), One(0, 2));
  // The ASSERT guards itemAt(0), which would return null on an empty layout.
  ASSERT_EQ(ui.horizontalLayout->count(), 1);
  EXPECT_EQ(ui.horizontalLayout->itemAt(0)->widget(), ui.gridGroupBox);
  EXPECT_EQ(ui.gridLayout_9->count(), 1);
  EXPECT_EQ(CellOf(ui.gridLayout_9, ui.gridLayout_3), One(0, 0));
  // The right column's grid adds no margin of its own, only 6 pixels between the two groups.
  EXPECT_EQ(ui.gridLayout_3->spacing(), 6);
  EXPECT_EQ(ui.gridLayout_3->contentsMargins(), QMargins(0, 0, 0, 0));
  EXPECT_EQ(ui.gridLayout_3->sizeConstraint(), QLayout::SetDefaultConstraint);
  // The moisturising group above the cleaning group, built the other way round.
  EXPECT_EQ(CellOf(ui.gridLayout_3, ui.groupBox), One(0, 0));
  EXPECT_EQ(CellOf(ui.gridLayout_3, ui.groupBox_2), One(1, 0));
  EXPECT_EQ(CellOf(ui.gridLayout_7, ui.gridLayout_5), One(0, 0));
  EXPECT_EQ(CellOf(ui.gridLayout_7, ui.horizontalLayout_4), One(1, 0));
  EXPECT_EQ(CellOf(ui.gridLayout_8, ui.gridLayout_4), One(0, 0));
  EXPECT_EQ(CellOf(ui.gridLayout_8, ui.horizontalLayout_3), One(1, 0));
  // Each save button between two expanding spacers.
  for (QHBoxLayout* box : {ui.horizontalLayout_3, ui.horizontalLayout_4}) {
    // Count is asserted first so that itemAt(1) and itemAt(2) below index real items.
    ASSERT_EQ(box->count(), 3);
    for (int i : {0, 2}) {
      ASSERT_NE(box->itemAt(i)->spacerItem(), nullptr);
      EXPECT_EQ(box->itemAt(i)->sizeHint(), QSize(40, 20));
      EXPECT_EQ(box->itemAt(i)->spacerItem()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    }
  }
  EXPECT_EQ(ui.horizontalLayout_3->itemAt(1)->widget(), ui.MoisturizingSaveBtn);
  EXPECT_EQ(ui.horizontalLayout_4->itemAt(1)->widget(), ui.savaprintcleanBtn);
  // The voltage spin box and its base label share this nested row in cell (1,1), which is why the
  // next test gives them row -1 and skips their cell check.
  EXPECT_EQ(CellOf(ui.gridLayout_2, ui.horizontalLayout_2), One(1, 1));
  ASSERT_EQ(ui.horizontalLayout_2->count(), 2);
  EXPECT_EQ(ui.horizontalLayout_2->itemAt(0)->widget(), ui.voltageAdjustButton_1);
  EXPECT_EQ(ui.horizontalLayout_2->itemAt(1)->widget(), ui.voltageBaseLabel_1);
}

// Widgets in creation order under each parent, with their cells.
TEST_F(AdvanceForm, WidgetsAreCreatedInOrderInTheirCells) {
  // Creation order of the three boxes differs from their visual order: gridGroupBox first, then
  // the cleaning box, then the moisturising box.
  EXPECT_EQ(WidgetChildren(ui.scrollAreaWidgetContents), (QStringList{"gridGroupBox", "groupBox_2", "groupBox"}));
  const struct {
    const char* name;
    int row, column;
  } main[] = {
      {"inkGPercentCombox", 6, 3},   {"whiteInkOrderLineedit", 0, 3},   {"label_4", 6, 0},
      {"inkGCountCombox", 5, 3},     {"label_7", 4, 2},                 {"label_21", 20, 0},
      {"label_5", 7, 0},             {"voltageTypeCombox", 0, 1},       {"label_9", 6, 2},
      {"jumpEmptyCombox", 18, 3},    {"headTwoInkOrderLineedit", 4, 1}, {"label_18", 2, 0},
      {"label", 0, 0},               {"label_17", 3, 0},                {"inkWhitePercentLabel", 2, 2},
      {"splitCombox", 7, 3},         {"inkVCountCombox", 3, 3},         {"label_14", 16, 0},
      {"voltage_adjust_label_1", 1, 0}, {"UvLampOffsetCombox", 18, 1},  {"SwitchFlushCBX", 5, 1},
      {"label_3", 18, 2},            {"voltageAdjustButton_1", -1, -1}, {"voltageBaseLabel_1", -1, -1},
      {"inkWhiteCountLabel", 1, 2},  {"splitLabel", 7, 2},              {"headTwoInkOrderLabel", 4, 0},
      {"platResetCombox", 16, 1},    {"emptySpaceSpinBox", 20, 1},      {"label_2", 5, 0},
      {"FlushPointsspinBox", 6, 1},  {"inkVCountLabel", 3, 2},          {"advancedSaveButton", 21, 1},
      {"inkWhitePercentCombox", 2, 3}, {"inkOrderLineedit", 3, 1},      {"inkGCountLabel", 5, 2},
      {"inkWhiteCountCombox", 1, 3}, {"whiteInkOrderLabel", 0, 2},      {"channelConfigCombox", 2, 1},
      {"NullFlushSpacingspinBox", 7, 1}, {"inkVPercentCombox", 4, 3},   {"startPointConsistCombox", 16, 3},
      {"label_11", 18, 0},           {"label_15", 16, 2},
  };
  // The table is in creation order, not grid order, so the last comparison checks order as well as
  // membership; reordering widgets in the form means reordering this table.
  QStringList order;
  for (const auto& w : main) {
    order << w.name;
    // The two widgets in horizontalLayout_2 are still found here, because a layout parents its
    // widgets to the widget the layout belongs to.
    auto* widget = NamedChild<QWidget>(ui.gridGroupBox, w.name);
    ASSERT_NE(widget, nullptr);
    if (w.row >= 0) {
      EXPECT_EQ(CellOf(ui.gridLayout_2, widget), One(w.row, w.column)) << w.name;
    }
  }
  // An extra or missing child, or a swapped pair, fails this comparison even when every cell above
  // matched.
  EXPECT_EQ(WidgetChildren(ui.gridGroupBox), order);

  const struct {
    QGroupBox* group;
    QGridLayout* grid;
    std::vector<std::pair<const char*, Cell>> widgets;  // row -1: in the box layout
  } groups[] = {
      {ui.groupBox_2, ui.gridLayout_5,
       {{"label_12", One(0, 0)}, {"printcleanBox", One(0, 1)}, {"label_13", One(1, 0)}, {"cleantimeEdit", One(1, 1)},
        {"timeBox", One(1, 2)}, {"savaprintcleanBtn", {}}}},
      {ui.groupBox, ui.gridLayout_4,
       {{"label_6", One(0, 0)}, {"label_8", One(1, 0)}, {"MoisturizingCBX", One(0, 1)}, {"DrawInklineEdit", One(1, 1)},
        {"label_10", One(2, 0)}, {"MoisturizinglineEdit", One(2, 1)}, {"label_16", One(1, 2)}, {"label_19", One(2, 2)},
        {"MoisturizingSaveBtn", {}}}},
  };
  // Same check for the two side boxes: a cell for each widget in its inner grid, and the exact
  // creation order of the box's widget children.
  for (const auto& g : groups) {
    QStringList names;
    for (const auto& w : g.widgets) {
      names << w.first;
      if (w.second.row >= 0) {
        EXPECT_EQ(CellOf(g.grid, g.group->findChild<QWidget*>(w.first)), w.second) << w.first;
      }
    }
    // The save button lives in the box's horizontal layout rather than the inner grid, yet it is
    // still a direct child of the box and so takes its place in this list.
    EXPECT_EQ(WidgetChildren(g.group), names);
  }
}

// Minimum heights and margins differ between rows: the ink-count and percent labels have a margin
// of 0 and several labels have no minimum height.
TEST_F(AdvanceForm, LabelsTextsAlignmentsMarginsAndHeights) {
  const struct {
    QLabel* label;
    const char* text;
    bool right;
    int minHeight, margin;
  } labels[] = {
      {ui.label_4, "打印闪喷点数:", true, 0, 5},         {ui.label_7, "光油百分比:", true, 30, 0},
      {ui.label_21, "空打距离(mm):", true, 30, 5},       {ui.label_5, "空数据闪喷间隔:", false, 0, 5},
      {ui.label_9, "胶水百分比:", true, 30, 0},          {ui.label_18, "通道配置:", true, 30, 5},
      {ui.label, "电压类型:", true, 30, 5},              {ui.label_17, "墨序:", true, 30, 5},
      {ui.inkWhitePercentLabel, "白墨百分比:", true, 30, 5}, {ui.label_14, "平台复位:", true, 30, 5},
      {ui.voltage_adjust_label_1, "电压调整:", true, 30, 5}, {ui.label_3, "跳白:", true, 30, 5},
      {ui.voltageBaseLabel_1, "S:1.000", false, 0, 0},   {ui.inkWhiteCountLabel, "白墨次数:", true, 30, 5},
      {ui.splitLabel, "截取:", true, 30, 5},             {ui.headTwoInkOrderLabel, "双头墨序:", true, 30, 5},
      {ui.label_2, "打印闪喷开关:", true, 0, 5},         {ui.inkVCountLabel, "光油次数:", true, 30, 0},
      {ui.inkGCountLabel, "胶水次数:", true, 30, 0},     {ui.whiteInkOrderLabel, "白墨墨序:", true, 30, 5},
      {ui.label_11, "UV灯偏移:", true, 30, 5},           {ui.label_15, "起点一致:", true, 30, 5},
      {ui.label_12, "打印中自动清洗:", true, 0, 0},      {ui.label_13, "清洗间隔时间:", true, 0, 0},
      {ui.label_6, "自动保湿:", true, 0, 0},             {ui.label_8, "保湿抽墨时间:", true, 0, 0},
      {ui.label_10, "保湿间隔时间:", true, 0, 0},        {ui.label_16, "ms", false, 0, 0},
      {ui.label_19, "h", false, 0, 0},
  };
  // Both counts are 29, so every label on the page is covered; a label added to the form needs a
  // row here.
  EXPECT_EQ(sizeof(labels) / sizeof(labels[0]), 29u);
  EXPECT_EQ(page.findChildren<QLabel*>().size(), 29);
  for (const auto& l : labels) {
    const QString name = l.label->objectName();
    EXPECT_EQ(l.label->text(), U(l.text)) << name.toStdString();
    // A false flag means the form sets no alignment, so the label keeps QLabel's default of left
    // and vertically centred.
    EXPECT_EQ(l.label->alignment(), l.right ? kRight : (Qt::AlignLeft | Qt::AlignVCenter)) << name.toStdString();
    EXPECT_EQ(l.label->minimumHeight(), l.minHeight) << name.toStdString();
    EXPECT_EQ(l.label->margin(), l.margin) << name.toStdString();
  }
  // Only the width is capped, at 60, so the base label cannot push the spin box beside it aside.
  EXPECT_EQ(ui.voltageBaseLabel_1->maximumSize(), QSize(60, kUnlimited));
  EXPECT_EQ(ui.groupBox_2->title(), U("打印清洗功能"));
  EXPECT_EQ(ui.groupBox->title(), U("自动保湿功能"));
}

TEST_F(AdvanceForm, ItemsRangesAndFirstValues) {
  // The percent lists start with 100% before 10%, so index 0 of each percent box means 100, not
  // 10.
  const QStringList passes{"1Pass", "2Pass", "3Pass", "4Pass", "5Pass", "6Pass", "7Pass", "8Pass", "9Pass", "10Pass"};
  const QStringList percents{"100%", "10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%", "90%"};
  const QStringList yesNo{U("是"), U("否")};
  const QStringList noYes{U("否"), U("是")};
  const QStringList offOn{U("关闭"), U("开启")};
  const struct {
    QComboBox* box;
    QStringList items;
  } boxes[] = {
      {ui.voltageTypeCombox, {}},
      {ui.inkWhiteCountCombox, passes},
      {ui.inkVCountCombox, passes},
      {ui.inkGCountCombox, passes},
      {ui.inkWhitePercentCombox, percents},
      {ui.inkVPercentCombox, percents},
      {ui.inkGPercentCombox, percents},
      {ui.channelConfigCombox,
       {U("双彩"), U("白+4彩"), U("白+6彩"), U("单头白+4彩"), U("2白4彩1光油"), U("1白4彩2光油"), U("胶水白彩光油"),
        U("2胶水1白4彩"), U("白彩彩光油"), U("双头6色彩")}},
      {ui.SwitchFlushCBX, {U("关"), U("开")}},
      {ui.splitCombox, {U("不截取"), U("保留1/2"), U("保留1/4"), U("保留1/8")}},
      {ui.platResetCombox, yesNo},
      {ui.jumpEmptyCombox, yesNo},
      {ui.startPointConsistCombox, noYes},
      {ui.UvLampOffsetCombox, noYes},
      {ui.printcleanBox, offOn},
      {ui.MoisturizingCBX, offOn},
      {ui.timeBox, {"S", "M", "H"}},
  };
  // 17 combo boxes exist and 17 rows follow, so none is left unchecked.
  EXPECT_EQ(page.findChildren<QComboBox*>().size(), 17);
  for (const auto& b : boxes) {
    EXPECT_EQ(Items(b.box), b.items) << b.box->objectName().toStdString();
    // A box with items starts at index 0; voltageTypeCombox has none, so its index is -1 until
    // items are pushed in later.
    EXPECT_EQ(b.box->currentIndex(), b.items.isEmpty() ? -1 : 0) << b.box->objectName().toStdString();
  }

  // With zero decimals, setValue rounds to a whole number: 512.6 becomes 513, inside the 450 to
  // 600 range.
  EXPECT_EQ(ui.voltageAdjustButton_1->decimals(), 0);
  EXPECT_EQ(ui.voltageAdjustButton_1->minimum(), 450.0);
  EXPECT_EQ(ui.voltageAdjustButton_1->maximum(), 600.0);
  EXPECT_EQ(ui.voltageAdjustButton_1->value(), 450.0);
  ui.voltageAdjustButton_1->setValue(512.6);
  EXPECT_EQ(ui.voltageAdjustButton_1->value(), 513.0);
  const struct {
    QSpinBox* spin;
    int maximum;
  } spins[] = {{ui.emptySpaceSpinBox, 255}, {ui.FlushPointsspinBox, 99}, {ui.NullFlushSpacingspinBox, 99}};
  // All three spin boxes start at their minimum of 0; only the maximum differs, 255 against 99.
  for (const auto& s : spins) {
    EXPECT_EQ(s.spin->minimum(), 0);
    EXPECT_EQ(s.spin->maximum(), s.maximum);
    EXPECT_EQ(s.spin->value(), 0);
  }

  const struct {
    QLineEdit* edit;
    const char* text;
  } edits[] = {{ui.whiteInkOrderLineedit, ""}, {ui.headTwoInkOrderLineedit, ""}, {ui.inkOrderLineedit, ""},
               {ui.cleantimeEdit, "1"},        {ui.DrawInklineEdit, "2000"},    {ui.MoisturizinglineEdit, "6"}};
  // Every line edit sits inside the scroll area, none directly under the page. The table below is
  // explicit because a recursive search would also return the edits inside spin boxes.
  EXPECT_EQ(page.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly).size(), 0);
  for (const auto& e : edits) EXPECT_EQ(e.edit->text(), e.text) << e.edit->objectName().toStdString();

  // Nothing hidden or disabled.
  for (QWidget* w : page.findChildren<QWidget*>()) {
    if (w->objectName().startsWith("qt_")) continue;  // the scroll area's own bars
    // isHidden checks only for an explicit hide, which works although the page is never shown and
    // isVisible would be false for every widget.
    EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  }
}

TEST_F(AdvanceForm, SizesPoliciesAndButtonStyleHook) {
  // Both controls get 171 pixels as their minimum width, which lines up the third column; the
  // combo box keeps the unlimited maximum.
  EXPECT_EQ(ui.whiteInkOrderLineedit->minimumSize(), QSize(171, 0));
  EXPECT_EQ(ui.voltageTypeCombox->minimumSize(), QSize(171, 0));
  EXPECT_EQ(ui.voltageTypeCombox->maximumSize(), QSize(kUnlimited, kUnlimited));
  // Equal minimum and maximum widths fix the unit box at 45 pixels; the next test checks that this
  // holds after layout.
  EXPECT_EQ(ui.timeBox->minimumSize(), QSize(45, 0));
  EXPECT_EQ(ui.timeBox->maximumSize(), QSize(45, kUnlimited));
  EXPECT_EQ(ui.groupBox_2->maximumSize(), QSize(67777, 67777));
  EXPECT_EQ(ui.groupBox->maximumSize(), QSize(677777, 677777));
  EXPECT_EQ(ui.MoisturizingSaveBtn->maximumSize(), QSize(kUnlimited, kUnlimited));
  const struct {
    QWidget* widget;
    QSizePolicy::Policy h, v;
  } policies[] = {
      {ui.headTwoInkOrderLineedit, QSizePolicy::Minimum, QSizePolicy::Fixed},
      {ui.inkOrderLineedit, QSizePolicy::Minimum, QSizePolicy::Fixed},
      {ui.savaprintcleanBtn, QSizePolicy::Preferred, QSizePolicy::Fixed},
      {ui.MoisturizingSaveBtn, QSizePolicy::Preferred, QSizePolicy::Fixed},
      {ui.groupBox, QSizePolicy::Preferred, QSizePolicy::Preferred},
  };
  for (const auto& p : policies) {
    // The object name in the message tells which row of the table failed.
    EXPECT_EQ(p.widget->sizePolicy().horizontalPolicy(), p.h) << p.widget->objectName().toStdString();
    EXPECT_EQ(p.widget->sizePolicy().verticalPolicy(), p.v) << p.widget->objectName().toStdString();
  }
  // All three push buttons are the save buttons, with the same text and the same dynamic property.
  const auto buttons = page.findChildren<QPushButton*>();
  EXPECT_EQ(buttons.size(), 3);
  for (QPushButton* b : buttons) {
    EXPECT_EQ(b->text(), U("保存"));
    // The property is compared as a QVariant holding the bool true, so a string value such as
    // "true" would fail.
    EXPECT_EQ(b->property("defaultStyle_normal"), QVariant(true)) << b->objectName().toStdString();
  }
}

// Whatever room the page has, the unit box stays 45 pixels wide.
TEST(AdvanceFormLayout, TimeBoxStaysFortyFivePixelsWide) {
  // Sizes larger than, equal to and smaller than the form's own are tried, each on a new page that
  // is shown and exposed, so the width read is real geometry after layout.
  for (QSize size : {QSize(1900, 1000), QSize(910, 485), QSize(300, 200)}) {
    AlignAdvance page;
    page.resize(size);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* time = page.findChild<QComboBox*>("timeBox");
    ASSERT_NE(time, nullptr);
    // The failing page width is printed so it is clear which size broke the fixed width.
    EXPECT_EQ(time->width(), 45) << size.width();
  }
}

// setupUi sets no tab order, so the focus chain follows the order the widgets were created in, the
// same order the main table above lists them in.
TEST_F(AdvanceForm, FocusFollowsCreationOrder) {
  const QStringList expected{
      "inkGPercentCombox", "whiteInkOrderLineedit", "inkGCountCombox", "voltageTypeCombox",
      "jumpEmptyCombox", "headTwoInkOrderLineedit", "splitCombox", "inkVCountCombox",
      "UvLampOffsetCombox", "SwitchFlushCBX", "voltageAdjustButton_1", "platResetCombox",
      "emptySpaceSpinBox", "FlushPointsspinBox", "advancedSaveButton", "inkWhitePercentCombox",
      "inkOrderLineedit", "inkWhiteCountCombox", "channelConfigCombox", "NullFlushSpacingspinBox",
      "inkVPercentCombox", "startPointConsistCombox", "printcleanBox", "cleantimeEdit",
      "timeBox", "savaprintcleanBtn", "MoisturizingCBX", "DrawInklineEdit",
      "MoisturizinglineEdit", "MoisturizingSaveBtn"};
  QStringList seen;
  // The focus chain is circular, so walking nextInFocusChain from the page ends when it comes back
  // to the page.
  QWidget* w = &page;
  do {
    w = w->nextInFocusChain();
    // Only expected names are recorded, each on its first visit, so labels, scroll bars and the
    // editors inside spin boxes do not disturb the order.
    if (expected.contains(w->objectName()) && !seen.contains(w->objectName())) seen << w->objectName();
  } while (w != &page);
  EXPECT_EQ(seen, expected);
}

// The page is built while english is alive, so the texts setupUi sets come from that catalogue;
// the window title stays untranslated.
TEST(AdvanceFormEnglish, TextsUnderTheEnglishCatalogue) {
  testgui::English english;
  QWidget page;
  Ui_AlignAdvance ui;
  ui.setupUi(&page);
  EXPECT_EQ(page.windowTitle(), "Form");
  const struct {
    QLabel* label;
    const char* text;
  } labels[] = {
      {ui.label_4, "Print Flush Point"}, {ui.label_7, "Varnish Percent"},
      {ui.label_21, "Print More"},       {ui.label_5, "Empty Spit Spacing"},
      {ui.label_9, "Glue Percent"},      {ui.label_18, "Channel Set"},
      {ui.label, "Voltage Type"},        {ui.label_17, "Ink Order"},
      {ui.inkWhitePercentLabel, "White Percent"}, {ui.label_14, "Platform Reset"},
      {ui.voltage_adjust_label_1, "Voltage Adjust"}, {ui.label_3, "Print Empty Pass"},
      {ui.voltageBaseLabel_1, "S:1.000"}, {ui.inkWhiteCountLabel, "White Pass"},
      {ui.splitLabel, "Cutdots"},        {ui.headTwoInkOrderLabel, "Double Ink Order"},
      {ui.label_2, "Print Flush Switch"}, {ui.inkVCountLabel, "Varnish Pass"},
      {ui.inkGCountLabel, "Glue Pass"},  {ui.whiteInkOrderLabel, "W Ink Order"},
      {ui.label_11, "UV offset:"},       {ui.label_15, "Start Same"},
      {ui.label_12, "Print Cleaning"},   {ui.label_13, "Interval time"},
      {ui.label_6, "Automatic "},        {ui.label_8, "ink extraction time"},
      {ui.label_10, "Moisturizing interval"}, {ui.label_16, "ms"},
      {ui.label_19, "h"},
  };
  // Texts are compared exactly, including the trailing space in "Automatic " and the colon kept
  // only in "UV offset:".
  for (const auto& l : labels) EXPECT_EQ(l.label->text(), l.text) << l.label->objectName().toStdString();
  EXPECT_EQ(ui.groupBox_2->title(), "Print cleaning function");
  EXPECT_EQ(ui.groupBox->title(), "Automatic moisturizing function");
  // All three save buttons take the same translated text.
  for (QPushButton* b : page.findChildren<QPushButton*>()) EXPECT_EQ(b->text(), "Save");
  EXPECT_EQ(Items(ui.channelConfigCombox), (QStringList{"Double C", "W_4C", "W_6C", "OneHeadW_4C", "2W_4C_1V",
                                                         "1W_4C_2V", "G_W_C_V", "2G_1W_4C", "W_C_C_V", "SIXC_CS"}));
  EXPECT_EQ(Items(ui.SwitchFlushCBX), (QStringList{"Close", "Open"}));
  EXPECT_EQ(Items(ui.splitCombox), (QStringList{"Didn't Cut", "Keep 1/2", "Keep 1/4", "Keep 1/8"}));
  EXPECT_EQ(Items(ui.platResetCombox), (QStringList{"Yes", "No"}));
  EXPECT_EQ(Items(ui.jumpEmptyCombox), (QStringList{"Yes", "No"}));
  EXPECT_EQ(Items(ui.startPointConsistCombox), (QStringList{"No", "Yes"}));
  EXPECT_EQ(Items(ui.UvLampOffsetCombox), (QStringList{"No", "Yes"}));
  EXPECT_EQ(Items(ui.printcleanBox), (QStringList{"close", "open"}));
  EXPECT_EQ(Items(ui.MoisturizingCBX), (QStringList{"close", "open"}));
  EXPECT_EQ(Items(ui.timeBox), (QStringList{"S", "M", "H"}));
  // Pass counts and percentages stay as they are under the catalogue; only worded items are
  // translated.
  EXPECT_EQ(ui.inkWhiteCountCombox->itemText(9), "10Pass");
  EXPECT_EQ(ui.inkVPercentCombox->itemText(0), "100%");
  // The initial values in the cleaning and moisturising edits are not translated either.
  EXPECT_EQ(ui.cleantimeEdit->text(), "1");
  EXPECT_EQ(ui.DrawInklineEdit->text(), "2000");
  EXPECT_EQ(ui.MoisturizinglineEdit->text(), "6");
}

}  // namespace
