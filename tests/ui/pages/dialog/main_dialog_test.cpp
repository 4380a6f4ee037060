// The page-based main dialog's life: what construction leaves, the page
// files that remove widgets, the embedded pages, the More menu, the window
// drag and the single instance.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <string>
#include <vector>

#include "tests/app/probe_runner.h"
#include "tests/support/gui/named_child.h"
#include "tests/support/test_env.h"
#include "ui/pages/align_advance.h"
#include "ui/pages/align_color_process.h"
#include "ui/pages/json_reader.h"
#include "ui/pages/main_dialog.h"
#include "ui/pages/page_file.h"

using testgui::NamedChild;

namespace {

// Holds the text of every Qt debug message seen since the fixture's SetUp cleared it; HasDebug
// searches it.
std::vector<std::string> g_debug;

// Keeps only QtDebugMsg texts. Warnings and other types are dropped here and are not passed on to
// the previous handler.
void CollectDebug(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtDebugMsg) g_debug.push_back(text.toStdString());
}

// Each test builds its own dialog in its own working folder, with the page
// files it writes there first, and records Qt's debug output meanwhile.
class MainDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Any dialog left from an earlier test is destroyed first. This makes Build construct a new
    // one, which reads the page files this test has just written.
    MainDialog::destroyInstance();
    g_debug.clear();
    // The handler that was installed before is saved so that TearDown can put it back.
    previous_ = qInstallMessageHandler(CollectDebug);
  }
  void TearDown() override {
    qInstallMessageHandler(previous_);
    // Runs after the handler is restored, so debug output raised while the dialog is destroyed is
    // not collected.
    MainDialog::destroyInstance();
  }
  // Page files go in a "json" folder under the current working directory, which is created if
  // needed. The dialog reads them during construction, so they must be written before Build.
  static void WritePageFile(const char* name, const std::string& text) {
    QDir().mkpath("json");
    testenv::WriteFile(std::string("json/") + name, text);
  }
  // The first call to instance() constructs the dialog; later calls return that same object.
  static MainDialog* Build() { return MainDialog::instance(); }
  // The tests look in this log for "json_str=", the marker each UI event leaves.
  static std::string Log() { return testenv::ReadFile(testenv::TempDir() + "/Prnlog/lumora.log"); }
  static bool HasDebug(const std::string& prefix) {
    // rfind with position 0 matches only at the start. The prefix "load para err " matches a line
    // that begins with it, but not one that contains it further in.
    for (const auto& line : g_debug)
      if (line.rfind(prefix, 0) == 0) return true;
    return false;
  }

 private:
  QtMessageHandler previous_ = nullptr;
};

