// The whole program started in a working folder whose disk is full: it
// starts, shows its window and closes, and every file the folder held is
// as it was, the settings file first of all (start-up would complete it,
// the close writes the print list back). Nothing half-written is left,
// the log (under the system root, which has room) names the failures, and
// the operator is told of each file once.
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "engine/settings/log.h"
#include "tests/e2e/support/program_run.h"
#include "tests/support/full_folder.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/printlist/print_history_db.h"
#include "ui/printlist/print_task_item.h"

namespace {
namespace fs = std::filesystem;

std::map<std::string, std::string> Files(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().filename() != ".filler")
      files[fs::relative(e.path(), dir).string()] = testenv::ReadFile(e.path().string());
  return files;
}

TEST(EndToEnd, AFullWorkingFolderKeepsEveryFileAsItWas) {
  testenv::FullFolder full(testenv::TempDir() + "/work");
  if (!full.mounted()) GTEST_SKIP() << full.skipReason();
  ASSERT_EQ(::chdir(full.path().c_str()), 0);
  testenv::WriteFile("language.ini", "[Config]\r\nLanguage=1\r\n");
  testenv::WriteFile("a.prn", e2e::JobFile(100, 8, 400, 4, 0xF));
  const std::string job = QDir::current().absoluteFilePath("a.prn").toStdString();
  testenv::WriteFile("printHistory2H.ini", "[General]\nprintList=" + job + "\n");

  e2e::Session session;
  std::map<std::string, std::string> before;
  session.beforeStart = [&] {
    // The print history as an earlier run left it: the program reads it
    // before its window shows.
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "e2e-history");
      db.setDatabaseName("PRINTHISTRY.db");
      ASSERT_TRUE(db.open());
      QSqlQuery create(db);
      ASSERT_TRUE(create.exec(QString::fromUtf8(kPrintHistoryCreateTable)));
      db.close();
    }
    QSqlDatabase::removeDatabase("e2e-history");
    // The settings file the run writes is in place (incomplete, so start-up
    // would complete it): now the disk fills.
    before = Files(full.path());
    ASSERT_TRUE(full.Fill());
  };
  const int code = e2e::RunProgram(session, [&](QApplication&, MainDlg& w, e2e::Session&) {
    // The print list came back from its file.
    ASSERT_EQ(e2e::Entries(w).size(), 1u);
    EXPECT_EQ(e2e::Entries(w)[0]->getFilePath(), job);
  });
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(before.count("LumoraSetting.json"));
  ASSERT_FALSE(before["LumoraSetting.json"].empty());

  full.Unfill();
  const std::map<std::string, std::string> after = Files(full.path());
  for (const auto& [name, bytes] : before) {
    ASSERT_TRUE(after.count(name)) << name << " is gone";
    EXPECT_EQ(after.at(name), bytes) << name << " changed";
  }
  for (const auto& [name, bytes] : after) {
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    if (!before.count(name)) ADD_FAILURE() << name << " appeared";
  }
  const std::string log = testenv::ReadFile(LogFilePath());
  EXPECT_NE(log.find("./LumoraSetting.json: No space left on device"), std::string::npos) << log;
  EXPECT_NE(log.find("./printHistory2H.ini: No space left on device"), std::string::npos) << log;
  // The operator hears of each file once, in the language chosen, though
  // the settings were written twice (at start and by the window).
  const QString folder = QString::fromStdString(full.path());
  const QStringList told = {
      "The settings could not be saved to the file:\n" + folder +
          "/LumoraSetting.json\n(No space left on device (write))\nThe file keeps its earlier version.",
      "The print list could not be saved to the file:\n" + folder +
          "/printHistory2H.ini\n(No space left on device (write))\nThe file keeps its earlier version; the next "
          "start shows the list it holds.",
  };
  EXPECT_EQ(session.boxes, told) << session.boxes.join("\n").toStdString();
}

}  // namespace
