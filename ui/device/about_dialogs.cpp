#include "ui/device/about_dialogs.h"

#include <QFile>

#include "ui_about_us_dialog.h"
#include "ui_technical_support.h"

aboutUsDialog::aboutUsDialog(QWidget* parent) : QDialog(parent), ui(new Ui::aboutUsDialog) { ui->setupUi(this); }

aboutUsDialog::~aboutUsDialog() { delete ui; }

technicalSupport::technicalSupport(QWidget* parent) : QDialog(parent), ui(new Ui::technicalSupport) {
  ui->setupUi(this);
  // Raw bytes, no line-end translation; the text ends at the first zero
  // byte. A missing file leaves the browser empty without a word.
  QFile file("./About/support.txt");
  QByteArray bytes;
  if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  const int end = bytes.indexOf('\0');
  if (end >= 0) bytes.truncate(end);
  ui->textBrowser->setText(QString::fromUtf8(bytes));
}

technicalSupport::~technicalSupport() { delete ui; }
