// The print list (./printHistory2H.ini, "printList") and the file
// chooser's folders (./OPENHISTORY.ini, "openFilesRecoder") are INI files
// as Qt's settings store reads and writes them: one string list under a
// key of the general section. They are read with QSettings; they are
// written here, in the text that store writes, through the checked write
// (the store's own save reports success after a write that failed).
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>

// The whole file QSettings (INI format, no codec) writes for `values` under
// `key` of the general section. `key` is a plain name (letters, digits, '_').
QByteArray IniStringListText(const QString& key, const QStringList& values);

// Replaces the file with that text; false (logged, the old file as it was,
// `error` the reason when given) when the write fails. Other keys the file
// held are not kept: these files hold one key each.
bool WriteIniStringList(const QString& path, const QString& key, const QStringList& values,
                        std::string* error = nullptr);
