// Another program that uses the print history file: it takes SQLite's
// exclusive lock on the file given, writes "locked" to standard output once
// it holds it, and keeps it until its standard input closes, or for the
// milliseconds given after the file.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2 && argc != 3) return 2;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "holder");
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    if (!db.open()) return 3;
    QSqlQuery lock(db);
    if (!lock.exec("BEGIN EXCLUSIVE")) return 4;
    std::puts("locked");
    std::fflush(stdout);
    if (argc == 3) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
      lock.exec("ROLLBACK");
    }
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    if (argc == 2) lock.exec("ROLLBACK");
    db.close();
  }
  QSqlDatabase::removeDatabase("holder");
  return 0;
}
