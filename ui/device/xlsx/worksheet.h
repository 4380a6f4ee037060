// The sheets of a workbook: worksheets hold cells; chart sheets hold a
// chart, which this reader does not read.
#pragma once
#include <QString>
#include <QVariant>
#include <unordered_map>

#include "ui/device/xlsx/cell.h"

namespace QXlsx {

class AbstractSheet {
 public:
  enum SheetType { ST_WorkSheet, ST_ChartSheet };
  virtual ~AbstractSheet();
  AbstractSheet(const AbstractSheet&) = delete;
  AbstractSheet& operator=(const AbstractSheet&) = delete;

  QString sheetName() const { return name_; }
  SheetType sheetType() const { return type_; }

 protected:
  AbstractSheet(const QString& name, SheetType type);

 private:
  QString name_;
  SheetType type_;
};

class Worksheet final : public AbstractSheet {
 public:
  // `date1904`: the workbook counts days from 1904 rather than 1900.
  explicit Worksheet(const QString& name, bool date1904 = false);

  // The rectangle from the first to the last row and column that hold a
  // cell; invalid when the sheet has none.
  CellRange dimension() const;
  // The cell at a 1-based position, or null where there is none.
  const Cell* cellAt(int row, int column) const;
  // The cell's value with dates and times as such; invalid where there is
  // no cell.
  QVariant read(int row, int column) const;
  // Puts a value (a number, text, boolean, date or time; null for an
  // empty cell) with a format into the cell; false outside the limits.
  bool write(int row, int column, const QVariant& value, const Format& format = Format());
  // Stores a cell as a workbook file has it (the reader's way in); false
  // outside the limits.
  bool setCell(int row, int column, const Cell& cell);

  bool date1904() const { return date1904_; }

 private:
  static quint64 Key(int row, int column) { return (quint64(row) << 16) | quint64(column); }

  std::unordered_map<quint64, Cell> cells_;
  bool date1904_;
  int firstRow_ = 0, firstColumn_ = 0, lastRow_ = 0, lastColumn_ = 0;
};

class Chartsheet final : public AbstractSheet {
 public:
  explicit Chartsheet(const QString& name);
};

}  // namespace QXlsx
