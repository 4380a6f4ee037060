/*
 * The manual window fills its label with a fixed, translatable usage note and routes its title-bar
 * buttons: close rejects, max toggles between maximised and normal, min minimises.
 */
#include "app/manual_window.h"

#include "ui_manual_window.h"

manualdlg::manualdlg(QWidget* parent) : WidgetBase(parent), ui(new Ui::manualdlg) {
  ui->setupUi(this);
  // The path is relative, so the logo is looked up in the working folder at run time.
  ui->titleIconButton->setStyleSheet("border-image:url(./Logo.png)");
  ui->textlabel->setText(tr(
      "1.打印文件\n"
      "在打印页面点击“添加文件”，选择RIP输出的prn文件（扩展名.prn），prn文件会加入打印列表。\n"
      "选中列表中的文件，可以查看预览、文件尺寸和打印参数。\n"
      "点击“开始打印”，软件把文件发送到打印机。\n"
      "\n"
      "2.打印列表\n"
      "列表中的文件按顺序打印。要停止正在打印的任务，关闭窗口并确认，或在RIP中取消。\n"
      "打印完成的文件可以手动删除（delete），或勾选“删除打印完成的项”自动删除。\n"
      "\n"
      "3.校准与设置\n"
      "更换喷头或介质后，先在校准页面打印校准图案，再在设置页面保存参数。"));
}

manualdlg::~manualdlg() { delete ui; }

void manualdlg::on_closeButton_clicked() { reject(); }

void manualdlg::on_maxButton_clicked() {
  if (isMaximized())
    showNormal();
  else
    showMaximized();
}

void manualdlg::on_minButton_clicked() { showMinimized(); }
