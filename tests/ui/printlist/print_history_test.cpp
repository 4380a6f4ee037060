// The print history against a real ./PRINTHISTRY.db in the test's folder:
// the table, inserts from the print thread, and the page's menu and sort.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <thread>

#include "app/message_box.h"
#include "engine/settings/log.h"
#include "tests/support/gui/english.h"
#include "tests/support/gui/modal_driver.h"
#include "tests/support/test_env.h"
#include "ui/printlist/print_history_db.h"
#include "ui/printlist/print_records.h"
#include "tests/support/gui/qstring_print.h"


namespace {

// A connection of the test's own to the same file.
class Peek final {
 public:
  Peek() {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
    db.setDatabaseName(QString::fromStdString(testenv::TempDir()) + "/PRINTHISTRY.db");
    EXPECT_TRUE(db.open());
  }
  // Another file than the history (a copy of it, a file of another kind).
  explicit Peek(const QString& file) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
    db.setDatabaseName(file);
    EXPECT_TRUE(db.open());
  }
  ~Peek() {
    { QSqlDatabase::database("peek").close(); }
    QSqlDatabase::removeDatabase("peek");
  }
  void Exec(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database("peek"));
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
  }
  QStringList Column(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database("peek"));
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    return out;
  }
  // Rows with print times "2026-01-01-00:00:00" + i seconds, in one go.
  void Fill(int rows) {
    QSqlDatabase db = QSqlDatabase::database("peek");
    ASSERT_TRUE(db.transaction());
    QSqlQuery q(db);
    q.prepare("INSERT INTO printList VALUES(?, ?, '1', '720X600', '4', '210mm', '297mm')");
    for (int i = 0; i < rows; ++i) {
      q.addBindValue(TimeOf(i));
      q.addBindValue(QStringLiteral("/jobs/%1.prn").arg(i));
      ASSERT_TRUE(q.exec());
    }
    ASSERT_TRUE(db.commit());
  }
  static QString TimeOf(int second) {
    return QStringLiteral("2026-01-01-%1:%2:%3")
        .arg(second / 3600, 2, 10, QChar('0'))
        .arg(second / 60 % 60, 2, 10, QChar('0'))
        .arg(second % 60, 2, 10, QChar('0'));
  }
};

QStringList Row(const QString& time, const QString& path) {
  return {time, path, "3", "720X600", "4", "210mm", "297mm"};
}

class PrintHistory : public ::testing::Test {
 protected:
  void TearDown() override {
    // The next test opens its own folder's file.
    QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    SetPrintHistoryBusyTimeoutForTests(0);
  }
};

QTableView* View(printRecords& page) { return page.findChild<QTableView*>("recoderTableWidget"); }
QAbstractItemModel* Model(printRecords& page) { return View(page)->model(); }

QStringList ShownColumn(printRecords& page, int column) {
  QStringList out;
  for (int r = 0; r < Model(page)->rowCount(); ++r)
    out << Model(page)->index(r, column).data().toString();
  return out;
}

// Answers the next popup menu with its action of that text (empty: close
// it), and records that a menu came up.
class MenuAnswer final {
 public:
  explicit MenuAnswer(QString choice) : choice_(std::move(choice)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(10);
  }
  bool shown() const { return shown_; }

 private:
  void Poll() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    shown_ = true;
    timer_.stop();
    for (QAction* action : menu->actions()) {
      if (action->text() == choice_) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return;
      }
    }
    menu->close();
  }
  QString choice_;
  QTimer timer_;
  bool shown_ = false;
};

// A right click at a point of the table's viewport, answered with `choice`.
bool RightClick(printRecords& page, QPoint at, const QString& choice) {
  MenuAnswer answer(choice);
  QWidget* viewport = View(page)->viewport();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
  QApplication::sendEvent(viewport, &event);
  return answer.shown();
}

