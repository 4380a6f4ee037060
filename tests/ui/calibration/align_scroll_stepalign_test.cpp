// The step calibration page: its form, the factor from a measurement and
// from the fine-tune reading, the paper types with and without the board's
// per-type table, the pattern requests, and the save end to end against the
// simulated board on 127.29.40.25 to 127.29.49.25.
#include <QComboBox>
#include <algorithm>
#include <array>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTranslator>

#include "tests/support/gui/named_child.h"
#include "app/help_texts.h"
#include "engine/link/frames.h"
#include "engine/settings/le_bytes.h"
#include "tests/ui/calibration/calib_fixture.h"
#include "ui/calibration/align_scroll_stepalign.h"

namespace {

using simboard::Reply;

// A board with the per-type step table.
void TagBoard() {
  // Both tags set together mark the record as coming from a board with the per-type step table.
  UI_CurSetting.tag1 = 0x341F;
  UI_CurSetting.tag2 = 0xF143;
}
// Type t's entry: the words for vertch1 to vertch5 at byte 376 + 10 t.
void PutTypeEntry(int type, std::array<uint16_t, 5> words) {
  // Each type's entry is 10 bytes, five 16-bit little-endian words from byte 376 + 10 × type; type
  // 3's entry fills bytes 406 to 415.
  uint8_t* u = reinterpret_cast<uint8_t*>(&UI_CurSetting);
  for (int i = 0; i < 5; ++i) PutLe16(u + 376 + 10 * type + 2 * i, words[i]);
}
// A current board (firmware above 366): the step save uses sub-mode 3.
void CurrentFirmware(uint16_t version = 400) { PutLe16(reinterpret_cast<uint8_t*>(&UI_CurSetting) + 134, version); }

class StepPage : public CalibPageFixture {
 protected:
  void Build() { page = std::make_unique<AlignScrollStepalign>(); }
  template <typename T>
  T* Child(const char* name) {
    return testgui::NamedChild<T>(page.get(), name);
  }
  QDoubleSpinBox* Spin(const char* name) { return Child<QDoubleSpinBox>(name); }
  QPushButton* SaveButton() { return Child<QPushButton>("savesteppushButton"); }
  // The page is never shown, so isHidden, not isVisible, tells whether the page hid the save
  // button.
  bool SaveShown() { return !SaveButton()->isHidden(); }
  void SetFactor(double v) { Spin("stepAlignNumberSpinBox")->setValue(v); }
  // Step n of the page values; n = 4 is the factor the tests compare with stepAlignNumberSpinBox.
  uint16_t PageStep(int n) { return PcAlignPara.vertch[n]; }
  // The last push under `key` (null when none).
  const MainDialog::Push* Last(const std::string& key) {
    const auto& p = Pushes();
    auto it = std::find_if(p.rbegin(), p.rend(), [&](const MainDialog::Push& x) { return x.key == key; });
    return it == p.rend() ? nullptr : &*it;
  }
  // Every pushed key in push order, for tests that check the order of the page's pushes.
  std::vector<std::string> PushedKeys() {
    std::vector<std::string> keys;
    for (const auto& p : Pushes()) keys.push_back(p.key);
    return keys;
  }
  std::unique_ptr<AlignScrollStepalign> page;
};

TEST_F(StepPage, FormAndANewPageOnPaperType0) {
  // Help slots 0 and 1 become the two pattern buttons' tooltips and are cleared right after
  // construction so later tests do not see them.
  HelpTextTable[0] = "step help";
  HelpTextTable[1] = "fine-tune help";
  // Low nibble 3 is the paper type and high nibble 5 is kept; a new page sets type 0, giving the
  // 0x50 checked below.
  UI_CurSetting.rev0 = 0x53;
  InSync();
  Build();
  HelpTextTable[0].clear();
  HelpTextTable[1].clear();
  EXPECT_EQ(page->size(), QSize(889, 263));
  EXPECT_EQ(Child<QPushButton>("stepAlignPatternButton")->toolTip(), "step help");
  EXPECT_EQ(Child<QPushButton>("stepFinetunePatternButton")->toolTip(), "fine-tune help");
  struct SpinCase {
    const char* name;
    int decimals;
    double min, max, value;
  };
  // Decimals, ranges and starting values of the four spin boxes; the measured and nominal heights
  // both start at 101.6.
  const SpinCase spins[] = {{"measureDisSpinBox", 2, 0, 9999, 101.6},
                            {"stepAlignNumberSpinBox", 1, 0, 65535, 0},
                            {"finetuneSpinBox", 1, -100, 10000, 0},
                            {"CalibrateBox", 2, 0, 1000000, 101.6}};
  for (const auto& s : spins) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(Spin(s.name)->decimals(), s.decimals);
    EXPECT_EQ(Spin(s.name)->minimum(), s.min);
    EXPECT_EQ(Spin(s.name)->maximum(), s.max);
    EXPECT_DOUBLE_EQ(Spin(s.name)->value(), s.value);
  }
  // The nominal height box and its label are present but hidden.
  EXPECT_TRUE(Child<QLabel>("label_3")->isHidden());
  EXPECT_TRUE(Spin("CalibrateBox")->isHidden());
  const QString help = Child<QTextBrowser>("textBrowser")->toPlainText();
  EXPECT_TRUE(help.startsWith("1.点击\"打印步进校准图案\"打印图案\n2.测量图形高度是否等于101.6mm")) << help.toStdString();
  EXPECT_TRUE(help.endsWith("最后点击\"保存纸张类型和校准系数\"")) << help.toStdString();

