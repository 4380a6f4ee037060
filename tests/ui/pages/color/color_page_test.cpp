// The colour-registration page in the page-based dialog: its 67 registry
// entries, its event texts written out here byte for byte (as the page sends
// them and as the dialog passes them on), the values other windows push into
// it, the page file that prunes it and the slots the channel-alignment page
// hides on it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/settings/setup_record.h"
#include "tests/support/gui/named_child.h"
#include "tests/support/test_env.h"
#include "ui/calibration/align_scroll_channelalign.h"
#include "ui/pages/align_color_process.h"
#include "ui/pages/main_dialog.h"

namespace {

using testgui::NamedChild;

// One registry entry as the page should record it: the key, the objectName of the widget it points
// at, and its kind. The kind is 1 for the three buttons, 6 for spin boxes and 0 for labels.
struct Registered {
  const char* key;
  const char* object;
  int type;
};
// In the page's registration order.
constexpr Registered kColorPage[] = {
    {"left.align.pattern.button", "leftAlignPatternButton", 1},
    {"right.align.pattern.button", "rightAlignPatternButton", 1},
    {"align.pattern.save.button", "AlignPatternSaveButton", 1},
    {"left.align.pattern.spinbox.15", "leftAlignSpinbox_15", 6}, {"left.align.pattern.spinbox.14", "leftAlignSpinbox_14", 6},
    {"left.align.pattern.spinbox.13", "leftAlignSpinbox_13", 6}, {"left.align.pattern.spinbox.12", "leftAlignSpinbox_12", 6},
    {"left.align.pattern.spinbox.11", "leftAlignSpinbox_11", 6}, {"left.align.pattern.spinbox.10", "leftAlignSpinbox_10", 6},
    {"left.align.pattern.spinbox.9", "leftAlignSpinbox_9", 6}, {"left.align.pattern.spinbox.8", "leftAlignSpinbox_8", 6},
    {"left.align.pattern.spinbox.7", "leftAlignSpinbox_7", 6}, {"left.align.pattern.spinbox.6", "leftAlignSpinbox_6", 6},
    {"left.align.pattern.spinbox.5", "leftAlignSpinbox_5", 6}, {"left.align.pattern.spinbox.4", "leftAlignSpinbox_4", 6},
    {"left.align.pattern.spinbox.3", "leftAlignSpinbox_3", 6}, {"left.align.pattern.spinbox.2", "leftAlignSpinbox_2", 6},
    {"left.align.pattern.spinbox.1", "leftAlignSpinbox_1", 6}, {"left.align.pattern.spinbox.0", "leftAlignSpinbox_0", 6},
    {"left.align.pattern.label.15", "leftLabel_15", 0}, {"left.align.pattern.label.14", "leftLabel_14", 0},
    {"left.align.pattern.label.13", "leftLabel_13", 0}, {"left.align.pattern.label.12", "leftLabel_12", 0},
    {"left.align.pattern.label.11", "leftLabel_11", 0}, {"left.align.pattern.label.10", "leftLabel_10", 0},
    {"left.align.pattern.label.9", "leftLabel_9", 0}, {"left.align.pattern.label.8", "leftLabel_8", 0},
    {"left.align.pattern.label.7", "leftLabel_7", 0}, {"left.align.pattern.label.6", "leftLabel_6", 0},
    {"left.align.pattern.label.5", "leftLabel_5", 0}, {"left.align.pattern.label.4", "leftLabel_4", 0},
    {"left.align.pattern.label.3", "leftLabel_3", 0}, {"left.align.pattern.label.2", "leftLabel_2", 0},
    {"left.align.pattern.label.1", "leftLabel_1", 0}, {"left.align.pattern.label.0", "leftLabel_0", 0},
    {"right.align.pattern.spinbox.15", "rightAlignSpinbox_15", 6}, {"right.align.pattern.spinbox.14", "rightAlignSpinbox_14", 6},
    {"right.align.pattern.spinbox.13", "rightAlignSpinbox_13", 6}, {"right.align.pattern.spinbox.12", "rightAlignSpinbox_12", 6},
    {"right.align.pattern.spinbox.11", "rightAlignSpinbox_11", 6}, {"right.align.pattern.spinbox.10", "rightAlignSpinbox_10", 6},
    {"right.align.pattern.spinbox.9", "rightAlignSpinbox_9", 6}, {"right.align.pattern.spinbox.8", "rightAlignSpinbox_8", 6},
    {"right.align.pattern.spinbox.7", "rightAlignSpinbox_7", 6}, {"right.align.pattern.spinbox.6", "rightAlignSpinbox_6", 6},
    {"right.align.pattern.spinbox.5", "rightAlignSpinbox_5", 6}, {"right.align.pattern.spinbox.4", "rightAlignSpinbox_4", 6},
    {"right.align.pattern.spinbox.3", "rightAlignSpinbox_3", 6}, {"right.align.pattern.spinbox.2", "rightAlignSpinbox_2", 6},
    {"right.align.pattern.spinbox.1", "rightAlignSpinbox_1", 6}, {"right.align.pattern.spinbox.0", "rightAlignSpinbox_0", 6},
    {"right.align.pattern.label.15", "rightLabel_15", 0}, {"right.align.pattern.label.14", "rightLabel_14", 0},
    {"right.align.pattern.label.13", "rightLabel_13", 0}, {"right.align.pattern.label.12", "rightLabel_12", 0},
    {"right.align.pattern.label.11", "rightLabel_11", 0}, {"right.align.pattern.label.10", "rightLabel_10", 0},
    {"right.align.pattern.label.9", "rightLabel_9", 0}, {"right.align.pattern.label.8", "rightLabel_8", 0},
    {"right.align.pattern.label.7", "rightLabel_7", 0}, {"right.align.pattern.label.6", "rightLabel_6", 0},
    {"right.align.pattern.label.5", "rightLabel_5", 0}, {"right.align.pattern.label.4", "rightLabel_4", 0},
    {"right.align.pattern.label.3", "rightLabel_3", 0}, {"right.align.pattern.label.2", "rightLabel_2", 0},
    {"right.align.pattern.label.1", "rightLabel_1", 0}, {"right.align.pattern.label.0", "rightLabel_0", 0},
};
// 3 buttons plus 16 spin boxes and 16 labels on each side: 3 + 32 + 32 = 67.
static_assert(sizeof(kColorPage) / sizeof(kColorPage[0]) == 67, "67 widgets on align.color.page");

// The page name passed to refreshUi; pushes that carry another page name, such as "main.page",
// leave these widgets alone.
constexpr char kPage[] = "align.color.page";

// Every test builds its own dialog in its own working folder and records
// what the colour page sends and what the dialog passes on.
class ColorPage : public ::testing::Test {
 protected:
  // The dialog is one shared instance, so each test starts and ends without one and Build gets a
  // fresh dialog and page.
  void SetUp() override { MainDialog::destroyInstance(); }
  void TearDown() override { MainDialog::destroyInstance(); }