// "main.page" key -> form object, as the dialog registers them.
struct Registered {
  // The key used in refreshUi* calls, with "main.page" as the page.
  const char* key;
  // The widget's objectName as the tests find it, spelled exactly as the dialog spells it.
  const char* object;
};
constexpr Registered kMainPage[] = {
    {"print.config.widget", "JobManagerWidget"},
    {"nozzle.setting.label", "NozzleLabel"},
    {"nozzle.setting.combox", "NozzleCombox"},
    {"speed.setting.label", "SpeedLable"},
    {"speed.setting.combox", "SpeedCombox"},
    {"dir.setting.label", "DirectionLable"},
    {"dir.setting.combox", "DirectionCombox"},
    {"soft.setting.label", "SoftLevelLable"},
    {"soft.setting.combox", "SoftLevelCombox"},
    {"soft.model.label", "softModeLabel"},
    {"soft.model.combox", "softModeCombox"},
    {"print.model.label", "printModeLable"},
    {"print.model.combox", "printModeCombox"},
    {"high.increment.label", "highIncrementLabel"},
    {"high.increment.combox", "highIncrementCombox"},
    {"color.strip.label", "colorStripLabel"},
    {"color.strip.combox", "colorStripCombox"},
    {"color.strip.per.label", "colorStripPercentLable"},
    {"color.strip.per.combox", "colorStripPercentCombox"},
    {"color.strip.dist.label", "colorStripDistLabel"},
    {"color.strip.dist.combox", "colorStripDistSpinBox"},
    {"color.strip.width.label", "colorStripWidthLabel"},
    {"color.strip.width.spinbox", "colorStripWidthSpinBox"},
    {"pattern.y.offset.label", "patternYOffsetLabel"},
    {"pattern.y.offset.spinbox", "patternYOffsetSpinBox"},
    {"pattern.x.offset.label", "patternXOffsetLabel"},
    {"pattern.x.offset.spinbox", "patternXOffsetSpinBox"},
    {"print_config_save", "printConfigSaveButton"},
    {"color.white.combox", "whiteColorSettingCombox"},
    {"color.white.order.combox", "whiteColorOrderCombox"},
    {"color.strip.out.combox", "colorStripOutCombox"},
    {"color.white.label", "whiteColorSettingLabel"},
    {"color.white.order.label", "whiteColorOrderLabel"},
    {"color.strip.out.label", "colorStripOutLabel"},
    {"car.move.left", "leftMoveButton"},
    {"car.move.right", "rightMoveButton"},
    {"car.move.forward", "fordMoveButton"},
    {"car.move.backward", "backMoveButton"},
    {"car.move.home", "homeMoveButton"},
    {"car.move.original", "originMoveButton"},
    {"maint.nozzle.test", "nozzleTestButton"},
    {"maint.auto.clean", "autoCleanButton"},
    {"maint.scraper", "scraperButton"},
    {"maint.flash.spray", "flashSprayButton"},
    {"maint.stop.flash.spray", "stopFlashSprayButton"},
    {"maint.manual.clean", "manualCleanButton"},
    {"maint.stop.clean", "stopManualCleanButton"},
    {"reference.point.button", "referencePointSaveButton"},
    {"base.color.combox", "baseColorCombox"},
    {"base.point.button", "basePointCombox"},
    {"step.align.button", "stepAlignButton"},
    {"step.align.adjust.button", "stepAlignAdjustButton"},
    {"step.align.calc.button", "stepAlignCalcButton"},
    {"step.align.factor.spinbox", "alignFactorSpinBox"},
    {"step.align.adjust.calc.button", "stepAlignAdjustCalcButton"},
    {"step.paper.type.changed.combox", "stepPaperTypeChangedCombox"},
    {"step.align.save.button", "stepAlignParaSaveButton"},
    {"step.align.bidi.print.button", "alignBidiPrintButton"},
    {"step.align.bidi.para.spinbox", "alignBidiPrintSpinBox"},
    {"step.align.bidi.save.button", "alignBidiSaveButton"},
    {"horizen.space.align.save", "horizenSpaceSaveButton"},
    {"horizen.space.align.double.button", "horizenSpaceLeftButton"},
    {"horizen.space.align.double.spinbox", "horizenSpaceLeftSpinbox"},
    {"vertical.space.align.spinbox", "verticalSpaceSpinBox"},
    {"horizen.space.align.save.button", "verticalSpaceSaveButton"},
    {"vertical.space.align.spinbox2", "verticalSpaceSpinBox_2"},
    {"horizen.space.align.save.button2", "verticalSpaceSaveButton_2"},
    {"vertical.space.align.spinbox3", "verticalSpaceSpinBox_3"},
    {"horizen.space.align.save.button3", "verticalSpaceSaveButton_3"},
};
// Fails the build if a row is added or dropped, so the count of registered keys stays pinned at
// 69.
static_assert(sizeof(kMainPage) / sizeof(kMainPage[0]) == 69, "69 widgets on main.page");

}  // namespace