QPoint RowPoint(printRecords& page, int row) {
  return View(page)->visualRect(Model(page)->index(row, 0)).center();
}

TEST_F(PrintHistory, FirstOpenMakesTheTableAndLaterOpensKeepIt) {
  ASSERT_TRUE(OpenPrintHistoryDb());
  Peek peek;
  // SQLite keeps the statement as given, its two leading keywords in
  // capitals.
  EXPECT_EQ(peek.Column("select sql from sqlite_master where type = 'table'"),
            QStringList{QString::fromUtf8(
                "CREATE TABLE printList(打印时间 text primary key, 文件路径 text,已印份数 text,"
                "分辨率 text,颜色数 text,宽度 text,高度 text)")});
  peek.Fill(2);
  ASSERT_TRUE(OpenPrintHistoryDb());
  EXPECT_EQ(peek.Column("select count(*) from printList"), QStringList{"2"});
}

TEST_F(PrintHistory, PathWithQuotesRoundTrips) {
  ASSERT_TRUE(OpenPrintHistoryDb());
  const QString path = QString::fromUtf8("/jobs/a\"b'c\");drop table printList;--.prn");
  ASSERT_TRUE(InsertPrintRecord(Row("2026-12-14-16:30:05", path)));
  Peek peek;
  EXPECT_EQ(peek.Column("select 文件路径 from printList"), QStringList{path});
  EXPECT_EQ(peek.Column("select 已印份数 || 分辨率 || 颜色数 || 宽度 || 高度 from printList"),
            QStringList{"3720X6004210mm297mm"});
  ASSERT_TRUE(DeletePrintRecord("2026-12-14-16:30:05"));
  EXPECT_EQ(peek.Column("select count(*) from printList"), QStringList{"0"});
}

TEST_F(PrintHistory, SecondRowInTheSameSecondIsRefusedAndLogged) {
  InitLog();
  ASSERT_TRUE(OpenPrintHistoryDb());
  EXPECT_TRUE(InsertPrintRecord(Row("2026-12-14-16:30:05", "/jobs/first.prn")));
  EXPECT_FALSE(InsertPrintRecord(Row("2026-12-14-16:30:05", "/jobs/second.prn")));
  EXPECT_FALSE(InsertPrintRecord({"2026-12-14-16:30:06", "/jobs/short.prn"}));
  Peek peek;
  EXPECT_EQ(peek.Column("select 文件路径 from printList"), QStringList{"/jobs/first.prn"});
  const std::string log = testenv::ReadFile(LogFilePath());
  EXPECT_NE(log.find("print history row not stored: UNIQUE constraint failed"), std::string::npos)
      << log;
  EXPECT_NE(log.find("print history row not stored: 2 values for 7 columns"), std::string::npos);
}

// The page's model keeps its query open while rows remain unfetched; a
// row inserted on the print thread meanwhile must still be stored.
TEST_F(PrintHistory, InsertFromThePrintThreadArrivesWhileThePageReads) {
  {
    ASSERT_TRUE(OpenPrintHistoryDb());
    Peek peek;
    peek.Fill(600);
  }
  printRecords page;
  ASSERT_TRUE(qobject_cast<QSqlTableModel*>(Model(page))->canFetchMore());
  bool stored = false;
  std::thread printThread([&stored] {
    stored = InsertPrintRecord(Row("2026-12-14-16:30:05", "/jobs/late.prn"));
  });
  printThread.join();
  EXPECT_TRUE(stored);
  Peek peek;
  EXPECT_EQ(peek.Column("select count(*) from printList"), QStringList{"601"});
  // A second print thread (a later run) gets a connection of its own.
  std::thread laterRun([&stored] {
    stored = InsertPrintRecord(Row("2026-12-14-16:30:06", "/jobs/later.prn"));
  });
  laterRun.join();
  EXPECT_TRUE(stored);
  EXPECT_EQ(peek.Column("select count(*) from printList"), QStringList{"602"});
}

