// Whole-file reads and atomic replacement for the program's small JSON
// files (the settings file, the help-text files).
#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <string>

enum class FileReadResult { Missing, Read, Failed };

// Opens the file read-only and reads all of it.
FileReadResult ReadWholeFile(const QString& path, QByteArray* bytes);

// The top-level object of the text; `isObject` false when the text does
// not parse or is not an object (the object is then empty).
QJsonObject ParseJsonObject(const QByteArray& bytes, bool* isObject = nullptr);

// The layout of the program's JSON files: four spaces per level, members
// in ascending byte order of their keys, a line feed after the last brace.
QByteArray IndentedJson(const QJsonObject& object);

// Replaces the file whole through platform::WriteFileAtomically (false,
// logged, the old file unchanged, when the write fails). Refuses (false,
// nothing changed) when `path` exists without its owner's write bit.
// `error` (when given) receives the reason of a failure.
bool ReplaceFileAtomically(const QString& path, const QByteArray& bytes, std::string* error = nullptr);
