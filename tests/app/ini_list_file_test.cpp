// The print list's and the chooser's INI files: the bytes Qt's INI settings
// store writes for a string list (the readers are that store), written
// out here as the store writes them, and read back by the store.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <string>

#include "app/ini_list_file.h"
#include "tests/support/test_env.h"

namespace {

struct ListCase {
  const char* name;
  QStringList values;
  const char* text;  // the file
};

QStringList Values(std::initializer_list<const char*> utf8) {
  QStringList list;
  for (const char* v : utf8) list << QString::fromUtf8(v);
  return list;
}

class IniList : public ::testing::TestWithParam<ListCase> {};

TEST_P(IniList, IsTheTextTheStoreWritesAndReadsBack) {
  const ListCase& c = GetParam();
  const QByteArray text = IniStringListText("printList", c.values);
  EXPECT_EQ(text.toStdString(), c.text);

  // The store itself, on a fresh file, writes the same bytes...
  const QString storePath = QString::fromStdString(testenv::TempDir() + "/store.ini");
  {
    QSettings store(storePath, QSettings::IniFormat);
    store.setValue("printList", c.values);
  }
  QFile stored(storePath);
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  EXPECT_EQ(stored.readAll().toStdString(), c.text);

  // ...and reads ours back as the list.
  const QString ours = QString::fromStdString(testenv::TempDir() + "/printHistory2H.ini");
  ASSERT_TRUE(WriteIniStringList(ours, "printList", c.values));
  QSettings store(ours, QSettings::IniFormat);
  const QStringList back = store.value("printList").toStringList();
  // An empty list and a list of one empty text read back alike in the store.
  if (!(c.values.size() == 1 && c.values[0].isEmpty())) {
    EXPECT_EQ(back, c.values);
  }
}

QString WithNul() { return QString(QChar(0)) + "12"; }

INSTANTIATE_TEST_SUITE_P(
    Cases, IniList,
    ::testing::Values(
        ListCase{"Empty", {}, "[General]\nprintList=@Invalid()\n"},
        ListCase{"OneEmptyText", Values({""}), "[General]\nprintList=\n"},
        ListCase{"One", Values({"/jobs/a.prn"}), "[General]\nprintList=/jobs/a.prn\n"},
        ListCase{"Two", Values({"/jobs/a.prn", "/jobs/b b.prn"}), "[General]\nprintList=/jobs/a.prn, /jobs/b b.prn\n"},
        ListCase{"Marks", Values({"@x", "a,b", " lead", "trail ", "q\"uo\\te", "x=y;z", "@", ","}),
                 "[General]\nprintList=@@x, \"a,b\", \" lead\", \"trail \", q\\\"uo\\\\te, \"x=y;z\", @@, \",\"\n"},
        ListCase{"BeyondAscii", Values({"中文/路径.prn", "é1", "a\tb\n", "\x01" "f", "😀a"}),
                 "[General]\nprintList=\\x4e2d\\x6587/\\x8def\\x5f84.prn, \\xe9\\x31, a\\tb\\n, \\x1\\x66, "
                 "\\xd83d\\xde00\\x61\n"},
        ListCase{"Nul", QStringList{WithNul()}, "[General]\nprintList=@String(\\0\\x31\\x32)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
