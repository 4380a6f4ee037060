// Every handler of the page-based dialog, driven through its widget, gives
// the event text written out here byte for byte, under a locale with a
// decimal comma; the log gets "json_str=" and the text (nothing for
// connect and nozzle test, nothing for the pages' relayed events).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>
#include <string>
#include <vector>

#include "engine/settings/log.h"
#include "tests/support/gui/named_child.h"
#include "tests/support/test_env.h"
#include "tests/ui/pages/event/decimal_comma.h"
#include "ui/pages/align_advance.h"
#include "ui/pages/align_color_process.h"
#include "ui/pages/main_dialog.h"

namespace {

using testgui::NamedChild;

// The dialog is never destroyed between these tests, so widget state set by one test carries into
// the next. Each test compares only what its own Drive captured.
class DialogEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process now formats numbers with a decimal comma, so every expected event text with a
    // dot shows the dialog ignores the locale.
    UseDecimalCommaLocale();
    InitLog();
    dialog = MainDialog::instance();
    // Records each event along with whether the dialog was mirroring at the moment it was emitted.
    connection = QObject::connect(dialog, &MainDialog::MainDialogEventSignal, [this](std::string text) {
      events.push_back(std::move(text));
      mirroring.push_back(dialog->isMirroring());
    });
    // The tab widget starts disabled until the main window enables it.
    dialog->refreshUiBool("print.config.widget", true, "main.page");
  }
  // Drops this test's connection, because the next SetUp connects again to the same dialog.
  void TearDown() override { QObject::disconnect(connection); }

  // Events and log text that `act` gives, after `prepare` has run.
  void Drive(const std::function<void()>& act) {
    // Whatever the preparation raised is discarded, and the current log is saved so that
    // NewLogText returns only what act adds.
    events.clear();
    mirroring.clear();
    logBefore = testenv::ReadFile(LogFilePath());
    act();
  }
  std::string NewLogText() const {
    const std::string all = testenv::ReadFile(LogFilePath());
    // Returns only the bytes added since Drive. If the file has become shorter than that snapshot,
    // the whole file is returned instead.
    return all.size() >= logBefore.size() ? all.substr(logBefore.size()) : all;
  }

  template <typename T>
  T* W(const char* name) {
    // NamedChild looks the widget up by objectName and type.
    return NamedChild<T>(dialog, name);
  }
  void Click(const char* name) { W<QAbstractButton>(name)->click(); }
  // A combo box with three items at index 0, then moved to `index`.
  void Choose(const char* name, int index) {
    auto* combo = W<QComboBox>(name);
    // Clears the recorded events first, so the items added and the reset to index 0 below, and the
    // events they may raise, do not count. Only the final move to index lands in the captured
    // events.
    Drive([] {});
    // Three items are added only when fewer than three exist, so boxes the dialog already filled
    // keep their own items.
    if (combo->count() < 3) combo->addItems({"a", "b", "c"});
    combo->setCurrentIndex(0);
    Drive([&] { combo->setCurrentIndex(index); });
  }

  MainDialog* dialog = nullptr;
  QMetaObject::Connection connection;
  std::vector<std::string> events;
  std::vector<bool> mirroring;
  std::string logBefore;
};

// Builds the expected log text: each event prefixed by "json_str=", joined with no separator.
std::string Logged(const std::vector<std::string>& events) {
  std::string text;
  for (const auto& e : events) text += "json_str=" + e;
  return text;
}

// One row: the widget and what is done to it, then the event text.
struct Row {
  const char* name;
  enum Kind { kClick, kCombo, kDouble, kInt } kind;
  const char* widget;
  // For combo rows this is the index, with −1 clearing the selection. For spin rows it is the new
  // value.
  double value;  // combo index or spin value
  const char* event;
};

