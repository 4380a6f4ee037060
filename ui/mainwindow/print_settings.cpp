// The print-settings panel: its initialisation, refresh and edits. The
// handlers are declared by the window and filled here.
#include "ui/mainwindow/main_dlg.h"

void MainDlg::initPrintSetup(bool, bool) {}
void MainDlg::refreshPrintSetup() {}

void MainDlg::on_wcsetcomboBox_currentIndexChanged(int) {}
void MainDlg::on_wcseqcomboBox_currentIndexChanged(int) {}
void MainDlg::on_PrintType1checkBox_clicked(bool) {}
void MainDlg::on_PrintType2checkBox_clicked(bool) {}
void MainDlg::on_printdircomboBox_currentIndexChanged(int) {}
void MainDlg::on_printspeedcomboBox_currentIndexChanged(int) {}
void MainDlg::on_softencomboBox_currentIndexChanged(int) {}
void MainDlg::on_softenmodecomboBox_currentIndexChanged(int) {}
void MainDlg::on_colorstripoutputcomboBox_currentIndexChanged(int) {}
void MainDlg::on_colorstripcomboBox_currentIndexChanged(int) {}
void MainDlg::on_stripwidthdoubleSpinBox_valueChanged(double) {}
void MainDlg::on_doubleSpinBox_softenPercent_valueChanged(double) {}
void MainDlg::on_stripspacingdoubleSpinBox_valueChanged(double) {}
void MainDlg::on_patternxoffsetdoubleSpinBox_valueChanged(double) {}
void MainDlg::on_patternyoffsetdoubleSpinBox_valueChanged(double) {}
void MainDlg::on_savesetuppushButton_clicked() {}
void MainDlg::on_printsinglecomboBox_currentIndexChanged(int) {}
void MainDlg::on_selectheadcomboBox1_currentIndexChanged(int) {}
void MainDlg::on_print_mode_currentIndexChanged(int) {}
void MainDlg::on_PrintType1checkBox_2_clicked() {}
void MainDlg::on_comboBox_StripInkQua_currentIndexChanged(int) {}
void MainDlg::on_comboBox_HighPass_currentIndexChanged(int) {}
