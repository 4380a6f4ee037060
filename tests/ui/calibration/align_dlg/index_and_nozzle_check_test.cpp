// The two pages nothing shows yet: the calibration index with its eight
// exclusive choices, and the nozzle check page with the printer-busy
// question before pattern 1.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/settings/print_cfg_file.h"
#include "tests/support/gui/english.h"
#include "tests/ui/calibration/calib_fixture.h"
#include "ui/calibration/align_scroll.h"
#include "ui/calibration/align_scroll_headcheck.h"

namespace {

// The eight choices in the order Checked reports them; the steps below show ChangeIndex(i)
// checking choice i here, so index 7 is channelAlignButton and index 0 is basesetRadioButton.
const char* const kChoices[8] = {"basesetRadioButton",     "headCheckRadioButton",   "bidiAlignRadioButton",
                                 "stepAlignRadioButton",   "mechanismAlignRadioButton", "horiSpacingRadioButton",
                                 "vertSpacingRadioButton", "channelAlignButton"};

// The index of the only checked choice (-1 none, -2 more than one).
int Checked(const AlignScroll& page) {
  // found starts at -1, the first checked choice sets it to its index, and any later checked
  // choice turns it to -2, which then stays because found is no longer -1; with choices 1 and 3
  // checked it goes -1, 1, -2.
  int found = -1;
  for (int i = 0; i < 8; ++i)
    if (page.findChild<QRadioButton*>(kChoices[i])->isChecked()) found = found == -1 ? i : -2;
  return found;
}

// The page offers no getter of its current choice: what a container can
// see is the checked choice.
TEST(IndexPage, StartsOnTheNozzleCheckAndFollowsClicksAndIndexes) {
  // Shown so that the radio buttons take click() as a user's press.
  AlignScroll page;
  page.show();
  // A new page checks headCheckRadioButton, index 1.
  EXPECT_EQ(Checked(page), 1);

  struct Step {
    const char* how;  // "click" a choice or "index"
    int value;
    int checked;  // afterwards
  };
  // Indexes 8 and -1 lie outside the eight choices and leave choice 7 checked; a repeated index 7
  // and a click on the already checked choice keep it too, since a checked auto-exclusive radio
  // button is not unchecked by clicking it again.
  const Step steps[] = {{"click", 3, 3}, {"index", 7, 7}, {"index", 8, 7}, {"index", -1, 7},
                        {"index", 7, 7}, {"click", 7, 7}, {"index", 0, 0}, {"click", 1, 1}};
  for (const Step& s : steps) {
    if (std::string(s.how) == "click")
      page.findChild<QRadioButton*>(kChoices[s.value])->click();
    else
      page.ChangeIndex(s.value);
    // Streaming the step's how and value names the step that failed.
    EXPECT_EQ(Checked(page), s.checked) << s.how << " " << s.value;
  }
}

TEST(IndexPage, TextsInBothLanguages) {
  AlignScroll chinese;
  // With no translator installed the page shows its Chinese source texts.
  EXPECT_EQ(chinese.findChild<QLabel*>("label_2")->text(), "请从下面选择项目，单击”下一步“。");
  EXPECT_EQ(chinese.findChild<QRadioButton*>("channelAlignButton")->text(), "套色校准\n请在图形边缘出现杂色时调整");
  EXPECT_TRUE(chinese.styleSheet().startsWith("*{\nfont: 75 14pt \"微软雅黑\";\n}"));

  // Built inside the translator's scope but held past it; the checks after the scope show the
  // texts stay as they were set at construction.
  std::unique_ptr<AlignScroll> english;
  {
    testgui::English translation;
    english = std::make_unique<AlignScroll>();
  }
  AlignScroll& page = *english;
  EXPECT_EQ(page.windowTitle(), "Overlap Nozzlee Confirm");
  EXPECT_EQ(page.findChild<QLabel*>("label_2")->text(), "Please choose item as below.And click \"Next\".");
  EXPECT_EQ(page.findChild<QRadioButton*>("headCheckRadioButton")->text(),
            "Head check\nDo it before calibration. Broken stripes mean blocked or faulty nozzles");
  EXPECT_EQ(page.findChild<QRadioButton*>("horiSpacingRadioButton")->text(),
            "Horizontal-spacing align\nDo it when there are fringes on the picture's left or right side");
}

// Adds the path of the print configuration file and a pattern hook to the shared calibration
// fixture.
class NozzleCheckPage : public CalibPageFixture {
 protected:
  void SetUp() override {
    CalibPageFixture::SetUp();
    std::filesystem::create_directories(testenv::TempDir() + "/Prnlog");
    // The test treats this as the file that writePrintCfgBusy, markPrintCfgIdle and
    // checkPrintCfgIdle work on: it compares its bytes before and after and writes the damaged
    // case there.
    cfgPath = testenv::TempDir() + "/Prnlog/printcfg.cfg";
    // Each accepted pattern request is recorded and gPatternRequest.busy is cleared, so the next
    // request is not taken for a pattern still running.
    SetPatternAcceptHookForTest([this](const AcceptedPatternRequest& a) {
      accepted.push_back(a);
      gPatternRequest.busy = 0;
    });
  }
  std::string cfgPath;
};

// The busy question comes only for the busy marker; OK clears it, anything
// else stops with the file as it was; no file or a damaged one is no
// reason to ask or to repair.
TEST_F(NozzleCheckPage, AsksOnlyWhileTheFileSaysBusy) {
  struct Case {
    const char* file;  // "busy", "idle", "none", "damaged"
    int answer;
    bool asked;
    bool printed;
    // As the cases show: 1 for an idle file, 0 for one left busy, -1 with no file and -2 for the
    // damaged one.
    int stateAfter;  // checkPrintCfgIdle afterwards
  };
  // A busy file answered 0 asks, prints nothing and stays busy; answered 1 it asks, prints pattern
  // 1 and the file turns idle.
  const Case cases[] = {{"busy", 0, true, false, 0},    {"busy", 1, true, true, 1},
                        {"idle", 0, false, true, 1},    {"none", 0, false, true, -1},
                        {"damaged", 0, false, true, -2}};
  for (const Case& c : cases) {
    // Every case starts from no file, so the previous case's file cannot decide this one.
    std::filesystem::remove(cfgPath);
    const std::string kind = c.file;
    if (kind == "busy") {
      ASSERT_EQ(writePrintCfgBusy(), 1);
    }
    if (kind == "idle") {
      ASSERT_EQ(writePrintCfgBusy(), 1);
      ASSERT_EQ(markPrintCfgIdle(), 1);
    }
    // 288 bytes all equal to 0x11, which checkPrintCfgIdle reports as -2.
    if (kind == "damaged") testenv::WriteFile(cfgPath, std::string(288, '\x11'));
    const std::string before = testenv::ReadFile(cfgPath);
    boxes.clear();
    accepted.clear();
    // The hook stands in for the message box: it records the message and title and returns the
    // case's answer as the button pressed.
    SetMessageBoxHookForTests([&](const QString& message, const QString& title) {
      boxes.push_back({message, title});
      return c.answer;
    });
    {
      SetupRecordGuard guard;
      // The pattern request's speed should be taken from this setting.
      UI_CurSetting.PrintSpeed = 5;
    }
    AlignScrollHeadcheck page;
    page.findChild<QPushButton*>("nozzleTestpushButton")->click();
    const std::vector<ShownBox> question{{"请确认机器没有进行列印作业", ""}};
    EXPECT_EQ(boxes, c.asked ? question : std::vector<ShownBox>{}) << c.file << c.answer;
    ASSERT_EQ(accepted.size(), c.printed ? 1u : 0u) << c.file << c.answer;
    if (c.printed) {
      EXPECT_EQ(accepted[0].id, 1);
      EXPECT_EQ(accepted[0].params.speed, 5);
    }
    EXPECT_EQ(checkPrintCfgIdle(), c.stateAfter) << c.file << c.answer;
    // Only an OK to the busy question may rewrite the file; in the other cases with a file its
    // bytes must equal those read before the click.
    if (!(c.asked && c.answer == 1)) {
      EXPECT_EQ(testenv::ReadFile(cfgPath), before) << c.file;
    }
  }
}

TEST_F(NozzleCheckPage, FormAndEnglishTexts) {
  AlignScrollHeadcheck chinese;
  auto* button = chinese.findChild<QPushButton*>("nozzleTestpushButton");
  EXPECT_EQ(button->text(), "打印喷嘴测试图案");
  EXPECT_EQ(button->minimumHeight(), 45);
  EXPECT_EQ(button->maximumHeight(), 35);
  EXPECT_EQ(chinese.findChild<QLabel*>("headAbnormallabel")->styleSheet(), "background-color: rgb(0, 255, 0);");
  EXPECT_TRUE(chinese.findChild<QLabel*>("label")->text().startsWith("点击\"打印喷嘴测试图案\"打印图案，判断打印效果\n\n"));

  std::unique_ptr<AlignScrollHeadcheck> english;
  QString question;
  {
    testgui::English translation;
    english = std::make_unique<AlignScrollHeadcheck>();
    // The question takes the page's context too.
    question = AlignScrollHeadcheck::tr("请确认机器没有进行列印作业");
  }
  AlignScrollHeadcheck& page = *english;
  EXPECT_EQ(page.windowTitle(), "Overlap Nozzlee Confirm");
  EXPECT_EQ(page.findChild<QPushButton*>("nozzleTestpushButton")->text(), "Print head check pattern");
  EXPECT_TRUE(page.findChild<QLabel*>("label")->text().endsWith(
      "3.Contact with the supplier. And ask for help from technicians"));
  EXPECT_EQ(question, "Please confirm no task running");
}

}  // namespace
