// The advanced-settings page at work: its registry entries, the UI events
// its widgets raise, and values pushed into it through the page-based
// dialog's registry, with every event compared byte for byte.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QSpinBox>
#include <QStringList>
#include <QTest>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/gui/named_child.h"
#include "tests/support/test_env.h"
#include "ui/pages/align_advance.h"
#include "ui/pages/main_dialog.h"

// Qt's hook for watching every signal emission (the one QTest's -vs uses):
// it sees emissions that nothing is connected to, such as those a page
// could raise while it is still being built.
struct QSignalSpyCallbackSet {
  typedef void (*BeginCallback)(QObject* caller, int signalOrMethodIndex, void** argv);
  typedef void (*EndCallback)(QObject* caller, int signalOrMethodIndex);
  BeginCallback signal_begin_callback, slot_begin_callback;
  EndCallback signal_end_callback, slot_end_callback;
};
void qt_register_signal_spy_callbacks(QSignalSpyCallbackSet* callbackSet);

using testgui::NamedChild;

namespace {

// Every widget the page registers, in registration order: key, object
// name, kind.
struct Row {
  const char* key;
  const char* object;
  int type;
};
constexpr Row kRows[] = {
    {"voltage.type.combox", "voltageTypeCombox", 2},
    {"voltage.adjust.spinbox.1", "voltageAdjustButton_1", 5},
    {"voltage.adjust.label.1", "voltage_adjust_label_1", 0},
    {"voltage.adjust.base.label.1", "voltageBaseLabel_1", 0},
    {"channel.config.combox", "channelConfigCombox", 2},
    {"ink.order.label17", "label_17", 0},
    {"ink.order.lineedit", "inkOrderLineedit", 3},
    {"head.two.inkorder.lineedit", "headTwoInkOrderLineedit", 3},
    {"head.two.inkorder.label", "headTwoInkOrderLabel", 0},
    {"white.ink.order.lineedit", "whiteInkOrderLineedit", 3},
    {"white.ink.order.label", "whiteInkOrderLabel", 0},
    {"ink.white.count.combox", "inkWhiteCountCombox", 2},
    {"ink.white.count.label", "inkWhiteCountLabel", 0},
    {"ink.white.percent.combox", "inkWhitePercentCombox", 2},
    {"ink.white.percent.label", "inkWhitePercentLabel", 0},
    {"split.combox", "splitCombox", 2},
    {"split.label", "splitLabel", 0},
    {"plat.reset.combox", "platResetCombox", 2},
    {"start.point.consist.combox", "startPointConsistCombox", 2},
    {"uv.lamp.offset.combox", "UvLampOffsetCombox", 2},
    {"jump.empty.combox", "jumpEmptyCombox", 2},
    {"empty.space.spinbox", "emptySpaceSpinBox", 6},
    {"advanced.save.button", "advancedSaveButton", 1},
    {"ink.V.count.combox", "inkVCountCombox", 2},
    {"ink.V.percent.combox", "inkVPercentCombox", 2},
    {"ink.G.count.combox", "inkGCountCombox", 2},
    {"ink.G.percent.combox", "inkGPercentCombox", 2},
    {"wsitch.flush.combox", "SwitchFlushCBX", 2},
    {"flush.points.spinbox", "FlushPointsspinBox", 6},
    {"nullflush.spacing.spinbox", "NullFlushSpacingspinBox", 6},
    {"Moisturizing.open.combox", "MoisturizingCBX", 2},
    {"DrawInk.time.lineedit", "DrawInklineEdit", 3},
    {"Moisturizing.time.lineedit", "MoisturizinglineEdit", 3},
    {"Moisturizing.sava.button", "MoisturizingSaveBtn", 1},
    {"Printclean.open.combox", "printcleanBox", 2},
    {"Printclean.time.lineedit", "cleantimeEdit", 3},
    {"Printclean.time.combox", "timeBox", 2},
    {"Printclean.sava.button", "savaprintcleanBtn", 1},
    {"Moisturizing.label8.label", "label_8", 1},
    {"Moisturizing.label10.label", "label_10", 1},
    {"Printclean.label13.label", "label_13", 1},
    {"Moisturizing.label16.label", "label_16", 1},
    {"Moisturizing.label19.label", "label_19", 1},
    {"Moisturizing.group", "groupBox", 7},
    {"Printclean.group", "groupBox_2", 7},
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 45, "45 widgets on align.advanced.page");

constexpr char kPage[] = "align.advanced.page";


TEST(AdvancePage, RegistersItsFortyFiveWidgetsAndLeavesOtherKeys) {
  AlignAdvance page;
  std::map<std::string, UiWidgetEntry> table;
  QLabel stranger;
  table["other.key"] = UiWidgetEntry(UI_LABEL, &stranger, 9);
  table["split.combox"] = UiWidgetEntry(UI_LABEL, &stranger, 9);
  page.registerWidgets(table);
  EXPECT_EQ(table.size(), 46u);
  EXPECT_EQ(table.at("other.key").widget, &stranger);
  for (const Row& row : kRows) {
    auto it = table.find(row.key);
    ASSERT_NE(it, table.end()) << row.key;
    EXPECT_EQ(it->second.type, row.type) << row.key;
    EXPECT_EQ(it->second.value, 0) << row.key;
    ASSERT_NE(it->second.widget, nullptr) << row.key;
    EXPECT_EQ(it->second.widget->objectName(), row.object) << row.key;
    EXPECT_EQ(it->second.widget, page.findChild<QWidget*>(row.object)) << row.key;
  }
}

// The operator's actions on a shown page, one after the other, and the
// exact text each leaves.
TEST(AdvancePage, OperatorActionsGiveTheirEventTexts) {
  AlignAdvance page;
  page.resize(910, 485);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  std::vector<std::string> events;
  QObject::connect(&page, &AlignAdvance::UiEventSignal, [&events](std::string e) { events.push_back(e); });

  const auto click = [&page](const char* name) {
    auto* button = NamedChild<QAbstractButton>(&page, name);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
  };
  const auto down = [&page](const char* name) { QTest::keyClick(NamedChild<QComboBox>(&page, name), Qt::Key_Down); };
  const auto type = [&page](const char* name, const char* text) {
    auto* spin = NamedChild<QSpinBox>(&page, name);
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, text);
  };
  const struct {
    std::function<void()> act;
    std::vector<std::string> expected;
  } cases[] = {
      {[&] { click("advancedSaveButton"); }, {R"({"cmd":"cmd_advanced_align","type":0})"}},
      {[&] { down("MoisturizingCBX"); }, {R"({"cmd":"cmd_advanced_align","type":2,"index":1})"}},
      {[&] { click("MoisturizingSaveBtn"); }, {R"({"cmd":"cmd_advanced_align","type":5})"}},
      {[&] { down("printcleanBox"); }, {R"({"cmd":"cmd_advanced_align","type":6,"index":1})"}},
      {[&] { click("savaprintcleanBtn"); }, {R"({"cmd":"cmd_advanced_align","type":9})"}},
      {[&] { down("SwitchFlushCBX"); }, {R"({"cmd":"cmd_advanced_align","type":10,"index":1})"}},
      // Typing: one event per value change, not one at the end.
      {[&] { type("FlushPointsspinBox", "57"); },
       {R"({"cmd":"cmd_advanced_align","type":11,"index":5})", R"({"cmd":"cmd_advanced_align","type":11,"index":57})"}},
      {[&] { QTest::keyClick(NamedChild<QSpinBox>(&page, "FlushPointsspinBox"), Qt::Key_Up); },
       {R"({"cmd":"cmd_advanced_align","type":11,"index":58})"}},
      {[&] { type("NullFlushSpacingspinBox", "9"); }, {R"({"cmd":"cmd_advanced_align","type":12,"index":9})"}},
      {[&] {
         down("channelConfigCombox");
         down("channelConfigCombox");
       },
       {R"({"cmd":"cmd_advanced_align","type":13,"index":1})", R"({"cmd":"cmd_advanced_align","type":13,"index":2})"}},
      // No slot sits on these: they raise nothing.
      {[&] {
         down("inkWhiteCountCombox");
         down("timeBox");
         type("emptySpaceSpinBox", "12");
         QTest::keyClicks(NamedChild<QLineEdit>(&page, "DrawInklineEdit"), "5");
       },
       {}},
  };
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    events.clear();
    cases[i].act();
    EXPECT_EQ(events, cases[i].expected) << "case " << i;
  }
}

