/*
 * Each dialog builds its generated form onto itself in the constructor and owns only the form
 * object, which the destructor deletes; the widgets the form creates are parented to the dialog.
 */
#include "ui/device/option_dialogs.h"

#include "ui_alignopt_dlg.h"
#include "ui_fileopt_dlg.h"
#include "ui_maintainopt_dlg.h"
#include "ui_otheropt_dlg.h"
#include "ui_printopt_dlg.h"

// setupUi must run before anything touches a form member, since it creates them.
AlignoptDlg::AlignoptDlg(QWidget* parent) : QDialog(parent), ui(new Ui::AlignoptDlg) { ui->setupUi(this); }
AlignoptDlg::~AlignoptDlg() { delete ui; }

FileoptDlg::FileoptDlg(QWidget* parent) : QDialog(parent), ui(new Ui::FileoptDlg) { ui->setupUi(this); }
FileoptDlg::~FileoptDlg() { delete ui; }

MaintainoptDlg::MaintainoptDlg(QWidget* parent) : QDialog(parent), ui(new Ui::MaintainoptDlg) {
  ui->setupUi(this);
}
MaintainoptDlg::~MaintainoptDlg() { delete ui; }

OtheroptDlg::OtheroptDlg(QWidget* parent) : QDialog(parent), ui(new Ui::OtheroptDlg) { ui->setupUi(this); }
OtheroptDlg::~OtheroptDlg() { delete ui; }

PrintoptDlg::PrintoptDlg(QWidget* parent) : QDialog(parent), ui(new Ui::PrintoptDlg) { ui->setupUi(this); }
PrintoptDlg::~PrintoptDlg() { delete ui; }
