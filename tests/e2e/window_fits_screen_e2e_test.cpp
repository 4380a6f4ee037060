// The main window on a screen smaller than its form: it opens inside the
// screen, and the title buttons, the navigation buttons, the control row
// and the maintenance tab are on the screen and take a click that goes
// through the X server (a synthetic click at a screen position lands on
// whatever the server shows there). The close button then ends the program.
// The case runs once on a 1920x1080 screen and once on a 1600x900 one.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QListWidget>

#include "tests/e2e/support/program_run.h"
#include "tests/ui/mainwindow/connect_env.h"
#include "ui/mainwindow/main_dlg.h"

namespace {

QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The widget is shown, lies wholly on the screen and is what the window
// shows at its centre (or a part of it).
void ExpectOnScreen(const QWidget* w, const QRect& screen) {
  ASSERT_NE(w, nullptr);
  const QString name = w->objectName();
  EXPECT_TRUE(w->isVisible()) << name.toStdString();
  const QRect r = GlobalRect(w);
  EXPECT_TRUE(screen.contains(r)) << name.toStdString() << " at " << r.x() << "," << r.y() << " " << r.width()
                                  << "x" << r.height();
  QWidget* hit = QApplication::widgetAt(r.center());
  EXPECT_TRUE(hit == w || w->isAncestorOf(hit)) << name.toStdString();
}

TEST(EndToEnd, TheWindowOpensInsideAScreenSmallerThanItsFormWithEveryControlReachable) {
  connectenv::ConnectEnv env;
  env.Install();
  // One board address per screen size: the two runs go in parallel.
  const QString net3 = qEnvironmentVariable("LUMORA_E2E_NET3", "127.81.1");
  auto board = e2e::StartBoard(env, net3.toStdString());
  ASSERT_TRUE(board) << "no board at " << net3.toStdString();
  board->SetSetting(e2e::PrintingBoardSetting());
  testenv::WriteFile("a.prn", e2e::JobFile(100, 40, 400, 4, 0xF));

  e2e::Session session;
  bool closed = false;
  const int code = e2e::RunProgram(session, [&](QApplication&, MainDlg& w, e2e::Session& s) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    std::printf("[e2e] screen %dx%d, window frame %d,%d %dx%d\n", screen.width(), screen.height(),
                w.frameGeometry().x(), w.frameGeometry().y(), w.frameGeometry().width(),
                w.frameGeometry().height());
    ASSERT_TRUE(screen.width() < 2057 || screen.height() < 835) << "the case needs a screen smaller than the form";
    EXPECT_TRUE(screen.contains(w.frameGeometry()));

    ASSERT_TRUE(e2e::Connect(w));
    e2e::AddFilesByMenu(s, w, {"a.prn"});
    QTest::qWait(100);  // the connected layout settles
    EXPECT_TRUE(screen.contains(w.frameGeometry()));
    for (const char* name : {"minButton", "maxButton", "closeButton", "languageButton", "addfilebtn", "printtingBtn",
                             "alignbtn", "setbtn", "conncetbtn", "startprintbtn", "delfilebtn", "nozzletestbtn",
                             "leftbtn", "rightbtn", "stopcar", "homebtn", "originposbtn", "bottombtn", "upbtn",
                             "stoppaper"})
      ExpectOnScreen(w.findChild<QWidget*>(name), screen);

    // The print list and the print-settings panel lie wholly on the screen.
    for (const char* name : {"printterviewtabWidget", "settingTabWidget", "mainTitlewidget", "infowidget"}) {
      const QWidget* panel = w.findChild<QWidget*>(name);
      ASSERT_NE(panel, nullptr) << name;
      EXPECT_TRUE(screen.contains(GlobalRect(panel))) << name;
    }

    // The print list's rows fit the list or scroll inside it.
    auto* list = e2e::Child<QListWidget>(&w, "printTaskListWidget");
    ASSERT_EQ(list->count(), 1);
    QWidget* row = list->itemWidget(list->item(0));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->width() <= list->viewport()->width() || list->horizontalScrollBar()->isVisible())
        << "row " << row->width() << " in a list of " << list->viewport()->width();
    ExpectOnScreen(list, screen);

    // The maintenance tab, clicked on the screen.
    auto* tabs = e2e::Child<QTabWidget>(&w, "settingTabWidget");
    QTabBar* bar = tabs->tabBar();
    ASSERT_EQ(tabs->currentIndex(), 0);
    const QPoint tabCentre = bar->mapToGlobal(bar->tabRect(1).center());
    EXPECT_TRUE(screen.contains(tabCentre));
    EXPECT_EQ(QApplication::widgetAt(tabCentre), bar);
    ASSERT_TRUE(e2e::ScreenClick(tabCentre));
    EXPECT_TRUE(e2e::WaitFor([&] { return tabs->currentIndex() == 1; })) << "the click did not reach the tab";
    for (const char* name : {"autocleanbtn", "manualcleanbtn", "stopcleanbtn", "scraperbtn", "flashbtn",
                             "stopflashbtn"})
      ExpectOnScreen(w.findChild<QWidget*>(name), screen);

    // The close button, clicked on the screen: nothing prints, so the
    // window goes without a question.
    auto* close = e2e::Child<QPushButton>(&w, "closeButton");
    ExpectOnScreen(close, screen);
    ASSERT_TRUE(e2e::ScreenClick(GlobalRect(close).center()));
    closed = e2e::WaitFor([&] { return !w.isVisible(); });
    EXPECT_TRUE(closed) << "the click did not reach the close button";
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(session.boxes.isEmpty()) << session.boxes.join("|").toStdString();
  board->Stop();
  env.Restore();
}

}  // namespace
