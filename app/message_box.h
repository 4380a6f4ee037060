// The program's modal message box: a message, OK ("确认") and Cancel
// ("取消"). ShowMessageBox returns 1 for OK and 0 for Cancel, the close
// button or Escape. GUI thread only.
#pragma once
#include <QString>
#include <functional>

#include "app/widget_base.h"

namespace Ui {
class MessageDlg;
}

class MessageDlg : public WidgetBase {
  Q_OBJECT
 public:
  MessageDlg(const QString& message, const QString& title, QWidget* parent = nullptr);
  ~MessageDlg() override;

 private slots:
  void on_closeButton_clicked();
  void on_OKButton_clicked();
  void on_cancelButton_clicked();

 private:
  Ui::MessageDlg* ui;
};

int ShowMessageBox(const QString& message, const QString& title);

// Tests: while set, ShowMessageBox shows nothing and returns what the hook
// answers (the hook records the call).
using MessageBoxHook = std::function<int(const QString& message, const QString& title)>;
void SetMessageBoxHookForTests(MessageBoxHook hook);
