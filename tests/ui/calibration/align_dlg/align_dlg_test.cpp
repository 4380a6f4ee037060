// The calibration dialog: its form and the seven pages in their groups,
// the refresh, the disable switch, every pass-through to the page
// operation it reaches, and the main window's calibration button.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QCoreApplication>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/patterns/pattern_line.h"
#include "engine/settings/print_cfg_file.h"
#include "engine/settings/white_func.h"
#include "tests/support/gui/english.h"
#include "tests/support/gui/named_child.h"
#include "tests/ui/calibration/calib_fixture.h"
#include "ui/calibration/align_bidi_dlg.h"
#include "ui/calibration/align_dlg.h"
#include "ui/calibration/align_scroll_base_setup.h"
#include "ui/calibration/align_scroll_channelalign.h"
#include "ui/calibration/align_scroll_horispacing.h"
#include "ui/calibration/align_scroll_mechanism.h"
#include "ui/calibration/align_scroll_stepalign.h"
#include "ui/calibration/align_scroll_vertspacing.h"
#include "ui/mainwindow/main_dlg.h"

namespace {

// Fixture for the embedded calibration dialog: each test builds the dialog through Build(), reads
// the keys its pages push through PushedKeys(), and finds widgets by object name with Child().
class CalibrationDialog : public CalibPageFixture {
 protected:
  void SetUp() override {
    // The base fixture runs first, so the per-test temporary folder already exists when the log
    // folder below is made inside it.
    CalibPageFixture::SetUp();
    ResetWhiteFuncForTest();
    // The mechanism page's nozzle-masking file lives under this folder, as the refresh test's path
    // shows, so each test gets an empty one.
    std::filesystem::create_directories(testenv::TempDir() + "/Prnlog");
  }
  void TearDown() override {
    // The dialog is destroyed before the base fixture tears down, so its pages go away while the
    // state they use is still in place.
    dialog.reset();
    // Rows of the pass-through test change the base colour plane and dot size; both are put back
    // to 3 so the next test starts from the same values.
    gBaseColorPlane.store(3);
    gBaseDotSize.store(3);
    CalibPageFixture::TearDown();
  }
  AlignDlg& Build() {
    // Replaces any earlier dialog; everything its constructor pushes stays in the push list until
    // the next PushedKeys() call.
    dialog = std::make_unique<AlignDlg>();
    return *dialog;
  }
  template <typename T>
  T* Child(const char* name) {
    // Looks up by object name under the current dialog, so Build() must have run first.
    return testgui::NamedChild<T>(dialog.get(), name);
  }
  // The keys pushed since the last call, each with its page.
  static std::vector<std::string> PushedKeys() {
    std::vector<std::string> out;
    // Joins each push as "page/key", the same form kMarks and the tests' expected keys use.
    for (const auto& p : Pushes()) out.push_back(p.page + "/" + p.key);
    // Clearing the list means each call returns only what was pushed since the previous call;
    // calling it and ignoring the result just drops the pushes so far.
    MainDialog::instance()->clearPushesForTests();
    return out;
  }
  // Position of the first push of `key` (npos when none).
  static size_t FirstOf(const std::vector<std::string>& keys, const std::string& key) {
    // Only the first match counts, so a key pushed again later does not move its position.
    const auto it = std::find(keys.begin(), keys.end(), key);
    return it == keys.end() ? std::string::npos : static_cast<size_t>(it - keys.begin());
  }