// The slot for saving the ink percentages has no widget: called by name it
// gives type 1, but no widget signal reaches it.
TEST(AdvancePage, TheInkPercentSlotIsConnectedToNothing) {
  AlignAdvance page;
  std::vector<std::string> events;
  QObject::connect(&page, &AlignAdvance::UiEventSignal, [&events](std::string e) { events.push_back(e); });
  ASSERT_TRUE(QMetaObject::invokeMethod(&page, "on_saveInkPercentButton_clicked"));
  EXPECT_EQ(events, std::vector<std::string>{R"({"cmd":"cmd_advanced_align","type":1})"});
  EXPECT_EQ(page.findChild<QObject*>("saveInkPercentButton"), nullptr);
  // Every click the page can take raises some other type.
  events.clear();
  for (QAbstractButton* button : page.findChildren<QAbstractButton*>()) button->click();
  EXPECT_EQ(events.size(), 3u);
  for (const std::string& e : events) EXPECT_EQ(e.find("\"type\":1}"), std::string::npos) << e;
}

// The page's own meta-object methods: the signal, then the ten slots.
TEST(AdvancePage, OneSignalThenTenSlotsInOrder) {
  const QMetaObject& meta = AlignAdvance::staticMetaObject;
  QStringList methods;
  for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
    methods << QString::fromLatin1(meta.method(i).methodSignature());
  EXPECT_EQ(methods, (QStringList{"UiEventSignal(std::string)", "on_advancedSaveButton_clicked()",
                                  "on_saveInkPercentButton_clicked()", "on_MoisturizingCBX_currentIndexChanged(int)",
                                  "on_MoisturizingSaveBtn_clicked()", "on_printcleanBox_currentIndexChanged(int)",
                                  "on_savaprintcleanBtn_clicked()", "on_SwitchFlushCBX_currentIndexChanged(int)",
                                  "on_FlushPointsspinBox_valueChanged(int)",
                                  "on_NullFlushSpacingspinBox_valueChanged(int)",
                                  "on_channelConfigCombox_currentIndexChanged(int)"}));
}

