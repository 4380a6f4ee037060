// Where the main window opens: the form's size where the screen holds it,
// else inside the screen's free area; on the small desktop of the offscreen
// platform the fixed size, with every page inside it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <memory>

#include "app/message_box.h"
#include "app/password_lock.h"
#include "engine/settings/printing_flag.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/mainwindow/screen_fit.h"

namespace {

struct FitCase {
  const char* what;
  QRect available;
  QRect expected;  // null: the form's size stays
};

TEST(ScreenFit, TheFormKeepsItsSizeWhereItFitsAndElseOpensInsideTheFreeArea) {
  const QSize form(2057, 835);
  const FitCase cases[] = {
      {"a screen larger than the form", QRect(0, 0, 2560, 1440), QRect()},
      {"a screen of exactly the form's size", QRect(0, 0, 2057, 835), QRect()},
      {"a desk screen, narrower than the form", QRect(0, 0, 1920, 1080), QRect(0, 122, 1920, 835)},
      {"a screen narrower and free area lower", QRect(0, 0, 1600, 900), QRect(0, 32, 1600, 835)},
      {"a taskbar at the left and the top", QRect(64, 30, 1856, 1050), QRect(64, 137, 1856, 835)},
      {"a wide screen lower than the form", QRect(0, 0, 2560, 800), QRect(251, 0, 2057, 800)},
      {"wider than the form, a panel leaves it lower", QRect(0, 40, 2100, 780), QRect(21, 40, 2057, 780)},
      {"a second screen right of the first", QRect(1920, 0, 1680, 1050), QRect(1920, 107, 1680, 835)},
      {"no free area known", QRect(), QRect()},
  };
  for (const FitCase& c : cases) {
    const QRect got = FitToAvailable(form, c.available);
    EXPECT_EQ(got, c.expected) << c.what;
    if (!got.isNull()) {
      EXPECT_TRUE(c.available.contains(got)) << c.what;
    }
  }
}

class SmallDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPrintSetupOnceForTests();
    g_isPrinting.store(0);
    SetMessageBoxHookForTests([](const QString&, const QString&) { return 1; });
  }
  void TearDown() override {
    window.reset();
    SetMessageBoxHookForTests(nullptr);
    g_passwordOk = 0;
  }
  std::unique_ptr<MainDlg> window;
};

// The offscreen desktop is narrower than 1366: the size is fixed at
// 1366x768, and no page, the settings page with its tall groups included,
// needs the window any larger: the page that does not fit scrolls.
TEST_F(SmallDesktop, EveryPageFitsTheFixedSizeAndScrollsWhereItCannotShrink) {
  window = std::make_unique<MainDlg>();
  MainDlg& w = *window;
  ASSERT_EQ(w.minimumSize(), kSmallDesktopSize);
  ASSERT_EQ(w.maximumSize(), kSmallDesktopSize);
  w.initPrintSetup(true, false);
  w.RefreshBtnStatus(true, false, 0);
  w.show();
  auto* pages = w.findChild<QStackedWidget*>("stackedWidget");
  ASSERT_NE(pages, nullptr);
  for (int page = 0; page < pages->count(); ++page) {
    pages->setCurrentIndex(page);
    QApplication::processEvents();
    const QSize need = w.layout()->minimumSize();
    EXPECT_LE(need.width(), kSmallDesktopSize.width()) << "page " << page;
    EXPECT_LE(need.height(), kSmallDesktopSize.height()) << "page " << page;
    // The page gets at least what it needs; the area scrolls the rest.
    EXPECT_GE(pages->height(), pages->currentWidget()->minimumSizeHint().height()) << "page " << page;
    // The title bar and the status bar keep their place inside the window.
    for (const char* name : {"closeButton", "minButton", "maxButton", "infowidget"}) {
      auto* child = w.findChild<QWidget*>(name);
      ASSERT_NE(child, nullptr) << name;
      const QRect r(child->mapTo(&w, QPoint(0, 0)), child->size());
      EXPECT_TRUE(w.rect().contains(r)) << name << " on page " << page;
    }
  }
  auto* scroll = qobject_cast<QScrollArea*>(pages->parentWidget()->parentWidget());
  ASSERT_NE(scroll, nullptr) << "the pages lie in a scroll area";
  // The settings page is taller than the room left: it scrolls.
  pages->setCurrentIndex(2);
  QApplication::processEvents();
  if (pages->currentWidget()->minimumSizeHint().height() > scroll->viewport()->height()) {
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
  }
  // The print page fits without scrolling.
  pages->setCurrentIndex(0);
  QApplication::processEvents();
  EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
}

}  // namespace
