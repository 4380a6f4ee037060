// The command service's dispatcher: each UI event text becomes one call of
// the target (or none), mirrored values are not dispatched, and the
// settings commands wait for the access password.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "app/message_box.h"
#include "app/password_lock.h"
#include "engine/settings/log.h"
#include "tests/support/gui/modal_driver.h"
#include "tests/support/test_env.h"
#include "tests/ui/pages/service/recording_target.h"
#include "ui/pages/local_command_service.h"
#include "ui/pages/main_dialog.h"

namespace {

using Calls = std::vector<std::string>;

class ServiceDispatch : public ::testing::Test {
 protected:
  // Creates the Prnlog folder that Log() reads lumora.log from, before InitLog runs.
  void SetUp() override {
    std::filesystem::create_directories(testenv::TempDir() + "/Prnlog");
    InitLog();
    // Starts unlocked, so the settings rows of kRows dispatch without raising the password window;
    // SettingsCommandsWaitForThePassword clears the flag itself where it needs the lock.
    g_passwordOk = 1;
    // Every message box text is kept in boxes and answered with 1, so no modal box waits for an
    // operator during a dispatch.
    SetMessageBoxHookForTests([this](const QString& message, const QString&) {
      boxes << message;
      return 1;
    });
  }
  // Removes the hook, which captures this fixture, and locks the password again, so neither
  // carries into the next test.
  void TearDown() override {
    SetMessageBoxHookForTests(nullptr);
    g_passwordOk = 0;
  }

