#include "ui/printlist/print_history_db.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <mutex>

#include "app/write_notice.h"
#include "engine/settings/log.h"

const char* const kPrintHistoryCreateTable =
    "create table printList(打印时间 text primary key, 文件路径 text,已印份数 text,分辨率 text,"
    "颜色数 text,宽度 text,高度 text)";

namespace {

const char kDbFile[] = "./PRINTHISTRY.db";
constexpr int kColumns = 7;
// The table's columns, in order, as the statement above makes them.
const char* const kColumnNames[kColumns] = {"打印时间", "文件路径", "已印份数", "分辨率", "颜色数", "宽度", "高度"};
// How long a statement waits for another program's (or connection's) lock.
constexpr int kBusyTimeoutMs = 5000;
std::atomic<int> g_busyTimeoutMs{kBusyTimeoutMs};

// SQLite's result codes as the driver reports them.
const QString kSqliteBusy = QStringLiteral("5");
const QString kSqliteLocked = QStringLiteral("6");
const QString kSqliteNotADb = QStringLiteral("26");

QString ConnectOptions() { return QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(g_busyTimeoutMs.load()); }

QString CurrentFile() { return QDir::cleanPath(QDir::current().absoluteFilePath(kDbFile)); }

// What the last OpenPrintHistoryDb found.
std::mutex g_stateMutex;
QString g_offFile;  // the file the history is off for this run
QString g_problem;  // the operator's message about it
bool g_locked = false;

bool HistoryOffFor(const QString& file) {
  std::lock_guard<std::mutex> guard(g_stateMutex);
  return !g_offFile.isEmpty() && g_offFile == file;
}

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