  std::unique_ptr<AlignDlg> dialog;
};

// A key that only one page pushes, for each page (construction and refresh).
struct PageMark {
  // Class name of the page, printed when an assertion fails.
  const char* page;
  const char* constructed;
  const char* refreshed;
};
// Five of the seven pages have a mark; the base set-up and mechanism pages have none here. The
// entries follow construction order, but the refresh test picks them in its own order by index.
const PageMark kMarks[] = {
    {"AlignScrollChannelalign", "align.color.page/align.pattern.save.button",
     "align.color.page/left.align.pattern.spinbox.15"},
    {"AlignBidiDlg", "main.page/step.align.bidi.save.button", "main.page/step.align.bidi.para.spinbox"},
    {"AlignScrollHorispacing", "main.page/horizen.space.align.save", "main.page/horizen.space.align.double.spinbox"},
    {"AlignScrollStepalign", "main.page/step.align.save.button", "main.page/step.paper.type.changed.combox"},
    {"AlignScrollVertspacing", "main.page/horizen.space.align.save.button", "main.page/vertical.space.align.spinbox"},
};

TEST_F(CalibrationDialog, SevenGroupsInTwoColumnsEachHoldingOnePage) {
  Build();
  const std::vector<std::string> built = PushedKeys();
  // Pages are built base set-up, channel, bidirectional, horizontal, step,
  // vertical, mechanism: their first pushes come in that order.
  size_t last = 0;
  // Each mark's first push must come at or after the previous mark's, so the positions must never
  // go down. With positions 3, 10, 10, 25, 40 the loop passes; a page built out of order fails at
  // that page.
  for (const PageMark& m : kMarks) {
    const size_t at = FirstOf(built, m.constructed);
    ASSERT_NE(at, std::string::npos) << m.page;
    // Uses >= rather than >, since two marks may resolve to the same position.
    EXPECT_GE(at, last) << m.page;
    last = at;
  }

  EXPECT_EQ(dialog->objectName(), "AlignDlg");
  EXPECT_EQ(dialog->windowTitle(), "校准");
  EXPECT_EQ(dialog->size(), QSize(1163, 839));
  EXPECT_EQ(dialog->styleSheet(), "QWidget#scrollAreaWidgetContents{\nbackground: white;\n}");
  auto* area = Child<QScrollArea>("scrollArea");
  EXPECT_TRUE(area->widgetResizable());
  EXPECT_EQ(area->widget()->objectName(), "scrollAreaWidgetContents");

  struct Group {
    const char* name;
    const char* title;
    const char* column;
    int index;
    int stretch;
    const char* page;
    int row;  // of the inner grid in the group's own grid
  };
  // Per group: the column layout that holds it, its index and stretch there, the page class
  // inside, and the row of that page's inner grid in the group's own grid. The first column holds
  // four groups and the second three.
  const Group groups[] = {
      {"groupBox_8", "基准点", "verticalLayout_3", 0, 1, "AlignScrollBaseSetup", 0},
      {"groupBox_9", "步进校准", "verticalLayout_3", 1, 3, "AlignScrollStepalign", 0},
      {"groupBox_10", "机构校准", "verticalLayout_3", 2, 1, "AlignScrollMechanism", 1},
      {"groupBox_13", "双向校准", "verticalLayout_3", 3, 1, "AlignBidiDlg", 0},
      {"groupBox_12", "水平间距校准", "verticalLayout_4", 0, 1, "AlignScrollHorispacing", 1},
      {"groupBox_11", "垂直间距校准", "verticalLayout_4", 1, 1, "AlignScrollVertspacing", 0},
      {"groupBox_14", "套色校准", "verticalLayout_4", 2, 4, "AlignScrollChannelalign", 0},
  };
  for (const Group& g : groups) {
    auto* box = Child<QGroupBox>(g.name);
    EXPECT_EQ(box->title(), g.title);
    auto* column = Child<QVBoxLayout>(g.column);
    EXPECT_EQ(column->itemAt(g.index)->widget(), box) << g.name;
    EXPECT_EQ(column->stretch(g.index), g.stretch) << g.name;
    // One page, an ordinary child of the group box.
    QList<QDialog*> pages = box->findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(pages.size(), 1) << g.name;
    EXPECT_STREQ(pages[0]->metaObject()->className(), g.page);
    // The page is a dialog class but is embedded, so it must not be a top-level window.
    EXPECT_FALSE(pages[0]->isWindow()) << g.name;
    auto* outer = qobject_cast<QGridLayout*>(box->layout());
    int row, col, rowSpan, colSpan;
    // Item 0 of the group's grid is the inner layout that wraps the page; its row differs per
    // group, 0 or 1.
    outer->getItemPosition(0, &row, &col, &rowSpan, &colSpan);
    EXPECT_EQ(row, g.row) << g.name;
    auto* inner = outer->itemAt(0)->layout();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->count(), 1);
    EXPECT_EQ(inner->itemAt(0)->widget(), pages[0]);
  }
  // Four and three groups give the seven in all; an extra widget in either column would change
  // these counts.
  EXPECT_EQ(Child<QVBoxLayout>("verticalLayout_3")->count(), 4);
  EXPECT_EQ(Child<QVBoxLayout>("verticalLayout_4")->count(), 3);

