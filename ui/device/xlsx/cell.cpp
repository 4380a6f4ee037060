/*
 * Converts between column numbers and A1-style references, turns spreadsheet serial numbers into
 * Qt dates and times, and lets a Cell report a date for either a stored date value or a number
 * whose format is a date format.
 */
#include "ui/device/xlsx/cell.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

namespace QXlsx {

QString ColumnLetters(int column) {
  QString letters;
  while (column > 0) {
    // Columns count in base 26 with no zero digit, so one is subtracted each step: 28 gives r 1
    // ("B"), then column 1 gives r 0 ("A"), so "AB".
    const int r = (column - 1) % 26;
    letters.prepend(QChar('A' + r));
    column = (column - 1) / 26;
  }
  return letters;
}

bool ParseCellReference(QStringView ref, int* row, int* column) {
  int i = 0;
  qint64 c = 0;
  // At most three letters (XFD) and seven digits (1048576): longer runs
  // are out of the sheet, and stopping early keeps the sums from overflowing.
  for (; i < ref.size() && i < 4; ++i) {
    const QChar ch = ref.at(i).toUpper();
    if (ch < 'A' || ch > 'Z') break;
    c = c * 26 + (ch.unicode() - 'A' + 1);
  }
  // Allowing a fourth letter in the loop is what lets a four-letter run be caught as too long
  // here.
  if (i == 0 || i > 3) return false;
  const int digitsStart = i;
  qint64 r = 0;
  for (; i < ref.size() && i - digitsStart < 8; ++i) {
    const QChar ch = ref.at(i);
    if (ch < '0' || ch > '9') return false;
    r = r * 10 + (ch.unicode() - '0');
  }
  // Stray characters after the digits, or an eighth digit in the run, leave i short of the end and
  // fail.
  if (i != ref.size() || i == digitsStart) return false;
  if (r < 1 || r > kMaxRows || c > kMaxColumns) return false;
  *row = int(r);
  *column = int(c);
  return true;
}

QVariant SerialToDateTime(double serial, bool date1904) {
  // 2958466 is 10000-01-01 in the 1900 system, past every date a cell can show.
  if (!std::isfinite(serial) || serial < 0 || serial >= 2958466) return {};
  constexpr qint64 kMsPerDay = 86400000;
  // Rounding to whole milliseconds first means the day and the time of day come from the same
  // rounded value.
  const qint64 ms = std::llround(serial * double(kMsPerDay));
  const qint64 days = ms / kMsPerDay;
  const int msOfDay = int(ms % kMsPerDay);
  const QTime time = QTime(0, 0).addMSecs(msOfDay);
  if (days == 0) return time;
  QDate date;
  if (date1904) {
    date = QDate(1904, 1, 1).addDays(days);
  } else if (days < 60) {
    // Example: serial 1.5 is 1900-01-01 12:00, and serial 61 (past the missing leap day) is
    // 1899-12-30 plus 61 days, 1900-03-01.
    date = QDate(1899, 12, 31).addDays(days);
  } else if (days == 60) {
    return {};
  } else {
    // Day 60 is the leap day 1900 did not have; later days count one less.
    date = QDate(1899, 12, 30).addDays(days);
  }
  if (msOfDay == 0) return date;
  return QDateTime(date, time);
}

CellRange::CellRange(int firstRow, int firstColumn, int lastRow, int lastColumn)
    : firstRow_(firstRow), firstColumn_(firstColumn), lastRow_(lastRow), lastColumn_(lastColumn) {}

bool CellRange::isValid() const {
  return firstRow_ >= 1 && firstColumn_ >= 1 && lastRow_ >= firstRow_ && lastColumn_ >= firstColumn_;
}

Cell::Cell(const QVariant& value, CellType type, const Format& format, bool date1904)
    : value_(value), format_(format), type_(type), date1904_(date1904) {}

namespace {
bool IsDateOrTime(const QVariant& v) {
  const int t = v.userType();
  return t == QMetaType::QDate || t == QMetaType::QTime || t == QMetaType::QDateTime;
}
}  // namespace

bool Cell::isDateTime() const { return dateTime().isValid(); }

QVariant Cell::dateTime() const {
  // A stored QDate, QTime or QDateTime passes through whatever the cell type or format.
  if (IsDateOrTime(value_)) return value_;
  if (type_ != NumberType || !format_.isDateTimeFormat() || !value_.isValid()) return {};
  return SerialToDateTime(value_.toDouble(), date1904_);
}

}  // namespace QXlsx
