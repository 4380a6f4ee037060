// The head choice for cleaning, driven offscreen through the window's
// clean-head chooser as the main window calls it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTranslator>
#include <string>
#include <utility>
#include <vector>

#include "app/clean_head_chooser.h"
#include "app/message_box.h"
#include "app/startup.h"
#include "tests/support/gui/modal_driver.h"
#include "ui/cleaning/cleanheadoptiondlg.h"

namespace {
using testgui::ClickByName;
using testgui::ModalDriver;

// Order matters: each Case's shown vector is compared position by position with these names, so
// entry n must be the box for head n+1.
const char* const kBoxes[4] = {"head1checkBox", "head2checkBox", "head3checkBox", "head4checkBox"};

// One run of the chooser. The mask has bit n-1 set for head n. For example, heads 1 and 4 give 1 +
// 8 = 9, and select all with three heads gives 1 + 2 + 4 = 7.
struct Case {
  int32_t heads;
  std::vector<bool> shown;     // head boxes 1 to 4
  std::vector<const char*> clicks;  // boxes ticked by the operator, in order
  bool accepted;
  int32_t mask;
};

// The table pins the edges. Counts above 4 act as 4 (5 heads with select all gives 15). Counts of
// 0 or below reject even with select all. A count of 1 hides no box but counts only head 1, so
// head 2 alone is a rejected run. Select all clicked twice ends with nothing ticked.
TEST(CleanHeadOption, ChoosesTheOfferedHeadsOnly) {
  const std::vector<Case> cases = {
      {2, {1, 1, 0, 0}, {"headallcheckBox"}, true, 3},
      {2, {1, 1, 0, 0}, {"head2checkBox"}, true, 2},
      {3, {1, 1, 1, 0}, {"headallcheckBox"}, true, 7},
      {3, {1, 1, 1, 0}, {"head1checkBox", "head2checkBox", "head3checkBox"}, true, 7},
      {4, {1, 1, 1, 1}, {"headallcheckBox"}, true, 15},
      {4, {1, 1, 1, 1}, {"head1checkBox", "head4checkBox"}, true, 9},
      {1, {1, 1, 1, 1}, {"headallcheckBox"}, true, 1},
      {1, {1, 1, 1, 1}, {"head2checkBox"}, false, 0},
      {5, {1, 1, 1, 1}, {"headallcheckBox"}, true, 15},
      {0, {1, 1, 1, 1}, {"headallcheckBox"}, false, 0},
      {-1, {1, 1, 1, 1}, {"head1checkBox"}, false, 0},
      {2, {1, 1, 0, 0}, {"headallcheckBox", "headallcheckBox"}, false, 0},
      {2, {1, 1, 0, 0}, {}, false, 0},
  };
  // ChooseCleanHeads goes through the chooser installed here. The last line of the test clears
  // g_cleanHeadChooser so later tests start without it.
  InstallCleanHeadChooser();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.heads << " heads, " << c.clicks.size() << " clicks");
    std::vector<bool> shown;
    QString message;
    // Each Then step is handed the next modal widget that opens: first the head dialog, then, for
    // a rejected run, the message box that OK raised. Pending() of 0 shows every queued step ran.
    ModalDriver driver;
    driver.Then([&](QWidget* d) {
      // Visibility is read with isHidden before any click, so it reflects the box's own hidden
      // flag and not whether the offscreen dialog counts as on screen.
      for (const char* box : kBoxes) shown.push_back(!d->findChild<QCheckBox*>(box)->isHidden());
      for (const char* box : c.clicks) ClickByName(d, box);
      ClickByName(d, "OKButton");
    });
    // Only rejected runs queue the second step. An accepted run that raised a message box anyway
    // would leave a step unmatched, and message would stay empty.
    if (!c.accepted) {
      driver.Then([&](QWidget* box) {
        message = box->findChild<QLabel*>("messagelabel")->text();
        ClickByName(box, "OKButton");
      });
    }
    // -7 is not a possible head mask, so finding it unchanged proves a rejected run wrote nothing
    // through the pointer.
    int32_t mask = -7;
    EXPECT_EQ(ChooseCleanHeads(nullptr, c.heads, &mask), c.accepted);
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(shown, c.shown);
    if (c.accepted) {
      EXPECT_EQ(mask, c.mask);
      EXPECT_TRUE(message.isEmpty());
    } else {
      EXPECT_EQ(mask, -7) << "a rejected run hands back no mask";
      EXPECT_EQ(message, "没有选择喷头，请进行选择！");
    }
  }
  g_cleanHeadChooser = nullptr;
}