  // Creates the dialog, enables its tabs, finds the colour page and connects recorders for what
  // the page sends and what the dialog passes on. The dialog is the context object of both
  // connections.
  MainDialog* Build() {
    dialog = MainDialog::instance();
    // The tabs stay disabled, buttons and all, until the main window
    // enables them.
    dialog->refreshUiBool("print.config.widget", true, "main.page");
    // findChild returns the first AlignColorProcess below the dialog; the tests expect exactly
    // one.
    page = dialog->findChild<AlignColorProcess*>();
    EXPECT_NE(page, nullptr);
    QObject::connect(page, &AlignColorProcess::UiEventSignal, dialog,
                     [this](std::string text) { sent.push_back(std::move(text)); });
    QObject::connect(dialog, &MainDialog::MainDialogEventSignal, dialog,
                     [this](std::string text) { relayed.push_back(std::move(text)); });
    return dialog;
  }
  template <typename T>
  T* W(const char* name) {
    return NamedChild<T>(page, name);
  }
  // The events of `act`, checked to have reached the dialog's signal unchanged.
  template <typename Act>
  std::vector<std::string> Events(Act act) {
    // Both lists are cleared so only what act causes is compared and returned.
    sent.clear();
    relayed.clear();
    act();
    // Every event the page sends must arrive at the dialog's signal with the same text, in the
    // same order.
    EXPECT_EQ(relayed, sent);
    return sent;
  }

