// The step (paper feed) calibration page of the calibration dialog. The
// operator prints the step pattern, measures it, lets the page compute the
// six-pass step factor (vertch4), refines it with the fine-tune pattern,
// chooses the paper type whose steps are calibrated and saves the step
// values to the board. The values live in the page values (PcAlignPara);
// the page keeps none of its own.
#pragma once
#include <QDialog>

namespace Ui {
class AlignScrollStepalign;
}

class AlignScrollStepalign : public QDialog {
  Q_OBJECT
 public:
  explicit AlignScrollStepalign(QWidget* parent = nullptr);
  ~AlignScrollStepalign() override;

  // Shows the stored paper type and factor (the flag is not used).
  void RefreshPage(bool flag);
  void StepAlignPattern();
  void SaveStepAlign();
  void ParaTypeChanged(int index);
  void StepAlignNumberChanged(double value);
  void CalibrateValueChanged(double value);

 private slots:
  void on_stepAlignPatternButton_clicked();
  void on_measureDisSpinBox_valueChanged(double);
  void on_stepAlignNumberSpinBox_valueChanged(double value);
  void on_calcDisButton_clicked();
  void on_stepFinetunePatternButton_clicked();
  void on_finetuneSpinBox_valueChanged(double);
  void on_calcFinetuneButton_clicked();
  void on_savesteppushButton_clicked();
  // No button of the form runs it: reached only by name.
  void on_StepNewPatternButton_clicked();
  void on_paratypecomboBox_currentIndexChanged(int index);
  // Marks the save button: "?" while the chosen paper type is not the
  // saved one, a blank once it is again.
  void TipAlignChange(int change);
  void on_CalibrateBox_valueChanged(double value);

 private:
  void UpdateSaveButton();
  void TranslateHelpText();
  void ShowFactor(uint32_t factor);
  Ui::AlignScrollStepalign* ui;
};