// Each double is written with fifteen decimals and a dot. For example, 98.7 prints as
// 98.700000000000003, the binary value's digits, and 1.25 prints as 1.250000000000000. The integer
// spin box gives −5 without decimals.
const Row kRows[] = {
    {"printConfigSave", Row::kClick, "printConfigSaveButton", 0, R"({"cmd":"cmd_save_print_config"})"},
    {"leftMove", Row::kClick, "leftMoveButton", 0, R"({"cmd":"cmd_car_move","type":2})"},
    {"rightMove", Row::kClick, "rightMoveButton", 0, R"({"cmd":"cmd_car_move","type":3})"},
    {"homeMove", Row::kClick, "homeMoveButton", 0, R"({"cmd":"cmd_car_move","type":4})"},
    {"originMove", Row::kClick, "originMoveButton", 0, R"({"cmd":"cmd_car_move","type":5})"},
    {"fordMove", Row::kClick, "fordMoveButton", 0, R"({"cmd":"cmd_car_move","type":9})"},
    {"Nozzle", Row::kCombo, "NozzleCombox", 2, R"({"cmd":"cmd_print_cfg_item_changed","type":0,"index":2})"},
    {"Speed", Row::kCombo, "SpeedCombox", 1, R"({"cmd":"cmd_print_cfg_item_changed","type":1,"index":1})"},
    {"Direction", Row::kCombo, "DirectionCombox", 2, R"({"cmd":"cmd_print_cfg_item_changed","type":2,"index":2})"},
    {"SoftLevel", Row::kCombo, "SoftLevelCombox", 1, R"({"cmd":"cmd_print_cfg_item_changed","type":3,"index":1})"},
    {"softMode", Row::kCombo, "softModeCombox", 2, R"({"cmd":"cmd_print_cfg_item_changed","type":4,"index":2})"},
    {"printMode", Row::kCombo, "printModeCombox", 1, R"({"cmd":"cmd_print_cfg_item_changed","type":5,"index":1})"},
    {"highIncrement", Row::kCombo, "highIncrementCombox", 1, R"({"cmd":"cmd_print_cfg_item_changed","type":6,"index":1})"},
    {"whiteColorSetting", Row::kCombo, "whiteColorSettingCombox", 2, R"({"cmd":"cmd_print_cfg_item_changed","type":7,"index":2})"},
    {"whiteColorOrder", Row::kCombo, "whiteColorOrderCombox", 1, R"({"cmd":"cmd_print_cfg_item_changed","type":8,"index":1})"},
    {"colorStripOut", Row::kCombo, "colorStripOutCombox", 2, R"({"cmd":"cmd_print_cfg_item_changed","type":9,"index":2})"},
    {"colorStrip", Row::kCombo, "colorStripCombox", 1, R"({"cmd":"cmd_print_cfg_item_changed","type":10,"index":1})"},
    {"colorStripPercent", Row::kCombo, "colorStripPercentCombox", 2, R"({"cmd":"cmd_print_cfg_item_changed","type":11,"index":2})"},
    {"NozzleNoItem", Row::kCombo, "NozzleCombox", -1, R"({"cmd":"cmd_print_cfg_item_changed","type":0,"index":-1})"},
    {"colorStripDist", Row::kDouble, "colorStripDistSpinBox", 3, R"({"cmd":"cmd_print_cfg_item_changed","type":12,"index":3.000000000000000})"},
    {"colorStripWidth", Row::kDouble, "colorStripWidthSpinBox", 7, R"({"cmd":"cmd_print_cfg_item_changed","type":13,"index":7.000000000000000})"},
    {"patternYOffset", Row::kDouble, "patternYOffsetSpinBox", 1.25, R"({"cmd":"cmd_print_cfg_item_changed","type":14,"index":1.250000000000000})"},
    {"patternXOffset", Row::kDouble, "patternXOffsetSpinBox", 2.5, R"({"cmd":"cmd_print_cfg_item_changed","type":15,"index":2.500000000000000})"},
    {"autoClean", Row::kClick, "autoCleanButton", 0, R"({"cmd":"cmd_machine_maint","type":0})"},
    {"scraper", Row::kClick, "scraperButton", 0, R"({"cmd":"cmd_machine_maint","type":1})"},
    {"flashSpray", Row::kClick, "flashSprayButton", 0, R"({"cmd":"cmd_machine_maint","type":2})"},
    {"stopFlashSpray", Row::kClick, "stopFlashSprayButton", 0, R"({"cmd":"cmd_machine_maint","type":3})"},
    {"manualClean", Row::kClick, "manualCleanButton", 0, R"({"cmd":"cmd_machine_maint","type":4})"},
    {"stopManualClean", Row::kClick, "stopManualCleanButton", 0, R"({"cmd":"cmd_machine_maint","type":5})"},
    {"stepAlign", Row::kClick, "stepAlignButton", 0, R"({"cmd":"cmd_align_pattern","type":2})"},
    {"stepAlignAdjust", Row::kClick, "stepAlignAdjustButton", 0, R"({"cmd":"cmd_align_pattern","type":3})"},
    {"stepPaperType", Row::kCombo, "stepPaperTypeChangedCombox", 4, R"({"cmd":"cmd_align_pattern","type":6,"index":4})"},
    {"stepAlignParaSave", Row::kClick, "stepAlignParaSaveButton", 0, R"({"cmd":"cmd_align_pattern","type":7})"},
    {"alignFactor", Row::kDouble, "alignFactorSpinBox", 98.7, R"({"cmd":"cmd_align_pattern","type":8,"value":98.700000000000003})"},
    {"Calibrate", Row::kDouble, "CalibrateBox", 12.25, R"({"cmd":"cmd_align_pattern","type":9,"value":12.250000000000000})"},
    {"baseColor", Row::kCombo, "baseColorCombox", 3, R"({"cmd":"cmd_align_pattern","type":10,"value":3})"},
    {"alignBidiPrint", Row::kClick, "alignBidiPrintButton", 0, R"({"cmd":"cmd_align_pattern","type":15})"},
    {"alignBidiSave", Row::kClick, "alignBidiSaveButton", 0, R"({"cmd":"cmd_align_pattern","type":16})"},
    {"alignBidiPrintSpin", Row::kDouble, "alignBidiPrintSpinBox", 17, R"({"cmd":"cmd_align_pattern","type":17,"value":17.000000000000000})"},
    {"horizenSpaceLeft", Row::kClick, "horizenSpaceLeftButton", 0, R"({"cmd":"cmd_align_pattern","type":18})"},
    {"horizenSpaceLeftSpin", Row::kDouble, "horizenSpaceLeftSpinbox", -20, R"({"cmd":"cmd_align_pattern","type":20,"value":-20.000000000000000})"},
    {"horizenSpaceSave", Row::kClick, "horizenSpaceSaveButton", 0, R"({"cmd":"cmd_align_pattern","type":22})"},
    {"verticalSpacePrint", Row::kClick, "verticalSpacePrintButton", 0, R"({"cmd":"cmd_align_pattern","type":23})"},
    {"verticalSpacePrint2", Row::kClick, "verticalSpacePrintButton_2", 0, R"({"cmd":"cmd_align_pattern","type":24})"},
    {"verticalSpacePrint3", Row::kClick, "verticalSpacePrintButton_3", 0, R"({"cmd":"cmd_align_pattern","type":25})"},
    {"verticalSpaceSave", Row::kClick, "verticalSpaceSaveButton", 0, R"({"cmd":"cmd_align_pattern","type":26})"},
    {"verticalSpaceSave2", Row::kClick, "verticalSpaceSaveButton_2", 0, R"({"cmd":"cmd_align_pattern","type":27})"},
    {"verticalSpaceSave3", Row::kClick, "verticalSpaceSaveButton_3", 0, R"({"cmd":"cmd_align_pattern","type":28})"},
    {"verticalSpaceSpin", Row::kInt, "verticalSpaceSpinBox", -5, R"({"cmd":"cmd_align_pattern","type":29,"value":-5})"},
    {"verticalSpaceSpin2", Row::kDouble, "verticalSpaceSpinBox_2", 6, R"({"cmd":"cmd_align_pattern","type":30,"value":6.000000000000000})"},
    {"verticalSpaceSpin3", Row::kDouble, "verticalSpaceSpinBox_3", -7, R"({"cmd":"cmd_align_pattern","type":31,"value":-7.000000000000000})"},
};