TEST_F(MainDialogTest, ConstructionLeavesTheDialogHiddenWithDisabledTabsAndItsTitle) {
  // No page file is written here, so nothing is removed from the form.
  MainDialog* dialog = Build();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->parent(), nullptr);
  EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
  auto* tabs = NamedChild<QTabWidget>(dialog, "JobManagerWidget");
  ASSERT_NE(tabs, nullptr);
  EXPECT_FALSE(tabs->isEnabled());
  // The tab bars of both tab widgets share the name "JobManagerWidget", so a lookup of that name
  // must ask for a QTabWidget to get the tab widget itself.
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(tabs->tabBar()->objectName(), "JobManagerWidget");
  EXPECT_EQ(NamedChild<QTabWidget>(dialog, "advancedSettingTabWidget")->tabBar()->objectName(),
            "JobManagerWidget");
  EXPECT_EQ(NamedChild<QLabel>(dialog, "label_9")->text(), "XP600 2H  V162");
  for (const char* name : {"CalibrateBox", "label_10", "label_11", "advanceTwoWayButton"})
    EXPECT_TRUE(NamedChild<QWidget>(dialog, name)->isHidden()) << name;
  // EXPECT_DOUBLE_EQ allows a few ULPs, so a value stored as the nearest double to 101.6 passes.
  EXPECT_DOUBLE_EQ(NamedChild<QDoubleSpinBox>(dialog, "measureDistanceSpinBox")->value(), 101.6);
  // The embedded pages sit in their layouts' group and tab.
  auto* color = dialog->findChild<AlignColorProcess*>();
  auto* advanced = dialog->findChild<AlignAdvance*>();
  ASSERT_TRUE(color && advanced);
  EXPECT_TRUE(NamedChild<QWidget>(dialog, "colorProcessGroupbox")->isAncestorOf(color));
  EXPECT_TRUE(NamedChild<QWidget>(dialog, "advanceSettingWidget")->isAncestorOf(advanced));
  // Building raised no UI event (each would leave a log line).
  EXPECT_EQ(Log().find("json_str="), std::string::npos);
}

// Every key reaches its widget: false hides it (disables the tab widget).
TEST_F(MainDialogTest, EveryMainPageKeyIsRegisteredToItsWidget) {
  MainDialog* dialog = Build();
  for (const Registered& row : kMainPage) {
    auto* widget = NamedChild<QWidget>(dialog, row.object);
    ASSERT_NE(widget, nullptr);
    // The same call is applied to every row in turn. Earlier rows stay hidden, which does not
    // affect the later rows because each check looks only at its own widget.
    dialog->refreshUiBool(row.key, false, "main.page");
    // The tab widget is the one exception: false disables it and leaves it visible, and true
    // enables it again.
    if (std::string(row.key) == "print.config.widget") {
      EXPECT_FALSE(widget->isHidden());
      EXPECT_FALSE(widget->isEnabled());
      dialog->refreshUiBool(row.key, true, "main.page");
      EXPECT_TRUE(widget->isEnabled());
    } else {
      EXPECT_TRUE(widget->isHidden()) << row.key;
    }
  }
}

// One page-file scenario: the file name and text to write, then what the dialog must look like
// after it is built.
struct PageFileCase {
  const char* name;
  const char* file;
  const char* text;
  // After construction, findChild must return null for each of these names.
  std::vector<const char*> removed;  // form objects gone afterwards
  std::vector<const char*> kept;     // form objects still there
  // Checked against g_debug by prefix. The success and failure cases log different prefixes.
  const char* debugPrefix;           // a debug line starting so
};

// Inherits the fixture, so each case starts with a fresh dialog, a cleared debug list and the
// debug handler installed.
class PageFileTest : public MainDialogTest, public ::testing::WithParamInterface<PageFileCase> {};

TEST_P(PageFileTest, RemovesExactlyTheWidgetsMarkedInvisible) {
  const PageFileCase& c = GetParam();
  WritePageFile(c.file, c.text);
  MainDialog* dialog = Build();
  // Removed widgets are destroyed, not hidden, so the lookup by name fails.
  for (const char* name : c.removed) EXPECT_EQ(dialog->findChild<QWidget*>(name), nullptr) << name;
  for (const char* name : c.kept) EXPECT_NE(dialog->findChild<QWidget*>(name), nullptr) << name;
  EXPECT_TRUE(HasDebug(c.debugPrefix)) << c.debugPrefix;
  // Destroying a widget raised no UI event either.
  EXPECT_EQ(Log().find("json_str="), std::string::npos);
  // The fixed choices skip a removed box.
  dialog->fillComboItems();
  if (auto* speed = dialog->findChild<QComboBox*>("SpeedCombox")) {
    EXPECT_EQ(speed->count(), 2);
  }
  // Construction completed whatever the file said.
  EXPECT_EQ(NamedChild<QLabel>(dialog, "label_9")->text(), "XP600 2H  V162");
  EXPECT_NE(dialog->findChild<AlignAdvance*>(), nullptr);
}