  // Clears the record first, so the returned list holds only the calls caused by this one event
  // text; an empty list means the event was dropped.
  Calls Run(const std::string& text) {
    target.calls.clear();
    service.slot_MainWidgetEventHandle(text);
    return target.calls;
  }
  // Reads the whole log file afresh on each call, so a count includes every line written since
  // SetUp.
  static std::string Log() { return testenv::ReadFile(testenv::TempDir() + "/Prnlog/lumora.log"); }
  // Counts occurrences of part in text; the search resumes one character after each hit, so
  // overlapping hits count too, e.g. "aa" in "aaa" gives 2.
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  // Message texts collected by the hook installed in SetUp.
  QStringList boxes;
  RecordingTarget target;
  // Built after target, from its address, and destroyed before it, because members are built in
  // declaration order and destroyed in reverse; the service never outlives the object it calls.
  ServericeInterface service{&target};
};

// One dispatch case: the event text fed to Run and the single call text it must record.
struct Row {
  const char* json;
  const char* call;  // "" for none
};

// Every row of the command tables, then the edge cases.
const Row kRows[] = {
    // Commands without a selector.
    {R"({"cmd":"cmd_save_print_config"})", "savePrintSetup()"},
    {R"({"cmd":"cmd_connect_device"})", "connectDevice()"},
    {R"({"cmd":"cmd_nozzle_test","type":5})", "nozzleTest()"},
    // Carriage and paper.
    {R"({"cmd":"cmd_car_move","type":2})", "moveCarriageLeft()"},
    {R"({"cmd":"cmd_car_move","type":3})", "moveCarriageRight()"},
    {R"({"cmd":"cmd_car_move","type":4})", "moveCarriageHome()"},
    {R"({"cmd":"cmd_car_move","type":5})", "moveCarriageOrigin()"},
    {R"({"cmd":"cmd_car_move","type":8})", "movePaperBack()"},
    {R"({"cmd":"cmd_car_move","type":9})", "movePaperForward()"},
    {R"({"cmd":"cmd_car_move","type":6})", ""},
    {R"({"cmd":"cmd_car_move","type":7})", ""},
    {R"({"cmd":"cmd_car_move","type":0})", ""},
    {R"({"cmd":"cmd_car_move"})", ""},
    // Print settings: "index" an integer, a real for 12 to 15.
    {R"({"cmd":"cmd_print_cfg_item_changed","type":0,"index":1})", "setSelectHead(1)"},
    {R"({"cmd":"cmd_print_cfg_item_changed","type":1,"index":2})", "setPrintSpeed(2)"},
    {R"({"cmd":"cmd_print_cfg_item_changed","type":2,"index":1})", "setPrintDir(1)"},
    {R"({"cmd":"cmd_print_cfg_item_changed","type":3,"index":2})", "setSoften(2)"},
    {R"({"cmd":"cmd_print_cfg_item_changed","type":4,"index":3})", "setSoftenMode(3)"},
    {R"({"cmd":"cmd_print_cfg_item_changed","type":5,"index":1})", "setPrintMode(1)"},
    {R"({"cmd":"cmd_print_cfg_item_changed","type":6,"index":2})", "setHighPass(2)"},
    {R"({"cmd":"cmd_print_cfg_item_changed","type":7,"index":4})", "setWcSet(4)"},
    {R"({"cmd":"cmd_print_cfg_item_changed","type":8,"index":1})", "setWcSeq(1)"},
    {R"({"cmd":"cmd_print_cfg_item_changed","type":9,"index":2})", "setColorStripOutput(2)"},
    {R"({"cmd":"cmd_print_cfg_item_changed","type":10,"index":3})", "setColorStrip(3)"},
    {R"({"cmd":"cmd_print_cfg_item_changed","type":11,"index":1})", "setStripInkQua(1)"},
    {R"({"cmd":"cmd_print_cfg_item_changed","type":12,"index":2.5})", "setStripSpacing(2.5)"},
    {R"({"cmd":"cmd_print_cfg_item_changed","type":13,"index":7.9})", "setStripWidth(7.9)"},
    {R"({"cmd":"cmd_print_cfg_item_changed","type":14,"index":-0.25})", "setPatternYOffset(-0.25)"},
    {R"({"cmd":"cmd_print_cfg_item_changed","type":15,"index":3})", "setPatternXOffset(3)"},
    {R"({"cmd":"cmd_print_cfg_item_changed","type":3,"index":2.9})", "setSoften(2)"},
    {R"({"cmd":"cmd_print_cfg_item_changed","type":12})", ""},
    {R"({"cmd":"cmd_print_cfg_item_changed","type":16,"index":1})", ""},
    // Maintenance.
    {R"({"cmd":"cmd_machine_maint","type":0})", "autoClean()"},
    {R"({"cmd":"cmd_machine_maint","type":1})", "scrapeHeads()"},
    {R"({"cmd":"cmd_machine_maint","type":2})", "flash()"},
    {R"({"cmd":"cmd_machine_maint","type":3})", "stopFlash()"},
    {R"({"cmd":"cmd_machine_maint","type":4})", "manualClean()"},
    {R"({"cmd":"cmd_machine_maint","type":5})", "stopClean()"},
    {R"({"cmd":"cmd_machine_maint","type":6})", ""},
    // Calibration: "value" a real except for 29 and 35.
    {R"({"cmd":"cmd_align_pattern","type":0})", "refreshAlignPages()"},
    {R"({"cmd":"cmd_align_pattern","type":1,"color":2,"point":5})", "storeBaseSetup(2, 5)"},
    {R"({"cmd":"cmd_align_pattern","type":2})", "printStepAlignPattern()"},
    {R"({"cmd":"cmd_align_pattern","type":3})", "printStepFinetunePattern()"},
    {R"({"cmd":"cmd_align_pattern","type":4,"value":406.4,"factor":9000})", "calcStepAlign(406.4, 9000)"},
    {R"({"cmd":"cmd_align_pattern","type":5,"value":-1.5,"factor":8000})", "calcStepFinetune(-1.5, 8000)"},
    {R"({"cmd":"cmd_align_pattern","type":6,"index":1})", "setStepParaType(1)"},
    {R"({"cmd":"cmd_align_pattern","type":7})", "saveStepAlign()"},
    {R"({"cmd":"cmd_align_pattern","type":8,"value":9123.5})", "setStepAlignNumber(9123.5)"},
    {R"({"cmd":"cmd_align_pattern","type":9,"value":0.75})", "setStepCalibrate(0.75)"},
    {R"({"cmd":"cmd_align_pattern","type":10,"value":2.0})", "setBaseColor(2)"},
    {R"({"cmd":"cmd_align_pattern","type":11,"num":3})", "printHoriLineTest(3)"},
    {R"({"cmd":"cmd_align_pattern","type":12,"num":4})", "printVertSurfaceTest(4)"},
    {R"({"cmd":"cmd_align_pattern","type":13,"num":5})", "printVertTest(5)"},
    {R"({"cmd":"cmd_align_pattern","type":14,"num":6})", "printAdvBidiTest(6)"},
    {R"({"cmd":"cmd_align_pattern","type":15})", "printBidiPattern()"},
    {R"({"cmd":"cmd_align_pattern","type":16})", "saveBidi()"},
    {R"({"cmd":"cmd_align_pattern","type":17,"value":-3.5})", "setBidiNumber(-3.5)"},
    {R"({"cmd":"cmd_align_pattern","type":18})", "printHoriSpacingPattern()"},
    {R"({"cmd":"cmd_align_pattern","type":19})", "printHoriSpacingPattern()"},
    {R"({"cmd":"cmd_align_pattern","type":20,"value":1.25})", "setHoriSpacingLeft(1.25)"},
    {R"({"cmd":"cmd_align_pattern","type":21,"value":2.25})", "setHoriSpacingRight(2.25)"},
    {R"({"cmd":"cmd_align_pattern","type":22})", "saveHoriSpacing()"},
    {R"({"cmd":"cmd_align_pattern","type":23})", "printVertSpacing()"},
    {R"({"cmd":"cmd_align_pattern","type":24})", "printVertSpacing2()"},
    {R"({"cmd":"cmd_align_pattern","type":25})", "printVertSpacing3()"},
    {R"({"cmd":"cmd_align_pattern","type":26})", "saveVertSpacing()"},
    {R"({"cmd":"cmd_align_pattern","type":27})", "saveVertSpacing2()"},
    {R"({"cmd":"cmd_align_pattern","type":28})", "saveVertSpacing3()"},
    {R"({"cmd":"cmd_align_pattern","type":29,"value":7.8})", "setVertSpacing(7)"},
    {R"({"cmd":"cmd_align_pattern","type":30,"value":0.5})", "setVertSpacing2(0.5)"},
    {R"({"cmd":"cmd_align_pattern","type":31,"value":1.5})", "setVertSpacing3(1.5)"},
    {R"({"cmd":"cmd_align_pattern","type":32})", "printChannelAlignLeft()"},
    {R"({"cmd":"cmd_align_pattern","type":33})", "printChannelAlignRight()"},
    {R"({"cmd":"cmd_align_pattern","type":34})", "saveChannelAlign()"},
    {R"({"cmd":"cmd_align_pattern","type":35,"mode":1,"value":3.7})", "setChannelAlignValue(1, 3)"},
    {R"({"cmd":"cmd_align_pattern","type":1,"color":2})", ""},
    {R"({"cmd":"cmd_align_pattern","type":4,"value":1.5})", ""},
    {R"({"cmd":"cmd_align_pattern","type":11,"num":"3"})", ""},
    {R"({"cmd":"cmd_align_pattern","type":36})", ""},
    // Menu change: selector "index", "type" ignored.
    {R"({"cmd":"cmd_menu_change","index":0})", "refreshSetupPage()"},
    {R"({"cmd":"cmd_menu_change","type":5,"index":1})", "refreshSetupPage()"},
    {R"({"cmd":"cmd_menu_change","index":2})", ""},
    {R"({"cmd":"cmd_menu_change","type":0})", ""},
    // Settings page.
    {R"({"cmd":"cmd_advanced_align","type":0})", "saveAdvancedSetup()"},
    {R"({"cmd":"cmd_advanced_align","type":1})", "saveInkPercent()"},
    {R"({"cmd":"cmd_advanced_align","type":2,"index":1})", "setMoisturizing(1)"},
    {R"({"cmd":"cmd_advanced_align","type":5})", "saveMoisturizing()"},
    {R"({"cmd":"cmd_advanced_align","type":6,"index":2})", "setPrintClean(2)"},
    {R"({"cmd":"cmd_advanced_align","type":9})", "savePrintClean()"},
    {R"({"cmd":"cmd_advanced_align","type":10,"index":1})", "setSwitchFlush(1)"},
    {R"({"cmd":"cmd_advanced_align","type":11,"index":120})", "setFlushPoints(120)"},
    {R"({"cmd":"cmd_advanced_align","type":12,"index":30})", "setNullFlushSpacing(30)"},
    {R"({"cmd":"cmd_advanced_align","type":13,"index":3})", "setChannelConfig(3)"},
    {R"({"cmd":"cmd_advanced_align","type":3})", ""},
    {R"({"cmd":"cmd_advanced_align","type":4,"index":1})", ""},
    {R"({"cmd":"cmd_advanced_align","type":7})", ""},
    {R"({"cmd":"cmd_advanced_align","type":8})", ""},
    {R"({"cmd":"cmd_advanced_align","type":-1})", ""},
    {R"({"cmd":"cmd_advanced_align","type":14})", ""},
    {R"({"cmd":"cmd_advanced_align","type":2})", ""},
    {R"({"cmd":"cmd_cfg_makeup","type":0})", "importConfig()"},
    {R"({"cmd":"cmd_cfg_makeup","type":1})", "exportConfig()"},
    {R"({"cmd":"cmd_cfg_makeup","type":2})", ""},
    // Keys are found in any letter case, the first match winning; the
    // command name is compared exactly.
    {R"({"CMD":"cmd_car_move","TYPE":2})", "moveCarriageLeft()"},
    {R"({"cmd":"cmd_car_move","Type":3,"type":2})", "moveCarriageRight()"},
    {R"({"cmd":"CMD_CAR_MOVE","type":2})", ""},
    {R"({"cmd":"cmd_car_move ","type":2})", ""},
    // Selectors and names of the wrong kind, unknown commands.
    {R"({"cmd":"cmd_car_move","type":"2"})", ""},
    {R"({"cmd":"cmd_car_move","type":2.9})", "moveCarriageLeft()"},
    {R"({"cmd":2,"type":2})", ""},
    {R"({"type":2})", ""},
    {R"({"cmd":"cmd_unknown","type":2})", ""},
    {R"([{"cmd":"cmd_car_move","type":2}])", ""},
};

// Runs every kRows text through one fixture in turn; SCOPED_TRACE names the failing text, since
// all rows share a single test.
TEST_F(ServiceDispatch, EachEventRunsItsOperationWithItsArguments) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.json);
    // An empty call string means the event must record nothing; any other gives a list of exactly
    // that one call, so a row also fails if its event makes two calls.
    const Calls expected = *row.call ? Calls{row.call} : Calls{};
    EXPECT_EQ(Run(row.json), expected);
  }
  // Every row, even the top-level array and the values of the wrong kind, is well-formed JSON, so
  // none may reach the parse-error line; those rows are dropped after parsing.
  EXPECT_EQ(Count(Log(), "parse json str err"), 0u);
}