TEST_F(PrintHistory, PageShowsTheTableWithItsHeadersAndWidths) {
  ASSERT_TRUE(OpenPrintHistoryDb());
  {
    Peek peek;
    peek.Fill(3);
  }
  printRecords page;
  EXPECT_EQ(page.objectName(), "printRecords");
  EXPECT_EQ(Model(page)->rowCount(), 3);
  const char* headers[] = {"打印时间", "记录文件路径", "已打印份数", "分辨率",
                           "颜色数",   "宽度",         "高度"};
  const int widths[] = {200, 300, 180, 180, 180, 180};
  for (int c = 0; c < 7; ++c)
    EXPECT_EQ(Model(page)->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(headers[c]));
  for (int c = 0; c < 6; ++c) EXPECT_EQ(View(page)->columnWidth(c), widths[c]) << c;
  EXPECT_TRUE(View(page)->horizontalHeader()->stretchLastSection());
  EXPECT_EQ(View(page)->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(PrintHistory, HeaderOfPrintTimeSortsAscendingDescendingAscending) {
  ASSERT_TRUE(OpenPrintHistoryDb());
  for (const char* time : {"2026-01-02-00:00:00", "2026-01-01-00:00:00", "2026-01-03-00:00:00"})
    ASSERT_TRUE(InsertPrintRecord(Row(time, "/jobs/x.prn")));
  printRecords page;
  page.show();
  const QStringList ascending = {"2026-01-01-00:00:00", "2026-01-02-00:00:00",
                                 "2026-01-03-00:00:00"};
  QStringList descending = ascending;
  std::reverse(descending.begin(), descending.end());
  QHeaderView* header = View(page)->horizontalHeader();
  const int x0 = header->sectionViewportPosition(0) + 5;
  const int x2 = header->sectionViewportPosition(2) + 5;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x2, 5));
  const QStringList unsorted = ShownColumn(page, 0);
  for (const QStringList& expected : {ascending, descending, ascending}) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x0, 5));
    EXPECT_EQ(ShownColumn(page, 0), expected);
  }
  EXPECT_EQ(unsorted, (QStringList{"2026-01-02-00:00:00", "2026-01-01-00:00:00",
                                   "2026-01-03-00:00:00"}));
  // The selects keep the page's header labels.
  EXPECT_EQ(Model(page)->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("打印时间"));
}