// The cases pin the parser's rules. Only a JSON boolean false removes a widget, so 0 does not.
// Only the key spelled "Visiable" counts, not "Visible". A numeric Uid and a non-array Params are
// ignored but still count as a successful load. Keys are matched in any case, and the first match
// wins. A key listed twice is removed once. A key from another page does nothing here. Broken JSON
// logs "load para err ".
INSTANTIATE_TEST_SUITE_P(
    Cases, PageFileTest,
    ::testing::Values(
        PageFileCase{"ScraperRemovedAutoCleanKept", "main_page.json",
                     R"({"Params":[{"Uid":"maint.scraper","Visiable":false},{"Uid":"maint.auto.clean","Visiable":true}]})",
                     {"scraperButton"}, {"autoCleanButton"}, "load para successful"},
        PageFileCase{"VisiableAsNumberZero", "main_page.json", R"({"Params":[{"Uid":"maint.scraper","Visiable":0}]})",
                     {}, {"scraperButton"}, "load para successful"},
        PageFileCase{"KeySpelledVisible", "main_page.json", R"({"Params":[{"Uid":"maint.scraper","Visible":false}]})",
                     {}, {"scraperButton"}, "load para successful"},
        PageFileCase{"UidAsNumber", "main_page.json", R"({"Params":[{"Uid":5,"Visiable":false}]})", {},
                     {"scraperButton"}, "load para successful"},
        PageFileCase{"ParamsNotAnArray", "main_page.json", R"({"Params":{"Uid":"maint.scraper","Visiable":false}})",
                     {}, {"scraperButton"}, "load para successful"},
        PageFileCase{"KeysInAnyCaseFirstMatchWins", "main_page.json",
                     R"({"PARAMS":[{"uid":"maint.scraper","UID":"maint.auto.clean","visiable":false}]})",
                     {"scraperButton"}, {"autoCleanButton"}, "load para successful"},
        PageFileCase{"KeyListedTwiceIsRemovedOnce", "main_page.json",
                     R"({"Params":[{"Uid":"car.move.left","Visiable":false},{"Uid":"car.move.left","Visiable":false},)"
                     R"({"Uid":"nozzle.setting.combox","Visiable":false}]})",
                     {"leftMoveButton", "NozzleCombox"}, {"rightMoveButton"}, "load para successful"},
        PageFileCase{"ColourPageKeyInMainPageFile", "main_page.json",
                     R"({"Params":[{"Uid":"align.pattern.save.button","Visiable":false}]})", {},
                     {"scraperButton", "AlignColorProcess"}, "load para successful"},
        PageFileCase{"AdvancedFileAppliesToTheColourPageOnly", "align_advanced.json",
                     R"({"Params":[{"Uid":"maint.scraper","Visiable":false}]})", {}, {"scraperButton"},
                     "load para successful"},
        PageFileCase{"NotJson", "main_page.json", R"({"Params":[{"Uid":"maint.scraper","Visiable":false})", {},
                     {"scraperButton"}, "load para err "}),
    [](const ::testing::TestParamInfo<PageFileCase>& info) { return info.param.name; });

