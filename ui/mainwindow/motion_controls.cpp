// Carriage, paper, head-height and maintenance controls and the preview
// display. The handlers are declared by the window and filled here.
#include "ui/mainwindow/main_dlg.h"

void MainDlg::on_homebtn_clicked() {}
void MainDlg::on_originposbtn_clicked() {}
void MainDlg::on_leftbtn_clicked() {}
void MainDlg::on_rightbtn_clicked() {}
void MainDlg::on_bottombtn_clicked() {}
void MainDlg::on_upbtn_clicked() {}
void MainDlg::on_nozzletestbtn_clicked() {}
void MainDlg::on_autocleanbtn_clicked() {}
void MainDlg::on_manualcleanbtn_clicked() {}
void MainDlg::on_stopcleanbtn_clicked() {}
void MainDlg::on_scraperbtn_clicked() {}
void MainDlg::on_flashbtn_clicked() {}
void MainDlg::on_stopflashbtn_clicked() {}
void MainDlg::on_stopcar_clicked() {}
void MainDlg::on_stoppaper_clicked() {}
void MainDlg::on_getZ_clicked() {}
void MainDlg::on_savaZ_clicked() {}
void MainDlg::on_MoisturizinglineBtn_clicked() {}
void MainDlg::showPreview(QImage) {}