  // A new page shows type 0 and sets the type nibble to 0, keeping the
  // high nibble; the saved type differs now, so the button shows.
  auto* types = Child<QComboBox>("paratypecomboBox");
  ASSERT_EQ(types->count(), 7);
  EXPECT_EQ(types->currentIndex(), 0);
  EXPECT_EQ(types->itemText(0), "PP");
  EXPECT_EQ(types->itemText(6), "纸张3");
  EXPECT_EQ(PcAlignPara.rev0, 0x50);
  // The page's 0x50 differs from the record's 0x53, so the save button already shows on a new
  // page.
  EXPECT_TRUE(SaveShown());
  ASSERT_FALSE(Pushes().empty());
  EXPECT_EQ(Pushes().back().key, "step.paper.type.changed.combox");
  EXPECT_EQ(Pushes().back().value, QVariant(0));

  QTranslator english;
  ASSERT_TRUE(english.load(":/qt/etc/en_us.qm"));
  QCoreApplication::installTranslator(&english);
  AlignScrollStepalign translated;
  // The translator is installed only around the construction; the texts checked afterwards were
  // set while it was in place.
  QCoreApplication::removeTranslator(&english);
  EXPECT_EQ(translated.windowTitle(), "Overlap Nozzlee Confirm");
  const std::pair<const char*, const char*> texts[] = {
      {"stepAlignPatternButton", "Step align"}, {"stepFinetunePatternButton", "Tune. Step "},
      {"calcDisButton", "Calculation"},         {"calcFinetuneButton", "Calculation"},
      {"savesteppushButton", "Save"}};
  for (const auto& [name, text] : texts) EXPECT_EQ(translated.findChild<QPushButton*>(name)->text(), text) << name;
  const std::pair<const char*, const char*> labels[] = {
      {"label_5", "Measure Dis:"}, {"label_2", "Paper type:"}, {"label", "align value:"},
      {"label_7", "finetune value:"}, {"label_6", "mm"}};
  for (const auto& [name, text] : labels) EXPECT_EQ(translated.findChild<QLabel*>(name)->text(), text) << name;
  const QStringList englishTypes = {"PP", "Lamp P.", "Photo", "PVC", "Paper 1", "Paper 2", "Paper 3"};
  auto* englishBox = translated.findChild<QComboBox*>("paratypecomboBox");
  for (int i = 0; i < 7; ++i) EXPECT_EQ(englishBox->itemText(i), englishTypes[i]);
}

TEST_F(StepPage, RefreshShowsTypeAndFactorAndMirrorsThemInOrder) {
  // Low nibble 2 is the paper type the refresh shows; vertch4 is the factor.
  UI_CurSetting.rev0 = 0x12;
  UI_CurSetting.vertch4 = 4321;
  InSync();
  Build();
  MainDialog::instance()->clearPushesForTests();
  // Construction set the page type nibble to 0; setting it back to the record's 0x12 makes page
  // and record agree, so the refresh leaves the save button hidden.
  PcAlignPara.rev0 = 0x12;  // the page's type as a parameter read leaves it
  page->RefreshPage(false);
  EXPECT_EQ(Child<QComboBox>("paratypecomboBox")->currentIndex(), 2);
  EXPECT_EQ(Spin("stepAlignNumberSpinBox")->value(), 4321);
  EXPECT_FALSE(SaveShown());
  // Type, then factor; the save button after each value that set a box.
  std::vector<std::string> values;
  // Save button pushes come after each box the refresh sets, so they are filtered out to check the
  // order of the values alone.
  for (const auto& push : Pushes())
    if (push.key != "step.align.save.button") values.push_back(push.key);
  EXPECT_EQ(values, (std::vector<std::string>{"step.paper.type.changed.combox", "step.align.factor.spinbox"}));
  EXPECT_EQ(Last("step.paper.type.changed.combox")->value, QVariant(2));
  EXPECT_EQ(Last("step.align.factor.spinbox")->value, QVariant(4321.0));
  EXPECT_EQ(Pushes().back().key, "step.align.save.button");
  EXPECT_EQ(Pushes().back().value, QVariant(false));
}

