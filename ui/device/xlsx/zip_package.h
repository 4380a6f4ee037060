// Reads the parts of a zip package (an xlsx file) into memory, one part at
// a time and never onto the disk. Each part is capped: a workbook is
// outside input, and a few kilobytes of deflated data can inflate to
// gigabytes.
#pragma once
#include <QByteArray>
#include <QString>

namespace QXlsx {

// The largest part that is inflated (64 MiB).
constexpr qint64 kMaxPartBytes = qint64(64) << 20;

class ZipPackage {
 public:
  explicit ZipPackage(const QString& fileName);
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  // False when the file is missing or not a zip archive.
  bool isOpen() const { return zip_ != nullptr; }

  enum class Result {
    Read,
    Missing,  // no part of that name
    Refused,  // larger than the cap, damaged, or failing its checksum
  };
  // Reads the part of that name (case-insensitive, as package part names
  // are) into `bytes`.
  Result read(const QString& partName, QByteArray* bytes) const;

 private:
  void* zip_ = nullptr;
};

}  // namespace QXlsx