// The tab widget and the three widgets the handlers read later are refused:
// removing them would leave the dialog's code with destroyed widgets.
TEST_F(MainDialogTest, TheFourWidgetsTheDialogKeepsUsingAreRefused) {
  // The four protected keys are listed together with one ordinary key. This shows that refusing
  // them does not stop the rest of the list from being applied.
  WritePageFile("main_page.json",
                R"({"Params":[{"Uid":"print.config.widget","Visiable":false},{"Uid":"base.color.combox","Visiable":false},)"
                R"({"Uid":"base.point.button","Visiable":false},{"Uid":"step.align.factor.spinbox","Visiable":false},)"
                R"({"Uid":"maint.scraper","Visiable":false}]})");
  MainDialog* dialog = Build();
  for (const char* name : {"JobManagerWidget", "baseColorCombox", "basePointCombox", "alignFactorSpinBox"})
    EXPECT_NE(dialog->findChild<QWidget*>(name), nullptr) << name;
  EXPECT_EQ(dialog->findChild<QWidget*>("scraperButton"), nullptr);
  // Each refused key gets its own debug line, "page file may not remove " followed by the key.
  for (const char* key : {"print.config.widget", "base.color.combox", "base.point.button", "step.align.factor.spinbox"})
    EXPECT_TRUE(HasDebug(std::string("page file may not remove ") + key)) << key;
  // They stay registered, and the removed one reads as unregistered.
  dialog->refreshUiBool("print.config.widget", true, "main.page");
  EXPECT_TRUE(NamedChild<QWidget>(dialog, "JobManagerWidget")->isEnabled());
  // A refused widget still answers writes through its key. Here 98.5 reaches alignFactorSpinBox.
  dialog->refreshUiDouble("step.align.factor.spinbox", 98.5, "main.page");
  EXPECT_DOUBLE_EQ(NamedChild<QDoubleSpinBox>(dialog, "alignFactorSpinBox")->value(), 98.5);
  // The key of the destroyed scraperButton must now be a no-op rather than a write to a freed
  // widget.
  dialog->refreshUiBool("maint.scraper", true, "main.page");
  dialog->fillComboItems();
  // NozzleCombox was never listed, so the fill gives it its three fixed items.
  EXPECT_EQ(NamedChild<QComboBox>(dialog, "NozzleCombox")->count(), 3);
}

TEST(LoadHiddenParams, AnswersAndLeavesTheListAloneOnFailure) {
  QDir().mkpath("json");
  // The truncated array "[1," fails to parse.
  testenv::WriteFile("json/bad.json", "[1,");
  testenv::WriteFile("json/good.json", R"({"Params":[{"Uid":"a","Visiable":false},{"Uid":"b","Visiable":true},)"
                                       R"({"Uid":"c","Visiable":false}]})");
  // Valid JSON with no Params object: it loads, but yields no keys.
  testenv::WriteFile("json/none.json", R"([1,2])");
  const struct {
    const char* path;
    bool result;
    std::vector<std::string> keys;
  } cases[] = {
      {"json/missing.json", false, {"old"}},
      {"json/bad.json", false, {"old"}},
      {"json/good.json", true, {"a", "c"}},
      {"json/none.json", true, {}},
  };
  for (const auto& c : cases) {
    // The list is seeded with "old" so the test can tell whether the loader cleared it, replaced
    // it or left it alone.
    std::vector<std::string> keys{"old"};
    EXPECT_EQ(LoadHiddenParams(c.path, keys), c.result) << c.path;
    EXPECT_EQ(keys, c.keys) << c.path;
  }
}

// toInt truncates toward zero and then keeps the low 32 bits. For example, 4294967297 = 2^32 + 1
// gives 1, 2147483648 = 2^31 wraps to INT32_MIN, and 3.9 and -3.9 give 3 and -3. Strings and
// booleans give 0.
TEST(JsonValue, NumbersTruncateToTheirLow32BitsAndTextsComeOnlyFromStrings) {
  const JsonValue root = JsonValue::parse(
      R"({"a":3.9,"b":-3.9,"c":4294967297,"d":2147483648,"e":1e20,"f":"7","g":true,"A":1})");
  ASSERT_TRUE(root.isObject());
  const struct {
    const char* key;
    int32_t value;
  } ints[] = {{"a", 3}, {"b", -3}, {"c", 1}, {"d", INT32_MIN}, {"e", 1661992960}, {"f", 0}, {"g", 0}};
  for (const auto& c : ints) EXPECT_EQ(root.member(c.key).toInt(), c.value) << c.key;
  // toString gives text only for a JSON string. A number such as "a" gives an empty string.
  EXPECT_EQ(root.member("f").toString(), "7");
  EXPECT_EQ(root.member("a").toString(), "");
  // Member lookup ignores case, so "G" finds "g".
  EXPECT_TRUE(root.member("G").toBool());
  // "A" finds "a" (3.9) before the later "A" (1), because the first match in any case wins.
  EXPECT_DOUBLE_EQ(root.member("A").toDouble(), 3.9);  // first match in any case
  EXPECT_FALSE(root.member("missing").isValid());
  std::string error;
  // A parse failure returns an invalid value and fills the error text when a pointer is given.
  EXPECT_FALSE(JsonValue::parse("{\"a\":", &error).isValid());
  EXPECT_FALSE(error.empty());
}