// Both the truncated object and the empty text fail to parse; the count grows by exactly one per
// event, 1 then 2, showing a single log line each and no call.
TEST_F(ServiceDispatch, TextThatIsNotJsonLogsOneLineAndCallsNothing) {
  EXPECT_EQ(Run(R"({"cmd":"cmd_car_move","type":2)"), Calls{});
  EXPECT_EQ(Count(Log(), "parse json str err"), 1u);
  EXPECT_EQ(Run(""), Calls{});
  EXPECT_EQ(Count(Log(), "parse json str err"), 2u);
}

// A value pushed into the dialog raises the same event as the operator's
// change, but only the operator's change is a command.
TEST_F(ServiceDispatch, MirroredWritesAreNotDispatched) {
  // The dialog is a shared instance, so its widgets carry state between tests; the combo is put at
  // index 0 and the record cleared before the checked steps.
  MainDialog* dialog = MainDialog::instance();
  service.SetMainDialog(dialog);
  // Connecting the dialog's events is what lets a combo change reach the target; without it the
  // last expectation would see no call.
  service.ConnectMainDialogEvents();
  auto* combo = dialog->findChild<QComboBox*>("NozzleCombox");
  ASSERT_NE(combo, nullptr);
  // Index 2 must exist for refreshUi to select it; items are added only when the form gives fewer
  // than three.
  if (combo->count() < 3) combo->addItems({"a", "b", "c"});
  combo->setCurrentIndex(0);
  target.calls.clear();

  // A value pushed by refreshUi under the nozzle-combo key selects index 2 but must record
  // nothing.
  dialog->refreshUi(uikey::kNozzleSettingCombox, 2, "main.page");
  EXPECT_EQ(combo->currentIndex(), 2);
  EXPECT_EQ(target.calls, Calls{});

  // setCurrentIndex raises the same change signal an operator's choice does, and this one is
  // dispatched as print-settings type 0, setSelectHead with the new index.
  combo->setCurrentIndex(1);  // as the operator's choice does
  EXPECT_EQ(target.calls, Calls{"setSelectHead(1)"});
}

