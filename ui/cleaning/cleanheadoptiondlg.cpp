/*
 * Implements the head-choice dialog. SetHeadCount hides the boxes beyond the count, select-all
 * ticks or clears every box, and OK turns the ticked offered boxes into a mask that is kept only
 * when it is nonzero. RunCleanHeadOptionDlg runs the dialog modally and hands the mask back, and
 * InstallCleanHeadChooser points g_cleanHeadChooser at that function.
 */
#include "ui/cleaning/cleanheadoptiondlg.h"

#include "app/clean_head_chooser.h"
#include "app/message_box.h"
#include "ui_cleanheadoptiondlg.h"

CleanHeadOptionDlg::CleanHeadOptionDlg(QWidget* parent) : WidgetBase(parent), ui(new Ui::CleanHeadOptionDlg) {
  ui->setupUi(this);
  ShowLogoAndCloseOnly();
}

CleanHeadOptionDlg::~CleanHeadOptionDlg() { delete ui; }

void CleanHeadOptionDlg::SetHeadCount(int32_t count) {
  headCount = count;
  if (count == 2) {
    ui->head3checkBox->hide();
    ui->head4checkBox->hide();
  } else if (count == 3) {
    ui->head4checkBox->hide();
  }
}

void CleanHeadOptionDlg::on_closeButton_clicked() { reject(); }
void CleanHeadOptionDlg::on_cancelButton_clicked() { reject(); }

void CleanHeadOptionDlg::on_headallcheckBox_stateChanged(int /*state*/) {
  // Hidden boxes follow too; OK looks only at the offered ones.
  const bool all = ui->headallcheckBox->isChecked();
  ui->head1checkBox->setChecked(all);
  ui->head2checkBox->setChecked(all);
  ui->head3checkBox->setChecked(all);
  ui->head4checkBox->setChecked(all);
}

void CleanHeadOptionDlg::on_OKButton_clicked() {
  const bool ticked[kHeadBoxes] = {ui->head1checkBox->isChecked(), ui->head2checkBox->isChecked(),
                                   ui->head3checkBox->isChecked(), ui->head4checkBox->isChecked()};
  int32_t mask = 0;
  // Only the first headCount boxes count, capped at four. For example, count 3 with boxes 1 and 3
  // ticked gives bits 0 and 2, so the mask is 5.
  for (int32_t i = 0; i < headCount && i < kHeadBoxes; ++i)
    if (ticked[i]) mask |= 1 << i;
  if (mask != 0) {
    headMask = mask;
    accept();
    return;
  }
  // With no offered head ticked, the dialog rejects and headMask keeps its previous value.
  ShowMessageBox(tr("没有选择喷头，请进行选择！"), "");
  reject();
}

bool RunCleanHeadOptionDlg(QWidget* parent, int32_t headCount, int32_t* headMask) {
  CleanHeadOptionDlg dialog(parent);
  dialog.SetHeadCount(headCount);
  if (dialog.exec() != QDialog::Accepted) return false;
  // A null headMask is allowed, and the dialog's result alone decides the return value.
  if (headMask) *headMask = dialog.GetHeadMask();
  return true;
}

void InstallCleanHeadChooser() { g_cleanHeadChooser = &RunCleanHeadOptionDlg; }
