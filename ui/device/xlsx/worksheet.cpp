/*
 * Worksheet stores its cells in a hash map keyed by row and column packed into one integer, and
 * keeps the rectangle of used cells, which each setCell widens. write turns a QVariant into a
 * typed Cell and passes it to setCell, which checks the limits and inserts; cellAt and read look
 * cells up.
 */
#include "ui/device/xlsx/worksheet.h"

#include <algorithm>

namespace QXlsx {

AbstractSheet::AbstractSheet(const QString& name, SheetType type) : name_(name), type_(type) {}
AbstractSheet::~AbstractSheet() = default;

Chartsheet::Chartsheet(const QString& name) : AbstractSheet(name, ST_ChartSheet) {}

Worksheet::Worksheet(const QString& name, bool date1904)
    : AbstractSheet(name, ST_WorkSheet), date1904_(date1904) {}

CellRange Worksheet::dimension() const {
  if (cells_.empty()) return {};
  return CellRange(firstRow_, firstColumn_, lastRow_, lastColumn_);
}

const Cell* Worksheet::cellAt(int row, int column) const {
  if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns) return nullptr;
  // Key(3, 2) is 3 << 16 | 2, which is 196610.
  const auto it = cells_.find(Key(row, column));
  return it == cells_.end() ? nullptr : &it->second;
}

QVariant Worksheet::read(int row, int column) const {
  const Cell* cell = cellAt(row, column);
  if (!cell) return {};
  const QVariant date = cell->dateTime();
  return date.isValid() ? date : cell->value();
}

// Null, date and time values are kept as given with the number type, and bool gets the boolean
// type. Integer and floating types are stored as double, so int 7 becomes 7.0. Anything else, such
// as a QString, is stored as its toString text.
bool Worksheet::write(int row, int column, const QVariant& value, const Format& format) {
  Cell::CellType type = Cell::NumberType;
  QVariant stored = value;
  switch (value.userType()) {
    case QMetaType::UnknownType:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
      break;
    case QMetaType::Bool:
      type = Cell::BooleanType;
      break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
      stored = value.toDouble();
      break;
    default:
      type = Cell::StringType;
      stored = value.toString();
      break;
  }
  return setCell(row, column, Cell(stored, type, format, date1904_));
}

bool Worksheet::setCell(int row, int column, const Cell& cell) {
  if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns) return false;
  cells_.insert_or_assign(Key(row, column), cell);
  // A size of one means this is the only cell, so the bounds start from it rather than from the
  // zeros they hold while the sheet is empty.
  if (cells_.size() == 1) {
    firstRow_ = lastRow_ = row;
    firstColumn_ = lastColumn_ = column;
  } else {
    firstRow_ = std::min(firstRow_, row);
    lastRow_ = std::max(lastRow_, row);
    firstColumn_ = std::min(firstColumn_, column);
    lastColumn_ = std::max(lastColumn_, column);
  }
  return true;
}

}  // namespace QXlsx
