// What form tests read back from a built form: a combo box's items and the
// cell a widget, nested layout or layout item takes in a grid.
#pragma once
#include <QComboBox>
#include <QGridLayout>
#include <QLayoutItem>
#include <QStringList>
#include <ostream>

namespace testgui {

inline QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

struct Cell {
  int row = -1, column = -1, rows = 0, columns = 0;
  bool operator==(const Cell& o) const {
    return row == o.row && column == o.column && rows == o.rows && columns == o.columns;
  }
};
inline std::ostream& operator<<(std::ostream& os, const Cell& c) {
  return os << "(" << c.row << ", " << c.column << ") span " << c.rows << "x" << c.columns;
}

// Where a widget, a nested layout or a layout item sits in a grid; row -1
// when it is not there.
inline Cell CellOf(QGridLayout* grid, const void* what) {
  for (int i = 0; i < grid->count(); ++i) {
    QLayoutItem* item = grid->itemAt(i);
    if (static_cast<const void*>(item->widget()) != what && static_cast<const void*>(item->layout()) != what &&
        static_cast<const void*>(item) != what)
      continue;
    Cell c;
    grid->getItemPosition(i, &c.row, &c.column, &c.rows, &c.columns);
    return c;
  }
  return {};
}
inline Cell One(int row, int column) { return {row, column, 1, 1}; }

}  // namespace testgui
