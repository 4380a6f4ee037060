// The bidirectional page: the page value and the bidirectional word, the
// save state of the head-parameter group, the pattern, and the save to the
// simulated board.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/link/frames.h"
#include "tests/ui/calibration/calib_fixture.h"
#include "tests/ui/calibration/mirrored.h"
#include "ui/calibration/align_bidi_dlg.h"

namespace {

class BidiPage : public CalibPageFixture {
 protected:
  void SetUp() override {
    CalibPageFixture::SetUp();
    SeedRowOne();
  }
  void TearDown() override {
    page.reset();
    CalibPageFixture::TearDown();
  }
  // Row 1 saved as 20 in all three copies: nothing to save.
  static void SeedRowOne() {
    {
      SetupRecordGuard guard;
      HeadSpacingRow& row = UI_CurSetting.HeadSpacing[1];
      row.H = row.L = row.vsd3 = row.vsd4 = 20;
    }
    InSync();
  }
  AlignBidiDlg& Build() {
    page = std::make_unique<AlignBidiDlg>();
    page->show();
    return *page;
  }
  simboard::SimBoard& Board(int k) { return CalibPageFixture::Board("127.30." + std::to_string(k) + ".25"); }
  QSpinBox* Box() { return page->findChild<QSpinBox*>("bidiNumberSpinBox"); }
  QPushButton* SaveButton() { return page->findChild<QPushButton*>("saveBidiButton"); }
  static uint16_t BidiWord() {
    SetupRecordGuard guard;
    return UI_CurSetting.hori2ch0;
  }
  static HeadSpacingRow BackupRow() {
    SetupRecordGuard guard;
    return UI_BakSetting.HeadSpacing[1];
  }
  // The sub-mode 3 frames (keys 205/254) the board received.
  std::vector<simboard::Frame> SettingsFrames() const {
    std::vector<simboard::Frame> out;
    for (const auto& f : board_->FramesWithCode(NET_CMD_UPDATE_PARA))
      if (f.head.size() == 64 && f.head[4] == 205 && f.head[5] == 254) out.push_back(f);
    return out;
  }

  std::unique_ptr<AlignBidiDlg> page;
};

TEST_F(BidiPage, RefreshShowsThePageValueAndTheWordFollowsOnlyAChange) {
  Build();
  EXPECT_FALSE(SaveButton()->isVisible());
  EXPECT_EQ(Mirrored(), (Mirrors{{"step.align.bidi.save.button", false}}));

  // The box shows 0; a page value of 0 runs no change: the word stays.
  {
    SetupRecordGuard guard;
    PcAlignPara.res1Bidi[0] = 0;
    UI_CurSetting.hori2ch0 = 0x1234;
  }
  page->RefreshPage(false);
  EXPECT_EQ(BidiWord(), 0x1234);
  EXPECT_TRUE(SaveButton()->isVisible()) << "the page value differs from row 1";
  EXPECT_EQ(Mirrored(), (Mirrors{{"step.align.bidi.para.spinbox", 0}, {"step.align.bidi.save.button", true}}));

  // A different value runs the change first: the word takes it, and the
  // state that follows sees the group as saved again.
  {
    SetupRecordGuard guard;
    PcAlignPara.res1Bidi[0] = 20;
  }
  page->RefreshPage(false);
  EXPECT_EQ(Box()->value(), 20);
  EXPECT_EQ(BidiWord(), 20);
  EXPECT_FALSE(SaveButton()->isVisible());
  EXPECT_EQ(Mirrored(), (Mirrors{{"step.align.bidi.save.button", false},
                                {"step.align.bidi.para.spinbox", 20},
                                {"step.align.bidi.save.button", false}}));
}

// The box and the command of the page-based dialog: byte 0 takes the low 8
// bits, the word the low 16; typing the saved value back hides the button.
TEST_F(BidiPage, ValueChangesSetByteAndWord) {
  Build();
  page->RefreshPage(false);
  struct Case {
    double value;  // through BidiNumberChanged, or the box when whole and in range
    bool viaBox;
    uint8_t byte0;
    uint16_t word;
    bool needsSave;
  };
  const Case cases[] = {
      {37, true, 37, 37, true},
      {20, true, 20, 20, false},
      {12.7, false, 12, 12, true},
      {300, false, 44, 300, true},
      {70000.9, false, 0x70, 70000 & 0xFFFF, true},
      {20.2, false, 20, 20, false},
  };
  for (const Case& c : cases) {
    if (c.viaBox)
      Box()->setValue(static_cast<int>(c.value));
    else
      page->BidiNumberChanged(c.value);
    SetupRecordGuard guard;
    EXPECT_EQ(PcAlignPara.res1Bidi[0], c.byte0) << c.value;
    EXPECT_EQ(UI_CurSetting.hori2ch0, c.word) << c.value;
    EXPECT_EQ(SaveButton()->isVisible(), c.needsSave) << c.value;
  }
  // The box cannot leave 0 to 255.
  Box()->setValue(-4);
  EXPECT_EQ(Box()->value(), 0);
  Box()->setValue(999);
  EXPECT_EQ(Box()->value(), 255);
}

TEST_F(BidiPage, PatternButtonRequestsPatternTwoAtSelectorOneAndTheSetUpSpeed) {
  // The job goes on printing after the request.
  SetPatternAcceptHookForTest([this](const AcceptedPatternRequest& r) { accepted.push_back(r); });
  {
    SetupRecordGuard guard;
    UI_CurSetting.PrintSpeed = 5;
  }
  gPatternRequest.resolutionIndex = 4;
  Build();
  page->findChild<QPushButton*>("bidiPatternButton")->click();
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0].id, 2);
  EXPECT_EQ(accepted[0].params.resolutionIndex, 1);
  EXPECT_EQ(accepted[0].params.speed, 5);
  // A second request while the first prints is refused by the pattern job.
  page->BidiPattern();
  EXPECT_EQ(accepted.size(), 1u);
  ASSERT_EQ(testenv::Messages().size(), 1u);
  EXPECT_EQ(testenv::Messages()[0].text, "正在打印，请稍后再试");
}