  MainDialog* dialog = nullptr;
  AlignColorProcess* page = nullptr;
  std::vector<std::string> sent;
  std::vector<std::string> relayed;
};

TEST(ColorPageRegistry, SixtySevenEntriesOfTheirKindsPointingAtTheForm) {
  AlignColorProcess page;
  std::map<std::string, UiWidgetEntry> table;
  // The stale entry, a label kind with value 5, must be overwritten. Afterwards it is a button
  // entry with value 0, and the size of 67 shows no other entry is left.
  table["left.align.pattern.button"] = UiWidgetEntry(UI_LABEL, nullptr, 5);  // replaced
  page.registerWidgets(table);
  ASSERT_EQ(table.size(), 67u);
  for (const Registered& r : kColorPage) {
    ASSERT_EQ(table.count(r.key), 1u) << r.key;
    const UiWidgetEntry& e = table.at(r.key);
    EXPECT_EQ(e.type, r.type) << r.key;
    // Each entry points at the form's widget with the listed objectName, and none is null.
    EXPECT_EQ(e.widget.data(), page.findChild<QWidget*>(r.object)) << r.key;
    EXPECT_NE(e.widget.data(), nullptr) << r.key;
    EXPECT_EQ(e.value, 0) << r.key;
  }
}

// With no json folder every key reaches its widget in the dialog: false
// hides it, and hiding raises no event.
TEST_F(ColorPage, EveryKeyReachesItsWidgetInTheDialog) {
  // The page file is read from json in the working folder; without it no widget is pruned.
  ASSERT_FALSE(QDir("json").exists());
  Build();
  for (const Registered& r : kColorPage) {
    QWidget* w = W<QWidget>(r.object);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isHidden()) << r.key;
    // Hiding through the dialog raises no event from the page.
    EXPECT_TRUE(Events([&] { dialog->refreshUi(r.key, false, kPage); }).empty()) << r.key;
    EXPECT_TRUE(w->isHidden()) << r.key;
  }
  // Another page's name does not reach them.
  dialog->refreshUi("left.align.pattern.spinbox.0", 5, "main.page");
  EXPECT_EQ(W<QSpinBox>("leftAlignSpinbox_0")->value(), 0);
}

TEST_F(ColorPage, ThePageFileNamingASpinBoxRemovesIt) {
  // The page file lists entries by Uid. An entry with Visiable false removes that widget from the
  // page when the dialog is built, while true leaves it in place.
  QDir().mkpath("json");
  testenv::WriteFile("json/align_advanced.json",
                     R"({"Params":[{"Uid":"left.align.pattern.spinbox.3","Visiable":false},)"
                     R"({"Uid":"left.align.pattern.spinbox.2","Visiable":true}]})");
  Build();
  // Only the spin box goes; its label leftLabel_3 is still there.
  EXPECT_EQ(page->findChild<QWidget*>("leftAlignSpinbox_3"), nullptr);
  EXPECT_NE(page->findChild<QWidget*>("leftAlignSpinbox_2"), nullptr);
  EXPECT_NE(page->findChild<QWidget*>("leftLabel_3"), nullptr);
  // Its key is gone: a push changes nothing and raises nothing, while the
  // other spin boxes still report with their own modes.
  EXPECT_TRUE(Events([&] { dialog->refreshUi("left.align.pattern.spinbox.3", 9, kPage); }).empty());
  // The neighbouring spin box still reports its own mode, 2, and the pushed value 9.
  EXPECT_EQ(Events([&] { dialog->refreshUi("left.align.pattern.spinbox.2", 9, kPage); }),
            std::vector<std::string>{R"({"cmd":"cmd_align_pattern","type":35,"mode":2,"value":9})"});
}

