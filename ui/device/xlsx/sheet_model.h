// One worksheet as a Qt table model: cells from A1 to the last used row
// and column with their fonts, colours and alignment, spreadsheet headers
// (column letters, row numbers), and edits written back into the sheet.
#pragma once
#include <QAbstractTableModel>
#include <memory>

namespace QXlsx {

class Worksheet;
struct SheetModelPrivate;

class SheetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // The sheet must outlive the model; the model never deletes it.
  explicit SheetModel(Worksheet* sheet, QObject* parent = nullptr);
  ~SheetModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  Worksheet* sheet() const;

 private:
  std::unique_ptr<SheetModelPrivate> d;
};

}  // namespace QXlsx