// The advanced-settings page's events come through the dialog too; its
// mirrored values are no commands either.
TEST_F(ServiceDispatch, AdvancedPageEventsReachTheSettingsOperations) {
  MainDialog* dialog = MainDialog::instance();
  service.SetMainDialog(dialog);
  service.ConnectMainDialogEvents();
  auto* save = dialog->findChild<QPushButton*>("advancedSaveButton");
  auto* moisturizing = dialog->findChild<QComboBox*>("MoisturizingCBX");
  ASSERT_NE(save, nullptr);
  ASSERT_NE(moisturizing, nullptr);
  ASSERT_GE(moisturizing->count(), 2);
  moisturizing->setCurrentIndex(0);
  // Opened to the operator as after a connect.
  dialog->refreshUi(uikey::kPrintConfigWidget, true, uipage::kMain);
  // Cleared after the opening refresh, so only the click and the combo change are counted.
  target.calls.clear();

  // The save button is expected enabled only once the print configuration widget has been opened
  // by the refreshUi above.
  ASSERT_TRUE(save->isEnabled());
  save->click();
  // A choice of index 1 dispatches setMoisturizing(1); the refreshUi right after writes 0 back,
  // which moves the combo but adds no call.
  moisturizing->setCurrentIndex(1);
  dialog->refreshUi(uikey::kMoisturizingOpenCombox, 0, uipage::kAlignAdvanced);
  EXPECT_EQ(moisturizing->currentIndex(), 0);
  // Exactly two calls, in the order of the click and the choice.
  EXPECT_EQ(target.calls, (Calls{"saveAdvancedSetup()", "setMoisturizing(1)"}));
  // Closes the print configuration widget again, so the shared dialog is left as it was before.
  dialog->refreshUi(uikey::kPrintConfigWidget, false, uipage::kMain);
}