  // Smaller than the pages need: scroll bars.
  dialog->resize(600, 400);
  dialog->show();
  // Lets the resize and show take effect before the scroll bar's visibility is read.
  QCoreApplication::processEvents();
  EXPECT_TRUE(area->verticalScrollBar()->isVisible());
}

TEST_F(CalibrationDialog, EnglishTitles) {
  {
    // The English translation is active only while the dialog is built; the titles keep the text
    // they got at construction after the scope ends.
    testgui::English english;
    Build();
  }
  EXPECT_EQ(dialog->windowTitle(), "Align");
  const std::pair<const char*, const char*> titles[] = {
      {"groupBox_8", "Base dot"},
      {"groupBox_9", "Step align"},
      {"groupBox_10", "Mechanism"},
      {"groupBox_13", "Bidi-align"},
      {"groupBox_12", "Horizontal spacing calibration"},
      {"groupBox_11", "Vertical spacing calibration"},
      {"groupBox_14", "Coloration"}};
  // A title left in the default language would fail here with the group's object name in the
  // message.
  for (const auto& [name, title] : titles) EXPECT_EQ(Child<QGroupBox>(name)->title(), title) << name;
}

// Six pages refresh, base set-up first, then channel, horizontal, step,
// vertical and bidirectional; the flag changes nothing.
TEST_F(CalibrationDialog, RefreshReloadsSixPagesInOrder) {
  Build();
  {
    SetupRecordGuard guard;
    // A value made under the guard that the channel page should show only after a refresh.
    PcAlignPara.ChanAlign[0].x360_lalign[0] = -5;
  }
  // Drops the construction pushes so the order below reflects the refresh alone.
  PushedKeys();
  dialog->RefreshPages(false);
  const std::vector<std::string> refreshed = PushedKeys();
  // The base set-up key first, then channel, horizontal, step, vertical and bidirectional marks;
  // kMarks[1] (bidirectional) is deliberately last.
  const std::string order[] = {"main.page/base.color.combox", kMarks[0].refreshed, kMarks[2].refreshed,
                               kMarks[3].refreshed, kMarks[4].refreshed, kMarks[1].refreshed};
  size_t last = 0;
  for (const std::string& key : order) {
    const size_t at = FirstOf(refreshed, key);
    ASSERT_NE(at, std::string::npos) << key;
    EXPECT_GE(at, last) << key;
    last = at;
  }
  // The channel page reloaded the record, so its first left-align box shows the -5 set above.
  EXPECT_EQ(Child<QSpinBox>("LAlign0SpinBox")->value(), -5);

  // Once nothing changes, both flags push the same.
  dialog->RefreshPages(false);
  const std::vector<std::string> again = PushedKeys();
  dialog->RefreshPages(true);
  // Passing true must produce the same pushes as false once the pages match the record.
  EXPECT_EQ(PushedKeys(), again);
}

// The mechanism page has nothing to reload: a refresh neither resets its
// count nor reads the nozzle-masking file.
TEST_F(CalibrationDialog, RefreshLeavesTheMechanismPageUntouched) {
  const std::string maskFile = testenv::TempDir() + "/Prnlog/MakeupFileDual_Four.cfg";
  // Starts with no masking file and the loaded flag cleared, so any read of the file during the
  // refresh would show up in the checks below.
  std::filesystem::remove(maskFile);
  gNozzleMaskLoaded = false;
  Build();
  auto* count = Child<QDoubleSpinBox>("mechacountdoubleSpinBox");
  // A value the page would lose if the refresh rebuilt or reset it.
  count->setValue(17);
  auto* inUse = Child<QListWidget>("selecNOlistWidget");
  const int inUseRows = inUse->count();
  PushedKeys();
  dialog->RefreshPages(false);
  EXPECT_EQ(count->value(), 17);
  EXPECT_FALSE(gNozzleMaskLoaded);
  // The refresh must not create the file either.
  EXPECT_FALSE(std::filesystem::exists(maskFile));
  EXPECT_EQ(inUse->count(), inUseRows);
}

