// The main window shows before the pages it does not show at start: the
// calibration and settings pages and the page-based dialog are built once
// the window has been exposed, or at once by whatever needs one first, and
// hold what they held when the form built them with the window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <cstring>
#include <memory>

#include "app/ip_line_edit.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/printing_flag.h"
#include "tests/support/gui/named_child.h"
#include "tests/support/gui/widget_state.h"
#include "tests/support/test_env.h"
#include "ui/calibration/align_dlg.h"
#include "ui/calibration/align_scroll_horispacing.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/pages/main_dialog.h"
#include "ui/printlist/file_chooser.h"
#include "ui/setup/setupdlg.h"

namespace {

class DeferredPages : public ::testing::Test {
 protected:
  void SetUp() override {
    g_isPrinting.store(0);
    savedBlock = g_SettingsBlock;
    // No dialog left from an earlier test: here it is built by the window.
    MainDialog::destroyInstance();
  }
  void TearDown() override {
    if (window) {
      window->close();
      window.reset();
    }
    g_SettingsBlock = savedBlock;
  }
  QStackedWidget* Pages() { return testgui::NamedChild<QStackedWidget>(window.get(), "stackedWidget"); }
  AlignDlg* AlignPage() { return qobject_cast<AlignDlg*>(Pages()->widget(1)); }
  SetupDlg* SetupPage() { return qobject_cast<SetupDlg*>(Pages()->widget(2)); }
  addPrnFiles* FileChooserPage() { return qobject_cast<addPrnFiles*>(Pages()->widget(3)); }
  // What the window and the page-based dialog show, once the events
  // pending (a child's queued show) have been handled.
  QStringList State() {
    QCoreApplication::sendPostedEvents();
    QStringList lines = testgui::WidgetState(window.get());
    for (const QString& line : testgui::WidgetState(MainDialog::instance())) lines << "dialog " + line;
    return lines;
  }