// Counts UiEventSignal emissions of any advanced page while a spy is set.
int g_pageEvents = 0;
int g_pageSignalIndex = -1;
void CountPageEvent(QObject* caller, int signalIndex, void**) {
  if (signalIndex == g_pageSignalIndex && qobject_cast<AlignAdvance*>(caller)) ++g_pageEvents;
}
// The index Qt's signal hook reports for a signal: its place among the
// class's signals, base classes first.
int SignalIndex(const QMetaObject& meta, const char* signature) {
  const int method = meta.indexOfSignal(signature);
  int index = 0;
  for (int i = 0; i < method; ++i)
    if (meta.method(i).methodType() == QMetaMethod::Signal) ++index;
  return index;
}

class PageDialog : public ::testing::Test {
 protected:
  void SetUp() override { MainDialog::destroyInstance(); }
  void TearDown() override {
    qt_register_signal_spy_callbacks(nullptr);
    MainDialog::destroyInstance();
  }
  // The dialog as the main window's connect leaves it (its tabs enabled),
  // with its events collected.
  MainDialog* Build() {
    MainDialog* dialog = MainDialog::instance();
    dialog->refreshUi("print.config.widget", true, "main.page");
    page = dialog->findChild<AlignAdvance*>();
    EXPECT_NE(page, nullptr);
    QObject::connect(dialog, &MainDialog::MainDialogEventSignal, [this](std::string e) { events.push_back(e); });
    return dialog;
  }
  AlignAdvance* page = nullptr;
  std::vector<std::string> Take() { return std::exchange(events, {}); }
  std::vector<std::string> events;
};

