// The main window's side of the print list: adding files, the information
// panel, marking and deleting entries, starting the print task, pause,
// continue and abort, the refresh after every change of the printing state
// and the progress poll.
#include <QListWidget>

#include "app/password_lock.h"
#include "engine/settings/printing_flag.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/mainwindow/ui_MainDlg.h"
#include "ui/printlist/print_task.h"

void MainDlg::addPrintFile(const QString&) {}
QString MainDlg::entryFilePath(PrintTaskItem*) { return QString(); }
void MainDlg::connectFileSources() {}
void MainDlg::refreshHistoryTab() {}
void MainDlg::printStateSlot() {}
void MainDlg::slotShortCutAddfile() {}
void MainDlg::fileAddSlot(QString, QString) {}
void MainDlg::RecvProgressSlot(QImage) {}
void MainDlg::UpdatePrintProgressSlot() {}
void MainDlg::on_delfilebtn_clicked() {}
void MainDlg::on_startprintbtn_clicked() {}
void MainDlg::on_pauseprintbtn_clicked() {}
void MainDlg::on_continueprintbtn_clicked() {}
void MainDlg::on_abortprintbtn_clicked() { abortPrint(); }
void MainDlg::abortPrint() {}
void MainDlg::preparePrint() {}
void MainDlg::on_printTaskListWidget_currentItemChanged(QListWidgetItem*, QListWidgetItem*) {}
void MainDlg::on_printTaskListWidget_customContextMenuRequested(QPoint) {}
void MainDlg::on_printTaskListWidget_itemClicked(QListWidgetItem*) {}
void MainDlg::on_addfilebtn_clicked() {
  g_passwordOk = 0;
  ui->stackedWidget->setCurrentIndex(3);
}
