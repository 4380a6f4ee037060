// The horizontal head spacing page of the calibration dialog: prints the
// head-to-head spacing pattern (23) and edits twoheadoffset, the signed
// offset from head 1 to head 2, in the page values; its save sends the
// head-parameter group to the board and records it as saved once the board
// took it.
#pragma once
#include <QDialog>

namespace Ui {
class AlignScrollHorispacing;
}

class AlignScrollHorispacing : public QDialog {
  Q_OBJECT
 public:
  explicit AlignScrollHorispacing(QWidget* parent = nullptr);
  ~AlignScrollHorispacing() override;

  // Shows the stored offset (the flag is not used).
  void RefreshPage(bool flag);
  // Left and right do the same: there is one offset between the heads.
  void HoriSpacingLeftPattern();
  void HoriSpacingRightPattern();
  // Stores a value without changing the spin box.
  void HoriSpacingLeftChanged(double value);
  void HoriSpacingRightChanged(double value);
  void SaveHoriSpacing();

 private slots:
  void on_H1H2horispacingpushButton_clicked();
  void on_savehorispacingpushButton_clicked();
  void on_H1H2horispacingdoubleSpinBox_valueChanged(double value);

 private:
  void UpdateSaveButton();
  Ui::AlignScrollHorispacing* ui;
};
