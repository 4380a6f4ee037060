// The windows' texts in English with the program's style sheet: every text
// fits the widget that shows it and none is left in Chinese; and the usage
// note says how a job is stopped in the window the operator has.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>
#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>

#include "app/manual_window.h"
#include "app/message_box.h"
#include "app/startup.h"
#include "app/style_sheets.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/setup_record.h"
#include "tests/support/gui/english.h"
#include "tests/support/gui/text_fit.h"
#include "tests/support/test_env.h"
#include "ui/calibration/align_bidi_dlg.h"
#include "ui/calibration/align_scroll.h"
#include "ui/calibration/align_scroll_stepalign.h"
#include "ui/calibration/align_scroll_vertspacing.h"
#include "ui/cleaning/cleansetupdlg.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/pages/main_dialog.h"
#include "ui/setup/setupdlg.h"

namespace {

using Build = std::function<std::unique_ptr<QWidget>()>;

struct Window {
  const char* name;
  Build build;
};
void PrintTo(const Window& w, std::ostream* os) { *os << w.name; }

// The program's style sheet and a board nobody answers, as start-up leaves
// them.
class EnglishWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    InitLumoraResources();
    LoadStyleSheetFile(":/resource/style/app.qss");  // as start-up: its fonts and paddings
    ScaleLinkTimingForTests(0.01 * testenv::SlowFactor());
    UpdateIPAddr("127.91.0.25");  // nothing listens there
    g_isPrinting.store(0);
    SetMessageBoxHookForTests([](const QString&, const QString&) { return 1; });
  }
  void TearDown() override {
    SetMessageBoxHookForTests(nullptr);
    qApp->setStyleSheet(QString());
  }
};

class WindowTexts : public EnglishWindows, public ::testing::WithParamInterface<Window> {};

// A page as the window that holds it shows it: at its form's size.
std::unique_ptr<QWidget> AtFormSize(QWidget* page, QSize size) {
  auto holder = std::make_unique<QWidget>();
  holder->setFixedSize(size);
  page->setParent(holder.get());
  page->setGeometry(QRect(QPoint(0, 0), size));
  return holder;
}

TEST_P(WindowTexts, FitTheirWidgetsAndReadInEnglish) {
  std::unique_ptr<QWidget> window;
  {
    testgui::English english;
    window = GetParam().build();
  }
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QApplication::processEvents();
  EXPECT_EQ(testgui::TextProblems(window.get(), true).join("\n").toStdString(), "") << GetParam().name;
  if (qobject_cast<MainDialog*>(window.get())) window.release();
}

const Window kWindows[] = {
    // The head check's description, the longest of the choices.
    {"CalibrationChoices", [] { return AtFormSize(new AlignScroll, QSize(801, 575)); }},
    {"VertSpacingOneHead",
     [] {
       auto page = std::make_unique<AlignScrollVertspacing>();
       page->RefreshPage(false);  // a fresh record: one head
       return page;
     }},
    {"BidiPage",
     [] {
       auto page = std::make_unique<AlignBidiDlg>();
       page->RefreshPage(false);
       return page;
     }},
    {"StepAlignHelp", [] { return std::unique_ptr<QWidget>(new AlignScrollStepalign); }},
    {"PrintSettingsPanel", [] { return std::unique_ptr<QWidget>(new MainDlg); }},
    {"CleaningPositions",
     [] {
       auto page = std::make_unique<CleanSetupDlg>();
       page->findChild<QTabWidget*>("cleanSetuptabWidget")->setCurrentIndex(1);
       page->setFixedSize(1381, 600);
       return page;
     }},
    {"AdvancedSettings",
     [] {
       auto dialog = std::make_unique<SetupDlg>();
       dialog->RefreshAllData(false);
       dialog->findChild<QAbstractButton*>("advancSetBtn")->click();
       return dialog;
     }},
    {"UsageNote", [] { return std::unique_ptr<QWidget>(new manualdlg); }},
};

INSTANTIATE_TEST_SUITE_P(English, WindowTexts, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Window>& info) { return info.param.name; });

// With English chosen the labels the design leaves without an English text
// keep their source texts, and the single head's spacing button, shortened
// to fit, still says that it sets the vertical spacing.
TEST_F(EnglishWindows, SourceTextsTheDesignKeepsAndAShortLabelThatKeepsItsMeaning) {
  struct Case {
    const char* window;
    const char* widget;
    const char* text;
  };
  const Case cases[] = {
      {"PrintSettingsPanel", "label_soften", "羽化值(%)"},
      {"CleaningPositions", "label_11", "打印起点    "},
      {"VertSpacingOneHead", "VertSpacingBtn_3", "One-head V-spacing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    const Window* w = std::find_if(std::begin(kWindows), std::end(kWindows),
                                   [&c](const Window& k) { return std::strcmp(k.name, c.window) == 0; });
    ASSERT_NE(w, std::end(kWindows));
    std::unique_ptr<QWidget> window;
    {
      testgui::English english;
      window = w->build();
    }
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QWidget* widget = window->findChild<QWidget*>(c.widget);
    ASSERT_NE(widget, nullptr) << c.widget;
    EXPECT_EQ(testgui::ShownTexts(widget).join('|').toStdString(), c.text);
    EXPECT_EQ(testgui::TextClipped(widget).toStdString(), "");
  }
}

// The window has no pause, continue or cancel button: the note says how a
// job is stopped, in both languages.
TEST(UsageNote, SaysAJobStopsByClosingTheWindowOrFromTheRip) {
  InitLumoraResources();
  manualdlg chinese;
  const QString zh = chinese.findChild<QLabel*>("textlabel")->text();
  EXPECT_FALSE(zh.contains("暂停")) << zh.toStdString();
  EXPECT_TRUE(zh.contains("关闭窗口并确认")) << zh.toStdString();
  EXPECT_TRUE(zh.contains("RIP中取消")) << zh.toStdString();
  std::unique_ptr<manualdlg> english;
  {
    testgui::English translation;
    english = std::make_unique<manualdlg>();
  }
  const QString en = english->findChild<QLabel*>("textlabel")->text();
  EXPECT_TRUE(en.contains("close the window and confirm")) << en.toStdString();
  EXPECT_TRUE(en.contains("from the RIP")) << en.toStdString();
  EXPECT_FALSE(en.contains("pause", Qt::CaseInsensitive)) << en.toStdString();
  // Three sections, as in Chinese.
  EXPECT_EQ(en.split(QChar(10)).size(), zh.split(QChar(10)).size());
}

}  // namespace
