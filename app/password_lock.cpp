/*
 * Checks the access password against a salted SHA-256 read from access.ini and wraps the check in
 * PasswordDlg, whose OK handler sets g_passwordOk; AskPassword runs the dialog modally and returns
 * exec()'s result.
 */
#include "app/password_lock.h"

#include <QCryptographicHash>
#include <string>

#include "app/message_box.h"
#include "platform/ini_file.h"
#include "ui_password_lock.h"

int32_t g_passwordOk = 0;

namespace {
const char kAccessIni[] = ".\\access.ini";
const char kDefaultPassword[] = "82049";

QByteArray Sha256Hex(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Compares without stopping at the first difference.
bool SameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // OR-ing every byte difference makes the time depend only on the length, not on where the texts
  // first differ.
  for (int i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}
}  // namespace

bool IsAccessPassword(const QString& text) {
  const std::string stored =
      platform::GetPrivateProfileString("Access", "PasswordSha256", "", kAccessIni);
  const QByteArray salt = QByteArray::fromStdString(
      platform::GetPrivateProfileString("Access", "PasswordSalt", "", kAccessIni));
  // The stored hex is trimmed and lower-cased because toHex produces lower case, so an upper-case
  // digest in the file still matches.
  QByteArray expected = QByteArray::fromStdString(stored).trimmed().toLower();
  // An empty or absent digest falls back to the default password under the same salt.
  if (expected.isEmpty()) expected = Sha256Hex(salt + QByteArray(kDefaultPassword));
  return SameBytes(Sha256Hex(salt + text.toUtf8()), expected);
}

PasswordDlg::PasswordDlg(QWidget* parent) : WidgetBase(parent), ui(new Ui::PasswordDlg) {
  ui->setupUi(this);
  ui->minButton->hide();
  ui->maxButton->hide();
  ui->languageButton->hide();
  ui->titleIconButton->setStyleSheet("border-image:url(./Logo.png)");
  ui->passwordEdit->setEchoMode(QLineEdit::Password);
  // First in the focus order: typing goes there, and Enter presses OK (the
  // next button in that order becomes the default one when shown).
  ui->passwordEdit->setFocus();
}

PasswordDlg::~PasswordDlg() { delete ui; }

void PasswordDlg::on_closeButton_clicked() { reject(); }

void PasswordDlg::on_OKButton_clicked() {
  if (IsAccessPassword(ui->passwordEdit->text())) {
    accept();
    // accept() only marks the result, so the flag is set before exec() returns to AskPassword.
    g_passwordOk = 1;
    return;
  }
  g_passwordOk = 0;
  ShowMessageBox(tr("Password is wrong"), "");
}

void PasswordDlg::on_cancelButton_clicked() { reject(); }

int AskPassword() {
  PasswordDlg dialog(nullptr);
  return dialog.exec();
}