// The hook stands in for the message box: it records each text and returns 1 without opening
// anything. Close and cancel must both end exec with 0 and record no text.
TEST(CleanHeadOption, CloseAndCancelRejectWithoutAMessage) {
  QStringList messages;
  SetMessageBoxHookForTests([&](const QString& m, const QString&) {
    messages << m;
    return 1;
  });
  for (const char* how : {"closeButton", "cancelButton"}) {
    CleanHeadOptionDlg dialog;
    dialog.SetHeadCount(2);
    ModalDriver driver;
    driver.Then([&](QWidget* d) {
      ClickByName(d, "headallcheckBox");
      ClickByName(d, how);
    });
    EXPECT_EQ(dialog.exec(), 0) << how;
    EXPECT_EQ(driver.Pending(), 0u);
  }
  // OK with nothing ticked: the message, then a rejected run.
  CleanHeadOptionDlg dialog;
  dialog.SetHeadCount(2);
  ModalDriver driver;
  driver.Then([&](QWidget* d) { ClickByName(d, "OKButton"); });
  EXPECT_EQ(dialog.exec(), 0);
  // The hook is removed before the check so the lambda, which captures the local messages list,
  // cannot be called after this test.
  SetMessageBoxHookForTests(nullptr);
  EXPECT_EQ(messages, QStringList{"没有选择喷头，请进行选择！"});
}

// SetHeadCount only hides boxes: after 2 then 4, boxes 3 and 4 stay hidden. Select all still ticks
// and clears all four, hidden ones included.
TEST(CleanHeadOption, SelectAllFollowsOnlyItsOwnBoxAndHiddenBoxesStayHidden) {
  CleanHeadOptionDlg dialog;
  dialog.SetHeadCount(2);
  dialog.SetHeadCount(4);  // never shows a box again
  dialog.show();
  EXPECT_TRUE(dialog.findChild<QCheckBox*>("head3checkBox")->isHidden());
  EXPECT_TRUE(dialog.findChild<QCheckBox*>("head4checkBox")->isHidden());
  auto* all = dialog.findChild<QCheckBox*>("headallcheckBox");
  QTest::mouseClick(all, Qt::LeftButton);
  for (const char* box : kBoxes) EXPECT_TRUE(dialog.findChild<QCheckBox*>(box)->isChecked()) << box;
  // Clearing one head leaves select all as it is.
  QTest::mouseClick(dialog.findChild<QCheckBox*>("head1checkBox"), Qt::LeftButton);
  EXPECT_TRUE(all->isChecked());
  QTest::mouseClick(all, Qt::LeftButton);
  for (const char* box : kBoxes) EXPECT_FALSE(dialog.findChild<QCheckBox*>(box)->isChecked()) << box;
}

// The English translation is loaded from the bundled resources and installed before the dialog is
// built, so its texts come out translated. The inner scope destroys the dialog before the
// translator is removed.
TEST(CleanHeadOption, FormTitleStripAndEnglishTexts) {
  InitLumoraResources();
  QTranslator english;
  ASSERT_TRUE(english.load(":/qt/etc/en_us.qm"));
  qApp->installTranslator(&english);
  {
    CleanHeadOptionDlg dialog;
    EXPECT_EQ(dialog.size(), QSize(751, 381));
    EXPECT_EQ(dialog.windowTitle(), "Overlap Nozzlee Confirm");
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"head1checkBox", "Head1"}, {"head2checkBox", "Head2"},   {"head3checkBox", "Head3"},
        {"head4checkBox", "Head4"}, {"headallcheckBox", "Select all"}, {"OKButton", "OK"},
        {"cancelButton", "Cancel"}};
    for (const auto& [name, text] : texts)
      EXPECT_EQ(dialog.findChild<QAbstractButton*>(name)->text(), text) << name;
    // Only the logo and the close button stay in the title strip.
    for (const char* name : {"minButton", "maxButton", "languageButton", "titleTextLabel"})
      EXPECT_TRUE(dialog.findChild<QWidget*>(name)->isHidden()) << name;
    for (const char* name : {"titleIconButton", "closeButton"})
      EXPECT_FALSE(dialog.findChild<QWidget*>(name)->isHidden()) << name;
    EXPECT_EQ(dialog.findChild<QPushButton*>("titleIconButton")->styleSheet(), "border-image:url(./Logo.png)");

    QString message;
    // Message and title are joined with "|" so the check also shows that the box is given an empty
    // title.
    SetMessageBoxHookForTests([&](const QString& m, const QString& title) {
      message = m + "|" + title;
      return 1;
    });
    dialog.SetHeadCount(2);
    ModalDriver driver;
    driver.Then([&](QWidget* d) { ClickByName(d, "OKButton"); });
    EXPECT_EQ(dialog.exec(), 0);
    SetMessageBoxHookForTests(nullptr);
    EXPECT_EQ(message, "No head selected!|");
  }
  qApp->removeTranslator(&english);
}

}  // namespace