class EventTable : public DialogEvents, public ::testing::WithParamInterface<Row> {};

TEST_P(EventTable, SendsAndLogsTheEventText) {
  const Row& row = GetParam();
  switch (row.kind) {
    case Row::kClick:
      Drive([&] { Click(row.widget); });
      break;
    case Row::kCombo:
      Choose(row.widget, static_cast<int>(row.value));
      break;
    case Row::kDouble: {
      auto* spin = W<QDoubleSpinBox>(row.widget);
      // Set to 0 outside Drive, so the row's value is always a change that fires valueChanged, and
      // any event raised by the reset is discarded.
      spin->setValue(0);
      Drive([&] { spin->setValue(row.value); });
      break;
    }
    case Row::kInt: {
      auto* spin = W<QSpinBox>(row.widget);
      spin->setValue(0);
      Drive([&] { spin->setValue(static_cast<int>(row.value)); });
      break;
    }
  }
  // Exactly one event, with text equal byte for byte to the row's text.
  EXPECT_EQ(events, std::vector<std::string>{row.event});
  EXPECT_EQ(NewLogText(), Logged(events));
  // Events raised by the operator's input are never marked as mirroring.
  EXPECT_EQ(mirroring, std::vector<bool>(events.size(), false));
}

INSTANTIATE_TEST_SUITE_P(Dialog, EventTable, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Both events are sent, but neither leaves a log line.
TEST_F(DialogEvents, ConnectAndNozzleTestAreSentUnlogged) {
  Drive([&] {
    Click("connectButton");
    Click("nozzleTestButton");
  });
  EXPECT_EQ(events, (std::vector<std::string>{R"({"cmd":"cmd_connect_device"})", R"({"cmd":"cmd_nozzle_test"})"}));
  EXPECT_EQ(NewLogText(), "");
}

TEST_F(DialogEvents, AClickOnBackMoveGivesSevenThenEight) {
  // A single click on backMoveButton raises two events, 7 then 8, and both are logged.
  Drive([&] { Click("backMoveButton"); });
  EXPECT_EQ(events, (std::vector<std::string>{R"({"cmd":"cmd_car_move","type":7})", R"({"cmd":"cmd_car_move","type":8})"}));
  EXPECT_EQ(NewLogText(), Logged(events));
}

TEST_F(DialogEvents, MenuActionsSendConfigImportAndExport) {
  QMenu* menu = W<QPushButton>("helpButton")->menu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 2);
  Drive([&] {
    menu->actions()[0]->trigger();
    menu->actions()[1]->trigger();
  });
  EXPECT_EQ(events, (std::vector<std::string>{R"({"cmd":"cmd_cfg_makeup","type":0})", R"({"cmd":"cmd_cfg_makeup","type":1})"}));
  EXPECT_EQ(NewLogText(), R"(json_str={"cmd":"cmd_cfg_makeup","type":0}json_str={"cmd":"cmd_cfg_makeup","type":1})");
}

