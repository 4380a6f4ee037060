#include "ui/device/error_code_viewer.h"

#include <QDir>
#include <QHeaderView>
#include <algorithm>

#include "ui/device/xlsx/document.h"
#include "ui_test_excel.h"

namespace {
// A table widget keeps a slot for every position, so a sheet whose used
// range reaches far out (one cell at XFD1048576 is a legal workbook) is
// shown only as far as this many positions: an error-code table is a few
// hundred rows.
constexpr qint64 kMaxTablePositions = qint64(1) << 22;
}  // namespace

TestExcel::TestExcel(QWidget* parent) : QDialog(parent), ui(new Ui::TestExcel) {
  ui->setupUi(this);
  QHeaderView* header = ui->tableWidget->horizontalHeader();
  QFont font = header->font();
  font.setBold(true);
  header->setFont(font);
  header->setDefaultSectionSize(150);
  header->setStretchLastSection(true);
  ui->tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
  ui->tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LoadErrorTable();
}

TestExcel::~TestExcel() { delete ui; }

void TestExcel::on_searchBtn_clicked() { FilterRows(ui->tableWidget, ui->lineEdit->text()); }

void TestExcel::on_revokeBtn_clicked() {
  ui->lineEdit->clear();
  FilterRows(ui->tableWidget, QString());
}

// Every worksheet goes into the same table in turn: the last one sets the
// row and column counts, and each one overwrites the cells and header
// labels for which it has text. Rows and columns run from 1 to the last
// used ones, so a sheet that starts at B3 loses nothing.
void TestExcel::LoadErrorTable() {
  QTableWidget* table = ui->tableWidget;
  table->clear();
  const QXlsx::Document document(QDir::cleanPath(QDir::current().absoluteFilePath("./About/errCodeTable.xlsx")));
  for (const QString& name : document.sheetNames()) {
    const auto* sheet = dynamic_cast<const QXlsx::Worksheet*>(document.sheet(name));
    if (!sheet) continue;  // a chart sheet
    const QXlsx::CellRange range = sheet->dimension();
    const int columns = range.lastColumn();
    const int rows = int(std::min<qint64>(std::max(range.lastRow() - 1, 0),
                                          kMaxTablePositions / std::max(columns, 1)));
    table->setRowCount(rows);
    table->setColumnCount(columns);
    for (int row = 1; row <= rows + 1; ++row) {
      for (int column = 1; column <= columns; ++column) {
        const QString text = sheet->read(row, column).toString();
        if (text.isEmpty()) continue;
        // An empty header cell leaves its column with the numbered
        // default header rather than moving later labels left.
        if (row == 1)
          table->setHorizontalHeaderItem(column - 1, new QTableWidgetItem(text));
        else
          table->setItem(row - 2, column - 1, new QTableWidgetItem(text));
      }
    }
  }
}

// Shows the rows with an item that contains the text, case ignored (a
// plain substring, not a pattern); an empty text shows every row.
void TestExcel::FilterRows(QTableWidget* table, const QString& text) {
  const int rows = table->rowCount();
  if (text.isEmpty()) {
    for (int row = 0; row < rows; ++row) table->setRowHidden(row, false);
    return;
  }
  const QList<QTableWidgetItem*> found = table->findItems(text, Qt::MatchContains);
  for (int row = 0; row < rows; ++row) table->setRowHidden(row, true);
  for (const QTableWidgetItem* item : found) table->setRowHidden(item->row(), false);
}
