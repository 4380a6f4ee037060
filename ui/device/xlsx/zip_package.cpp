#include "ui/device/xlsx/zip_package.h"

#include <QFile>
#include <unzip.h>

namespace QXlsx {

namespace {
// unzLocateFile's code for a name compared without regard to case.
constexpr int kCaseInsensitive = 2;
constexpr int kChunk = 64 * 1024;
}  // namespace

ZipPackage::ZipPackage(const QString& fileName) {
  if (!fileName.isEmpty()) zip_ = unzOpen64(QFile::encodeName(fileName).constData());
}

ZipPackage::~ZipPackage() {
  if (zip_) unzClose(static_cast<unzFile>(zip_));
}

ZipPackage::Result ZipPackage::read(const QString& partName, QByteArray* bytes) const {
  bytes->clear();
  auto* zip = static_cast<unzFile>(zip_);
  if (!zip) return Result::Missing;
  if (unzLocateFile(zip, partName.toUtf8().constData(), kCaseInsensitive) != UNZ_OK)
    return Result::Missing;
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return Result::Refused;
  // The stored size is only a first check; the read below counts what
  // actually comes out.
  if (info.uncompressed_size > quint64(kMaxPartBytes)) return Result::Refused;
  if (unzOpenCurrentFile(zip) != UNZ_OK) return Result::Refused;
  bytes->reserve(int(info.uncompressed_size));
  char chunk[kChunk];
  bool ok = true;
  for (;;) {
    const int got = unzReadCurrentFile(zip, chunk, kChunk);
    if (got == 0) break;
    if (got < 0 || bytes->size() + qint64(got) > kMaxPartBytes) {
      ok = false;
      break;
    }
    bytes->append(chunk, got);
  }
  // Closing after the whole part was read checks its CRC.
  if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
  if (!ok) {
    bytes->clear();
    return Result::Refused;
  }
  return Result::Read;
}

}  // namespace QXlsx