// For each of three settings commands: a wrong password refuses it, the right one runs it and
// unlocks, and a later event runs without asking.
TEST_F(ServiceDispatch, SettingsCommandsWaitForThePassword) {
  const char* settings[] = {R"({"cmd":"cmd_menu_change","index":1})", R"({"cmd":"cmd_advanced_align","type":0})",
                            R"({"cmd":"cmd_cfg_makeup","type":1})"};
  const char* expected[] = {"refreshSetupPage()", "saveAdvancedSetup()", "exportConfig()"};
  // i indexes settings and expected together; both arrays hold three entries.
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(settings[i]);
    // Refused: the window is closed after a wrong password.
    g_passwordOk = 0;
    {
      // The step given to Then works on the password window the event opens; Pending() of 0
      // afterwards shows the step was taken, so a window did open.
      testgui::ModalDriver driver;
      driver.Then([](QWidget* d) {
        QTest::keyClicks(d->findChild<QLineEdit*>("passwordEdit"), "1234");
        testgui::ClickByName(d, "OKButton");
        // After a wrong password the window can stay open; it is closed by its own button so the
        // blocked event can return.
        if (d->isVisible()) testgui::ClickByName(d, "closeButton");
      });
      // Refused: nothing is called, and the flag stays 0, as checked after the block.
      EXPECT_EQ(Run(settings[i]), Calls{});
      EXPECT_EQ(driver.Pending(), 0u);
    }
    EXPECT_EQ(g_passwordOk, 0);
    // Accepted.
    {
      testgui::ModalDriver driver;
      driver.Then([](QWidget* d) {
        QTest::keyClicks(d->findChild<QLineEdit*>("passwordEdit"), "82049");
        testgui::ClickByName(d, "OKButton");
      });
      EXPECT_EQ(Run(settings[i]), Calls{expected[i]});
      EXPECT_EQ(driver.Pending(), 0u);
    }
    // The accepted password sets the shared flag, which is why the third Run of the loop needs no
    // driver.
    EXPECT_EQ(g_passwordOk, 1);
    // Given once, not asked again.
    EXPECT_EQ(Run(settings[i]), Calls{expected[i]});
  }
  // A settings event that calls nothing asks nothing.
  g_passwordOk = 0;
  // No driver is set up here, so these lines expect no password window at all: advanced type 3 and
  // menu index 2 map to no operation and return with no call.
  EXPECT_EQ(Run(R"({"cmd":"cmd_advanced_align","type":3})"), Calls{});
  EXPECT_EQ(Run(R"({"cmd":"cmd_menu_change","index":2})"), Calls{});
  // Other commands need no password.
  EXPECT_EQ(Run(R"({"cmd":"cmd_car_move","type":2})"), Calls{"moveCarriageLeft()"});
}

