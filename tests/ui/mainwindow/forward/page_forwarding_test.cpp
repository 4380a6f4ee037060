// The main window's operations for the page-based dialog's events: every
// operation reaches the handler it stands in for (seen by that handler's
// own effect: the save button and its mirror, the keypad command on the
// simulated board, the pattern started, the page value or the page's save
// frame), the step calculations with their ranges, and the lock of the
// controls the operations stand in for.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/password_lock.h"
#include "engine/link/frames.h"
#include "engine/patterns/pattern_line.h"
#include "engine/settings/log.h"
#include "engine/settings/print_cfg_file.h"
#include "engine/settings/printer_status.h"
#include "engine/settings/white_func.h"
#include "tests/support/keypad_frames.h"
#include "tests/support/gui/modal_driver.h"
#include "tests/support/gui/named_child.h"
#include "tests/ui/calibration/calib_fixture.h"
#include "tests/ui/mainwindow/connected_window.h"
#include "ui/calibration/align_dlg.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/setup/setupdlg.h"

namespace {

using keypadframes::IsKeyPadCode;
using keypadframes::KeyCmd;

// Fixture for the forwarded operations, built on the connected-window fixture. Mirror pushes are
// recorded from before the base set-up runs and cleared after it, so each test sees only the
// pushes its own calls make.
class Forward : public ConnectedWindowFixture {
 protected:
  void SetUp() override {
    // Turned on before the base set-up so that pushes made while the window is built and connected
    // are recorded too, and can then be cleared.
    MainDialog::recordPushesForTests(true);  // the mirrored values are checked
    ConnectedWindowFixture::SetUp();
    MainDialog::instance()->clearPushesForTests();
  }

  // Looks a window control up by object name through NamedChildOutside, with SetupDlg as its
  // second type. Controls of the settings page itself are looked up with testgui::NamedChild on
  // the page, as the settings test does.
  template <typename T>
  T* Win(const char* name) {
    return testgui::NamedChildOutside<T, SetupDlg>(window.get(), name);
  }
  // Page 1 of stackedWidget is taken as the calibration page and page 2 as the settings page.
  // qobject_cast gives null when the page at that index is of another type, which
  // SettingsTypesReachTheSettingsPage asserts against.
  AlignDlg* AlignPage() { return qobject_cast<AlignDlg*>(Win<QStackedWidget>("stackedWidget")->widget(1)); }
  SetupDlg* SetupPage() { return qobject_cast<SetupDlg*>(Win<QStackedWidget>("stackedWidget")->widget(2)); }

