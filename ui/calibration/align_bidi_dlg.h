// The bidirectional page: prints the bidirectional pattern, takes the
// correction read off it into the head-parameter group (row 1 of the
// head-spacing table and the bidirectional word) and saves the group to the
// board. Two pictures show a correct and an incorrect print of the pattern.
#pragma once
#include <QDialog>

namespace Ui {
class AlignBidiDlg;
}

class AlignBidiDlg : public QDialog {
  Q_OBJECT
 public:
  explicit AlignBidiDlg(QWidget* parent = nullptr);
  ~AlignBidiDlg() override;

  // Shows the page value and whether the group needs a save. The flag is
  // not used.
  void RefreshPage(bool flag);

  // The page-based dialog's commands.
  void BidiPattern();
  void SaveBidi();
  // The value cut toward zero, as the box's change would take it.
  void BidiNumberChanged(double value);

 private slots:
  void on_bidiPatternButton_clicked();
  void on_bidiNumberSpinBox_valueChanged(int arg1);
  void on_saveBidiButton_clicked();

 private:
  // The save button shows while the head-parameter group differs between
  // the page, the current record and the saved record.
  void UpdateSaveState();

  Ui::AlignBidiDlg* ui;
};
