// An xlsx workbook read into memory: its sheets in workbook order, the
// worksheets with their cells, values and formats. A file that is
// missing, not a workbook, or refused (a part too large or with a DTD)
// gives a document without sheets; a part that breaks off keeps what was
// read before the break.
#pragma once
#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

#include "ui/device/xlsx/worksheet.h"

namespace QXlsx {

class Document : public QObject {
  Q_OBJECT
 public:
  explicit Document(const QString& xlsxName, QObject* parent = nullptr);
  ~Document() override;

  // Sheet names in workbook order.
  QStringList sheetNames() const;
  // The sheet of that name, or null.
  AbstractSheet* sheet(const QString& sheetName) const;

 private:
  std::vector<std::unique_ptr<AbstractSheet>> sheets_;
};

}  // namespace QXlsx