  // Returns every keypad command the board has received so far, not just the latest, so callers
  // compare against a running list.
  std::vector<KeyCmd> KeyCommands() const { return keypadframes::KeyCommands(*board_); }
  void WaitForKeyCommands(size_t count) {
    // A timeout is recorded as a failure but the test goes on, so the list comparison that follows
    // still shows what did arrive.
    EXPECT_TRUE(keypadframes::WaitForFrames(*board_, IsKeyPadCode, count));
  }
  // The mirror pushes since the last call as page/key=value.
  static QStringList TakePushes() {
    // Each push becomes a string such as "main.page/step.measure.dist.spinbox=406.4:double".
    // Clearing afterwards makes the next call return only newer pushes, and the loops call it just
    // to discard old ones.
    QStringList out;
    for (const auto& p : Pushes())
      out << QString::fromStdString(p.page + "/" + p.key) + "=" + p.value.toString() + ":" + p.value.typeName();
    MainDialog::instance()->clearPushesForTests();
    return out;
  }
  // The value of the last "print_config_save" push (-1 when none).
  static int LastSaveMirror() {
    // Later matches overwrite earlier ones, so the result is the last mirrored state of the save
    // button: 1 shown, 0 hidden, or -1 when nothing was pushed, as after a refused edit.
    int last = -1;
    for (const auto& p : Pushes())
      if (p.key == "print_config_save" && p.page == "main.page") last = p.value.toBool() ? 1 : 0;
    return last;
  }
  // The whole log is read each time. Tests keep its earlier size and look only at the part added
  // after it.
  static std::string Log() { return testenv::ReadFile(testenv::TempDir() + "/Prnlog/lumora.log"); }
  // isHidden reports only an explicit hide, so the check holds whether or not the button's parents
  // are on screen.
  bool SaveShown() { return !Win<QPushButton>("savesetuppushButton")->isHidden(); }

};

// Runs `read` while a SetupRecordGuard is held, the same guard every direct access to the setup
// records in these tests takes, and returns what it read.
template <typename F>
auto PageValue(F read) {
  SetupRecordGuard guard;
  return read();
}

// ---------------------------------------------------------------------------
// Print settings: each type runs its control's change handler, which shows
// the save button and mirrors it; the control keeps its old value.

TEST_F(Forward, PrintSettingTypesRunTheirHandlers) {
  struct Row {
    int type;
    const char* control;
    std::function<void(MainDlg&)> call;
    std::function<void()> stored;  // the page value the handler wrote
  };
  // Rows with a null `stored` check only the save button, its mirror and the unchanged control.
  const std::vector<Row> rows = {
      {0, "selectheadcomboBox1", [](MainDlg& w) { w.setSelectHead(0); },
       [] { EXPECT_EQ(PageValue([] { return PcAlignPara.d4cmode; }), 2); }},
      {1, "printspeedcomboBox", [](MainDlg& w) { w.setPrintSpeed(1); },
       [] { EXPECT_EQ(PageValue([] { return PcAlignPara.PrintSpeed; }), 7); }},
      {2, "printdircomboBox", [](MainDlg& w) { w.setPrintDir(1); },
       [] { EXPECT_EQ(PageValue([] { return PcAlignPara.PrintDir; }), 10); }},
      {3, "softencomboBox", [](MainDlg& w) { w.setSoften(1); },
       [] { EXPECT_EQ(PageValue([] { return PcAlignPara.chantable[0]; }), 2); }},
      {4, "softenmodecomboBox", [](MainDlg& w) { w.setSoftenMode(2); },
       [] { EXPECT_EQ(PageValue([] { return PcAlignPara.chantable[0]; }), 0x80); }},
      {5, "print_mode", [](MainDlg& w) { w.setPrintMode(1); }, nullptr},
      {6, "comboBox_HighPass", [](MainDlg& w) { w.setHighPass(1); }, nullptr},
      {7, "wcsetcomboBox", [](MainDlg& w) { w.setWcSet(3); }, nullptr},
      {8, "wcseqcomboBox", [](MainDlg& w) { w.setWcSeq(1); }, nullptr},
      {9, "colorstripoutputcomboBox", [](MainDlg& w) { w.setColorStripOutput(2); },
       [] { EXPECT_EQ(PageValue([] { return PcAlignPara.rev0; }), 0x20); }},
      {10, "colorstripcomboBox", [](MainDlg& w) { w.setColorStrip(3); },
       [] { EXPECT_EQ(PageValue([] { return PcAlignPara.chantable[6]; }), 3); }},
      {11, "comboBox_StripInkQua", [](MainDlg& w) { w.setStripInkQua(2); },
       [] { EXPECT_EQ(PageValue([] { return PcAlignPara.rev0; }), 0x80); }},
      {12, "stripspacingdoubleSpinBox", [](MainDlg& w) { w.setStripSpacing(5.0); },
       [] { EXPECT_EQ(PageValue([] { return PcAlignPara.colors; }), 0x50); }},
      {13, "stripwidthdoubleSpinBox", [](MainDlg& w) { w.setStripWidth(7.9); },
       [] { EXPECT_EQ(PageValue([] { return PcAlignPara.colors; }), 0x07); }},
      {14, "patternyoffsetdoubleSpinBox", [](MainDlg& w) { w.setPatternYOffset(0.29); }, nullptr},
      {15, "patternxoffsetdoubleSpinBox", [](MainDlg& w) { w.setPatternXOffset(-1.5); }, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    // Each row starts from reset records. The speed, head and direction handlers are then run with
    // their saved values and the page record is copied back from UI_CurSetting, so both records
    // agree before the row's call.
    ResetSettingsForTest();
    ResetWhiteFuncForTest();
    window->refreshPrintSetup();  // the white boxes back on the saved values
    Win<QComboBox>("printspeedcomboBox")->setCurrentIndex(0);
    window->setPrintSpeed(0);
    window->setSelectHead(2);  // head value 0, as the reset record has it
    {
      SetupRecordGuard guard;
      PcAlignPara.PrintSpeed = UI_CurSetting.PrintSpeed;
    }
    window->setPrintDir(0);
    {
      SetupRecordGuard guard;
      PcAlignPara.PrintDir = UI_CurSetting.PrintDir;
    }
    // Any handler re-evaluates the button from the records, so this call hides it after the
    // resets. The assertion proves that the row's own call is what shows it.
    window->setStripWidth(0);  // any handler: the button follows the records
    ASSERT_FALSE(SaveShown());
    MainDialog::instance()->clearPushesForTests();
    QWidget* control = Win<QWidget>(r.control);
    // Each control in the table is a combo box or a double spin box. What it shows is read before
    // and after the call, to prove that the handler writes the records and not the control.
    const QVariant shownBefore = qobject_cast<QComboBox*>(control)
                                     ? QVariant(qobject_cast<QComboBox*>(control)->currentIndex())
                                     : QVariant(qobject_cast<QDoubleSpinBox*>(control)->value());

    r.call(*window);
    EXPECT_TRUE(SaveShown());
    EXPECT_EQ(LastSaveMirror(), 1);
    // For example, type 2 with argument 1 must leave PcAlignPara.PrintDir at 10, and type 12 with
    // 5.0 must leave colors at 0x50.
    if (r.stored) r.stored();
    const QVariant shownAfter = qobject_cast<QComboBox*>(control)
                                    ? QVariant(qobject_cast<QComboBox*>(control)->currentIndex())
                                    : QVariant(qobject_cast<QDoubleSpinBox*>(control)->value());
    EXPECT_EQ(shownAfter, shownBefore);
  }
}

// Type 7 with the last-saved white setting hides the button again while
// the combo box keeps what it shows; type 8 lowers wcseqfirst once a call.
TEST_F(Forward, WhiteSettingBackToSavedHidesTheButtonAndWcSeqCounts) {
  {
    // The saved white setting becomes 2. Type 7 compares its argument with this value, not with
    // what the combo box shows.
    SetupRecordGuard guard;
    g_WhiteFunc.wcset = 2;
  }
  auto* combo = Win<QComboBox>("wcsetcomboBox");
  // The combo box may have no items in the test window. Five are added so that index 4 exists and
  // differs from both arguments below.
  if (combo->count() == 0) combo->addItems({"0", "1", "2", "3", "4"});
  combo->setCurrentIndex(4);
  window->setWcSet(1);
  EXPECT_TRUE(SaveShown());
  EXPECT_EQ(LastSaveMirror(), 1);
  // 2 equals the saved value, so the button hides again and its mirror turns to 0, while the box
  // still shows index 4.
  window->setWcSet(2);
  EXPECT_FALSE(SaveShown());
  EXPECT_EQ(LastSaveMirror(), 0);
  EXPECT_EQ(combo->currentIndex(), 4);

  // Each setWcSeq call lowers wcseqfirst by one whatever its argument: starting from F it reads
  // F-1, F-2 and F-3 after three calls.
  const int first = window->wcseqfirst;
  for (int call = 1; call <= 3; ++call) {
    window->setWcSeq(0);
    EXPECT_EQ(window->wcseqfirst, first - call);
  }
}

// ---------------------------------------------------------------------------
// Save, nozzle test, carriage and maintenance against the simulated board.

TEST_F(Forward, CarriageAndMaintenanceSendTheirKeypadCommands) {
  Board("127.49.1.25");
  UpdateLocalIPAddr("127.0.0.1");
  Win<QSpinBox>("spinBoxmove")->setValue(1);
  Win<QSpinBox>("spinBoxpaper")->setValue(0);
  // The carMove 8 and 9 rows expect the steps for 0, matching spinBoxpaper set to 0, split into a
  // high and a low 16-bit word. A result of 0x00012345 would give 1 and 0x2345.
  const uint32_t steps0 = Zorn_GetStepForMM(0);
  const int hi0 = static_cast<int>(steps0 >> 16), lo0 = static_cast<int>(steps0 & 0xFFFF);
  struct Row {
    const char* op;
    std::function<void(MainDlg&)> call;
    bool headChoice;  // the head chooser comes up (row 0, left: head value 3)
    std::vector<KeyCmd> sent;
  };
  // Each expected KeyCmd lists four numbers as the keypad frame carries them. The three rows that
  // answer the head chooser with row 0 expect 3 as the third number.
  const std::vector<Row> rows = {
      {"carMove 2", [](MainDlg& w) { w.carMove(2); }, false, {{12, 0, 23, 21000}}},
      {"carMove 3", [](MainDlg& w) { w.carMove(3); }, false, {{12, 1, 23, 21000}}},
      {"carMove 4", [](MainDlg& w) { w.carMove(4); }, false, {{11, 0, 0, 0}}},
      {"carMove 5", [](MainDlg& w) { w.carMove(5); }, false, {{11, 1, 0, 0}}},
      {"carMove 8", [](MainDlg& w) { w.carMove(8); }, false, {{14, 1, hi0, lo0}}},
      {"carMove 9", [](MainDlg& w) { w.carMove(9); }, false, {{14, 0, hi0, lo0}}},
      {"carMove others",
       [](MainDlg& w) {
         // Types outside the table send no frame, so this row adds nothing to the expected list.
         for (int type : {-1, 0, 1, 6, 7, 10, 255}) w.carMove(type);
       },
       false, {}},
      {"autoClean", [](MainDlg& w) { w.autoClean(); }, true, {{4, 1, 3, 0}}},
      {"scrapeHeads", [](MainDlg& w) { w.scrapeHeads(); }, false, {{4, 2, 0, 0}}},
      {"flash", [](MainDlg& w) { w.flash(); }, true, {{4, 5, 3, 0}}},
      {"stopFlash", [](MainDlg& w) { w.stopFlash(); }, false, {{4, 6, 0, 0}}},
      {"manualClean", [](MainDlg& w) { w.manualClean(); }, true, {{4, 4, 3, 0}}},
      {"stopClean", [](MainDlg& w) { w.stopClean(); }, false, {{4, 6, 0, 0}}},
  };
  // Expected commands accumulate over the rows because KeyCommands returns all frames since the
  // board started. Waiting for the running count and comparing the whole list checks both the
  // order and that no extra frame was sent.
  std::vector<KeyCmd> expected;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.op);
    // Each row gets a fresh driver. Rows with a head choice queue one answer that picks index 0
    // and presses OK; Pending() of 0 afterwards shows the chooser came up and took that answer.
    testgui::ModalDriver driver;
    if (r.headChoice) {
      driver.Then([](QWidget* d) {
        auto* combo = d->findChild<QComboBox*>("ChooseHeadCBX");
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(0);
        testgui::ClickByName(d, "OkBtn");
      });
    }
    r.call(*window);
    EXPECT_EQ(driver.Pending(), 0u);
    expected.insert(expected.end(), r.sent.begin(), r.sent.end());
    WaitForKeyCommands(expected.size());
    EXPECT_EQ(KeyCommands(), expected);
  }
  // No message box may appear during any of the carriage or maintenance rows.
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Forward, SaveSendsThePrintSetupAndNozzleTestPrintsPatternOne) {
  simboard::SimBoard& board = Board("127.49.2.25");
  UpdateLocalIPAddr("127.0.0.1");
  // A direction change makes the records differ from the saved ones, so the save button is showing
  // before the save.
  window->setPrintDir(1);
  ASSERT_TRUE(SaveShown());
  MainDialog::instance()->clearPushesForTests();
  // One save sends exactly one parameter-update frame, shows one box and hides the button with
  // mirror 0. It also copies the direction value 10 into UI_BakSetting.
  window->savePrintSetup();
  EXPECT_EQ(board.CountFrames(NET_CMD_UPDATE_PARA), 1u);
  EXPECT_EQ(boxes, (std::vector<ShownBox>{{"保存成功", ""}}));
  EXPECT_FALSE(SaveShown());
  EXPECT_EQ(LastSaveMirror(), 0);
  EXPECT_EQ(PageValue([] { return UI_BakSetting.PrintDir; }), 10);

  // The nozzle test is accepted as a single pattern request with id 1.
  window->nozzleTest();
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0].id, 1);
}

