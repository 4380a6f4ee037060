#include "ui/printlist/print_history_db.h"

#include <QDebug>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>

#include "engine/settings/log.h"

const char* const kPrintHistoryCreateTable =
    "create table printList(打印时间 text primary key, 文件路径 text,已印份数 text,分辨率 text,"
    "颜色数 text,宽度 text,高度 text)";

namespace {

const char kDbFile[] = "./PRINTHISTRY.db";
constexpr int kColumns = 7;
// How long a writer waits for the other connection's lock, ms.
const char kConnectOptions[] = "QSQLITE_BUSY_TIMEOUT=5000";

// Readers and the writer of the other threads must not lock each other out:
// the page's model keeps its query open while rows remain to be fetched,
// which in the rollback journal would keep every insert from committing.
void UseWriteAheadLog(QSqlDatabase& db) {
  QSqlQuery pragma(db);
  pragma.exec("PRAGMA journal_mode=WAL");
}

// The calling thread's own connection for inserts; removed when the thread
// ends. It is reopened when the working folder has changed since.
class ThreadConnection final {
 public:
  ThreadConnection() = default;
  ThreadConnection(const ThreadConnection&) = delete;
  ThreadConnection& operator=(const ThreadConnection&) = delete;
  ~ThreadConnection() { Remove(); }

  QSqlDatabase Get() {
    const QString file = QDir::current().absoluteFilePath(kDbFile);
    if (!name_.isEmpty() && file != file_) Remove();
    if (name_.isEmpty()) {
      static std::atomic<int> next{0};
      name_ = QStringLiteral("PrintHistoryWriter%1").arg(next++);
      file_ = file;
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name_);
      db.setDatabaseName(file_);
      db.setConnectOptions(kConnectOptions);
      if (db.open()) UseWriteAheadLog(db);
    }
    return QSqlDatabase::database(name_, false);
  }

 private:
  void Remove() {
    if (name_.isEmpty()) return;
    {
      QSqlDatabase db = QSqlDatabase::database(name_, false);
      db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    name_.clear();
  }
  QString name_;
  QString file_;
};

void LogLostRow(const QString& why) {
  qDebug() << "print history row not stored:" << why;
  LogPrintf("print history row not stored: %s\n", why.toUtf8().toStdString());
}

}  // namespace

bool OpenPrintHistoryDb() {
  QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
  if (!db.isValid()) {
    db = QSqlDatabase::addDatabase("QSQLITE");
    db.setDatabaseName(kDbFile);
    db.setConnectOptions(kConnectOptions);
  }
  if (!db.isOpen() && db.open()) UseWriteAheadLog(db);
  // Fails harmlessly when the table is there.
  QSqlQuery create(db);
  create.exec(QString::fromUtf8(kPrintHistoryCreateTable));
  return db.isOpen();
}

bool InsertPrintRecord(const QStringList& row) {
  if (row.size() != kColumns) {
    LogLostRow(QStringLiteral("%1 values for %2 columns").arg(row.size()).arg(kColumns));
    return false;
  }
  thread_local ThreadConnection connection;
  QSqlDatabase db = connection.Get();
  if (!db.isOpen()) {
    LogLostRow(db.lastError().text());
    return false;
  }
  // Values are bound, never pasted into the statement: a path may hold
  // quotes.
  QSqlQuery insert(db);
  insert.prepare("INSERT INTO printList VALUES(?, ?, ?, ?, ?, ?, ?)");
  for (const QString& value : row) insert.addBindValue(value);
  if (!insert.exec()) {
    LogLostRow(insert.lastError().text());
    return false;
  }
  return true;
}

bool DeletePrintRecord(const QString& printTime) {
  QSqlQuery remove(QSqlDatabase::database());
  remove.prepare("delete from printList where 打印时间 = ?");
  remove.addBindValue(printTime);
  return remove.exec();
}
