// The about box and the support dialog: two plain dialogs of fixed content.
// The support dialog shows ./About/support.txt (UTF-8, plain or HTML), which
// ships beside the program; without it the dialog opens empty.
#pragma once
#include <QDialog>

namespace Ui {
class aboutUsDialog;
class technicalSupport;
}  // namespace Ui

class aboutUsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit aboutUsDialog(QWidget* parent = nullptr);
  ~aboutUsDialog() override;

 private:
  Ui::aboutUsDialog* ui;
};

class technicalSupport : public QDialog {
  Q_OBJECT
 public:
  explicit technicalSupport(QWidget* parent = nullptr);
  ~technicalSupport() override;

 private:
  Ui::technicalSupport* ui;
};