TEST_F(StepPage, FactorFromTheMeasuredHeight) {
  Build();
  struct Case {
    double factor, measured;
    double result;  // factor afterwards
  };
  // A reading below 1000 is taken as millimetres and multiplied by 10, 1000 and up as tenths
  // already; the factor becomes factor × tenths / 1016, truncated and held at 65535, e.g. 98.5
  // gives 985 and 500 × 985 / 1016 = 484.7, so 484.
  const Case cases[] = {
      {500, 98.5, 484},     // m = 985: 500 x 985 / 1016
      {500, 100.0, 492},    // millimetres: m = 1000
      {500, 1000.0, 492},   // tenths already: m = 1000
      {500, 999.9, 4920},   // m = 9999
      {500, 101.6, 500},    // the nominal height
      {500, 0, 500},        // nothing measured
      {0, 98.5, 0},         // a factor of 0 stays 0
      {60000, 2000.0, 65535},  // held at the 16-bit step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.measured);
    SetFactor(c.factor);
    Spin("measureDisSpinBox")->setValue(c.measured);
    MainDialog::instance()->clearPushesForTests();
    Child<QPushButton>("calcDisButton")->click();
    EXPECT_EQ(Spin("stepAlignNumberSpinBox")->value(), c.result);
    EXPECT_EQ(PageStep(4), c.result);
    // After the calculation the measured height box returns to the nominal 101.6 and pushes it
    // last.
    EXPECT_DOUBLE_EQ(Spin("measureDisSpinBox")->value(), 101.6);
    ASSERT_FALSE(Pushes().empty());
    EXPECT_EQ(Pushes().back().key, "step.measure.dist.spinbox");
    EXPECT_EQ(Pushes().back().value, QVariant(101.6));
    const MainDialog::Push* factor = Last("step.align.factor.spinbox");
    // A zero reading leaves the factor and pushes no new factor.
    ASSERT_EQ(factor != nullptr, c.measured != 0);
    if (factor) {
      EXPECT_EQ(factor->value, QVariant(c.result));
    }
  }
}

TEST_F(StepPage, FactorFromTheFinetuneReading) {
  Build();
  struct Case {
    double last, n1, result;
  };
  // A zero factor stays 0 and a zero reading leaves the factor, so the reading scales the factor:
  // 500 with 2 gives 507 and with -1.5 gives 494, truncated; 65535 with 100 is held at 65535.
  const Case cases[] = {{500, 2, 507}, {500, -1.5, 494}, {500, 0, 500}, {0, 7, 0}, {65535, 100, 65535}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n1);
    SetFactor(c.last);
    Spin("finetuneSpinBox")->setValue(c.n1);
    MainDialog::instance()->clearPushesForTests();
    Child<QPushButton>("calcFinetuneButton")->click();
    EXPECT_EQ(Spin("stepAlignNumberSpinBox")->value(), c.result);
    EXPECT_EQ(PageStep(4), c.result);
    // The reading box is reset to 0 after the calculation, and that reset is the last push.
    EXPECT_EQ(Spin("finetuneSpinBox")->value(), 0);
    ASSERT_TRUE(Last("step.align.factor.spinbox"));
    EXPECT_EQ(Last("step.align.factor.spinbox")->value, QVariant(c.result));
    EXPECT_EQ(Pushes().back().key, "step.finetune.factor.spinbox");
    EXPECT_EQ(Pushes().back().value, QVariant(0));
  }
}

TEST_F(StepPage, FactorStaysWithinTheSixteenBitStep) {
  Build();
  const struct {
    double value;
    uint16_t stored;
  } cases[] = {{1234.9, 1234}, {65535, 65535}, {100000, 65535}, {70000, 65535}, {-100, 0}, {-0.5, 0}};
  for (const auto& c : cases) {
    page->StepAlignNumberChanged(c.value);
    EXPECT_EQ(PageStep(4), c.stored) << c.value;
  }
  // setValue beyond the box's maximum of 65535 is clamped by the spin box before the handler sees
  // it.
  SetFactor(100000);
  EXPECT_EQ(Spin("stepAlignNumberSpinBox")->value(), 65535);
  EXPECT_EQ(PageStep(4), 65535);
}

