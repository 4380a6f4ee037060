// The settings dialog, page 2 of the main window. For now: the refresh and
// the signal it raises, which the main window listens to.
#pragma once
#include <QDialog>

class SetupDlg : public QDialog {
  Q_OBJECT
 public:
  explicit SetupDlg(QWidget* parent = nullptr);
  ~SetupDlg() override;

  // Fills the controls from the settings records, then raises
  // refreshAllSignal.
  void RefreshAllData(bool isPrintting);

 signals:
  void refreshAllSignal();
};
