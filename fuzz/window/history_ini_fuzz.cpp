// The print list's ./printHistory2H.ini and the file chooser's
// ./OPENHISTORY.ini as an editor or a crash may leave them. The main
// window reads "printList" at start-up and writes the list back when it
// closes; the chooser writes "openFilesRecoder" over whatever the file
// holds. Input: which file, a list of texts (split at NUL bytes) for the
// chooser's write, then the file.
//  - the list read from any file is written back and reads the same;
//  - the chooser's list reads back after its write, whatever was there.
#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringList>

#include "app/ini_list_file.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/window_support.h"

namespace {
const char kPrintList[] = "./printHistory2H.ini";
const char kOpenHistory[] = "./OPENHISTORY.ini";

// The store's own write of the list into a fresh file gives the writer's text.
void CheckTheStoreWritesTheSame(const QString& key, const QStringList& values) {
  const QString path = "./store-" + key + ".ini";
  QFile::remove(path);
  {
    QSettings store(path, QSettings::IniFormat);
    store.setValue(key, values);
  }
  fuzz::Check(fuzz::ReadWorkFile(path) == IniStringListText(key, values), "the text is the store's");
}
}  // namespace

LUMORA_FUZZ_TARGET(history_ini)(const uint8_t* data, size_t size) {
  fuzz::EnsureApplication();
  fuzz::Input in(data, size);
  const uint8_t mode = in.U8();
  const uint8_t listLength = in.U8();
  const std::vector<uint8_t> listBytes = in.Bytes(listLength);
  const std::vector<uint8_t> file = in.Rest();

  fuzz::ScratchFolder folder;
  const QByteArray text(reinterpret_cast<const char*>(file.data()), static_cast<int>(file.size()));
  if (mode & 1) {
    fuzz::WriteWorkFile(kPrintList, text);
    QStringList paths;
    {
      QSettings store(kPrintList, QSettings::IniFormat);
      paths = store.value("printList").toStringList();
    }
    fuzz::Check(WriteIniStringList(kPrintList, "printList", paths), "the print list is written");
    QSettings store(kPrintList, QSettings::IniFormat);
    fuzz::Check(store.value("printList").toStringList() == paths, "the print list reads back");
    CheckTheStoreWritesTheSame("printList", paths);
  } else {
    fuzz::WriteWorkFile(kOpenHistory, text);
    QStringList folders;
    for (const QString& part : QString::fromUtf8(reinterpret_cast<const char*>(listBytes.data()),
                                                 static_cast<int>(listBytes.size()))
                                   .split(QChar(0)))
      folders << part;
    if (mode & 2) folders.clear();
    fuzz::Check(WriteIniStringList(kOpenHistory, "openFilesRecoder", folders), "the folders are written");
    QSettings history(kOpenHistory, QSettings::IniFormat);
    const QStringList back = history.value("openFilesRecoder").toStringList();
    // The store reads a list of one empty text as an empty list.
    fuzz::Check(back == folders || (folders == QStringList{QString()} && back.isEmpty()),
                "the opened folders read back");
    CheckTheStoreWritesTheSame("openFilesRecoder", folders);
  }
  return 0;
}
