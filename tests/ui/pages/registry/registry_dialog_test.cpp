// The registry as the other windows use it: MainDialog::instance() and
// refreshUi on the dialog's own pages, and the reads back.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTabWidget>

#include "tests/support/gui/named_child.h"
#include "ui/pages/main_dialog.h"

namespace {

using testgui::NamedChild;

TEST(RegistryDialog, PrintConfigWidgetIsEnabledAndDisabledNeverHidden) {
  MainDialog* dialog = MainDialog::instance();
  auto* tabs = NamedChild<QTabWidget>(dialog, "JobManagerWidget");
  EXPECT_FALSE(tabs->isEnabled());
  dialog->refreshUiBool(uikey::kPrintConfigWidget, true, uipage::kMain);
  EXPECT_TRUE(tabs->isEnabled());
  dialog->refreshUiBool(uikey::kPrintConfigWidget, false, uipage::kMain);
  EXPECT_FALSE(tabs->isEnabled());
  EXPECT_FALSE(tabs->isHidden());
}

TEST(RegistryDialog, WritesWhereNoWidgetIsRegisteredChangeNothing) {
  MainDialog* dialog = MainDialog::instance();
  auto* paper = NamedChild<QComboBox>(dialog, "stepPaperTypeChangedCombox");
  auto* factor = NamedChild<QDoubleSpinBox>(dialog, "alignFactorSpinBox");
  paper->setCurrentIndex(1);
  factor->setValue(5);
  dialog->refreshUi(uikey::kStepMeasureDistSpinbox, 7.0, uipage::kMain);
  dialog->refreshUi(uikey::kStepFinetuneFactorSpinbox, 7, uipage::kMain);
  dialog->refreshUi(uikey::kStepPaperTypeChangedCombox, 3, uipage::kAlignColor);
  dialog->refreshUi(uikey::kStepAlignFactorSpinbox, 9.0, uipage::kAlignColor);
  dialog->refreshUi(uikey::kStepAlignFactorSpinbox, 9.0, "no.such.page");
  EXPECT_EQ(paper->currentIndex(), 1);
  EXPECT_EQ(factor->value(), 5.0);
  MainDialog::recordPushesForTests(true);
  dialog->refreshUiDouble(uikey::kStepAlignFactorSpinbox, 9.5, uipage::kMain);
  EXPECT_EQ(factor->value(), 9.5);
  // Every write is recorded for the tests of the mirroring windows once a
  // test asks for the record.
  ASSERT_FALSE(dialog->pushesForTests().empty());
  EXPECT_EQ(dialog->pushesForTests().back().key, uikey::kStepAlignFactorSpinbox);
  MainDialog::recordPushesForTests(false);
  dialog->clearPushesForTests();
}

// A connected window pushes several values a second for as long as the
// program runs: unless a test asks for the record, none is kept.
TEST(RegistryDialog, PushesLeaveNoRecordInTheRunningProgram) {
  MainDialog* dialog = MainDialog::instance();
  dialog->clearPushesForTests();
  auto* factor = NamedChild<QDoubleSpinBox>(dialog, "alignFactorSpinBox");
  // Pushes of one value (the widget raises its event once) and to a page
  // that has no such widget.
  for (int i = 0; i < 50000; ++i) {
    dialog->refreshUiDouble(uikey::kStepAlignFactorSpinbox, 3.5, uipage::kMain);
    dialog->refreshUi(uikey::kStepAlignFactorSpinbox, 9.0, "no.such.page");
  }
  EXPECT_EQ(factor->value(), 3.5);  // the pushes still reach the widget
  EXPECT_TRUE(dialog->pushesForTests().empty()) << dialog->pushesForTests().size() << " pushes kept";
}

TEST(RegistryDialog, TypedReadsConvertOrDefault) {
  MainDialog* dialog = MainDialog::instance();
  dialog->refreshUi(uikey::kSpeedSettingCombox, QStringList{"a", "b", "c"}, uipage::kMain);
  dialog->refreshUi(uikey::kSpeedSettingCombox, 2, uipage::kMain);
  dialog->refreshUi(uikey::kVerticalSpaceAlignSpinbox, -5, uipage::kMain);

  int index = -9;
  dialog->readUiInt(uikey::kSpeedSettingCombox, index, uipage::kMain);
  EXPECT_EQ(index, 2);
  double number = -9;
  dialog->readUiDouble(uikey::kSpeedSettingCombox, number, uipage::kMain);
  EXPECT_EQ(number, 0.0);
  QString text = "x";
  dialog->readUiString(uikey::kVerticalSpaceAlignSpinbox, text, uipage::kMain);
  EXPECT_EQ(text, "-5");
  dialog->readUiString(uikey::kStepMeasureDistSpinbox, text, uipage::kMain);
  EXPECT_EQ(text, "");
  QVariant untouched(7);
  dialog->readUiValue(uikey::kSpeedSettingCombox, untouched, 1, uipage::kMain);
  EXPECT_EQ(untouched, QVariant(7));
}

}  // namespace
