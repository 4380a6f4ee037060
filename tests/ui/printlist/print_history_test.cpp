// The print history against a real ./PRINTHISTRY.db in the test's folder:
// the table, inserts from the print thread, and the page's menu and sort.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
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

#include "engine/settings/log.h"
#include "tests/support/test_env.h"
#include "ui/printlist/print_history_db.h"
#include "ui/printlist/print_records.h"

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A connection of the test's own to the same file.
class Peek final {
 public:
  Peek() {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
    db.setDatabaseName(QString::fromStdString(testenv::TempDir()) + "/PRINTHISTRY.db");
    EXPECT_TRUE(db.open());
  }
  ~Peek() {
    { QSqlDatabase::database("peek").close(); }
    QSqlDatabase::removeDatabase("peek");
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

}  // namespace
