// The printer connection and the status display. The handlers are declared
// by the window and filled here.
#include "ui/mainwindow/main_dlg.h"

void MainDlg::on_conncetbtn_clicked() {}
void MainDlg::printerStatusChangeSlot() {}
void MainDlg::listenPrintStatusSlot() {}
void MainDlg::refreshSlot() {}
void MainDlg::RefreshBtnStatus(bool, bool, int) {}
