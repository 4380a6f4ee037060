/*
 * SheetModel shows a Worksheet it does not own through Qt's model interface, adding one to each
 * 0-based model row and column to reach the sheet's 1-based cells. Its size comes from the sheet's
 * last used row and column. data turns a cell's value and Format into Qt roles, and setData writes
 * through Worksheet::write and then signals the change.
 */
#include "ui/device/xlsx/sheet_model.h"

#include <QBrush>

#include "ui/device/xlsx/worksheet.h"

namespace QXlsx {

struct SheetModelPrivate {
  Worksheet* sheet;
  SheetModel* q;
};

SheetModel::SheetModel(Worksheet* sheet, QObject* parent)
    : QAbstractTableModel(parent), d(new SheetModelPrivate{sheet, this}) {}

SheetModel::~SheetModel() = default;

Worksheet* SheetModel::sheet() const { return d->sheet; }

// Model rows and columns are 0-based; the sheet's are 1-based, so the
// last used row and column number are the counts from A1 on.
int SheetModel::rowCount(const QModelIndex&) const { return d->sheet->dimension().lastRow(); }

// A sheet whose last cell is C5 gives 5 rows and 3 columns, including the rows and columns before
// the first used one.
int SheetModel::columnCount(const QModelIndex&) const { return d->sheet->dimension().lastColumn(); }

// Every valid index is editable, also where no cell exists yet; setData then creates the cell.
Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

namespace {
// Only horizontal Left, HCenter, Right and Justify and vertical Top, VCenter and Bottom map to Qt
// flags; the others add no flag and leave that direction to the view. For example, HCenter with
// Bottom gives Qt::AlignHCenter | Qt::AlignBottom.
int Alignment(const Format& format) {
  int align = 0;
  switch (format.horizontalAlignment()) {
    case Format::AlignLeft: align |= Qt::AlignLeft; break;
    case Format::AlignHCenter: align |= Qt::AlignHCenter; break;
    case Format::AlignRight: align |= Qt::AlignRight; break;
    case Format::AlignHJustify: align |= Qt::AlignJustify; break;
    default: break;
  }
  switch (format.verticalAlignment()) {
    case Format::AlignTop: align |= Qt::AlignTop; break;
    case Format::AlignVCenter: align |= Qt::AlignVCenter; break;
    case Format::AlignBottom: align |= Qt::AlignBottom; break;
    default: break;
  }
  return align;
}
}  // namespace

QVariant SheetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // Index (0, 0) is cell A1 at (1, 1). Where no cell is stored, every role is empty.
  const Cell* cell = d->sheet->cellAt(index.row() + 1, index.column() + 1);
  if (!cell) return {};
  const QVariant read = d->sheet->read(index.row() + 1, index.column() + 1);
  const Format format = cell->format();
  switch (role) {
    case Qt::DisplayRole:
      return cell->isDateTime() ? read : cell->value();
    case Qt::EditRole:
      return read;
    case Qt::FontRole:
      return format.hasFontData() ? QVariant(format.font()) : QVariant();
    case Qt::TextAlignmentRole:
      return Alignment(format);
    case Qt::BackgroundRole:
      return format.patternBackgroundColor().isValid() ? QVariant(QBrush(format.patternBackgroundColor()))
                                                       : QVariant();
    case Qt::ForegroundRole:
      return format.fontColor().isValid() ? QVariant(QBrush(format.fontColor())) : QVariant();
    default:
      return {};
  }
}

// Writes with an empty format. The cell it wrote is announced, so a view
// on the model shows the new value rather than the one it had drawn.
bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  // The empty Format replaces the cell's font, colours and alignment. Outside the sheet's limits
  // nothing is written and no signal is sent.
  if (!d->sheet->write(index.row() + 1, index.column() + 1, value, Format())) return false;
  emit dataChanged(index, index);
  return true;
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return ColumnLetters(section + 1);
  return section + 1;
}

}  // namespace QXlsx
