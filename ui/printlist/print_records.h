// The print history page: the table printList of ./PRINTHISTRY.db, sorted
// by print time on a click of the first column's header, with a context
// menu to put a file back into the print list, delete one record, reload
// the table or clear it. GUI thread only.
#pragma once
#include <QPoint>
#include <QVariant>
#include <QWidget>

class QAction;
class QMenu;
class QSqlTableModel;

namespace Ui {
class printRecords;
}

class printRecords : public QWidget {
  Q_OBJECT

 public:
  explicit printRecords(QWidget* parent = nullptr);
  ~printRecords() override;
  printRecords(const printRecords&) = delete;
  printRecords& operator=(const printRecords&) = delete;

  // Selects the table again; a failure shows the error box.
  void refreshRecords();

 signals:
  // The file path of the row chosen with Restore.
  void onRestoreFileToMainBoard(QString file);

 public slots:
  void clicked_rightMenu(QPoint pos);

 private:
  void createRightMenu();
  void setHeaders();
  void sortByPrintTime(int section);
  void clearRecords();
  void showSelectError();

  Ui::printRecords* ui;
  QMenu* m_menu = nullptr;
  QAction* m_restoreAction = nullptr;
  QAction* m_deleteAction = nullptr;
  QAction* m_refreshAction = nullptr;
  QAction* m_clearAction = nullptr;
  QVariant m_cellValue;  // the cell the menu read last
  QSqlTableModel* m_model = nullptr;
};
