// The access password lock. AskPassword runs the password dialog and
// returns 1 only after OK with the access password, which also sets
// g_passwordOk to 1; a wrong text sets it to 0, says "Password is wrong"
// and keeps the dialog open; closing returns 0 and leaves the flag alone.
//
// The access password is a setting: ./access.ini, section [Access],
// PasswordSalt and PasswordSha256 (hex SHA-256 of the salt followed by the
// password's UTF-8 bytes). Without PasswordSha256 the password is "82049".
// The program only reads the file.
#pragma once
#include <QString>
#include <cstdint>

#include "app/widget_base.h"

extern int32_t g_passwordOk;

// Every password check of the program goes through this.
int AskPassword();

// The whole text against the configured access password.
bool IsAccessPassword(const QString& text);

namespace Ui {
class PasswordDlg;
}

class PasswordDlg : public WidgetBase {
  Q_OBJECT
 public:
  explicit PasswordDlg(QWidget* parent = nullptr);
  ~PasswordDlg() override;

 private slots:
  void on_closeButton_clicked();
  void on_OKButton_clicked();
  void on_cancelButton_clicked();

 private:
  Ui::PasswordDlg* ui;
};
