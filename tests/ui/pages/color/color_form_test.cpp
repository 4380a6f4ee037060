// The colour-registration page's form set up on a plain widget: the widget
// order and cells, the ranges, the fixed buttons and the texts in Chinese
// and English.
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/gui/english.h"
#include "tests/support/gui/named_child.h"
#include "ui_align_color_process.h"

namespace {

using testgui::NamedChild;

// Builds the generated form on a bare QWidget. A given name is set before setupUi so the test can
// see whether the form keeps it; with no name the page takes the form's own name.
struct Form {
  explicit Form(const char* name = nullptr) {
    if (name) page.setObjectName(name);
    ui.setupUi(&page);
  }
  // The page owns every widget the form creates; ui only holds pointers to them.
  QWidget page;
  Ui_AlignColorProcess ui;
};

// The labels and spin boxes in creation order, then the three buttons.
const char* const kCreationOrder[] = {
    "leftLabel_8", "rightAlignSpinbox_13", "rightLabel_15", "rightLabel_7", "rightLabel_2", "rightLabel_13",
    "leftLabel_2", "leftLabel_6", "leftLabel_14", "leftLabel_3", "leftLabel_0", "rightLabel_0", "leftLabel_4",
    "rightLabel_1", "rightLabel_11", "rightLabel_9", "rightAlignSpinbox_12", "rightLabel_10", "leftLabel_11",
    "rightLabel_3", "rightLabel_4", "rightLabel_5", "rightLabel_6", "leftLabel_1", "leftLabel_7",
    "leftAlignSpinbox_12", "leftLabel_10", "rightLabel_12", "leftLabel_15", "leftLabel_5", "leftLabel_13",
    "rightLabel_8", "leftLabel_12", "leftLabel_9", "rightLabel_14", "rightAlignSpinbox_10", "leftAlignSpinbox_11",
    "leftAlignSpinbox_10", "rightAlignSpinbox_11", "leftAlignSpinbox_9", "leftAlignSpinbox_8", "rightAlignSpinbox_9",
    "rightAlignSpinbox_8", "leftAlignSpinbox_7", "leftAlignSpinbox_6", "rightAlignSpinbox_7", "rightAlignSpinbox_6",
    "leftAlignSpinbox_5", "leftAlignSpinbox_4", "rightAlignSpinbox_5", "rightAlignSpinbox_4", "leftAlignSpinbox_3",
    "leftAlignSpinbox_1", "leftAlignSpinbox_2", "leftAlignSpinbox_0", "rightAlignSpinbox_3", "rightAlignSpinbox_1",
    "rightAlignSpinbox_2", "rightAlignSpinbox_0", "rightAlignSpinbox_15", "rightAlignSpinbox_14",
    "leftAlignSpinbox_15", "leftAlignSpinbox_14", "leftAlignSpinbox_13", "leftAlignPatternButton",
    "rightAlignPatternButton", "AlignPatternSaveButton"};
// 67 is 32 labels, 32 spin boxes and the three buttons; the assertion keeps the table in step with
// that count.
static_assert(sizeof(kCreationOrder) / sizeof(kCreationOrder[0]) == 67, "67 widgets");

// The slot table: slot, grid row, label and spin-box columns of the left
// side (the right side adds 4), label text.
struct Slot {
  // n is the slot number used in the object names (leftLabel_n, leftAlignSpinbox_n). row and the
  // two columns place the left pair, and text is the label both sides show.
  int n, row, labelColumn, spinColumn;
  const char* text;
};
// Slots run in pairs across each row, higher number first: row 0 holds 15 and 14, and row 7 holds
// 1 and 0. On the right, slot 15's label sits at column 0 + 4 = 4 and its spin box at 5.
constexpr Slot kSlots[] = {
    {15, 0, 0, 1, "ch15"}, {14, 0, 2, 3, "ch14"}, {13, 1, 0, 1, "ch11"}, {12, 1, 2, 3, "ch10"},
    {11, 2, 0, 1, "ch9"},  {10, 2, 2, 3, "ch8"},  {9, 3, 0, 1, "ch7"},   {8, 3, 2, 3, "ch6"},
    {7, 4, 0, 1, "ch7"},   {6, 4, 2, 3, "ch6"},   {5, 5, 0, 1, "ch5"},   {4, 5, 2, 3, "ch4"},
    {3, 6, 0, 1, "ch3"},   {2, 6, 2, 3, "ch2"},   {1, 7, 0, 1, "ch1"},   {0, 7, 2, 3, "ch0"},
};

// Checks that w is an item of grid covering exactly one cell at (row, column) with no alignment
// set. An ASSERT failure here returns only from this helper, so the caller goes on with its next
// checks.
void ExpectCell(QGridLayout* grid, QWidget* w, int row, int column) {
  ASSERT_NE(w, nullptr);
  // indexOf gives -1 when w is not a direct item of this grid, for instance when it sits in a
  // nested layout.
  const int index = grid->indexOf(w);
  ASSERT_GE(index, 0) << w->objectName().toStdString();
  int r = -1, c = -1, rs = 0, cs = 0;
  grid->getItemPosition(index, &r, &c, &rs, &cs);
  // Comparing the four numbers as one vector prints all of them on failure, spans included.
  EXPECT_EQ(std::vector<int>({r, c, rs, cs}), std::vector<int>({row, column, 1, 1})) << w->objectName().toStdString();
  EXPECT_EQ(grid->itemAt(index)->alignment(), Qt::Alignment()) << w->objectName().toStdString();
}

TEST(ColorPageForm, NamesSizeAndPolicy) {
  Form unnamed;
  // With no name given, the page takes the form's own object name.
  EXPECT_EQ(unnamed.page.objectName(), "AlignColorProcess");
  EXPECT_EQ(unnamed.page.size(), QSize(620, 424));
  EXPECT_EQ(unnamed.page.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
  EXPECT_EQ(unnamed.page.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
  EXPECT_EQ(unnamed.page.windowTitle(), "Form");
  // The page's top layout is the outer grid that LayoutTree inspects.
  EXPECT_EQ(unnamed.page.layout(), unnamed.ui.gridLayout_5);
  Form named("colourPage");
  EXPECT_EQ(named.page.objectName(), "colourPage");
}

TEST(ColorPageForm, WidgetsInCreationOrderAllVisibleAndEnabled) {
  Form f;
  std::vector<std::string> names;
  // children() keeps creation order, and qobject_cast skips the layouts, so only the 67 widgets
  // are compared with kCreationOrder.
  for (QObject* child : f.page.children())
    if (auto* w = qobject_cast<QWidget*>(child)) {
      names.push_back(w->objectName().toStdString());
      // isHidden reads each widget's own flag, which is meaningful even though the page itself is
      // never shown.
      EXPECT_FALSE(w->isHidden()) << names.back();
      EXPECT_TRUE(w->isEnabled()) << names.back();
    }
  EXPECT_EQ(names, std::vector<std::string>(std::begin(kCreationOrder), std::end(kCreationOrder)));
}

TEST(ColorPageForm, SlotsSitInTheirCellsWithTheirLabels) {
  Form f;
  QGridLayout* grid = f.ui.gridLayout_3;
  // 16 slots, two sides, and a label and a spin box each give 64 items.
  EXPECT_EQ(grid->count(), 64);
  for (const Slot& s : kSlots) {
    for (const char* side : {"left", "right"}) {
      // Right-side widgets sit four columns further on; for example, slot 12's spin box is at
      // column 3 on the left and 7 on the right.
      const int shift = side[0] == 'r' ? 4 : 0;
      const std::string n = std::to_string(s.n);
      auto* label = NamedChild<QLabel>(&f.page, (std::string(side) + "Label_" + n).c_str());
      auto* spin = NamedChild<QSpinBox>(&f.page, (std::string(side) + "AlignSpinbox_" + n).c_str());
      ExpectCell(grid, label, s.row, s.labelColumn + shift);
      ExpectCell(grid, spin, s.row, s.spinColumn + shift);
      EXPECT_EQ(label->text(), s.text) << side << s.n;
    }
  }
}

TEST(ColorPageForm, LayoutTree) {
  Form f;
  QGridLayout* outer = f.ui.gridLayout_5;
  struct Cell {
    int row, column;
    QLayoutItem* item;
  };
  // The outer grid stacks three inner layouts in its middle column: the pattern buttons at row 1,
  // the grid wrapping the slots at row 2, and the save button at row 3.
  const Cell cells[] = {{1, 1, f.ui.gridLayout_2}, {2, 1, f.ui.gridLayout}, {3, 1, f.ui.gridLayout_4}};
  for (const Cell& c : cells) {
    int r, col, rs, cs;
    // layout() turns each item back into its QLayout so indexOf can find it among the outer grid's
    // items.
    outer->getItemPosition(outer->indexOf(c.item->layout()), &r, &col, &rs, &cs);
    EXPECT_EQ(std::vector<int>({r, col}), std::vector<int>({c.row, c.column}));
  }
  // Spacers: vertical at (0,1) and (4,1), horizontal at (2,0) and (2,2).
  for (auto [row, column, vertical] : {std::tuple{0, 1, true}, {4, 1, true}, {2, 0, false}, {2, 2, false}}) {
    QLayoutItem* item = outer->itemAtPosition(row, column);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->spacerItem(), nullptr) << row << column;
    // Vertical spacers are 20 wide and 40 high; horizontal ones are the other way round.
    EXPECT_EQ(item->spacerItem()->sizeHint(), vertical ? QSize(20, 40) : QSize(40, 20));
    EXPECT_EQ(item->expandingDirections(), vertical ? Qt::Vertical : Qt::Horizontal);
  }
  // gridLayout only wraps gridLayout_3, in its single cell.
  EXPECT_EQ(f.ui.gridLayout->count(), 1);
  EXPECT_EQ(f.ui.gridLayout->itemAtPosition(0, 0)->layout(), f.ui.gridLayout_3);
  ExpectCell(f.ui.gridLayout_2, f.ui.leftAlignPatternButton, 0, 1);
  ExpectCell(f.ui.gridLayout_2, f.ui.rightAlignPatternButton, 0, 3);
  ExpectCell(f.ui.gridLayout_4, f.ui.AlignPatternSaveButton, 0, 1);
  // Spacers fill the cells on both sides of and between the two pattern buttons; 143 checks the
  // same on both sides of the save button.
  for (int column : {0, 2, 4}) EXPECT_NE(f.ui.gridLayout_2->itemAtPosition(0, column)->spacerItem(), nullptr);
  for (int column : {0, 2}) EXPECT_NE(f.ui.gridLayout_4->itemAtPosition(0, column)->spacerItem(), nullptr);
}

TEST(ColorPageForm, SpinBoxesTakeMinus99To99InSteps) {
  Form f;
  const auto spins = f.page.findChildren<QSpinBox*>();
  // 16 slots on each side give 32 spin boxes, all checked for the same range and defaults.
  ASSERT_EQ(spins.size(), 32);
  for (QSpinBox* spin : spins) {
    EXPECT_EQ(spin->minimum(), -99);
    EXPECT_EQ(spin->maximum(), 99);
    EXPECT_EQ(spin->singleStep(), 1);
    EXPECT_EQ(spin->value(), 0);
    EXPECT_FALSE(spin->wrapping());
    EXPECT_TRUE(spin->prefix().isEmpty() && spin->suffix().isEmpty() && spin->specialValueText().isEmpty());
  }
  QSpinBox* spin = f.ui.leftAlignSpinbox_5;
  // setValue clamps rather than refusing: -100 becomes -99 and 100 becomes 99.
  for (auto [set, shown] : {std::pair{-99, -99}, {99, 99}, {-100, -99}, {100, 99}, {-42, -42}}) {
    spin->setValue(set);
    EXPECT_EQ(spin->value(), shown) << set;
  }
  spin->setValue(98);
  // With wrapping off, two steps up from 98 stop at 99; the same holds going down from -98 to -99.
  spin->stepUp();
  spin->stepUp();
  EXPECT_EQ(spin->value(), 99);
  spin->setValue(-98);
  spin->stepDown();
  spin->stepDown();
  EXPECT_EQ(spin->value(), -99);
  // Typed text outside the range is refused.
  spin->setValue(0);
  // Focus and a selected text make keyClicks replace the 0 rather than add to it; interpretText
  // then commits whatever the validator let through.
  spin->setFocus();
  spin->selectAll();
  QTest::keyClicks(spin, "150");
  spin->interpretText();
  EXPECT_NE(spin->value(), 150);
}

// The buttons keep 120 x 30 however much or little room the page gets.
TEST(ColorPageForm, ButtonsAreFixedAndStyled) {
  Form f;
  // Clearing the page's size limits lets resize apply each size, so only the buttons' own sizing
  // can keep them at 120 x 30.
  f.page.setMinimumSize(0, 0);
  f.page.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  for (QSize room : {QSize(620, 424), QSize(1600, 1000), QSize(200, 100)}) {
    f.page.resize(room);
    // The page is shown and its layout activated so geometry is assigned before the sizes are
    // read.
    f.page.show();
    f.ui.gridLayout_5->activate();
    for (QPushButton* b : {f.ui.leftAlignPatternButton, f.ui.rightAlignPatternButton, f.ui.AlignPatternSaveButton}) {
      EXPECT_EQ(b->size(), QSize(120, 30)) << b->objectName().toStdString() << " in " << room.width();
      // Each button carries the dynamic property defaultStyle_normal set to true.
      EXPECT_EQ(b->property("defaultStyle_normal"), QVariant(true));
    }
  }
}

TEST(ColorPageForm, TextsInChineseAndEnglish) {
  struct Text {
    const char* object;
    const char* zh;
    const char* en;
  };
  const Text texts[] = {{"leftAlignPatternButton", "左对齐图案", "Left align"},
                        {"rightAlignPatternButton", "右对齐图案", "Right align"},
                        {"AlignPatternSaveButton", "保存", "Save"}};
  std::vector<std::string> labelsZh;
  {
    // This form lives in its own block, so it is gone before the English one is built; its label
    // texts are kept for comparison.
    Form f;
    for (const Text& t : texts) EXPECT_EQ(NamedChild<QPushButton>(&f.page, t.object)->text(), t.zh);
    for (QLabel* l : f.page.findChildren<QLabel*>()) labelsZh.push_back(l->text().toStdString());
  }
  // The second form is built while english exists, so its buttons are checked against the English
  // texts.
  testgui::English english;
  Form f;
  for (const Text& t : texts) EXPECT_EQ(NamedChild<QPushButton>(&f.page, t.object)->text(), t.en);
  EXPECT_EQ(f.page.windowTitle(), "Form");
  std::vector<std::string> labelsEn;
  for (QLabel* l : f.page.findChildren<QLabel*>()) labelsEn.push_back(l->text().toStdString());
  // Label texts such as ch15 read the same in both languages, so the two lists match entry for
  // entry.
  EXPECT_EQ(labelsEn, labelsZh);
  EXPECT_EQ(labelsEn.size(), 32u);
}

}  // namespace