TEST_F(CalibrationDialog, SetDisabledGreysEveryPageControl) {
  Build();
  dialog->show();
  // Buttons, spin boxes and combo boxes count as page controls; labels and containers do not.
  const auto controls = [this] {
    QList<QWidget*> out;
    for (QWidget* w : dialog->findChildren<QWidget*>())
      if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w))
        out << w;
    return out;
  };
  QList<QWidget*> enabledBefore;
  for (QWidget* w : controls())
    if (w->isEnabled()) enabledBefore << w;
  // More than 40 enabled controls makes sure the search actually reached the pages' widgets.
  ASSERT_GT(enabledBefore.size(), 40);
  dialog->SetDisabled(true);
  for (QWidget* w : controls()) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  dialog->SetDisabled(false);
  for (QWidget* w : controls())
    EXPECT_EQ(w->isEnabled(), enabledBefore.contains(w)) << w->objectName().toStdString();
}

// Each pass-through reaches its page operation: a pattern the page asks
// for, a value it stores, or the save state it pushes after a save that
// waits while the print list prints.
TEST_F(CalibrationDialog, EveryPassThroughReachesItsPageOperation) {
  Build();
  {
    const uint8_t mode[2] = {0, 1};  // yellow, small dots
    // The mode file is written before the refresh below, so the pages start from it.
    ASSERT_EQ(writePrintCfgMode(mode), 1);
  }
  dialog->RefreshPages(false);
  // Reads a record field under the guard, the same lock the tests take to write it.
  auto pageValue = [](auto field) {
    SetupRecordGuard guard;
    return field();
  };
  auto pattern = [this](int id) {
    // The operation must have requested exactly one pattern, with this id.
    return [this, id] {
      ASSERT_EQ(accepted.size(), 1u);
      EXPECT_EQ(accepted[0].id, id);
    };
  };
  // The mechanism tests print with the page's own count box (4) except
  // the advanced bidirectional one, which keeps the caller's.
  Child<QDoubleSpinBox>("mechacountdoubleSpinBox")->setValue(4);
  auto counted = [this](int id, int count) {
    return [this, id, count] {
      ASSERT_EQ(accepted.size(), 1u);
      EXPECT_EQ(accepted[0].id, id);
      // The count is checked too, because it tells the page's own box (4) from the caller's
      // argument (9).
      EXPECT_EQ(accepted[0].params.count, count);
    };
  };
  auto pushed = [this](const std::string& key) {
    return [this, key] {
      const std::vector<std::string> keys = PushedKeys();
      // The key only has to appear somewhere among the pushes made since the last call.
      EXPECT_NE(FirstOf(keys, key), std::string::npos) << key;
    };
  };
  // A white-function row's save writes that row's box (0) into the live
  // value and no other row's.
  auto vertSaved = [](int row) {
    return [row] {
      int32_t WhiteFuncSettings::* const fields[3] = {&WhiteFuncSettings::twoheadv,
                                                      &WhiteFuncSettings::Head1InsideVertoffset,
                                                      &WhiteFuncSettings::Head2InsideVertoffset};
      SetupRecordGuard guard;
      // Each field starts at 99 before every row, so the saved row reads 0, its box's value, and
      // the other two still read 99.
      for (int r = 0; r < 3; ++r) EXPECT_EQ(g_WhiteFuncTemp.*fields[r], r == row ? 0 : 99) << row << r;
    };
  };
  struct Row {
    const char* op;
    std::function<void(AlignDlg&)> call;
    std::function<void()> check;
    bool busy = false;  // the print list prints meanwhile
  };
  // The rows share one dialog and run in order, so a row sees what earlier rows left, for instance
  // GetBaseSetup after StoreBaseSetup wrote the mode file.
  const std::vector<Row> rows = {
      {"StoreBaseSetup", [](AlignDlg& d) { d.StoreBaseSetup(1, 2); },
       [this] {
         uint8_t mode[2];
         ASSERT_EQ(readPrintCfgMode(mode), 1);
         EXPECT_EQ(mode[0], 2);
         EXPECT_EQ(mode[1], 1);
         EXPECT_EQ(boxes, (std::vector<ShownBox>{{"更新成功", ""}}));
       }},
      {"GetBaseSetup", [](AlignDlg& d) {
         int color = -1, dot = -1;
         d.GetBaseSetup(&color, &dot);
         EXPECT_EQ(color, 3);
         EXPECT_EQ(dot, 2);
       }, [] {}},
      {"BaseColorChanged", [](AlignDlg& d) { d.BaseColorChanged(2); }, [] { EXPECT_EQ(gBaseColorPlane.load(), 1); }},
      {"StepAlignPattern", [](AlignDlg& d) { d.StepAlignPattern(); }, pattern(4)},
      {"SaveStepAlign", [](AlignDlg& d) { d.SaveStepAlign(); }, pushed("main.page/step.align.save.button"), true},
      {"StepParaTypeChanged", [](AlignDlg& d) { d.StepParaTypeChanged(2); },
       [&] { EXPECT_EQ(pageValue([] { return PcAlignPara.rev0 & 0x0F; }), 2); }},
      {"StepAlignNumberChanged", [](AlignDlg& d) { d.StepAlignNumberChanged(1234.7); },
       [&] { EXPECT_EQ(pageValue([] { return PcAlignPara.vertch[4]; }), 1234); }},
      {"CalibrateValueChanged", [](AlignDlg& d) { d.CalibrateValueChanged(50.5); },
       [] { EXPECT_EQ(gPatternRequest.stepDistance, 505u); }},
      {"HoriLineTest", [](AlignDlg& d) { d.HoriLineTest(9); }, counted(30, 4)},
      {"VertSurfaceTest", [](AlignDlg& d) { d.VertSurfaceTest(9); }, counted(31, 4)},
      {"VertTest1", [](AlignDlg& d) { d.VertTest1(9); }, counted(7, 4)},
      {"AdvBihiTest", [](AlignDlg& d) { d.AdvBihiTest(9); }, counted(34, 9)},
      {"BidiPattern", [](AlignDlg& d) { d.BidiPattern(); }, pattern(2)},
      {"SaveBidi", [](AlignDlg& d) { d.SaveBidi(); }, pushed("main.page/step.align.bidi.save.button"), true},
      {"BidiNumberChanged", [](AlignDlg& d) { d.BidiNumberChanged(-2.9); },
       [&] { EXPECT_EQ(pageValue([] { return PcAlignPara.res1Bidi[0]; }), 0xFE); }},
      {"HoriSpacingLeftPattern", [](AlignDlg& d) { d.HoriSpacingLeftPattern(); }, pattern(23)},
      {"HoriSpacingRightPattern", [](AlignDlg& d) { d.HoriSpacingRightPattern(); }, pattern(23)},
      {"HoriSpacingLeftChanged", [](AlignDlg& d) { d.HoriSpacingLeftChanged(-7.9); },
       [&] { EXPECT_EQ(pageValue([] { return PcAlignPara.twoheadoffset0; }), -7); }},
      {"HoriSpacingRightChanged", [](AlignDlg& d) { d.HoriSpacingRightChanged(12.2); },
       [&] { EXPECT_EQ(pageValue([] { return PcAlignPara.twoheadoffset0; }), 12); }},
      {"SaveHoriSpacing", [](AlignDlg& d) { d.SaveHoriSpacing(); }, pushed("main.page/horizen.space.align.save"), true},
      {"VertSpacingPattern", [](AlignDlg& d) { d.VertSpacingPattern(); }, pattern(25)},
      {"VertSpacingPattern2", [](AlignDlg& d) { d.VertSpacingPattern2(); }, pattern(26)},
      {"VertSpacingPattern3", [](AlignDlg& d) { d.VertSpacingPattern3(); }, pattern(27)},
      {"SaveVertSpacing", [](AlignDlg& d) { d.SaveVertSpacing(); }, vertSaved(0)},
      {"SaveVertSpacing2", [](AlignDlg& d) { d.SaveVertSpacing2(); }, vertSaved(1)},
      {"SaveVertSpacing3", [](AlignDlg& d) { d.SaveVertSpacing3(); }, vertSaved(2)},
      {"VertSpacingChanged", [](AlignDlg& d) { d.VertSpacingChanged(5); },
       pushed("main.page/horizen.space.align.save.button")},
      {"VertSpacingChanged2", [](AlignDlg& d) { d.VertSpacingChanged2(5.5); },
       pushed("main.page/horizen.space.align.save.button2")},
      {"VertSpacingChanged3", [](AlignDlg& d) { d.VertSpacingChanged3(5.5); },
       pushed("main.page/horizen.space.align.save.button3")},
      {"LeftAlignPattern", [](AlignDlg& d) { d.LeftAlignPattern(); }, pattern(18)},
      {"RightAlignPattern", [](AlignDlg& d) { d.RightAlignPattern(); }, pattern(19)},
      {"SaveChannelAlign", [](AlignDlg& d) { d.SaveChannelAlign(); },
       pushed("align.color.page/align.pattern.save.button"), true},
      {"SetAlignValue", [](AlignDlg& d) { d.SetAlignValue(100, 7); },
       [&] { EXPECT_EQ(pageValue([] { return PcAlignPara.ChanAlign[0].x360_ralign[0]; }), 7); }},
  };
  for (const Row& r : rows) {
    // Failures name the operation, since all rows run in this one test.
    SCOPED_TRACE(r.op);
    accepted.clear();
    boxes.clear();
    // Clears the fixture's pattern and message lists and the earlier pushes so each check sees
    // only this row's effects.
    PushedKeys();
    {
      SetupRecordGuard guard;
      g_WhiteFuncTemp.twoheadv = g_WhiteFuncTemp.Head1InsideVertoffset = g_WhiteFuncTemp.Head2InsideVertoffset = 99;
    }
    // Busy rows run with printing flagged; the flag is cleared before the check so it cannot leak
    // into the next row.
    g_isPrinting.store(r.busy ? 1 : 0);
    r.call(*dialog);
    g_isPrinting.store(0);
    r.check();
    if (r.busy) {
      // A busy save must also show exactly one message box, with this text and an empty caption.
      EXPECT_EQ(boxes, (std::vector<ShownBox>{{"正在打印，请稍后再试", ""}}));
    }
  }
}