TEST_F(StepPage, PaperTypeWithoutTheBoardsTable) {
  UI_CurSetting.vertch4 = 600;
  InSync();
  Build();
  page->RefreshPage(false);
  ASSERT_FALSE(SaveShown());
  // Without the table a type change sets only the type nibble and leaves the steps, here the
  // factor 600.
  page->ParaTypeChanged(4);
  EXPECT_EQ(PcAlignPara.rev0 & 0x0F, 4);
  EXPECT_EQ(PageStep(4), 600);
  EXPECT_TRUE(SaveShown());
  EXPECT_EQ(SaveButton()->text(), "保存");  // no mark without the table
  // Back on type 0 the page type again matches the record, so nothing is unsaved and the button
  // hides.
  page->ParaTypeChanged(0);
  EXPECT_FALSE(SaveShown());
}

TEST_F(StepPage, PaperTypeOnABoardWithTheTable) {
  TagBoard();
  UI_CurSetting.vertch1 = 101;
  UI_CurSetting.vertch2 = 102;
  UI_CurSetting.vertch3 = 103;
  UI_CurSetting.vertch4 = 104;
  UI_CurSetting.vertch5 = 105;
  // Type 3's entry gives vertch1 to vertch5 the values 3001 to 3005.
  PutTypeEntry(3, {3001, 3002, 3003, 3004, 3005});
  InSync();
  Build();
  page->RefreshPage(false);
  ASSERT_FALSE(SaveShown());

  MainDialog::instance()->clearPushesForTests();
  // setCurrentIndex reaches ParaTypeChanged through the combo box's change signal and loads type
  // 3's entry into the page steps; the factor box shows vertch4, 3004.
  Child<QComboBox>("paratypecomboBox")->setCurrentIndex(3);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(PageStep(n), 3000 + n);
  EXPECT_EQ(Spin("stepAlignNumberSpinBox")->value(), 3004);
  EXPECT_EQ(SaveButton()->text(), "保存?");
  EXPECT_TRUE(SaveShown());
  // The save button is pushed before and after the factor the type change sets.
  EXPECT_EQ(PushedKeys(), (std::vector<std::string>{"step.align.save.button", "step.align.factor.spinbox",
                                                    "step.align.save.button"}));

  // Back to type 0 the steps return to 101 to 105, the caption loses its mark and the page agrees
  // with the record again.
  page->ParaTypeChanged(0);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(PageStep(n), 100 + n);
  EXPECT_EQ(Spin("stepAlignNumberSpinBox")->value(), 104);
  EXPECT_EQ(SaveButton()->text(), "保存 ");
  EXPECT_FALSE(SaveShown());

  // Indexes outside the seven types (an emptied box reports -1) change
  // nothing and read no table entry.
  const uint8_t rev0 = PcAlignPara.rev0;
  // 15 is the highest value the type nibble can hold, but only the indexes 0 to 6 are types.
  for (int index : {-1, 7, 15}) {
    page->ParaTypeChanged(index);
    EXPECT_EQ(PcAlignPara.rev0, rev0) << index;
    EXPECT_EQ(PageStep(4), 104) << index;
  }
}

TEST_F(StepPage, SaveMarkFollowsTheEnglishCaption) {
  TagBoard();
  PutTypeEntry(2, {1, 2, 3, 4, 5});
  InSync();
  QTranslator english;
  ASSERT_TRUE(english.load(":/qt/etc/en_us.qm"));
  // The translator stays installed through both type changes so each caption is built from the
  // English text; it is removed only after both are read.
  QCoreApplication::installTranslator(&english);
  Build();
  page->ParaTypeChanged(2);
  const QString marked = SaveButton()->text();
  page->ParaTypeChanged(0);
  const QString unmarked = SaveButton()->text();
  QCoreApplication::removeTranslator(&english);
  EXPECT_EQ(marked, "Save?");
  EXPECT_EQ(unmarked, "Save ");
}