TEST_F(MainDialogTest, MoreMenuHoldsImportAboveExport) {
  MainDialog* dialog = Build();
  // The More menu is attached to helpButton as its drop-down menu.
  QMenu* menu = NamedChild<QPushButton>(dialog, "helpButton")->menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->title(), "More");
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), QString::fromUtf8("导入配置文件"));
  EXPECT_EQ(menu->actions()[1]->text(), QString::fromUtf8("导出配置文件"));
  // The actions are owned by the dialog rather than by the menu.
  EXPECT_EQ(menu->actions()[0]->parent(), dialog);
}

TEST_F(MainDialogTest, PageEventsArePassedOnUnchanged) {
  MainDialog* dialog = Build();
  std::vector<std::string> events;
  // The lambda is connected without a context object, so it runs directly during the emit and
  // events is complete as soon as each emit returns.
  QObject::connect(dialog, &MainDialog::MainDialogEventSignal, [&events](std::string e) { events.push_back(e); });
  const std::string colour = R"({"cmd":"cmd_align_pattern","type":35,"mode":1,"value":-2})";
  const std::string advanced = R"({"cmd":"cmd_advanced_align","type":2,"index":3})";
  // Each page's UiEventSignal must reach MainDialogEventSignal unchanged, in the order emitted.
  emit dialog->findChild<AlignColorProcess*>()->UiEventSignal(colour);
  emit dialog->findChild<AlignAdvance*>()->UiEventSignal(advanced);
  EXPECT_EQ(events, (std::vector<std::string>{colour, advanced}));
}

// The drag, by the window's position. Events go straight to the dialog in
// its own coordinates, with the global position where the pointer is.
class DragTest : public MainDialogTest {
 protected:
  // Each drag test shows the dialog at a known place and size. The strip height is read from
  // topLayerWidget, and only a press within that strip starts a drag.
  void SetUp() override {
    MainDialogTest::SetUp();
    dialog = Build();
    dialog->setGeometry(100, 100, 800, 600);
    dialog->show();
    // Waits until the window is exposed, so pos() and the maximised state reflect the real window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    strip = NamedChild<QWidget>(dialog, "topLayerWidget")->height();
  }
  void Send(QEvent::Type type, QPoint local, Qt::MouseButtons held) {
    // The global position is derived from the dialog's current position, so a local point stays
    // consistent even after the window has moved.
    const QPoint global = dialog->pos() + local;
    // A move event carries NoButton as the button that changed, and the held buttons in the
    // buttons field, as real pointer moves do.
    QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    // Sent synchronously to the dialog itself, bypassing its children and the event queue.
    QApplication::sendEvent(dialog, &event);
  }
  void Press(QPoint local) { Send(QEvent::MouseButtonPress, local, Qt::LeftButton); }
  void Move(QPoint local) { Send(QEvent::MouseMove, local, Qt::LeftButton); }
  void Release(QPoint local) { Send(QEvent::MouseButtonRelease, local, Qt::NoButton); }
  MainDialog* dialog = nullptr;
  int strip = 0;
};

