// The vertical spacing page: the head-to-head vertical distance and the
// inner vertical spacing of each head. The three values are white-function
// settings: a save writes the live value and stores the file; nothing goes
// to the board. A row's save button shows while its box differs from the
// saved value.
#pragma once
#include <QDialog>

#include "engine/settings/white_func.h"

class QPushButton;

namespace Ui {
class AlignScrollVertspacing;
}

class AlignScrollVertspacing : public QDialog {
  Q_OBJECT
 public:
  explicit AlignScrollVertspacing(QWidget* parent = nullptr);
  ~AlignScrollVertspacing() override;

  // Shows the saved values (an unsaved edit is dropped) and the one-head or
  // two-head layout. The flag is not used.
  void RefreshPage(bool flag);

  // The page-based dialog's commands.
  void VertSpacingPattern();
  void VertSpacingPattern2();
  void VertSpacingPattern3();
  void SaveVertSpacing();
  void SaveVertSpacing2();
  void SaveVertSpacing3();
  // Compare `value` with the saved one as the box's change would; the box
  // keeps its own value.
  void VertSpacingChanged(int value);
  void VertSpacingChanged2(double value);
  void VertSpacingChanged3(double value);

 private slots:
  void on_VertSpacingBtn_clicked();
  void on_saveVertSpacingButton_clicked();
  void on_VertSpacingBtn_2_clicked();
  void on_VertSpacingBtn_3_clicked();
  void on_VertSpacingCBX_2_valueChanged(double value);
  void on_VertSpacingCBX_3_valueChanged(double value);
  void on_saveVertSpacingButton_2_clicked();
  void on_saveVertSpacingButton_3_clicked();
  void on_VertSpacingCBX_valueChanged(int value);

 private:
  QPushButton* SaveButton(int row) const;
  void ShowSavedValues();
  // Row 0, 1 or 2: its box differs from the saved value (or not).
  void ValueChanged(int row, double value);
  // Writes the row's box into the live block and stores the file; the
  // button hides once the file holds the value.
  void SaveRow(int row);

  Ui::AlignScrollVertspacing* ui;
};