TEST_F(StepPage, CalibrationDistanceTakesOnlyAUsableNominal) {
  Build();
  const struct {
    double value;
    uint32_t stepDistance;
  } cases[] = {{50.0, 500}, {101.6, 1016}, {0.0, 1016}, {0.05, 1016}, {6553.5, 65535}, {7000.0, 65535}};
  for (const auto& c : cases) {
    page->CalibrateValueChanged(c.value);
    EXPECT_EQ(gPatternRequest.stepDistance, c.stepDistance) << c.value;
  }
  // A measurement after a refused nominal divides by the last good one.
  SetFactor(1000);
  // 655.35 is below 1000, so it becomes 6553 tenths and is divided by the last good nominal of
  // 65535; the box then shows that nominal, 6553.5.
  Spin("measureDisSpinBox")->setValue(655.35);
  Child<QPushButton>("calcDisButton")->click();
  EXPECT_EQ(PageStep(4), 99);  // 1000 x 6553 / 65535
  EXPECT_DOUBLE_EQ(Spin("measureDisSpinBox")->value(), 6553.5);
}

TEST_F(StepPage, PatternButtons) {
  UI_CurSetting.PrintSpeed = 6;
  Build();
  struct Case {
    std::function<void()> press;
    uint8_t id;
    uint16_t speed;  // 9: left as the previous request had it
  };
  // The step pattern, id 4, keeps the previous speed 9 and sets step pass 4; ids 28 and 35 take
  // speed 6 from PrintSpeed and keep step pass 2; all set resolution index 1.
  const Case cases[] = {
      {[&] { Child<QPushButton>("stepAlignPatternButton")->click(); }, 4, 9},
      {[&] { page->StepAlignPattern(); }, 4, 9},
      {[&] { Child<QPushButton>("stepFinetunePatternButton")->click(); }, 28, 6},
      {[&] { QMetaObject::invokeMethod(page.get(), "on_StepNewPatternButton_clicked"); }, 35, 6},
  };
  for (const Case& c : cases) {
    accepted.clear();
    // Stale values from another page, so each case shows which fields the request overwrites.
    gPatternRequest.resolutionIndex = 3;
    gPatternRequest.speed = 9;
    gPatternRequest.stepPass = 2;
    c.press();
    ASSERT_EQ(accepted.size(), 1u) << int(c.id);
    EXPECT_EQ(accepted[0].id, c.id);
    EXPECT_EQ(accepted[0].params.resolutionIndex, 1);
    EXPECT_EQ(accepted[0].params.speed, c.speed);
    EXPECT_EQ(accepted[0].params.stepPass, c.id == 4 ? 4 : 2);
  }
}

TEST_F(StepPage, SaveGivesEveryPassCountTheSixPassStep) {
  auto& board = Board("127.29.40.25");
  // Firmware 400 is above 366, so the save uses the sub-mode this test expects.
  CurrentFirmware();
  UI_CurSetting.vertch0 = 11;
  UI_CurSetting.vertch6 = 66;
  UI_CurSetting.vertch7 = 77;
  InSync();
  Build();
  page->RefreshPage(false);
  SetFactor(500);
  page->SaveStepAlign();
  EXPECT_TRUE(boxes.empty());
  const UISetupPara* records[] = {&UI_CurSetting, &UI_BakSetting};
  for (const UISetupPara* r : records) {
    // The save copies the factor, vertch4, into vertch1, 2, 3 and 5 of both records, while
    // vertch0, 6 and 7 keep their own values.
    EXPECT_EQ(r->vertch4, 500);
    EXPECT_EQ(r->vertch1, 500);
    EXPECT_EQ(r->vertch2, 500);
    EXPECT_EQ(r->vertch3, 500);
    EXPECT_EQ(r->vertch5, 500);
    EXPECT_EQ(r->vertch0, 11);
    EXPECT_EQ(r->vertch6, 66);
    EXPECT_EQ(r->vertch7, 77);
  }
  for (int n : {1, 2, 3, 5}) EXPECT_EQ(PageStep(n), 500);
  EXPECT_FALSE(SaveShown());
  // One set-up write: keys 205, 254; vertch0 to vertch7 from byte 6.
  const auto frames = board.FramesWithCode(NET_CMD_UPDATE_PARA);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].head[4], 205);
  EXPECT_EQ(frames[0].head[5], 254);
  const std::vector<uint8_t> steps(frames[0].head.begin() + 6, frames[0].head.begin() + 22);
  // Bytes 6 to 21 hold vertch0 to vertch7 as 16-bit little-endian words: 11 is 0B 00 and 500 =
  // 0x01F4 is F4 01.
  EXPECT_EQ(steps, (std::vector<uint8_t>{11, 0, 0xF4, 1, 0xF4, 1, 0xF4, 1, 0xF4, 1, 0xF4, 1, 66, 0, 77, 0}));
}

