// The error-code table viewer: shows the workbook ./About/errCodeTable.xlsx
// (column headers in row 1) as a read-only table and narrows it down to
// the rows that contain a search text.
#pragma once
#include <QDialog>

class QTableWidget;

namespace Ui {
class TestExcel;
}

class TestExcel : public QDialog {
  Q_OBJECT
 public:
  explicit TestExcel(QWidget* parent = nullptr);
  ~TestExcel() override;

 private slots:
  void on_searchBtn_clicked();
  void on_revokeBtn_clicked();

 private:
  void LoadErrorTable();
  void FilterRows(QTableWidget* table, const QString& text);

  Ui::TestExcel* ui;
};
