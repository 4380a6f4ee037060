/*
 * JSON file helpers: ReadWholeFile tells a missing file from an unreadable one, ParseJsonObject
 * yields the top-level object, IndentedJson lays an object out again, and ReplaceFileAtomically
 * writes the bytes back.
 */
#include "app/json_file.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include "platform/checked_write.h"

FileReadResult ReadWholeFile(const QString& path, QByteArray* bytes) {
  QFile file(path);
  // Missing is decided before open, so a caller can create the file instead of treating it as
  // broken.
  if (!file.exists()) return FileReadResult::Missing;
  if (!file.open(QIODevice::ReadOnly)) return FileReadResult::Failed;
  *bytes = file.readAll();
  // A read error after open counts as Failed even though bytes may already hold part of the file.
  if (file.error() != QFileDevice::NoError) return FileReadResult::Failed;
  return FileReadResult::Read;
}

QJsonObject ParseJsonObject(const QByteArray& bytes, bool* isObject) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  const bool ok = error.error == QJsonParseError::NoError && doc.isObject();
  if (isObject) *isObject = ok;
  return ok ? doc.object() : QJsonObject();
}

QByteArray IndentedJson(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

bool ReplaceFileAtomically(const QString& path, const QByteArray& bytes, std::string* error) {
  const QFileInfo info(path);
  // A read-only file stays as it is (also for a process that could write it anyway).
  if (info.exists() && (!info.isFile() || !(info.permissions() & QFileDevice::WriteOwner))) {
    if (error) *error = info.isFile() ? "the file is read-only" : "not a file";
    return false;
  }
  return platform::WriteFileAtomically(path, bytes, error);
}