TEST_F(StepPage, SaveSubModesByBoard) {
  struct Case {
    const char* what;
    int k;
    bool tagged;
    uint16_t firmware;
    std::vector<std::pair<uint8_t, uint8_t>> keys;  // bytes 4-5 of each UPDATE_PARA, in order
  };
  // A table board saving type 3 sends two 221/171 frames and then the 205/254 set-up write; a
  // board on firmware 366 without the table gets a single 237/185 frame.
  const Case cases[] = {
      {"table board, type 0 to 3", 41, true, 400, {{221, 171}, {221, 171}, {205, 254}}},
      {"firmware 366", 42, false, 366, {{237, 185}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetSettingsForTest();
    auto& board = Board("127.29." + std::to_string(c.k) + ".25");
    CurrentFirmware(c.firmware);
    if (c.tagged) TagBoard();
    UI_CurSetting.vertch4 = 700;
    InSync();
    Build();
    page->RefreshPage(false);
    if (c.tagged) {
      page->ParaTypeChanged(3);
      SetFactor(900);
    } else {
      SetFactor(800);
    }
    page->SaveStepAlign();
    const auto frames = board.FramesWithCode(NET_CMD_UPDATE_PARA);
    std::vector<std::pair<uint8_t, uint8_t>> keys;
    for (const auto& f : frames) keys.push_back({f.head[4], f.head[5]});
    EXPECT_EQ(keys, c.keys);
    if (c.tagged) {
      // The type-0 entry took the outgoing type's steps; type 3 is saved.
      EXPECT_EQ(frames[0].head[6], 0);
      // Byte 6 holds the entry's type and the words follow from byte 7, so the fourth word's low
      // byte sits at 13.
      EXPECT_EQ(frames[0].head[13], 700 & 0xFF);  // entry 0's fourth word, vertch4
      EXPECT_EQ(frames[1].head[6], 1);
      EXPECT_EQ(UI_BakSetting.rev0 & 0x0F, 3);
    }
    EXPECT_FALSE(SaveShown());
    EXPECT_TRUE(boxes.empty());
    // The page is destroyed and the board stopped before the next case builds on its own address.
    page.reset();
    board_->Stop();
  }
}

TEST_F(StepPage, FailedSaveSaysSoAndKeepsTheButton) {
  struct Case {
    const char* what;
    int k;
    Reply reply;
  };
  // Refused and silent are both failures, and both must leave the save button shown and the backup
  // unchanged.
  const Case cases[] = {{"refused", 43, Reply::Refuse(2)}, {"silent", 44, Reply::Silent()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetSettingsForTest();
    boxes.clear();
    auto& board = Board("127.29." + std::to_string(c.k) + ".25");
    board.Script({NET_CMD_UPDATE_PARA}, c.reply, -1);
    CurrentFirmware();
    UI_CurSetting.vertch4 = 300;
    InSync();
    Build();
    page->RefreshPage(false);
    SetFactor(450);
    page->SaveStepAlign();
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"保存失败", ""}}));
    // Neither the new factor nor its copy into vertch1 reached the backup.
    EXPECT_EQ(UI_BakSetting.vertch4, 300);
    EXPECT_EQ(UI_BakSetting.vertch1, 0);
    EXPECT_TRUE(SaveShown());
    page.reset();
    board_->Stop();
  }
}

TEST_F(StepPage, SaveWaitsWhilePrintingOrAPatternRuns) {
  auto& board = Board("127.29.45.25");
  CurrentFirmware();
  InSync();
  Build();
  page->RefreshPage(false);
  SetFactor(321);
  for (int patternBusy : {0, 1}) {
    SCOPED_TRACE(patternBusy);
    boxes.clear();
    // The first pass sets the print list busy, the second a running pattern.
    g_isPrinting = patternBusy ? 0 : 1;
    gPatternRequest.busy = static_cast<uint8_t>(patternBusy);
    page->SaveStepAlign();
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"正在打印，请稍后再试", ""}}));
    EXPECT_EQ(board.CountFrames(NET_CMD_UPDATE_PARA), 0u);
    // The factor is copied into the other passes only by a save that runs, so step 1 stays 0.
    EXPECT_EQ(PageStep(1), 0);  // nothing copied for a save that did not run
    EXPECT_EQ(UI_CurSetting.vertch4, 0);
    EXPECT_TRUE(SaveShown());
  }
}

}  // namespace