TEST_F(PrintHistory, MenuRestoresDeletesAndOpensOnlyOnARow) {
  ASSERT_TRUE(OpenPrintHistoryDb());
  {
    Peek peek;
    peek.Fill(3);
  }
  printRecords page;
  page.resize(964, 400);
  page.show();
  QSignalSpy restored(&page, &printRecords::onRestoreFileToMainBoard);

  EXPECT_TRUE(RightClick(page, RowPoint(page, 1), "还原"));
  ASSERT_EQ(restored.count(), 1);
  EXPECT_EQ(restored.at(0).at(0).toString(), "/jobs/1.prn");

  // Rows 0 and 2 selected, the pointer on row 1: only row 1 goes.
  View(page)->selectRow(0);
  View(page)->selectionModel()->select(Model(page)->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_TRUE(RightClick(page, RowPoint(page, 1), "删除"));
  EXPECT_EQ(ShownColumn(page, 0), (QStringList{Peek::TimeOf(0), Peek::TimeOf(2)}));
  Peek peek;
  EXPECT_EQ(peek.Column("select count(*) from printList"), QStringList{"2"});

  // Below the last row: no menu.
  const QPoint below(RowPoint(page, 1).x(), View(page)->viewport()->height() - 2);
  ASSERT_FALSE(View(page)->indexAt(below).isValid());
  EXPECT_FALSE(RightClick(page, below, ""));
  EXPECT_EQ(restored.count(), 1);
}

// The model has fetched only its first block of the 600 rows; Clear still
// empties the table.
TEST_F(PrintHistory, ClearRemovesEveryRowNotOnlyThoseFetched) {
  InitLog();
  ASSERT_TRUE(OpenPrintHistoryDb());
  {
    Peek peek;
    peek.Fill(600);
  }
  printRecords page;
  page.show();
  ASSERT_LT(Model(page)->rowCount(), 600);
  EXPECT_TRUE(RightClick(page, RowPoint(page, 0), "清空"));
  EXPECT_EQ(Model(page)->rowCount(), 0);
  Peek peek;
  EXPECT_EQ(peek.Column("select count(*) from printList"), QStringList{"0"});
  EXPECT_NE(testenv::ReadFile(LogFilePath()).find("del all ok"), std::string::npos);
  // The page keeps working.
  ASSERT_TRUE(InsertPrintRecord(Row("2026-12-14-16:30:05", "/jobs/after.prn")));
  page.refreshRecords();
  EXPECT_EQ(ShownColumn(page, 1), QStringList{"/jobs/after.prn"});
}

// Another program that holds the history file's exclusive lock until it
// is let go.
class LockHolder final {
 public:
  // Held until Release, or for `holdMs` when that is above 0.
  explicit LockHolder(const QString& file, int holdMs = 0) {
    QStringList args{file};
    if (holdMs > 0) args << QString::number(holdMs);
    process_.start(LUMORA_HISTORY_LOCK_PROBE, args);
    locked_ = process_.waitForReadyRead(60000 * testenv::SlowFactor()) &&
              process_.readAllStandardOutput().startsWith("locked");
  }
  ~LockHolder() { Release(); }
  bool Locked() const { return locked_; }
  void Release() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.closeWriteChannel();
    EXPECT_TRUE(process_.waitForFinished(60000 * testenv::SlowFactor()));
  }

 private:
  QProcess process_;
  bool locked_ = false;
};

// Records and closes every modal window that comes up meanwhile (a Qt box
// of the page), and every box of the program's own.
class BoxCatcher final {
 public:
  BoxCatcher() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      auto* box = qobject_cast<QMessageBox*>(modal);
      modals << (box ? box->text() : QString(modal->metaObject()->className()));
      modal->close();
    });
    timer_.start(10);
    SetMessageBoxHookForTests([this](const QString& message, const QString& title) {
      boxes << message;
      titles << title;
      return 1;
    });
  }
  ~BoxCatcher() { SetMessageBoxHookForTests(nullptr); }
  QStringList modals;  // Qt message boxes and other modal windows
  QStringList boxes;   // the program's message box
  QStringList titles;

 private:
  QTimer timer_;
};

// Settles the page's deferred work (its message comes once the event loop
// runs, in front of the window).
void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

QString HistoryFile() { return QString::fromStdString(testenv::TempDir()) + "/PRINTHISTRY.db"; }

// An insert of the print thread, on a thread of its own.
bool InsertFromAThread(const QStringList& row) {
  bool stored = false;
  std::thread printThread([&] { stored = InsertPrintRecord(row); });
  printThread.join();
  return stored;
}