// name becomes the instance's test name, and event is the exact text the action must send.
struct EventCase {
  const char* name;
  const char* widget;  // a button, or a spin box set to `value`
  int value;
  const char* event;
};
// The value is sent as its low byte: -3 becomes 256 - 3 = 253, -1 becomes 255 and -99 becomes 157,
// while 5, 7 and 99 pass unchanged. Right-side modes are 100 plus the slot, so slot 8 gives 108.
const EventCase kEvents[] = {
    {"LeftPattern", "leftAlignPatternButton", 0, R"({"cmd":"cmd_align_pattern","type":32})"},
    {"RightPattern", "rightAlignPatternButton", 0, R"({"cmd":"cmd_align_pattern","type":33})"},
    {"Save", "AlignPatternSaveButton", 0, R"({"cmd":"cmd_align_pattern","type":34})"},
    {"Left2Minus3", "leftAlignSpinbox_2", -3, R"({"cmd":"cmd_align_pattern","type":35,"mode":2,"value":253})"},
    {"Left15Plus5", "leftAlignSpinbox_15", 5, R"({"cmd":"cmd_align_pattern","type":35,"mode":15,"value":5})"},
    {"Left0Minus1", "leftAlignSpinbox_0", -1, R"({"cmd":"cmd_align_pattern","type":35,"mode":0,"value":255})"},
    {"Right0Plus7", "rightAlignSpinbox_0", 7, R"({"cmd":"cmd_align_pattern","type":35,"mode":100,"value":7})"},
    {"Right8Plus99", "rightAlignSpinbox_8", 99, R"({"cmd":"cmd_align_pattern","type":35,"mode":108,"value":99})"},
    {"Right15Minus99", "rightAlignSpinbox_15", -99, R"({"cmd":"cmd_align_pattern","type":35,"mode":115,"value":157})"},
};

// Combines the fixture's dialog and recorders with one parameter for each row of kEvents.
class ColorPageEvents : public ColorPage, public ::testing::WithParamInterface<EventCase> {};

TEST_P(ColorPageEvents, OneEventTextPerActionPassedOnUnchanged) {
  const EventCase& c = GetParam();
  Build();
  // findChild<QSpinBox*> returns null for a button name, which sends buttons to the click branch.
  if (auto* spin = page->findChild<QSpinBox*>(c.widget)) {
    EXPECT_EQ(Events([&] { spin->setValue(c.value); }), std::vector<std::string>{c.event});
    // Back at 0 the value is 0.
    std::string back = c.event;
    // Everything after the last colon is replaced by "0}", so ..."value":253} becomes
    // ..."value":0} while the mode stays.
    back.replace(back.rfind(':') + 1, std::string::npos, "0}");
    EXPECT_EQ(Events([&] { spin->setValue(0); }), std::vector<std::string>{back});
  } else {
    EXPECT_EQ(Events([&] { W<QAbstractButton>(c.widget)->click(); }), std::vector<std::string>{c.event});
  }
}