TEST_F(PageDialog, BuildingThePageOrTheDialogRaisesNoEvent) {
  g_pageSignalIndex = SignalIndex(AlignAdvance::staticMetaObject, "UiEventSignal(std::string)");
  g_pageEvents = 0;
  QSignalSpyCallbackSet spy{CountPageEvent, nullptr, nullptr, nullptr};
  qt_register_signal_spy_callbacks(&spy);
  { AlignAdvance page; }
  MainDialog* dialog = MainDialog::instance();
  EXPECT_EQ(g_pageEvents, 0);
  dialog->refreshUi("print.config.widget", true, "main.page");
  // The spy does see an event when there is one.
  NamedChild<QAbstractButton>(dialog->findChild<AlignAdvance*>(), "advancedSaveButton")->click();
  EXPECT_EQ(g_pageEvents, 1);
  qt_register_signal_spy_callbacks(nullptr);
}

// Each of the 45 keys reaches its widget through the dialog: a visibility
// push hides it, and raises no event.
TEST_F(PageDialog, EveryKeyReachesItsWidgetByTheDialog) {
  MainDialog* dialog = Build();
  for (const Row& row : kRows) {
    auto* widget = NamedChild<QWidget>(page, row.object);
    ASSERT_NE(widget, nullptr);
    EXPECT_FALSE(widget->isHidden()) << row.key;
    dialog->refreshUi(row.key, false, kPage);
    EXPECT_TRUE(widget->isHidden()) << row.key;
    dialog->refreshUi(row.key, true, kPage);
    EXPECT_FALSE(widget->isHidden()) << row.key;
  }
  EXPECT_TRUE(Take().empty());
}

TEST_F(PageDialog, PushedChangesRaiseTheOperatorsEventOnce) {
  MainDialog* dialog = Build();
  const struct {
    const char* key;
    QVariant value;
    std::vector<std::string> expected;
  } cases[] = {
      {"Moisturizing.open.combox", 1, {R"({"cmd":"cmd_advanced_align","type":2,"index":1})"}},
      {"Moisturizing.open.combox", 1, {}},
      {"Printclean.open.combox", 1, {R"({"cmd":"cmd_advanced_align","type":6,"index":1})"}},
      {"wsitch.flush.combox", 1, {R"({"cmd":"cmd_advanced_align","type":10,"index":1})"}},
      {"channel.config.combox", 9, {R"({"cmd":"cmd_advanced_align","type":13,"index":9})"}},
      {"channel.config.combox", 9, {}},
      {"flush.points.spinbox", 40, {R"({"cmd":"cmd_advanced_align","type":11,"index":40})"}},
      // Clamped to the spin box's 0 to 99, and only a change raises one.
      {"flush.points.spinbox", 150, {R"({"cmd":"cmd_advanced_align","type":11,"index":99})"}},
      {"flush.points.spinbox", 120, {}},
      {"nullflush.spacing.spinbox", -5, {}},
      {"nullflush.spacing.spinbox", 7, {R"({"cmd":"cmd_advanced_align","type":12,"index":7})"}},
      // Widgets without a slot change silently.
      {"ink.white.count.combox", 3, {}},
      {"empty.space.spinbox", 200, {}},
      {"voltage.adjust.spinbox.1", 520, {}},
      {"DrawInk.time.lineedit", QString("3000"), {}},
      {"Printclean.time.lineedit", 15, {}},
      // Unknown keys and a key of another page change nothing.
      {"Moisturizing.open.Combox", 0, {}},
      {"maint.scraper", 0, {}},
  };
  for (const auto& c : cases) {
    dialog->refreshUi(c.key, c.value, kPage);
    EXPECT_EQ(Take(), c.expected) << c.key << " " << c.value.toString().toStdString();
  }
  EXPECT_EQ(NamedChild<QComboBox>(page, "MoisturizingCBX")->currentIndex(), 1);
  EXPECT_EQ(NamedChild<QSpinBox>(page, "FlushPointsspinBox")->value(), 99);
  EXPECT_EQ(NamedChild<QSpinBox>(page, "NullFlushSpacingspinBox")->value(), 7);
  EXPECT_EQ(NamedChild<QComboBox>(page, "inkWhiteCountCombox")->currentIndex(), 3);
  EXPECT_EQ(NamedChild<QSpinBox>(page, "emptySpaceSpinBox")->value(), 200);
  EXPECT_EQ(NamedChild<QDoubleSpinBox>(page, "voltageAdjustButton_1")->value(), 520.0);
  EXPECT_EQ(NamedChild<QLineEdit>(page, "DrawInklineEdit")->text(), "3000");
  EXPECT_EQ(NamedChild<QLineEdit>(page, "cleantimeEdit")->text(), "15");
}