TEST_F(DragTest, PressInTheStripDragsTheGrabbedPointAlong) {
  // Grabbing at (10, 10) and moving to (60, 15) moves the window by (60, 15) − (10, 10) = (50, 5),
  // so the grabbed point stays under the pointer.
  const QPoint start = dialog->pos();
  Press({10, 10});
  // The pointer moves 50 right, 5 down: in window terms it is now at
  // (60, 15), which is where the event says it is.
  const QPoint global = start + QPoint(60, 15);
  QMouseEvent move(QEvent::MouseMove, QPoint(60, 15), global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(dialog, &move);
  // The global point is built from the start position, not from pos() after the move, so this
  // checks that one move gives exactly this offset.
  EXPECT_EQ(dialog->pos(), start + QPoint(50, 5));
  Release({10, 10});
}

TEST_F(DragTest, NoMoveBelowTheStripWhenMaximisedOrAfterARelease) {
  const QPoint start = dialog->pos();
  // The y value strip + 40 is below the strip for any strip height.
  const QPoint below(10, strip + 40);
  // Press and move below the strip.
  Press(below);
  Move({40, strip + 60});
  EXPECT_EQ(dialog->pos(), start);
  // Entering the strip from below: the press was not in the strip.
  Move({40, 10});
  EXPECT_EQ(dialog->pos(), start);
  Release({40, 10});
  // A drag in the strip, released; a later press below and a move into the
  // strip does not reuse the old offset.
  Press({10, 10});
  Release({10, 10});
  Press(below);
  Move({200, 10});
  EXPECT_EQ(dialog->pos(), start);
  Release({200, 10});
}

TEST_F(DragTest, AMaximisedWindowDoesNotMove) {
  // In a maximised window, even a press inside the strip must not move it.
  dialog->showMaximized();
  ASSERT_TRUE(dialog->isMaximized());
  const QPoint start = dialog->pos();
  Press({10, 10});
  Move({200, 20});
  EXPECT_EQ(dialog->pos(), start);
  Release({200, 20});
}

TEST_F(MainDialogTest, OneInstanceUntilDestroyedWhileTheApplicationLives) {
  MainDialog* first = MainDialog::instance();
  EXPECT_EQ(MainDialog::instance(), first);
  // Exactly one top-level widget is this dialog, so instance() did not create a second window.
  EXPECT_EQ(QApplication::topLevelWidgets().count(first), 1);
  QPointer<MainDialog> watch(first);
  bool appAlive = false;
  // Records whether the application object still existed when the dialog was destroyed.
  QObject::connect(first, &QObject::destroyed, [&appAlive] { appAlive = QCoreApplication::instance() != nullptr; });
  MainDialog::destroyInstance();
  // The dialog is deleted before destroyInstance returns, so the guard is already null without
  // running the event loop.
  EXPECT_TRUE(watch.isNull());
  EXPECT_TRUE(appAlive);
  // With no instance left, a second call must return without touching freed memory.
  MainDialog::destroyInstance();  // a second call finds nothing to do
}

// Start-up ends the dialog right after the event loop: the main window and
// the application object still exist when it goes.
TEST(MainDialogShutDown, TheDialogGoesAfterTheEventLoopBeforeTheApplication) {
  // The probe reads language.ini from the temp folder. The file is written with CRLF line endings.
  testenv::WriteFile(testenv::TempDir() + "/language.ini", "[Config]\r\nLanguage=1\r\n");
  // The probe runs as its own process so that the full start-up and shut-down order can be
  // observed.
  const probe::Result r = probe::Run(LUMORA_MAIN_DIALOG_PROBE, {});
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exitCode, 0);
  // Start-up prints these markers in order. The test checks the loop line, then the destroyed line
  // with app and window both 1, then the teardown line.
  const size_t loop = r.out.find("event loop returned\n");
  const size_t gone = r.out.find("dialog destroyed app=1 window=1\n");
  const size_t teardown = r.out.find("teardown\n");
  ASSERT_NE(gone, std::string::npos) << r.out;
  EXPECT_LT(loop, gone);
  EXPECT_LT(gone, teardown);
  // No second "dialog destroyed" line follows, so the dialog is destroyed exactly once.
  EXPECT_EQ(r.out.find("dialog destroyed", gone + 1), std::string::npos);
}