// The name field gives each instance a readable suffix, such as LeftPattern.
INSTANTIATE_TEST_SUITE_P(Golden, ColorPageEvents, ::testing::ValuesIn(kEvents),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColorPage, ADirectCallNamesNoSlot) {
  Build();
  // Called directly there is no sending spin box, so the mode is 99. 300 is sent as its low byte,
  // 300 - 256 = 44.
  EXPECT_EQ(Events([&] { page->AlignValueChangeSlot(300); }),
            std::vector<std::string>{R"({"cmd":"cmd_align_pattern","type":35,"mode":99,"value":44})"});
  EXPECT_EQ(Events([&] { page->AlignValueChangeSlot(-1); }),
            std::vector<std::string>{R"({"cmd":"cmd_align_pattern","type":35,"mode":99,"value":255})"});
}

TEST_F(ColorPage, ASignalFromAnotherObjectNamesNoSlot) {
  Build();
  QSpinBox stranger;
  // A spin box outside the page also yields mode 99; 12 fits in a byte and passes unchanged.
  QObject::connect(&stranger, qOverload<int>(&QSpinBox::valueChanged), page, &AlignColorProcess::AlignValueChangeSlot);
  EXPECT_EQ(Events([&] { stranger.setValue(12); }),
            std::vector<std::string>{R"({"cmd":"cmd_align_pattern","type":35,"mode":99,"value":12})"});
}

// Each of the 32 spin boxes reports its own slot: left n, right 100 + n.
TEST_F(ColorPage, EverySpinBoxReportsItsMode) {
  Build();
  for (bool right : {false, true}) {
    for (int n = 0; n < 16; ++n) {
      // Left slot n reports mode n and right slot n reports 100 + n, so rightAlignSpinbox_3
      // reports 103.
      const std::string name = std::string(right ? "rightAlignSpinbox_" : "leftAlignSpinbox_") + std::to_string(n);
      auto* spin = W<QSpinBox>(name.c_str());
      const std::string expected = R"({"cmd":"cmd_align_pattern","type":35,"mode":)" +
                                   std::to_string(right ? 100 + n : n) + R"(,"value":1})";
      // Every spin box starts at 0, so setting 1 is a change and raises exactly one event.
      EXPECT_EQ(Events([&] { spin->setValue(1); }), std::vector<std::string>{expected}) << name;
    }
  }
}

TEST_F(ColorPage, PushesRaiseTheOperatorsEventOnlyWhenTheValueChanges) {
  Build();
  auto* spin = W<QSpinBox>("leftAlignSpinbox_4");
  // A push of a new value sets the spin box and raises the same event an operator's change would.
  EXPECT_EQ(Events([&] { dialog->refreshUi("left.align.pattern.spinbox.4", 12, kPage); }),
            std::vector<std::string>{R"({"cmd":"cmd_align_pattern","type":35,"mode":4,"value":12})"});
  EXPECT_EQ(spin->value(), 12);
  // Pushing the value it already holds changes nothing, so nothing is sent.
  EXPECT_TRUE(Events([&] { dialog->refreshUi("left.align.pattern.spinbox.4", 12, kPage); }).empty());
  // -120 is clamped to -99, which goes out as 157.
  EXPECT_EQ(Events([&] { dialog->refreshUi("left.align.pattern.spinbox.4", -120, kPage); }),
            std::vector<std::string>{R"({"cmd":"cmd_align_pattern","type":35,"mode":4,"value":157})"});
  EXPECT_EQ(spin->value(), -99);
  // Visibility pushes and a pushed label text raise nothing.
  EXPECT_TRUE(Events([&] {
                dialog->refreshUi("right.align.pattern.label.14", false, kPage);
                dialog->refreshUi("align.pattern.save.button", false, kPage);
                dialog->refreshUi("left.align.pattern.label.0", QString("x0"), kPage);
              }).empty());
  EXPECT_TRUE(W<QLabel>("rightLabel_14")->isHidden());
  EXPECT_TRUE(W<QWidget>("AlignPatternSaveButton")->isHidden());
  EXPECT_EQ(W<QLabel>("leftLabel_0")->text(), "x0");
  // Pushing true shows the button again.
  dialog->refreshUi("align.pattern.save.button", true, kPage);
  EXPECT_FALSE(W<QWidget>("AlignPatternSaveButton")->isHidden());
}

