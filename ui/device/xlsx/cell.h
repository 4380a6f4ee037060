// A worksheet cell and a rectangle of cells, with the sheet's limits and
// the A1-style references that name cells.
#pragma once
#include <QString>
#include <QStringView>
#include <QVariant>

#include "ui/device/xlsx/format.h"

namespace QXlsx {

// A worksheet has rows 1..kMaxRows and columns 1..kMaxColumns.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// Column letters of a 1-based column number: 1 "A", 26 "Z", 27 "AA",
// 703 "AAA"; empty below 1.
QString ColumnLetters(int column);
// Reads an A1-style reference ("B3", letters in either case, no "$") into
// 1-based row and column; false for anything else or outside the limits.
bool ParseCellReference(QStringView ref, int* row, int* column);

// A dates-and-times value of a serial number: a QTime below 1, a QDate
// for whole days, else a QDateTime. Invalid for a number that names no
// day (negative, past 9999, or 60 in the 1900 system, which counts a
// 29 February 1900 that never was).
QVariant SerialToDateTime(double serial, bool date1904);

class CellRange {
 public:
  CellRange() = default;
  CellRange(int firstRow, int firstColumn, int lastRow, int lastColumn);
  // An empty range (no cells) is invalid and counts 0 rows and columns.
  bool isValid() const;
  int firstRow() const { return firstRow_; }
  int firstColumn() const { return firstColumn_; }
  int lastRow() const { return lastRow_; }
  int lastColumn() const { return lastColumn_; }
  int rowCount() const { return isValid() ? lastRow_ - firstRow_ + 1 : 0; }
  int columnCount() const { return isValid() ? lastColumn_ - firstColumn_ + 1 : 0; }

 private:
  int firstRow_ = 0;
  int firstColumn_ = 0;
  int lastRow_ = 0;
  int lastColumn_ = 0;
};

class Cell {
 public:
  enum CellType {
    BooleanType,
    NumberType,
    ErrorType,
    SharedStringType,
    StringType,  // a text, or a formula's text result
    InlineStringType,
  };

  Cell(const QVariant& value, CellType type, const Format& format, bool date1904);

  CellType cellType() const { return type_; }
  // The value as stored: a number, a text, a boolean, an error text (such
  // as "#N/A"), for a formula its last result; invalid for an empty cell.
  QVariant value() const { return value_; }
  Format format() const { return format_; }
  // True for a date or time: a number in a date format that names a day,
  // or a date or time written in.
  bool isDateTime() const;
  // The date or time (invalid when isDateTime() is false).
  QVariant dateTime() const;

 private:
  QVariant value_;
  Format format_;
  CellType type_;
  bool date1904_;
};

}  // namespace QXlsx
