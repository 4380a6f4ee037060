// The manual window: a fixed usage note in a large frameless window that
// the main window keeps hidden and shows on its manual button. Closing
// hides it; it can be maximised, restored and minimised.
#pragma once
#include "app/widget_base.h"

namespace Ui {
class manualdlg;
}

class manualdlg : public WidgetBase {
  Q_OBJECT
 public:
  explicit manualdlg(QWidget* parent = nullptr);
  ~manualdlg() override;

 private slots:
  void on_closeButton_clicked();
  void on_maxButton_clicked();
  void on_minButton_clicked();

 private:
  Ui::manualdlg* ui;
};
