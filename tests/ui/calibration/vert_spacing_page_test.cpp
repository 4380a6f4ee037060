// The vertical spacing page: three white-function values with a pattern,
// a box and a save button each; saves go to the white-function file.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <cjson/cJSON.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/gui/named_child.h"
#include "engine/settings/white_func.h"
#include "tests/support/write_failure.h"
#include "tests/ui/calibration/calib_fixture.h"
#include "tests/ui/calibration/mirrored.h"
#include "ui/calibration/align_scroll_vertspacing.h"

namespace {

class VertSpacingPage : public CalibPageFixture {
 protected:
  void SetUp() override {
    CalibPageFixture::SetUp();
    ResetWhiteFuncForTest();
    filePath = testenv::TempDir() + "/Prnlog/WhiteFunc_XP_1H2H.json";
    Zorn_LoadWhiteFuncConfig();  // creates the file, every member 0
  }
  void TearDown() override {
    page.reset();
    ResetWhiteFuncForTest();
    CalibPageFixture::TearDown();
  }
  // Saved values as if the file held them at start.
  static void Stored(int32_t twoheadv, int32_t head1, int32_t head2) {
    SetupRecordGuard guard;
    g_WhiteFunc.twoheadv = g_WhiteFuncTemp.twoheadv = twoheadv;
    g_WhiteFunc.Head1InsideVertoffset = g_WhiteFuncTemp.Head1InsideVertoffset = head1;
    g_WhiteFunc.Head2InsideVertoffset = g_WhiteFuncTemp.Head2InsideVertoffset = head2;
  }
  AlignScrollVertspacing& Build() {
    page = std::make_unique<AlignScrollVertspacing>();
    page->show();
    return *page;
  }
  template <typename T>
  T* Child(const char* name) {
    return testgui::NamedChild<T>(page.get(), name);
  }
  QPushButton* SaveButton(int row) {
    static const char* const names[3] = {"saveVertSpacingButton", "saveVertSpacingButton_2",
                                         "saveVertSpacingButton_3"};
    return Child<QPushButton>(names[row]);
  }
  int FileValue(const char* key) const {
    cJSON* doc = cJSON_Parse(testenv::ReadFile(filePath).c_str());
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(doc, key);
    const int v = cJSON_IsNumber(item) ? item->valueint : -9999;
    cJSON_Delete(doc);
    return v;
  }

