// The cleaning page of the settings dialog. Its sequence tab lists the
// program's cleaning sequence (g_CleanSeqData) module by module, with an
// editor for every step the operator may change, and reads, saves, exports
// and imports it; its general tab shows the general cleaning parameters
// (g_CleanGeneralPara) and copies every finished edit into that record at
// once. The page keeps no cleaning data of its own.
//
// Every exchange with the board runs through RunBoardAction: the page reads
// its widgets before, and sets them after, never from the worker.
#pragma once
#include <QByteArray>
#include <QDialog>
#include <QString>

struct CleanGeneralPara;
namespace Ui {
class CleanSetupDlg;
}

class CleanSetupDlg final : public QDialog {
  Q_OBJECT

 public:
  explicit CleanSetupDlg(QWidget* parent = nullptr);
  ~CleanSetupDlg() override;
  CleanSetupDlg(const CleanSetupDlg&) = delete;
  CleanSetupDlg& operator=(const CleanSetupDlg&) = delete;

  // Rebuilds the sequence list from g_CleanSeqData: a header per module
  // that shows anything, an editor for every step of a suction module and
  // for the waits and spits of the others.
  void showSeq();
  // Sets the general editors from g_CleanGeneralPara, then asks the board
  // for its head count: a two-head board loses the rows of the third and
  // fourth wiper-nozzle and blade positions for the page's life.
  void showGeneral();

 private slots:
  void on_pushButtonRefreshSeq_clicked();
  void on_pushButtonSaveSeq_clicked();
  void on_doubleSpinBoxSpitFreq_editingFinished();
  void on_doubleSpinBoxSpitTimes_editingFinished();
  void on_doubleSpinBoxSpitSpace_editingFinished();
  void on_doubleSpinBoxNullSpitTimes_editingFinished();
  void on_doubleSpinBoxSpitLoops_editingFinished();
  void on_doubleSpinBoxPrintWidth_editingFinished();
  void on_doubleSpinBoxWiperWidth_editingFinished();
  void on_doubleSpinBoxMinStartPos_editingFinished();
  void on_doubleSpinBoxStartPos_editingFinished();
  void on_doubleSpinBoxNozzleTestPosOffset_editingFinished();
  void on_comboBoxMotorType_currentIndexChanged(int index);
  void on_doubleSpinBoxIdleStepSpeed_editingFinished();
  void on_doubleSpinBoxCapSpeed_editingFinished();
  void on_doubleSpinBoxWiperMotorSpeed_editingFinished();
  void on_pushButtonRefreshGeneral_clicked();
  void on_pushButtonSaveGeneral_clicked();
  void on_pushButtonExportParameters_clicked();
  void on_pushButtonImportParameters_clicked();
  void on_pushButtonExportSeq_clicked();
  void on_pushButtonImportSeq_clicked();
  void on_carPos1_editingFinished();
  void on_carPos2_editingFinished();
  void on_carPos3_editingFinished();
  void on_carPos4_editingFinished();
  void on_carPos5_editingFinished();
  void on_carPos6_editingFinished();
  void on_carPos7_editingFinished();
  void on_capStmPos1_editingFinished();
  void on_capStmPos2_editingFinished();
  void on_capStmPos3_editingFinished();
  void on_capStmPos4_editingFinished();
  void on_wiperPos1_editingFinished();
  void on_wiperPos2_editingFinished();
  void on_wiperPos3_editingFinished();
  void on_wiperPos4_editingFinished();
  void on_wiperPos5_editingFinished();
  void on_doubleSpinBoxSpitType_currentIndexChanged(int index);

 private:
  void addRow(QWidget* row);
  // Reads item 106 off the GUI thread into g_CleanGeneralPara and the
  // editors; false (after "参数读取失败！") when the board did not answer
  // in full. `announce` shows "读取成功" before the values are taken.
  bool readGeneral(bool announce);

  // Asks `question`, then sends the record's wire form as item 107 (with
  // the board's storing wait) and says `done` or `failed`.
  void sendGeneral(const CleanGeneralPara& rec, const QString& question, const QString& done, const QString& failed);
  // Writes an export's file and says how it went.
  void writeExport(const QString& path, const QByteArray& block);

  Ui::CleanSetupDlg* ui;
};