TEST_F(PageDialog, TextsEnableFlagsAndItemListsRaiseNothing) {
  MainDialog* dialog = Build();
  // A label registered as a button takes no text, only "enable".
  auto* label8 = NamedChild<QLabel>(page, "label_8");
  const QString before = label8->text();
  dialog->refreshUi("Moisturizing.label8.label", QString("x"), kPage);
  EXPECT_EQ(label8->text(), before);
  dialog->refreshUi("Moisturizing.label8.label", QJsonObject{{"enable", false}}, kPage);
  EXPECT_FALSE(label8->isEnabled());
  // A label registered as a label does take one.
  dialog->refreshUi("voltage.adjust.base.label.1", QString("S:1.250"), kPage);
  EXPECT_EQ(NamedChild<QLabel>(page, "voltageBaseLabel_1")->text(), "S:1.250");
  // The voltage types arrive as a list that replaces the items, then an index.
  auto* types = NamedChild<QComboBox>(page, "voltageTypeCombox");
  EXPECT_EQ(types->count(), 0);
  dialog->refreshUi("voltage.type.combox", QStringList{"A", "B", "C"}, kPage);
  dialog->refreshUi("voltage.type.combox", QStringList{"12V", "24V"}, kPage);
  ASSERT_EQ(types->count(), 2);
  EXPECT_EQ(types->itemText(0), "12V");
  EXPECT_EQ(types->itemText(1), "24V");
  dialog->refreshUi("voltage.type.combox", 1, kPage);
  EXPECT_EQ(types->currentIndex(), 1);
  EXPECT_TRUE(Take().empty());
}

// Events raised by the page leave the dialog unchanged, and in order.
TEST_F(PageDialog, PageEventsReachTheDialogSignalByteForByte) {
  Build();
  NamedChild<QAbstractButton>(page, "savaprintcleanBtn")->click();
  NamedChild<QSpinBox>(page, "NullFlushSpacingspinBox")->setValue(33);
  NamedChild<QComboBox>(page, "channelConfigCombox")->setCurrentIndex(4);
  NamedChild<QAbstractButton>(page, "advancedSaveButton")->click();
  EXPECT_EQ(Take(), (std::vector<std::string>{R"({"cmd":"cmd_advanced_align","type":9})",
                                              R"({"cmd":"cmd_advanced_align","type":12,"index":33})",
                                              R"({"cmd":"cmd_advanced_align","type":13,"index":4})",
                                              R"({"cmd":"cmd_advanced_align","type":0})"}));
  // Neither the page nor the relay writes a log line for them.
  EXPECT_EQ(testenv::ReadFile(testenv::TempDir() + "/Prnlog/lumora.log").find("cmd_advanced_align"), std::string::npos);
}

// The advanced page file prunes the colour page only: naming an advanced
// key there leaves the advanced widget in place and registered.
TEST_F(PageDialog, TheAdvancedPageFileLeavesTheAdvancedPageWhole) {
  QDir().mkpath("json");
  testenv::WriteFile("json/align_advanced.json",
                     R"({"Params":[{"Uid":"advanced.save.button","Visiable":false},)"
                     R"({"Uid":"Moisturizing.group","Visiable":false}]})");
  MainDialog* dialog = Build();
  auto* save = NamedChild<QAbstractButton>(page, "advancedSaveButton");
  ASSERT_NE(save, nullptr);
  ASSERT_NE(page->findChild<QWidget*>("groupBox"), nullptr);
  dialog->refreshUi("advanced.save.button", false, kPage);
  EXPECT_TRUE(save->isHidden());
  save->click();
  EXPECT_EQ(Take(), std::vector<std::string>{R"({"cmd":"cmd_advanced_align","type":0})"});
}

}  // namespace
