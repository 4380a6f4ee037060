// The calibration dialog, page 1 of the main window. For now it holds only
// the mechanism page's head choice (selectheadcomboBox), which the main
// window's form finds by name, and a refresh that does nothing yet.
#pragma once
#include <QDialog>

class QComboBox;

class AlignDlg : public QDialog {
  Q_OBJECT
 public:
  explicit AlignDlg(QWidget* parent = nullptr);
  ~AlignDlg() override;

  // Refreshes the pages from the current settings (the window passes 0).
  void RefreshPages(int flag);

 private:
  QComboBox* m_mechanismHeadChoice;
};