TEST_F(DialogEvents, TabClickSendsNoTabIndex) {
  auto* tabs = W<QTabWidget>("JobManagerWidget");
  // The signal is emitted directly; the tab index it carries does not appear in the event.
  Drive([&] { emit tabs->tabBarClicked(2); });
  EXPECT_EQ(events, std::vector<std::string>{R"({"cmd":"cmd_align_pattern","type":0})"});
}

TEST_F(DialogEvents, ReferencePointSendsColourAndPointIndexes) {
  // Set outside Drive, so baseColorCombox's own change event is discarded. The save then reports
  // the current colour index 2 and point index 1.
  W<QComboBox>("baseColorCombox")->setCurrentIndex(2);
  W<QComboBox>("basePointCombox")->setCurrentIndex(1);
  Drive([&] { Click("referencePointSaveButton"); });
  EXPECT_EQ(events, std::vector<std::string>{R"({"cmd":"cmd_align_pattern","type":1,"color":2,"point":1})"});
}

TEST_F(DialogEvents, StepCalcSendsTheFactorTruncatedAndTheAdjustmentOnce) {
  // Set before Drive, so the resulting value-change events are not counted.
  W<QDoubleSpinBox>("alignFactorSpinBox")->setValue(98.7);
  W<QDoubleSpinBox>("measureDistanceSpinBox")->setValue(101.6);
  auto* adjust = W<QDoubleSpinBox>("stepAlignAdjustSpinBox");
  adjust->setValue(-1.5);
  Drive([&] {
    Click("stepAlignCalcButton");
    Click("stepAlignAdjustCalcButton");
    Click("stepAlignAdjustCalcButton");
  });
  // The factor 98.7 is sent truncated to 98. The measured value prints as 101.599999999999994. The
  // first adjustment click sends −1.5, and the second sends 0 because the first reset the spin
  // box.
  EXPECT_EQ(events, (std::vector<std::string>{
                        R"({"cmd":"cmd_align_pattern","type":4,"value":101.599999999999994,"factor":98})",
                        R"({"cmd":"cmd_align_pattern","type":5,"value":-1.500000000000000,"factor":98})",
                        R"({"cmd":"cmd_align_pattern","type":5,"value":0.000000000000000,"factor":98})",
                    }));
  EXPECT_EQ(adjust->value(), 0.0);
  EXPECT_EQ(NewLogText(), Logged(events));
}

TEST_F(DialogEvents, MechanismTestsSendTheWholeNumber) {
  // The value is read from a double spin box and sent as the whole number 42.
  W<QDoubleSpinBox>("machineAlighNumCombox")->setValue(42);
  Drive([&] {
    for (const char* name : {"horizenLineTestButton", "verticalPlanTestButton", "verticalTestButton", "advanceTwoWayButton"})
      Click(name);
  });
  EXPECT_EQ(events, (std::vector<std::string>{
                        R"({"cmd":"cmd_align_pattern","type":11,"num":42})",
                        R"({"cmd":"cmd_align_pattern","type":12,"num":42})",
                        R"({"cmd":"cmd_align_pattern","type":13,"num":42})",
                        R"({"cmd":"cmd_align_pattern","type":14,"num":42})",
                    }));
}