// ---------------------------------------------------------------------------
// Calibration: each type reaches its page operation on stackedWidget page 1.

TEST_F(Forward, CalibrationTypesReachTheCalibrationPage) {
  simboard::SimBoard& board = Board("127.49.3.25");
  UpdateLocalIPAddr("127.0.0.1");
  // The print-config mode file starts as {0, 1} and UI_CurSetting.PrintSpeed as 7. This way type
  // 1's write and type 3's speed can be told apart from the starting state.
  InSync();
  {
    const uint8_t mode[2] = {0, 1};
    ASSERT_EQ(writePrintCfgMode(mode), 1);
  }
  {
    SetupRecordGuard guard;
    UI_CurSetting.PrintSpeed = 7;
  }
  AlignPage()->RefreshPages(false);
  // Types 11 to 13 send this mechanism count of 4 as their count and ignore their argument 9. Type
  // 14 sends its argument 9 instead, and type 2 puts the same 4 in gPatternRequest.stepPass.
  testgui::NamedChild<QDoubleSpinBox>(AlignPage(), "mechacountdoubleSpinBox")->setValue(4);

  // Checks that exactly one pattern request was accepted, with the given id and resolution index
  // 1.
  auto pattern = [this](int id) {
    return [this, id] {
      ASSERT_EQ(accepted.size(), 1u);
      EXPECT_EQ(accepted[0].id, id);
      EXPECT_EQ(accepted[0].params.resolutionIndex, 1);
    };
  };
  auto counted = [this](int id, int count) {
    return [this, id, count] {
      ASSERT_EQ(accepted.size(), 1u);
      EXPECT_EQ(accepted[0].id, id);
      EXPECT_EQ(accepted[0].params.count, count);
    };
  };
  // Consumes the pushes and passes when any of them starts with the key followed by "=", whatever
  // value it carries.
  auto pushed = [](const QString& key) {
    return [key] {
      bool found = false;
      for (const QString& p : TakePushes()) found = found || p.startsWith(key + "=");
      EXPECT_TRUE(found) << key.toStdString();
    };
  };
  // Set to the count of parameter-update frames before each row, so saveFrame requires at least
  // one new frame from that row's call.
  size_t framesBefore = 0;
  auto saveFrame = [&board, &framesBefore] { EXPECT_GT(board.CountFrames(NET_CMD_UPDATE_PARA), framesBefore); };
  // All three white-function offsets are set to 99 before each row, and save number `row` must
  // zero only its own field. For example, vertSaved(1) expects 99, 0, 99.
  auto vertSaved = [](int row) {
    return [row] {
      int32_t WhiteFuncSettings::* const fields[3] = {&WhiteFuncSettings::twoheadv,
                                                      &WhiteFuncSettings::Head1InsideVertoffset,
                                                      &WhiteFuncSettings::Head2InsideVertoffset};
      SetupRecordGuard guard;
      for (int r = 0; r < 3; ++r) EXPECT_EQ(g_WhiteFuncTemp.*fields[r], r == row ? 0 : 99) << r;
    };
  };
  struct Row {
    int type;  // -1: reached by no event
    std::function<void(MainDlg&)> call;
    std::function<void()> check;
  };
  // In the rows below, fractions are cut toward zero: 1234.7 stores 1234, -7.9 stores -7 and 12.2
  // stores 12. -2.9 becomes -2, held in its byte as 0xFE, and 50.5 gives a step distance of 505.
  // Type 35 runs before 34 so that the channel save has an edit to send.
  const std::vector<Row> rows = {
      {0, [](MainDlg& w) { w.refreshAlignPages(); },
       [&] {
         // refreshAlignPages clears the password flag that each row sets to 1 beforehand.
         EXPECT_EQ(g_passwordOk, 0);
         pushed("main.page/step.paper.type.changed.combox")();
       }},
      {1, [](MainDlg& w) { w.storeBaseSetup(1, 2); },
       [this] {
         // storeBaseSetup(1, 2) writes the mode pair reversed: byte 0 gets 2 and byte 1 gets 1.
         uint8_t mode[2];
         ASSERT_EQ(readPrintCfgMode(mode), 1);
         EXPECT_EQ(mode[0], 2);
         EXPECT_EQ(mode[1], 1);
         EXPECT_EQ(boxes, (std::vector<ShownBox>{{"更新成功", ""}}));
       }},
      {2, [](MainDlg& w) { w.printStepAlignPattern(); },
       [&] {
         pattern(4)();
         EXPECT_EQ(gPatternRequest.stepPass, 4);
       }},
      {3, [](MainDlg& w) { w.printStepFinetunePattern(); },
       [&] {
         pattern(28)();
         // The fine-tune pattern carries the speed 7 put in UI_CurSetting before the rows.
         EXPECT_EQ(accepted[0].params.speed, 7);
       }},
      {6, [](MainDlg& w) { w.setStepParaType(2); }, [] { EXPECT_EQ(PageValue([] { return PcAlignPara.rev0 & 0x0F; }), 2); }},
      {7, [](MainDlg& w) { w.saveStepAlign(); }, saveFrame},
      {8, [](MainDlg& w) { w.setStepAlignNumber(1234.7); },
       [] { EXPECT_EQ(PageValue([] { return PcAlignPara.vertch[4]; }), 1234); }},
      {9, [](MainDlg& w) { w.setStepCalibrate(50.5); }, [] { EXPECT_EQ(gPatternRequest.stepDistance, 505u); }},
      {10, [](MainDlg& w) { w.setBaseColor(2.9); }, [] { EXPECT_EQ(gBaseColorPlane.load(), 1); }},
      {11, [](MainDlg& w) { w.printHoriLineTest(9); }, counted(30, 4)},
      {12, [](MainDlg& w) { w.printVertSurfaceTest(9); }, counted(31, 4)},
      {13, [](MainDlg& w) { w.printVertTest(9); }, counted(7, 4)},
      {14, [](MainDlg& w) { w.printAdvBidiTest(9); }, counted(34, 9)},
      {15, [](MainDlg& w) { w.printBidiPattern(); }, pattern(2)},
      {16, [](MainDlg& w) { w.saveBidi(); }, saveFrame},
      {17, [](MainDlg& w) { w.setBidiNumber(-2.9); },
       [] { EXPECT_EQ(PageValue([] { return PcAlignPara.res1Bidi[0]; }), 0xFE); }},
      {18, [](MainDlg& w) { w.printHoriSpacingPattern(); }, pattern(23)},
      {20, [](MainDlg& w) { w.setHoriSpacingLeft(-7.9); },
       [] { EXPECT_EQ(PageValue([] { return PcAlignPara.twoheadoffset0; }), -7); }},
      {21, [](MainDlg& w) { w.setHoriSpacingRight(12.2); },
       [] { EXPECT_EQ(PageValue([] { return PcAlignPara.twoheadoffset0; }), 12); }},
      {22, [](MainDlg& w) { w.saveHoriSpacing(); }, saveFrame},
      {23, [](MainDlg& w) { w.printVertSpacing(); }, pattern(25)},
      {24, [](MainDlg& w) { w.printVertSpacing2(); }, pattern(26)},
      {25, [](MainDlg& w) { w.printVertSpacing3(); }, pattern(27)},
      {26, [](MainDlg& w) { w.saveVertSpacing(); }, vertSaved(0)},
      {27, [](MainDlg& w) { w.saveVertSpacing2(); }, vertSaved(1)},
      {28, [](MainDlg& w) { w.saveVertSpacing3(); }, vertSaved(2)},
      {29, [](MainDlg& w) { w.setVertSpacing(5); }, pushed("main.page/horizen.space.align.save.button")},
      {30, [](MainDlg& w) { w.setVertSpacing2(5.5); }, pushed("main.page/horizen.space.align.save.button2")},
      {31, [](MainDlg& w) { w.setVertSpacing3(5.5); }, pushed("main.page/horizen.space.align.save.button3")},
      {32, [](MainDlg& w) { w.printChannelAlignLeft(); }, pattern(18)},
      {33, [](MainDlg& w) { w.printChannelAlignRight(); }, pattern(19)},
      // 35 first: its edit gives 34's save something to send.
      {35, [](MainDlg& w) { w.setChannelAlignValue(100, 7); },
       [] { EXPECT_EQ(PageValue([] { return PcAlignPara.ChanAlign[0].x360_ralign[0]; }), 7); }},
      {34, [](MainDlg& w) { w.saveChannelAlign(); }, saveFrame},
      {-1, [](MainDlg& w) { w.printHoriSpacingPattern2(); }, pattern(23)},
      {-1, [](MainDlg& w) { w.printBidiPattern2(); }, pattern(2)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    // Each row starts with no accepted patterns, boxes or pushes, with the password flag at 1 and
    // the three offsets at 99.
    accepted.clear();
    boxes.clear();
    TakePushes();
    g_passwordOk = 1;
    {
      SetupRecordGuard guard;
      g_WhiteFuncTemp.twoheadv = g_WhiteFuncTemp.Head1InsideVertoffset = g_WhiteFuncTemp.Head2InsideVertoffset = 99;
    }
    framesBefore = board.CountFrames(NET_CMD_UPDATE_PARA);
    r.call(*window);
    r.check();
  }
}

// Type 4: value x 10 as the measured count; type 5: the fine-tune formula.
// Out of range, nothing is computed and the case is logged.
TEST_F(Forward, StepCalculations) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The measure push is the same 406.4 in every align case, whatever the value or factor. Only the
  // factor push and the stored count vary.
  const QString measure = "main.page/step.measure.dist.spinbox=406.4:double";
  auto factor = [](int v) { return "main.page/step.align.factor.spinbox=" + QString::number(v) + ":int"; };
  struct Case {
    bool finetune;
    double value;
    int factor;
    QStringList pushes;
    int stored;  // the step factor afterwards (999 untouched)
    bool logged;
  };
  // Align cases store value x 10 as the count: 25.4 gives 254, and 6553.5 gives 65535, the 16-bit
  // top, even with factor 2000. 6553.6 (65536), negatives, NaN, infinity and a negative factor are
  // logged and store nothing; 0 and 0.05 push no factor and log nothing. In fine-tune cases, 13.5
  // with 1000 pushes 1100 and 0 pushes 1000, while NaN, -infinity and a negative factor push
  // nothing and are logged.
  const Case cases[] = {
      {false, 0, 1016, {measure}, 999, false},
      {false, 0.05, 1016, {measure}, 999, false},
      {false, 25.4, 1016, {factor(254), measure}, 254, false},
      {false, 6553.5, 1016, {factor(65535), measure}, 65535, false},
      {false, 6553.5, 2000, {factor(65535), measure}, 65535, false},  // held at the 16-bit top
      {false, 6553.6, 1016, {measure}, 999, true},
      {false, -0.1, 1016, {measure}, 999, true},
      {false, nan, 1016, {measure}, 999, true},
      {false, inf, 1016, {measure}, 999, true},
      {false, 25.4, -1, {measure}, 999, true},
      {true, 13.5, 1000, {factor(1100), "main.page/step.finetune.factor.spinbox=0:int"}, 999, false},
      {true, 0, 1000, {factor(1000), "main.page/step.finetune.factor.spinbox=0:int"}, 999, false},
      {true, nan, 1000, {}, 999, true},
      {true, -inf, 1000, {}, 999, true},
      {true, 1, -5, {}, 999, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.finetune ? "finetune " : "align ") + std::to_string(c.value) + " " + std::to_string(c.factor));
    {
      SetupRecordGuard guard;
      // 999 marks vertch[4] as untouched, so a case that stores a count must change it.
      PcAlignPara.vertch[4] = 999;
    }
    TakePushes();
    const size_t logBefore = Log().size();
    if (c.finetune)
      window->calcStepFinetune(c.value, c.factor);
    else
      window->calcStepAlign(c.value, c.factor);
    EXPECT_EQ(TakePushes(), c.pushes);
    EXPECT_EQ(PageValue([] { return PcAlignPara.vertch[4]; }), c.stored);
    // Only the lines added by this case are searched, so an earlier case's log line cannot satisfy
    // it.
    const std::string added = Log().substr(logBefore);
    EXPECT_EQ(added.find(c.finetune ? "calcStepFinetune:" : "calcStepAlign:") != std::string::npos, c.logged)
        << added;
  }
}