// The save: byte 0 into H, L, vsd3 and vsd4 of row 1, sub-mode 3 to the
// board with the word's low byte in frame byte 32 and row 1 in 36-39, then
// the backup; the button goes.
TEST_F(BidiPage, SaveSendsRowOneAndTheWordThenBacksUp) {
  auto& b = Board(1);
  {
    SetupRecordGuard guard;
    PcAlignPara.res1Bidi[1] = 9;  // L, vsd3 and vsd4 differed from H
    PcAlignPara.res1Bidi[2] = 8;
    PcAlignPara.res1Bidi[3] = 7;
  }
  Build();
  page->RefreshPage(false);
  Box()->setValue(0x5A);
  Mirrored();
  SaveButton()->click();

  const auto frames = SettingsFrames();
  ASSERT_FALSE(frames.empty());
  const auto& f = frames.back().head;
  EXPECT_EQ(f[0], 7);
  EXPECT_EQ(f[32], 0x5A);
  EXPECT_EQ((std::vector<uint8_t>(f.begin() + 36, f.begin() + 40)),
            (std::vector<uint8_t>{0x5A, 0x5A, 0x5A, 0x5A}));
  const HeadSpacingRow row = BackupRow();
  EXPECT_EQ(row.H, 0x5A);
  EXPECT_EQ(row.L, 0x5A);
  EXPECT_EQ(row.vsd3, 0x5A);
  EXPECT_EQ(row.vsd4, 0x5A);
  EXPECT_FALSE(SaveButton()->isVisible());
  EXPECT_EQ(Mirrored(), (Mirrors{{"step.align.bidi.save.button", false}}));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(b.ConnectionsAccepted(), 1);
}

// A board that refuses or never answers: "保存失败", the backup keeps the
// old row, the button stays; a later save that gets through hides it.
TEST_F(BidiPage, FailedSaveIsReportedAndNotBackedUp) {
  struct Case {
    const char* name;
    simboard::Reply reply;
  };
  const Case cases[] = {{"refused", simboard::Reply::Refuse(2)}, {"silent", simboard::Reply::Silent()}};
  int k = 10;
  for (const Case& c : cases) {
    ResetSettingsForTest();
    SeedRowOne();
    auto& b = Board(++k);
    b.Script({NET_CMD_UPDATE_PARA}, c.reply, -1);
    boxes.clear();
    Build();
    page->RefreshPage(false);
    Box()->setValue(33);
    // The window goes on serving its events while the board keeps it waiting.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(5);
    SaveButton()->click();
    timer.stop();
    if (c.reply.kind == simboard::Reply::Kind::Silent) {
      EXPECT_GT(ticks, 0);
    }
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"保存失败", ""}})) << c.name;
    EXPECT_EQ(BackupRow().H, 20) << c.name;
    EXPECT_EQ(BackupRow().vsd4, 20) << c.name;
    EXPECT_TRUE(SaveButton()->isVisible()) << c.name;
    EXPECT_FALSE(SettingsFrames().empty()) << c.name;

    b.ClearScripts();
    SaveButton()->click();
    EXPECT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(BackupRow().H, 33) << c.name;
    EXPECT_FALSE(SaveButton()->isVisible()) << c.name;
  }
}

// While the print list prints or a pattern job runs, the save does not go
// to the board and says why; the page values stay as they were.
TEST_F(BidiPage, SaveWaitsWhilePrintingOrPatternPrinting) {
  auto& b = Board(20);
  Build();
  page->RefreshPage(false);
  {
    SetupRecordGuard guard;
    PcAlignPara.res1Bidi[1] = 9;
  }
  Box()->setValue(40);
  const std::pair<const char*, std::function<void(int)>> busy[] = {
      {"printing", [](int on) { g_isPrinting.store(on); }},
      {"pattern", [](int on) { gPatternRequest.busy.store(on); }},
  };
  for (const auto& [name, set] : busy) {
    boxes.clear();
    set(1);
    page->SaveBidi();
    set(0);
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"正在打印，请稍后再试", ""}})) << name;
    EXPECT_EQ(b.ConnectionsAccepted(), 0) << name;
    EXPECT_TRUE(SaveButton()->isVisible()) << name;
    SetupRecordGuard guard;
    EXPECT_EQ(PcAlignPara.res1Bidi[1], 9) << name;
    EXPECT_EQ(UI_BakSetting.HeadSpacing[1].H, 20) << name;
  }
}

// The two pictures are ours, 120 x 400, and the application style sheet
// puts them on the page's two labels.
TEST_F(BidiPage, PicturesAreResourcesTheStyleSheetGivesTheLabels) {
  QFile file(":/resource/style/app.qss");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString sheet = QString::fromUtf8(file.readAll()).simplified();
  for (const char* name : {"correct", "incorrect"}) {
    const QString picture = QString(":/images/resource/images/bidi%1.png").arg(name);
    EXPECT_EQ(QImage(picture).size(), QSize(120, 400)) << name;
    EXPECT_TRUE(sheet.contains(QString("#%1label { image: url(%2);").arg(name, picture))) << name;
  }
  Build();
  EXPECT_TRUE(page->findChild<QLabel*>("correctlabel")->text().isEmpty());
  EXPECT_TRUE(page->findChild<QLabel*>("incorrectlabel")->text().isEmpty());
}

}  // namespace
