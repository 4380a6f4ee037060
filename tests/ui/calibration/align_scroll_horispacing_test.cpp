// The horizontal head spacing page: its form, the refresh with the spin
// box's clamping, value changes, the pattern request, and the save end to
// end against the simulated board on 127.29.20.25 to 127.29.29.25.
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "app/help_texts.h"
#include "engine/link/frames.h"
#include "tests/ui/calibration/calib_fixture.h"
#include "ui/calibration/align_scroll_horispacing.h"

namespace {

using simboard::Reply;

// Builds the horizontal spacing page without showing it and reads its spin box and buttons by
// object name.
class HoriSpacingPage : public CalibPageFixture {
 protected:
  void Build() { page = std::make_unique<AlignScrollHorispacing>(); }
  QDoubleSpinBox* Spin() { return page->findChild<QDoubleSpinBox*>("H1H2horispacingdoubleSpinBox"); }
  QPushButton* Button(const char* name) { return page->findChild<QPushButton*>(name); }
  // The page is never shown, so isVisible would be false for every widget; isHidden tells whether
  // the page itself hid the save button.
  bool SaveShown() { return !Button("savehorispacingpushButton")->isHidden(); }
  std::unique_ptr<AlignScrollHorispacing> page;
};

TEST_F(HoriSpacingPage, FormAndConstruction) {
  // Slot 5 of the help table becomes the pattern button's tooltip; it is cleared again at the end
  // of the check so later tests start without it.
  HelpTextTable[5] = "horizontal spacing help";
  UI_CurSetting.twoheadoffset[0] = 40;  // not loaded before the first refresh
  InSync();
  Build();
  EXPECT_EQ(page->objectName(), "AlignScrollHorispacing");
  EXPECT_EQ(page->size(), QSize(668, 501));
  EXPECT_EQ(page->windowTitle(), "Dialog");
  QDoubleSpinBox* spin = Spin();
  ASSERT_TRUE(spin);
  EXPECT_EQ(spin->decimals(), 0);
  EXPECT_EQ(spin->minimum(), -2500);
  EXPECT_EQ(spin->maximum(), 2500);
  // The stored offset of 40 is not shown yet: the spin box starts at 0 until RefreshPage.
  EXPECT_EQ(spin->value(), 0);
  for (const char* name : {"H1H2horispacingpushButton", "savehorispacingpushButton"}) {
    ASSERT_TRUE(Button(name)) << name;
    EXPECT_EQ(Button(name)->minimumSize(), QSize(100, 30));
    EXPECT_EQ(Button(name)->maximumSize(), QSize(100, 30));
  }
  EXPECT_EQ(Button("H1H2horispacingpushButton")->text(), "双头水平间距");
  EXPECT_EQ(Button("H1H2horispacingpushButton")->toolTip(), "horizontal spacing help");
  EXPECT_EQ(Button("H1H2horispacingpushButton")->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(Button("savehorispacingpushButton")->text(), "保存");
  EXPECT_FALSE(SaveShown());
  // Construction pushes exactly one value to the main dialog, the save button's hidden state.
  ASSERT_EQ(Pushes().size(), 1u);
  EXPECT_EQ(Pushes()[0].key, "horizen.space.align.save");
  EXPECT_EQ(Pushes()[0].value, QVariant(false));
  HelpTextTable[5].clear();

  QTranslator english;
  ASSERT_TRUE(english.load(":/qt/etc/en_us.qm"));
  // The translator is installed only around the construction; the texts checked afterwards were
  // set while it was in place.
  QCoreApplication::installTranslator(&english);
  AlignScrollHorispacing translated;
  QCoreApplication::removeTranslator(&english);
  EXPECT_EQ(translated.windowTitle(), "Overlap Nozzlee Confirm");
  EXPECT_EQ(translated.findChild<QPushButton*>("H1H2horispacingpushButton")->text(), "TwoHori align");
  EXPECT_EQ(translated.findChild<QPushButton*>("savehorispacingpushButton")->text(), "Save");
}

TEST_F(HoriSpacingPage, RefreshShowsTheStoredOffsetWithinTheSpinBoxRange) {
  struct Case {
    int16_t stored;
    int16_t shown;  // also the page value and what the registry gets
    bool saveShown;
  };
  // 3000 and -3000 lie outside the spin box's range of -2500 to 2500, so the page shows and keeps
  // the clamped value while the record keeps the stored one; page and record then differ and the
  // save button shows, e.g. stored 3000, shown 2500.
  const Case cases[] = {{0, 0, false}, {-2500, -2500, false}, {2500, 2500, false}, {1234, 1234, false},
                        {3000, 2500, true}, {-3000, -2500, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ResetSettingsForTest();
    UI_CurSetting.twoheadoffset[0] = c.stored;
    InSync();
    Build();
    // Pushes from construction are dropped so that only the refresh's pushes are checked.
    MainDialog::instance()->clearPushesForTests();
    page->RefreshPage(true);
    EXPECT_EQ(Spin()->value(), c.shown);
    EXPECT_EQ(PcAlignPara.twoheadoffset0, c.shown);
    EXPECT_EQ(UI_CurSetting.twoheadoffset[0], c.stored);
    EXPECT_EQ(SaveShown(), c.saveShown);
    const auto& p = Pushes();
    // At least two pushes: the last two are the settled spin box value and then the save button
    // state.
    ASSERT_GE(p.size(), 2u);
    // The value once, after the spin box has settled; then the button.
    EXPECT_EQ(p[p.size() - 2].key, "horizen.space.align.double.spinbox");
    EXPECT_EQ(p[p.size() - 2].value, QVariant(static_cast<double>(c.shown)));
    EXPECT_EQ(p.back().key, "horizen.space.align.save");
    EXPECT_EQ(p.back().value, QVariant(c.saveShown));
    for (const auto& push : p) EXPECT_EQ(push.page, "main.page");
  }
}

TEST_F(HoriSpacingPage, ValueChangesGoStraightIntoThePageValue) {
  Build();
  page->RefreshPage(false);
  MainDialog::instance()->clearPushesForTests();
  struct Case {
    const char* how;
    double value;
    int16_t stored;
  };
  // The handlers truncate toward zero: 1.9 becomes 1 and -1.9 becomes -1; 0.0 brings the page
  // value back to the record's 0, so the save button hides again.
  const Case cases[] = {{"left", 1.9, 1}, {"right", -1.9, -1}, {"left", 0.0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    if (std::string(c.how) == "left")
      page->HoriSpacingLeftChanged(c.value);
    else
      page->HoriSpacingRightChanged(c.value);
    EXPECT_EQ(PcAlignPara.twoheadoffset0, c.stored);
    // The handlers write only the page value, not the page's own spin box.
    EXPECT_EQ(Spin()->value(), 0);  // the page's spin box keeps what it showed
    EXPECT_EQ(SaveShown(), c.stored != 0);
  }
  // Typing into the spin box does the same; the registry's spin box keeps
  // its value until the next refresh.
  Spin()->setValue(-17);
  EXPECT_EQ(PcAlignPara.twoheadoffset0, -17);
  EXPECT_TRUE(SaveShown());
  // After the clear only save button pushes arrive: neither the handlers nor typing push the spin
  // box value.
  for (const auto& push : Pushes()) EXPECT_EQ(push.key, "horizen.space.align.save");
}

TEST_F(HoriSpacingPage, PatternButtonAndBothVariantsRequestPattern23) {
  UI_CurSetting.PrintSpeed = 5;
  Build();
  const std::function<void()> ways[] = {
      [&] { Button("H1H2horispacingpushButton")->click(); },
      [&] { page->HoriSpacingLeftPattern(); },
      [&] { page->HoriSpacingRightPattern(); },
  };
  for (const auto& way : ways) {
    // Stale values each request has to replace: every accepted request must carry resolution index
    // 1 and the speed 5 from PrintSpeed.
    gPatternRequest.resolutionIndex = 4;  // what another page left
    gPatternRequest.speed = 1;
    way();
  }
  ASSERT_EQ(accepted.size(), 3u);
  for (const auto& a : accepted) {
    EXPECT_EQ(a.id, 23);
    EXPECT_EQ(a.params.resolutionIndex, 1);
    EXPECT_EQ(a.params.speed, 5);
  }
}

TEST_F(HoriSpacingPage, SaveSendsTheHeadGroupAndRecordsItOnlyOnceTheBoardTookIt) {
  struct Case {
    const char* what;
    int k;  // board 127.29.k.25
    Reply reply;
    bool saved;
  };
  // The board takes its time, so the window's own events are seen served
  // while the save waits for it.
  Reply late = Reply::Late(std::chrono::milliseconds(50));
  Reply lateRefusal = Reply::Refuse(2);
  // A refusal with the same delay, so the wait is seen for a refused save too.
  lateRefusal.delay = std::chrono::milliseconds(50);
  const Case cases[] = {
      {"accepted", 20, late, true},
      {"refused", 21, lateRefusal, false},
      {"silent", 22, Reply::Silent(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetSettingsForTest();
    boxes.clear();
    UI_CurSetting.twoheadoffset[0] = 10;
    InSync();
    auto& board = Board("127.29." + std::to_string(c.k) + ".25");
    board.Script({NET_CMD_UPDATE_PARA}, c.reply, -1);
    Build();
    page->RefreshPage(false);
    Spin()->setValue(-300);
    ASSERT_TRUE(SaveShown());
    MainDialog::instance()->clearPushesForTests();
    // A zero-interval timer counts event loop turns; ticks above 0 show SaveHoriSpacing keeps
    // serving events while it waits for the board.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(0);
    page->SaveHoriSpacing();
    ticker.stop();
    EXPECT_GT(ticks, 0);

    // One head-parameter write whatever the answer: keys 205, 254, and the
    // offset -300 (D4 FE) in bytes 44-45.
    const auto frames = board.FramesWithCode(NET_CMD_UPDATE_PARA);
    ASSERT_GE(frames.size(), 1u);
    EXPECT_EQ(frames[0].head[4], 205);
    EXPECT_EQ(frames[0].head[5], 254);
    // -300 as a 16-bit two's complement value is 0xFED4, sent low byte first: D4 then FE.
    EXPECT_EQ(frames[0].head[44], 0xD4);
    EXPECT_EQ(frames[0].head[45], 0xFE);
    // The current record takes the new offset even when the board refused or stayed silent; only
    // the backup depends on the answer.
    EXPECT_EQ(UI_CurSetting.twoheadoffset[0], -300);
    EXPECT_EQ(UI_BakSetting.twoheadoffset[0], c.saved ? -300 : 10);
    EXPECT_EQ(SaveShown(), !c.saved);
    ASSERT_FALSE(Pushes().empty());
    EXPECT_EQ(Pushes().back().key, "horizen.space.align.save");
    EXPECT_EQ(Pushes().back().value, QVariant(!c.saved));
    if (c.saved)
      EXPECT_TRUE(boxes.empty());
    else
      EXPECT_EQ(boxes, (std::vector<ShownBox>{{"保存失败", ""}}));
    // The page is destroyed and the board stopped before the next case builds on its own address.
    page.reset();
    board_->Stop();
  }
}

TEST_F(HoriSpacingPage, SaveWaitsWhilePrintingOrAPatternRuns) {
  auto& board = Board("127.29.23.25");
  Build();
  // The page value 77 differs from the record's 0, so the save button shows before any save.
  page->HoriSpacingLeftChanged(77);
  for (int patternBusy : {0, 1}) {
    SCOPED_TRACE(patternBusy);
    boxes.clear();
    // The first pass sets the print list busy, the second a running pattern.
    g_isPrinting = patternBusy ? 0 : 1;
    gPatternRequest.busy = static_cast<uint8_t>(patternBusy);
    page->SaveHoriSpacing();
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"正在打印，请稍后再试", ""}}));
    EXPECT_EQ(board.CountFrames(NET_CMD_UPDATE_PARA), 0u);
    // Neither record takes the page value while the save waits.
    EXPECT_EQ(UI_CurSetting.twoheadoffset[0], 0);
    EXPECT_EQ(UI_BakSetting.twoheadoffset[0], 0);
    EXPECT_TRUE(SaveShown());
  }
}

}  // namespace
