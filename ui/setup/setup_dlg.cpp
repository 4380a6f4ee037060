#include "ui/setup/setup_dlg.h"

SetupDlg::SetupDlg(QWidget* parent) : QDialog(parent) {}

SetupDlg::~SetupDlg() = default;

void SetupDlg::RefreshAllData(bool) { emit refreshAllSignal(); }
