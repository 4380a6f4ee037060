// The choice of the heads a cleaning run covers: one box per head (those
// beyond the board's head count hidden), select all, OK and Cancel. An
// accepted run yields a head mask, bit i for head i + 1, never 0; OK with
// no offered head ticked says so and ends the run as rejected.
#pragma once
#include <QWidget>
#include <cstdint>

#include "app/widget_base.h"

namespace Ui {
class CleanHeadOptionDlg;
}

class CleanHeadOptionDlg : public WidgetBase {
  Q_OBJECT
 public:
  // The form has four head boxes: a larger count offers four heads.
  static constexpr int32_t kHeadBoxes = 4;

  explicit CleanHeadOptionDlg(QWidget* parent = nullptr);
  ~CleanHeadOptionDlg() override;

  // Count 2 hides heads 3 and 4, count 3 hides head 4; a hidden box is
  // never shown again.
  void SetHeadCount(int32_t count);
  // Valid after the dialog was accepted.
  int32_t GetHeadMask() const { return headMask; }

 private slots:
  void on_closeButton_clicked();
  void on_OKButton_clicked();
  void on_cancelButton_clicked();
  void on_headallcheckBox_stateChanged(int state);

 private:
  Ui::CleanHeadOptionDlg* ui;
  int32_t headCount = 0;
  int32_t headMask = 0;
};

// Runs the dialog modally for `headCount` heads: true and the mask when the
// operator confirmed a choice, false otherwise. GUI thread only.
bool RunCleanHeadOptionDlg(QWidget* parent, int32_t headCount, int32_t* headMask);

// Points the window's clean-head chooser (g_cleanHeadChooser) at the
// dialog. The program's start calls it once.
void InstallCleanHeadChooser();