  std::unique_ptr<AlignScrollVertspacing> page;
  std::string filePath;
};

const char* const kSaveKeys[3] = {"horizen.space.align.save.button",
                                  "horizen.space.align.save.button2",
                                  "horizen.space.align.save.button3"};

// Stored values outside a box's range show clamped with the row's button
// shown; the construction mirrors the hidden buttons, the changes and the
// stored values in that order.
TEST_F(VertSpacingPage, StoredValuesShowClampedWithTheirButtonsAndMirrorInOrder) {
  struct Case {
    int32_t stored[3];
    int shownTop;
    double shown1, shown2;
    bool visible[3];
  };
  const Case cases[] = {
      {{0, 0, 0}, 0, 0, 0, {false, false, false}},
      {{70000, 200, -5}, 65535, 127, -5, {true, true, false}},
      {{-900, -128, 127}, -800, -127, 127, {true, true, false}},
  };
  for (const Case& c : cases) {
    Stored(c.stored[0], c.stored[1], c.stored[2]);
    MainDialog::instance()->clearPushesForTests();
    Build();
    EXPECT_EQ(Child<QSpinBox>("VertSpacingCBX")->value(), c.shownTop);
    EXPECT_EQ(Child<QDoubleSpinBox>("VertSpacingCBX_2")->value(), c.shown1);
    EXPECT_EQ(Child<QDoubleSpinBox>("VertSpacingCBX_3")->value(), c.shown2);
    for (int row = 0; row < 3; ++row)
      EXPECT_EQ(SaveButton(row)->isVisible(), c.visible[row]) << c.stored[0] << " row " << row;

    Mirrors expected = {{kSaveKeys[0], false}, {kSaveKeys[1], false}, {kSaveKeys[2], false}};
    for (int row = 0; row < 3; ++row)  // only a box whose value changed reports
      if (c.visible[row] || c.stored[row] != 0) expected.emplace_back(kSaveKeys[row], c.visible[row]);
    expected.emplace_back("vertical.space.align.spinbox", c.stored[0]);
    expected.emplace_back("vertical.space.align.spinbox2", c.stored[1]);
    expected.emplace_back("vertical.space.align.spinbox3", c.stored[2]);
    const Mirrors got = Mirrored();
    EXPECT_EQ(got, expected) << c.stored[0];
    for (const auto& p : got)  // the values go as integers, the buttons as bools
      EXPECT_EQ(p.second.type(), p.first.find("spinbox") != std::string::npos ? QVariant::Int : QVariant::Bool);
  }
  // Saving the clamped row stores what the box shows.
  SaveButton(1)->click();
  EXPECT_EQ(SnapshotWhiteFunc().Head1InsideVertoffset, -127);
  EXPECT_EQ(FileValue("Head1InsideVertoffset"), -127);
  EXPECT_FALSE(SaveButton(1)->isVisible());
}

TEST_F(VertSpacingPage, EditsShowTheButtonUntilTypedBackSavedOrRefreshed) {
  Stored(10, 3, -4);
  Build();
  Mirrored();
  struct Step {
    const char* box;
    double value;
    int row;
    bool visible;
  };
  const Step steps[] = {
      {"VertSpacingCBX", 11, 0, true},    {"VertSpacingCBX", 10, 0, false},
      {"VertSpacingCBX_2", 2, 1, true},   {"VertSpacingCBX_2", 3, 1, false},
      {"VertSpacingCBX_3", -60, 2, true}, {"VertSpacingCBX_3", -4, 2, false},
  };
  for (const Step& s : steps) {
    if (s.row == 0)
      Child<QSpinBox>(s.box)->setValue(static_cast<int>(s.value));
    else
      Child<QDoubleSpinBox>(s.box)->setValue(s.value);
    EXPECT_EQ(SaveButton(s.row)->isVisible(), s.visible) << s.box << " " << s.value;
    EXPECT_EQ(Mirrored(), (Mirrors{{kSaveKeys[s.row], s.visible}})) << s.box << " " << s.value;
  }
  // Nothing is stored by an edit; a refresh puts the saved value back.
  Child<QDoubleSpinBox>("VertSpacingCBX_3")->setValue(9);
  EXPECT_EQ(SnapshotWhiteFunc().Head2InsideVertoffset, -4);
  page->RefreshPage(false);
  EXPECT_EQ(Child<QDoubleSpinBox>("VertSpacingCBX_3")->value(), -4);
  EXPECT_FALSE(SaveButton(2)->isVisible());

  // A save writes the box's value to the file (the other keys that differ
  // from the saved block go with it) and hides the row's button.
  {
    SetupRecordGuard guard;
    g_WhiteFuncTemp.wcset = 2;  // changed elsewhere, not saved yet
  }
  Child<QSpinBox>("VertSpacingCBX")->setValue(-37);
  Mirrored();
  SaveButton(0)->click();
  EXPECT_FALSE(SaveButton(0)->isVisible());
  EXPECT_EQ(Mirrored(), (Mirrors{{kSaveKeys[0], false}}));
  EXPECT_EQ(SnapshotWhiteFunc().twoheadv, -37);
  EXPECT_EQ(FileValue("twoheadv"), -37);
  EXPECT_EQ(FileValue("wcset"), 2);
  EXPECT_TRUE(boxes.empty());
}

// The commands of the page-based dialog compare the value they pass, but a
// save stores what the box shows.
TEST_F(VertSpacingPage, ChangeCommandsCompareTheirValueAndTheSaveStoresTheBox) {
  Stored(5, 0, 0);
  Build();
  page->VertSpacingChanged(6);
  EXPECT_TRUE(SaveButton(0)->isVisible());
  EXPECT_EQ(Child<QSpinBox>("VertSpacingCBX")->value(), 5);
  page->VertSpacingChanged3(1.0);
  EXPECT_TRUE(SaveButton(2)->isVisible());
  page->SaveVertSpacing();
  EXPECT_EQ(SnapshotWhiteFunc().twoheadv, 5);
  EXPECT_FALSE(SaveButton(0)->isVisible());
  Child<QDoubleSpinBox>("VertSpacingCBX_3")->setValue(-2.0);
  page->SaveVertSpacing3();
  EXPECT_EQ(FileValue("Head2InsideVertoffset"), -2);
}

// Both heads: three rows. One head: row 1 goes, the third button names the
// single head and saves Head2InsideVertoffset; row 0 stays.
TEST_F(VertSpacingPage, OneHeadHidesRowOneAndNamesTheSingleHead) {
  Stored(0, 0, 0);
  {
    SetupRecordGuard guard;
    UI_CurSetting.b1Rev2 = 200;  // two heads mounted
    UI_CurSetting.headnum = 32;
    UI_CurSetting.d4c = 0;
  }
  Build();
  Child<QDoubleSpinBox>("VertSpacingCBX_2")->setValue(4);  // an unsaved edit on row 1
  struct Case {
    uint8_t headnum;
    bool rowOne;
    const char* third;
  };
  const Case cases[] = {{0, false, "单头内部垂直间距"}, {32, true, "头二内部垂直间距"}};
  for (const Case& c : cases) {
    {
      SetupRecordGuard guard;
      UI_CurSetting.headnum = c.headnum;
    }
    page->RefreshPage(false);
    EXPECT_EQ(Child<QPushButton>("VertSpacingBtn_2")->isVisible(), c.rowOne);
    EXPECT_EQ(Child<QDoubleSpinBox>("VertSpacingCBX_2")->isVisible(), c.rowOne);
    EXPECT_FALSE(SaveButton(1)->isVisible());
    EXPECT_TRUE(Child<QPushButton>("VertSpacingBtn")->isVisible());
    EXPECT_TRUE(Child<QSpinBox>("VertSpacingCBX")->isVisible());
    EXPECT_EQ(Child<QPushButton>("VertSpacingBtn_3")->text(), QString::fromUtf8(c.third));
  }
  // Row 1's button comes back with the next change that differs.
  Child<QDoubleSpinBox>("VertSpacingCBX_2")->setValue(7);
  EXPECT_TRUE(SaveButton(1)->isVisible());

  {
    SetupRecordGuard guard;
    UI_CurSetting.headnum = 0;
  }
  page->RefreshPage(false);
  Child<QDoubleSpinBox>("VertSpacingCBX_3")->setValue(-9);
  SaveButton(2)->click();
  EXPECT_EQ(FileValue("Head2InsideVertoffset"), -9);
  EXPECT_EQ(FileValue("Head1InsideVertoffset"), 0);
}

// Patterns 25 to 27 at selector 1 and the set-up's speed; 26 and 27 take
// the channel registration being edited into the set-up record first.
TEST_F(VertSpacingPage, PatternButtonsRequestTheirPatternsAndApplyTheRegistrationForTheHeads) {
  Build();
  struct Case {
    const char* button;
    uint8_t id;
    bool applies;
  };
  const Case cases[] = {{"VertSpacingBtn", 25, false}, {"VertSpacingBtn_2", 26, true},
                        {"VertSpacingBtn_3", 27, true}};
  uint8_t speed = 3;
  for (const Case& c : cases) {
    {
      SetupRecordGuard guard;
      UI_CurSetting.PrintSpeed = ++speed;
      PcAlignPara.ChanAlign[1].x720_ralign[3] = static_cast<int8_t>(speed);
      UI_CurSetting.ChanAlign[1].x720_ralign[3] = 0;
    }
    gPatternRequest.resolutionIndex = 6;
    accepted.clear();
    Child<QPushButton>(c.button)->click();
    ASSERT_EQ(accepted.size(), 1u) << c.button;
    EXPECT_EQ(accepted[0].id, c.id);
    EXPECT_EQ(accepted[0].params.resolutionIndex, 1);
    EXPECT_EQ(accepted[0].params.speed, speed);
    {
      SetupRecordGuard guard;
      EXPECT_EQ(UI_CurSetting.ChanAlign[1].x720_ralign[3], c.applies ? speed : 0) << c.button;
    }
  }
  // The page's commands press the same buttons.
  accepted.clear();
  page->VertSpacingPattern3();
  page->VertSpacingPattern2();
  page->VertSpacingPattern();
  ASSERT_EQ(accepted.size(), 3u);
  EXPECT_EQ(accepted[0].id, 27);
  EXPECT_EQ(accepted[1].id, 26);
  EXPECT_EQ(accepted[2].id, 25);
}

// A save whose file cannot be written says so and keeps its button; the
// next save writes the value.
TEST_F(VertSpacingPage, FailedFileWriteShowsSavingFailedAndKeepsTheButton) {
  Stored(0, 0, 0);
  Build();
  testenv::WriteFailure failing(filePath);
  Child<QDoubleSpinBox>("VertSpacingCBX_2")->setValue(12);
  SaveButton(1)->click();
  EXPECT_EQ(boxes, (std::vector<ShownBox>{{"保存失败", ""}}));
  EXPECT_TRUE(SaveButton(1)->isVisible());
  EXPECT_EQ(FileValue("Head1InsideVertoffset"), 0);

  failing.Clear();
  SaveButton(1)->click();
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(SaveButton(1)->isVisible());
  EXPECT_EQ(FileValue("Head1InsideVertoffset"), 12);
}

}  // namespace