// Connects a recorder to the page's signal as soon as the page starts to
// build its form, so anything it sent while being built would be caught.
class EarlyRecorder : public QObject {
 public:
  std::vector<std::string> events;
  // Makes the recorder connect only once, to the first page it sees.
  bool hooked = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // ChildAdded reaches the filter when the page gains its first child, which happens while its
    // form is being built, before any spin box could change.
    if (event->type() == QEvent::ChildAdded && !hooked) {
      if (auto* page = qobject_cast<AlignColorProcess*>(watched)) {
        hooked = true;
        connect(page, &AlignColorProcess::UiEventSignal, this, [this](std::string s) { events.push_back(s); });
      }
    }
    // Returning false lets every event go on to its target.
    return false;
  }
};

TEST_F(ColorPage, BuildingSendsNothing) {
  EarlyRecorder recorder;
  // Installed on the application, the filter sees events for every object, including the page
  // created inside Build.
  qApp->installEventFilter(&recorder);
  Build();
  qApp->removeEventFilter(&recorder);
  // Delivers anything still queued from building, so a late event would also be recorded before
  // the checks.
  QCoreApplication::processEvents();
  // hooked proves the recorder was connected during building, so an empty list means nothing was
  // sent rather than nothing was heard.
  EXPECT_TRUE(recorder.hooked);
  EXPECT_TRUE(recorder.events.empty());
  for (QSpinBox* spin : page->findChildren<QSpinBox*>()) EXPECT_EQ(spin->value(), 0) << spin->objectName().toStdString();
  // The recorder would have seen a change.
  W<QSpinBox>("leftAlignSpinbox_1")->setValue(1);
  EXPECT_EQ(recorder.events.size(), 1u);
}

// The calibration dialog's channel-alignment page hides four slots of each
// side when it is built; twelve labels stay, reading ch11 down to ch0.
TEST_F(ColorPage, TheChannelAlignmentPageHidesSlotsSixSevenFourteenFifteen) {
  // Settings left by other tests are cleared before either page is built.
  ResetSettingsForTest();
  Build();
  { AlignScrollChannelalign channelPage; }
  auto* grid = page->findChild<QGridLayout*>("gridLayout_3");
  ASSERT_NE(grid, nullptr);
  for (const char* side : {"left", "right"}) {
    std::vector<std::tuple<int, int, std::string>> shownLabels;  // row, column, text
    for (int n = 0; n < 16; ++n) {
      auto* label = W<QLabel>((std::string(side) + "Label_" + std::to_string(n)).c_str());
      auto* spin = W<QSpinBox>((std::string(side) + "AlignSpinbox_" + std::to_string(n)).c_str());
      // On the form, slots 15 and 14 share row 0 and slots 7 and 6 share row 4, so whole rows are
      // emptied.
      const bool hidden = n == 6 || n == 7 || n == 14 || n == 15;
      EXPECT_EQ(label->isHidden(), hidden) << side << n;
      EXPECT_EQ(spin->isHidden(), hidden) << side << n;
      if (hidden) continue;
      int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
      grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
      shownLabels.emplace_back(row, column, label->text().toStdString());
    }
    // Sorting by row and then column reads the shown labels in grid order. Row 0 is empty, row 1
    // gives ch11 then ch10, and rows 5 to 7 give ch5 down to ch0.
    std::sort(shownLabels.begin(), shownLabels.end());
    std::vector<std::string> texts;
    for (const auto& l : shownLabels) texts.push_back(std::get<2>(l));
    EXPECT_EQ(texts, (std::vector<std::string>{"ch11", "ch10", "ch9", "ch8", "ch7", "ch6", "ch5", "ch4", "ch3", "ch2",
                                               "ch1", "ch0"}))
        << side;
  }
}

}  // namespace
