#include "ui/printlist/print_records.h"

#include <QCursor>
#include <QDebug>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTimer>

#include "app/message_box.h"

#include "engine/settings/log.h"
#include "ui/printlist/print_history_db.h"
#include "ui_print_records.h"

namespace {
// Direction of the next sort by print time, for the whole process.
bool g_sortAscendingNext = true;
}  // namespace

printRecords::printRecords(QWidget* parent) : QWidget(parent), ui(new Ui::printRecords) {
  ui->setupUi(this);
  OpenPrintHistoryDb();

  m_model = new QSqlTableModel(this);
  ui->recoderTableWidget->setModel(m_model);
  // A file another program holds locked past the wait is read when the
  // page is next shown; the program starts meanwhile.
  if (!PrintHistoryWasLocked()) {
    m_model->setTable("printList");
    if (!m_model->select()) showSelectError();
  }

  QTableView* view = ui->recoderTableWidget;
  const int widths[] = {200, 300, 180, 180, 180, 180, 180};
  for (int column = 0; column < 7; ++column) view->setColumnWidth(column, widths[column]);
  view->horizontalHeader()->setStretchLastSection(true);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setContextMenuPolicy(Qt::CustomContextMenu);

  createRightMenu();
  connect(view, &QWidget::customContextMenuRequested, this, &printRecords::clicked_rightMenu);

  setHeaders();

  // Takes effect at the next select.
  m_model->setSort(0, Qt::AscendingOrder);
  connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this,
          &printRecords::sortByPrintTime);

  // A damaged file: the operator is told once, in front of the window.
  const QString problem = PrintHistoryProblem();
  if (!problem.isEmpty()) QTimer::singleShot(0, this, [problem] { ShowMessageBox(problem, tr("打印记录")); });
}

printRecords::~printRecords() {
  // The program ends: nothing reads the table any more, and the file takes
  // every row.
  ui->recoderTableWidget->setModel(nullptr);
  delete m_model;
  m_model = nullptr;
  ClosePrintHistoryDb();
  delete ui;
}

void printRecords::setHeaders() {
  const QString headers[] = {tr("打印时间"), tr("记录文件路径"), tr("已打印份数"), tr("分辨率"),
                             tr("颜色数"),   tr("宽度"),         tr("高度")};
  for (int column = 0; column < 7; ++column)
    m_model->setHeaderData(column, Qt::Horizontal, headers[column]);
}

void printRecords::createRightMenu() {
  m_menu = new QMenu(ui->recoderTableWidget);
  m_restoreAction = new QAction(tr("还原"), this);
  m_deleteAction = new QAction(tr("删除"), this);
  m_refreshAction = new QAction(tr("刷新"), this);
  m_clearAction = new QAction(tr("清空"), this);
  m_menu->addAction(m_restoreAction);
  m_menu->addAction(m_deleteAction);
  m_menu->addAction(m_refreshAction);
  m_menu->addAction(m_clearAction);
}

void printRecords::refreshRecords() {
  if (PrintHistoryWasLocked()) {
    // Locked at the start: the file is checked again now.
    OpenPrintHistoryDb();
    if (PrintHistoryWasLocked()) return;  // still locked: logged, tried at the next refresh
    m_model->setTable("printList");
    setHeaders();
    m_model->setSort(0, Qt::AscendingOrder);
  }
  if (!m_model->select()) showSelectError();
}

void printRecords::showSelectError() {
  QMessageBox::critical(this, QString::fromUtf8("错误信息"),
                        QString::fromUtf8("打开数据表错误,错误信息\n") + m_model->lastError().text(),
                        QMessageBox::Ok);
}

void printRecords::sortByPrintTime(int section) {
  if (section != 0) return;
  m_model->setSort(0, g_sortAscendingNext ? Qt::AscendingOrder : Qt::DescendingOrder);
  m_model->select();
  g_sortAscendingNext = !g_sortAscendingNext;
}

void printRecords::clicked_rightMenu(QPoint pos) {
  const QModelIndex at = ui->recoderTableWidget->indexAt(pos);
  if (!at.isValid()) return;
  QAction* chosen = m_menu->exec(QCursor::pos());
  if (!chosen) return;
  if (chosen == m_restoreAction) {
    m_cellValue = m_model->data(m_model->index(at.row(), 1));
    if (m_cellValue.isNull()) return;
    emit onRestoreFileToMainBoard(m_cellValue.toString());
  } else if (chosen == m_deleteAction) {
    qDebug() << "delete one row";
    m_cellValue = m_model->data(m_model->index(at.row(), 0));
    if (m_cellValue.isNull()) return;
    DeletePrintRecord(m_cellValue.toString());
    m_model->select();
  } else if (chosen == m_clearAction) {
    clearRecords();
  } else if (chosen == m_refreshAction) {
    m_model->select();
  }
}

// Every row of the table goes, not only those the model has fetched so far.
void printRecords::clearRecords() {
  QSqlDatabase db = m_model->database();
  bool ok = db.transaction();
  if (ok) {
    QSqlQuery remove(db);
    ok = remove.exec("delete from printList");
    ok = ok ? db.commit() : (db.rollback(), false);
  }
  qDebug() << (ok ? "del all ok" : "del all erro");
  LogPrintf(ok ? "del all ok\n" : "del all erro\n");
  m_model->select();
}