// The window's calibration button shows page 1 and refreshes its pages;
// the mechanism page's head choice is still the window's.
TEST_F(CalibrationDialog, MainWindowButtonShowsAndRefreshesTheDialog) {
  MainDlg window;
  auto* stack = testgui::NamedChild<QStackedWidget>(&window, "stackedWidget");
  // The calibration dialog is the stacked widget's second page.
  auto* page = qobject_cast<AlignDlg*>(stack->widget(1));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->objectName(), "page_2");
  {
    SetupRecordGuard guard;
    // Changed after the window was built, so only a refresh through the button can show it.
    PcAlignPara.ChanAlign[1].x360_ralign[3] = 42;
  }
  // The button is live once the window is connected.
  auto* button = testgui::NamedChild<QAbstractButton>(&window, "alignbtn");
  // The button is enabled directly here so the click gets through.
  button->setEnabled(true);
  button->click();
  EXPECT_EQ(stack->currentIndex(), 1);
  // The spin box shows the new value, which proves the click refreshed the pages and did not just
  // switch to them.
  EXPECT_EQ(testgui::NamedChild<QSpinBox>(page, "RAlign11SpinBox")->value(), 42);
  // The window's form reaches the mechanism page's head choice by name.
  auto* head = testgui::NamedChild<QComboBox>(page, "selectheadcomboBox");
  // The mechanism page's head box belongs to the main window through its parents, so the window
  // can find it by name.
  EXPECT_EQ(head->parentWidget()->window(), &window);
  // The by-name search connects the window's (empty) slot to the first
  // combo box of that name only; the settings dialog's masking page has one
  // too. (disconnect reports whether that connection was there)
  int connected = 0;
  // Both same-named combo boxes are tried; exactly one must report a removed connection to the
  // window's slot.
  for (QComboBox* c : window.findChildren<QComboBox*>("selectheadcomboBox"))
    connected += QObject::disconnect(c, SIGNAL(activated(QString)), &window,
                                     SLOT(on_selectheadcomboBox_activated(QString)))
                     ? 1
                     : 0;
  EXPECT_EQ(connected, 1);
  // Closes the window before it goes out of scope at the end of the test.
  window.close();
}

}  // namespace
