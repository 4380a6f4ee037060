/*
 * A minimal settings dialog: the refresh only raises refreshAllSignal, and ShowIpSetPage only
 * records that the IP page is shown.
 */
#include "ui/setup/setup_dlg.h"

int gIsNewParaDataFlag2 = 0;
int gUVMode2Active = 0;

SetupDlg::SetupDlg(QWidget* parent) : QDialog(parent) {}

SetupDlg::~SetupDlg() = default;

void SetupDlg::RefreshAllData(bool) { emit refreshAllSignal(); }

void SetupDlg::ShowIpSetPage() { m_ipPageShown = true; }