  QSqlDatabase Get(const QString& file) {
    if (!name_.isEmpty() && file != file_) Remove();
    if (name_.isEmpty()) {
      static std::atomic<int> next{0};
      name_ = QStringLiteral("PrintHistoryWriter%1").arg(next++);
      file_ = file;
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name_);
      db.setDatabaseName(file_);
      db.setConnectOptions(ConnectOptions());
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

QSqlDatabase ThisThreadsConnection(const QString& file) {
  thread_local ThreadConnection connection;
  return connection.Get(file);
}

// A row that did not reach the file is kept in the log, values and all.
void LogLostRow(const QString& why, const QStringList& row) {
  qDebug() << "print history row not stored:" << why;
  LogPrintf("print history row not stored: %s: %s\n", why.toUtf8().toStdString(),
            row.join(" | ").toUtf8().toStdString());
}

// The file refused a row (or its copies): logged, and the operator hears
// of the first such failure of the run.
bool RowNotStored(const QString& file, const QString& why, const QStringList& row) {
  LogLostRow(why, row);
  TellWriteFailure(WriteNoticeKind::History, file, why);
  return false;
}

// What is wrong with the file, in the order the checks find it.
enum class Fault { None, Locked, NotADatabase, Truncated, Damaged, Foreign, CannotOpen };

struct FaultText {
  Fault fault;
  const char* source;  // the operator's text, context printRecords
  const char* log;
};
const FaultText kFaultTexts[] = {
    {Fault::NotADatabase, QT_TRANSLATE_NOOP("printRecords", "不是数据库文件"), "is not a database"},
    {Fault::Truncated, QT_TRANSLATE_NOOP("printRecords", "不完整（文件被截断）"), "is truncated"},
    {Fault::Damaged, QT_TRANSLATE_NOOP("printRecords", "已损坏"), "is damaged"},
    {Fault::Foreign, QT_TRANSLATE_NOOP("printRecords", "不是打印记录数据库（其中的表属于别的程序）"),
     "holds tables of another program"},
    {Fault::CannotOpen, QT_TRANSLATE_NOOP("printRecords", "无法打开（%1）"), "cannot be opened"},
};

uint32_t BigEndian32(const QByteArray& b, int at) {
  return uint32_t{static_cast<uint8_t>(b[at])} << 24 | uint32_t{static_cast<uint8_t>(b[at + 1])} << 16 |
         uint32_t{static_cast<uint8_t>(b[at + 2])} << 8 | static_cast<uint8_t>(b[at + 3]);
}

// What the file's first 100 bytes (SQLite's header) say before SQLite
// reads it: a file of another kind never reaches SQLite. `cutShort` tells
// whether the header's own page count runs past the file's end.
Fault CheckHeaderBytes(const QString& file, bool* cutShort, QString* reason) {
  *cutShort = false;
  QFile f(file);
  if (!f.exists()) return Fault::None;
  if (!f.open(QIODevice::ReadOnly)) {
    *reason = f.errorString();
    return Fault::CannotOpen;
  }
  const qint64 size = f.size();
  if (size == 0) return Fault::None;  // SQLite takes an empty file as a new database
  const QByteArray head = f.read(100);
  static const QByteArray kMagic("SQLite format 3\0", 16);
  const int compared = std::min(head.size(), kMagic.size());
  if (head.left(compared) != kMagic.left(compared)) return Fault::NotADatabase;
  if (head.size() < 100) return Fault::Truncated;
  uint32_t pageSize = uint32_t{static_cast<uint8_t>(head[16])} << 8 | static_cast<uint8_t>(head[17]);
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return Fault::NotADatabase;
  // The page count is only valid while the change counter and the
  // version-valid-for number agree.
  const uint32_t pages = BigEndian32(head, 28);
  *cutShort = size % pageSize != 0 ||
              (pages != 0 && BigEndian32(head, 24) == BigEndian32(head, 92) && uint64_t{pages} * pageSize > uint64_t(size));
  // With a write-ahead log beside it the file may still lack pages the log
  // holds; SQLite's own check below decides then.
  if (*cutShort && !QFile::exists(file + "-wal")) return Fault::Truncated;
  return Fault::None;
}

Fault FaultOfError(const QSqlError& error, bool cutShort, QString* reason) {
  const QString code = error.nativeErrorCode();
  if (code == kSqliteBusy || code == kSqliteLocked) return Fault::Locked;
  if (code == kSqliteNotADb) return Fault::NotADatabase;
  *reason = error.databaseText();
  return cutShort ? Fault::Truncated : Fault::Damaged;
}

// Reads the whole file through `db`: its structure, then its tables. A
// file that holds no table yet gets the history's table.
Fault CheckDatabase(QSqlDatabase& db, const QString& file, bool* needsTable, QString* reason) {
  *needsTable = false;
  bool cutShort = false;
  const Fault header = CheckHeaderBytes(file, &cutShort, reason);
  if (header != Fault::None) return header;
  if (!db.isOpen()) {
    *reason = db.lastError().databaseText();
    return Fault::CannotOpen;
  }
  {
    QSqlQuery check(db);
    if (!check.exec("PRAGMA quick_check")) return FaultOfError(check.lastError(), cutShort, reason);
    while (check.next()) {
      const QString line = check.value(0).toString();
      if (line != "ok") {
        *reason = line;
        return cutShort ? Fault::Truncated : Fault::Damaged;
      }
    }
  }
  QStringList tables;
  {
    QSqlQuery list(db);
    if (!list.exec("select name from sqlite_master where type = 'table' and name not like 'sqlite_%'"))
      return FaultOfError(list.lastError(), cutShort, reason);
    while (list.next()) tables << list.value(0).toString();
  }
  if (tables.isEmpty()) {
    *needsTable = true;
    return Fault::None;
  }
  if (!tables.contains("printList")) return Fault::Foreign;
  QStringList columns;
  {
    QSqlQuery info(db);
    if (!info.exec("PRAGMA table_info(printList)")) return FaultOfError(info.lastError(), cutShort, reason);
    while (info.next()) columns << info.value(1).toString();
  }
  QStringList expected;
  for (const char* name : kColumnNames) expected << QString::fromUtf8(name);
  return columns == expected ? Fault::None : Fault::Foreign;
}

// The history is off for this run: the operator is told once what is
// wrong with which file, the log says so, and the page gets an empty table
// in memory so that it works without the file.
void TurnHistoryOff(QSqlDatabase& db, const QString& file, Fault fault, const QString& reason) {
  const FaultText* text = nullptr;
  for (const FaultText& t : kFaultTexts)
    if (t.fault == fault) text = &t;
  QString what = QCoreApplication::translate("printRecords", text->source);
  if (what.contains("%1")) what = what.arg(reason);
  const QString message =
      QCoreApplication::translate("printRecords",
                                  "打印记录文件 %1 %2。\n该文件保持原样。本次运行的打印记录不存入该文件，"
                                  "而是逐条写入程序日志 %3。")
          .arg(file, what, QString::fromStdString(LogFilePath()));
  LogPrintf("print history: %s %s%s; the file is kept as it is, the history is off for this run\n",
            file.toUtf8().toStdString(), text->log,
            reason.isEmpty() ? std::string() : " (" + reason.toUtf8().toStdString() + ")");
  {
    std::lock_guard<std::mutex> guard(g_stateMutex);
    g_offFile = file;
    g_problem = message;
  }
  db.close();
  db.setDatabaseName(":memory:");
  if (db.open()) {
    QSqlQuery create(db);
    create.exec(QString::fromUtf8(kPrintHistoryCreateTable));
  }
}

}  // namespace

bool OpenPrintHistoryDb() {
  const QString file = CurrentFile();
  QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
  if (!db.isValid()) db = QSqlDatabase::addDatabase("QSQLITE");
  if (db.isOpen() && db.databaseName() != file) db.close();
  if (!db.isOpen()) {
    db.setDatabaseName(file);
    db.setConnectOptions(ConnectOptions());
    db.open();
  }
  {
    std::lock_guard<std::mutex> guard(g_stateMutex);
    g_offFile.clear();
    g_problem.clear();
    g_locked = false;
  }
  bool needsTable = false;
  QString reason;
  const Fault fault = CheckDatabase(db, file, &needsTable, &reason);
  if (fault == Fault::Locked) {
    // Another program holds the file past the wait: the program goes on,
    // and the page reads the table when it is next shown.
    LogPrintf("print history: %s is locked by another program; the history page reads it when next shown\n",
              file.toUtf8().toStdString());
    std::lock_guard<std::mutex> guard(g_stateMutex);
    g_locked = true;
    return true;
  }
  if (fault != Fault::None) {
    TurnHistoryOff(db, file, fault, reason);
    return false;
  }
  UseWriteAheadLog(db);
  if (needsTable) {
    QSqlQuery create(db);
    create.exec(QString::fromUtf8(kPrintHistoryCreateTable));
  }
  return db.isOpen();
}

QString PrintHistoryProblem() {
  std::lock_guard<std::mutex> guard(g_stateMutex);
  return g_problem;
}

bool PrintHistoryWasLocked() {
  std::lock_guard<std::mutex> guard(g_stateMutex);
  return g_locked;
}

int PrintHistoryBusyTimeoutMs() { return g_busyTimeoutMs.load(); }

void SetPrintHistoryBusyTimeoutForTests(int ms) { g_busyTimeoutMs.store(ms > 0 ? ms : kBusyTimeoutMs); }

bool InsertPrintRecord(const QStringList& row) {
  if (row.size() != kColumns) {
    LogLostRow(QStringLiteral("%1 values for %2 columns").arg(row.size()).arg(kColumns), row);
    return false;
  }
  const QString file = CurrentFile();
  if (HistoryOffFor(file)) {
    LogLostRow(QStringLiteral("the history is off for this run"), row);
    return false;
  }
  QSqlDatabase db = ThisThreadsConnection(file);
  if (!db.isOpen()) return RowNotStored(file, db.lastError().text(), row);
  // Values are bound, never pasted into the statement: a path may hold
  // quotes.
  QSqlQuery insert(db);
  if (!insert.prepare("INSERT INTO printList VALUES(?, ?, ?, ?, ?, ?, ?)"))
    return RowNotStored(file, insert.lastError().text(), row);  // the file locked or its table gone
  for (const QString& value : row) insert.addBindValue(value);
  if (!insert.exec()) return RowNotStored(file, insert.lastError().text(), row);
  return true;
}

bool UpdatePrintRecordCopies(const QString& printTime, const QString& copies) {
  const QString file = CurrentFile();
  auto lost = [&](const QString& why) {
    LogPrintf("print history row not updated: %s: %s | copies %s\n", why.toUtf8().toStdString(),
              printTime.toUtf8().toStdString(), copies.toUtf8().toStdString());
    return false;
  };
  auto refused = [&](const QString& why) {
    TellWriteFailure(WriteNoticeKind::History, file, why);
    return lost(why);
  };
  if (HistoryOffFor(file)) return lost(QStringLiteral("the history is off for this run"));
  QSqlDatabase db = ThisThreadsConnection(file);
  if (!db.isOpen()) return refused(db.lastError().text());
  QSqlQuery update(db);
  if (!update.prepare("update printList set 已印份数 = ? where 打印时间 = ?")) return refused(update.lastError().text());
  update.addBindValue(copies);
  update.addBindValue(printTime);
  if (!update.exec()) return refused(update.lastError().text());
  if (update.numRowsAffected() != 1) return lost(QStringLiteral("no row of that print time"));
  return true;
}

bool DeletePrintRecord(const QString& printTime) {
  QSqlQuery remove(QSqlDatabase::database());
  remove.prepare("delete from printList where 打印时间 = ?");
  remove.addBindValue(printTime);
  return remove.exec();
}

void ClosePrintHistoryDb() {
  QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
  if (!db.isValid() || !db.isOpen()) return;
  {
    // Every row into the file itself, so that it needs no -wal beside it.
    QSqlQuery checkpoint(db);
    if (!checkpoint.exec("PRAGMA wal_checkpoint(TRUNCATE)"))
      LogPrintf("print history: the rows could not all be moved into the file (%s)\n",
                checkpoint.lastError().text().toUtf8().toStdString());
  }
  db.close();
}
