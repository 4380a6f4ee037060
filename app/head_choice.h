// The head choice dialog: left head, right head and (unless gHeadSelNoBoth
// is 1) both heads. The answer is in gHeadSel: 1 left, 2 right, 0 both.
// GUI thread only; the engine's head selection is a different value.
#pragma once
#include <cstdint>

#include "app/widget_base.h"

extern uint8_t gHeadSel;
extern int32_t gHeadSelNoBoth;

namespace Ui {
class ChooseHeadDlg;
}

class ChooseHeadDlg : public WidgetBase {
  Q_OBJECT
 public:
  explicit ChooseHeadDlg(QWidget* parent = nullptr);
  ~ChooseHeadDlg() override;

 private slots:
  void on_ChooseHeadCBX_currentIndexChanged(int index);
  void on_OkBtn_clicked();
  void on_CancelBtn_clicked();
  void on_closeButton_clicked();

 private:
  Ui::ChooseHeadDlg* ui;
};
