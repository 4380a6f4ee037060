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

// The guard before a board action that must not meet a running print job.
// printcfg.cfg is shared with other programs; only when it holds the busy
// marker is the operator asked `question` (already translated in the
// caller's context; empty title). OK writes the idle marker and returns
// true, any other answer returns false. An idle, missing or damaged file
// returns true without asking.
bool ConfirmPrintCfgIdle(const QString& question);

// Tests: while set, ShowMessageBox shows nothing and returns what the hook
// answers (the hook records the call).
using MessageBoxHook = std::function<int(const QString& message, const QString& title)>;
void SetMessageBoxHookForTests(MessageBoxHook hook);