// Without SetMainDialog, ConnectMainDialogEvents and SendTestJson each log one "no main dialog"
// line, two in all, and no test JSON reaches the log.
TEST_F(ServiceDispatch, WithoutADialogEachSetUpStepLogsOneLine) {
  service.ConnectMainDialogEvents();
  service.SendTestJson();
  const std::string log = Log();
  EXPECT_EQ(Count(log, "no main dialog"), 2u) << log;
  EXPECT_EQ(Count(log, "json_str="), 0u);
}

// With the dialog set, SendTestJson logs the exact JSON after json_str=; its two names and two
// values pair up by position.
TEST_F(ServiceDispatch, TestJsonGoesToTheDialogAndTheLog) {
  service.SetMainDialog(MainDialog::instance());
  service.SendTestJson();
  EXPECT_NE(Log().find(R"(json_str={"name":["nozzle.setting.label","nozzle.setting.combox"],"value":["good",1]})"),
            std::string::npos)
      << Log();
  // The refresh slots accept anything and do nothing.
  service.slot_refreshUi("nozzle.setting.combox", 1);
  // The refresh slots, with and without a page name, must leave the target's record empty.
  service.slot_refreshUi("nozzle.setting.combox", 1, "main.page");
  EXPECT_EQ(target.calls, Calls{});
}

}  // namespace
