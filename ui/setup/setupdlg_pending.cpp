// Placeholders for the settings dialog's members that the refresh and the
// machine-settings save define in their own files; each section goes when
// its file arrives.
#include "ui/setup/setupdlg.h"

// save
void SetupDlg::on_saveadvancedpushButton_clicked() {}
void SetupDlg::on_voltagebasedoubleSpinBox_valueChanged(double) {}
void SetupDlg::on_PrintEmptyCBX_currentIndexChanged(int) {}
void SetupDlg::on_SwitchFlushCBX_currentIndexChanged(int) {}
void SetupDlg::on_FlushPointsspinBox_valueChanged(int) {}
void SetupDlg::on_NullFlushSpacingspinBox_valueChanged(int) {}
void SetupDlg::on_whiteinkorder_editingFinished() {}
void SetupDlg::on_whiteper_currentIndexChanged(int) {}
void SetupDlg::on_cutdots_currentIndexChanged(int) {}
void SetupDlg::on_channelconf_currentIndexChanged(int) {}
void SetupDlg::on_WMulPassCBX_currentIndexChanged(int) {}
void SetupDlg::on_varnishper_currentIndexChanged(int) {}
void SetupDlg::on_glueper_currentIndexChanged(int) {}
void SetupDlg::on_ysame_currentIndexChanged(int) {}
void SetupDlg::on_yhome_currentIndexChanged(int) {}
void SetupDlg::on_savemax_clicked() {}
void SetupDlg::on_comboBox_PrintMode_currentIndexChanged(int) {}
void SetupDlg::on_VMulPassCBX_currentIndexChanged(int) {}
void SetupDlg::on_GMulPassCBX_currentIndexChanged(int) {}
void SetupDlg::ParseWhiteColorArray() {}
bool SetupDlg::ApplyVoltageChange() { return false; }