  SettingsBlock savedBlock;
  std::unique_ptr<MainDlg> window;
};

TEST_F(DeferredPages, TheWindowShowsFirstAndThePagesFollowWithTheLoadedValues) {
  // A print-data address as start-up loads it from the settings file; the
  // window's port check listens on it for a moment.
  std::strcpy(g_SettingsBlock.IP, "127.101.0.9");
  g_SettingsBlock.Port = 27151;
  const AlignDlg::UnsavedState unsaved = AlignDlg::CurrentUnsavedState();
  window = std::make_unique<MainDlg>();
  EXPECT_FALSE(MainDialog::exists());
  EXPECT_EQ(AlignPage(), nullptr);
  EXPECT_EQ(SetupPage(), nullptr);
  EXPECT_EQ(FileChooserPage(), nullptr);
  EXPECT_EQ(Pages()->count(), 4);

  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QTRY_VERIFY_WITH_TIMEOUT(FileChooserPage() != nullptr, 10000 * testenv::SlowFactor());
  EXPECT_TRUE(MainDialog::exists());
  ASSERT_NE(AlignPage(), nullptr);
  EXPECT_EQ(AlignPage()->objectName(), "page_2");
  EXPECT_EQ(SetupPage()->objectName(), "page_3");
  EXPECT_EQ(FileChooserPage()->objectName(), "page_4");
  EXPECT_EQ(Pages()->count(), 4);
  EXPECT_EQ(Pages()->currentIndex(), 0);
  EXPECT_TRUE(AlignPage()->isHidden());
  EXPECT_TRUE(SetupPage()->isHidden());
  EXPECT_TRUE(FileChooserPage()->isHidden());

  // The settings page holds the loaded address.
  EXPECT_EQ(testgui::NamedChild<QIPLineEdit>(SetupPage(), "lineIpEdit")->text(), "127.101.0.9");
  EXPECT_EQ(testgui::NamedChild<QLineEdit>(SetupPage(), "linePortEdit")->text(), "27151");
  // The calibration page's save buttons stand for the records as they were
  // before the window initialised them, and so does their mirror.
  auto* save = testgui::NamedChild<QPushButton>(AlignPage(), "savehorispacingpushButton");
  EXPECT_EQ(save->isHidden(), !unsaved.horiSpacing);
  auto* mirrored = MainDialog::instance()->findChild<QPushButton*>("horizenSpaceSaveButton");
  ASSERT_NE(mirrored, nullptr);
  EXPECT_EQ(mirrored->isHidden(), !unsaved.horiSpacing);
  // What the window mirrored while the dialog did not exist reached it.
  int speed = -2;
  MainDialog::instance()->readUiInt(uikey::kSpeedSettingCombox, speed, uipage::kMain);
  EXPECT_EQ(speed, testgui::NamedChild<QComboBox>(window.get(), "printspeedcomboBox")->currentIndex());
  auto* whiteLabel = MainDialog::instance()->findChild<QLabel*>("whiteColorSettingLabel");
  ASSERT_NE(whiteLabel, nullptr);
  EXPECT_EQ(whiteLabel->isHidden(), testgui::NamedChild<QWidget>(window.get(), "wcsetlabel")->isHidden());
}

// Built after the window shows or all at once right after the window is
// built, the pages and the dialog end up showing the same.
TEST_F(DeferredPages, BuiltLaterTheyShowWhatTheyShowBuiltAtOnce) {
  // The print set-up's first run initialises the records and fills the
  // dialog's lists once per process: done here, with a dialog of its own,
  // so both windows below start from the same records and a new dialog.
  {
    MainDlg first;
    first.buildDeferredPages();
  }
  MainDialog::destroyInstance();

  window = std::make_unique<MainDlg>();
  window->buildDeferredPages();
  const QStringList atOnce = State();
  window.reset();
  MainDialog::destroyInstance();

  window = std::make_unique<MainDlg>();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QTRY_VERIFY_WITH_TIMEOUT(FileChooserPage() != nullptr, 10000 * testenv::SlowFactor());
  const QStringList later = State();
  ASSERT_GT(atOnce.size(), 900);
  ASSERT_EQ(later.size(), atOnce.size());
  for (int i = 0; i < atOnce.size(); ++i) EXPECT_EQ(later[i].toStdString(), atOnce[i].toStdString());
}

// A caller that needs a page before it is built builds it at once, in its
// place; the page shown stays shown.
TEST_F(DeferredPages, AFirstNeedBuildsThePageInItsPlace) {
  window = std::make_unique<MainDlg>();
  SetupDlg* setup = window->setupPage();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(SetupPage(), setup);
  EXPECT_EQ(window->setupPage(), setup);
  EXPECT_EQ(Pages()->currentIndex(), 0);
  EXPECT_EQ(AlignPage(), nullptr);

  // The calibration button on a window whose page is not built yet: the
  // page is built, shown and refreshed, and its head choice reaches the
  // window's slot once.
  auto* button = testgui::NamedChild<QPushButton>(window.get(), "alignbtn");
  button->setEnabled(true);
  button->click();
  ASSERT_NE(AlignPage(), nullptr);
  EXPECT_EQ(Pages()->currentIndex(), 1);
  EXPECT_EQ(Pages()->currentWidget(), AlignPage());
  int connected = 0;
  for (QComboBox* c : window->findChildren<QComboBox*>("selectheadcomboBox"))
    connected += QObject::disconnect(c, SIGNAL(activated(QString)), window.get(),
                                     SLOT(on_selectheadcomboBox_activated(QString)))
                     ? 1
                     : 0;
  EXPECT_EQ(connected, 1);

  // The file button builds the file chooser and shows it; a file it
  // chooses joins the print list.
  window = std::make_unique<MainDlg>();
  auto* files = testgui::NamedChild<QPushButton>(window.get(), "addfilebtn");
  files->setEnabled(true);
  files->click();
  ASSERT_NE(FileChooserPage(), nullptr);
  EXPECT_EQ(Pages()->currentWidget(), FileChooserPage());
  auto* list = testgui::NamedChild<QListWidget>(window.get(), "printTaskListWidget");
  const int before = list->count();
  {
    QFile chosen(QStringLiteral("chosen.prn"));
    ASSERT_TRUE(chosen.open(QIODevice::WriteOnly));
    chosen.write(QByteArray(512, '\0'));
  }
  emit FileChooserPage()->addChoiceFile(QFileInfo(QStringLiteral("chosen.prn")).absoluteFilePath());
  EXPECT_EQ(list->count(), before + 1);

  // A page shown while it is still a placeholder is the page shown once
  // built.
  window = std::make_unique<MainDlg>();
  Pages()->setCurrentIndex(2);
  SetupDlg* shown = window->setupPage();
  EXPECT_EQ(Pages()->currentIndex(), 2);
  EXPECT_EQ(Pages()->currentWidget(), shown);
}

// Values mirrored before the dialog exists are applied, in order, when it
// is built; those meant for a dialog that was destroyed are not.
TEST_F(DeferredPages, MirroredValuesWaitForTheDialog) {
  MainDialog::mirror(uikey::kSpeedSettingCombox, QStringList{"a", "b", "c"}, uipage::kMain);
  MainDialog::mirror(uikey::kSpeedSettingCombox, 2, uipage::kMain);
  MainDialog::mirror(uikey::kColorStripLabel, QString("strip"), uipage::kMain);
  EXPECT_FALSE(MainDialog::exists());
  int speed = -2;
  MainDialog::instance()->readUiInt(uikey::kSpeedSettingCombox, speed, uipage::kMain);
  EXPECT_EQ(speed, 2);
  EXPECT_EQ(MainDialog::instance()->findChild<QLabel*>("colorStripLabel")->text(), "strip");
  // Applied at once while it exists.
  MainDialog::mirror(uikey::kSpeedSettingCombox, 1, uipage::kMain);
  MainDialog::instance()->readUiInt(uikey::kSpeedSettingCombox, speed, uipage::kMain);
  EXPECT_EQ(speed, 1);

  MainDialog::destroyInstance();
  MainDialog::mirror(uikey::kSpeedSettingCombox, QStringList{"x", "y"}, uipage::kMain);
  MainDialog::destroyInstance();
  auto* box = MainDialog::instance()->findChild<QComboBox*>("SpeedCombox");
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->findText("x") >= 0);
}

}  // namespace