// The four handlers the form does not reach, invoked by name.
TEST_F(DialogEvents, UnconnectedHandlersKeepTheirEvents) {
  Drive([&] {
    // Four handlers are invoked but only three events arrive:
    // on_horizenSpaceRightSpinbox_valueChanged raises none.
    QMetaObject::invokeMethod(dialog, "on_tabWidget_tabBarClicked", Q_ARG(int, 1));
    QMetaObject::invokeMethod(dialog, "on_horizenSpaceRightButton_clicked");
    QMetaObject::invokeMethod(dialog, "on_verticalSpaceSpinBox_valueChanged", Q_ARG(double, 2.5));
    QMetaObject::invokeMethod(dialog, "on_horizenSpaceRightSpinbox_valueChanged", Q_ARG(double, 2.5));
  });
  EXPECT_EQ(events, (std::vector<std::string>{
                        R"({"cmd":"cmd_menu_change","index":1})",
                        R"({"cmd":"cmd_align_pattern","type":19})",
                        R"({"cmd":"cmd_align_pattern","type":29,"value":2.500000000000000})",
                    }));
  EXPECT_EQ(NewLogText(), Logged(events));
}

TEST_F(DialogEvents, PageEventsAreRelayedUnchangedAndUnlogged) {
  auto* color = dialog->findChild<AlignColorProcess*>();
  auto* advanced = dialog->findChild<AlignAdvance*>();
  ASSERT_NE(color, nullptr);
  ASSERT_NE(advanced, nullptr);
  const std::string fromColor = R"({"cmd":"cmd_align_pattern","type":35,"mode":1,"value":2})";
  // Not even well-formed: the dialog passes it on without looking.
  const std::string fromAdvanced = std::string("{\"cmd\":\"cmd_advanced_align\" ,\n\"type\":2}") + '\0' + "x";
  Drive([&] {
    emit color->UiEventSignal(fromColor);
    emit advanced->UiEventSignal(fromAdvanced);
  });
  EXPECT_EQ(events, (std::vector<std::string>{fromColor, fromAdvanced}));
  // Relayed page events leave no log line.
  EXPECT_EQ(NewLogText(), "");
}

TEST_F(DialogEvents, MirroredWritesRaiseTheSameEventMarkedAsMirroring) {
  auto* combo = W<QComboBox>("SpeedCombox");
  // The list overload fills SpeedCombox with three items, so index 2 below is valid.
  dialog->refreshUi("speed.setting.combox", QStringList{"a", "b", "c"}, "main.page");
  // A write from refreshUi raises the same event an operator change would, with isMirroring true
  // while it is emitted.
  Drive([&] { dialog->refreshUi("speed.setting.combox", 2, "main.page"); });
  EXPECT_EQ(events, std::vector<std::string>{R"({"cmd":"cmd_print_cfg_item_changed","type":1,"index":2})"});
  EXPECT_EQ(mirroring, std::vector<bool>{true});
  EXPECT_EQ(NewLogText(), Logged(events));
  // Writing the index it already has is no change, so nothing is raised.
  Drive([&] { dialog->refreshUi("speed.setting.combox", 2, "main.page"); });  // same index
  EXPECT_TRUE(events.empty());
  Drive([&] { combo->setCurrentIndex(1); });  // the operator's choice
  EXPECT_EQ(mirroring, std::vector<bool>{false});
  // The mirroring flag is cleared once the write returns.
  EXPECT_FALSE(dialog->isMirroring());
}

TEST_F(DialogEvents, WindowButtonsHideToggleAndMinimiseWithoutEvents) {
  dialog->show();
  Drive([&] {
    // bigWidgetButton toggles the maximised state on each click. smallWidgetButton minimises the
    // window.
    Click("bigWidgetButton");
    EXPECT_TRUE(dialog->isMaximized());
    Click("bigWidgetButton");
    EXPECT_FALSE(dialog->isMaximized());
    Click("smallWidgetButton");
    EXPECT_TRUE(dialog->isMinimized());
    Click("closeWidgetButton");
  });
  // closeWidgetButton hides the dialog without destroying it, so instance() still returns the same
  // object, and none of the buttons raises an event.
  EXPECT_TRUE(dialog->isHidden());
  EXPECT_EQ(MainDialog::instance(), dialog);
  EXPECT_TRUE(events.empty());
}

}  // namespace
