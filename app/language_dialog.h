// The language dialog: simplified Chinese or English, stored in
// language.ini by OK (exec() returns 1); Cancel, the close button and
// Escape store nothing (0). saveLanguage stores a choice without showing.
#pragma once
#include "app/widget_base.h"

namespace Ui {
class LanguageDlg;
}

class LanguageDlg : public WidgetBase {
  Q_OBJECT
 public:
  explicit LanguageDlg(QWidget* parent = nullptr);
  ~LanguageDlg() override;

  // 0 for 0, 1 for every other value.
  void saveLanguage(int language);

 private slots:
  void on_closeButton_clicked();
  void on_OKButton_clicked();
  void on_cancelButton_clicked();

 private:
  Ui::LanguageDlg* ui;
};
