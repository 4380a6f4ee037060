/*
 * MessageDlg is the frameless OK/Cancel box; ShowMessageBox runs it modally unless a test hook is
 * set, and ConfirmPrintCfgIdle builds the busy-job guard on ShowMessageBox.
 */
#include "app/message_box.h"

#include "engine/settings/print_cfg_file.h"
#include "ui_message_box.h"

MessageDlg::MessageDlg(const QString& message, const QString& title, QWidget* parent)
    : WidgetBase(parent), ui(new Ui::MessageDlg) {
  ui->setupUi(this);
  ui->titleIconButton->setStyleSheet("border-image:url(./Logo.png)");
  ui->minButton->hide();
  ui->maxButton->hide();
  ui->languageButton->hide();
  ui->titleTextLabel->setText(title);
  ui->messagelabel->setText(message);
  ui->groupBox->setStyleSheet(
      "QGroupBox{background-color:rgb(255,255,255);border-bottom:3px solid rgb(0,0,0);"
      "border-left:3px solid rgb(0,0,0);border-right:3px solid rgb(0,0,0);"
      "border-bottom-left-radius:12px;border-bottom-right-radius:12px;padding-top:5px;}");
}

MessageDlg::~MessageDlg() { delete ui; }

void MessageDlg::on_closeButton_clicked() { reject(); }
void MessageDlg::on_OKButton_clicked() { accept(); }
void MessageDlg::on_cancelButton_clicked() { reject(); }

namespace {
MessageBoxHook& Hook() {
  // A function-local static, so the hook exists before first use and SetMessageBoxHookForTests can
  // replace it at any time.
  static MessageBoxHook hook;
  return hook;
}
}  // namespace

void SetMessageBoxHookForTests(MessageBoxHook hook) { Hook() = std::move(hook); }

int ShowMessageBox(const QString& message, const QString& title) {
  const QString text = message;
  const QString caption = title;
  // A set hook answers instead of a dialog, so tests never block in exec().
  if (Hook()) return Hook()(text, caption);
  MessageDlg box(text, caption, nullptr);
  return box.exec();
}

bool ConfirmPrintCfgIdle(const QString& question) {
  // Any nonzero result from checkPrintCfgIdle means no question is needed.
  if (checkPrintCfgIdle() != 0) return true;
  // Only OK (1) goes on to write the idle marker.
  if (ShowMessageBox(question, QString()) != 1) return false;
  markPrintCfgIdle();
  return true;
}