// ---------------------------------------------------------------------------
// Settings: each type reaches its operation of the settings page (stackedWidget
// page 2).

TEST_F(Forward, SettingsTypesReachTheSettingsPage) {
  SetupDlg* page = SetupPage();
  ASSERT_NE(page, nullptr);
  // Expects exactly one box with the given text and an empty second string.
  auto box = [this](const char* text) {
    return [this, text] { EXPECT_EQ(boxes, (std::vector<ShownBox>{{text, ""}})); };
  };
  // Records the modal's title and closes it, so the file dialog returns without a file chosen.
  auto dialogTitled = [](QString* seen) {
    return [seen](QWidget* d) {
      *seen = d->windowTitle();
      d->close();
    };
  };
  QString fileDialog;
  struct Row {
    const char* op;
    std::function<void()> prepare;
    std::function<void(MainDlg&)> call;
    std::function<void()> check;
    std::function<void(QWidget*)> modal;
  };
  // The prepare steps put out-of-range values in the page controls: an ink order of "KC", a
  // draw-ink time of 99 and a clean interval of 5. Each save therefore stops at its range box.
  // setNullFlushSpacing keeps only the low byte, so 0x1234 stores 0x34.
  const std::vector<Row> rows = {
      {"saveAdvancedSetup", [&] { testgui::NamedChild<QLineEdit>(page, "inkorderlineEdit_Double")->setText("KC"); },
       [](MainDlg& w) { w.saveAdvancedSetup(); }, box("颜色总数错误"), nullptr},
      {"saveInkPercent", nullptr, [](MainDlg& w) { w.saveInkPercent(); },
       [this] {
         EXPECT_TRUE(boxes.empty());
         EXPECT_TRUE(TakePushes().isEmpty());
       },
       nullptr},
      {"setMoisturizing", nullptr, [](MainDlg& w) { w.setMoisturizing(1); },
       [] { EXPECT_TRUE(TakePushes().contains("align.advanced.page/DrawInk.time.lineedit=true:bool")); }, nullptr},
      {"saveMoisturizing",
       [&] {
         testgui::NamedChild<QComboBox>(page, "MoisturizingCBX")->setCurrentIndex(1);
         testgui::NamedChild<QLineEdit>(page, "DrawInklineEdit")->setText("99");
       },
       [](MainDlg& w) { w.saveMoisturizing(); }, box("保湿抽墨时间请设置在100-9999之间!"), nullptr},
      {"setPrintClean", nullptr, [](MainDlg& w) { w.setPrintClean(1); },
       [] { EXPECT_EQ(PageValue([] { return UI_CurSetting.PrintCleanEnable; }), 1); }, nullptr},
      {"savePrintClean",
       [&] {
         testgui::NamedChild<QComboBox>(page, "printcleanBox")->setCurrentIndex(1);
         testgui::NamedChild<QComboBox>(page, "timeBox")->setCurrentIndex(0);
         testgui::NamedChild<QLineEdit>(page, "cleantimeEdit")->setText("5");
       },
       [](MainDlg& w) { w.savePrintClean(); }, box("清洗间隔时间请设置在10~999之间!"), nullptr},
      {"setSwitchFlush", nullptr, [](MainDlg& w) { w.setSwitchFlush(2); },
       [] {
         // setSwitchFlush(2) leaves 1 in both records.
         EXPECT_EQ(PageValue([] { return UI_CurSetting.printingSpitSwitch; }), 1);
         EXPECT_EQ(PageValue([] { return PcAlignPara.printingSpitSwitch; }), 1);
       },
       nullptr},
      {"setFlushPoints", nullptr, [](MainDlg& w) { w.setFlushPoints(300); },
       [] { EXPECT_EQ(PageValue([] { return PcAlignPara.printingSpitPoints; }), 300); }, nullptr},
      {"setNullFlushSpacing", nullptr, [](MainDlg& w) { w.setNullFlushSpacing(0x1234); },
       [] { EXPECT_EQ(PageValue([] { return PcAlignPara.emptySpitSpacing; }), 0x34); }, nullptr},
      {"setChannelConfig", nullptr, [](MainDlg& w) { w.setChannelConfig(3); },
       [] { EXPECT_EQ(PageValue([] { return g_WhiteFuncTemp.channel; }), 3); }, nullptr},
      {"importConfig", nullptr, [](MainDlg& w) { w.importConfig(); },
       [&] { EXPECT_EQ(fileDialog, "打开PFG文件"); }, dialogTitled(&fileDialog)},
      {"exportConfig", nullptr, [](MainDlg& w) { w.exportConfig(); },
       [&] { EXPECT_EQ(fileDialog, "保存PFG文件"); }, dialogTitled(&fileDialog)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.op);
    // The preparation runs before the boxes and pushes are cleared, so only the call's own effects
    // are checked.
    if (r.prepare) r.prepare();
    boxes.clear();
    TakePushes();
    fileDialog.clear();
    testgui::ModalDriver driver;
    if (r.modal) driver.Then(r.modal);
    r.call(*window);
    EXPECT_EQ(driver.Pending(), 0u);
    r.check();
  }
}

