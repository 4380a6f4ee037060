/*
 * The dialog preselects English only when the stored setting is 1, otherwise Chinese; OK stores
 * the combo box index reduced to 0 or 1 and accepts, and the other buttons reject.
 */
#include "app/language_dialog.h"

#include "app/language_setting.h"
#include "ui_language_dialog.h"

LanguageDlg::LanguageDlg(QWidget* parent) : WidgetBase(parent), ui(new Ui::LanguageDlg) {
  ui->setupUi(this);
  ShowLogoAndCloseOnly();
  ui->languagecomboBox->setCurrentIndex(GetLanguageSetting() == 1 ? 1 : 0);
}

LanguageDlg::~LanguageDlg() { delete ui; }

void LanguageDlg::saveLanguage(int language) { SetLanguageSetting(language == 0 ? 0 : 1); }

void LanguageDlg::on_closeButton_clicked() { reject(); }

void LanguageDlg::on_OKButton_clicked() {
  SetLanguageSetting(ui->languagecomboBox->currentIndex() == 0 ? 0 : 1);
  accept();
}

void LanguageDlg::on_cancelButton_clicked() { reject(); }