// Another program holds the history file's lock past the wait: the page
// waits a few seconds and goes on without a box; a row meanwhile is logged
// with its values; once the lock is gone the page shows the table and rows
// are stored again.
TEST_F(PrintHistory, LockedFileIsWaitedForThenThePageGoesOnWithoutABox) {
  InitLog();
  SetPrintHistoryBusyTimeoutForTests(300);
  {
    Peek peek;  // a history of an earlier run, in the rollback journal
    peek.Exec(QString::fromUtf8(kPrintHistoryCreateTable));
    peek.Fill(3);
  }
  LockHolder holder(HistoryFile());
  ASSERT_TRUE(holder.Locked());
  BoxCatcher catcher;
  {
    printRecords page;
    Settle();
    EXPECT_TRUE(catcher.modals.isEmpty()) << catcher.modals.join("|").toStdString();
    EXPECT_TRUE(catcher.boxes.isEmpty()) << catcher.boxes.join("|").toStdString();
    const std::string log = testenv::ReadFile(LogFilePath());
    EXPECT_NE(log.find("print history: " + HistoryFile().toStdString() + " is locked by another program"),
              std::string::npos)
        << log;
    EXPECT_FALSE(InsertFromAThread(Row("2026-12-14-16:30:05", "/jobs/while-locked.prn")));
    EXPECT_NE(testenv::ReadFile(LogFilePath()).find("print history row not stored: database is locked"),
              std::string::npos);
    EXPECT_NE(testenv::ReadFile(LogFilePath()).find("/jobs/while-locked.prn"), std::string::npos);

    holder.Release();
    page.refreshRecords();
    EXPECT_EQ(ShownColumn(page, 1), (QStringList{"/jobs/0.prn", "/jobs/1.prn", "/jobs/2.prn"}));
    EXPECT_EQ(Model(page)->headerData(2, Qt::Horizontal).toString(), QString::fromUtf8("已打印份数"));
    EXPECT_TRUE(InsertFromAThread(Row("2026-12-14-16:30:06", "/jobs/after.prn")));
    page.refreshRecords();
    EXPECT_EQ(Model(page)->rowCount(), 4);
  }
  EXPECT_TRUE(catcher.modals.isEmpty()) << catcher.modals.join("|").toStdString();
}

// A lock that goes within the wait is simply waited for.
TEST_F(PrintHistory, ShortLockIsWaitedFor) {
  {
    Peek peek;
    peek.Exec(QString::fromUtf8(kPrintHistoryCreateTable));
    peek.Fill(3);
  }
  LockHolder holder(HistoryFile(), 300);  // within the standard wait
  ASSERT_TRUE(holder.Locked());
  BoxCatcher catcher;
  printRecords page;
  Settle();
  EXPECT_TRUE(catcher.modals.isEmpty()) << catcher.modals.join("|").toStdString();
  EXPECT_EQ(Model(page)->rowCount(), 3);
}

std::string ValidHistoryBytes(int rows) {
  {
    Peek peek(QString::fromStdString(testenv::TempDir()) + "/valid.db");
    peek.Exec(QString::fromUtf8(kPrintHistoryCreateTable));
    peek.Fill(rows);
  }
  return testenv::ReadFile("valid.db");
}

std::string OtherDatabaseBytes(const char* create) {
  std::remove("other.db");
  {
    Peek peek(QString::fromStdString(testenv::TempDir()) + "/other.db");
    peek.Exec(create);
  }
  return testenv::ReadFile("other.db");
}

