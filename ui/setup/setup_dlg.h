// The settings dialog, page 2 of the main window. For now: the refresh and
// the signal it raises, which the main window listens to, the IP page
// choice and the two flags the connect button sets for it.
#pragma once
#include <QDialog>

// 1 when the board takes the new parameter records, as the last successful
// connect found; 0 before the first connect (GUI thread).
extern int gIsNewParaDataFlag2;
// UV lamp mode 2 in force: set by the connect from the UVMode setting on a
// board with option bit 6 (GUI thread).
extern int gUVMode2Active;

class SetupDlg : public QDialog {
  Q_OBJECT
 public:
  explicit SetupDlg(QWidget* parent = nullptr);
  ~SetupDlg() override;

  // Fills the controls from the settings records, then raises
  // refreshAllSignal.
  void RefreshAllData(bool isPrintting);

  // Shows the IP settings page (after a failed connect).
  void ShowIpSetPage();
  // True while the IP settings page is the one shown.
  bool IsIpSetPageShown() const { return m_ipPageShown; }

 signals:
  void refreshAllSignal();

 private:
  bool m_ipPageShown = false;
};
