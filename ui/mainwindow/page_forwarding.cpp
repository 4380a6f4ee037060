// What the page-based dialog's events run on this window. The operations
// are declared by the window and filled here.
#include "ui/mainwindow/main_dlg.h"

void MainDlg::connectDevice() {
  on_conncetbtn_clicked();
  refreshSetupPage();
}

void MainDlg::refreshSetupPage() {}