// A history file that is no database, is cut short or belongs to another
// program: one message names the file and what is wrong, the file stays as
// it is, the page opens empty without an error box, and this run's rows go
// to the log.
TEST_F(PrintHistory, DamagedFileIsNamedKeptAndThisRunsRowsGoToTheLog) {
  InitLog();
  const std::string valid = ValidHistoryBytes(600);
  ASSERT_GT(valid.size(), 16384u);
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"garbage", std::string(4096, 'x'), "不是数据库文件"},
      {"text file", "print history\n2026-01-01 a.prn 3 copies\n", "不是数据库文件"},
      {"cut in half", valid.substr(0, valid.size() / 2), "不完整（文件被截断）"},
      {"cut inside its header", valid.substr(0, 60), "不完整（文件被截断）"},
      {"a table of that name with other columns",
       OtherDatabaseBytes("create table printList(name text, size integer)"), "不是打印记录数据库"},
      {"tables of another program", OtherDatabaseBytes("create table jobs(id integer primary key, path text)"),
       "不是打印记录数据库"},
  };
  int second = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testenv::WriteFile("PRINTHISTRY.db", c.bytes);
    BoxCatcher catcher;
    const QString path = QStringLiteral("/jobs/%1.prn").arg(c.name);
    {
      printRecords page;
      Settle();
      ASSERT_EQ(catcher.boxes.size(), 1);
      const QString text = catcher.boxes[0];
      EXPECT_TRUE(text.contains(HistoryFile())) << text.toStdString();
      EXPECT_TRUE(text.contains(QString::fromUtf8(c.reason))) << text.toStdString();
      EXPECT_TRUE(text.contains(QString::fromStdString(LogFilePath()))) << text.toStdString();
      EXPECT_TRUE(catcher.modals.isEmpty()) << catcher.modals.join("|").toStdString();
      EXPECT_EQ(Model(page)->rowCount(), 0);
      EXPECT_FALSE(InsertFromAThread(Row(Peek::TimeOf(second++), path)));
      page.refreshRecords();
      EXPECT_TRUE(catcher.modals.isEmpty()) << catcher.modals.join("|").toStdString();
    }
    QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    EXPECT_TRUE(testenv::ReadFile("PRINTHISTRY.db") == c.bytes) << "the file was changed";
    EXPECT_FALSE(QFile::exists("PRINTHISTRY.db-wal"));
    EXPECT_FALSE(QFile::exists("PRINTHISTRY.db-journal"));
    const std::string log = testenv::ReadFile(LogFilePath());
    EXPECT_NE(log.find("print history row not stored: the history is off for this run: " +
                       Peek::TimeOf(second - 1).toStdString() + " | " + path.toStdString() + " | 3 | 720X600"),
              std::string::npos)
        << log;
  }
  // In English.
  testgui::English english;
  testenv::WriteFile("PRINTHISTRY.db", std::string(4096, 'x'));
  BoxCatcher catcher;
  {
    printRecords page;
    Settle();
  }
  ASSERT_EQ(catcher.boxes.size(), 1);
  EXPECT_EQ(catcher.boxes[0], "The print history file " + HistoryFile() +
                                  " is not a database.\nThe file is kept as it is. This run's print records are "
                                  "not stored in it: each is written to the program log " +
                                  QString::fromStdString(LogFilePath()) + " instead.");
  EXPECT_EQ(catcher.titles[0], "Print history");
}

// When the page goes (the program ends) the file alone holds every row: a
// copy of it without its -wal loses nothing.
TEST_F(PrintHistory, AfterThePageIsGoneTheFileAloneHoldsEveryRow) {
  {
    printRecords page;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(InsertFromAThread(Row(Peek::TimeOf(i), "/jobs/x.prn")));
    ASSERT_TRUE(InsertPrintRecord(Row(Peek::TimeOf(5), "/jobs/gui.prn")));  // a connection that stays open
    page.refreshRecords();
    EXPECT_EQ(Model(page)->rowCount(), 6);
  }
  ASSERT_TRUE(QFile::copy(HistoryFile(), QString::fromStdString(testenv::TempDir()) + "/copy.db"));
  Peek peek(QString::fromStdString(testenv::TempDir()) + "/copy.db");
  EXPECT_EQ(peek.Column("select count(*) from printList"), QStringList{"6"});
}

// A select that fails later (here: the table was dropped by another
// program meanwhile) shows the error box.
TEST_F(PrintHistory, TableThatCannotBeReadShowsTheErrorBox) {
  printRecords page;
  {
    Peek peek;
    peek.Exec("drop table printList");
  }
  testgui::ModalDriver driver;
  QString title, text;
  int buttons = 0;
  driver.Then([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    buttons = box->buttons().size();
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    box->accept();
  });
  page.refreshRecords();
  EXPECT_EQ(driver.Pending(), 0u);
  EXPECT_EQ(title, "错误信息");
  EXPECT_TRUE(text.startsWith("打开数据表错误,错误信息\n")) << text.toStdString();
  EXPECT_GT(text.size(), QString("打开数据表错误,错误信息\n").size());
  EXPECT_EQ(buttons, 1);
}

}  // namespace