// Menu index 0 or 1: the settings page is refilled, the new-parameter
// widgets chosen by the last connect, the page shown stays.
TEST_F(Forward, RefreshSetupPageRefillsWithoutChangingThePage) {
  SetupDlg* page = SetupPage();
  auto* stack = Win<QStackedWidget>("stackedWidget");
  stack->setCurrentIndex(0);
  QSignalSpy refreshed(page, &SetupDlg::refreshAllSignal);
  // This flag is global. It is set so the refill picks the new-parameter widgets, and put back to
  // 0 afterwards so later tests start without it.
  gIsNewParaDataFlag2 = 1;
  window->refreshSetupPage();
  EXPECT_EQ(refreshed.count(), 1);
  EXPECT_EQ(stack->currentIndex(), 0);
  gIsNewParaDataFlag2 = 0;
}

// ---------------------------------------------------------------------------
// The lock of the controls the operations stand in for.

TEST_F(Forward, MachineActionsWaitForConnectIdleMachineAndEnabledControls) {
  simboard::SimBoard& board = Board("127.49.4.25");
  UpdateLocalIPAddr("127.0.0.1");
  struct Op {
    const char* logged;
    std::function<void(MainDlg&)> call;
  };
  const Op ops[] = {
      {"carMove 4 (home)", [](MainDlg& w) { w.carMove(4); }},
      {"scrapeHeads", [](MainDlg& w) { w.scrapeHeads(); }},
      {"printBidiPattern", [](MainDlg& w) { w.printBidiPattern(); }},
      {"savePrintSetup", [](MainDlg& w) { w.savePrintSetup(); }},
  };
  struct Lock {
    const char* why;
    std::function<void(bool)> set;
  };
  // The locks are tried one at a time on the same four operations, each lock released before the
  // next is set.
  const Lock locks[] = {
      {"a job is printing", [](bool on) { g_isPrinting.store(on ? 1 : 0); }},
      {"a pattern is printing", [](bool on) { gPatternRequest.busy.store(on ? 1 : 0); }},
      {"not connected", [this](bool on) { window->m_isConnected = !on; }},
      {"its control is disabled",
       [this](bool on) {
         for (const char* name : {"homebtn", "scraperbtn", "alignbtn", "savesetuppushButton"})
           Win<QWidget>(name)->setEnabled(!on);
       }},
      // The status tick's lock: the pages and the motion and maintenance
      // buttons; the settings panel with its save button as for a job.
      {"its control is disabled",
       [this](bool on) {
         // Disables containers rather than the buttons themselves. alignbtn and
         // savesetuppushButton then count as disabled through their disabled parents, which gives
         // the same log reason as the lock above.
         for (const char* name : {"stackedWidget", "homebtn", "scraperbtn", "settingTabWidget"})
           Win<QWidget>(name)->setEnabled(!on);
       }},
  };
  // carMove 4 and scrapeHeads send one keypad frame each, so two more are expected after every
  // unlocked pass.
  size_t keys = 0;
  for (const Lock& lock : locks) {
    SCOPED_TRACE(lock.why);
    // While locked, no frame, pattern or box may result, and each operation logs its refusal with
    // the lock's reason.
    lock.set(true);
    const size_t logBefore = Log().size();
    const size_t frames = board.Frames().size();
    accepted.clear();
    boxes.clear();
    for (const Op& op : ops) op.call(*window);
    EXPECT_EQ(board.Frames().size(), frames);
    EXPECT_TRUE(accepted.empty());
    EXPECT_TRUE(boxes.empty());
    const std::string added = Log().substr(logBefore);
    for (const Op& op : ops)
      EXPECT_NE(added.find(std::string("forwarded ") + op.logged + " refused: " + lock.why), std::string::npos)
          << added;

    // Afterwards the same calls act.
    lock.set(false);
    // Unlocked, the same four calls act: two keypad frames, one bidirectional pattern (id 2), and
    // one save with its box.
    for (const Op& op : ops) op.call(*window);
    keys += 2;
    WaitForKeyCommands(keys);
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0].id, 2);
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"保存成功", ""}}));
  }
  // One parameter-update frame per lock, from the unlocked save of each pass. The locked saves
  // sent none.
  EXPECT_EQ(board.CountFrames(NET_CMD_UPDATE_PARA), std::size(locks));
}

