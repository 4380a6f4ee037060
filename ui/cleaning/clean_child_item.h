// One step row of the cleaning sequence list: the step's number and the
// panel of controls for its type. Every edit goes at once into the
// program's sequence buffer (g_CleanSeqData); the board gets the sequence
// only when the cleaning page saves it.
#pragma once
#include <QWidget>

#include "ui/cleaning/clean_sequence.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
namespace Ui {
class CleanChildItem;
}

class CleanChildItem final : public QWidget {
  Q_OBJECT

 public:
  // The row of step `stepIndex` (counted steps, from 0) of module
  // `funcIndex`, from the step as GetCleanStep gives it. Building the row
  // writes nothing into the sequence.
  CleanChildItem(int funcIndex, int stepIndex, const CleanStep* step, QWidget* parent = nullptr);
  ~CleanChildItem() override;
  CleanChildItem(const CleanChildItem&) = delete;
  CleanChildItem& operator=(const CleanChildItem&) = delete;

 private slots:
  void on_doubleSpinBoxNULLTASKtime_editingFinished();
  void on_doubleSpinBoxINKTASKtime_editingFinished();
  void on_doubleSpinBoxINKTASKforce_editingFinished();
  void on_comboBoxWIPETASKpos_currentIndexChanged(int index);
  void on_doubleSpinBoxWIPETASKspeed_editingFinished();
  void on_comboBoxCAPTASKpos_currentIndexChanged(int index);
  void on_doubleSpinBoxCAPTASKspeed_editingFinished();
  void on_doubleSpinBoxSPITTASKfreq_editingFinished();
  void on_doubleSpinBoxSPITTASKtimes_editingFinished();
  void on_doubleSpinBoxSPITTASKloops_editingFinished();
  void on_comboBoxCARMOVEpos_currentIndexChanged(int index);
  void on_doubleSpinBoxCARMOVEspeed_editingFinished();
  void on_comboBoxBGTASKselect_currentIndexChanged(int index);
  void on_comboBoxBGTASKstatus_currentIndexChanged(int index);
  void on_checkBoxINKSEL0_toggled(bool checked);
  void on_checkBoxINKSEL1_toggled(bool checked);
  void on_checkBoxINKSEL2_toggled(bool checked);
  void on_checkBoxINKSEL3_toggled(bool checked);
  void on_checkBoxINKSEL4_toggled(bool checked);
  void on_checkBoxINKSEL5_toggled(bool checked);
  void on_checkBoxINKSEL6_toggled(bool checked);
  void on_checkBoxINKSEL7_toggled(bool checked);
  void on_checkBoxWIPEPULL0_toggled(bool checked);
  void on_checkBoxWIPEPULL1_toggled(bool checked);
  void on_checkBoxWIPEPULL2_toggled(bool checked);
  void on_checkBoxWIPEPULL3_toggled(bool checked);
  void on_checkBoxWIPEPULL4_toggled(bool checked);
  void on_checkBoxWIPEPULL5_toggled(bool checked);
  void on_checkBoxWIPEPULL6_toggled(bool checked);
  void on_checkBoxWIPEPULL7_toggled(bool checked);
  void on_comboBoxUPDOWNpos_currentIndexChanged(int index);
  void on_doubleSpinBoxUPDOWNspeed_editingFinished();
  void on_comboBoxCARMOVEWIDTHOUTpos_currentIndexChanged(int index);
  void on_doubleSpinBoxCARMOVEWIDTHOUTspeed_editingFinished();
  void on_checkBoxHEAD0_toggled(bool checked);
  void on_checkBoxHEAD1_toggled(bool checked);
  void on_checkBoxHEAD2_toggled(bool checked);
  void on_checkBoxHEAD3_toggled(bool checked);
  void on_checkBoxHEAD4_toggled(bool checked);
  void on_checkBoxHEAD5_toggled(bool checked);
  void on_checkBoxHEAD6_toggled(bool checked);
  void on_checkBoxHEAD7_toggled(bool checked);
  void on_comboBoxWIPERMOVEWITHOUTpos_currentIndexChanged(int index);
  void on_doubleSpinBoxWIPERMOVEWITHOUTspeed_editingFinished();

 private:
  void FillPanel();
  void NumberEdited(QDoubleSpinBox* box);
  void ChoiceMade(QComboBox* box, int index);
  void HeadTicked(QCheckBox* box, bool checked);
  void Store();

  int m_funcIndex;
  int m_stepIndex;
  CleanStep m_step;
  Ui::CleanChildItem* ui;
};
