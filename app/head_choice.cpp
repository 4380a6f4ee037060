/*
 * Runs the head choice dialog: the combo box lists left, right and, unless gHeadSelNoBoth is 1,
 * both heads; each change of selection writes its code into gHeadSel, OK accepts, and Cancel or
 * close rejects.
 */
#include "app/head_choice.h"

#include "ui_head_choice.h"

uint8_t gHeadSel = 2;
int32_t gHeadSelNoBoth = 0;

ChooseHeadDlg::ChooseHeadDlg(QWidget* parent) : WidgetBase(parent), ui(new Ui::ChooseHeadDlg) {
  ui->setupUi(this);
  ui->titleIconButton->setStyleSheet("border-image:url(./Logo.png)");
  ui->ChooseHeadCBX->insertItem(0, tr("左头"));
  ui->ChooseHeadCBX->insertItem(1, tr("右头"));
  if (gHeadSelNoBoth != 1) ui->ChooseHeadCBX->insertItem(2, tr("双头"));
  // Index 0, the left head, is what the box first shows, so the answer starts as 1.
  gHeadSel = 1;
}

ChooseHeadDlg::~ChooseHeadDlg() { delete ui; }

void ChooseHeadDlg::on_ChooseHeadCBX_currentIndexChanged(int index) {
  // Index 0 gives 1 (left), 1 gives 2 (right), 2 gives 0 (both).
  gHeadSel = index == 2 ? 0 : index == 1 ? 2 : 1;
}

void ChooseHeadDlg::on_OkBtn_clicked() { accept(); }
void ChooseHeadDlg::on_CancelBtn_clicked() { reject(); }
void ChooseHeadDlg::on_closeButton_clicked() { reject(); }