// Value edits meet only their control's lock: a disabled control, or the
// calibration page's button before a connect, refuses and logs.
TEST_F(Forward, EditsFollowTheirControl) {
  // With the direction combo box disabled, setPrintDir changes nothing and pushes no save mirror.
  Win<QWidget>("printdircomboBox")->setEnabled(false);
  window->setPrintDir(1);
  EXPECT_EQ(PageValue([] { return PcAlignPara.PrintDir; }), 0);
  EXPECT_EQ(LastSaveMirror(), -1);
  // alignbtn is the control whose lock setStepAlignNumber follows.
  Win<QWidget>("alignbtn")->setEnabled(false);
  window->setStepAlignNumber(1234);
  EXPECT_EQ(PageValue([] { return PcAlignPara.vertch[4]; }), 0);
  const std::string log = Log();
  EXPECT_NE(log.find("forwarded setPrintDir refused: its control is disabled"), std::string::npos);
  EXPECT_NE(log.find("forwarded setStepAlignNumber refused: its control is disabled"), std::string::npos);

  // A printing flag alone does not lock an edit (its control does).
  g_isPrinting.store(1);
  Win<QWidget>("alignbtn")->setEnabled(true);
  window->setStepAlignNumber(1234);
  g_isPrinting.store(0);
  EXPECT_EQ(PageValue([] { return PcAlignPara.vertch[4]; }), 1234);

  // A fresh window shows the unconnected layout: its calibration button
  // refuses.
  MainDlg fresh;
  // A fresh window starts unconnected, so its calculation is refused, and vertch[4] keeps 1234
  // instead of the 254 that 25.4 gives.
  fresh.calcStepAlign(25.4, 1016);
  EXPECT_EQ(PageValue([] { return PcAlignPara.vertch[4]; }), 1234);
}

}  // namespace
