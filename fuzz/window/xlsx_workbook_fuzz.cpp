// xlsx workbooks (the error-code table the device window shows). Input: a
// mode byte, then either a whole file (the zip layer's own checks) or
// parts as "name NUL text NUL ..." that the target stores uncompressed in
// a zip, so that inputs reach the XML readers of the workbook, the shared
// texts, the styles and the worksheets.
//  - any file gives a document, whose sheets are named as listed;
//  - a worksheet's cells all lie within its dimension, and the table
//    model shows exactly the rows and columns from A1 to its end.
#include <QByteArray>
#include <QFile>
#include <QModelIndex>
#include <QStringList>
#include <zip.h>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/window_support.h"
#include "ui/device/xlsx/document.h"
#include "ui/device/xlsx/sheet_model.h"
#include "ui/device/xlsx/worksheet.h"

namespace {

const char kBook[] = "book.xlsx";

void WriteStoredZip(const QList<QByteArray>& fields) {
  zipFile zip = zipOpen64(kBook, APPEND_STATUS_CREATE);
  fuzz::Check(zip != nullptr, "the zip file is made");
  for (int i = 0; i + 1 < fields.size(); i += 2) {
    zip_fileinfo info{};
    const QByteArray& body = fields[i + 1];
    if (zipOpenNewFileInZip64(zip, fields[i].constData(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0) !=
        ZIP_OK)
      continue;  // a name minizip will not store
    zipWriteInFileInZip(zip, body.constData(), static_cast<unsigned>(body.size()));
    zipCloseFileInZip(zip);
  }
  fuzz::Check(zipClose(zip, nullptr) == ZIP_OK, "the zip file is closed");
}

void CheckSheet(QXlsx::Worksheet* sheet) {
  const QXlsx::CellRange range = sheet->dimension();
  QXlsx::SheetModel model(sheet);
  fuzz::Check(model.rowCount() == (range.isValid() ? range.lastRow() : 0), "rows from A1 to the last");
  fuzz::Check(model.columnCount() == (range.isValid() ? range.lastColumn() : 0), "columns from A1 to the last");
  if (!range.isValid()) {
    fuzz::Check(sheet->cellAt(1, 1) == nullptr, "an empty sheet has no cell");
    return;
  }
  fuzz::Check(range.firstRow() >= 1 && range.lastRow() <= QXlsx::kMaxRows && range.firstColumn() >= 1 &&
                  range.lastColumn() <= QXlsx::kMaxColumns,
              "the dimension lies within the sheet's limits");
  fuzz::Check(sheet->cellAt(range.lastRow() + 1, range.firstColumn()) == nullptr &&
                  sheet->cellAt(range.firstRow(), range.lastColumn() + 1) == nullptr,
              "no cell past the dimension");
  // The first cells of the used rectangle, every role the view asks for.
  static const int kRoles[] = {Qt::DisplayRole,       Qt::EditRole,      Qt::FontRole,
                               Qt::TextAlignmentRole, Qt::BackgroundRole, Qt::ForegroundRole};
  int budget = 512;
  for (int r = range.firstRow(); r <= range.lastRow() && budget > 0; ++r) {
    for (int c = range.firstColumn(); c <= range.lastColumn() && budget > 0; ++c, --budget) {
      const QModelIndex index = model.index(r - 1, c - 1);
      fuzz::Check(index.isValid(), "a used cell has an index");
      const bool hasCell = sheet->cellAt(r, c) != nullptr;
      fuzz::Check(sheet->read(r, c).isValid() || !hasCell || sheet->cellAt(r, c)->value().isNull(),
                  "a cell's value reads");
      for (const int role : kRoles) (void)model.data(index, role);
    }
  }
  (void)model.headerData(range.lastColumn() - 1, Qt::Horizontal);
  (void)model.headerData(range.lastRow() - 1, Qt::Vertical);
}

}  // namespace

LUMORA_FUZZ_TARGET(xlsx_workbook)(const uint8_t* data, size_t size) {
  fuzz::EnsureApplication();
  fuzz::Input in(data, size);
  const uint8_t mode = in.U8();
  const std::vector<uint8_t> rest = in.Rest();
  const QByteArray bytes(reinterpret_cast<const char*>(rest.data()), static_cast<int>(rest.size()));

  fuzz::ScratchFolder folder;
  if (mode & 1)
    fuzz::WriteWorkFile(kBook, bytes);
  else
    WriteStoredZip(bytes.split('\0'));

  const QXlsx::Document document(kBook);
  const QStringList names = document.sheetNames();
  for (const QString& name : names) {
    QXlsx::AbstractSheet* sheet = document.sheet(name);
    fuzz::Check(sheet != nullptr && sheet->sheetName() == name, "a listed sheet is there by its name");
    if (sheet->sheetType() == QXlsx::AbstractSheet::ST_WorkSheet) CheckSheet(static_cast<QXlsx::Worksheet*>(sheet));
  }
  return 0;
}
